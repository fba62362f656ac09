// Loads a markup scheme (built-in or from a file) into a tag table.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/markup/markup_scheme_errors.h"
#include "engine/markup/markup_tags.h"
#include "engine/markup/markup_tags_tokenizer.h"

// Locators name a scheme: "builtin://" + the name of a scheme compiled into the engine, or
// "file://" + an absolute path ("file:///etc/x.scheme" names /etc/x.scheme). A locator comes
// from the caller's preferences or the SGML catalog, never from document content.
constexpr std::string_view kBuiltinLocatorPrefix = "builtin://";
constexpr std::string_view kFileLocatorPrefix = "file:///";
bool IsBuiltinLocator(std::string_view locator);
bool IsFileLocator(std::string_view locator);
std::string MakeBuiltinLocator(std::string_view name);
// The path of a file locator ("/" and what follows "file:///").
std::string StripFileLocator(std::string_view locator);

// One reader per load. Problems are reported to the error object (which may be null) and never
// thrown: a scheme that cannot be found leaves the table as it was (error 27); unrecognised input
// is skipped (errors 28, 30, 31; at most kMaxReports of them per load, their texts cut to
// kMaxExcerpt units); a scanner failure or a file larger than kMaxSchemeBytes ends the load with
// error 29, keeping what was read, and such a table is not cached.
class MarkupSchemeReader {
 public:
  static constexpr size_t kMaxSchemeBytes = 1 << 20;
  static constexpr int kMaxReports = 20;
  static constexpr size_t kMaxExcerpt = 80;

  MarkupSchemeReader() = default;

  // Empty or unknown locators load nothing and report nothing. tokenTexts becomes the table's
  // token text table after every load that finds the scheme.
  void LoadScheme(MarkupTags& tags, std::string_view locator, const TokenTextTable* tokenTexts,
                  MarkupSchemeErrors* errors);

  // Reads one scheme text into tags; false when it could not be read whole (error 29 reported).
  bool ParseScheme(MarkupTags& tags, const std::u16string& name, std::istream& stream, MarkupSchemeErrors* errors);

 private:
  void LoadBuiltinScheme(MarkupTags& tags, std::string_view name, const TokenTextTable* tokenTexts,
                         MarkupSchemeErrors* errors);
  void LoadFileScheme(MarkupTags& tags, const std::string& path, const TokenTextTable* tokenTexts,
                      MarkupSchemeErrors* errors);

  int GetToken(std::u16string& text);
  void PushBack(int kind, std::u16string text);
  void ReadTag(MarkupTags& tags, const std::u16string& text, MarkupSchemeErrors* errors);
  void ReadList(NameSet& names);
  void ReadCharRef(MarkupTags& tags, const std::u16string& text);
  void Report(MarkupSchemeErrors* errors, LONG severity, LONG code, std::u16string_view argument);

  std::u16string pushedText_;
  int pushedKind_ = 0;  // 0: nothing pushed back
  int reports_ = 0;
  MarkupTagsTokenizer tokenizer_;
};

// The text of a scheme compiled into the engine, found by name ignoring letter case; none when
// there is no such scheme. The engine holds one: "HTMLMarkup".
std::optional<std::string_view> FindBuiltinMarkupScheme(std::string_view name);
