// The dictionary exchange document: writer and reader.
#include "engine/userdict/dictionary_entries_xml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/userdict/text_conversions.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;
using zr::ThrowIfFailed;

// The exporter writes this name as the root tag and AcceptsRootName compares against it, so
// changing it makes documents exported earlier unacceptable to the importer.
constexpr char16_t kRoot[] = u"DictEntryExportData";

// Drops the HRESULT: a null object and an object without the interface both give a null pointer,
// so callers must test the result. Used where the facet is optional.
template <class I>
ComPtr<I> Query(IUnknown* object) {
  ComPtr<I> facet;
  if (object) object->QueryInterface(I::iid, reinterpret_cast<void**>(facet.GetAddressOf()));
  return facet;
}

// The strict form of Query, for facets the work cannot go on without: a null object or a refused
// interface becomes a thrown E_NOINTERFACE.
template <class I>
ComPtr<I> Require(IUnknown* object) {
  ComPtr<I> facet = Query<I>(object);
  if (!facet) throw zr::ComError(E_NOINTERFACE);
  return facet;
}

// The text a BSTR getter answers; its failure is thrown.
template <class Get>
std::u16string ReadText(Get&& get) {
  zr::Bstr text;
  ThrowIfFailed(get(text.ReleaseAndGetAddressOf()));
  return text.Text();
}

// The member pointer picks which of the schema's name lists is read for a part of speech, so
// writer and reader share one path. Unlike ReadListOrEmpty, a failing getter throws here, since
// without the names nothing can be matched.
XMLNameList ReadNames(IDictionaryBrowsingSchema* schema, HRESULT (IDictionaryBrowsingSchema::*get)(BSTR, VARIANT*),
                      const std::u16string& pos) {
  zr::Bstr name{pos};
  zr::Variant names;
  ThrowIfFailed((schema->*get)(name.Get(), names.ReleaseAndGetAddressOf()));
  return VariantToWStringVector(*names.Get());
}

// The list a getter answers; empty when it fails in any way.
template <class Get>
XMLNameList ReadListOrEmpty(Get&& get) {
  // Two kinds of failure end as an empty list: a failing HRESULT from the getter, and a ComError
  // thrown while the VARIANT is converted. Other exceptions still pass through.
  try {
    zr::Variant list;
    if (FAILED(get(list.ReleaseAndGetAddressOf()))) return {};
    return VariantToWStringVector(*list.Get());
  } catch (const zr::ComError&) {
    return {};
  }
}

// An empty value and the literal "Unknown" both count as nothing to write.
bool ShownValue(const std::u16string& value) { return !value.empty() && value != u"Unknown"; }

// "%f" gives six decimals, so 1.5 becomes "1.500000" and smaller differences are lost. The largest
// float needs 39 digits before the point, so 64 bytes are enough for the sign, the fraction and
// the terminator.
std::u16string FormatCount(float count) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(count));
  return zr::Utf8ToUtf16(text);
}

// The children of a node, first to last.
template <class Visit>
void ForEachChild(IXMLDOMNode* node, Visit&& visit) {
  // The next sibling is asked of the child after visit returns, so visit must not detach the child
  // from its parent.
  for (ComPtr<IXMLDOMNode> child = XMLReaderHelper::FirstChildOf(node); child;
       child = XMLReaderHelper::NextSiblingOf(child.Get()))
    visit(child.Get());
}

}  // namespace

// ---- Writer -------------------------------------------------------------------------------------

DictionaryEntriesExporter::DictionaryEntriesExporter(IUnknown* schema) : schema_(schema) {}

ComPtr<IDictionaryBrowsingSchema> DictionaryEntriesExporter::Schema() {
  return Require<IDictionaryBrowsingSchema>(schema_.Get());
}

