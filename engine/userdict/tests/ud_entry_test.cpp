// The user-dictionary entry record: checks with their field and error codes, stored form,
// clean-up, key texts and order.
#include "engine/userdict/ud_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "platform/kernel/file_errors.h"
#include "engine/userdict/multi_stream_file.h"
#include "engine/userdict/tests/entry_fixtures.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

// Fills the postpositions the subtype needs: one for 1, 3, 6, 8 and 9, two for 2 and 4, none for 5
// and 7. Cases that expect no report on field 12 rely on this. Whether form0 has enough words for
// the subtype is up to the caller.
UDEntryInOSS_EX Verb(int subtype, std::u16string form0) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(4);
  entry.SetVerbSubtype(subtype);
  entry.SetSourceInflection(0, form0);
  entry.SetTranslation(u"走る");
  if (subtype == 1 || subtype == 3 || subtype == 9 || subtype == 6 || subtype == 8) entry.SetPostposition(0, u"を");
  if (subtype == 2 || subtype == 4) {
    entry.SetPostposition(0, u"を");
    entry.SetPostposition(1, u"に");
  }
  return entry;
}

using Report = std::tuple<int, int, int, std::string>;

// A set makes the order of the checks irrelevant and keeps equal reports once. A null text is
// stored as an empty one, so the two cannot be told apart here.
class Recorder : public UDEntryInOSS_EX::ErrorCallback {
 public:
  void ReportError(int field, int error, int index, const char* text) override {
    reports.insert({field, error, index, text ? text : ""});
  }
  std::set<Report> reports;
};

struct ValidationCase {
  const char* name;
  std::function<UDEntryInOSS_EX()> make;
  std::set<Report> expected;  // empty: the entry is valid
};

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

