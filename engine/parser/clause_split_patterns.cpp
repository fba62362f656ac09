// The split pattern list of the clause splitter, in its fixed order: every main row followed by
// its exception rows. Families that differ only in one word are written once with their words.
#include <sstream>

#include "engine/parser/clause_splitter.h"

namespace {

using Words = std::vector<std::string>;

// Collects the rows in call order, and that order is a priority: the matcher takes the first main
// row that fits and is not rejected. Exception rows carry no link to their main row. They belong
// to the nearest main row above them, so each group has to be added without a break.
class PatternListBuilder {
 public:
  // A main row with its exception rows: those matched before it, then those matched after it.
  void Main(const std::string& text, int16_t splitOffset, const Words& before = {}, const Words& after = {}) {
    Add(text, SplitPattern::kMain, splitOffset);
    for (const std::string& context : before) Add(context, SplitPattern::kBefore, 0);
    for (const std::string& context : after) Add(context, SplitPattern::kAfter, 0);
  }
  // One main row per word: prefix + " " + word.
  void Family(const std::string& prefix, const Words& words, int16_t splitOffset, const Words& before = {},
              const Words& after = {}) {
    // Every word gets its own main row and its own copy of the exception rows, because the matcher
    // stops reading exceptions at the next main row.
    for (const std::string& word : words) Main(prefix + " " + word, splitOffset, before, after);
  }
  // One main row per text.
  void Each(const Words& texts, int16_t splitOffset, const Words& before = {}, const Words& after = {}) {
    for (const std::string& text : texts) Main(text, splitOffset, before, after);
  }
  // Moves the rows out, so the builder is done after this call.
  std::vector<SplitPattern> Take() { return std::move(rows_); }

 private:
  // Leaves resultOffset at 0, so a cut falls on the first token of the match. Exception rows pass
  // a split offset of 0, which the matcher does not read.
  void Add(const std::string& text, uint16_t flags, int16_t splitOffset) {
    SplitPattern row;
    row.text = text;
    row.flags = flags;
    row.splitOffset = splitOffset;
    // Split at runs of white space.
    std::istringstream in(text);
    // The tokens have to be divided as the token records are, since they are compared one to one.
    // "aren 't" becomes "aren" and "'t", and ", ( 2 )" becomes four tokens.
    for (std::string token; in >> token;) row.tokens.push_back(token);
    rows_.push_back(std::move(row));
  }

