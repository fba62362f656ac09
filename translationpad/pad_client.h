// The pad's own client routines: whether its engine has a named feature, the user dictionaries of
// a preferences object and a dictionary's name as the pad shows it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "idl/engine.idl.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_ptr.h"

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

// "file:///PATH" shows as PATH, "builtin://NAME.sd" as NAME; anything else as it is.
std::u16string DictionaryDisplayName(std::u16string_view locator);
