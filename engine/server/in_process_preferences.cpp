// Reaching a caller's preferences object from inside the engine.
#include "engine/server/in_process_preferences.h"

#include <unistd.h>

#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/error_table.h"
#include "engine/server/translation_preferences.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/kernel/code_pages.h"

// Settles at construction which preferences object the engine works on, then answers questions
// about it from that object's decoded record. A caller's object from this process is used
// directly, while any other is merged into a local copy. The getters go through GetDecoded, so
// whichever is called first may open the dictionaries, and each can throw its failures.
InProcessPreferences::InProcessPreferences(IDispatch* preferences, IDispatch* errorInterface,
                                           bool allowNoSystemDictionary, std::shared_ptr<const DictionaryLoader> loader)
    : errors_(errorInterface), allowNoSystemDictionary_(allowNoSystemDictionary) {
  if (!preferences) throw zr::ComError(E_NOINTERFACE);
  if (auto identity = zr::QueryAs<IInternalObjectIdentification>(preferences)) {
    LONG pid = 0, address = 0;
    // An object in another process can answer the call too, so the process ID has to match. The
    // decoded record is handed over as a shared_ptr, which has no meaning across a process
    // boundary.
    if (SUCCEEDED(identity->GetInternalObjectID(&pid, &address)) && pid == static_cast<LONG>(getpid()) &&
        zr::QueryAs<ICachedDecorePrefs>(preferences)) {
      object_ = zr::ComPtr<IDispatch>(preferences);
      return;
    }
  }
  auto copy = zr::MakeObject<TranslationPreferences>(std::move(loader));
  // Stays as the result when the object offers neither preferences interface, so the throw below
  // reports E_NOINTERFACE.
  HRESULT hr = E_NOINTERFACE;
  if (zr::QueryAs<ITranslationPreferences2>(preferences) || zr::QueryAs<ITranslationPreferences>(preferences))
    hr = static_cast<ITranslationPreferences2*>(copy.Get())->MergeInPreferences(preferences);
  zr::ThrowIfFailed(hr);
  object_ = zr::ComPtr<IDispatch>(static_cast<ITranslationPreferences2*>(copy.Get()));
}

std::shared_ptr<const DecorePrefs> InProcessPreferences::GetDecoded() const {
  auto cached = zr::QueryAs<ICachedDecorePrefs>(object_.Get());
  if (!cached) throw zr::ComError(E_NOINTERFACE);
  std::shared_ptr<const DecorePrefs> record;
  const HRESULT hr = cached->GetCachedDecorePrefs(errors_.Get(), &record, allowNoSystemDictionary_ ? TRUE : FALSE);
  // Tested before the general check, which would turn it into an ordinary ComError and lose the
  // fact that the user has already been told.
  if (hr == E_ALREADY_REPORTED) throw FailureAlreadyReported();
  zr::ThrowIfFailed(hr);
  // Success without a record becomes a failure here, so callers dereference the result unchecked.
  if (!record) throw zr::ComError(E_UNEXPECTED);
  return record;
}

DictionaryIndexMap InProcessPreferences::GetDictionaryIndex() const {
  const auto record = GetDecoded();
  std::vector<std::string> names;
  for (const std::u16string& name : PreferencesAccessor(object_.Get()).GetDictionaryNames())
    names.push_back(zr::FromUtf16(name, CP_ACP));
  return DictionaryIndexMap(names, record->loadedLocators, record->loadedIDs);
}

std::u16string InProcessPreferences::GetHTMLBaseURL() const {
  const auto record = GetDecoded();
  return record->html ? record->htmlBaseURL : std::u16string();
}

bool InProcessPreferences::HandlesEMailPrefixes() const {
  const auto record = GetDecoded();
  if (record->html || record->sgml) return false;
  const std::u16string value = PreferencesAccessor(object_.Get()).GetPreference(u"HandleInputEMailPrefixes");
  // An empty value counts as on and is never read as a number; "0" gives false, "1" true.
  return value.empty() || ReadPreferenceNumber(value) != 0;
}
