// Tests of the export and import of entries as the exchange document through the browsing
// object in one process: a round trip of entries of every part of speech field by field, the
// rules of the import (postpositions, preferred flag, completed and refused entries, progress),
// and hostile documents that must be refused without reading anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/browsing/browsing_client.h"
#include "engine/browsing/browsing_manager.h"
#include "engine/browsing/browsing_schema.h"
#include "engine/browsing/editor_menus.h"
#include "engine/browsing/tests/browsing_test_source.h"
#include "engine/browsing/tests/browsing_test_support.h"
#include "engine/userdict/dictionary_entries_xml.h"
#include "engine/userdict/text_conversions.h"
#include "idl/translation_io.idl.h"
#include "platform/com/activation.h"
#include "platform/com/error_info.h"
#include "platform/xml/dom_document.h"
#include "platform/xml/tests/loopback_listener.h"

namespace {

using namespace browsing_testing;
using zr::ComPtr;
using zr::MakeObject;
using E = IDictionaryLookupResultEntry_UDEntry;

// One entry of the round-trip table.
struct EntryRow {
  // Names the part of speech on both sides: Fill gives it to the source and to the translation. An
  // empty sub is not put at all.
  std::u16string_view pos, sub;
  // Pairs of inflection name and text. There must be at least one, since the first is read without
  // a check: it takes the learning count and names the row when adding it fails.
  std::vector<std::pair<std::u16string_view, std::u16string_view>> sources;
  std::u16string_view translationForm, translation;
  // Fill puts both whatever they hold, an empty one as empty text.
  std::u16string_view postpositions[2];
  // Semantic atoms of slots "1" and "2". An empty vector means that the slot is never put, which
  // differs from putting an empty list.
  std::vector<std::u16string> slot1, slot2;
  bool preferred;
  float learning;  // of the first source form; 0 leaves the default
};

// The inflection pattern an entry of the row needs: the first candidate when the Japanese can
// inflect in several ways, else none ("Automatic").
std::u16string PatternOf(const EntryRow& row) {
  // An empty result tells Fill to put no pattern. The other parts of speech, such as nouns and
  // adverbs, take this way out before the menu is asked.
  if (row.pos != u"Verb" && row.pos != u"Adjective" && row.pos != u"Prepositional Phrase") return {};
  // Anything but "Transitive" counts as intransitive here, so a verb row with a further subtype,
  // such as one with a preposition, needs a case of its own.
  const std::u16string verb = row.pos != u"Verb"         ? u"AdvancedVerbSubtype_NotApplicable"
                              : row.sub == u"Transitive" ? u"VT"
                                                         : u"VI";
  const std::u16string adjective = row.pos != u"Adjective" ? u"Adj_NotApplicable"
                                   : row.sub == u"Plain"   ? u"Adj_plain"
                                                           : u"Adj_prep";
  // The menu takes a subtype for each part of speech at once, so those that do not concern the row
  // are given as not applicable. For the row of 書く that means verb "VT" beside an adjective
  // subtype of "Adj_NotApplicable".
  const JapaneseInflectionChoices choices =
      JapaneseInflectionMenu(row.pos, verb, u"PrepositionType_NotApplicable", adjective, row.translation);
  return choices.choice == eJPOSChoices_OK ? choices.forms.front() : u"Automatic";
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, so the
// caller goes on with an entry that is partly filled.
void Fill(IDispatch* entry, const EntryRow& row) {
  auto e = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry_EJ>(entry);
  ASSERT_TRUE(e);
  // The interface type is spelled out as E because the pointer is of the derived _EJ interface
  // while the put methods are members of E. Left to deduction, the two arguments would give
  // different types and the call would not compile.
  Put<E>(e.Get(), &E::put_SourcePartOfSpeech, row.pos);
  if (!row.sub.empty()) Put<E>(e.Get(), &E::put_SourceSubPartOfSpeech, row.sub);
  for (const auto& [name, text] : row.sources) PutNamed<E>(e.Get(), &E::put_SourceInflection, name, text);
  Put<E>(e.Get(), &E::put_TranslationPartOfSpeech, row.pos);
  PutNamed<E>(e.Get(), &E::put_TranslationInflection, row.translationForm, row.translation);
  if (const std::u16string pattern = PatternOf(row); !pattern.empty())
    Put<E>(e.Get(), &E::put_TranslationInflectionPattern, pattern);
  for (LONG i = 0; i < 2; ++i) {
    zr::Bstr text{row.postpositions[i]};
    ASSERT_EQ(e->put_Postposition(i, text.Get()), S_OK);
  }
  const std::pair<std::u16string_view, const std::vector<std::u16string>*> slots[] = {{u"1", &row.slot1},
                                                                                      {u"2", &row.slot2}};
  // Empty slots are passed over, so an entry without atoms keeps whatever a new entry has there.
  for (const auto& [slot, atoms] : slots) {
    if (atoms->empty()) continue;
    zr::Bstr name{slot};
    zr::Variant list;
    WStringVectorToVariant(atoms->data(), atoms->size(), list.ReleaseAndGetAddressOf());
    ASSERT_EQ(e->put_SemanticSlot(name.Get(), *list.Get()), S_OK);
  }
  ASSERT_EQ(e->put_PreferredPOS(row.preferred ? 1 : 0), S_OK);
  // Zero means that the row says nothing about learning, so a learned count of exactly zero cannot
  // be asked for in the table. Otherwise the count goes to the first source form alone: for "cat"
  // that is 0.25 on "Singular", and "Plural" keeps its default.
  if (row.learning != 0) {
    auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entry);
    zr::Bstr name{row.sources.front().first};
    ASSERT_EQ(learning->put_LearningCount(name.Get(), row.learning), S_OK);
  }
}

// Every field of a stored entry, one "name=value" line each, in a fixed order.
std::string Describe(IDispatch* entry) {
  // The description is what tests compare and search, so a change to its labels, order or line
  // ends also changes what they must look for. An object without either interface gives a fixed
  // text instead of a null dereference, and the comparison then fails in plain words.
  auto e = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry_EJ>(entry);
  auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entry);
  if (!e || !learning) return "not a user-dictionary entry";
  // The schema supplies the names of the forms and slots, so forms that the test never set are
  // described too. An import that filled a field which was empty before the export would therefore
  // show as a difference.
  auto schema = MakeObject<DictionaryBrowsingSchema>();
  std::u16string out;
  // Appends the line and also returns the value, because the two parts of speech read this way
  // choose the lists of names asked for further down. It uses EXPECT, as ASSERT cannot stand in a
  // function that returns a value.
  auto text = [&](std::u16string_view label, HRESULT (E::*get)(BSTR*)) {
    zr::Bstr value;
    EXPECT_EQ((e.Get()->*get)(value.ReleaseAndGetAddressOf()), S_OK);
    out += std::u16string(label) + u"=" + value.Text() + u"\n";
    return value.Text();
  };
  auto names = [&](HRESULT (IDictionaryBrowsingSchema::*get)(BSTR, VARIANT*), const std::u16string& pos) {
    zr::Bstr p{pos};
    zr::Variant list;
    // The cast picks the interface that the member pointer belongs to; the pointer cannot be
    // applied to the smart pointer itself.
    EXPECT_EQ((static_cast<IDictionaryBrowsingSchema*>(schema.Get())->*get)(p.Get(), list.ReleaseAndGetAddressOf()),
              S_OK);
    return VariantToWStringVector(*list.Get());
  };
  const std::u16string pos = text(u"pos", &E::get_SourcePartOfSpeech);
  text(u"sub", &E::get_SourceSubPartOfSpeech);
  for (const std::u16string& name : names(&IDictionaryBrowsingSchema::get_SourceInflectionNames, pos)) {
    zr::Bstr n{name}, value;
    EXPECT_EQ(e->get_SourceInflection(n.Get(), value.ReleaseAndGetAddressOf()), S_OK);
    float count = 0;
    EXPECT_EQ(learning->get_LearningCount(n.Get(), &count), S_OK);
    char learned[32];
    // Three decimals make the count comparable as text: 0.25 becomes "0.250". Counts that differ
    // by less than that read as equal.
    std::snprintf(learned, sizeof learned, "%.3f", count);
    out += name + u"=" + value.Text() + u" learning " + zr::Utf8ToUtf16(learned) + u"\n";
  }
  const std::u16string translationPOS = text(u"translation pos", &E::get_TranslationPartOfSpeech);
  // The names follow the translation's own part of speech as read back, not the source's, so an
  // entry whose two sides disagree is still described by the right forms.
  for (const std::u16string& name : names(&IDictionaryBrowsingSchema::get_TranslationInflectionNames, translationPOS)) {
    zr::Bstr n{name}, value;
    EXPECT_EQ(e->get_TranslationInflection(n.Get(), value.ReleaseAndGetAddressOf()), S_OK);
    out += name + u"=" + value.Text() + u"\n";
  }
  text(u"pattern", &E::get_TranslationInflectionPattern);
  // Slots belong to the source part of speech, hence pos and not translationPOS.
  for (const std::u16string& slot : names(&IDictionaryBrowsingSchema::get_SemanticSlotNames, pos)) {
    zr::Bstr n{slot};
    zr::Variant atoms;
    EXPECT_EQ(e->get_SemanticSlot(n.Get(), atoms.ReleaseAndGetAddressOf()), S_OK);
    out += u"slot " + slot + u"=";
    // Atoms keep the order in which the entry gives them, so a reordering counts as a difference.
    // Each is followed by a blank: "animate" and "human" read "slot 1=animate human ".
    for (const std::u16string& atom : VariantToWStringVector(*atoms.Get())) out += atom + u" ";
    out += u"\n";
  }
  LONG preferred = 0;
  EXPECT_EQ(e->get_PreferredPOS(&preferred), S_OK);
  out += preferred ? u"preferred\n" : u"not preferred\n";
  for (LONG i = 0; i < 2; ++i) {
    zr::Bstr value;
    EXPECT_EQ(e->get_Postposition(i, value.ReleaseAndGetAddressOf()), S_OK);
    out += u"postposition=" + value.Text() + u"\n";
  }
  return zr::Utf16ToUtf8(out);
}

