// The severity names and display text of a logged error, and the entry its details name.
#include "dictworkbench/errors/logged_error.h"

#include "client/ui_language.h"
#include "idl/translation_io.idl.h"
#include "platform/kernel/code_pages.h"

namespace workbench {

// A severity outside 1 to 4 gives an empty name, which BuildDisplayText takes as a sign to leave
// out the first line.
std::string GetSeverityName(int32_t severity) {
  const int language = CurrentUILanguage();
  switch (severity) {
    case 1: return PickUIText(language, "Note", "メモ", "Nota");
    case 2: return PickUIText(language, "Warning", "警告", "Advertencia");
    case 3: return PickUIText(language, "Error", "エラー", "Error");
    case 4: return PickUIText(language, "Severe Error", "重大エラー", "Error grave");
    default: return {};
  }
}

// "Error" and "Bad inflection." give "Error\nBad inflection."; with an empty name the message
// stands alone.
std::u16string BuildDisplayText(const LoggedError& error) {
  std::string text = error.severityName;
  if (!text.empty()) text += '\n';
  text += error.message;
  return zr::Utf8ToUtf16(text);
}

// A failing step ends in null instead of an error, so callers need only one test for "names no
// entry".
zr::ComPtr<IDispatch> EntryNamedBy(IDispatch* details) {
  if (!details) return nullptr;
  zr::ComPtr<IUDValidationErrorDetails> facts;
  if (FAILED(details->QueryInterface(IUDValidationErrorDetails::iid, facts.ReleaseAndGetVoidAddress())) || !facts)
    return nullptr;
  zr::ComPtr<IDispatch> entry;
  if (FAILED(facts->get_WhichEntry(entry.ReleaseAndGetAddressOf()))) return nullptr;
  return entry;
}

// Both sides are asked for IUnknown because pointers to different interfaces of one object need
// not be equal.
bool SameComObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  zr::ComPtr<IUnknown> first, second;
  if (FAILED(a->QueryInterface(IID_IUnknown, first.ReleaseAndGetVoidAddress())) ||
      FAILED(b->QueryInterface(IID_IUnknown, second.ReleaseAndGetVoidAddress())))
    return false;
  return first && first == second;
}

}  // namespace workbench
