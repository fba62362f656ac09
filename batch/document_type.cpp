// The engine's markup preferences for a job's document kind, and the SGML document type.
#include <algorithm>
#include <string>
#include <vector>

#include "batch/batch_errors.h"
#include "batch/documents.h"
#include "batch/translate_job.h"
#include "client/engine_refs.h"
#include "engine/markup/sgml_catalog_pref_file.h"
#include "platform/com/com_error.h"
#include "idl/engine.idl.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

// The public document type the engine's file analyser finds in the input; "" when it finds none.
std::string AnalyzeDocType(BatchApp& app, const std::string& path, AppDoc& input) {
  zr::ComPtr<IDispatch> engine = app.Owner().GetCurrentEngine();
  zr::ComPtr<IZorvanderFileAnalyzer> analyzer;
  // An engine without the analyser interface gives "" like an input without a type, so the caller
  // logs a warning. A failing AnalyzeFile call throws instead and ends in the caller's catch-all.
  if (FAILED(engine->QueryInterface(IID_IZorvanderFileAnalyzer, analyzer.ReleaseAndGetVoidAddress()))) return {};
  zr::Bstr name(zr::Utf8ToUtf16(path));
  zr::ComPtr<IDispatch> result;
  zr::ThrowIfFailed(analyzer->AnalyzeFile(name.Get(), input.GetSourceDispatch().Get(), result.GetAddressOf()));
  zr::ComPtr<IZorvanderSGMLDocument> document;
  if (!result || FAILED(result->QueryInterface(IID_IZorvanderSGMLDocument, document.ReleaseAndGetVoidAddress())))
    return {};
  zr::Bstr type;
  zr::ThrowIfFailed(document->GetDocType(type.ReleaseAndGetAddressOf()));
  return zr::Utf16ToUtf8(type.Text());
}

// Fills the first "^0" only and does not look at the inserted value again, so a path that itself
// holds "^0" comes through unchanged.
std::string Substitute(std::string text, const std::string& value) {
  const size_t at = text.find("^0");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

// Sets the two markup flags first and analyses the input afterwards, so every early return past
// the switch leaves flags that fit the document kind. `held` must match what the preferences hold
// now, since a write it shows as needless is skipped.
void ApplyDocumentType(BatchApp& app, JobContext& context, const EngineOptionsSnapshot& held) {
  zr::ComPtr<IDispatch> preferences = app.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  const int kind = context.job->GetDocumentKind();
  const char16_t* sgml = nullptr;
  const char16_t* html = nullptr;
  switch (kind) {
    case kKindText:
    case kKindWorkspaceOutput:
    case kKindMemoryResult: sgml = u"0", html = u"0"; break;
    case kKindHTML: sgml = u"0", html = u"1"; break;
    case kKindSGML: sgml = u"1", html = u"0"; break;
    default: return;
  }
  // Writes a preference only if the snapshot lacks it or holds another value: for kKindHTML with
  // "SGML" and "HTML" both held as "0", only "HTML" is written.
  auto set = [&](const char* name, const char16_t* value) {
    auto found = held.find(name);
    if (found == held.end() || zr::Utf8ToUtf16(found->second) != value)
      prefs.SetPreferenceW(zr::Utf8ToUtf16(name), value);
  };
  set("SGML", sgml);
  set("HTML", html);
  if (kind != kKindSGML) return;

  FileSpec inputSpec;
  if (!context.job->GetInputSpec(inputSpec)) throw FileException("", 0, 0);
  AppDoc& input = *context.inputDoc;
  // A MemoryBufferDoc ends here too, as its Open returns null; the flags are already set by then.
  if (!input.Open("rb")) return;
  // PrepareInput decodes the text that CreateSource turns into the source AnalyzeDocType hands to
  // the engine, so the order is fixed. Both stand outside the try: a refused input ends the call
  // instead of passing for a failed analysis.
  input.PrepareInput();
  input.CreateSource();
  try {
    const std::string type = AnalyzeDocType(app, inputSpec.Path(), input);
    if (type.empty()) {
      app.AddWarning(Substitute(UIText("Cannot determine SGML document type for file '^0'.",
                                       "ファイル '^0' に対する SGML 文書タイプが不明です。",
                                       "No puede determinar el tipo de documento SGML para el archivo '^0'."),
                                inputSpec.Path()));
    } else {
      // A type missing from the catalog brings a warning and no more; it is still set as the
      // preference below.
      const std::vector<std::u16string> catalogued = zr::markup::GetSGMLDocTypes();
      if (std::find(catalogued.begin(), catalogued.end(), zr::Utf8ToUtf16(type)) == catalogued.end()) {
        app.AddWarning(Substitute(UIText("The document type '^0' was not found in the SGML catalog.",
                                         "文書タイプ '^0' が SGML カタログの中に見つかりませんでした。",
                                         "No se encontró el tipo de documento '^0' en el catálogo SGML."),
                                  type));
        if (app.PrefDWORD("AppendErrorTextToOutputFile", 1) && context.outputDoc) {
          try {
            AppendErrorText(context, *context.outputDoc);
          } catch (...) {
            // The warning stands in the log; only its copy in the output file is missing.
          }
        }
      }
      prefs.SetPreferenceW(u"SGMLPublicDocTypeID", zr::Utf8ToUtf16(type));
    }
  } catch (...) {
    // The translation goes on with the markup flags set and the last document type.
  }
  // Reached after a failed analysis as well. The file must be closed because the next Open
  // overwrites the handle; a TextDoc keeps its decoded text, so a later CreateSource needs no
  // second read.
  input.ReleaseSource();
  input.Close();
}
