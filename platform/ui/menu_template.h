// Menu templates: XRC documents kept in the program's resource table under type "MENU" and the
// per-language names of MakeResourceName ("4122+1*10000"), read into items without a window
// system. The root object, of class "wxMenu" and named like the resource, holds the items in
// order: "wxMenuItem" objects named by their command number, with a "label" (empty when the
// program sets the text as the menu opens), an optional "accel" (shown after a tab) and
// "checkable"; "separator" objects; and "wxMenu" objects with a "label" and items of their own.
// Texts are written as XRC writes them ('_' marks the access key, "__" is '_', '\' escapes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/resource_table.h"

namespace zr::ui {

constexpr const char* kMenuResourceType = "MENU";

// One item: a command (id and text), a separator (id 0, no items), or a pop-up (id 0, its text
// and items).
struct MenuTemplateItem {
  int id = 0;
  std::string text;
  bool checkable = false;
  std::vector<MenuTemplateItem> items;
  bool IsSeparator() const { return id == 0 && items.empty(); }
  bool operator==(const MenuTemplateItem&) const = default;
};

// The items of a template. Nullopt with *error set for a document that is not one: not
// well-formed XML, a root other than one "wxMenu" object, a command number outside 1..65535, a
// pop-up without items, or an object class or element the reader does not know.
std::optional<std::vector<MenuTemplateItem>> ReadMenuTemplate(std::string_view document, std::string* error);

// Menu `number` in interface language `language` from `table`; empty when the table has no such
// menu or its document is not a template.
std::vector<MenuTemplateItem> LoadMenuTemplate(const ResourceTable& table, int number, int language);

// A text as an XRC document writes it, as the window layer shows it: '_' followed by a character
// becomes '&' and that character ("__" is '_'); '\' followed by 'n' or 't' is a line break or a
// tab, followed by another character that character.
std::string DecodeXrcText(std::string_view written);

}  // namespace zr::ui
