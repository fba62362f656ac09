// Selectional-restriction scoring over a small hierarchy with the fixed rows.
#include "engine/parser/selectional_scoring.h"

#include "engine/parser/feature_spec_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/parser/tests/grammar_fixture.h"

namespace zr {
namespace {

// Row numbers in the atom tables, which have 494 rows. Hierarchy() gives kStative, kIdiom and
// kIdiom1 no ancestor list, and some expected scores and intersections depend on that.
enum : int16_t {
  kAll = 44,
  kAnimate = 49,
  kAny = 50,
  kStative = 72,
  kDospeak = 151,
  kEntity = 163,
  kFood = 174,
  kHuman = 198,
  kIdiom = 203,
  kIdiom1 = 204,
  kInanimate = 217,
  kPlace = 325,
  kReflex = 356
};

// all > entity > {inanimate > {place, food}, animate > human (~dospeak 59.4)}; any, dospeak,
// reflex below all.
SemanticTables Hierarchy() {
  SemanticTableData s;
  s.atoms.resize(494);
  s.depths.resize(494);
  // Each atom points to the depth row of the same number and that row names the atom back. Row 0
  // stays empty because the loader refuses a table that uses it.
  for (uint16_t a = 1; a < 494; ++a) s.atoms[a].depthIndex = s.depths[a].atom = a;
  // firstAncestor must be read before the insert, while the size of the shared array is still the
  // place where this list will begin. kAll takes entry 0, kAny entries 1 and 2, and kAnimate
  // starts at 3.
  auto add = [&](uint16_t atom, int16_t depth, std::vector<AncestorEntry> list) {
    s.depths[atom].depth = depth;
    s.atoms[atom].firstAncestor = static_cast<uint16_t>(s.ancestors.size());
    s.atoms[atom].ancestorCount = static_cast<uint16_t>(list.size());
    s.ancestors.insert(s.ancestors.end(), list.begin(), list.end());
  };
  // Each list is sorted by atom number and includes the atom itself, as the loader demands. The
  // order of the calls does not matter, since each atom stores its own start.
  add(kAll, 0, {{kAll, 0, 0}});
  add(kAny, 10, {{kAll, 0, 0}, {kAny, 0, 10}});
  add(kAnimate, 20, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kEntity, 0, 1}});
  add(kDospeak, 60, {{kAll, 0, 0}, {kDospeak, 0, 60}});
  add(kEntity, 1, {{kAll, 0, 0}, {kEntity, 0, 1}});
  add(kFood, 40, {{kAll, 0, 0}, {kEntity, 0, 1}, {kFood, 0, 40}, {kInanimate, 0, 20}});
  // The 1 in the dospeak entry marks a loose relation, which a plain ancestor test does not
  // follow. Its depth here is 59.4, not the 60 of the atom itself.
  add(kHuman, 90, {{kAll, 0, 0}, {kAnimate, 0, 20}, {kDospeak, 1, 59.4f}, {kEntity, 0, 1}, {kHuman, 0, 90}});
  add(kInanimate, 20, {{kAll, 0, 0}, {kEntity, 0, 1}, {kInanimate, 0, 20}});
  add(kPlace, 40, {{kAll, 0, 0}, {kEntity, 0, 1}, {kInanimate, 0, 20}, {kPlace, 0, 40}});
  add(kReflex, 1, {{kAll, 0, 0}, {kReflex, 0, 1}});
  s.atoms[kDospeak].flags = 1;
  s.idioms = {kIdiom, kIdiom1};
  // Going through the serialised form puts this hierarchy through the same checks as any compiled
  // table.
  return SemanticTables::Load(SerializeSemanticTables(s));
}

// Atoms fill the record from its first slot in the order given. Names left out become empty
// strings.
FeatureRecord Record(uint8_t flags, std::initializer_list<int16_t> atoms, const char* name = "",
                     const char* name2 = "") {
  FeatureRecord r;
  r.flags = flags;
  int i = 0;
  for (int16_t atom : atoms) r.atoms[i++] = atom;
  std::strcpy(r.names[0], name);
  std::strcpy(r.names[1], name2);
  return r;
}

// The tests put kRole on a restriction that a verb or rule imposes and kWord on what a word itself
// is.
constexpr uint8_t kWord = 0x02, kRole = 0x04;

// The evaluator is constructed from the tables, so the tables must be declared first.
class SelresTest : public ::testing::Test {
 protected:
  SemanticTables tables = Hierarchy();
  SemanticEvaluator evaluator{tables};
};

