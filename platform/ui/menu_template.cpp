// Menu templates read from XRC documents.
#include "platform/ui/menu_template.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <memory>

namespace zr::ui {
namespace {

// Parses an XRC document with libxml2 and copies its menu into a tree of MenuTemplateItem.
// LoadMenuTemplate finds the text in a resource table, ReadMenuTemplate checks the root, and
// MenuReader walks the objects, calling itself for pop-ups. The first problem ends the reading:
// Fail records it and nullopt passes up through the levels, so no partial menu comes out.
// DocumentFree releases the parsed tree once the items have been copied out of it.
struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// The view points into the parsed tree and is good only while the document lives.
std::string_view Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// A missing attribute and an empty one both come back as empty text. libxml2 hands out a copy,
// which has to be released with xmlFree.
std::string Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string Content(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Skips text and comments, starting with the given node itself. To move on, callers pass
// node->next, since an element passed in comes straight back.
const xmlNode* NextElement(const xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

class MenuReader {
 public:
  explicit MenuReader(std::string* error) : error_(error) {}

  // The items of the "wxMenu" object `menu`, or nullopt after setting the error.
  std::optional<std::vector<MenuTemplateItem>> Items(const xmlNode* menu) {
    std::vector<MenuTemplateItem> items;
    for (const xmlNode* child = NextElement(menu->children); child; child = NextElement(child->next)) {
      if (Name(child) == "label") continue;  // the pop-up's own text, read by its parent
      if (Name(child) != "object") return Fail(child, "unexpected element <" + std::string(Name(child)) + ">");
      const std::string type = Attribute(child, "class");
      if (type == "separator") {
        // A default item has id 0 and no items, which is what IsSeparator tests.
        items.emplace_back();
      } else if (type == "wxMenuItem") {
        std::optional<MenuTemplateItem> item = Command(child);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
      } else if (type == "wxMenu") {
        MenuTemplateItem popup;
        std::optional<std::vector<MenuTemplateItem>> inner = Items(child);
        if (!inner) return std::nullopt;
        // With id 0 and an empty list the pop-up would count as a separator.
        if (inner->empty()) return Fail(child, "a pop-up without items");
        popup.items = std::move(*inner);
        for (const xmlNode* field = NextElement(child->children); field; field = NextElement(field->next))
          if (Name(field) == "label") popup.text = DecodeXrcText(Content(field));
        items.push_back(std::move(popup));
      } else {
        return Fail(child, "unknown object class \"" + type + "\"");
      }
    }
    return items;
  }

 private:
  std::optional<MenuTemplateItem> Command(const xmlNode* object) {
    MenuTemplateItem item;
    const std::string name = Attribute(object, "name");
    auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), item.id);
    // from_chars stops at the first character that does not fit, so the end is checked too: "12a"
    // fails there, "65536" fails at the upper limit, and an empty name is a failed conversion. Id
    // 0 stays reserved for separators and pop-ups.
    if (failure != std::errc() || end != name.data() + name.size() || item.id < 1 || item.id > 0xFFFF) {
      Fail(object, "a menu item's name must be its command number, not \"" + name + "\"");
      return std::nullopt;
    }
    std::string accel;
    for (const xmlNode* field = NextElement(object->children); field; field = NextElement(field->next)) {
      if (Name(field) == "label")
        item.text = DecodeXrcText(Content(field));
      else if (Name(field) == "accel")
        accel = Content(field);
      else if (Name(field) == "checkable")
        item.checkable = Content(field) == "1";
      else {
        Fail(field, "unexpected element <" + std::string(Name(field)) + ">");
        return std::nullopt;
      }
    }
    // Added after the loop, so the accelerator follows the label whichever element comes first in
    // the document. Unlike the label, it is not decoded.
    if (!accel.empty()) item.text += "\t" + accel;
    return item;
  }

  std::nullopt_t Fail(const xmlNode* node, const std::string& message) {
    *error_ = "line " + std::to_string(xmlGetLineNo(node)) + ": " + message;
    return std::nullopt;
  }

  // Borrowed from the caller and written only on failure; must not be null.
  std::string* error_;
};

}  // namespace

std::optional<std::vector<MenuTemplateItem>> ReadMenuTemplate(std::string_view document, std::string* error) {
  if (document.size() > 1 << 20) {
    *error = "the document is larger than 1 MiB";
    return std::nullopt;
  }
  // The size check above keeps the cast to int in range. The options stop the parser from using
  // the network and from printing its own messages.
  std::unique_ptr<xmlDoc, DocumentFree> tree(xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                                           "UTF-8",
                                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!tree) {
    *error = "not well-formed XML";
    return std::nullopt;
  }
  const xmlNode* root = xmlDocGetRootElement(tree.get());
  const xmlNode* menu = root && Name(root) == "resource" ? NextElement(root->children) : nullptr;
  if (!menu || Name(menu) != "object" || Attribute(menu, "class") != "wxMenu" || NextElement(menu->next)) {
    *error = "the document must hold one object of class \"wxMenu\" in <resource>";
    return std::nullopt;
  }
  return MenuReader(error).Items(menu);
}

std::vector<MenuTemplateItem> LoadMenuTemplate(const ResourceTable& table, int number, int language) {
  const std::string* document = table.Find(kMenuResourceType, MakeResourceName(number, language));
  if (!document) return {};
  std::string error;
  return ReadMenuTemplate(*document, &error).value_or(std::vector<MenuTemplateItem>{});
}

std::string DecodeXrcText(std::string_view written) {
  std::string text;
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    // A '_' or '\' that ends the text has no partner and is kept as written. Otherwise the next
    // character is consumed here, so "__a" gives "_a", and "\_a" also gives "_a" without marking
    // an access key.
    if ((c == '_' || c == '\\') && i + 1 < written.size()) {
      const char next = written[++i];
      if (c == '_')
        next == '_' ? text += '_' : (text += '&', text += next);
      else
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace zr::ui
