/*
 * Turns the markup chain into one for alternates by passing true for the base's `alternates` flag,
 * replacing its translator and marking the selection on its source.
 */
#include "engine/server/sgml_zrej_alt_translator.h"

#include "engine/server/zrej_alt_translation_chain.h"

SGMLZREJAltTranslator::SGMLZREJAltTranslator(const InProcessPreferences& preferences,
                                             const std::vector<std::u16string>& startContext, IUnknown* source,
                                             IUnknown* sink, IUnknown* errorObject, const CorePrefs& prefs,
                                             LONG selStart, LONG selEnd)
    : SGMLZREJBTranslator(preferences, startContext, source, sink, nullptr, prefs, errorObject, true) {
  // Set in the body because translator_ is constructed only after the base.
  SetTranslator(&translator_);
  ZREJAltTranslationChain::MarkSelection(*Source(), selStart, selEnd);
}

SGMLZREJAltTranslator::~SGMLZREJAltTranslator() = default;