TEST_F(SelresTest, FeatureRecordTestFollowsUnflaggedAncestorsAndNegation) {
  const FeatureRecord place = Record(0, {kPlace});
  EXPECT_TRUE(FeatureRecordHasTag(tables, place, kInanimate, false));
  EXPECT_TRUE(FeatureRecordHasTag(tables, place, kPlace, true));
  EXPECT_FALSE(FeatureRecordHasTag(tables, place, kAnimate, false));
  // A negative atom asks for absence: it holds because place has no human among its ancestors.
  EXPECT_TRUE(FeatureRecordHasTag(tables, place, -kHuman, false));
  EXPECT_FALSE(FeatureRecordHasTag(tables, Record(0, {kHuman}), kDospeak, false));  // a loose relation only
  // With both flags set the record fails even for the atom it contains.
  EXPECT_FALSE(FeatureRecordHasTag(tables, Record(kWord | kRole, {kPlace}), kPlace, true));
}

// A misfit costs seven times as much per unit of depth as a fit earns, 0.035 against 0.005, so a
// wrong noun loses more than a right one gains.
TEST_F(SelresTest, ObjectRestrictionPrefersTheFittingNoun) {
  const FeatureRecord meetObject = Record(kRole, {kHuman});
  const float human = evaluator.MatchScore(meetObject, Record(kWord, {kHuman}));
  const float animal = evaluator.MatchScore(meetObject, Record(kWord, {kAnimate}));
  EXPECT_FLOAT_EQ(human, 0.45f);    // the compared atom itself: 90 x 0.005
  EXPECT_FLOAT_EQ(animal, -2.45f);  // animate, 70 below human: 70 x -0.035
  // "any" on the noun lifts a misfit to 0.
  EXPECT_FLOAT_EQ(evaluator.MatchScore(meetObject, Record(kWord, {kAnimate, kAny})), 0.0f);
  // No common ancestor at all: 0 in the atom mode whatever the names.
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {kStative}, "x"), Record(kWord, {kHuman}, "x")), 0.0f);
  // Two word records never compare.
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kWord, {kHuman}), Record(kWord, {kHuman})), 0.0f);
}

// A name with a leading "!" is a demand: the same name without the mark gives 7 and another name
// costs 40. Plain equal names give 1.5. For reflex against itself the atom match would be 1 x
// 0.005, which the minimum lifts to 0.1, hence 1.1.
TEST_F(SelresTest, NamesAndReflexScore) {
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {}, "!bucket"), Record(0, {}, "bucket")), 7.0f);
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {}, "!bucket"), Record(0, {}, "pail")), -40.0f);
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {}, "cat"), Record(0, {}, "cat")), 1.5f);
  // Reflex against reflex: +1.0 plus the atom match (the atom itself, 0.1 at least).
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {kReflex}), Record(kWord, {kReflex})), 1.1f);
  // Against a record without it: -40, plus the misfit of reflex against human (at most -1).
  EXPECT_FLOAT_EQ(evaluator.MatchScore(Record(kRole, {kReflex}), Record(kWord, {kHuman})), -41.0f);
}

// Equal names are not enough, since the idiom atoms must agree too. idiom against idiom1 is
// refused at -40, while idiom against idiom settles at 7 and writes the agreed atom and name into
// w.
TEST_F(SelresTest, IdiomNamesSettleOrRefuse) {
  FeatureRecord w;
  const auto [settled, score] =
      evaluator.IdiomNameCheck(w, Record(kRole, {kIdiom}, "!kick"), Record(kRole, {kIdiom1}, "!kick"));
  EXPECT_FALSE(settled);
  EXPECT_FLOAT_EQ(score, -40.0f);
  const auto [same, sameScore] =
      evaluator.IdiomNameCheck(w, Record(kRole, {kIdiom}, "!kick"), Record(kRole, {kIdiom}, "!kick"));
  EXPECT_TRUE(same);
  EXPECT_FLOAT_EQ(sameScore, 7.0f);
  EXPECT_EQ(w.atoms[0], kIdiom);
  EXPECT_STREQ(w.names[0], "!kick");
}

