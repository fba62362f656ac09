// One dialog or menu layout (an XRC document whose texts are written {{key}}) and its texts in the
// three interface languages, expanded into the three per-language resources, and the C++ source
// that puts them into a program's resource table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::dlgexpand {

// Interface languages, in the order of the texts' columns: English, Japanese, Spanish.
constexpr int kLanguageCount = 3;

// A dialog or menu resource: its per-language name ("214+1*10000"), its XRC document and its
// resource type ("DIALOG", or "MENU" for a menu template).
struct DialogResource {
  std::string name;
  std::string xrc;
  std::string type = "DIALOG";
};

// How a layout's root object starts when the layout is a menu (platform/ui/menu_template.h).
constexpr std::string_view kMenuRoot = R"(<object class="wxMenu" name="{{resource}}")";

// Expands dialog or menu `number`; a layout whose root object starts as kMenuRoot is a menu. `texts` holds one text per
// line: a key, then the English, Japanese and Spanish texts, separated by tabs (blank lines and lines starting with '#'
// are skipped); a table whose every line has only the English and Japanese texts makes only those two resources. Every
// {{key}} of the layout is replaced by the key's text, escaped so that the window layer shows it exactly as written
// ('&' still marks the access key); {{resource}} is replaced by the resource's name. Nullopt with *error set ("texts:3:
// ...") for a malformed texts line, a key given twice, a key the layout uses but the texts lack, a key the layout never
// uses, a layout without {{resource}}, or a menu that does not read as a menu template ("layout: line 4: ...").
std::optional<std::vector<DialogResource>> ExpandDialogLayout(int number, std::string_view layout,
                                                              std::string_view texts, std::string* error);

// C++ source defining `void function(zr::ui::ResourceTable&)`, which adds each resource to the
// table under its type. Nullopt with *error set when a document cannot be written as a raw
// string literal.
std::optional<std::string> WriteResourceSource(const std::string& function,
                                               const std::vector<DialogResource>& resources, std::string* error);

}  // namespace zr::dlgexpand
