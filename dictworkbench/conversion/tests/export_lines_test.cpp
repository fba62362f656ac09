// Tests of the old-format and Japanese-to-English export lines over entries faked in this
// process, with the engine's schema lists: the field layout, the slots of shown inflections,
// weights, blanked placeholders, the guarded reads, and each part of speech's features.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "dictworkbench/conversion/export_lines.h"
#include "dictworkbench/conversion/export_text.h"
#include "dictworkbench/conversion/tests/conversion_test_support.h"
#include "platform/com/com_error.h"

namespace {

using conversion_testing::EngineSchemaLists;

// Starts with one empty field and opens another at each tab, so a line with 18 tabs gives 19
// fields and trailing empty fields are kept. That makes a field count meaningful in the tests
// below.
std::vector<std::u16string> Fields(const std::u16string& line) {
  std::vector<std::u16string> fields(1);
  EXPECT_TRUE(line.ends_with(u"\r\n"));
  // The last two characters are cut even when the check above has failed, because EXPECT_TRUE does
  // not stop the function.
  for (char16_t c : line.substr(0, line.size() - 2))
    if (c == u'\t')
      fields.emplace_back();
    else
      fields.back() += c;
  return fields;
}

// What an entry of the English-to-Japanese engine answers: forms by inflection name (a missing
// name fails its read), atoms by slot, the pattern and the postpositions.
struct FakeEntryValues {
  // A name missing from the map fails the read, while a name with an empty list succeeds with no
  // forms. The tests use both: one stands for an unreadable inflection, the other for one that has
  // nothing to show.
  HRESULT Forms(BSTR name, VARIANT* texts) {
    auto it = forms.find(zr::BstrText(name));
    if (it == forms.end()) return E_INVALIDARG;
    return NameListToVariant(it->second, texts);
  }
  HRESULT Pattern(BSTR* name) {
    // An entry has no pattern unless a test sets one, and then the read fails rather than
    // returning an empty text.
    if (pattern.empty()) return E_FAIL;
    *name = SysAllocString(pattern.c_str());
    return S_OK;
  }
  HRESULT Atoms(BSTR slot, VARIANT* atoms) {
    if (failSlots) return E_UNEXPECTED;
    // Unlike Forms, a slot no test has filled is not an error: operator[] adds an empty list for
    // it and the read succeeds. Only failSlots makes this read fail.
    return NameListToVariant(slots[zr::BstrText(slot)], atoms);
  }
  std::map<std::u16string, std::vector<std::u16string>> forms, slots;
  std::u16string pattern;
  bool failSlots = false;
};

// A result entry without the user-dictionary face.
class FakeEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>>, public FakeEntryValues {
 public:
  HRESULT get_SourceInflection(BSTR name, VARIANT* texts) override { return Forms(name, texts); }
  HRESULT get_TranslationInflectionPattern(BSTR* name) override { return Pattern(name); }
  HRESULT get_SemanticSlot(BSTR slot, VARIANT* atoms) override { return Atoms(slot, atoms); }
};

// A user-dictionary entry, with its postpositions.
class FakeUDEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>,
                                         zr::DualImpl<IDictionaryLookupResultEntry_UDEntry_EJ>>,
                    public FakeEntryValues {
 public:
  HRESULT get_SourceInflection(BSTR name, VARIANT* texts) override { return Forms(name, texts); }
  // This overload belongs to the user-dictionary interface and answers nothing, so the forms that
  // the tests expect can only have come through the VARIANT overload above.
  HRESULT get_SourceInflection(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_TranslationInflectionPattern(BSTR* name) override { return Pattern(name); }
  HRESULT get_SemanticSlot(BSTR slot, VARIANT* atoms) override { return Atoms(slot, atoms); }
  HRESULT get_Postposition(LONG index, BSTR* text) override {
    // The range is checked before the array is touched, so an index other than 0 or 1 never
    // reaches postpositions. The text "fail" is a marker that lets a test make just one of the two
    // reads fail.
    if (index < 0 || index > 1 || postpositions[index] == u"fail") return E_INVALIDARG;
    *text = SysAllocString(postpositions[index].c_str());
    return S_OK;
  }
  std::u16string postpositions[2];
};

// Answers each question of the export from a public field, so a test changes one value and formats
// again. The entry is held by reference count and stays null until a fixture sets it.
class Record : public ExportEntryRecord {
 public:
  std::u16string SourceText() const override { return source; }
  std::u16string TranslationText() const override { return translation; }
  std::u16string SourcePartOfSpeech() const override { return pos; }
  std::u16string SourceSubPartOfSpeech() const override { return subPos; }
  bool IsPreferredPOS() const override { return preferred; }
  float GetLearningCount(const std::u16string& name) const override {
    auto it = counts.find(name);
    // A name without a count answers -2, and the lines below show that value as an empty field.
    // Other negative values are real weights: -0.5 is printed as -0.500000.
    return it == counts.end() ? -2.0f : it->second;
  }
  zr::ComPtr<IDictionaryLookupResultEntry> GetEntry() const override { return entry; }

  std::u16string source, translation, pos = u"Noun", subPos;
  bool preferred = false;
  std::map<std::u16string, float> counts;
  zr::ComPtr<IDictionaryLookupResultEntry> entry;
};

// Formats one transitive verb whose record and entry a test fills in first. The record's source
// text is left empty here, so the first field of an old-format line must come from the entry's
// forms.
class OldExportLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.translation = u"取る";
    record_.pos = u"Verb";
    record_.subPos = u"Transitive";
    // The record shares the object that entry_ points to, so forms, slots and postpositions set
    // later through entry_ are seen by the export without assigning it again.
    record_.entry = entry_;
  }
  std::vector<std::u16string> Line() { return Fields(FormatOldExportLine(record_, lists_)); }

