// The engine's one table that turns the failures of opening a preference set or running a
// translation into error reports.
#include "engine/server/preference_failures.h"

#include <new>

#include "engine/dictionary/corrupt_dictionary.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/stream/token_id_allocator.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/server/error_table.h"
#include "engine/text/user_canceled_exception.h"
#include "engine/text/zrej_flex_lexer.h"
#include "platform/kernel/file_errors.h"
#include "platform/kernel/code_pages.h"

namespace {

// `summary`, when given, stands for the table's words.
void ReportText(ITranslationErrorHelper& errors, LONG code, std::u16string_view text,
                const std::u16string& summary = {}) {
  zr::Variant arg;
  V_VT(arg.Get()) = VT_BSTR;
  V_BSTR(arg.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  errors.LogError(kSeverityError, code, arg.Get(), nullptr, nullptr, nullptr,
                  summary.empty() ? nullptr : summary.c_str());
}

// The name the opener gave the unreadable dictionary; a record damaged in a dictionary already
// open (met during a translation) has none, and the reader's own words stand in for it.
std::u16string DictionaryNameOf(const DictionaryFileError& failure) {
  if (failure.DictionaryName().empty()) return zr::ToUtf16(failure.what(), CP_ACP);
  return zr::ToUtf16(failure.DictionaryName(), CP_UTF8);
}

void ReportCurrent(ITranslationErrorHelper& errors) {
  try {
    throw;
  } catch (const UserCanceledException&) {
    errors.LogError(kSeverityWarning, 7);
  } catch (const FailureAlreadyReported&) {
    return;
  } catch (const zr::ComError& error) {
    zr::Variant arg;
    V_VT(arg.Get()) = VT_ERROR;
    V_ERROR(arg.Get()) = error.Result();
    errors.LogError(kSeverityError, 13, arg.Get());
  } catch (const CorruptDictionary& failure) {
    // The table's words for the code speak of a file of another type; the summary says what the
    // reader found, which for a dictionary of the right type is its damage.
    const std::u16string found = zr::ToUtf16(failure.what(), CP_UTF8);
    ReportText(errors, 6, DictionaryNameOf(failure),
               failure.DictionaryName().empty() ? u"A dictionary in use cannot be read: " + found + u"."
                                                : u"The dictionary '" + zr::ToUtf16(failure.DictionaryName(), CP_UTF8) +
                                                      u"' cannot be read: " + found + u".");
  } catch (const OldUnsupportedFormatDictionary& failure) {
    ReportText(errors, 4, DictionaryNameOf(failure));
  } catch (const zr::MissingLinguisticTable& failure) {
    // The grammar, semantic or transfer tables of the installation: required data, reported as a
    // required system dictionary that cannot be found, with the file's path.
    ReportText(errors, 21, zr::ToUtf16(failure.Path(), CP_UTF8));
  } catch (const zr::CorruptLinguisticData& failure) {
    ReportText(errors, 23, zr::ToUtf16(failure.what(), CP_UTF8));
  } catch (const FileNotFoundException& failure) {
    ReportText(errors, 1, zr::ToUtf16(failure.fileName, CP_ACP));
  } catch (const FileException& failure) {
    ReportText(errors, 2, zr::ToUtf16(failure.fileName, CP_ACP));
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
  } catch (const TokenIdsExhausted& failure) {
    // More text than one chain can name tokens for: the message says so in words the user can
    // act on, under the engine's internal error.
    ReportText(errors, 23, zr::ToUtf16(failure.what(), CP_ACP));
  } catch (const ScannerError& failure) {
    // The scanner's own message goes to the caller, never to the standard error of the process.
    ReportText(errors, 23, zr::ToUtf16(std::string("the English scanner failed: ") + failure.what(), CP_ACP));
  } catch (const std::bad_alloc&) {
    errors.LogError(kSeverityError, 15);
  } catch (...) {
    errors.LogError(kSeverityError, 9999);
  }
}

}  // namespace

void ReportEngineFailure(ITranslationErrorHelper& errors) {
  try {
    ReportCurrent(errors);
  } catch (...) {
    // The caller learns of the failure from its result; a report that fails is dropped.
  }
}

HRESULT ReportServiceFailure(ITranslationErrorHelper& errors) {
  try {
    throw;
  } catch (const zr::ComError& error) {
    if (error.Result() == E_ALREADY_REPORTED) return E_FAIL;
  } catch (...) {
    // Not yet reported: reported below like any other failure.
  }
  ReportEngineFailure(errors);
  return zr::CaughtComResult();
}
