// The tag translator of the engine's markup chain: attribute text is translated into Japanese.
#pragma once

#include <string>

#include "engine/markup/html_tag_translator.h"
#include "engine/server/core_prefs.h"
#include "engine/server/translation_error_helper.h"

class InProcessPreferences;

// Each attribute value is translated in this thread by a plain-text chain with the
// translation's preferences and options: the value is text, never markup, whatever the outer
// input is. With a translation memory in use values stay as they are. A value whose translation
// fails stays as it is and the failure is reported to `errorObject` (may be null) as warning 23,
// like a sentence of the running text. The preferences and the error object must outlive the
// filter.
class HTMLTagTranslator_EX : public HTMLTagTranslator {
 public:
  HTMLTagTranslator_EX(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context, TokenTextTable* texts,
                       const InProcessPreferences& preferences, const CorePrefs& options, IUnknown* errorObject);

  std::u16string TranslateAttributeText(const std::u16string& text) override;

 protected:
  // The value through the plain chain; throws its failures.
  virtual std::u16string TranslatedValue(const std::u16string& text);

 private:
  void ReportKeptValue(const std::string& what);

  const InProcessPreferences& preferences_;
  CorePrefs options_;
  IUnknown* errorObject_;
};