  EngineSchemaLists lists_;
  zr::ComPtr<FakeUDEntry> entry_ = zr::MakeObject<FakeUDEntry>();
  Record record_;
};

// Pins the whole layout of 19 fields: base form, translation, part of speech, four inflections,
// first postposition, preference, pattern, base weight, four inflection weights, second
// postposition and three slots. Of the two infinitives only the first, "take", is written, while
// the atoms of one slot are joined by a space.
TEST_F(OldExportLineTest, WorkedEntry) {
  entry_->forms = {{u"Infinitive", {u"take", u"tak"}},
                   {u"Past", {u"took"}},
                   {u"Past Participle", {u"taken"}},
                   {u"3rd Person", {u"takes"}},
                   {u"Present Participle", {u"taking"}}};
  entry_->slots = {{u"1", {u"action", u"human"}}, {u"3", {u"place"}}};
  entry_->pattern = u"godan-r";
  entry_->postpositions[0] = u"を";
  entry_->postpositions[1] = u"に";
  record_.preferred = true;
  // Past is given -2 explicitly and the participles have no count at all; both ways leave the
  // weight field empty. The weight of 3rd Person lands in field 13 because it is the third
  // inflection shown, and the first inflection's weight is field 11.
  record_.counts = {{u"Infinitive", 0.25f}, {u"Past", -2.0f}, {u"3rd Person", -0.5f}};
  EXPECT_EQ(FormatOldExportLine(record_, lists_),
            u"take\t取る\tVT\ttook\ttaken\ttakes\ttaking\tを\tP\tgodan-r\t0.250000\t\t\t-0.500000\t\tに\t"
            u"action human\t\tplace\r\n");
}

