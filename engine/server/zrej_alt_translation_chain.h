// The plain-text chain of an alternate-translation request: the first sentence of the caller's
// source goes to the caller's sink in each of its distinct Japanese renderings.
#pragma once

#include "engine/parser/eto_j_alt_translator.h"
#include "engine/server/zrejb_translator.h"

// Built and run on the calling thread. `selStart` and `selEnd` are the region of interest in
// UTF-16 units of the source (-1 for none): the stretch the user marked, carried to the
// translator as selection marks. A rendering that fails is passed over and reported to
// `errorObject` (may be null) as a warning.
class ZREJAltTranslationChain : public ZREJBTranslator {
 public:
  ZREJAltTranslationChain(const InProcessPreferences& preferences, IUnknown* source, IUnknown* sink,
                          const CorePrefs& prefs, LONG selStart, LONG selEnd, IUnknown* errorObject = nullptr);
  ~ZREJAltTranslationChain() override;

  const EtoJAltTranslator& AltTranslator() const { return translator_; }

  // Whether a caller's region can be used: -1 at either end (no region), or a start no later than
  // its end, both within the 16-bit offsets the translator keeps.
  static bool SelectionInRange(LONG selStart, LONG selEnd);
  // Hands `source` the caller's region, when it has one, as selection marks.
  static void MarkSelection(EJProducerFromITranslationSource& source, LONG selStart, LONG selEnd);

 private:
  EtoJAltTranslator translator_;
};