// Builds the whole document in one string. An object that is not a lookup result entry is skipped
// without an error, but it still counts in the progress call.
std::u16string DictionaryEntriesExporter::ExportEntries(const std::vector<ComPtr<IUnknown>>& entries) {
  std::u16string document = kXmlDeclaration;
  document += kXmlLineEnd;
  document += StartTagWithAttribute(kRoot, u"version", u"1.0");
  document += kXmlLineEnd;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ComPtr<IDictionaryLookupResultEntry> entry = Query<IDictionaryLookupResultEntry>(entries[i].Get())) {
      // Keeps room for at least 1000 more units and doubles when it grows, to avoid frequent
      // copying of a long document. With size 5000 and capacity 5500, 5500 is below 6000, so 12000
      // units are reserved.
      if (document.capacity() < document.size() + 1000) document.reserve(2 * (document.size() + 1000));
      document += WriteEntry(entry.Get(), 1);
    }
    OnEntryExported(i + 1);
  }
  // The end tag also comes from StartTag, given the root name with the slash in front.
  document += StartTag(kXmlEndTagSlash + std::u16string(kRoot));
  document += kXmlLineEnd;
  return document;
}

// Reads the part of speech first, because the schema's inflection names depend on it, then asks
// the entry for each name. A name whose getter fails or answers nothing stays in the map with an
// empty text: WriteLanguageFields leaves such names out, while WriteLearningData still needs them.
XMLInflectionMap DictionaryEntriesExporter::GetInflectionTexts(bool source, IDictionaryLookupResultEntry* entry) {
  using E = IDictionaryLookupResultEntry;
  const std::u16string pos = ReadText(
      [&](BSTR* o) { return source ? entry->get_SourcePartOfSpeech(o) : entry->get_TranslationPartOfSpeech(o); });
  XMLInflectionMap texts;
  auto get = source ? &E::get_SourceInflection : &E::get_TranslationInflection;
  for (const std::u16string& name : source ? GetSourceInflectionNames(pos) : GetTranslationInflectionNames(pos)) {
    zr::Bstr n{name};
    const XMLNameList list = ReadListOrEmpty([&](VARIANT* o) { return (entry->*get)(n.Get(), o); });
    // An inflection may come as a list of forms; the first one is what goes into the document.
    texts.emplace(name, list.empty() ? std::u16string() : list.front());
  }
  return texts;
}

std::u16string DictionaryEntriesExporter::WriteLanguageFields(IDictionaryLookupResultEntry* entry, bool source,
                                                              unsigned depth) {
  using E = IDictionaryLookupResultEntry;
  using Getter = HRESULT (E::*)(BSTR*);
  // The table order is the order in the document. POS must stay first, because the loop below
  // treats the first field specially and the importer needs the part of speech set before it
  // reaches the inflections.
  static const std::pair<const char16_t*, Getter> kSource[] = {{u"POS", &E::get_SourcePartOfSpeech},
                                                               {u"SubPOS", &E::get_SourceSubPartOfSpeech},
                                                               {u"InflectionPattern", &E::get_SourceInflectionPattern},
                                                               {u"Gender", &E::get_SourceGender},
                                                               {u"Dialect", &E::get_SourceDialect}};
  static const std::pair<const char16_t*, Getter> kTranslation[] = {
      {u"POS", &E::get_TranslationPartOfSpeech},
      {u"SubPOS", &E::get_TranslationSubPartOfSpeech},
      {u"InflectionPattern", &E::get_TranslationInflectionPattern},
      {u"Gender", &E::get_TranslationGender},
      {u"Dialect", &E::get_TranslationDialect}};
  std::u16string lines;
  bool first = true;
  for (const auto& field : source ? kSource : kTranslation) {
    const Getter get = field.second;
    const std::u16string value = ReadText([&](BSTR* o) { return (entry->*get)(o); });
    // The first field, POS, is written even when it is empty or "Unknown"; the others appear when
    // they hold a shown value.
    if (first || ShownValue(value)) lines += Indent(depth) + TextElement(field.first, value) + kXmlLineEnd;
    first = false;
  }
  // Inflections come after the fields because ImportLanguage reads the part of speech back from
  // the entry when it meets this element. The element is written even if no inflection has a text.
  lines += Indent(depth) + StartTag(u"Inflections") + kXmlLineEnd;
  for (const auto& [name, text] : GetInflectionTexts(source, entry))
    if (!text.empty()) lines += Indent(depth + 1) + TextElement(name, text) + kXmlLineEnd;
  lines += Indent(depth) + StartTag(u"/Inflections") + kXmlLineEnd;
  return lines;
}