// Each expected tuple is field, error, index and text, and the sets are compared whole, so an
// extra report fails a case too. That is why follow-on errors are listed: a subtype that does not
// fit also brings error 10 on the translation, field 10.
TEST(UDEntryValidation, ReportsEachFieldAndErrorCode) {
  const ValidationCase cases[] = {
      {"valid noun", [] { return Noun(); }, {}},
      {"valid transitive verb", [] { return Verb(1, u"run"); }, {}},
      {"part of speech out of range",
       [] {
         // The setter stores 9 without complaint; the range is checked in Validate, which goes on
         // after the first error. The filled headword is then reported both as 7, like a missing
         // one, and as 18, like a form beyond the allowed count.
         UDEntryInOSS_EX e = Noun();
         e.SetPartOfSpeech(9);
         return e;
       },
       {{1, 11, 0, ""}, {8, 7, 0, ""}, {8, 18, 0, ""}, {10, 10, 0, ""}}},
      {"verb subtype out of range",
       [] {
         UDEntryInOSS_EX e = Verb(1, u"run");
         e.SetVerbSubtype(10);
         e.SetPostposition(0, u"");
         return e;
       },
       {{2, 11, 0, ""}, {10, 10, 0, ""}}},
      {"verb subtype on a noun",
       [] {
         // A subtype on the wrong part of speech has its own error for each kind: 15 for verb, 16
         // for preposition, 17 for adjective. Error 11 marks a value out of range, which includes
         // the unset subtype of a preposition or adjective.
         UDEntryInOSS_EX e = Noun();
         e.SetVerbSubtype(1);
         return e;
       },
       {{2, 15, 0, ""}, {10, 10, 0, ""}}},
      {"required postposition missing",
       [] {
         UDEntryInOSS_EX e = Verb(1, u"run");
         e.SetPostposition(0, u"");
         return e;
       },
       {{12, 12, 0, ""}}},
      {"postposition where none is allowed",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetPostposition(1, u"に");
         return e;
       },
       {{12, 14, 1, ""}}},
      {"preposition without subtype",
       [] {
         UDEntryInOSS_EX e;
         e.SetPartOfSpeech(6);
         e.SetSourceInflection(0, u"over");
         e.SetTranslation(u"上");
         return e;
       },
       {{3, 11, 0, ""}, {10, 10, 0, ""}}},
      {"preposition subtype on a noun",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetPrepositionSubtype(1);
         return e;
       },
       {{3, 16, 0, ""}, {10, 10, 0, ""}}},
      {"adjective without subtype",
       [] {
         UDEntryInOSS_EX e;
         e.SetPartOfSpeech(1);
         e.SetSourceInflection(0, u"red");
         e.SetTranslation(u"赤い");
         return e;
       },
       {{4, 11, 0, ""}, {10, 10, 0, ""}}},
      {"adjective subtype on a noun",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetAdjectiveSubtype(1);
         return e;
       },
       {{4, 17, 0, ""}, {10, 10, 0, ""}}},
      {"always-use value out of range",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetPreferredPOS(3);
         return e;
       },
       {{5, 11, 0, ""}}},
      {"no source inflection", [] { return Noun(u""); }, {{8, 7, 0, ""}}},
      {"double-byte character in the headword", [] { return Noun(u"c猫t"); }, {{8, 4, 0, ""}}},
      {"headword word longer than 80 bytes", [] { return Noun(Repeat(u'a', 81)); }, {{8, 5, 0, ""}}},
      {"headword of more than 255 words",
       [] {
         std::u16string words;
         // Gives 256 words, one above the limit of 255. One-letter words stay far below the 80
         // bytes allowed per word, so error 5 does not join in.
         for (int i = 0; i < 256; ++i) words += u"a ";
         return Noun(words);
       },
       {{8, 6, 0, ""}}},
      {"translation missing", [] { return Noun(u"cat", u""); }, {{10, 8, 0, ""}}},
      {"translation longer than 1023 characters",
       [] { return Noun(u"cat", Repeat(u'猫', 1024)); },
       {{10, 9, 0, ""}, {10, 10, 0, ""}}},
      {"translation that cannot be a verb",
       [] {
         UDEntryInOSS_EX e = Verb(5, u"purr");
         e.SetTranslation(u"猫");
         return e;
       },
       {{10, 10, 0, ""}}},
      {"noun with a third source inflection",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetSourceInflection(2, u"cats");
         return e;
       },
       {{8, 18, 2, ""}}},
      {"semantic slot beyond the allowed count",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetSemanticSlot(1, u"human");
         return e;
       },
       {{9, 19, 1, ""}}},
      {"unknown semantic label",
       [] {
         UDEntryInOSS_EX e = Noun();
         e.SetSemanticSlot(0, u"nonsense");
         return e;
       },
       {{9, 20, 0, "nonsense"}}},
      {"translation pattern on an adverb",
       [] {
         UDEntryInOSS_EX e;
         e.SetPartOfSpeech(2);
         e.SetSourceInflection(0, u"fast");
         e.SetTranslation(u"速く");
         e.SetTranslationPattern(u"速く");
         return e;
       },
       {{11, 22, 0, ""}, {11, 23, 0, ""}}},
      {"translation pattern longer than 1039 characters",
       [] {
         // Subtype 5 needs no postposition, which leaves only the pattern to complain about. Error
         // 9 means too long for the translation as well; the field, 10 or 11, tells them apart,
         // and so do the limits of 1023 and 1039 characters.
         UDEntryInOSS_EX e = Verb(5, u"purr");
         e.SetTranslationPattern(Repeat(u'a', 1040));
         return e;
       },
       {{11, 9, 0, ""}, {11, 23, 0, ""}}},
      {"adjective with a preposition of one word",
       [] {
         UDEntryInOSS_EX e;
         e.SetPartOfSpeech(1);
         e.SetAdjectiveSubtype(2);
         e.SetSourceInflection(0, u"fond");
         e.SetTranslation(u"赤い");
         e.SetPostposition(0, u"が");
         return e;
       },
       {{8, 1, 0, ""}}},
      {"first verb form with too few words", [] { return Verb(3, u"give"); }, {{8, 3, 0, ""}}},
      {"later verb form with one word",
       [] {
         UDEntryInOSS_EX e = Verb(3, u"give up");
         // The first form has its two words and passes, so the report names index 2 and error 2.
         // Error 3 is kept for a first form that is too short, as in the case before.
         e.SetSourceInflection(2, u"given");
         return e;
       },
       {{8, 2, 2, ""}}},
      {"later verb form with another particle",
       [] {
         UDEntryInOSS_EX e = Verb(8, u"get on with");
         // Both forms have three words, so the count is right; "off" in place of "on" is what
         // brings error 2.
         e.SetSourceInflection(1, u"got off with");
         return e;
       },
       {{8, 2, 1, ""}}},
      {"intransitive with particle passes with one word", [] { return Verb(7, u"run"); }, {}},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.name);
    UDEntryInOSS_EX entry = c.make();
    Recorder recorder;
    EXPECT_EQ(entry.Validate(&recorder), c.expected.empty());
    EXPECT_EQ(recorder.reports, c.expected);
  }
}

