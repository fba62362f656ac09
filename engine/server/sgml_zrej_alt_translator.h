// The markup chain of an alternate-translation request: the first sentence of a marked-up source
// goes to the caller's sink in each of its distinct Japanese renderings, each inside the markup
// the sentence stood in.
#pragma once

#include "engine/parser/eto_j_alt_translator.h"
#include "engine/server/sgml_zrejb_translator.h"

// Built and run on the calling thread. `selStart` and `selEnd` are the region of interest in
// UTF-16 units of the source (-1 for none), as for the plain alternate chain.
class SGMLZREJAltTranslator : public SGMLZREJBTranslator {
 public:
  SGMLZREJAltTranslator(const InProcessPreferences& preferences, const std::vector<std::u16string>& startContext,
                        IUnknown* source, IUnknown* sink, IUnknown* errorObject, const CorePrefs& prefs, LONG selStart,
                        LONG selEnd);
  ~SGMLZREJAltTranslator() override;

 private:
  EtoJAltTranslator translator_;
};
