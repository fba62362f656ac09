// The table that turns failures of opening a preference set into error reports.
#include "engine/server/preference_failures.h"

#include <new>

#include "engine/dictionary/corrupt_dictionary.h"
#include "engine/server/com_values.h"
#include "engine/server/error_table.h"
#include "platform/kernel/code_pages.h"

namespace {

void ReportText(ITranslationErrorHelper& errors, LONG code, std::u16string_view text) {
  zr::Variant arg;
  V_VT(arg.Get()) = VT_BSTR;
  V_BSTR(arg.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  errors.LogError(kSeverityError, code, arg.Get());
}

void ReportCurrent(ITranslationErrorHelper& errors) {
  try {
    throw;
  } catch (HRESULT hr) {
    if (hr == E_ALREADY_REPORTED) return;
    zr::Variant arg;
    V_VT(arg.Get()) = VT_ERROR;
    V_ERROR(arg.Get()) = hr;
    errors.LogError(kSeverityError, 13, arg.Get());
  } catch (const CorruptDictionary& failure) {
    // The compiled readers carry what they found in the message, not a file name.
    ReportText(errors, 6, zr::ToUtf16(failure.what(), CP_ACP));
  } catch (const NoSystemDictionarySpecified&) {
    errors.LogError(kSeverityError, 11);
  } catch (const TooManySystemDictionariesSpecified&) {
    errors.LogError(kSeverityError, 12);
  } catch (const MoreThanOneTDWithSameIDSpecified&) {
    errors.LogError(kSeverityError, 18);
  } catch (const UseLearningButNoLearningDirectorySpecified&) {
    errors.LogError(kSeverityError, 17);
  } catch (const LearningDirectoryNotFullPath& failure) {
    ReportText(errors, 26, failure.directory);
  } catch (const std::bad_alloc&) {
    errors.LogError(kSeverityError, 15);
  } catch (...) {
    errors.LogError(kSeverityError, 9999);
  }
}

}  // namespace

void ReportPreferencesFailure(ITranslationErrorHelper& errors) {
  try {
    ReportCurrent(errors);
  } catch (...) {
    // The caller learns of the failure from its result; a report that fails is dropped.
  }
}
