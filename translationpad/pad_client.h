// The pad's own client routines: whether its engine has a named feature, the user dictionaries of
// a preferences object, the dictionary list written into one, a dictionary's name as the pad
// shows it, and the inflected forms of a dictionary entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_ptr.h"

namespace glanceword {

// The feature question on one engine object. "SupportAlternateSentence" and "SupportPOSSetting"
// are answered from the interfaces the object has (false when it has none or asking fails); any
// other name goes to the engine's IFeaturesSupported: E_NOINTERFACE (thrown as zr::ComError)
// without it, its failure thrown, else its answer.
class IFeaturesSupportedHelper {
 public:
  explicit IFeaturesSupportedHelper(IUnknown* engine);
  virtual ~IFeaturesSupportedHelper() = default;
  virtual bool IsFeatureSupported(const std::u16string& name);

 private:
  zr::ComPtr<IUnknown> object_;
  zr::ComPtr<IFeaturesSupported> features_;
};

// The names of the preferences' "Dictionary_0", "Dictionary_1", ... dictionaries that the
// preferences take for user dictionaries, in their order; none without preferences.
std::vector<std::u16string> GetUserDictionaryNames(ITranslationPreferences2* preferences);
// The same names of a preferences object, in UTF-8 as the add-word menu shows them; none when
// the object is not ITranslationPreferences2 (the older interface cannot tell user dictionaries).
std::vector<std::string> GetUserDictionaryNamesFromPreferences(IDispatch* preferences);

// The names as UTF-16, in their order. The pad keeps dictionary names in UTF-8 (the ANSI code page
// here would lose what it cannot hold: accented letters, many paths).
std::vector<std::u16string> WideStringVector(const std::vector<std::string>& names);
// Writes the names as the preferences' dictionary list: "Dictionary_0" onwards, one a name, and
// an empty "Dictionary_<count>" after the last. The object is used through
// ITranslationPreferences2, else ITranslationPreferences; E_NOINTERFACE (thrown as zr::ComError)
// with neither, and a failing write is thrown.
void SetDictionaryNamesFromAnsi(IUnknown* preferences, const std::vector<std::string>& names);

// "file:///PATH" shows as PATH, "builtin://NAME.sd" as NAME; anything else as it is.
std::u16string DictionaryDisplayName(std::u16string_view locator);

// The two sides of a dictionary entry.
enum class EntrySide { kSource, kTranslation };

// The inflected forms of a dictionary entry, which may be a user-dictionary entry
// (IDictionaryLookupResultEntry_UDEntry: one text per inflection name, editable) or a look-up
// result (IDictionaryLookupResultEntry: a list of texts per name, read-only). Failures are thrown
// as zr::ComError.
//
// Sets the side's form under the inflection name ("MatchAllInflectionNames": every form);
// E_NOINTERFACE for an entry that cannot be edited.
void PutInflectedForm(IUnknown* entry, EntrySide side, const std::u16string& inflection, const std::u16string& text);
// The one form the side holds under "MatchAllInflectionNames": a user-dictionary entry's text, or
// the only text of a look-up result (E_INVALIDARG when it has none or several); E_NOINTERFACE for
// an object that is neither.
std::u16string GetSingleInflectedForm(IUnknown* entry, EntrySide side);

}  // namespace glanceword