// The Name attribute holds the schema's own language name. ImportLanguage compares it with the
// names of its schema to tell the source side from the translation side, so a document is matched
// by language and not by position.
std::u16string DictionaryEntriesExporter::WriteLanguage(IDictionaryLookupResultEntry* entry, bool source,
                                                        unsigned depth) {
  ComPtr<IDictionaryBrowsingSchema> schema = Schema();
  const std::u16string language =
      ReadText([&](BSTR* o) { return source ? schema->get_SourceLanguage(o) : schema->get_TranslationLanguage(o); });
  return Indent(depth) + StartTagWithAttribute(u"Language", u"Name", language) + kXmlLineEnd +
         WriteLanguageFields(entry, source, depth + 1) + Indent(depth) + StartTag(u"/Language") + kXmlLineEnd;
}

// Writes the learning counts of the source inflections, taking just the names from
// GetInflectionTexts, so an inflection without a text can still carry a count. The result is empty
// when the entry has no learning data facet or when no count differs from its default.
std::u16string DictionaryEntriesExporter::WriteLearningData(IDictionaryLookupResultEntry* entry, unsigned depth) {
  ComPtr<IDictionaryLookupResultEntry_LearningData> learning = Query<IDictionaryLookupResultEntry_LearningData>(entry);
  if (!learning) return {};
  std::u16string lines;
  for (const auto& [name, text] : GetInflectionTexts(true, entry)) {
    zr::Bstr n{name};
    float count = 0, initial = 0;
    ThrowIfFailed(learning->get_LearningCount(n.Get(), &count));
    ThrowIfFailed(learning->get_DefaultLearningCount(n.Get(), &initial));
    // The comparison is exact: a count equal to its default is left out, and the importer then
    // leaves that inflection's count untouched.
    if (count != initial) lines += Indent(depth + 1) + TextElement(name, FormatCount(count)) + kXmlLineEnd;
  }
  if (lines.empty()) return {};
  return Indent(depth) + StartTag(u"LearningData") + kXmlLineEnd + lines + Indent(depth) + StartTag(u"/LearningData") +
         kXmlLineEnd;
}

// Numbers the elements from zero, so two items become I-0 and I-1. The importer goes by the order
// of the elements and does not look at these names.
std::u16string DictionaryEntriesExporter::WriteItemList(const XMLNameList& items, unsigned depth) {
  std::u16string lines;
  for (size_t i = 0; i < items.size(); ++i)
    lines += Indent(depth) + TextElement(u"I-" + zr::Utf8ToUtf16(std::to_string(i)), items[i]) + kXmlLineEnd;
  return lines;
}

// The schema decides by the source part of speech which slots exist; with none, the Semantics
// element is left out. A slot whose getter fails or gives no items is still written, as an empty
// Slot element, and on import that puts an empty list into the entry.
std::u16string DictionaryEntriesExporter::WriteSemantics(IDictionaryLookupResultEntry* entry, unsigned depth) {
  if (!entry) return {};
  const std::u16string pos = ReadText([&](BSTR* o) { return entry->get_SourcePartOfSpeech(o); });
  const XMLNameList slots = GetSemanticSlotNames(pos);
  if (slots.empty()) return {};
  std::u16string lines = Indent(depth) + StartTag(u"Semantics") + kXmlLineEnd;
  for (const std::u16string& slot : slots) {
    lines += Indent(depth + 1) + StartTagWithAttribute(u"Slot", u"Name", slot) + kXmlLineEnd;
    zr::Bstr n{slot};
    lines += WriteItemList(ReadListOrEmpty([&](VARIANT* o) { return entry->get_SemanticSlot(n.Get(), o); }), depth + 2);
    lines += Indent(depth + 1) + StartTag(u"/Slot") + kXmlLineEnd;
  }
  return lines + Indent(depth) + StartTag(u"/Semantics") + kXmlLineEnd;
}