// Ten labels go into one slot, and the report carries the limit as its text, "8". Only this report
// is looked up, so others may come with it.
TEST(UDEntryValidation, MoreThanEightLabelsReportTheLimit) {
  UDEntryInOSS_EX entry = Noun();
  entry.SetSemanticSlot(0, u"abstract action animate artifact business cognition communication document entity food");
  Recorder recorder;
  entry.Validate(&recorder);
  EXPECT_TRUE(recorder.reports.count({9, 21, 0, "8"})) << recorder.reports.size();
}

TEST(UDEntryValidation, APassedEntryIsNotCheckedAgainUntilItChanges) {
  UDEntryInOSS_EX entry = Noun();
  Recorder recorder;
  // The entry has to pass first: the setter below must undo the remembered pass, or the next call
  // would accept an entry without a translation.
  ASSERT_TRUE(entry.Validate(&recorder));
  entry.SetTranslation(u"");
  EXPECT_FALSE(entry.Validate(&recorder));
  size_t reported = recorder.reports.size();
  EXPECT_GT(reported, 0u);
  // Emptied because the set would swallow the same reports coming a second time.
  recorder.reports.clear();
  EXPECT_FALSE(entry.Validate(&recorder));  // a failed entry reports again
  EXPECT_EQ(recorder.reports.size(), reported);
}

// Writes `bytes` as a new stream and selects it for reading.
MultiStreamFile::StreamId StoreBytes(MultiStreamFile& file, const std::string& bytes) {
  auto s = file.CreateStream();
  file.Write(bytes.data(), bytes.size());
  // The write went to the stream just created; selecting it afterwards lets the following Read
  // start at the first byte.
  file.SelectStream(s);
  return s;
}

TEST(UDEntryStoredForm, RoundTripsEveryFieldThroughAStream) {
  zr::testing::TempFolder folder;
  MultiStreamFile file(1, folder.Path("entries"), true);
  UDEntryInOSS_EX entry = Verb(2, u"run into");
  entry.SetSourceInflection(1, u"ran into");
  entry.SetSemanticSlot(0, u"human");
  entry.SetTranslationPattern(u"走る");
  entry.SetInflectionWeight(1, -7);
  entry.SetInflectionWeightFlags(1, 0x0B);
  entry.SetPreferredPOS(2);
  entry.SetPostposition(1, u"\U0001F600");  // a surrogate pair survives
  StoreBytes(file, entry.Serialize());
  UDEntryInOSS_EX read;
  read.Read(file);
  EXPECT_TRUE(read.Equals(entry));
  // Equals leaves the weights out, so they are compared one by one; -7 shows that the sign
  // survives.
  EXPECT_EQ(read.InflectionWeight(1), -7);
  EXPECT_EQ(read.InflectionWeightFlags(1), 0x0B);
  EXPECT_EQ(read.PreferredPOS(), 2);
  EXPECT_EQ(read.Postposition(1), u"\U0001F600");
}