// A VT_ARRAY | VT_DISPATCH of the objects.
void DispatchArray(const std::vector<ComPtr<IDispatch>>& items, VARIANT* out) {
  // The array takes a reference of its own to each object as it is put in, so the vector may go
  // before the array does. With no items it is a valid array of length zero, which the export of
  // nothing relies on.
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(items.size()));
  for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) SafeArrayPutElement(array, &i, items[i].Get());
  // The old content of the variant is overwritten and not freed, so it must be empty on entry.
  // Afterwards the caller owns the array; Export leaves its release to zr::Variant.
  VariantInit(out);
  out->vt = VT_ARRAY | VT_DISPATCH;
  out->parray = array;
}

size_t Count(const std::u16string& text, std::u16string_view what) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches would count as well.
  // The tags counted in these tests cannot overlap themselves.
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Gives each test two new, empty user dictionaries: from_ is filled and exported, to_ is imported
// into. The helpers each build their own browsing object, so what AllEntries and Stored report
// after an import does not come from the object that made it.
class ExportImportTest : public InProcessBrowsingTest {
 protected:
  void SetUp() override {
    InProcessBrowsingTest::SetUp();
    // A failed ASSERT in the base leaves only the base's SetUp. Without this check the files would
    // be created without COM or in a folder that does not exist.
    if (HasFatalFailure()) return;
    // The ending .zruej matters: it is what makes TestSource open the file as a user dictionary
    // and not as a compiled one.
    from_ = zr::Utf8ToUtf16(dir_ + "/from.zruej");
    to_ = zr::Utf8ToUtf16(dir_ + "/to.zruej");
    for (const std::u16string& name : {from_, to_}) {
      zr::Bstr n{name};
      // The browsing object is given no dictionaries, because the file it is to create cannot be
      // opened yet.
      ASSERT_EQ(Manager({})->CreateNewUserDictionary(n.Get()), S_OK);
    }
  }

  ComPtr<IDispatch> NewEntry(DictionaryBrowsingManager* m, const EntryRow& row) {
    ComPtr<IDispatch> entry;
    EXPECT_EQ(m->NewEntry(entry.GetAddressOf()), S_OK);
    // A fatal failure in Fill does not stop this function: the entry is returned as far as it was
    // filled, and the test is already marked as failed.
    Fill(entry.Get(), row);
    return entry;
  }

  // Every entry of the dictionary, as a look-up gives them.
  std::vector<ComPtr<IDispatch>> AllEntries(const std::u16string& dictionary) {
    auto m = Manager({dictionary});
    auto collector = MakeObject<ResultCollector>();
    zr::Bstr t{u""}, o{u"SourceText"}, md{u"AllEntries"}, p{u"AnyPOS"};
    // The look-up delivers its results to the collector from another thread, so a successful
    // return says only that it began. The search text is empty because the mode asks for all
    // entries.
    EXPECT_EQ(m->Lookup(t.Get(), o.Get(), md.Get(), p.Get(), collector.Get()), S_OK);
    // The list is complete only once the end marker has come. The items returned hold references
    // of their own and outlive both the collector and the browsing object.
    EXPECT_TRUE(collector->WaitEnds(1));
    return collector->Items();
  }

  std::u16string Export(const std::vector<ComPtr<IDispatch>>& items, IDispatch* progress) {
    zr::Variant array;
    DispatchArray(items, array.ReleaseAndGetAddressOf());
    zr::Bstr text;
    // The progress object may be null. The array is freed with its variant when the function
    // returns, after the text has been copied out.
    EXPECT_EQ(Manager({from_})->Export(*array.Get(), progress, text.ReleaseAndGetAddressOf()), S_OK);
    return text.Text();
  }