XMLNameList DictionaryEntriesExporter::GetSourceInflectionNames(const std::u16string& pos) {
  return ReadNames(Schema().Get(), &IDictionaryBrowsingSchema::get_SourceInflectionNames, pos);
}

XMLNameList DictionaryEntriesExporter::GetTranslationInflectionNames(const std::u16string& pos) {
  return ReadNames(Schema().Get(), &IDictionaryBrowsingSchema::get_TranslationInflectionNames, pos);
}

XMLNameList DictionaryEntriesExporter::GetSemanticSlotNames(const std::u16string& pos) {
  return ReadNames(Schema().Get(), &IDictionaryBrowsingSchema::get_SemanticSlotNames, pos);
}

std::u16string DictionaryEntriesExporter::WriteEntry(IDictionaryLookupResultEntry* entry, unsigned depth) {
  return Indent(depth) + StartTag(u"Entry") + kXmlLineEnd + WriteEntryContents(entry, depth + 1) + Indent(depth) +
         StartTag(u"/Entry") + kXmlLineEnd;
}

// The order matters to the importer, which works through the children as they come: the source
// language sets the part of speech that the learning data and the semantics are later looked up
// by.
std::u16string DictionaryEntriesExporter::WriteEntryContents(IDictionaryLookupResultEntry* entry, unsigned depth) {
  std::u16string contents = WriteLanguage(entry, true, depth);
  contents += WriteLanguage(entry, false, depth);
  contents += WriteLearningData(entry, depth);
  contents += WriteSemantics(entry, depth);
  contents += WritePreferredPOS(entry, depth);
  return contents;
}

// The element is a marker with empty content: it is written when the value is nonzero, and the
// number itself does not go into the document. Entries without the user dictionary facet get no
// marker.
std::u16string DictionaryEntriesExporter::WritePreferredPOS(IDictionaryLookupResultEntry* entry, unsigned depth) {
  ComPtr<IDictionaryLookupResultEntry_UDEntry> ud = Query<IDictionaryLookupResultEntry_UDEntry>(entry);
  if (!ud) return {};
  LONG preferred = 0;
  ThrowIfFailed(ud->get_PreferredPOS(&preferred));
  if (!preferred) return {};
  return Indent(depth) + TextElement(u"PreferredPOS", u"") + kXmlLineEnd;
}

// Does nothing here. ExportEntries calls it after each element of its list with the number passed
// so far, skipped objects included.
void DictionaryEntriesExporter::OnEntryExported(size_t) {}

// ---- Reader -------------------------------------------------------------------------------------

DictionaryEntriesImporter::DictionaryEntriesImporter(IUnknown* browsing) : browsing_(browsing) {}

// Goes from the browsing object to its schema on each call and keeps no copy. A missing interface
// at either step throws E_NOINTERFACE.
ComPtr<IDictionaryBrowsingSchema> DictionaryEntriesImporter::Schema() {
  ComPtr<IDictionaryBrowsing> browsing = Require<IDictionaryBrowsing>(browsing_.Get());
  ComPtr<IDispatch> schema;
  ThrowIfFailed(browsing->get_DictionaryBrowsingSchema(schema.GetAddressOf()));
  return Require<IDictionaryBrowsingSchema>(schema.Get());
}

ComPtr<IDictionaryLookupResultEntry_UDEntry> DictionaryEntriesImporter::UDEntryOf(IDispatch* entry) {
  return Require<IDictionaryLookupResultEntry_UDEntry>(entry);
}

// A missing attribute is not an error: getNamedItem then answers a success code with a null item,
// which ThrowIfFailed lets through, so the null tests decide. On false, value is left as it was.
bool DictionaryEntriesImporter::AttributeOf(IXMLDOMNode* node, const std::u16string& name, std::u16string& value) {
  ComPtr<IXMLDOMNamedNodeMap> attributes;
  ThrowIfFailed(node->get_attributes(attributes.GetAddressOf()));
  if (!attributes) return false;
  zr::Bstr n{name};
  ComPtr<IXMLDOMNode> item;
  ThrowIfFailed(attributes->getNamedItem(n.Get(), item.GetAddressOf()));
  if (!item) return false;
  value = TextOf(item.Get());
  return true;
}

