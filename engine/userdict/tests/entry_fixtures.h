// Small entry records that the user-dictionary tests build on.
#pragma once

#include <string>

#include "engine/userdict/ud_entry.h"

// A valid noun entry.
inline UDEntryInOSS_EX Noun(std::u16string word = u"cat", std::u16string translation = u"猫") {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(3);
  entry.SetSourceInflection(0, word);
  entry.SetTranslation(translation);
  return entry;
}