// The fixed part ends with the part of speech at offset 44 and the verb subtype at 45. The twelve
// zero bytes end twelve empty texts: 5 source inflections, 3 semantic slots, the translation, its
// pattern and 2 postpositions.
TEST(UDEntryStoredForm, AnEmptyEntryIsTheFixedPartAndTwelveZeroBytes) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(4);
  entry.SetVerbSubtype(9);
  std::string bytes = entry.Serialize();
  ASSERT_EQ(bytes.size(), 46u + 12u);
  EXPECT_EQ(bytes[44], 4);
  EXPECT_EQ(bytes[45], 9);
  EXPECT_EQ(bytes.substr(46), std::string(12, '\0'));
}

TEST(UDEntryStoredForm, DamagedRecordsRaiseTheirErrors) {
  zr::testing::TempFolder folder;
  MultiStreamFile file(1, folder.Path("entries"), true);
  std::string good = Noun().Serialize();

  std::string badPOS = good;
  // One above the highest part of speech, 7. A value out of range raises CorruptUDFile, as does
  // the preferred part of speech at offset 40 when it is 3, while bytes that run out raise
  // UDEntryBadFormatException.
  badPOS[44] = 8;
  StoreBytes(file, badPOS);
  EXPECT_THROW(UDEntryInOSS_EX().Read(file), CorruptUDFile);

  std::string badPreferred = good;
  badPreferred[40] = 3;
  StoreBytes(file, badPreferred);
  EXPECT_THROW(UDEntryInOSS_EX().Read(file), CorruptUDFile);

  // Cuts the record inside its fixed part of 46 bytes, before any text begins.
  StoreBytes(file, good.substr(0, 30));
  EXPECT_THROW(UDEntryInOSS_EX().Read(file), UDEntryBadFormatException);

  StoreBytes(file, good.substr(0, good.size() - 1));  // the last text has no terminator
  EXPECT_THROW(UDEntryInOSS_EX().Read(file), UDEntryBadFormatException);
}

TEST(UDEntryStoredForm, ReadsLooseUtf8AsItsRulesSay) {
  zr::testing::TempFolder folder;
  MultiStreamFile file(1, folder.Path("entries"), true);
  std::string bytes = Noun().Serialize().substr(0, 46);
  // The literal is split because a hex escape takes in all hex digits that follow: \x80 written
  // directly before the a would be read as one longer escape.
  bytes += std::string(
               "\x80"
               "a"
               "\xF0\x9F\x98\x80"
               "\xE7\x8C",
               9) +
           '\0';  // stray, 4-byte, cut short
  bytes += std::string(11, '\0');
  StoreBytes(file, bytes);
  UDEntryInOSS_EX read;
  read.Read(file);
  // The stray byte 0x80 is kept as U+0080 and the a as itself; the 4-byte sequence and the cut one
  // leave a single U+FFFD between them.
  EXPECT_EQ(read.SourceInflection(0), u"\u0080a\uFFFD");
}

// The setters take all of this unchecked, and Normalize brings it in line with the noun. Runs of
// blanks shrink to one space and the ends are trimmed, U+3000 included. Form 3 goes together with
// its weight, since a noun has two forms, and the verb subtype returns to 0.
TEST(UDEntryNormalize, CleansTextsAndDropsWhatTheCodesDoNotAllow) {
  UDEntryInOSS_EX entry = Noun(u"  big \t cat  ", u"\u3000猫 ");
  entry.SetSourceInflection(3, u"cats");
  entry.SetInflectionWeight(3, 5);
  entry.SetVerbSubtype(2);
  entry.SetSemanticSlot(2, u"human");
  entry.SetTranslationPattern(u"猫");
  entry.SetPostposition(0, u"を");
  entry.Normalize();
  EXPECT_EQ(entry.SourceInflection(0), u"big cat");
  EXPECT_EQ(entry.SourceInflection(3), u"");
  EXPECT_EQ(entry.InflectionWeight(3), 0);
  EXPECT_EQ(entry.Translation(), u"猫");
  EXPECT_EQ(entry.VerbSubtype(), 0);
  EXPECT_EQ(entry.SemanticSlot(2), u"");
  EXPECT_EQ(entry.TranslationPattern(), u"");
  EXPECT_EQ(entry.Postposition(0), u"");
  EXPECT_TRUE(entry.Validate(nullptr));
}