TEST_F(OldExportLineTest, ShownInflectionsFillFourSlotsInOrder) {
  lists_.sourceNames[u"Verb"] = {u"A", u"B", u"C", u"D", u"E", u"F", u"G"};
  // Hiding works by name in the schema, so C is skipped although the entry has a form for it, and
  // it uses up no slot.
  lists_.schema->hidden[u"C"] = true;
  // A has no forms: B gives the base form. C is not shown. D has no forms: its slot stays empty.
  // E, F and G fill the next three slots; nothing is left for a fifth.
  entry_->forms = {{u"B", {u"b"}}, {u"C", {u"c"}}, {u"D", {}}, {u"E", {u"e"}}, {u"F", {u"f"}}, {u"G", {u"g"}}};
  // Weights follow the slots and not the schema positions. B became the base form, so its 0.5 is
  // field 10; E fills the second slot, so its form is field 4 and its 0.125 is field 12.
  record_.counts = {{u"B", 0.5f}, {u"E", 0.125f}};
  const std::vector<std::u16string> fields = Line();
  // ASSERT rather than EXPECT, since the indexing and iterator ranges below would run past the end
  // of a shorter line.
  ASSERT_EQ(fields.size(), 19u);
  EXPECT_EQ(fields[0], u"b");
  EXPECT_EQ(fields[10], u"0.500000");
  EXPECT_EQ((std::vector<std::u16string>(fields.begin() + 3, fields.begin() + 7)),
            (std::vector<std::u16string>{u"", u"e", u"f", u"g"}));
  EXPECT_EQ((std::vector<std::u16string>(fields.begin() + 11, fields.begin() + 15)),
            (std::vector<std::u16string>{u"", u"0.125000", u"", u""}));
}

// One base form and four slots take A to E, so F has nowhere to go and is dropped without an
// error.
TEST_F(OldExportLineTest, SixShownInflectionsDropTheSixth) {
  lists_.sourceNames[u"Verb"] = {u"A", u"B", u"C", u"D", u"E", u"F"};
  entry_->forms = {{u"A", {u"a"}}, {u"B", {u"b"}}, {u"C", {u"c"}}, {u"D", {u"d"}}, {u"E", {u"e"}}, {u"F", {u"f"}}};
  const std::vector<std::u16string> fields = Line();
  EXPECT_EQ((std::vector<std::u16string>(fields.begin(), fields.begin() + 7)),
            (std::vector<std::u16string>{u"a", u"取る", u"VT", u"b", u"c", u"d", u"e"}));
  // Looking for a single letter is enough here, because no other field of this line contains a
  // lower-case f.
  EXPECT_EQ(FormatOldExportLine(record_, lists_).find(u'f'), std::u16string::npos);
}

TEST_F(OldExportLineTest, PlaceholdersAndFailedReadsGiveEmptyFieldsOfAlways19) {
  record_.pos = u"Adjective";
  record_.subPos = u"";
  // Just the base form is given, so the fake refuses a read of any other inflection name. Such a
  // refusal has to end as an empty field and must not stop the line.
  entry_->forms = {{u"Adjective Base Form", {u"red"}}};
  // Fields end up empty in two ways here. "Automatic" and "Unknown" are read successfully and then
  // blanked as placeholders, while the second postposition fails its read. All of them keep their
  // tabs, so later fields do not move.
  entry_->pattern = u"Automatic";
  entry_->postpositions[0] = u"Unknown";
  entry_->postpositions[1] = u"fail";
  const std::vector<std::u16string> fields = Line();
  ASSERT_EQ(fields.size(), 19u);
  EXPECT_EQ(fields[2], u"ADJ");
  EXPECT_EQ(fields[7], u"");
  EXPECT_EQ(fields[8], u"N");
  EXPECT_EQ(fields[9], u"");
  EXPECT_EQ(fields[15], u"");
  // Two slots for adjectives: the third slot's field stays empty.
  EXPECT_EQ(fields[18], u"");

  // An entry without the postposition face and without a pattern, whose forms cannot be read.
  auto bare = zr::MakeObject<FakeEntry>();
  // The subclass set for the adjective is still empty, so the part of speech is written as plain
  // NOUN. Translation and part of speech come from the record and survive although the entry
  // yields no form.
  record_.entry = bare;
  record_.pos = u"Noun";
  EXPECT_EQ(Fields(FormatOldExportLine(record_, lists_)),
            (std::vector<std::u16string>{u"", u"取る", u"NOUN", u"", u"", u"", u"", u"", u"N", u"", u"", u"", u"", u"",
                                         u"", u"", u"", u"", u""}));
}

