// The texts the workbench shows for the browsing service's look-up targets, modes and parts of
// speech, in the interface language.
#pragma once

#include <string>

#include "dictworkbench/panes/search_strip_model.h"

// Each takes the engine's identifier (compared exactly, case and blanks included) and gives its
// text in `uiLanguage` (0 English, 1 Japanese, any other Spanish); an identifier no table knows
// comes back as it is.
std::u16string LookupOnDisplayName(const std::u16string& id, int uiLanguage);
std::u16string LookupModeDisplayName(const std::u16string& id, int uiLanguage);
std::u16string PartOfSpeechDisplayName(const std::u16string& id, int uiLanguage);
// "AnyPOS", else the part of speech's text.
std::u16string LookupPOSDisplayName(const std::u16string& id, int uiLanguage);

// The four in one interface language, for the search strip.
class LookupDisplayNames : public LookupNames {
 public:
  explicit LookupDisplayNames(int uiLanguage) : uiLanguage_(uiLanguage) {}
  std::u16string LookupOnDisplayName(const std::u16string& id) override;
  std::u16string LookupModeDisplayName(const std::u16string& id) override;
  std::u16string LookupPOSDisplayName(const std::u16string& id) override;

 private:
  int uiLanguage_;
};
