// Helpers shared by several front ends.
#include "client/shared_helpers.h"

#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"

// Gives front ends a byte-wise text prefix, a window's class name cut to a fixed length, and a
// test for system dictionary names that prefers the preferences object's answer to the file
// suffix.
std::string LeftSubstring(const std::string& text, size_t count) { return text.substr(0, count); }

WindowAndClass ClassNameOf(zr::ui::WindowStack& stack, zr::ui::WindowId window) {
  // Class names were read into a buffer of 100 characters, the last one for the terminator.
  constexpr size_t kClassNameBytes = 99;
  const auto described = stack.Describe(window);
  return {window, described ? LeftSubstring(described->className, kClassNameBytes) : std::string()};
}

bool IsSystemDictionaryName(IDispatch* preferences, const std::u16string& name) {
  zr::ComPtr<ITranslationPreferences2> newer;
  if (preferences) preferences->QueryInterface(IID_ITranslationPreferences2, newer.ReleaseAndGetVoidAddress());
  if (newer) {
    zr::Bstr text(name);
    LONG valid = 0;
    HRESULT hr = newer->IsSystemDictionaryName(text.Get(), &valid);
    if (FAILED(hr)) throw zr::ComError(hr);
    return valid != 0;
  }
  // Shorter names must leave here, since size() - 3 would wrap around and substr would throw.
  // "main.Sd" gives ".Sd" and is accepted; "sd" is refused.
  if (name.size() < 3) return false;
  std::u16string suffix = name.substr(name.size() - 3);
  return suffix[0] == u'.' && (suffix[1] == u's' || suffix[1] == u'S') && (suffix[2] == u'd' || suffix[2] == u'D');
}