// A translation that inflects in more than one way fails until a pattern settles it. One with a
// single form takes none, so FillInPattern clears whatever is there, be it a word like "Unknown"
// or a real form.
TEST(UDEntryFillInPattern, GivesAnAmbiguousTranslationItsFirstFormAndClearsAStrayOne) {
  UDEntryInOSS_EX eat = Verb(5, u"eat");
  eat.SetTranslation(u"食べる");  // more than one way to inflect it
  EXPECT_FALSE(eat.Validate(nullptr));
  eat.FillInPattern();
  EXPECT_FALSE(eat.TranslationPattern().empty());
  EXPECT_TRUE(eat.Validate(nullptr));

  UDEntryInOSS_EX run = Verb(5, u"run");
  run.SetTranslationPattern(u"Unknown");
  run.FillInPattern();
  EXPECT_EQ(run.TranslationPattern(), u"");
  run.SetTranslationPattern(u"走れ");
  run.FillInPattern();  // a translation with one form takes no pattern
  EXPECT_EQ(run.TranslationPattern(), u"");
  EXPECT_TRUE(run.Validate(nullptr));
}

// Subtype 8 drops two trailing words and subtype 3 drops one, but a lone "give" stays, so the key
// does not become empty. Subtype 7 and nouns keep their whole text.
TEST(UDEntryKeyText, DropsTheTrailingWordsOfTheSubtype) {
  EXPECT_EQ(Verb(8, u"get on with").KeyText(0), u"get");
  EXPECT_EQ(Verb(3, u"give").KeyText(0), u"give");
  EXPECT_EQ(Verb(3, u"give up").KeyText(0), u"give");
  EXPECT_EQ(Verb(7, u"run away").KeyText(0), u"run away");
  EXPECT_EQ(Noun(u"big cat").KeyText(0), u"big cat");
}

// Case counts only between headwords that are otherwise the same: "apple" comes before "Banana"
// although a capital B has the lower character code. Learned weights take no part, so entries that
// differ only there compare as 0.
TEST(UDEntryOrder, HeadwordsWithoutCaseFirstThenCapitalsFirst) {
  EXPECT_LT(CompareEntries(Noun(u"Apple"), Noun(u"apple")), 0);
  EXPECT_LT(CompareEntries(Noun(u"apple"), Noun(u"Banana")), 0);
  // The headwords are equal, so the translation decides: ネ is U+30CD and 猫 is U+732B.
  EXPECT_LT(CompareEntries(Noun(u"cat", u"ネコ"), Noun(u"cat", u"猫")), 0);
  UDEntryInOSS_EX weighted = Noun();
  weighted.SetInflectionWeight(0, 99);
  EXPECT_EQ(CompareEntries(weighted, Noun()), 0);
  EXPECT_TRUE(weighted.Equals(Noun()));
  UDEntryInOSS_EX verb = Verb(5, u"cat");
  EXPECT_GT(CompareEntries(verb, Noun()), 0);  // part of speech after the headword
  UDEntryInOSS_EX labelled = Noun();
  labelled.SetSemanticSlot(0, u"animal");
  EXPECT_GT(CompareEntries(labelled, Noun()), 0);  // an empty slot sorts first
}

}  // namespace