  // Hands the result back unchecked, since many tests expect a failure. Both callbacks are
  // optional.
  HRESULT Import(const std::u16string& text, IDispatch* progress = nullptr, IDispatch* errors = nullptr) {
    zr::Bstr name{to_}, body{text};
    return Manager({to_})->Import(name.Get(), body.Get(), progress, errors);
  }

  ULONG Stored(const std::u16string& dictionary) {
    zr::Bstr name{dictionary};
    // Starts at zero so that a failed call returns a definite number; the EXPECT below still marks
    // the test as failed.
    ULONG count = 0;
    EXPECT_EQ(Manager({dictionary})->get_NumberOfEntries(name.Get(), &count), S_OK);
    return count;
  }

  std::u16string from_, to_;
};

std::vector<std::string> Descriptions(const std::vector<ComPtr<IDispatch>>& items) {
  std::vector<std::string> all;
  for (const auto& item : items) all.push_back(Describe(item.Get()));
  // Sorted so that two dictionaries compare by content alone, whatever order their look-ups gave.
  // Duplicates are kept, so an entry stored twice would show.
  std::sort(all.begin(), all.end());
  return all;
}

TEST_F(ExportImportTest, EntriesOfEveryPartOfSpeechSurviveExportAndImportFieldByField) {
  // Besides the parts of speech, the rows carry what is easily lost on the way: characters that
  // XML must escape, full-width beside half-width Japanese, learning counts above and below zero,
  // and a preferred flag on "cat" and "run" only.
  const EntryRow rows[] = {
      {u"Noun",
       u"",
       {{u"Singular", u"cat"}, {u"Plural", u"cats"}},
       u"Noun Base Form",
       u"猫",
       u"",
       {},
       {u"animate", u"human"},
       {},
       true,
       0.25f},
      {u"Noun",
       u"",
       {{u"Singular", u"R&D <lab>"}, {u"Plural", u"R&D \"labs\""}},
       u"Noun Base Form",
       u"ＣＤプレーヤーとｶﾀｶﾅ",
       u"",
       {},
       {},
       {},
       false,
       -0.5f},
      {u"Verb",
       u"Transitive",
       {{u"Infinitive", u"write"},
        {u"Past", u"wrote"},
        {u"Past Participle", u"written"},
        {u"3rd Person", u"writes"},
        {u"Present Participle", u"writing"}},
       u"Verb Base Form",
       u"書く",
       u"Automatic",
       {u"を", u""},
       {u"human"},
       {u"document"},
       false,
       0.75f},
      {u"Verb",
       u"Intransitive",
       {{u"Infinitive", u"run"},
        {u"Past", u"ran"},
        {u"Past Participle", u"run"},
        {u"3rd Person", u"runs"},
        {u"Present Participle", u"running"}},
       u"Verb Base Form",
       u"はしる",
       u"Automatic",
       {},
       {},
       {},
       true,
       0},
      {u"Adjective",
       u"Plain",
       {{u"Adjective Base Form", u"red"}},
       u"Adjective Base Form",
       u"赤い",
       u"Automatic",
       {},
       {},
       {u"artifact"},
       false,
       0},
      {u"Adjective",
       u"Preposition",
       {{u"Adjective Base Form", u"afraid of"}},
       u"Adjective Base Form",
       u"こわい",
       u"Automatic",
       {u"が", u""},
       {u"human"},
       {},
       false,
       0},
      {u"Adverb",
       u"",
       {{u"Adverb Base Form", u"quickly"}},
       u"Adverb Base Form",
       u"すばやく",
       u"",
       {},
       {},
       {},
       false,
       0},
      {u"Preposition",
       u"Adjectivish",
       {{u"Preposition Base Form", u"beside"}},
       u"Preposition Base Form",
       u"のそばの",
       u"",
       {},
       {u"place"},
       {},
       false,
       0},
      {u"Conjunction",
       u"",
       {{u"Conjunction Base Form", u"whereas"}},
       u"Conjunction Base Form",
       u"一方で",
       u"",
       {},
       {},
       {},
       false,
       0},
      {u"Prepositional Phrase",
       u"",
       {{u"Prepositional Phrase Base Form", u"at once"}},
       u"Prepositional Phrase Base Form",
       u"すぐに",
       u"Automatic",
       {},
       {},
       {},
       false,
       0},
  };
  auto from = Manager({from_});
  for (const EntryRow& row : rows) {
    auto reports = MakeObject<ReportCollector>();
    zr::Bstr name{from_};
    // A null old entry makes this an addition and not a replacement. The test stops at the first
    // row that is refused, because the comparisons below need all of them.
    ASSERT_EQ(from->UpdateEntry(name.Get(), nullptr, NewEntry(from.Get(), row).Get(), reports->AsDispatch()), S_OK)
        << zr::Utf16ToUtf8(row.sources.front().second) << " reports " << reports->Reports().size();
  }
  // What is exported are the entries as the dictionary gives them back, not the objects that were
  // filled, so the text shows what was really stored.
  const std::vector<ComPtr<IDispatch>> exported = AllEntries(from_);
  ASSERT_EQ(exported.size(), std::size(rows));

  auto exportProgress = MakeObject<ProgressRecorder>();
  const std::u16string text = Export(exported, exportProgress.Get());
  EXPECT_TRUE(text.starts_with(u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n"));
  EXPECT_TRUE(text.ends_with(u"</DictEntryExportData>\r\n"));
  EXPECT_EQ(Count(text, u"<Entry>"), std::size(rows));
  // A preferred entry is marked by an empty element. Two rows set the flag, "cat" and "run"; the
  // other eight must not write this element.
  EXPECT_EQ(Count(text, u"<PreferredPOS></PreferredPOS>"), 2u);
  EXPECT_EQ(Count(text, u"<Postposition1>"), 2u);
  // An XML name can neither begin with a digit nor hold a blank, so the form "3rd Person" is
  // written with X for the digit and a hyphen for the blank.
  EXPECT_NE(text.find(u"<Xrd-Person>writes</Xrd-Person>"), std::u16string::npos);
  EXPECT_NE(text.find(u"R&amp;D &lt;lab&gt;"), std::u16string::npos);
  std::vector<LONG> handled(std::size(rows));
  // The export counts entries, not characters: after the first it notes 1, after the tenth 10. The
  // full series arrives although the recorder answers each note with E_ABORT.
  for (size_t i = 0; i < handled.size(); ++i) handled[i] = static_cast<LONG>(i + 1);
  EXPECT_EQ(exportProgress->Notes(), handled);
  EXPECT_EQ(exportProgress->Ends(), std::vector<LONG>{1});

  auto importProgress = MakeObject<ProgressRecorder>();
  auto reports = MakeObject<ReportCollector>();
  ASSERT_EQ(Import(text, importProgress.Get(), reports->AsDispatch()), S_OK);
  EXPECT_TRUE(reports->Reports().empty());
  const std::vector<LONG> notes = importProgress->Notes();
  ASSERT_EQ(notes.size(), std::size(rows));
  // The import counts characters of the text read so far, so only the order and the upper bound
  // are checked here. The exact numbers are compared in the test of the long document.
  EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end()));
  EXPECT_LE(notes.back(), static_cast<LONG>(text.size()));
  EXPECT_EQ(importProgress->Ends(), std::vector<LONG>{1});

  // The right side is read from the second dictionary, so the equality covers the whole way:
  // stored, exported, imported, stored again and looked up.
  const std::vector<std::string> before = Descriptions(exported), after = Descriptions(AllEntries(to_));
  EXPECT_EQ(after, before);
  // The comparison saw the values themselves, not two empty entries. A learned count reads back
  // above its form's default (the weight of 0.5 of "cat"); a particle equal to the default reads
  // "Automatic".
  std::string all;
  for (const std::string& d : after) all += d;
  for (const char* expected : {"ＣＤプレーヤーとｶﾀｶﾅ", "はしる", "R&D \"labs\"", "pattern=書いた", "animate human",
                               "postposition=Automatic", "preferred", "Singular=cat learning 0."})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
}

