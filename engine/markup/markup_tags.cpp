// MarkupTags and SGMLMarkupTags: look-ups over the tag table and SGML markup recognition.
#include "engine/markup/markup_tags.h"

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Answers structural questions about markup: which tag a text names, whether one tag may stand
// inside another, which end tag closes a start tag and which code a reference stands for. Tag
// look-ups send the text through ParseMarkup, which SGMLMarkupTags supplies, then search tags_ by
// the upper-cased name. The token forms first fetch the token's text through tokenTexts_, so that
// table must be set beforehand. Character reference look-ups skip ParseMarkup and compare names
// directly. SGMLMarkupTags settles declarations itself and leaves other tags to the base class.
bool IsLeadingSpace(WCHAR unit) { return unit == u' ' || unit == u'\t' || unit == u'\n'; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (zr::towupper(a[i]) != zr::towupper(b[i])) return false;
  }
  return true;
}

std::u16string_view TrimLeading(std::u16string_view text) {
  size_t start = 0;
  while (start < text.size() && IsLeadingSpace(text[start])) ++start;
  return text.substr(start);
}

bool PrefixOf(const std::u16string& name, std::u16string_view text) {
  // Letter case counts here. An empty name is refused because it would be a prefix of every text.
  return !name.empty() && text.size() >= name.size() && text.compare(0, name.size(), name) == 0;
}

std::u16string_view SkipAmpersand(std::u16string_view reference) {
  if (!reference.empty() && reference.front() == u'&') reference.remove_prefix(1);
  return reference;
}

}  // namespace

bool IsMarkupNameUnit(WCHAR unit) {
  if (unit == u'.' || unit == u'-') return true;
  char16_t low = unit & 0xFF;
  if (low >= 0x80) return false;
  return (low >= u'0' && low <= u'9') || (low >= u'A' && low <= u'Z') || (low >= u'a' && low <= u'z');
}

void UppercaseWString(std::u16string& text) {
  // Each unit is replaced by exactly one unit, so the length stays the same.
  for (auto& unit : text) unit = zr::towupper(unit);
}

// tokenTexts_ keeps its null initializer, so TokenText fails on the copy until SetTokenTexts or
// Assign supplies a table.
MarkupTags::MarkupTags(const MarkupTags& other)
    : tags_(other.tags_),
      charRefs_(other.charRefs_),
      preservedCharRefs_(other.preservedCharRefs_),
      translateAttributes_(other.translateAttributes_) {}

void MarkupTags::Assign(const MarkupTags& other) {
  if (&other == this) return;
  // Unlike the entries below, the table pointer is replaced outright, even by null.
  tokenTexts_ = other.tokenTexts_;
  // A tag known to both tables keeps its whole entry here; the flags and name sets of the two are
  // not merged.
  tags_.insert(other.tags_.begin(), other.tags_.end());
  charRefs_.insert(other.charRefs_.begin(), other.charRefs_.end());
  preservedCharRefs_.insert(other.preservedCharRefs_.begin(), other.preservedCharRefs_.end());
  translateAttributes_.insert(other.translateAttributes_.begin(), other.translateAttributes_.end());
}

bool MarkupTags::TokenText(TokenValue token, std::u16string_view& text) const {
  const WCHAR* units = nullptr;
  size_t length = 0;
  if (tokenTexts_ == nullptr || !tokenTexts_->FindText(token, &units, &length)) return false;
  // The view borrows the units that the table handed out; nothing is copied here. On failure text
  // is left as it was.
  text = std::u16string_view(units, length);
  return true;
}

bool MarkupTags::IsDeclarationToken(TokenValue token) const {
  std::u16string_view text;
  return IsMarkupToken(token) && TokenText(token, text) && IsDeclaration(text);
}

bool MarkupTags::IsEmptyElementMarkup(const WCHAR* text, size_t length) const {
  std::u16string name;
  MarkupKind kind;
  if (!ParseMarkup(text, length, &name, &kind)) return false;
  // A reference has no content to enclose, so it counts as empty without a table entry. An unknown
  // start tag, by contrast, counts as not empty.
  if (kind == MarkupKind::kReference) return true;
  if (kind == MarkupKind::kEnd) return false;
  const MarkupTagInfo* entry = FindTagEntry(std::u16string_view(text, length));
  return entry != nullptr && entry->empty;
}