TEST_F(SelresTest, SharedStativeAtomsAndIntersections) {
  EXPECT_FLOAT_EQ(evaluator.SharedTagScore(Record(0, {kStative, kPlace}), Record(0, {kStative, kPlace})), 1.25f);
  // inanimate is an ancestor of place, so the intersection is the narrower atom, place, and
  // nothing else.
  const FeatureRecord i = evaluator.Intersect(Record(kRole, {kPlace}), Record(kRole, {kInanimate}));
  EXPECT_EQ(i.atoms[0], kPlace);
  EXPECT_EQ(i.atoms[1], 0);
  EXPECT_EQ(i.flags, kRole);
  // Atoms without "all" among their ancestors intersect to nothing.
  EXPECT_EQ(evaluator.Intersect(Record(kRole, {kStative}), Record(kRole, {kStative})).atoms[0], 0);
  // An empty record places no limit, so unifying it with food costs nothing and w takes over food.
  FeatureRecord w;
  EXPECT_FLOAT_EQ(evaluator.UnifyScore(w, Record(0, {}), Record(kRole, {kFood})), 0.0f);
  EXPECT_EQ(w.atoms[0], kFood);
}

TEST_F(SelresTest, RuleOperationsCheckCopyAndPenalise) {
  // Rule 1 of the fixture: agreement, group copies, then: left record 1 against right record 0,
  // the left node's four records copied, and the stative penalty.
  GrammarTableData g = testing::TinyGrammar();
  // The four words from 0x2200 to 0x2263 differ by 0x21, which is (1 << 5) | 1: the source and the
  // target record both advance by one, so records 0 to 3 are copied each to its own place.
  g.operations = {0x1080, 1, 0, (1 << 12) | (4 << 7) | (1 << 5), 0x2200, 0x2221, 0x2242, 0x2263, (5 << 12) | (12 << 7)};
  g.operations.resize(12, 0);
  // The count covers the nine words written above and leaves out the zeros that pad the table to
  // twelve.
  g.rules[1].opCount = 9;
  g.rules[2].opPlace = 3;
  const GrammarTables grammar = GrammarTables::Load(SerializeGrammarTables(g));
  FeatureRecords verb{}, object{}, mother{};
  verb[0] = Record(kWord, {kStative});
  verb[1] = Record(kRole, {kHuman});
  object[0] = Record(kWord, {kHuman});
  evaluator.ApplyRuleFeatureOps(grammar, 1, {&mother, nullptr}, {&verb, nullptr}, {&object, nullptr});
  // The verb's human restriction meets a human object for 90 x 0.005 = 0.45, and the stative verb
  // then costs 1.5, which gives -1.05.
  EXPECT_FLOAT_EQ(evaluator.selres, 0.45f - 1.5f);
  EXPECT_FLOAT_EQ(evaluator.nselres, 0.0f);
  // The mother's records come from the left node: the human restriction in record 1 and the verb's
  // own stative in record 0.
  EXPECT_EQ(mother[1].atoms[0], kHuman);
  EXPECT_EQ(mother[0].atoms[0], kStative);
  // A rule without semantic operations leaves the sums at 0.
  evaluator.ApplyRuleFeatureOps(grammar, 2, {&mother, nullptr}, {&verb, nullptr}, {});
  // The previous call left -1.05 here, so each call starts its sums afresh and a caller must read
  // them before applying the next rule.
  EXPECT_FLOAT_EQ(evaluator.selres, 0.0f);
}

TEST_F(SelresTest, FeatureSpecificationsTestTheNodesRecords) {
  ParseNodeArena nodes;
  ParseGraphNode& node = *nodes.NewNode();
  node.features[0] = Record(kWord, {kPlace});
  node.features[1] = Record(kRole, {kHuman});
  // All parts of a specification must hold: "place -entity" fails because entity is an ancestor of
  // place. The empty specification holds for record 0, but record 4 fails even with that.
  const struct {
    int record;
    const char* spec;
    bool holds;
  } cases[] = {
      {0, "", true},         {0, "place", true},          {0, "inanimate", true},
      {0, "-animate", true}, {0, "place -entity", false}, {0, "human", false},
      {1, "animate", true},  {1, "-human", false},        {4, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FeatureSpecHoldsForNode(tables, node, c.record, c.spec), c.holds) << c.record << " " << c.spec;
  }
  // entity lies above both place and human, whereas animate lies above human alone and so fails
  // for the record with place.
  EXPECT_TRUE(FeatureSpecAllTrue(tables, node, "entity"));
  EXPECT_FALSE(FeatureSpecAllTrue(tables, node, "animate"));
}

}  // namespace
}  // namespace zr
