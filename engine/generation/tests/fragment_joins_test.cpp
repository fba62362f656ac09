// The joining of a fragment cover's pieces: their Japanese order before transfer, the "and" that
// asks the coordination rules for a clause's -te form, が for a lone "but", and the commas after
// transfer.
#include "engine/generation/fragment_joins.h"

#include <gtest/gtest.h>

#include "engine/generation/tests/tree_text.h"

namespace {

// Runs each tree through two joining passes and compares its text after each one. The trees are
// written in a bracket notation that TreeReader turns into nodes and Render turns back into text,
// so a row shows the whole tree before, between and after the passes. Both passes change the same
// tree in place, so the last column depends on the arranged result and not on the input alone.
struct JoinCase {
  const char* what;
  const char* in;
  const char* arranged;  // after ArrangeFragmentPieces
  const char* joined;    // after JoinFragmentPieces over the arranged tree (transfer left out)
};

// Which clause gets an "and" depends on the order after pieces have moved. With S0(N=a), PP(N=b),
// CS(N=c) and the full stop, b and c go in front of a, which leaves a right before the stop, so a
// keeps its tense without an "and". In the first row a is followed by another clause and gets one.
TEST(FragmentJoins, PiecesComeInJapaneseOrderAndAreJoined) {
  // The rows also fix where no CMA node is added: beside a bracket, after a piece that already
  // ends in PRD or CMA, and around が、, whose own text holds the comma. An NP before a VP takes
  // Nom=は in place of a comma, while the NP before an S0 in the same row takes the comma.
  const JoinCase cases[] = {
      {"a clause before another clause asks for its -te form",
       "GLOMTOP(GLOM(S0(N=a Tns(Present))) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Present)) and) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Present)) and CMA=、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))"},
      {"a clause before the end keeps its tense", "GLOMTOP(GLOM(NP(N=a)) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(NP(N=a)) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(NP(N=a) CMA=、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))"},
      {"modifying pieces go in front of the piece they follow, in their own order",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(PP(N=b)) GLOM(CS(N=c)) GLOM(PRD=。))",
       "GLOMTOP(GLOM(PP(N=b)) GLOM(CS(N=c)) GLOM(S0(N=a Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(PP(N=b) CMA=、) GLOM(CS(N=c) CMA=、) GLOM(S0(N=a Tns(Past))) GLOM(PRD=。))"},
      {"a modifying piece at the start stays there", "GLOMTOP(GLOM(PP(N=b)) GLOM(S0(N=a Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(PP(N=b)) GLOM(S0(N=a Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(PP(N=b) CMA=、) GLOM(S0(N=a Tns(Past))) GLOM(PRD=。))"},
      {"a lone and and the comma after it join the clause before them",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(and) GLOM(CMA=、) GLOM(VP(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past)) and CMA=、) GLOM(VP(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past)) and CMA=、) GLOM(VP(N=b Tns(Past))) GLOM(PRD=。))"},
      {"a lone comma between two clauses is read with the -te form",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(CMA=、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past)) and CMA=、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past)) and CMA=、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))"},
      {"a clause before and and the end keeps its tense", "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(and=と) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(and=と) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(and=と) GLOM(PRD=。))"},
      {"but after a clause is が",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(BUT=しかし) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(BUT=が、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past))) GLOM(BUT=が、) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))"},
      {"but opening the sentence keeps its word and takes a comma",
       "GLOMTOP(GLOM(BUT=しかし) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(BUT=しかし) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))",
       "GLOMTOP(GLOM(BUT=しかし) GLOM(S0(N=b Tns(Past))) GLOM(PRD=。))"},
      {"no comma next to a bracket or after a piece that ends in a mark",
       "GLOMTOP(GLOM(OPENPAREN) GLOM(S(S0(N=a) PRD=。)) GLOM(CLOSEPAREN) GLOM(NP(N=b CMA=、)) GLOM(NP(N=c)))",
       "GLOMTOP(GLOM(OPENPAREN) GLOM(S(S0(N=a) PRD=。)) GLOM(CLOSEPAREN) GLOM(NP(N=b CMA=、)) GLOM(NP(N=c)))",
       "GLOMTOP(GLOM(OPENPAREN) GLOM(S(S0(N=a) PRD=。)) GLOM(CLOSEPAREN) GLOM(NP(N=b CMA=、)) GLOM(NP(N=c)))"},
      {"a dropped tense is not the end of a piece", "GLOMTOP(GLOM(S0(N=a Tns(Past) GONE)) GLOM(NP(N=b)))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past) GONE) and) GLOM(NP(N=b)))",
       "GLOMTOP(GLOM(S0(N=a Tns(Past) GONE) and CMA=、) GLOM(NP(N=b)))"},
      {"a noun phrase before a verb phrase is its subject",
       "GLOMTOP(GLOM(NP(N=a)) GLOM(VP(N=b Tns(Past))) GLOM(NP(N=c)) GLOM(S0(N=d)))",
       "GLOMTOP(GLOM(NP(N=a)) GLOM(VP(N=b Tns(Past)) and) GLOM(NP(N=c)) GLOM(S0(N=d)))",
       "GLOMTOP(GLOM(NP(N=a) Nom=は) GLOM(VP(N=b Tns(Past)) and CMA=、) GLOM(NP(N=c) CMA=、) GLOM(S0(N=d)))"},
      {"a tree that is not a fragment cover is left alone", "S(S0(N=a Tns(Past)) S0(N=b))",
       "S(S0(N=a Tns(Past)) S0(N=b))", "S(S0(N=a Tns(Past)) S0(N=b))"},
  };
  for (const JoinCase& c : cases) {
    // A new reader and tree for each row keep the changes made in one case out of the next.
    fixture::TreeReader reader(c.in);
    fixture::Tree root = reader.Read();
    zr::ArrangeFragmentPieces(root.get());
    // EXPECT lets the row go on after a mismatch, so a wrong arrangement may be reported a second
    // time through the joined text below.
    EXPECT_EQ(fixture::Render(root.get()), c.arranged) << c.what;
    zr::JoinFragmentPieces(root.get());
    EXPECT_EQ(fixture::Render(root.get()), c.joined) << c.what;
  }
}

}  // namespace