bool MarkupTags::CanContain(std::u16string_view container, std::u16string_view child) const {
  std::u16string containerName, childName;
  MarkupKind containerKind, childKind;
  // An end tag given as container restricts nothing. A container that does not parse goes on and
  // is let through below, where it finds no entry.
  if (ParseName(container, containerName, containerKind) && containerKind == MarkupKind::kEnd) return true;
  if (!ParseName(child, childName, childKind)) return true;
  // canContain and tags_ are searched by exact key, so the child's name must be upper-cased first.
  UppercaseWString(childName);
  if (childKind == MarkupKind::kReference) return true;
  const MarkupTagInfo* entry = FindTagEntry(container);
  if (entry == nullptr) return true;
  if (entry->canContain.count(childName) != 0) return true;
  // An unlisted child is refused only when the table knows it. If TR lists just TD, "<P>" is
  // refused when P has an entry, while "<FOO>" without one passes.
  return tags_.count(childName) == 0;
}

std::u16string MarkupTags::EndTagForToken(TokenValue token) const {
  std::u16string_view text;
  std::u16string name;
  MarkupKind kind;
  if (!IsMarkupToken(token) || !TokenText(token, text)) return {};
  // Declarations also parse as kStart; the virtual IsEmptyElementMarkup keeps them out, since
  // SGMLMarkupTags counts them as empty.
  if (!ParseName(text, name, kind) || kind != MarkupKind::kStart || IsEmptyElementMarkup(text)) return {};
  return MakeEndTag(text);
}

std::u16string MarkupTags::StartTagForToken(TokenValue token) const {
  std::u16string_view text;
  std::u16string name;
  MarkupKind kind;
  if (!IsMarkupToken(token) || !TokenText(token, text)) return {};
  if (!ParseName(text, name, kind) || kind != MarkupKind::kEnd) return {};
  return MakeStartTag(text);
}

const MarkupTagInfo* MarkupTags::FindTagEntry(std::u16string_view text) const {
  std::u16string name;
  MarkupKind kind;
  // References are turned away so that the name in "&p" cannot hit the tag P. Start and end tags
  // share one entry: "<td width=5>" and "</TD>" both find TD.
  if (!ParseName(text, name, kind) || kind == MarkupKind::kReference) return nullptr;
  UppercaseWString(name);
  auto found = tags_.find(name);
  // The pointer leads into tags_ itself and holds as long as that entry stays in the map.
  return found == tags_.end() ? nullptr : &found->second;
}

// The kind is not compared, so "<p>" and "</P>" both answer to the name P.
bool MarkupTags::TagNameIs(std::u16string_view text, std::u16string_view name) const {
  std::u16string parsed;
  MarkupKind kind;
  return ParseName(text, parsed, kind) && EqualNoCase(parsed, name);
}

bool MarkupTags::IsMatchingEndTag(std::u16string_view startTag, std::u16string_view endTag) const {
  std::u16string startName, endName;
  MarkupKind startKind, endKind;
  return ParseName(startTag, startName, startKind) && startKind == MarkupKind::kStart &&
         ParseName(endTag, endName, endKind) && endKind == MarkupKind::kEnd && EqualNoCase(startName, endName);
}

// Attributes play no part: "<TD WIDTH=5>" and "<td>" are the same tag, but "<TD>" and "</TD>"
// differ in kind.
bool MarkupTags::IsSameTag(std::u16string_view a, std::u16string_view b) const {
  std::u16string nameA, nameB;
  MarkupKind kindA, kindB;
  return ParseName(a, nameA, kindA) && ParseName(b, nameB, kindB) && kindA == kindB && EqualNoCase(nameA, nameB);
}