  // One flat list of main rows, each directly followed by its before rows and then its after rows.
  std::vector<SplitPattern> rows_;
};

// Both ends are included: 2 to 4 gives "2", "3", "4". If from is above to, the list is empty.
Words Numbers(int from, int to) {
  Words words;
  for (int n = from; n <= to; ++n) words.push_back(std::to_string(n));
  return words;
}

// Both ends are included. Lower case is enough, because pattern tokens are compared without regard
// to case.
Words Letters(char from, char to) {
  Words words;
  for (char c = from; c <= to; ++c) words.push_back(std::string(1, c));
  return words;
}

// Each text with "{}" replaced by each word in turn.
Words Fill(const std::string& shape, const Words& words) {
  // Each shape must contain "{}", as the position found is used unchecked, and just the first one
  // is replaced. ", ( {} )" with "2" gives ", ( 2 )".
  Words texts;
  size_t hole = shape.find("{}");
  for (const std::string& word : words) texts.push_back(shape.substr(0, hole) + word + shape.substr(hole + 2));
  return texts;
}

// The number after each pattern is the split offset, which decides where the next clause starts.
// ", but he" with 2 cuts at the comma and starts the next clause at "he"; with 1 it would start at
// "but". When adding a row, place it before any shorter row that would match the same position, or
// it will not be reached.
std::vector<SplitPattern> BuildPatternList() {
  // Used as before rows: "who , I" is not cut, since the relative pronoun is still waiting for its
  // clause.
  const Words relatives = {"which", "whom", "who"};
  // Used as an after row: any single token and then a comma. It rejects short insertions such as
  // ", he said ," where the sentence goes on after the second comma.
  const Words anyToken = {"* ,"};
  const Words subjects7 = {"I", "you", "he", "she", "it", "we", "they"};
  const Words modals14a = {"is",    "was",   "has",    "had",  "did",   "does",  "can",
                           "could", "shall", "should", "will", "would", "might", "may"};
  const Words plural14 = {"are",   "were",  "have",   "had",  "can",   "did",   "do",
                          "could", "shall", "should", "will", "would", "might", "may"};
  const Words pluralNegatives11 = {"aren 't", "weren 't",  "haven 't",   "hadn 't",   "can 't", "didn 't",
                                   "don 't",  "couldn 't", "shouldn 't", "wouldn 't", "won 't"};

  PatternListBuilder list;
  // The numbers reject a colon that follows an hour, so "10 : 30" stays whole. Just the token
  // before the colon is tested.
  list.Main(":", 1, Numbers(1, 12));
  // These must come before the plain ";" below, which would otherwise match first and leave the
  // conjunction at the head of the next clause.
  list.Each({"; and", "; but", "; or"}, 2);
  // A dash inside or at the edge of a recorded bracket segment matches here too, but
  // RangeAvoidsSegments refuses the cut, so in effect this row serves dashes outside such pairs.
  list.Each({";", "zxjDASH"}, 1);
  // List items, starting from the second. The offset decides whether the label stays with its
  // clause: ", and , ( 2 )" with 3 starts the clause at "(", while ", and ( 2 )" with 5 starts it
  // after ")".
  list.Each(Fill(", and , ( {} )", Numbers(2, 10)), 3);
  list.Each(Fill(", ( {} )", Numbers(2, 8)), 1);
  list.Each(Fill(", and ( {} )", Numbers(2, 10)), 5);
  list.Each(Fill(", and , {} )", Numbers(2, 10)), 3);
  list.Each(Fill(", {} )", Numbers(2, 8)), 1);
  list.Each(Fill(", and {} )", Numbers(2, 10)), 4);
  // The same six shapes with letters as labels, using the same offsets as for numbers.
  list.Each(Fill(", and , ( {} )", Letters('b', 'j')), 3);
  list.Each(Fill(", ( {} )", Letters('b', 'h')), 1);
  list.Each(Fill(", and ( {} )", Letters('b', 'n')), 5);
  list.Each(Fill(", and , {} )", Letters('b', 'j')), 3);
  list.Each(Fill(", {} )", Letters('b', 'h')), 1);
  list.Each(Fill(", and {} )", Letters('b', 'n')), 4);
  // The extra ")" rejects ", I )", where the letter is a list label and not a pronoun.
  list.Main(", I", 1, relatives, {")", "* ,"});
  list.Each({", anybody", ", anyone"}, 1);
  list.Each({", everybody", ", everyone"}, 1, {}, anyToken);
  list.Each({", he", ", it"}, 1, relatives, anyToken);
  list.Each({", no one", ", nobody"}, 1, {}, anyToken);
  list.Main(", she", 1, relatives, anyToken);
  list.Each({", somebody", ", someone"}, 1, {}, anyToken);
  list.Main(", there", 1);
  list.Each({", they", ", we", ", you"}, 1, relatives, anyToken);
  // The offset of 2 puts the comma and "and" in the connector, so the next clause begins with its
  // subject.
  list.Family(", and", {"he", "it", "no one", "nobody", "she", "somebody", "someone", "there", "they", "we", "you"}, 2);
  list.Family(", but",
              {"I", "anybody", "anyone", "everybody", "everyone", "he", "it", "no one", "nobody", "she", "somebody",
               "someone", "the", "there", "they", "we", "you"},
              2);
  list.Each({", whereby", ", wherein", ", whereof", ", whereon", ", whereupon"}, 1);
  list.Family(", why",
              {"are",     "aren 't", "have",     "haven 't", "has",       "hasn 't", "is",         "isn 't", "was",
               "wasn 't", "were",    "weren 't", "would",    "wouldn 't", "should",  "shouldn 't", "does",   "doesn 't",
               "did",     "didn 't", "do",       "don 't",   "did",       "didn 't", "can"},
              1);
  list.Family("but",
              {"anybody", "anyone", "everybody", "everyone", "he", "it", "no one", "nobody", "she", "somebody",
               "someone", "there", "they", "we", "you"},
              1);
  list.Family(", or", {"he", "it", "she", "there", "they", "we", "you"}, 2);
  list.Each({"so therefore", "so why"}, 1);
  // The cut falls before "and" and the next clause starts at "so". With a comma in front, the
  // comma stays at the end of the earlier clause.
  list.Family("and so",
              {"I",        "a",   "anybody", "anyone", "are", "can", "could", "did", "do",     "does",   "everybody",
               "everyone", "had", "has",     "have",   "he",  "is",  "'s",    "it",  "no one", "nobody", "shall",
               "should",   "the", "there",   "they",   "was", "we",  "were",  "why", "will",   "would",  "you"},
              1);
  // "to" rejects ", for it to work", where "for" introduces an infinitive and not a clause.
  list.Each({", for it", ", for there", ", for you"}, 2, {}, {"to"});
  list.Family(", for", {"he", "she", "we", "I", "they"}, 2);
  // The verb is part of the pattern because ", for this" alone would also match phrases such as ",
  // for this reason".
  list.Family(", for this", {"is", "was", "could", "can", "shall", "should", "will", "would", "might"}, 2);
  list.Family(", for that", {"is", "was", "can", "could", "shall", "should", "will", "would", "might"}, 2);
  // Just the comma and the conjunction form the connector, so "if", "when" or "according to" stays
  // at the head of its own clause.
  list.Each({", but if", ", but when", ", but after", ", so after", ", but during", ", but while", ", so while",
             ", but according to", ", but compared to", ", but apart from", ", and apart from", ", but as far as",
             ", and as far as", ", yet because", ", but despite", ", but since", ", but given"},
            2);
  // Here "yet" begins the next clause, while in the following family ", yet" is itself the
  // connector and the clause begins at the subject.
  list.Family(", and yet", subjects7, 2);
  list.Family(", yet", subjects7, 2);
  list.Family(", so instead", subjects7, 2);
  list.Family(", but instead", subjects7, 2);
  // "face" keeps the set phrase ", let 's face it" from being cut.
  list.Main(", let 's", 1, {}, {"face", "* ,"});
  list.Main(", let us", 1, {}, anyToken);
  list.Each({", so let 's", ", but let 's", ", and let 's", ", then let 's"}, 2);
  // The after rows reject a reporting phrase set inside a sentence, as in ", the minister said ,"
  // or ", the minister said yesterday ,".
  list.Each({", the * said", ", Mr. * said", ", Ms. * said", ", Mrs. * said"}, 1, {}, {",", "* ,"});
  for (const char* title : {", Mr. *", ", Ms. *", ", Mrs. *"}) {
    list.Family(title, {"has", "had", "will", "was", "is"}, 1);
  }
  // "*" stands for exactly one token, so ", the man is" matches and ", the old man is" does not.
  // Requiring the verb keeps lists such as "the cat , the dog" whole.
  list.Family(", the *",
              {"is", "are", "was", "were", "has", "had", "have", "can", "did", "does", "do", "could", "shall", "should",
               "will", "would", "might", "may"},
              1);
  list.Family(", the *",
              {"isn 't", "wasn 't", "hasn 't", "hadn 't", "can 't", "didn 't", "doesn 't", "don 't", "couldn 't",
               "shouldn 't", "wouldn 't", "won 't"},
              1);
  const Words singularNegatives = {"isn 't",   "wasn 't",   "hasn 't",    "hadn 't",   "can 't", "didn 't",
                                   "doesn 't", "couldn 't", "shouldn 't", "wouldn 't", "won 't"};
  list.Family(", this", modals14a, 1);
  list.Family(", this", singularNegatives, 1);
  list.Family(
      ", this *",
      {"is", "was", "has", "had", "can", "did", "does", "could", "shall", "should", "will", "would", "might", "may"},
      1);
  list.Family(", this *",
              {"can 't", "isn 't", "wasn 't", "hasn 't", "hadn 't", "didn 't", "doesn 't", "couldn 't", "shouldn 't",
               "wouldn 't", "won 't"},
              1);
  list.Family(", these", plural14, 1);
  list.Family(", these", pluralNegatives11, 1);
  list.Family(", these *", plural14, 1);
  list.Family(", these *", pluralNegatives11, 1);
  const Words those14 = {"are",   "were",  "have",   "had",  "did",   "do",    "can",
                         "could", "shall", "should", "will", "would", "might", "may"};
  list.Family(", those", those14, 1);
  list.Family(", those", pluralNegatives11, 1);
  list.Family(", those *", those14, 1);
  list.Family(", those *",
              {"aren 't", "weren 't", "haven 't", "hadn 't", "didn 't", "don 't", "can 't", "couldn 't", "shouldn 't",
               "wouldn 't", "won 't"},
              1);
  const Words timeWords = {"time ,", "year ,", "week ,"};
  // ", but this time ," opens with an adverbial and not a subject, so it is rejected.
  list.Main(", but this", 2, {}, timeWords);
  list.Main(", but these", 2);
  list.Main(", but those", 2, {}, {"that ,", "who ,"});
  list.Main(", and this", 2, {}, timeWords);
  list.Main(", and these", 2);
  // Two rows end in a lone apostrophe ("haven '", "shouldn '"); "will" cuts one token earlier.
  for (const char* word : {"are",     "were",    "have",   "had",       "can",       "could",     "shall",
                           "should",  "will",    "would",  "might",     "may",       "aren 't",   "weren 't",
                           "haven '", "hadn 't", "can 't", "couldn 't", "shouldn '", "wouldn 't", "won 't"}) {
    list.Main(std::string(", and those ") + word, std::string(word) == "will" ? 1 : 2);
  }
  list.Family(", and the *", {"does", "is", "has", "was", "doesn 't", "isn 't", "hasn 't", "wasn 't"}, 2);
  // Two rows are needed because "*" cannot match nothing: one for ", each shall", one for ", each
  // party shall".
  list.Each({", each shall", ", each * shall"}, 1);
  list.Each({", and each shall", ", and each * shall", ", but each shall", ", but each * shall"}, 2);
  list.Main(", no * shall", 1);
  list.Each({", and no * shall", ", but no * shall"}, 2);
  // For "and" without a comma. With a comma, the scan reaches ", and he" one position earlier and
  // cuts there.
  list.Family("and", {"he", "it", "no one", "nobody", "they", "we"}, 1);
  return list.Take();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the row pointers that
// MatchPatternsAt hands out stay valid. It must not change after that.
const std::vector<SplitPattern>& RegisterTokenClassPatterns() {
  static const std::vector<SplitPattern> patterns = BuildPatternList();
  return patterns;
}