TEST_F(ExportImportTest, TheImportCompletesAndRefusesEntriesAsItGoes) {
  // The hand-written documents say version 2.0 while the export writes 1.0, so between them the
  // tests show that the import takes both.
  const std::u16string head = u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"2.0\">\r\n";
  const std::u16string tail = u"</DictEntryExportData>\r\n";
  // The text in extra goes inside the entry, after its two languages, where a test can add
  // elements that a regular entry does not have.
  auto noun = [](std::u16string_view source, std::u16string_view japanese, std::u16string_view extra = u"") {
    return u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" + std::u16string(source) +
           u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
           u"<Noun-Base-Form>" +
           std::u16string(japanese) + u"</Noun-Base-Form></Inflections></Language>" + std::u16string(extra) +
           u"</Entry>\r\n";
  };
  // The pattern is asked of the menu and not written out, so the entry stays valid if the menu
  // names its forms differently. If the menu offers no choice, the document carries an empty
  // pattern.
  const JapaneseInflectionChoices yomu =
      JapaneseInflectionMenu(u"Verb", u"VT_prep", u"PrepositionType_NotApplicable", u"Adj_NotApplicable", u"読む");
  const std::u16string pattern = yomu.choice == eJPOSChoices_OK ? yomu.forms.front() : u"";
  // The entry leaves out Postposition1, gives Postposition2, and adds a Postposition3 that must
  // leave no trace in what is stored.
  const std::u16string verb =
      u"<Entry><Language Name=\"English\"><POS>Verb</POS><SubPOS>Transitive/Preposition</SubPOS><Inflections>"
      u"<Infinitive>read to</Infinitive></Inflections></Language><Language Name=\"Japanese\"><POS>Verb</POS>"
      u"<InflectionPattern>" +
      pattern +
      u"</InflectionPattern><Inflections><Verb-Base-Form>読む</Verb-Base-Form></Inflections></Language>"
      u"<Postposition2>に</Postposition2><Postposition3>へ</Postposition3><PreferredPOS>no</PreferredPOS></Entry>\r\n";
  const std::u16string special = u"<Entry><Language Name=\"English\"><POS>Special</POS></Language></Entry>\r\n";
  auto reports = MakeObject<ReportCollector>();
  auto progress = MakeObject<ProgressRecorder>();
  // The bird carries a third language whose name differs from "English" only in case and which
  // calls it a verb. The entry must still be stored with its translation 鳥.
  const std::u16string text = head + noun(u"dog", u"犬") + u"<!-- between -->\r\n" + noun(u"dog", u"犬") + verb +
                              special + noun(u"bird", u"鳥", u"<Language Name=\"english\"><POS>Verb</POS></Language>") +
                              tail;
  ASSERT_EQ(Import(text, progress.Get(), reports->AsDispatch()), S_OK);
  // The duplicate dog is a warning (152), the verb's missing first postposition is filled in
  // (151, a warning), the special entry is refused (154).
  const auto got = reports->Reports();
  // The reports are searched and not compared as a whole, so further reports do not fail the test.
  // Each pair is a severity and a code: 2 for an entry that the import can deal with, 3 for one it
  // refuses.
  EXPECT_NE(std::find(got.begin(), got.end(), std::pair<LONG, LONG>{2, 152}), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), std::pair<LONG, LONG>{2, 151}), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), std::pair<LONG, LONG>{3, 154}), got.end());
  // Dog, comment, dog, verb, special and bird make six. Entries that are refused or already
  // present count as well, because progress follows the document and not what was stored.
  EXPECT_EQ(progress->Notes().size(), 6u);  // one per child of the root, the comment included
  EXPECT_EQ(progress->Ends(), std::vector<LONG>{1});

  const std::vector<ComPtr<IDispatch>> stored = AllEntries(to_);
  // Of the six children, the comment, the second dog and the special entry store nothing, which
  // leaves three. It must be an ASSERT, as the next line reads three descriptions by index.
  ASSERT_EQ(stored.size(), 3u) << ::testing::PrintToString(Descriptions(stored)) << ::testing::PrintToString(got);
  const std::string all = Descriptions(stored)[0] + Descriptions(stored)[1] + Descriptions(stored)[2];
  EXPECT_NE(all.find("pos=Verb\nsub=Transitive/Preposition"), std::string::npos);
  EXPECT_NE(all.find("postposition=に"), std::string::npos);  // Postposition2 is the second
  EXPECT_EQ(all.find("postposition=へ"), std::string::npos);
  EXPECT_NE(all.find("preferred\n"), std::string::npos);
  EXPECT_NE(all.find("鳥"), std::string::npos);

  // A root of another name reads nothing but succeeds.
  auto quiet = MakeObject<ProgressRecorder>();
  EXPECT_EQ(Import(u"<DictionaryUserWeightsData>" + noun(u"cow", u"牛") + u"</DictionaryUserWeightsData>", quiet.Get()),
            S_OK);
  // No child is counted under a foreign root, yet Done is still called with 1 because the import
  // ended normally.
  EXPECT_TRUE(quiet->Notes().empty());
  EXPECT_EQ(quiet->Ends(), std::vector<LONG>{1});
  EXPECT_EQ(Stored(to_), 3u);
}

