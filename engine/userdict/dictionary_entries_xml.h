// The dictionary exchange document: a list of dictionary entries written as one XML text (root
// "DictEntryExportData", version "1.0"), and the reader that turns such a text back into new
// user-dictionary entries, one by one, through the browsing service's entry objects.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/common/xml_helpers.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

using XMLNameList = std::vector<std::u16string>;
using XMLInflectionMap = std::map<std::u16string, std::u16string>;
using XMLSemanticsMap = std::map<std::u16string, std::vector<std::u16string>>;

// Writes entries (objects answering IDictionaryLookupResultEntry) as the exchange document. Every
// failing call on an entry or the schema is thrown as its HRESULT (zr::ComError), except the
// inflection and semantic-slot reads, whose failures give empty texts and lists. Derived writers
// add to each entry through WriteEntryContents and hear of progress through OnEntryExported.
class DictionaryEntriesExporter : public XMLCreatorHelper {
 public:
  // `schema` answers IDictionaryBrowsingSchema (asked afresh at each use); one reference is held.
  explicit DictionaryEntriesExporter(IUnknown* schema);

  // The whole document: one Entry element per input object that answers
  // IDictionaryLookupResultEntry, in input order; OnEntryExported(i) after each input object.
  virtual std::u16string ExportEntries(const std::vector<zr::ComPtr<IUnknown>>& entries);
  // The side's inflection texts (first string of each list; empty when unreadable) by name.
  virtual XMLInflectionMap GetInflectionTexts(bool source, IDictionaryLookupResultEntry* entry);
  virtual std::u16string WriteLanguageFields(IDictionaryLookupResultEntry* entry, bool source, unsigned depth);
  virtual std::u16string WriteLanguage(IDictionaryLookupResultEntry* entry, bool source, unsigned depth);
  // Empty when the entry has no learning data or every count equals its default.
  virtual std::u16string WriteLearningData(IDictionaryLookupResultEntry* entry, unsigned depth);
  // One element "I-n" per item.
  virtual std::u16string WriteItemList(const XMLNameList& items, unsigned depth);
  // Empty when the schema names no semantic slot for the entry's source part of speech.
  virtual std::u16string WriteSemantics(IDictionaryLookupResultEntry* entry, unsigned depth);
  virtual XMLNameList GetSourceInflectionNames(const std::u16string& pos);
  virtual XMLNameList GetTranslationInflectionNames(const std::u16string& pos);
  virtual XMLNameList GetSemanticSlotNames(const std::u16string& pos);
  virtual std::u16string WriteEntry(IDictionaryLookupResultEntry* entry, unsigned depth);
  // Both Language elements, LearningData, Semantics and PreferredPOS.
  virtual std::u16string WriteEntryContents(IDictionaryLookupResultEntry* entry, unsigned depth);
  // "<PreferredPOS></PreferredPOS>" for a user-dictionary entry with the flag set; else empty.
  virtual std::u16string WritePreferredPOS(IDictionaryLookupResultEntry* entry, unsigned depth);
  // `handled` input objects are done (written or skipped). Nothing here.
  virtual void OnEntryExported(size_t handled);

 protected:
  ~DictionaryEntriesExporter() = default;
  zr::ComPtr<IDictionaryBrowsingSchema> Schema();

 private:
  zr::ComPtr<IUnknown> schema_;
};

// Reads an exchange document: each Entry element becomes a new entry object of the browsing
// object (IDictionaryBrowsing_UDEditing::NewEntry), filled field by field and handed to
// AcceptEntry. A root of another name reads nothing. The text is read as it streams, one child of
// the root at a time, after a first pass has found all of it well-formed: a text that is not
// imports nothing. Every failing call is thrown as its HRESULT and ends the import
// (E_NOINTERFACE for a missing interface); entries accepted before stay.
class DictionaryEntriesImporter : public XMLReaderHelper {
 public:
  // `browsing` answers IDictionaryBrowsing and IDictionaryBrowsing_UDEditing; one reference is held.
  explicit DictionaryEntriesImporter(IUnknown* browsing);

  // Records the text's length for progress and the entries that hold unreadable characters
  // (below), then streams it (XMLReaderHelper::StreamFromText).
  void LoadFromText(std::u16string_view text) override;
  // True for the root "DictEntryExportData".
  bool AcceptsRootName(const std::u16string& name) override;
  // Imports the child when it is an Entry; then OnImportProgress with the characters read so far
  // (the children's serialisations, at most the text's length).
  void HandleRootChild(IXMLDOMNode* child) override;
  // Fills a new entry from the element and hands it to AcceptEntry, or to RefuseEntry when its
  // text holds an unreadable character.
  virtual void ImportEntry(IXMLDOMNode* element);
  // "Language", "LearningData" and "Semantics"; other names are passed over.
  virtual void ImportEntryChild(IDispatch* entry, IXMLDOMNode* child);
  virtual void ImportLanguage(IDispatch* entry, IXMLDOMNode* language);
  virtual void ImportLearningData(IDispatch* entry, IXMLDOMNode* learning);
  virtual XMLInflectionMap ReadInflections(bool source, const std::u16string& pos, IXMLDOMNode* inflections);
  virtual XMLSemanticsMap ReadSemantics(const std::u16string& pos, IXMLDOMNode* semantics);
  virtual void OnImportProgress(size_t charactersProcessed);
  // What becomes of a completed entry.
  virtual void AcceptEntry(IDispatch* entry) = 0;
  // What becomes of an entry whose text holds a character that no document means: a lone
  // surrogate (half of a UTF-16 pair), or U+FFFD, which a decoder puts for bytes it could not
  // read. The parser would take both as U+FFFD and the entry would be stored with its words
  // changed, so it is never accepted; `why` says which character, at which line and column.
  virtual void RefuseEntry(IDispatch* entry, const std::string& why) = 0;

 protected:
  ~DictionaryEntriesImporter() = default;
  zr::ComPtr<IDictionaryBrowsingSchema> Schema();
  static zr::ComPtr<IDictionaryLookupResultEntry_UDEntry> UDEntryOf(IDispatch* entry);
  // The text of the node's attribute; false when the node has none of that name.
  static bool AttributeOf(IXMLDOMNode* node, const std::u16string& name, std::u16string& value);

 private:
  zr::ComPtr<IUnknown> browsing_;
  size_t textLength_ = 0;
  size_t processed_ = 0;
  std::vector<std::string> unreadable_;  // per element child of the root: why it is refused, or empty
  size_t elementChildren_ = 0;           // element children of the root met so far
  std::string refusal_;                  // why the entry being imported is refused, or empty
};

// For each element child of the root of a well-formed text, in document order: where its first
// unreadable character stands (a lone surrogate or U+FFFD in its names, attribute values or
// content; comments and processing instructions do not count), in words, or empty. Lines end at
// CR LF, CR or LF as XML reads them; lines and columns count characters from 1.
std::vector<std::string> UnreadableCharactersOfRootChildren(std::u16string_view text);
