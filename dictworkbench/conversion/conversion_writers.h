// The conversion writers: rows of the generic, old-format and Japanese-to-English text layouts
// turned into the engine's exchange document ("DictEntryExportData"), and the engine-kind tests
// by which the importer chooses one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictworkbench/conversion/import_splitting.h"
#include "dictworkbench/conversion/schema_lists.h"
#include "engine/common/xml_helpers.h"

// True when the engine's full name holds "Verbatrix" (English to Japanese), "Ostravine" (Japanese
// to English); case-sensitive.
bool IsEnglishToJapaneseEngine(std::u16string_view engineFullName);
bool IsJapaneseToEnglishEngine(std::u16string_view engineFullName);

// The writer of generic rows (8 mapped fields) and the skeleton of the other two. Every line is
// indented by one TAB per level and ended by CR LF; element text goes through the helper, which
// leaves out what XML 1.0 cannot carry.
class ConversionWriter : public XMLCreatorHelper {
 public:
  ConversionWriter(SchemaLists& owner, std::u16string sourceLanguage, std::u16string translationLanguage);
  virtual ~ConversionWriter() = default;

  // The whole document for the rows; rows the writer does not accept give no entry.
  std::u16string ConvertRows(std::vector<ImportRow> rows);
  // One "Language" element: the source side's or the translation side's.
  std::u16string WriteLanguage(unsigned indent, bool isSource, const ImportRow& row);

  virtual bool AcceptsRow(const ImportRow& row);
  virtual std::u16string WriteEntry(unsigned indent, const ImportRow& row);
  virtual std::u16string WriteLearningData(unsigned indent, const ImportRow& row);
  virtual std::u16string WriteSemantics(unsigned indent, const ImportRow& row);
  virtual std::u16string WriteEntryAttributes(unsigned indent, const ImportRow& row);
  virtual std::u16string WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row);

 protected:
  // One line: the indentation, the content and CR LF.
  std::u16string Line(unsigned indent, const std::u16string& content);
  std::u16string TextLine(unsigned indent, const std::u16string& name, const std::u16string& text);
  std::u16string EndTag(const std::u16string& name);
  // The row's field, or empty text past its end.
  static const std::u16string& Field(const ImportRow& row, size_t index);
  // One text element per atom, named "I-0", "I-1" and so on.
  std::u16string WriteSemanticAtoms(const std::vector<std::u16string>& atoms, unsigned indent);

  SchemaLists& owner_;

 private:
  std::u16string sourceLanguage_;
  std::u16string translationLanguage_;
};

// Rows of the old English-to-Japanese text layout (19 fields): grammatical description, learning
// weights, semantic atoms, the preferred mark and postpositions.
class OldFormatConversionWriter : public ConversionWriter {
 public:
  explicit OldFormatConversionWriter(SchemaLists& owner);

  // The field's text when the whole field is a decimal number (C locale) other than 0 strictly
  // between -1 and 1; else empty text.
  static std::u16string LearningWeightText(const std::u16string& field);
  // The atoms of a field, one per blank-separated piece (two blanks give an empty atom between).
  static std::vector<std::u16string> SplitAtoms(const std::u16string& field);

  bool AcceptsRow(const ImportRow& row) override;
  std::u16string WriteLearningData(unsigned indent, const ImportRow& row) override;
  std::u16string WriteSemantics(unsigned indent, const ImportRow& row) override;
  std::u16string WriteEntryAttributes(unsigned indent, const ImportRow& row) override;
  std::u16string WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row) override;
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
  std::u16string WriteWordFeatures(unsigned depth, const ImportRow& row);

  bool AcceptsRow(const ImportRow& row) override;
  std::u16string WriteEntry(unsigned indent, const ImportRow& row) override;
  std::u16string WriteSemantics(unsigned indent, const ImportRow& row) override;
  std::u16string WriteLanguageContent(unsigned indent, bool isSource, const ImportRow& row) override;

 private:
  std::u16string currentPOS_;
};
