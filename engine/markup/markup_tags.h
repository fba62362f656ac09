// The tag table of one markup scheme: tags with their translation flags and name sets, named
// character references, and the structural questions the markup stages ask about tags.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/stream/token_kinds.h"
#include "platform/kernel/types.h"

class TokenTextTable;

// What kind of markup a text is, as ParseMarkup reports it.
enum class MarkupKind : int {
  kReference = 0,  // "&name" or "&#digits"
  kStart = 1,      // "<name", also declarations "<!" and processing instructions "<?"
  kEnd = 2,        // "</name"
};

using NameSet = std::set<std::u16string>;

// One known tag of a scheme. The sets hold upper-case names.
struct MarkupTagInfo {
  bool empty = false;          // empty-element markup: no content, no end tag
  bool treatAsEmpty = false;   // raw content folded into the start tag (SCRIPT, STYLE)
  bool breaking = false;       // a sentence break follows the tag
  bool dontCopy = false;       // left out of the recorded markup state
  bool dontTranslate = false;  // the element's content is not translated
  bool keepWhole = false;      // content, with the tags it may hold (unknown ones too), folded into the start tag
  NameSet canContain;
  NameSet requiredContainers;
  NameSet dontCopyAttributes;
  NameSet translateAttributes;
};

// The table. Filled by the scheme reader, then only read, on one chain's thread. Markup
// recognition is left to the concrete flavour (SGMLMarkupTags). Texts that are not markup make
// the look-ups answer "no entry" or false, except CanContain, which answers true when it cannot
// decide.
class MarkupTags {
 public:
  using TagMap = std::map<std::u16string, MarkupTagInfo>;

  MarkupTags() = default;
  // Copies every entry; the token text table is not copied.
  MarkupTags(const MarkupTags& other);
  MarkupTags& operator=(const MarkupTags&) = delete;
  virtual ~MarkupTags() = default;

  // Copies every entry of other that this table lacks (present keys keep their values) and
  // takes other's token text table.
  void Assign(const MarkupTags& other);

  // A new table of the same flavour with this table's entries and no token text table.
  virtual std::unique_ptr<MarkupTags> Clone() const = 0;

  // Whether the text (counted) is markup; the name as written and the kind when it is.
  virtual bool ParseMarkup(const WCHAR* text, size_t length, std::u16string* name, MarkupKind* kind) const = 0;
  bool ParseMarkup(std::u16string_view text) const { return ParseMarkup(text.data(), text.size(), nullptr, nullptr); }
  virtual std::u16string MakeEndTag(std::u16string_view startTag) const = 0;
  virtual std::u16string MakeStartTag(std::u16string_view endTag) const = 0;
  virtual bool IsMarkupToken(TokenValue token) const = 0;
  virtual bool IsDeclaration(const WCHAR* text, size_t length) const = 0;
  bool IsDeclaration(std::u16string_view text) const { return IsDeclaration(text.data(), text.size()); }
  bool IsDeclarationToken(TokenValue token) const;
  virtual bool IsEmptyElementMarkup(const WCHAR* text, size_t length) const;
  bool IsEmptyElementMarkup(std::u16string_view text) const { return IsEmptyElementMarkup(text.data(), text.size()); }
  virtual bool CanContain(std::u16string_view container, std::u16string_view child) const;
  // The end tag that closes the start tag of a markup token; empty when it has none.
  virtual std::u16string EndTagForToken(TokenValue token) const;
  // The start tag that an end-tag markup token closes; empty when it is none.
  virtual std::u16string StartTagForToken(TokenValue token) const;

