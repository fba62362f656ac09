// Expanding dialog and menu layouts into per-language resources.
#include "tools/dlgexpand/dialog_layout.h"

#include <map>
#include <set>

#include "platform/ui/menu_template.h"
#include "platform/ui/resource_table.h"

namespace zr::dlgexpand {
namespace {

constexpr std::string_view kResourceKey = "resource";
// Used in both the opening and the closing of the generated raw literal, so it must stay a valid
// raw string delimiter: at most 16 characters, without spaces, parentheses or backslashes.
constexpr std::string_view kRawDelimiter = "zrdlg";

// The fields are views into the line, so they live only as long as its buffer. N tabs give N + 1
// fields, empty ones included.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// A text as XRC element content that the window layer turns back into the text itself: XRC
// reads '_' as the access-key mark and '\' as an escape, so both are doubled; '&' keeps its
// meaning as the access-key mark of the window layer.
std::string XrcText(std::string_view text) {
  // A single pass over the input, so the '&' of an entity just written is not escaped again:
  // "a_b&c" becomes "a__b&amp;c".
  std::string out;
  for (char c : text) {
    switch (c) {
      case '_': out += "__"; break;
      case '\\': out += "\\\\"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

using TextTable = std::map<std::string, std::vector<std::string>, std::less<>>;

// Every line gives the same number of texts: three (English, Japanese, Spanish), or two
// (English, Japanese) for a program that speaks only those; *languages is that number.
bool ReadTexts(std::string_view texts, TextTable& table, int* languages, std::string* error) {
  int lineNumber = 0;
  while (!texts.empty()) {
    size_t end = texts.find('\n');
    std::string_view line = texts.substr(0, end);
    texts.remove_prefix(end == std::string_view::npos ? texts.size() : end + 1);
    // Counted before blank and comment lines are skipped, so that error messages give the line's
    // real position in the texts.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields = SplitTabs(line);
    std::string where = "texts:" + std::to_string(lineNumber) + ": ";
    const int given = static_cast<int>(fields.size()) - 1;
    // *languages is 0 until the first line with texts fixes it; after two texts there, a later
    // line with three is refused.
    if ((given != kLanguageCount && given != kLanguageCount - 1) || (*languages != 0 && given != *languages) ||
        fields[0].empty()) {
      *error = where + "expected a key and three (or, in every line, two) texts separated by tabs";
      return false;
    }
    *languages = given;
    // The expansion tests for this key before it looks in the table, so a text stored under it
    // could never appear.
    if (fields[0] == kResourceKey) {
      *error = where + "the key \"resource\" is the resource's name";
      return false;
    }
    if (!table.emplace(std::string(fields[0]), std::vector<std::string>(fields.begin() + 1, fields.end())).second) {
      *error = where + "the key \"" + std::string(fields[0]) + "\" is given twice";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<DialogResource>> ExpandDialogLayout(int number, std::string_view layout,
                                                              std::string_view texts, std::string* error) {
  TextTable table;
  int languages = 0;
  if (!ReadTexts(texts, table, &languages, error)) return std::nullopt;
  // Texts without a single entry leave the count at 0; a layout that needs only {{resource}} still
  // gets all three resources.
  if (languages == 0) languages = kLanguageCount;
  std::vector<DialogResource> resources(languages);
  std::set<std::string, std::less<>> used;
  for (int language = 0; language < languages; ++language) {
    DialogResource& resource = resources[language];
    resource.name = zr::ui::MakeResourceName(number, language);
    std::string_view rest = layout;
    for (;;) {
      size_t open = rest.find("{{");
      resource.xrc += rest.substr(0, open);
      if (open == std::string_view::npos) break;
      size_t close = rest.find("}}", open + 2);
      if (close == std::string_view::npos) {
        *error = "layout: \"{{\" without \"}}\"";
        return std::nullopt;
      }
      // For "{{ok}}" at the start of rest, open is 0 and close is 4, which leaves the two
      // characters between the braces.
      std::string_view key = rest.substr(open + 2, close - open - 2);
      if (key == kResourceKey) {
        resource.xrc += resource.name;
      } else {
        auto found = table.find(key);
        if (found == table.end()) {
          *error = "layout: no text for {{" + std::string(key) + "}}";
          return std::nullopt;
        }
        // The index is in range because ReadTexts accepted only lines with exactly this many
        // texts.
        resource.xrc += XrcText(found->second[language]);
      }
      used.emplace(key);
      // Scanning goes on behind the placeholder in the layout, not in the inserted text, so a "{{"
      // inside a text is copied as it stands.
      rest.remove_prefix(close + 2);
    }
  }
  if (!used.count(kResourceKey)) {
    *error = "layout: the root object's name must be {{resource}}";
    return std::nullopt;
  }
  // The search runs on the unexpanded layout, since kMenuRoot contains the {{resource}}
  // placeholder that the expanded documents no longer have.
  if (layout.find(kMenuRoot) != std::string_view::npos) {
    // A menu is read back as the program will read it, so that a mistake fails the build.
    for (DialogResource& resource : resources) {
      resource.type = zr::ui::kMenuResourceType;
      if (!zr::ui::ReadMenuTemplate(resource.xrc, error)) {
        *error = "layout: " + *error;
        return std::nullopt;
      }
    }
  }
  // The reverse of the lookup above: that one catches keys missing from the texts, this one
  // catches leftover or misspelt keys in them.
  for (const auto& [key, unused] : table) {
    if (!used.count(key)) {
      *error = "texts: the layout never uses \"" + key + "\"";
      return std::nullopt;
    }
  }
  return resources;
}

std::optional<std::string> WriteResourceSource(const std::string& function,
                                               const std::vector<DialogResource>& resources, std::string* error) {
  // The sequence that ends the raw literal, )zrdlg" with the present delimiter.
  const std::string close = ")" + std::string(kRawDelimiter) + "\"";
  std::string out = "// Generated by dlgexpand: dialog and menu resources in the three interface languages.\n";
  out += "#include \"platform/ui/resource_table.h\"\n\n";
  out += "void " + function + "(zr::ui::ResourceTable& table) {\n";
  for (const DialogResource& resource : resources) {
    // Inside the document this sequence would end the literal early and turn the rest into C++
    // code, so the whole output is given up.
    if (resource.xrc.find(close) != std::string::npos) {
      *error = resource.name + ": the document holds \"" + close + "\"";
      return std::nullopt;
    }
    // Only the document goes into a raw literal, where its quotes, backslashes and line breaks
    // need no escaping; type and name are written into ordinary literals unchanged.
    out += "  table.Add(\"" + resource.type + "\", \"" + resource.name + "\", R\"" + std::string(kRawDelimiter) + "(" +
           resource.xrc + close + ");\n";
  }
  out += "}\n";
  return out;
}

}  // namespace zr::dlgexpand