// Marks the border of the guarded reads: a failing inflection, pattern or postposition becomes an
// empty field, but a failing semantic slot, or a record without an entry, throws ComError out of
// the formatter.
TEST_F(OldExportLineTest, OtherFailuresReachTheCaller) {
  entry_->failSlots = true;
  EXPECT_THROW(FormatOldExportLine(record_, lists_), zr::ComError);
  record_.entry = nullptr;
  EXPECT_THROW(FormatOldExportLine(record_, lists_), zr::ComError);
}

// An entry of the Japanese-to-English engine; every feature read is recorded by name.
class FakeJEEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>, zr::DualImpl<IJEEntryFeatures>> {
 public:
// Each use defines one getter and passes its name as text, so ZR_CODE(NounArticle) makes
// get_NounArticle, which looks up the key "NounArticle". The keys in codes, texts, reads and
// failing must therefore be spelled like the property, without the get_ prefix.
#define ZR_CODE(name) \
  HRESULT get_##name(SHORT* code) override { return Code(#name, code); }
#define ZR_TEXT(name) \
  HRESULT get_##name(BSTR* text) override { return Text(#name, text); }
  ZR_CODE(NounHeadPronunciation)
  ZR_CODE(NounArticle)
  ZR_CODE(NounNumberType)
  ZR_CODE(NounInflection)
  ZR_TEXT(NounPlural)
  ZR_TEXT(NounSemanticFlags)
  ZR_TEXT(NounHeadPosition)
  ZR_CODE(VerbHeadPronunciation)
  ZR_CODE(VerbSahenCase)
  ZR_CODE(VerbEFormPattern)
  ZR_CODE(VerbIngForm)
  ZR_CODE(VerbPastFormation)
  ZR_TEXT(VerbPast)
  ZR_TEXT(VerbPastParticiple)
  ZR_CODE(VerbJInflectionType)
  ZR_TEXT(VerbEAdv)
  ZR_CODE(VerbHeadPosition)
  ZR_CODE(AdjectiveHeadPronunciation)
  ZR_CODE(AdjectiveInflection)
  ZR_TEXT(AdjectiveComparative)
  ZR_TEXT(AdjectiveSuperlative)
  ZR_CODE(AdjectiveSemanticCategory)
  ZR_TEXT(AdjectiveEAdvLex)
  ZR_CODE(DeterminerHeadPronunciation)
  ZR_CODE(DeterminerInflection)
  ZR_TEXT(DeterminerComparative)
  ZR_TEXT(DeterminerSuperlative)
  ZR_CODE(DeterminerSemanticCategory)
  ZR_CODE(AdverbHeadPronunciation)
  ZR_CODE(AdverbInflection)
  ZR_TEXT(AdverbComparative)
  ZR_TEXT(AdverbSuperlative)
  ZR_CODE(AdverbDeepCase)
  ZR_CODE(ConjunctionHeadPronunciation)
  ZR_CODE(PrefixHeadPronunciation)
  ZR_CODE(SuffixHeadPronunciation)
  ZR_CODE(SuffixArticle)
  ZR_CODE(SuffixNumberType)
  ZR_CODE(SuffixInflection)
  ZR_TEXT(SuffixPlural)
#undef ZR_CODE
#undef ZR_TEXT

  std::map<std::string, SHORT> codes;
  // A feature that is not set still reads successfully: a code answers 0 and a text answers a null
  // BSTR, which by COM convention means an empty string.
  std::map<std::string, std::u16string> texts;
  std::vector<std::string> reads;
  std::string failing;

 private:
  HRESULT Code(const char* name, SHORT* code) {
    // Recorded before the failure check, so reads also lists a call that was refused.
    reads.push_back(name);
    if (failing == name) return E_ACCESSDENIED;
    *code = codes.count(name) ? codes[name] : 0;
    return S_OK;
  }
  HRESULT Text(const char* name, BSTR* text) {
    reads.push_back(name);
    if (failing == name) return E_ACCESSDENIED;
    *text = texts.count(name) ? SysAllocString(texts[name].c_str()) : nullptr;
    return S_OK;
  }
};