namespace {

// UTF-16 writes characters above U+FFFF as a high unit followed by a low one; U+1F600, for
// example, is D83D DE00. Either half without its partner is not a character.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Walks a text character by character, keeping the line and column of the next one.
class TextCursor {
 public:
  // Holds a view and no copy, so the text must outlive the cursor.
  explicit TextCursor(std::u16string_view text) : text_(text) {}
  bool Done() const { return at_ >= text_.size(); }
  // At the end of the text substr gives an empty view, so this answers false for a non-empty mark
  // instead of throwing. That relies on Next not moving at_ beyond the size.
  bool StartsWith(std::u16string_view s) const { return text_.substr(at_).starts_with(s); }
  // Must not be called once Done() is true, as there is no bounds check; the same goes for Next.
  char16_t Peek() const { return text_[at_]; }
  // Both count from 1, and a column is one character, so a surrogate pair takes one column.
  size_t line = 1, column = 1;

  // Passes one character; answers the unreadable one it was, if any, in words.
  std::string Next() {
    std::string unreadable;
    const char16_t c = text_[at_];
    // Steps over the first half of a complete pair; the common step below then passes the second
    // half, and the pair counts as one character.
    if (IsHighSurrogate(c) && at_ + 1 < text_.size() && IsLowSurrogate(text_[at_ + 1])) {
      ++at_;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      // The position is taken before line and column move on, so the message points at the
      // unreadable character itself.
      unreadable = Where() + "a lone surrogate (U+" + Hex(c) + "), half of a UTF-16 pair";
    } else if (c == u'\uFFFD') {
      unreadable = Where() + "U+FFFD, which stands for text that could not be read (bytes that are not UTF-8)";
    }
    ++at_;
    if (c == u'\r' && !Done() && text_[at_] == u'\n') ++at_;
    if (c == u'\r' || c == u'\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    return unreadable;
  }
  // Passes characters up to and including `end` (or to the end of the text).
  void SkipPast(std::u16string_view end) {
    while (!Done() && !StartsWith(end)) Next();
    // Calls Next once per unit of the mark, which is right as long as marks are plain ASCII
    // without line breaks. What Next reports on the way is dropped, so unreadable characters in
    // skipped parts are not noted.
    for (size_t i = 0; i < end.size() && !Done(); ++i) Next();
  }

 private:
  std::string Where() const { return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": "; }
  static std::string Hex(char16_t c) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(c));
    return digits;
  }

