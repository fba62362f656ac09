// Case frames of user-dictionary entries and the particle lists offered for their postpositions.
#include "engine/userdict/ud_case_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/romaji.h"

namespace {

// Gives the particle in Shift-JIS, the encoding in which the particle lists are compared; "wo"
// becomes the bytes 82 F0.
std::string Kana(const char* romanised) { return zr::RomajiToJapaneseString(romanised, false); }

// The second field of the key stays 0 here. Key(1, 0, 0, 2) is {1, 0, 0, 0, 2}, an adjective of
// subtype 2; a row that needs the second field writes out the whole key.
UDGrammarKey Key(int32_t pos, int32_t verb = 0, int32_t preposition = 0, int32_t adjective = 0) {
  return UDGrammarKey{pos, 0, verb, preposition, adjective};
}

// The particle picks the case mark: wo gives Acc, ga gives Nom, others such as ni give PostP. Two
// particles give two noun phrases with (?ADVP*) between them, subtypes with a preposition add
// (PREP :=DEL03) at the end, and reporting verbs get an NCOMP instead of a noun phrase. Kinds
// without a rule give an empty frame, even when a particle is passed.
TEST(UDCaseFrames, RulesFormatTheEntrysPostpositions) {
  struct Case {
    const char* name;
    UDGrammarKey key;
    std::vector<std::string> particles;
    std::string frame;
  };
  const Case cases[] = {
      {"VT with wo", Key(4, 1), {Kana("wo")}, "(NP* :+wo:Acc)"},
      {"VT with ni", Key(4, 1), {Kana("ni")}, "(NP* :+ni:PostP)"},
      {"VT_part with ga", Key(4, 3), {Kana("ga")}, "(NP* :+ga:Nom)"},
      {"VT_prep in the order given",
       Key(4, 2),
       {Kana("wo"), Kana("ni")},
       "(NP* :+wo:Acc) (?ADVP*) (NP* :+ni:PostP) (PREP :=DEL03)"},
      {"VI_prep", Key(4, 6), {Kana("ni")}, "(NP* :+ni:PostP) (PREP :=DEL03)"},
      {"Adj_prep", Key(1, 0, 0, 2), {Kana("ni")}, "(NP* :+ni:PostP) (PREP :=DEL03)"},
      {"VReporting with koto-wo", Key(4, 9), {Kana("koto-wo")}, "(NCOMP :=koto-wo:Acc)"},
      {"VReporting with to", Key(4, 9), {Kana("to")}, "(NCOMP :=to:PostP)"},
      {"a particle with a bracket counts as wo", Key(4, 1), {"<x>"}, "(NP* :+wo:Acc)"},
      {"a kanji particle is kept in brackets", Key(4, 1), {"\x8F\xE3"}, "(NP* :+wo<\x8F\xE3>:PostP)"},
      {"noun with stray subtypes", UDGrammarKey{3, 2, 4, 1, 2}, {}, ""},
      {"adverb", Key(2), {}, ""},
      {"conjunction", Key(5), {}, ""},
      {"adverbish preposition", Key(6, 0, 2), {}, ""},
      {"prepositional phrase", Key(7), {}, ""},
      {"Adj_plain", Key(1, 0, 0, 1), {}, ""},
      {"VI", Key(4, 5), {}, ""},
      {"VI_part", Key(4, 7), {}, ""},
      {"a verb without subtype has no rule", Key(4, 0), {Kana("wo")}, ""},
      {"a missing particle counts as empty", Key(4, 1), {}, "(NP* :+:PostP)"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildUserDictionaryCaseFrame(c.key, c.particles), c.frame) << c.name;
}

TEST(UDCaseFrames, ParticleListsFollowTheKindOfEntry) {
  // The vectors are compared element by element, so the order of the particles counts as well as
  // their presence.
  const std::vector<std::string> general = {Kana("wo"), Kana("ni"),   Kana("kara"), Kana("to"), Kana("de"),
                                            Kana("he"), Kana("made"), Kana("yori"), Kana("no"), Kana("ga")};
  const std::vector<std::string> reporting = {Kana("to"), Kana("koto-wo"), Kana("koto-nituite")};
  struct Case {
    UDGrammarKey key;
    const std::vector<std::string>* expected;
  };
  const std::vector<std::string> none;
  // Verb subtype 0 is offered the general list, although the frame test above expects no frame for
  // it. Intransitive verbs without a preposition, plain adjectives and nouns are offered nothing.
  const Case cases[] = {{Key(4, 6), &general},    {Key(4, 0), &general},   {Key(4, 5), &none},
                        {Key(4, 7), &none},       {Key(4, 9), &reporting}, {Key(1, 0, 0, 2), &general},
                        {Key(1, 0, 0, 1), &none}, {Key(3), &none}};
  // The message shows only part of speech and verb subtype, so both adjective rows print as "1/0".
  for (const Case& c : cases)
    EXPECT_EQ(ChooseParticleList(c.key), *c.expected) << c.key.grossPOS << "/" << c.key.verbSubtype;
  // The expected lists are built with Kana, so this fixed byte pair ties them to real Shift-JIS.
  EXPECT_EQ(general[0], "\x82\xF0");  // を
}

}  // namespace