// Formats with an entry that has the feature interface. The tests pass the part of speech to Line,
// so one set of codes can be tried under several of them.
class JEExportLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.entry = entry_;
    // The order matters: the semantic flags of a noun are matched to these names by position.
    lists_.schema->atomNames = {u"Parts", u"Tools", u"Food"};
  }
  std::u16string Line(std::u16string pos) {
    record_.pos = std::move(pos);
    return FormatJEExportLine(record_, lists_);
  }

  EngineSchemaLists lists_;
  zr::ComPtr<FakeJEEntry> entry_ = zr::MakeObject<FakeJEEntry>();
  Record record_{};
};

TEST_F(JEExportLineTest, Nouns) {
  record_.source = u"猫";
  record_.translation = u"cat";
  entry_->codes = {{"NounHeadPronunciation", 1}, {"NounArticle", 2}, {"NounNumberType", 0}, {"NounInflection", 1}};
  // Flags "1011" select the first and third atom names, Parts and Food, written in Japanese and
  // joined by a slash; the fourth flag has no name in the list and adds nothing. The head position
  // is written as decimal character codes: あ is U+3042, which is 12354, and い is U+3044, which is
  // 12356.
  entry_->texts = {{"NounPlural", u"kitties"}, {"NounSemanticFlags", u"1011"}, {"NounHeadPosition", u"あい"}};
  EXPECT_EQ(Line(u"Noun"), u"猫\tcat\t名詞\t母音\ta\t可算\t不規則\tkitties\t部品/食物\t12354/12356\r\n");
  // A regular plural is not read and leaves its field empty; without a schema no categories.
  entry_->codes["NounInflection"] = 0;
  // The first line did read the plural, so the record is cleared before the second. The plural
  // text stays set, which shows that the inflection code alone decides whether it is used.
  entry_->reads.clear();
  lists_.hasSchema = false;
  EXPECT_EQ(Line(u"Noun"), u"猫\tcat\t名詞\t母音\ta\t可算\t規則\t\t\t12354/12356\r\n");
  EXPECT_EQ(std::count(entry_->reads.begin(), entry_->reads.end(), "NounPlural"), 0);
}

// For verbs, past formation 2 is the irregular one that brings in both past texts. With 1 the two
// fields stay empty although the texts are still set. Inflection type 0 and head position 0 also
// give empty fields, while position 3 is written as a plain number.
TEST_F(JEExportLineTest, VerbsAndTheirIrregularPast) {
  record_.source = u"走る";
  record_.translation = u"run";
  entry_->codes = {
      {"VerbSahenCase", 2}, {"VerbPastFormation", 2}, {"VerbJInflectionType", 20}, {"VerbHeadPosition", 3}};
  entry_->texts = {{"VerbPast", u"ran"}, {"VerbPastParticiple", u"run"}, {"VerbEAdv", u"fast"}};
  EXPECT_EQ(Line(u"Verb"), u"走る\trun\t動詞\t子音\t自他動詞\tする\t規則\t不規則\tran\trun\tサ変名詞\tfast\t3\r\n");
  entry_->codes["VerbPastFormation"] = 1;
  entry_->codes["VerbHeadPosition"] = 0;
  entry_->codes["VerbJInflectionType"] = 0;
  EXPECT_EQ(Line(u"Verb"), u"走る\trun\t動詞\t子音\t自他動詞\tする\t規則\t子音重ね\t\t\t\tfast\t\r\n");
}