  std::u16string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::vector<std::string> UnreadableCharactersOfRootChildren(std::u16string_view text) {
  std::vector<std::string> children;
  TextCursor cursor(text);
  // Counts open elements: 0 is outside the root, 1 directly inside it, 2 or more inside one of its
  // children.
  int depth = 0;
  // Notes an unreadable character inside the current child of the root.
  auto note = [&](std::string unreadable) {
    // Keeps the first message per child. Depth rises by one at a time and the step from 1 to 2
    // adds an element to children, so back() exists whenever depth is at least 2.
    if (!unreadable.empty() && depth >= 2 && children.back().empty()) children.back() = std::move(unreadable);
  };
  while (!cursor.Done()) {
    // The longer openings must be tested before the shorter ones they begin with: a comment or
    // CDATA section also starts with "<!", and each of these forms starts with "<".
    if (cursor.StartsWith(u"<!--")) {
      cursor.SkipPast(u"-->");
    } else if (cursor.StartsWith(u"<![CDATA[")) {
      // Passes the nine characters of the CDATA opening. The content is then read as plain text,
      // so a "<" inside it does not change the depth.
      for (int i = 0; i < 9; ++i) cursor.Next();
      while (!cursor.Done() && !cursor.StartsWith(u"]]>")) note(cursor.Next());
      cursor.SkipPast(u"]]>");
    } else if (cursor.StartsWith(u"<?")) {
      cursor.SkipPast(u"?>");
    } else if (cursor.StartsWith(u"<!")) {
      cursor.SkipPast(u">");  // a document type declaration (refused by the parser anyway)
    } else if (cursor.StartsWith(u"</")) {
      cursor.SkipPast(u">");
      --depth;
    } else if (cursor.StartsWith(u"<")) {
      // The child is added before depth rises, and also for a self-closing tag, so that the list
      // has one place for each element child.
      if (depth == 1) children.emplace_back();
      ++depth;
      // The tag's names and attribute values, to its end outside quotes.
      char16_t quote = 0, last = 0;
      // Depth has already been raised, so an unreadable character in a child's own name or
      // attributes is noted for that child.
      while (!cursor.Done()) {
        const char16_t c = cursor.Peek();
        if (quote == 0 && c == u'>') break;
        // Opens a quote, closes it on the same mark, and ignores the other mark in between. In
        // a="x>'y" neither the ">" nor the apostrophe ends anything.
        if (c == u'"' || c == u'\'') quote = quote == 0 ? c : (quote == c ? 0 : quote);
        last = c;
        note(cursor.Next());
      }
      if (!cursor.Done()) cursor.Next();
      // A slash right before the closing ">" means the element has no end tag, so its depth is
      // taken back at once. A value that ends in a slash does not count, because its closing quote
      // comes last.
      if (last == u'/') --depth;
    } else {
      note(cursor.Next());
    }
  }
  return children;
}

// Resets the per-document state and scans for unreadable characters before streaming starts,
// because HandleRootChild uses the scan's results while the children arrive. Without a NUL, find
// gives npos and the whole text is scanned.
void DictionaryEntriesImporter::LoadFromText(std::u16string_view text) {
  textLength_ = text.size();
  processed_ = 0;
  unreadable_ = UnreadableCharactersOfRootChildren(text.substr(0, text.find(u'\0')));
  elementChildren_ = 0;
  StreamFromText(text);
}

bool DictionaryEntriesImporter::AcceptsRootName(const std::u16string& name) { return name == kRoot; }

// Takes one child of the root: finds out whether it must be refused, imports it if it is an Entry,
// then reports progress.
void DictionaryEntriesImporter::HandleRootChild(IXMLDOMNode* child) {
  DOMNodeType type = NODE_INVALID;
  ThrowIfFailed(child->get_nodeType(&type));
  // Cleared for each child, so that the reason for refusing one entry does not carry over to the
  // next.
  refusal_.clear();
  if (type == NODE_ELEMENT && elementChildren_ < unreadable_.size()) refusal_ = unreadable_[elementChildren_];
  // Counts elements of other names too, since the scan made a place for those as well; counting
  // just the entries would shift the messages to the wrong ones.
  if (type == NODE_ELEMENT) ++elementChildren_;
  if (NameOf(child) == u"Entry") ImportEntry(child);
  zr::Bstr xml;
  ThrowIfFailed(child->get_xml(xml.ReleaseAndGetAddressOf()));
  // Progress is measured by the length of the node's XML as the parser writes it back, which can
  // differ from the original text. The sum may therefore pass the text length and is capped below:
  // 104 of 100 is reported as 100.
  processed_ += SysStringLen(xml.Get());
  OnImportProgress(std::min(processed_, textLength_));
}

// Creates a new entry, fills it from the element's children, and then hands it to AcceptEntry or
// RefuseEntry. An exception while filling leaves before either is called.
void DictionaryEntriesImporter::ImportEntry(IXMLDOMNode* element) {
  ComPtr<IDictionaryBrowsing_UDEditing> editing = Require<IDictionaryBrowsing_UDEditing>(browsing_.Get());
  ComPtr<IDispatch> entry;
  ThrowIfFailed(editing->NewEntry(entry.GetAddressOf()));
  if (!entry) throw zr::ComError(E_NOINTERFACE);
  ForEachChild(element, [&](IXMLDOMNode* child) { ImportEntryChild(entry.Get(), child); });
  // The decision comes after filling, so RefuseEntry receives the entry with whatever could be
  // read, together with the reason.
  if (refusal_.empty()) {
    AcceptEntry(entry.Get());
  } else {
    RefuseEntry(entry.Get(), refusal_);
  }
}

// Children are handled in document order. Learning data and semantics look up their names by the
// source part of speech already stored in the entry, so the source Language element has to come
// before them. Elements with other names are passed over.
void DictionaryEntriesImporter::ImportEntryChild(IDispatch* entry, IXMLDOMNode* child) {
  const std::u16string name = NameOf(child);
  if (name == u"Language") {
    ImportLanguage(entry, child);
  } else if (name == u"LearningData") {
    ImportLearningData(entry, child);
  } else if (name == u"Semantics") {
    ComPtr<IDictionaryLookupResultEntry_UDEntry> ud = UDEntryOf(entry);
    const std::u16string pos = ReadText([&](BSTR* o) { return ud->get_SourcePartOfSpeech(o); });
    for (const auto& [slot, atoms] : ReadSemantics(pos, child)) {
      zr::Bstr n{slot};
      zr::Variant list;
      WStringVectorToVariant(atoms.data(), atoms.size(), list.ReleaseAndGetAddressOf());
      ThrowIfFailed(ud->put_SemanticSlot(n.Get(), *list.Get()));
    }
  }
}

// Decides the side by comparing the Name attribute with the schema's two languages. A missing or
// foreign language is skipped without an error. If the schema gives the same name for both, the
// fields go to both sides.
void DictionaryEntriesImporter::ImportLanguage(IDispatch* entry, IXMLDOMNode* language) {
  std::u16string name;
  if (!AttributeOf(language, u"Name", name)) return;
  ComPtr<IDictionaryBrowsingSchema> schema = Schema();
  const bool source = name == ReadText([&](BSTR* o) { return schema->get_SourceLanguage(o); });
  const bool translation = name == ReadText([&](BSTR* o) { return schema->get_TranslationLanguage(o); });
  if (!source && !translation) return;
  ComPtr<IDictionaryLookupResultEntry_UDEntry> ud = UDEntryOf(entry);
  using E = IDictionaryLookupResultEntry_UDEntry;
  using Putter = HRESULT (E::*)(BSTR);
  // In each pair the first setter is for the source side and the second for the translation side.
  // The keys must match the names in the exporter's field tables.
  static const std::map<std::u16string, std::pair<Putter, Putter>> kFields = {
      {u"POS", {&E::put_SourcePartOfSpeech, &E::put_TranslationPartOfSpeech}},
      {u"SubPOS", {&E::put_SourceSubPartOfSpeech, &E::put_TranslationSubPartOfSpeech}},
      {u"InflectionPattern", {&E::put_SourceInflectionPattern, &E::put_TranslationInflectionPattern}},
      {u"Gender", {&E::put_SourceGender, &E::put_TranslationGender}},
      {u"Dialect", {&E::put_SourceDialect, &E::put_TranslationDialect}}};
  ForEachChild(language, [&](IXMLDOMNode* child) {
    const std::u16string element = NameOf(child);
    if (auto field = kFields.find(element); field != kFields.end()) {
      zr::Bstr text{TextOf(child)};
      if (source) ThrowIfFailed((ud.Get()->*field->second.first)(text.Get()));
      if (translation) ThrowIfFailed((ud.Get()->*field->second.second)(text.Get()));
    } else if (element == u"Inflections") {
      for (bool side : {true, false}) {
        // Here true stands for the source side. For an element that is just the source language,
        // the first pass runs and the second is skipped.
        if (side ? !source : !translation) continue;
        // Read back from the entry and not from the document, so the POS element must already have
        // been handled when Inflections is reached.
        const std::u16string pos = ReadText(
            [&](BSTR* o) { return side ? ud->get_SourcePartOfSpeech(o) : ud->get_TranslationPartOfSpeech(o); });
        for (const auto& [inflection, text] : ReadInflections(side, pos, child)) {
          zr::Bstr n{inflection}, t{text};
          ThrowIfFailed(side ? ud->put_SourceInflection(n.Get(), t.Get())
                             : ud->put_TranslationInflection(n.Get(), t.Get()));
        }
      }
    }
  });
}

// An element is matched by running each schema name through MakeValidName and comparing the
// results, because the element name may differ from the schema's name. The map is keyed by the
// schema's name, which the entry's setters expect. Elements that match no name are dropped.
XMLInflectionMap DictionaryEntriesImporter::ReadInflections(bool source, const std::u16string& pos,
                                                            IXMLDOMNode* inflections) {
  ComPtr<IDictionaryBrowsingSchema> schema = Schema();
  const XMLNameList names = ReadNames(schema.Get(),
                                      source ? &IDictionaryBrowsingSchema::get_SourceInflectionNames
                                             : &IDictionaryBrowsingSchema::get_TranslationInflectionNames,
                                      pos);
  XMLInflectionMap texts;
  XMLCreatorHelper writer;
  ForEachChild(inflections, [&](IXMLDOMNode* child) {
    const std::u16string element = NameOf(child);
    for (const std::u16string& name : names)
      if (writer.MakeValidName(name) == element) texts.emplace(name, TextOf(child));
  });
  return texts;
}

// Without a learning data facet the element is ignored. The names come from the schema for the
// entry's source part of speech, and elements are matched as in ReadInflections.
void DictionaryEntriesImporter::ImportLearningData(IDispatch* entry, IXMLDOMNode* learning) {
  ComPtr<IDictionaryLookupResultEntry_LearningData> counts = Query<IDictionaryLookupResultEntry_LearningData>(entry);
  if (!counts) return;
  ComPtr<IDictionaryLookupResultEntry_UDEntry> ud = UDEntryOf(entry);
  const std::u16string pos = ReadText([&](BSTR* o) { return ud->get_SourcePartOfSpeech(o); });
  const XMLNameList names = ReadNames(Schema().Get(), &IDictionaryBrowsingSchema::get_SourceInflectionNames, pos);
  XMLCreatorHelper writer;
  ForEachChild(learning, [&](IXMLDOMNode* child) {
    const std::u16string element = NameOf(child);
    for (const std::u16string& name : names) {
      if (writer.MakeValidName(name) != element) continue;
      zr::Bstr n{name};
      float initial = 0;
      ThrowIfFailed(counts->get_DefaultLearningCount(n.Get(), &initial));
      float value = 0;
      // Text that does not begin with a number leaves the count as it is. Characters after the
      // number are ignored, so "2.5x" reads as 2.5.
      if (std::sscanf(zr::Utf16ToUtf8(TextOf(child)).c_str(), "%f", &value) != 1) continue;
      // Compares the document's value, before squaring, with the default; when they are equal the
      // entry keeps its count.
      if (value == initial) continue;
      // The document holds the learning count; the entry takes its signed square.
      const double square = static_cast<double>(value) * std::fabs(static_cast<double>(value));
      // Multiplying by the absolute value keeps the sign: 1.5 is stored as 2.25 and -3 as -9.
      ThrowIfFailed(counts->put_LearningCount(n.Get(), static_cast<float>(square)));
    }
  });
}

// Slots are matched by their Name attribute exactly as the schema spells it, without
// MakeValidName, because the name is an attribute value here and not an element name. A child
// without the attribute or with a name unknown to the schema is skipped.
XMLSemanticsMap DictionaryEntriesImporter::ReadSemantics(const std::u16string& pos, IXMLDOMNode* semantics) {
  const XMLNameList slots = ReadNames(Schema().Get(), &IDictionaryBrowsingSchema::get_SemanticSlotNames, pos);
  XMLSemanticsMap map;
  ForEachChild(semantics, [&](IXMLDOMNode* child) {
    std::u16string name;
    if (!AttributeOf(child, u"Name", name)) return;
    for (const std::u16string& slot : slots) {
      if (slot != name) continue;
      std::vector<std::u16string> atoms;
      // Takes the text of each child in document order without checking its name, so the order of
      // the elements is the order of the list.
      ForEachChild(child, [&](IXMLDOMNode* item) { atoms.push_back(TextOf(item)); });
      map.emplace(slot, std::move(atoms));
    }
  });
  return map;
}

// Does nothing here. HandleRootChild calls it after each child of the root, with a position that
// does not exceed the text length.
void DictionaryEntriesImporter::OnImportProgress(size_t) {}
