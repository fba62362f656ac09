// Scheme locators and loading for the markup chains.
#include "engine/server/markup_scheme_loading.h"

#include "engine/markup/markup_scheme_errors.h"
#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/sgml_catalog_pref_file.h"
#include "engine/server/translation_error_helper.h"
#include "platform/com/com_values.h"

namespace {

// Names the scheme for a kind of markup and loads it into the tag table. Problems met while
// loading travel through this adapter to the caller's error object instead of ending the
// translation.
class SchemeErrorReporter : public MarkupSchemeErrors {
 public:
  explicit SchemeErrorReporter(IUnknown* errorObject) : helper_(errorObject) {}
  void LogError(LONG severity, LONG code, const std::u16string& argument) override {
    zr::Variant text;
    text.Get()->vt = VT_BSTR;
    // The explicit length keeps the whole argument, since the data need not end at a NUL.
    text.Get()->bstrVal = SysAllocStringLen(argument.data(), static_cast<UINT>(argument.size()));
    // A failing error object must not end the translation over a scheme warning.
    try {
      helper_.LogError(severity, code, text.Get());
    } catch (...) {
    }
  }

 private:
  ITranslationErrorHelper helper_;
};

}  // namespace

std::string HTMLSchemeLocator() { return "builtin://HTMLMarkup"; }

std::string SGMLSchemeLocator(const std::u16string& publicDocTypeID) {
  std::string path;
  // An empty ID skips the catalog lookup. Both failures give an empty locator, which
  // LoadMarkupScheme accepts as nothing to load, so callers need no check between the two calls.
  if (publicDocTypeID.empty() || !zr::markup::GetSGMLSchemePath(publicDocTypeID, path)) return std::string();
  return "file:///" + path;
}

void LoadMarkupScheme(MarkupTags& tags, std::string_view locator, const TokenTextTable* texts, IUnknown* errorObject) {
  if (locator.empty()) return;
  SchemeErrorReporter errors(errorObject);
  MarkupSchemeReader().LoadScheme(tags, locator, texts, &errors);
}