// The progress a whole-tree reading gives a text: after each child of the root (blanks between
// elements dropped), the length of the children's serialisations so far, at most the text's.
std::vector<LONG> ProgressOfTheWholeTree(const std::u16string& text) {
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(zr::CreateDOMDocument(document.ReleaseAndGetAddressOf()), S_OK);
  zr::Bstr input{text};
  VARIANT_BOOL loaded = VARIANT_FALSE;
  EXPECT_EQ(document->loadXML(input.Get(), &loaded), S_OK);
  ComPtr<IXMLDOMElement> root;
  EXPECT_EQ(document->get_documentElement(root.ReleaseAndGetAddressOf()), S_OK);
  std::vector<LONG> notes;
  size_t processed = 0;
  ComPtr<IXMLDOMNode> child;
  // The loop has no step of its own: child is moved on at the end of the body, and a null child,
  // also that of an empty root, ends it.
  for (root->get_firstChild(child.ReleaseAndGetAddressOf()); child;) {
    zr::Bstr xml;
    EXPECT_EQ(child->get_xml(xml.ReleaseAndGetAddressOf()), S_OK);
    processed += xml.Text().size();
    // Serialising can write an element longer than it stood in the text, so the sum is capped.
    // With 90 characters counted, a child of 20 and a text of 100, the note is 100 and not 110.
    notes.push_back(static_cast<LONG>(std::min(processed, text.size())));
    // The sibling goes to a second pointer first. Passing child itself as the target would release
    // the node before the call on it was made.
    ComPtr<IXMLDOMNode> next;
    child->get_nextSibling(next.ReleaseAndGetAddressOf());
    child = next;
  }
  return notes;
}

// A document of many pieces is read as it streams, with the outcome of a whole-tree reading:
// every entry stored once, in document order (of two entries with one headword the later one is
// refused), progress after each child of the root; broken near its end, it imports nothing.
TEST_F(ExportImportTest, ALongDocumentImportsAsAWholeTreeDidAndABrokenEndImportsNothing) {
  // Each alphabet has 20 characters, so a word of four can tell 160,000 numbers apart, far more
  // than the entries need. The headwords are therefore distinct, and the one duplicate is the one
  // added on purpose.
  const std::u16string letters = u"bcdfghjklmnpqrstvwxz", kana = u"アイウエオカキクケコサシスセソタチツテト";
  auto word = [](const std::u16string& alphabet, size_t n) {
    std::u16string w;
    // Writes n in base 20 with the lowest digit first and always four digits: for 21 the
    // remainders are 1, 1, 0, 0, which give "ccbb".
    for (int k = 0; k < 4; ++k, n /= alphabet.size()) w += alphabet[n % alphabet.size()];
    return w;
  };
  auto noun = [](const std::u16string& source, const std::u16string& japanese, std::u16string_view extra = u"") {
    return u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" + source +
           u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
           u"<Noun-Base-Form>" +
           japanese + u"</Noun-Base-Form></Inflections></Language>" + std::u16string(extra) + u"</Entry>\r\n";
  };
  constexpr size_t kEntries = 1000;  // some 270,000 characters: five pieces
  std::map<std::u16string, std::u16string> expected;
  std::u16string body;
  for (size_t i = 0; i < kEntries; ++i) {
    // The emoji takes two UTF-16 units, so a reader that works in pieces may find one split
    // between two of them. It must come out whole in every translation.
    const std::u16string source = u"zo" + word(letters, i), japanese = word(kana, i) + u"\U0001F600";
    // The first entry is preferred; it comes again at the end without the flag.
    body += noun(source, japanese, i == 0 ? u"<PreferredPOS></PreferredPOS>" : u"") +
            (i % 400 == 0 ? u"<!-- a mark -->\r\n" : u"");
    // The first headword is expected with its flag, which shows that the later copy without it did
    // not replace the stored entry.
    expected.emplace(source, japanese + (i == 0 ? u" preferred" : u""));
  }
  body += noun(u"zo" + word(letters, 0), word(kana, 0) + u"\U0001F600");
  const std::u16string head = u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"2.0\">\r\n";
  const std::u16string text = head + body + u"</DictEntryExportData>\r\n";

  // Both texts break only after the last entry: one has an end tag of another name, the other is
  // cut within the end tag, after "</DictEntryExpo". An import that stored entries while it read
  // would have saved all of them by then.
  for (const std::u16string& broken : {head + body + u"</DictEntryExportDat>\r\n", text.substr(0, text.size() - 9)}) {
    auto progress = MakeObject<ProgressRecorder>();
    auto reports = MakeObject<ReportCollector>();
    EXPECT_EQ(Import(broken, progress.Get(), reports->AsDispatch()), XML_E_NOT_WELL_FORMED);
    // Neither a note nor Done may reach the progress object, so a caller sees no sign of work on a
    // document that is then rejected.
    EXPECT_TRUE(progress->Notes().empty());
    EXPECT_TRUE(progress->Ends().empty());
    EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 23}}));  // why, in words
    EXPECT_EQ(Stored(to_), 0u);
  }

  auto progress = MakeObject<ProgressRecorder>();
  auto reports = MakeObject<ReportCollector>();
  ASSERT_EQ(Import(text, progress.Get(), reports->AsDispatch()), S_OK);
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{2, 152}}));  // the later duplicate
  // The full series of notes must equal that of the whole tree, so the pieces in which the text is
  // read must not show in the numbers.
  EXPECT_EQ(progress->Notes(), ProgressOfTheWholeTree(text));
  // The comments stand after entries 0, 400 and 800, and (1000 + 399) / 400 is 3. With 1000
  // entries and the duplicate that makes 1004 notes.
  EXPECT_EQ(progress->Notes().size(), kEntries + 1 + (kEntries + 399) / 400);  // the comments count too
  EXPECT_EQ(progress->Ends(), std::vector<LONG>{1});
  const std::vector<ComPtr<IDispatch>> items = AllEntries(to_);
  EXPECT_EQ(items.size(), kEntries);
  std::map<std::u16string, std::u16string> stored;
  for (const ComPtr<IDispatch>& item : items) {
    const std::u16string d = zr::Utf8ToUtf16(Describe(item.Get()));
    // The numbers are the lengths of the labels, so each position is the first character of the
    // value.
    const size_t source = d.find(u"Singular=") + 9, japanese = d.find(u"Noun Base Form=") + 15;
    // The headword ends at the blank before "learning", which works because these words hold no
    // blanks; the translation ends with its line. The flag is looked for with the line end before
    // it, since "not preferred" ends in the same word.
    stored.emplace(d.substr(source, d.find(u' ', source) - source),
                   d.substr(japanese, d.find(u'\n', japanese) - japanese) +
                       (d.find(u"\npreferred\n") != std::u16string::npos ? u" preferred" : u""));
  }
  // Compared inside EXPECT_TRUE, so a failure does not print two maps of a thousand entries.
  EXPECT_TRUE(stored == expected);
}