// The irregular code here is 3, not the 1 of nouns or the 2 of verbs. An adjectival verb uses the
// adjective features and differs only in the name of its part of speech. With inflection 2 the
// determiner gets "more,most" in the inflection field and its comparative text must not show up.
TEST_F(JEExportLineTest, ComparingPartsOfSpeech) {
  record_.source = u"s";
  record_.translation = u"t";
  entry_->codes = {{"AdjectiveInflection", 3},
                   {"AdjectiveSemanticCategory", 5},
                   {"DeterminerInflection", 2},
                   {"AdverbInflection", 3},
                   {"AdverbDeepCase", 8}};
  entry_->texts = {{"AdjectiveComparative", u"quieter"}, {"AdjectiveSuperlative", u"quietest"},
                   {"AdjectiveEAdvLex", u"quietly"},     {"DeterminerComparative", u"never read"},
                   {"AdverbComparative", u"more"},       {"AdverbSuperlative", u"most"}};
  EXPECT_EQ(Line(u"Adjective"), u"s\tt\t形容詞\t子音\t不規則\tquieter\tquietest\t色\tquietly\r\n");
  EXPECT_EQ(Line(u"Adjectival Verb"), u"s\tt\t形容動詞\t子音\t不規則\tquieter\tquietest\t色\tquietly\r\n");
  EXPECT_EQ(Line(u"Determiner"), u"s\tt\t連体詞\t子音\tmore,most\t\t\t量\r\n");
  EXPECT_EQ(Line(u"Adverb"), u"s\tt\t副詞\t子音\t不規則\tmore\tmost\t程度\r\n");
}

// Conjunctions and prefixes carry head pronunciation alone. Suffixes take the article, number and
// inflection like nouns, with 1 as the irregular code that brings in the plural, but end there
// without categories or head position.
TEST_F(JEExportLineTest, OneFieldAndSuffixParts) {
  record_.source = u"s";
  record_.translation = u"t";
  entry_->codes = {{"ConjunctionHeadPronunciation", 1},
                   {"PrefixHeadPronunciation", 1},
                   {"SuffixArticle", 3},
                   {"SuffixNumberType", 2},
                   {"SuffixInflection", 1}};
  entry_->texts = {{"SuffixPlural", u"ses"}};
  EXPECT_EQ(Line(u"Conjunction"), u"s\tt\t接続詞\t母音\r\n");
  EXPECT_EQ(Line(u"Prefix"), u"s\tt\t接頭辞\t母音\r\n");
  EXPECT_EQ(Line(u"Suffix"), u"s\tt\t接尾辞\t子音\tつけない\t常に複数形\t不規則\tses\r\n");
}

// A part of speech without features is written as 不明 followed by one empty field. The feature
// interface is not needed on this path, which is why the plain FakeEntry below works too.
TEST_F(JEExportLineTest, PartsOfSpeechWithoutFeaturesReadNothing) {
  record_.source = u"の上に";
  record_.translation = u"on";
  EXPECT_EQ(Line(u"Preposition"), u"の上に\ton\t不明\t\r\n");
  EXPECT_TRUE(entry_->reads.empty());
  // Even an entry without the features interface.
  record_.entry = zr::MakeObject<FakeEntry>();
  EXPECT_EQ(Line(u"Preposition"), u"の上に\ton\t不明\t\r\n");
}

// No feature read is guarded in the way the old format guards its forms: one refused text is
// enough to lose the whole line.
TEST_F(JEExportLineTest, FailuresReachTheCaller) {
  entry_->failing = "VerbEAdv";
  EXPECT_THROW(Line(u"Verb"), zr::ComError);
  record_.entry = zr::MakeObject<FakeEntry>();
  // A try block instead of EXPECT_THROW because the result code is checked as well. Without
  // ADD_FAILURE the test would pass when nothing is thrown.
  try {
    Line(u"Noun");
    ADD_FAILURE() << "no exception";
  } catch (const zr::ComError& e) {
    EXPECT_EQ(e.Result(), E_NOINTERFACE);
  }
}