bool MarkupTags::IsRequiredContainer(std::u16string_view container, std::u16string_view child) const {
  std::u16string containerName, childName;
  MarkupKind containerKind, childKind;
  bool containerParses = ParseName(container, containerName, containerKind);
  if (containerParses && containerKind == MarkupKind::kEnd) return false;
  if (!ParseName(child, childName, childKind) || childKind == MarkupKind::kReference) return false;
  const MarkupTagInfo* entry = FindTagEntry(child);
  // Doubt gives false here, the reverse of CanContain: an unknown child, or one without required
  // containers, does not require this container.
  if (entry == nullptr || entry->requiredContainers.empty() || !containerParses) return false;
  UppercaseWString(containerName);
  return entry->requiredContainers.count(containerName) != 0;
}

bool MarkupTags::HasDontCopyAttributes(std::u16string_view text) const {
  const MarkupTagInfo* entry = FindTagEntry(text);
  return entry != nullptr && !entry->dontCopyAttributes.empty();
}

bool MarkupTags::HasTranslateAttributes(std::u16string_view text) const {
  const MarkupTagInfo* entry = FindTagEntry(text);
  return entry != nullptr && !entry->translateAttributes.empty();
}

NameSet MarkupTags::GetDontCopyAttributes(std::u16string_view text) const {
  const MarkupTagInfo* entry = FindTagEntry(text);
  // The set is returned by value, so changes the caller makes to it do not reach the table.
  return entry == nullptr ? NameSet() : entry->dontCopyAttributes;
}

NameSet MarkupTags::GetTranslateAttributes(std::u16string_view text) const {
  const MarkupTagInfo* entry = FindTagEntry(text);
  return entry == nullptr ? NameSet() : entry->translateAttributes;
}

NameSet MarkupTags::GetDontCopyAttributes(TokenValue token) const {
  std::u16string_view text;
  if (!IsMarkupToken(token) || !TokenText(token, text)) return {};
  return GetDontCopyAttributes(text);
}

NameSet MarkupTags::GetTranslateAttributes(TokenValue token) const {
  std::u16string_view text;
  if (!IsMarkupToken(token) || !TokenText(token, text)) return {};
  return GetTranslateAttributes(text);
}

bool MarkupTags::FindCharRefByName(std::u16string_view reference, WCHAR* code) const {
  std::u16string_view rest = SkipAmpersand(reference);
  for (const auto& [refCode, name] : charRefs_) {
    // A prefix is enough, so the closing ";" need not be removed: "&amp;" becomes "amp;", which
    // starts with the name amp. The code is written only on a match.
    if (PrefixOf(name, rest)) {
      *code = refCode;
      return true;
    }
  }
  return false;
}

bool MarkupTags::IsPreservedCharRef(std::u16string_view reference) const {
  std::u16string_view rest = SkipAmpersand(reference);
  // Only yes or no is asked, so the order in which the names are tried does not matter.
  for (const auto& name : preservedCharRefs_) {
    if (PrefixOf(name, rest)) return true;
  }
  return false;
}

const std::u16string* MarkupTags::FindCharRefByCode(WCHAR code) const {
  // The map is keyed by code, so each code has one name, the first that AddCharRef was given for
  // it.
  auto found = charRefs_.find(code);
  return found == charRefs_.end() ? nullptr : &found->second;
}

// The defaulted copy constructor does not register the kinds; a copy can only come from a table
// whose making already did.
SGMLMarkupTags::SGMLMarkupTags() { RegisterMarkupTokenKinds(); }

std::unique_ptr<MarkupTags> SGMLMarkupTags::Clone() const { return std::make_unique<SGMLMarkupTags>(*this); }