// A user dictionary whose adding fails without a COM result, as a fault below its interface
// would; everything else goes to the real file.
class FileFailingWithoutAResult : public zr::ComObject<zr::DualImpl<IUDFile>> {
 public:
  // Takes over the reference to the real file and keeps it open for as long as the wrapper lives.
  explicit FileFailingWithoutAResult(ComPtr<IUDFile> file) : file_(std::move(file)) {}
  HRESULT GetIterator(IUDEntryIterator** it) override { return file_->GetIterator(it); }
  HRESULT GetBidirectionalIterator(IUDEntryBidirectionalIterator** it) override {
    return file_->GetBidirectionalIterator(it);
  }
  HRESULT GetIteratorAt(BSTR headword, IUDEntryBidirectionalIterator** it) override {
    return file_->GetIteratorAt(headword, it);
  }
  HRESULT AddEntry(IUnknown*, IUDEntryBidirectionalIterator**) override {
    // Throws an ordinary C++ exception where an interface method would return an HRESULT, so the
    // importer has no result code to report. It holds for every entry, not just the first.
    throw std::runtime_error("the file went away");
  }
  HRESULT DeleteEntry(IUnknown* entry, IUDEntryBidirectionalIterator** it) override {
    return file_->DeleteEntry(entry, it);
  }
  HRESULT ReplaceEntry(IUnknown* oldEntry, IUnknown* newEntry, IUDEntryBidirectionalIterator** it) override {
    return file_->ReplaceEntry(oldEntry, newEntry, it);
  }
  HRESULT IsModifiable(LONG* modifiable) override { return file_->IsModifiable(modifiable); }
  HRESULT GetFileSize(LONG* size) override { return file_->GetFileSize(size); }
  HRESULT GetEntryCount(LONG* count) override { return file_->GetEntryCount(count); }

 private:
  ComPtr<IUDFile> file_;
};

// Puts the failing wrapper around each user dictionary that TestSource opens, so the whole import
// runs as usual down to the point where an entry is added.
class FailingAddSource : public TestSource {
 public:
  std::vector<BrowsedDictionary> Open(IDispatch* preferences) const override {
    std::vector<BrowsedDictionary> list = TestSource::Open(preferences);
    for (BrowsedDictionary& d : list) {
      // A technical dictionary has no user file to wrap.
      if (!d.IsUserDictionary()) continue;
      auto failing = MakeObject<FileFailingWithoutAResult>(d.userFile);
      // The wrapper holds the old reference by now, so replacing the pointer does not close the
      // file.
      d.userFile = ComPtr<IUDFile>(static_cast<IUDFile*>(failing.Get()));
    }
    return list;
  }
};

// An entry lost to a failure that carries no COM result is reported as one that could not be
// saved (it went unsaid), and the import goes on with the next entry.
TEST_F(ExportImportTest, AnEntryLostWithoutAComResultIsReported) {
  // Manager reads source_ at each call, so the change takes effect for every browsing object made
  // from here on, including the one inside Import.
  source_ = std::make_shared<FailingAddSource>();
  auto noun = [](std::u16string_view source, std::u16string_view japanese) {
    return u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" + std::u16string(source) +
           u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
           u"<Noun-Base-Form>" +
           std::u16string(japanese) + u"</Noun-Base-Form></Inflections></Language></Entry>";
  };
  auto reports = MakeObject<ReportCollector>();
  ASSERT_EQ(Import(u"<DictEntryExportData version=\"2.0\">" + noun(u"owl", u"梟") + noun(u"emu", u"鳥") +
                       u"</DictEntryExportData>",
                   nullptr, reports->AsDispatch()),
            S_OK);
  // One report for each of the two entries: the second shows that the import went on after the
  // first was lost. The call itself still succeeds.
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 153}, {3, 153}}));
  // The count is taken through the plain source again, so it comes from the file without the
  // wrapper in between.
  source_ = std::make_shared<TestSource>();
  EXPECT_EQ(Stored(to_), 0u);
}

// An import changes the dictionary for every browsing object over it: their watchers hear of
// it once, after the last entry, as of a change of the whole dictionary; watchers of other
// dictionaries hear nothing.
TEST_F(ExportImportTest, AnImportTellsTheWatchersOfItsDictionaryOnce) {
  // These two objects stay alive during the import, which Import makes through a third one. The
  // event thus has to pass from one browsing object to another over the same dictionary.
  auto over = Manager({to_});
  auto elsewhere = Manager({from_});
  auto watcher = MakeObject<ChangeWatcher>(), unrelated = MakeObject<ChangeWatcher>();
  ASSERT_EQ(over->AddDictionaryWatcher(watcher.Get()), S_OK);
  ASSERT_EQ(elsewhere->AddDictionaryWatcher(unrelated.Get()), S_OK);
  const std::u16string noun =
      u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>owl</Singular></Inflections>"
      u"</Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections><Noun-Base-Form>梟</Noun-Base-Form>"
      u"</Inflections></Language></Entry>";
  ASSERT_EQ(Import(u"<DictEntryExportData version=\"2.0\">" + noun + u"</DictEntryExportData>"), S_OK);
  // Read at once, without waiting: the watcher must have been told by the time Import returns.
  const auto events = watcher->Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, to_);
  // With neither an old nor a new entry, the event names no single entry and stands for the
  // dictionary as a whole.
  EXPECT_FALSE(events[0].hasOld || events[0].hasNew);
  EXPECT_TRUE(unrelated->Events().empty());
  EXPECT_EQ(Stored(to_), 1u);
}