  // The entry of a start or end tag's name; null for anything else or an unknown tag.
  const MarkupTagInfo* FindTagEntry(std::u16string_view text) const;
  bool TagNameIs(std::u16string_view text, std::u16string_view name) const;
  bool IsMatchingEndTag(std::u16string_view startTag, std::u16string_view endTag) const;
  bool IsSameTag(std::u16string_view a, std::u16string_view b) const;
  bool IsRequiredContainer(std::u16string_view container, std::u16string_view child) const;
  bool HasDontCopyAttributes(std::u16string_view text) const;
  bool HasTranslateAttributes(std::u16string_view text) const;
  NameSet GetDontCopyAttributes(std::u16string_view text) const;
  NameSet GetTranslateAttributes(std::u16string_view text) const;
  NameSet GetDontCopyAttributes(TokenValue token) const;
  NameSet GetTranslateAttributes(TokenValue token) const;
  NameSet GetGlobalTranslateAttributes() const { return translateAttributes_; }

  // Character references. The text forms skip a leading "&" and take the first entry, in
  // ascending code order, whose name is a prefix of the rest.
  bool FindCharRefByName(std::u16string_view reference, WCHAR* code) const;
  bool IsPreservedCharRef(std::u16string_view reference) const;
  // The entity name of a code unit, null when it has none.
  const std::u16string* FindCharRefByCode(WCHAR code) const;

  // Filling (the scheme reader). Names are stored as given; a present key keeps its value.
  void AddTag(std::u16string name, MarkupTagInfo info) { tags_.emplace(std::move(name), std::move(info)); }
  void AddCharRef(WCHAR code, std::u16string name) { charRefs_.emplace(code, std::move(name)); }
  void AddPreservedCharRef(std::u16string name) { preservedCharRefs_.insert(std::move(name)); }
  NameSet& GlobalTranslateAttributes() { return translateAttributes_; }

  const TagMap& Tags() const { return tags_; }
  const std::map<WCHAR, std::u16string>& CharRefs() const { return charRefs_; }
  const NameSet& PreservedCharRefs() const { return preservedCharRefs_; }

  // The chain's token text table (not owned), through which token texts are read.
  void SetTokenTexts(const TokenTextTable* texts) { tokenTexts_ = texts; }
  const TokenTextTable* TokenTexts() const { return tokenTexts_; }
  // The stored text of a token; false when there is no table or no text.
  bool TokenText(TokenValue token, std::u16string_view& text) const;

 protected:
  bool ParseName(std::u16string_view text, std::u16string& name, MarkupKind& kind) const {
    return ParseMarkup(text.data(), text.size(), &name, &kind);
  }

 private:
  const TokenTextTable* tokenTexts_ = nullptr;
  TagMap tags_;
  std::map<WCHAR, std::u16string> charRefs_;
  NameSet preservedCharRefs_;
  NameSet translateAttributes_;
};

// Markup as SGML and HTML write it. Markup tokens are the kinds StartMarkup, EndMarkup and
// ReferenceMarkup, whose names a table registers when it is made.
class SGMLMarkupTags : public MarkupTags {
 public:
  SGMLMarkupTags();
  SGMLMarkupTags(const SGMLMarkupTags& other) = default;

  std::unique_ptr<MarkupTags> Clone() const override;
  bool ParseMarkup(const WCHAR* text, size_t length, std::u16string* name, MarkupKind* kind) const override;
  using MarkupTags::ParseMarkup;
  std::u16string MakeEndTag(std::u16string_view startTag) const override;
  std::u16string MakeStartTag(std::u16string_view endTag) const override;
  bool IsMarkupToken(TokenValue token) const override;
  bool IsDeclaration(const WCHAR* text, size_t length) const override;
  using MarkupTags::IsDeclaration;
  bool IsEmptyElementMarkup(const WCHAR* text, size_t length) const override;
  using MarkupTags::IsEmptyElementMarkup;
  bool CanContain(std::u16string_view container, std::u16string_view child) const override;
  // Token forms: a token that is not markup may go anywhere; a markup token without a stored
  // text may not.
  bool CanContain(std::u16string_view container, TokenValue child) const;
  bool CanContain(TokenValue container, std::u16string_view child) const;
  bool CanContain(TokenValue container, TokenValue child) const;
};

// Markup characters: a name unit is an ASCII letter or digit, "." or "-".
bool IsMarkupNameUnit(WCHAR unit);
// Upper-cases every unit (towupper) in place.
void UppercaseWString(std::u16string& text);
