// HTMLTagTranslator_EX: attribute values through a plain chain.
#include "engine/server/html_tag_translator_ex.h"

#include "engine/server/memory_source_sink.h"
#include "engine/server/zrejb_translator.h"
#include "engine/text/user_canceled_exception.h"

#include <exception>

HTMLTagTranslator_EX::HTMLTagTranslator_EX(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                                           TokenTextTable* texts, const InProcessPreferences& preferences,
                                           const CorePrefs& options, IUnknown* errorObject)
    : HTMLTagTranslator(source, markupTags, context, texts),
      preferences_(preferences),
      options_(options),
      errorObject_(errorObject) {}

std::u16string HTMLTagTranslator_EX::TranslateAttributeText(const std::u16string& text) {
  if (text.empty() || !options_.translationMemories.empty()) return text;
  try {
    return TranslatedValue(text);
  } catch (const UserCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    ReportKeptValue(e.what());
  } catch (...) {
    ReportKeptValue("an unknown failure");
  }
  return text;
}

void HTMLTagTranslator_EX::ReportKeptValue(const std::string& what) {
  try {
    ITranslationErrorHelper errors(errorObject_);
    ReportLeftInEnglish(errors, "an attribute value was left untranslated after a failure: " + what);
  } catch (...) {
    // The caller could not take the report; the value stays in English and the page goes on.
  }
}

std::u16string HTMLTagTranslator_EX::TranslatedValue(const std::u16string& text) {
  auto source = zr::MakeObject<MemoryTranslationSource>(text);
  auto sink = zr::MakeObject<MemoryTranslationSink>();
  // A value is a label, not running text: a reading in pieces shows no marks between them.
  CorePrefs options = options_;
  options.showGLOMs = 0;
  ZREJBTranslator chain(preferences_, source.Get(), sink.Get(), nullptr, options, errorObject_);
  chain.Run();
  std::u16string translated = sink->Text();
  // The chain ends the text with the line end of its last sentence; the value had none.
  while (!translated.empty() && (translated.back() == u'\n' || translated.back() == u'\r') &&
         text.back() != translated.back())
    translated.pop_back();
  return translated;
}