// Clients built elsewhere know the facet by its fixed identifier and call it by dispatch id.
TEST_F(ExportImportTest, TheFacetAnswersItsFixedIdentifierAndDispatchIds) {
  auto m = Manager({from_});
  ComPtr<IDispatch> facet;
  // The identifier is written out here, and so are the dispatch ids below, instead of being taken
  // from the interface header. A change made there would otherwise change the test along with it
  // and go unnoticed.
  ASSERT_EQ(m->QueryInterface(zr::MakeGuid("E9087A99-948E-4E7C-9C7D-4D42AF1729C7"),
                              reinterpret_cast<void**>(facet.GetAddressOf())),
            S_OK);
  const std::pair<const char16_t*, DISPID> members[] = {{u"Export", 801}, {u"Import", 802}, {u"FileSuffix", 803}};
  for (const auto& [name, expected] : members) {
    // GetIDsOfNames takes pointers to writable characters, so each name is copied from its literal
    // first.
    std::u16string text{name};
    LPOLESTR names[] = {text.data()};
    DISPID id = 0;
    EXPECT_EQ(facet->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << zr::Utf16ToUtf8(text);
    EXPECT_EQ(id, expected) << zr::Utf16ToUtf8(text);
  }
  zr::Variant suffix;
  DISPPARAMS none{};
  // Reads the property as a late-bound client does, by number and without arguments. Only the type
  // is checked here; the value is checked through the direct call in CallsWithWrongArgumentsFail.
  ASSERT_EQ(
      facet->Invoke(803, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, suffix.ReleaseAndGetAddressOf(), nullptr, nullptr),
      S_OK);
  EXPECT_EQ(suffix.Get()->vt, VT_BSTR);
}

// A file holds the exchange document in UTF-16 after its byte-order mark (either order), or in
// UTF-8 with or without one; each reads to the same text.
TEST(ExchangeDocumentTest, FilesAreReadInUTF16AndUTF8) {
  const std::u16string text = u"<DictEntryExportData>猫</DictEntryExportData>";
  std::string little = "\xFF\xFE", big = "\xFE\xFF", bare;
  for (char16_t unit : text) {
    // The low byte goes first, then the high one: 猫 is U+732B and gives 2B 73 here, but 73 2B in
    // the big-endian text.
    little += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    big += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    bare += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  const std::string utf8 = zr::Utf16ToUtf8(text);
  // Two cases go beyond the regular forms: UTF-16 in little-endian order without a mark must still
  // be recognised, and a single byte left over at the end is dropped and does not spoil the text.
  const std::pair<const char*, std::string> files[] = {{"UTF-16LE", little},
                                                       {"UTF-16BE", big},
                                                       {"UTF-16LE without a mark", bare},
                                                       {"UTF-8", utf8},
                                                       {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8},
                                                       {"an odd last byte", little + "x"}};
  for (const auto& [name, bytes] : files) EXPECT_EQ(DecodeExchangeDocument(bytes), text) << name;
  EXPECT_EQ(DecodeExchangeDocument(""), u"");
}

// Fault fixed: a lone surrogate (UTF-16) or bytes that are not UTF-8 were imported as U+FFFD,
// changing the headword, with no report. Each such entry is refused with its line and column, as
// other refused entries are; the others are stored.
TEST_F(ExportImportTest, EntriesWithUnreadableCharactersAreRefusedWithTheirLines) {
  auto noun = [](std::u16string_view source) {
    return u"<Entry><Language Name=\"English\"><POS>Noun</POS><Inflections><Singular>" + std::u16string(source) +
           u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
           u"<Noun-Base-Form>猫</Noun-Base-Form></Inflections></Language></Entry>\r\n";
  };
  // What a file with a byte that is not UTF-8 reads as.
  const std::u16string decoded = DecodeExchangeDocument(zr::Utf16ToUtf8(noun(u"bad")).replace(71, 1, "\xC3("));
  // Makes sure that the damage took effect. If the markup before the word changed length, the
  // replaced byte could fall elsewhere and the test would check something else.
  ASSERT_NE(decoded.find(u'\uFFFD'), std::u16string::npos);
  const std::u16string text = u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"2.0\">\r\n" + noun(u"cat") +
                              noun(u"lone\xD800high") + decoded + noun(u"pair\U0001F600ok") + noun(u"dog") +
                              u"</DictEntryExportData>\r\n";
  auto reports = MakeObject<ReportCollector>();
  ASSERT_EQ(Import(text, nullptr, reports->AsDispatch()), S_OK);
  EXPECT_EQ(Stored(to_), 3u);
  EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 105}, {3, 105}}));
  // Columns count from 1 in UTF-16 units. 70 characters of markup come before each word: with
  // "lone" the surrogate is at column 75, and with "b" the replacement character is at 72.
  EXPECT_EQ(reports->Summaries(),
            (std::vector<std::string>{
                "Invalid characters in field. line 4, column 75: a lone surrogate (U+D800), half of a UTF-16 pair",
                "Invalid characters in field. line 5, column 72: U+FFFD, which stands for text that could not be read "
                "(bytes that are not UTF-8)"}));
}

TEST(ExchangeDocumentTest, UnreadableCharactersAreFoundPerChildOfTheRoot) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::string> found;
  } cases[] = {
      {"none", u"<r><a>x</a><b y='z'/></r>", {"", ""}},
      {"in content, after CR LF and CR line ends",
       u"<r>\r\n<a>\r\rx\xDC00</a></r>",
       {"line 4, column 2: a lone surrogate (U+DC00), half of a UTF-16 pair"}},
      {"in an attribute value of a self-closed child",
       u"<r><a/><b n=\"\xD800\"/><c/></r>",
       {"", "line 1, column 14: a lone surrogate (U+D800), half of a UTF-16 pair", ""}},
      {"in a CDATA section",
       u"<r><a><![CDATA[<\uFFFD>]]></a></r>",
       {"line 1, column 17: U+FFFD, which stands for text that could not be read (bytes that are not UTF-8)"}},
      {"a pair is a character", u"<r><a>\U0001F600\U0001F600</a></r>", {""}},
      {"comments and instructions do not count, nor the root; a '>' does not end them",
       u"<r k='\uFFFD'><!--\uFFFD>\uFFFD--><a><?p >\uFFFD?>x</a></r>",
       {""}},
      {"the first of two",
       u"<r><a>\xD800<b>\uFFFD</b></a></r>",
       {"line 1, column 7: a lone surrogate (U+D800), half of a UTF-16 pair"}},
  };
  for (const auto& c : cases) EXPECT_EQ(UnreadableCharactersOfRootChildren(c.text), c.found) << c.what;
}

// Fault fixed: an import that failed said only 0x80040E01. It says why, with the line and column,
// to the error interface and as the call's error information.
TEST_F(ExportImportTest, AFailedImportSaysWhyWithItsLineAndColumn) {
  const std::u16string text =
      u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"2.0\">\r\n<Entry><Language></Entry>\r\n"
      u"</DictEntryExportData>\r\n";
  auto reports = MakeObject<ReportCollector>();
  // Clears what an earlier call may have left on this thread, so the error information read below
  // can only come from this import.
  SetErrorInfo(0, nullptr);
  ASSERT_EQ(Import(text, nullptr, reports->AsDispatch()), XML_E_NOT_WELL_FORMED);
  ASSERT_EQ(reports->Summaries().size(), 1u);
  const std::string said = reports->Summaries()[0];
  EXPECT_TRUE(said.starts_with("the exchange document cannot be read: ")) << said;
  // Only the line is fixed, as the column depends on where the parser notices that Language was
  // never closed.
  EXPECT_NE(said.find("(line 3, column "), std::string::npos) << said;
  ComPtr<IErrorInfo> info;
  // Error information belongs to the thread and is removed by reading it, so it can be fetched
  // just once after the call.
  ASSERT_EQ(GetErrorInfo(0, info.GetAddressOf()), S_OK);
  zr::Bstr description;
  ASSERT_EQ(info->GetDescription(description.ReleaseAndGetAddressOf()), S_OK);
  // Both ways must carry the same sentence, so a caller without an error interface learns as much
  // as one that has it.
  EXPECT_EQ(zr::Utf16ToUtf8(description.Text()), said);
}

