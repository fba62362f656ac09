/*
 * Runs the plain-text chain with an alternate translator in place of the usual one and passes the
 * caller's marked stretch to the source as a selection region.
 */
#include "engine/server/zrej_alt_translation_chain.h"

ZREJAltTranslationChain::ZREJAltTranslationChain(const InProcessPreferences& preferences, IUnknown* source,
                                                 IUnknown* sink, const CorePrefs& prefs, LONG selStart, LONG selEnd,
                                                 IUnknown* errorObject)
    : ZREJBTranslator(preferences, source, sink, nullptr, prefs, errorObject) {
  SetTranslator(&translator_);
  MarkSelection(*Source(), selStart, selEnd);
}

void ZREJAltTranslationChain::MarkSelection(EJProducerFromITranslationSource& source, LONG selStart, LONG selEnd) {
  // A region must lie in the text: a negative or reversed one means no region.
  if (selStart >= 0 && selEnd > selStart)
    source.SetSelectionRegions({{static_cast<uint32_t>(selStart), static_cast<uint32_t>(selEnd)}});
}

ZREJAltTranslationChain::~ZREJAltTranslationChain() = default;

// With -1 at one end the other need only be -1 or more, so (-1, 5) is accepted as no region. An
// empty region such as (5, 5) also passes, yet MarkSelection marks nothing for it.
bool ZREJAltTranslationChain::SelectionInRange(LONG selStart, LONG selEnd) {
  if (selStart == -1 || selEnd == -1) return selStart >= -1 && selEnd >= -1;
  return selStart >= 0 && selStart <= selEnd && selEnd <= 0xFFFF;
}
