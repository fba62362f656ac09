// Tests of the romaji and kana conversions.
#include "engine/common/romaji.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/common/tests/sjis_literal.h"

namespace zr {
namespace {

using testing::Sjis;

TEST(RomajiToKana, ConvertsTheEnginesScheme) {
  struct Case {
    const char* romaji;
    const char8_t* kana;
  };
  const Case cases[] = {
      {"kamo", u8"かも"},
      {"ar-i-maseN", u8"ありません"},
      {"kya", u8"きゃ"},
      {"sitaQte", u8"したって"},
      {"tuti", u8"つち"},
      {"hu", u8"ふ"},
      {"zi di du", u8"じぢづ"},
      {"-wo", u8"を"},
      {"w-o", u8"お"},
      {"kaw-u", u8"かう"},
      {"sya syu syo", u8"しゃしゅしょ"},
      {"AIUEO", u8"ぁぃぅぇぉ"},
      {"dakedeha ar-i-maseN", u8"だけではありません"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RomajiToJapaneseString(c.romaji), Sjis(c.kana)) << c.romaji;
  }
}

TEST(RomajiToKana, CopiesBracedTextKanjiAndUnknownRomaji) {
  EXPECT_EQ(RomajiToJapaneseString(Sjis(u8"{書}i-ta").c_str()), Sjis(u8"書いた"));
  EXPECT_EQ(RomajiToJapaneseString("{IBM}no"), "IBM" + Sjis(u8"の"));
  EXPECT_EQ(RomajiToJapaneseString("{zxjOPENQ}ka"), Sjis(u8"か")) << "a braced pseudo-word is skipped";
  EXPECT_EQ(RomajiToJapaneseString("{ka"), "{" + Sjis(u8"か")) << "an unclosed brace is an ordinary character";
  EXPECT_EQ(RomajiToJapaneseString(Sjis(u8"漢ka字").c_str()), Sjis(u8"漢か字"));
  EXPECT_EQ(RomajiToJapaneseString("vu"), "v" + Sjis(u8"う")) << "v is not in the table and waits for nothing";
  EXPECT_EQ(RomajiToJapaneseString("ka1"), Sjis(u8"か") + "1");
  // A backslash trail byte inside a braced group does not end it early.
  EXPECT_EQ(RomajiToJapaneseString("{\x83\x5C}ka"), "\x83\x5C" + Sjis(u8"か"));
}

TEST(RomajiReader, KeepsPendingConsonantsForTheNextText) {
  RomajiReader reader(false);
  reader.Feed("kak");
  EXPECT_EQ(reader.output(), Sjis(u8"か"));
  EXPECT_EQ(reader.PendingText(), "k");
  reader.Feed("i");
  EXPECT_EQ(reader.output(), Sjis(u8"かき"));

  RomajiReader two(false);
  two.Feed("ky");
  EXPECT_EQ(two.PendingText(), "") << "two pending letters are not shown";
  EXPECT_EQ(RomajiToJapaneseString("kak", true), Sjis(u8"か") + "k");
}

// A verb's stem ends one text and its ending begins the next (the inflection rules write the
// form's ending into the node after the word): the letters join as across a hyphen, so the
// volitional of a w-verb is お, never the object particle を, and the other rows read as usual.
TEST(RomajiReader, JoinsAStemPendingFromTheLastTextAsAfterAHyphen) {
  const struct {
    const char8_t* stem;
    const char* ending;
    const char8_t* expected;
  } cases[] = {
      {u8"{買}w", "ou", u8"買おう"},          {u8"{会}w", "ou", u8"会おう"},
      {u8"{買}w", "ana", u8"買わな"},         {u8"{買}w", "imasyou", u8"買いましょう"},
      {u8"{話}s", "ou", u8"話そう"},          {u8"{待}t", "ou", u8"待とう"},
      {u8"{書}k", "imasita", u8"書きました"},
  };
  for (const auto& c : cases) {
    RomajiReader reader(false);
    reader.Feed(Sjis(c.stem).c_str());
    reader.Feed(c.ending);
    reader.FlushPending();
    EXPECT_EQ(reader.output(), Sjis(c.expected)) << c.ending;
  }
  // The object particle is written whole in one text and stays を.
  RomajiReader particle(false);
  particle.Feed(Sjis(u8"{りんご}").c_str());
  particle.Feed("-wo");
  EXPECT_EQ(particle.output(), Sjis(u8"りんごを"));
}

TEST(RomajiReader, FlushPendingEndsTheLastSyllable) {
  const struct {
    const char* text;
    const char8_t* expected;
    size_t added;
  } cases[] = {
      {"kak", u8"かk", 1},     // a final consonant waits for a letter that never comes
      {"kaQt", u8"かっt", 1},  // no kana: the letter as written
      {"kaky", u8"かky", 2},
      {"ka", u8"か", 0},  // nothing pending
  };
  for (const auto& c : cases) {
    RomajiReader reader(false);
    reader.Feed(c.text);
    EXPECT_EQ(reader.FlushPending(), c.added) << c.text;
    EXPECT_EQ(reader.output(), Sjis(c.expected)) << c.text;
    EXPECT_EQ(reader.FlushPending(), 0u) << c.text;
  }
}

TEST(RomajiReader, AcceptanceRules) {
  RomajiReader reader(true);
  EXPECT_EQ(reader.AppendText("  ab"), 2u);
  EXPECT_EQ(reader.AppendText(" c"), 2u) << "leading spaces are dropped only while the output is empty";
  EXPECT_EQ(reader.Feed("zxjOPENQ"), 0u);
  EXPECT_EQ(reader.AppendText("\x81\x61"), 2u);
  EXPECT_EQ(reader.AppendText("\x81\x61"), 0u) << "a second double bar collapses into the first";
  EXPECT_EQ(reader.AppendText("x"), 1u);
  EXPECT_EQ(reader.AppendText("\x81\x61"), 2u);
  EXPECT_EQ(reader.output(), "ab c\x81\x61x\x81\x61");
  EXPECT_EQ(reader.acceptedBytes(), 9);

  std::unique_ptr<char[]> copy(RomajiToJapanese("ka"));
  EXPECT_STREQ(copy.get(), Sjis(u8"か").c_str());
}

TEST(KanaToRomaji, RecordsTheInputOffsetOfEachCharacter) {
  RomajiWithPositions r = KanaToRomajiWithPositions(Sjis(u8"きゃ").c_str());
  EXPECT_EQ(r.romaji, "kia");
  EXPECT_EQ(r.positions, (std::vector<uint16_t>{0, 0, 2}));

  r = KanaToRomajiWithPositions(Sjis(u8"書いてイーa").c_str());
  EXPECT_EQ(r.romaji, Sjis(u8"書") + "itei:a");
  EXPECT_EQ(r.positions, (std::vector<uint16_t>{0, 0, 2, 4, 0, 6, 8, 10}));

  EXPECT_EQ(KanaToRomaji(Sjis(u8"ヴァッンーヵヶャ").c_str()), "vuAQN:KAKEYA");
  EXPECT_EQ(KanaToRomaji(Sjis(u8"ゐ。").c_str()), Sjis(u8"ゐ。")) << "characters without a row are copied";
}

// Every reachable hiragana row, romanised and read back, gives the same kana; katakana give
// the hiragana of the same sound. The small ya/yu/yo (romanised as plain vowels) and the rows
// that are never reached are left out.
TEST(KanaTables, EveryKanaRoundTrips) {
  int checked = 0;
  for (const KanaRomajiRow& row : HiraganaRomajiTable) {
    if (RomajiOfKana(row.kana) != row.romaji) continue;  // a later duplicate row
    std::string romaji = row.romaji;
    if (romaji == "a" || romaji == "u" || romaji == "o") {
      if (std::string(row.kana) != Sjis(u8"あ") && std::string(row.kana) != Sjis(u8"う") &&
          std::string(row.kana) != Sjis(u8"お")) {
        continue;  // small ya, yu, yo
      }
    }
    EXPECT_EQ(RomajiToJapaneseString(KanaToRomaji(row.kana).c_str()), row.kana) << romaji;
    ++checked;
  }
  EXPECT_EQ(checked, 77);

  for (const KanaRomajiRow& row : KatakanaRomajiTable) {
    if (RomajiOfKana(row.kana) != row.romaji) continue;
    const char* kana = KanaOfRomaji(row.romaji);
    if (kana == nullptr) continue;  // vu, KA, KE, YA, YU, YO, WA and the long-vowel mark
    // The katakana at 0x8340 + n has its hiragana at 0x829F + n (n < 0x3F) or 0x82A0 + n.
    unsigned char trail = static_cast<unsigned char>(row.kana[1]);
    int n = trail - 0x40 - (trail > 0x7F ? 1 : 0);
    std::string hiragana = {'\x82', static_cast<char>(0x9F + n)};
    EXPECT_EQ(std::string(kana), hiragana) << row.romaji;
  }
  for (const RomajiKanaRow& row : RomajiKanaTable) {
    EXPECT_EQ(RomajiToJapaneseString(row.romaji), row.kana) << row.romaji;
  }
}

TEST(RomanisedNames, HepburnNamesBecomeKatakanaAndOtherWordsNothing) {
  struct Case {
    const char* word;
    const char8_t* katakana;  // empty: not a romanised name
  };
  const Case cases[] = {
      {"Takeo", u8"タケオ"},
      {"Murata", u8"ムラタ"},
      {"Hattori", u8"ハットリ"},
      {"Yokkun", u8"ヨックン"},
      {"Kenji", u8"ケンジ"},
      {"Shimbashi", u8"シンバシ"},
      {"Chiyoko", u8"チヨコ"},
      {"Tsutomu", u8"ツトム"},
      {"Fukuoka", u8"フクオカ"},
      {"Ryouta", u8"リョウタ"},
      {"Kotchi", u8"コッチ"},
      {"Shinnosuke", u8"シンノスケ"},
      {"Hakodate", u8"ハコダテ"},
      // English names, other schemes, acronyms and lower-case words stay as they are.
      {"Mike", u8""},
      {"Kate", u8""},
      {"Shane", u8""},
      {"Blackie", u8""},
      {"Tina", u8""},
      {"Sizuka", u8""},
      {"NASA", u8""},
      {"takeo", u8""},
      {"Bob", u8""},
      {"McDonald", u8""},
      {"K", u8""},
      {"Tokyo2", u8""},
      {"", u8""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KatakanaOfRomanisedName(c.word), Sjis(c.katakana)) << c.word;
  }
}

}  // namespace
}  // namespace zr