// Finds the kind from the units after leading blanks, then takes the longest run of name units. "
// </td>" gives kEnd and the name td; what follows the name is not examined.
bool SGMLMarkupTags::ParseMarkup(const WCHAR* text, size_t length, std::u16string* name, MarkupKind* kind) const {
  size_t i = 0;
  while (i < length && IsLeadingSpace(text[i])) ++i;
  if (i >= length) return false;
  size_t nameStart;
  MarkupKind parsed;
  if (text[i] == u'&') {
    parsed = MarkupKind::kReference;
    nameStart = i + 1;
    if (nameStart >= length) return false;
    // The "#" is left out of the name: "&#233;" gives 233.
    if (text[nameStart] == u'#') {
      ++nameStart;
      if (nameStart >= length) return false;
    }
    // After "&#" the first unit belongs to the name whatever it is.
    i = text[nameStart - 1] == u'#' ? nameStart + 1 : nameStart;
  } else if (text[i] == u'<') {
    if (i + 1 >= length) return false;
    WCHAR next = text[i + 1];
    parsed = MarkupKind::kStart;
    if (next == u'/') {
      parsed = MarkupKind::kEnd;
      nameStart = i + 2;
      if (nameStart >= length) return false;
      i = nameStart;
    } else if (next == u'!' || next == u'?') {
      // The "!" or "?" stays in the name, which is how IsDeclaration recognises it: "<!DOCTYPE
      // html>" gives !DOCTYPE. It is stepped over because it is not a name unit itself.
      nameStart = i + 1;
      i = nameStart + 1;
    } else {
      nameStart = i + 1;
      i = nameStart;
    }
  } else {
    return false;
  }
  // The kind is written before the name is checked, so it may be set even when the result is
  // false.
  if (kind != nullptr) *kind = parsed;
  while (i < length && IsMarkupNameUnit(text[i])) ++i;
  // Without a name there is no markup, so "<>" and "< 5" are plain text.
  if (i == nameStart) return false;
  if (name != nullptr) name->assign(text + nameStart, i - nameStart);
  return true;
}

std::u16string SGMLMarkupTags::MakeEndTag(std::u16string_view startTag) const {
  std::u16string_view text = TrimLeading(startTag);
  if (text.empty()) return {};
  // Starting at 1 steps over the "<". For "<td width=5>" the run ends at 3, giving "<td", then
  // "<td>", and last "</td>" with the letter case kept.
  size_t end = 1;
  while (end < text.size() && IsMarkupNameUnit(text[end])) ++end;
  std::u16string result(text.substr(0, end));
  result += u'>';
  result.insert(1, 1, u'/');
  return result;
}

std::u16string SGMLMarkupTags::MakeStartTag(std::u16string_view endTag) const {
  std::u16string result(TrimLeading(endTag));
  // Unit 1 is taken to be the "/", so the text must be an end tag: "</TD>" becomes "<TD>".
  if (result.size() > 1) result.erase(1, 1);
  return result;
}

bool SGMLMarkupTags::IsMarkupToken(TokenValue token) const {
  BYTE kind = TokenKindOf(token);
  return kind == kStartMarkup || kind == kEndMarkup || kind == kReferenceMarkup;
}

bool SGMLMarkupTags::IsDeclaration(const WCHAR* text, size_t length) const {
  std::u16string name;
  MarkupKind kind;
  // name[0] exists because ParseMarkup succeeds only with a name of at least one unit.
  return ParseMarkup(text, length, &name, &kind) && kind == MarkupKind::kStart && (name[0] == u'!' || name[0] == u'?');
}

bool SGMLMarkupTags::IsEmptyElementMarkup(const WCHAR* text, size_t length) const {
  return IsDeclaration(text, length) || MarkupTags::IsEmptyElementMarkup(text, length);
}

bool SGMLMarkupTags::CanContain(std::u16string_view container, std::u16string_view child) const {
  // A declaration may stand in any container, even one whose entry does not list it.
  return IsDeclaration(child) || MarkupTags::CanContain(container, child);
}

bool SGMLMarkupTags::CanContain(std::u16string_view container, TokenValue child) const {
  std::u16string_view childText;
  if (!IsMarkupToken(child)) return true;
  return TokenText(child, childText) && CanContain(container, childText);
}

bool SGMLMarkupTags::CanContain(TokenValue container, std::u16string_view child) const {
  std::u16string_view containerText;
  if (!IsMarkupToken(container)) return true;
  return TokenText(container, containerText) && CanContain(containerText, child);
}

bool SGMLMarkupTags::CanContain(TokenValue container, TokenValue child) const {
  std::u16string_view containerText, childText;
  // This comes before the text look-ups, so a missing text refuses the pair only when both tokens
  // are markup.
  if (!IsMarkupToken(container) || !IsMarkupToken(child)) return true;
  return TokenText(container, containerText) && TokenText(child, childText) && CanContain(containerText, childText);
}
