// One dialog layout (an XRC document whose texts are written {{key}}) and its texts in the
// three interface languages, expanded into the three per-language dialog resources, and the C++
// source that puts them into a program's resource table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::dlgexpand {

// Interface languages, in the order of the texts' columns: English, Japanese, Spanish.
constexpr int kLanguageCount = 3;

// A dialog resource: its per-language name ("214+1*10000") and its XRC document.
struct DialogResource {
  std::string name;
  std::string xrc;
};

// Expands dialog `number`. `texts` holds one text per line: a key, then the English, Japanese
// and Spanish texts, separated by tabs (blank lines and lines starting with '#' are skipped); a
// table whose every line has only the English and Japanese texts makes only those two resources.
// Every {{key}} of the layout is replaced by the key's text, escaped so that the window layer
// shows it exactly as written ('&' still marks the access key); {{resource}} is replaced by the
// resource's name. Nullopt with *error set ("texts:3: ...") for a malformed texts line, a key
// given twice, a key the layout uses but the texts lack, a key the layout never uses, or a layout
// without {{resource}}.
std::optional<std::vector<DialogResource>> ExpandDialogLayout(int number, std::string_view layout,
                                                              std::string_view texts, std::string* error);

// C++ source defining `void function(zr::ui::ResourceTable&)`, which adds each resource to the
// table under type "DIALOG". Nullopt with *error set when a document cannot be written as a raw
// string literal.
std::optional<std::string> WriteResourceSource(const std::string& function,
                                               const std::vector<DialogResource>& resources, std::string* error);

}  // namespace zr::dlgexpand