// The workbench as the text export asks it: the engine's name and a dialog 811 answering with a
// chosen mapping and box, or Cancel.
class ExportHost : public TabImportHost {
 public:
  explicit ExportHost(SchemaLists& lists) : lists_(lists) {}
  std::u16string EngineFullName() override { return engine; }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return u"Japanese"; }
  SchemaLists& Schema() override { return lists_; }
  void ShowWarning(const std::string&) override {}
  bool RunConversionFieldsDialog(ConversionFieldsRequest& request) override {
    // Copied before the answer is written into the request, so opened holds what the export
    // proposed and not what this host chose.
    opened = request;
    // Without a chosen mapping the proposed one is left as it is, like a user who just confirms.
    // The box is always overwritten, so a test that wants the old format has to set it.
    if (mapping) request.mapping = *mapping;
    request.useOldFormat = useOldFormat;
    return !cancel;
  }
  std::u16string engine = u"Zorvander Verbatrix";
  std::optional<ColumnMapping> mapping;
  bool useOldFormat = false, cancel = false;
  ConversionFieldsRequest opened;

 private:
  SchemaLists& lists_;
};

TEST_F(OldExportLineTest, TextExportsByMappingOrOldFormat) {
  lists_.sourceNames[u"Verb"] = {u"A", u"B", u"C", u"D"};
  lists_.schema->hidden[u"C"] = true;
  // A has no forms, B is the base form, C is hidden: D's two forms are the first inflection.
  entry_->forms = {{u"B", {u"take"}}, {u"C", {u"c"}}, {u"D", {u"took", u"tooken"}}};
  record_.source = u"take";
  // The same record twice shows that each entry adds its own line and, for the old format, that
  // the header is written only once.
  const std::vector<const ExportEntryRecord*> entries{&record_, &record_};
  const struct {
    const char* name;
    // The index is the export field and the value its column, with -1 leaving the field out. In
    // the second case source goes to column 1, translation to column 0, the part of speech is
    // dropped and the first inflection goes to column 2. The line ends after the last column used,
    // and with none used only the line end remains.
    std::optional<ColumnMapping> mapping;
    bool useOldFormat, cancel;
    std::u16string text;
  } kCases[] = {
      {"identity", std::nullopt, false, false, u"take\t取る\tVerb\ttook tooken\t\t\t\t\r\n"},
      {"reordered and cut", ColumnMapping{1, 0, -1, 2, -1, -1, -1, -1}, false, false, u"取る\ttake\ttook tooken\r\n"},
      {"every field blank", ColumnMapping{-1, -1, -1, -1, -1, -1, -1, -1}, false, false, u"\r\n"},
      {"cancel", std::nullopt, false, true, u""},
  };
  for (const auto& c : kCases) {
    ExportHost host(lists_);
    host.mapping = c.mapping;
    host.useOldFormat = c.useOldFormat;
    host.cancel = c.cancel;
    const std::u16string text = ExportEntriesAsText(entries, host);
    // Cancel gives an empty text for the whole export, which differs from the blank mapping, where
    // each entry still writes its line end.
    EXPECT_EQ(text, c.cancel ? u"" : c.text + c.text) << c.name;
    EXPECT_EQ(host.opened.columnCount, 8) << c.name;
    EXPECT_EQ(host.opened.mapping, (ColumnMapping{0, 1, 2, 3, 4, 5, 6, 7})) << c.name;
    // The box is proposed as checked for this engine even though the host then clears it, so the
    // text must follow the answer and not the proposal.
    EXPECT_TRUE(host.opened.useOldFormat) << c.name;
    EXPECT_TRUE(host.opened.offerOldFormat) << c.name;
  }
  ExportHost old(lists_);
  old.useOldFormat = true;
  const std::u16string text = ExportEntriesAsText(entries, old);
  const std::u16string header = u";;ZREJ User Dictionary Text File Format version A.2\r\n";
  EXPECT_EQ(text, header + FormatOldExportLine(record_, lists_) + FormatOldExportLine(record_, lists_));
  // An engine of neither kind: the box is neither checked nor offered.
  ExportHost other(lists_);
  other.engine = u"Other";
  ExportEntriesAsText(entries, other);
  EXPECT_FALSE(other.opened.useOldFormat);
  EXPECT_FALSE(other.opened.offerOldFormat);
}

}  // namespace
