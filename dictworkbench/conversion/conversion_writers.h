// The conversion writers: rows of the generic, old-format and Japanese-to-English text layouts
// turned into the engine's exchange document ("DictEntryExportData"), and the engine-kind tests
// by which the importer chooses one.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dictworkbench/conversion/import_splitting.h"
#include "dictworkbench/base/schema_lists.h"
#include "engine/common/xml_helpers.h"

// True when the engine's full name holds "Verbatrix" (English to Japanese), "Ostravine" (Japanese
// to English); case-sensitive.
bool IsEnglishToJapaneseEngine(std::u16string_view engineFullName);
bool IsJapaneseToEnglishEngine(std::u16string_view engineFullName);

// The writer of generic rows (8 mapped fields) and the skeleton of the other two. Every line is
// indented by one TAB per level and ended by CR LF; element text goes through the helper, which
// leaves out what XML 1.0 cannot carry. The parts of an entry are appended to one document text.
//
// A writer asks its schema port for each part of speech's lists once and keeps them while it
// lives; a conversion makes its writer anew.
class ConversionWriter : public XMLCreatorHelper {
 public:
  ConversionWriter(SchemaLists& owner, std::u16string sourceLanguage, std::u16string translationLanguage);
  virtual ~ConversionWriter() = default;

  // The whole document for the rows; rows the writer does not accept give no entry.
  std::u16string ConvertRows(const std::vector<ImportRow>& rows);
  // The document of the rows SplitImportText would give for the text, split one line at a time
  // into one reused row.
  std::u16string ConvertText(std::u16string_view text, const ColumnMapping* mapping);
  // One "Language" element: the source side's or the translation side's.
  void WriteLanguage(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row);

  virtual bool AcceptsRow(const ImportRow& row);
  virtual void WriteEntry(std::u16string& out, unsigned indent, const ImportRow& row);
  virtual void WriteLearningData(std::u16string& out, unsigned indent, const ImportRow& row);
  virtual void WriteSemantics(std::u16string& out, unsigned indent, const ImportRow& row);
  virtual void WriteEntryAttributes(std::u16string& out, unsigned indent, const ImportRow& row);
  virtual void WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row);

 protected:
  // An element name as the helper makes it valid, for its start tag and its end tag.
  struct ElementName {
    std::u16string start;
    std::u16string end;
  };
  // The lists of one part of speech, inflection names made valid once.
  struct PartOfSpeechLists {
    std::vector<ElementName> sourceInflections;
    std::vector<ElementName> translationInflections;
    std::vector<std::u16string> semanticSlots;
  };
  const PartOfSpeechLists& ListsOf(std::u16string_view pos);

  // Lines: the indentation, a start tag, an end tag, a start tag with one attribute or a text
  // element, and CR LF. Names and text are written as the helper's tag and escaping operations
  // write them.
  void StartTagLine(std::u16string& out, unsigned indent, std::u16string_view name);
  void EndTagLine(std::u16string& out, unsigned indent, std::u16string_view name);
  void AttributeTagLine(std::u16string& out, unsigned indent, std::u16string_view name, std::u16string_view attribute,
                        std::u16string_view value);
  void TextLine(std::u16string& out, unsigned indent, std::u16string_view name, std::u16string_view text);
  void TextLine(std::u16string& out, unsigned indent, const ElementName& name, std::u16string_view text);
  // The row's field, or empty text past its end.
  static const std::u16string& Field(const ImportRow& row, size_t index);
  // One text element per atom, named "I-0", "I-1" and so on.
  void WriteSemanticAtoms(std::u16string& out, std::span<const std::u16string_view> atoms, unsigned indent);

  SchemaLists& owner_;

 private:
  // The XML declaration and the root's start tag; the root's end tag.
  void WriteDocumentStart(std::u16string& out);
  void WriteDocumentEnd(std::u16string& out);
  ElementName MakeElementName(std::u16string_view name);
  void TagLine(std::u16string& out, unsigned indent, std::u16string_view name, bool endTag);
  void AppendName(std::u16string& out, std::u16string_view name, bool endTag);
  void AppendText(std::u16string& out, std::u16string_view text);
  void AppendAttributeValue(std::u16string& out, std::u16string_view value);

  std::u16string sourceLanguage_;
  std::u16string translationLanguage_;
  std::map<std::u16string, PartOfSpeechLists, std::less<>> lists_;
};

// Rows of the old English-to-Japanese text layout (19 fields): grammatical description, learning
// weights, semantic atoms, the preferred mark and postpositions.
class OldFormatConversionWriter : public ConversionWriter {
 public:
  explicit OldFormatConversionWriter(SchemaLists& owner);

  // True when the whole field is a decimal number (C locale) other than 0 strictly between -1
  // and 1: the field is then written as it stands.
  static bool IsLearningWeight(std::u16string_view field);
  // The atoms of a field, one per blank-separated piece (two blanks give an empty atom between);
  // views into the field.
  static std::vector<std::u16string_view> SplitAtoms(std::u16string_view field);

  bool AcceptsRow(const ImportRow& row) override;
  void WriteLearningData(std::u16string& out, unsigned indent, const ImportRow& row) override;
  void WriteSemantics(std::u16string& out, unsigned indent, const ImportRow& row) override;
  void WriteEntryAttributes(std::u16string& out, unsigned indent, const ImportRow& row) override;
  void WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row) override;
};

// Rows of the Japanese-to-English text layout: the part of speech from its Japanese label, one base
// form per language, a noun's semantic categories and the word features.
class JEFormatConversionWriter : public ConversionWriter {
 public:
  explicit JEFormatConversionWriter(SchemaLists& owner);

  // The English category names of a "/"-separated list of Japanese labels (empty for unknown ones).
  static std::vector<std::u16string> SplitCategories(const std::u16string& field);
  // The pieces of a text cut after each "/", each but the last keeping its "/".
  static std::vector<std::u16string> SplitAtSlash(const std::u16string& text);
  // The characters whose decimal codes start the pieces (modulo 65536; 0 or no digits: nothing).
  static std::u16string CharactersFromCodes(const std::vector<std::u16string>& pieces);

  // The "WordFeatures" element of a row of the current part of speech.
  void WriteWordFeatures(std::u16string& out, unsigned depth, const ImportRow& row);

  bool AcceptsRow(const ImportRow& row) override;
  void WriteEntry(std::u16string& out, unsigned indent, const ImportRow& row) override;
  void WriteSemantics(std::u16string& out, unsigned indent, const ImportRow& row) override;
  void WriteLanguageContent(std::u16string& out, unsigned indent, bool isSource, const ImportRow& row) override;

 private:
  std::u16string currentPOS_;
};