TEST_F(ExportImportTest, CallsWithWrongArgumentsFail) {
  auto m = Manager({from_, to_});
  zr::Bstr suffix;
  ASSERT_EQ(m->get_FileSuffix(suffix.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(suffix.Text(), u".xml");

  // A plain VARIANT that borrows the pointer without a reference of its own, so it must not be
  // cleared. It holds one object where the export wants an array.
  VARIANT single;
  VariantInit(&single);
  single.vt = VT_DISPATCH;
  single.pdispVal = static_cast<IDictionaryBrowsing_UDEditing*>(m.Get());
  zr::Bstr text;
  EXPECT_EQ(m->Export(single, nullptr, text.ReleaseAndGetAddressOf()), E_INVALIDARG);
  // The out parameter has to stay null after the failure, so the caller has nothing to free.
  EXPECT_FALSE(text.Get());

  auto progress = MakeObject<ProgressRecorder>();
  // An empty array is valid, unlike the single object above: it gives a document without entries,
  // and Done is still called.
  EXPECT_EQ(Export({}, progress.Get()),
            u"<?xml version=\"1.0\"?>\r\n<DictEntryExportData version=\"1.0\">\r\n</DictEntryExportData>\r\n");
  EXPECT_TRUE(progress->Notes().empty());
  EXPECT_EQ(progress->Ends(), std::vector<LONG>{1});

  auto notDone = MakeObject<ProgressRecorder>();
  // The name is none of the two dictionaries that m was made with. The document is well-formed, so
  // the name alone causes the refusal, and it comes before any call to the progress object.
  zr::Bstr missing{zr::Utf8ToUtf16(dir_ + "/none.zruej")}, body{u"<DictEntryExportData/>"};
  EXPECT_EQ(m->Import(missing.Get(), body.Get(), notDone.Get(), nullptr), E_INVALIDARG);
  EXPECT_TRUE(notDone->Ends().empty());
}

// Documents a user might be handed to harm the machine: each holds a valid entry, and each must
// be refused before anything is read or stored, with no file or network access.
TEST_F(ExportImportTest, HostileDocumentsAreRefusedAndImportNothing) {
  const std::string secret = dir_ + "/secret.txt";
  FILE* file = fopen(secret.c_str(), "w");
  ASSERT_TRUE(file);
  // The content is a word that would make a good headword. If the entity were read, the entry
  // would be complete and stored, and the count would show it.
  fputs("cat", file);
  fclose(file);
  // Listens for the whole test, so a connection made by any of the cases is still known when it is
  // asked about near the end.
  LoopbackListener listener;
  ASSERT_TRUE(listener.Listening());
  const std::u16string http = zr::Utf8ToUtf16(listener.Url("/e"));
  const std::u16string fileUrl = zr::Utf8ToUtf16("file://" + secret);

  // The document type goes between the XML declaration and the root, and source goes into the
  // headword, where it may also be an entity reference or an element.
  auto document = [](std::u16string_view doctype, std::u16string_view source) {
    return u"<?xml version=\"1.0\"?>\r\n" + std::u16string(doctype) +
           u"<DictEntryExportData version=\"1.0\"><Entry><Language Name=\"English\"><POS>Noun</POS><Inflections>"
           u"<Singular>" +
           std::u16string(source) +
           u"</Singular></Inflections></Language><Language Name=\"Japanese\"><POS>Noun</POS><Inflections>"
           u"<Noun-Base-Form>猫</Noun-Base-Form></Inflections></Language></Entry></DictEntryExportData>";
  };
  // The plain document type declares no entities and would be harmless, so the rule under test is
  // that a document type of any kind is refused. The nested entities would grow tenfold at each
  // level: "&d;" stands for 1000 times "lol", 3000 characters.
  const struct {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"external file entity",
       document(u"<!DOCTYPE DictEntryExportData [<!ENTITY e SYSTEM \"" + fileUrl + u"\">]>", u"&e;")},
      {"external http entity",
       document(u"<!DOCTYPE DictEntryExportData [<!ENTITY e SYSTEM \"" + http + u"\">]>", u"&e;")},
      {"external subset", document(u"<!DOCTYPE DictEntryExportData SYSTEM \"" + http + u"\">", u"cat")},
      {"billion laughs",
       document(u"<!DOCTYPE DictEntryExportData [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                u"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>",
                u"&d;")},
      {"plain document type", document(u"<!DOCTYPE DictEntryExportData>", u"cat")},
      {"not well-formed", document(u"", u"cat").substr(0, 120)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto progress = MakeObject<ProgressRecorder>();
    auto reports = MakeObject<ReportCollector>();
    // Only failure is asked for, not a certain code; the report checked below is the same for
    // every case.
    EXPECT_TRUE(FAILED(Import(c.text, progress.Get(), reports->AsDispatch())));
    EXPECT_TRUE(progress->Notes().empty());
    EXPECT_TRUE(progress->Ends().empty());
    EXPECT_EQ(reports->Reports(), (std::vector<std::pair<LONG, LONG>>{{3, 23}}));  // why, in words
    EXPECT_EQ(Stored(to_), 0u);
  }
  // An inclusion is never followed: the source text stays empty and the entry is refused.
  auto reports = MakeObject<ReportCollector>();
  const std::u16string included = document(u"", u"<xi:include href=\"" + fileUrl + u"\" parse=\"text\"/>");
  // Puts the namespace declaration into the root's start tag, without which the prefix xi would be
  // undeclared. The first 23 characters are the XML declaration with its line end, and the 20
  // skipped after them are "<DictEntryExportData", which the inserted text repeats.
  EXPECT_EQ(Import(included.substr(0, 23) + u"<DictEntryExportData xmlns:xi=\"http://www.w3.org/2001/XInclude\"" +
                       included.substr(23 + 20),
                   nullptr, reports->AsDispatch()),
            S_OK);
  EXPECT_EQ(Stored(to_), 0u);
  EXPECT_FALSE(listener.Connected()) << "the import connected to the entity's server";
  // The same entry without the hostile parts is read.
  EXPECT_EQ(Import(document(u"", u"cat")), S_OK);
  EXPECT_EQ(Stored(to_), 1u);
}

// A stored text holding a control character that XML cannot carry still gives a document that
// imports: the character is left out.
TEST_F(ExportImportTest, ControlCharactersNeverMakeADocumentUnreadable) {
  auto from = Manager({from_});
  // XML 1.0 allows none of these three characters, not even as a numeric reference. They stand
  // inside the words, so leaving them out joins the two halves.
  const EntryRow row = {u"Noun",
                        u"",
                        {{u"Singular", u"tab\u0001key"}, {u"Plural", u"tab\u001Fkeys"}},
                        u"Noun Base Form",
                        u"タブ\u0007キー",
                        {},
                        {},
                        {},
                        false,
                        0};
  zr::Bstr name{from_};
  ASSERT_EQ(from->UpdateEntry(name.Get(), nullptr, NewEntry(from.Get(), row).Get(), nullptr), S_OK);
  const std::u16string text = Export(AllEntries(from_), nullptr);
  // Writing the character as a reference would look correct but would make the document ill-formed
  // for the import that follows.
  EXPECT_EQ(text.find(u"&#1;"), std::u16string::npos);
  ASSERT_EQ(Import(text), S_OK);
  const std::vector<ComPtr<IDispatch>> stored = AllEntries(to_);
  ASSERT_EQ(stored.size(), 1u);
  const std::string description = Describe(stored[0].Get());
  // The character is removed and nothing takes its place: "tab", U+0001, "key" comes back as
  // "tabkey", so this is a round trip that does change the text.
  EXPECT_NE(description.find("Singular=tabkey"), std::string::npos) << description;
  EXPECT_NE(description.find("Noun Base Form=タブキー"), std::string::npos) << description;
}

}  // namespace
