// Parsing grammar rule lines into checked rule models.
#include <cmath>
#include <cstdlib>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/conversion_rules.h"
#include "tools/gramc/grammar_model.h"

namespace zr::lingc {

// Turns tokenized grammar lines into rule models in which tags, feature sets, features and
// daughters are numbers instead of names. ParseGrammarSource walks the lines in order: an
// unindented line goes to Header, which makes a new rule, and the indented lines below it go to
// Body, which adds to that rule. Body lines name daughters, which DaughterRef looks up in the list
// Header filled, so the header has to be read first. Mistakes go to the shared Diagnostics and
// parsing continues, so a returned model may be incomplete once errors were reported. GroupLayout
// stands apart and gives the three feature set numbers of a tag.
std::vector<int> GroupLayout(int tag) {
  const GrammarFeatureSets sets = FeatureSetsOfGrammarCode(tag);
  return {sets.sets[0], sets.sets[1], sets.sets[2]};
}

namespace {

// Parallel to kMarkerTags: the same index gives the name and its tag. Gen loops over exactly six
// entries and derives the kind from the index, so order and length of both arrays matter.
const char* const kMarkers[] = {"<e>", "<t>", "<t2>", "<t3>", "<t4>", "<de>"};
const int kMarkerTags[] = {18, 47, 48, 49, 50, 16};

// Gives -1 for an empty or unknown name and for codes outside 1 to kGrammarCodeCount - 1, so
// callers only test for a negative result.
int TagOf(const std::string& name) {
  if (name.empty()) return -1;
  const int code = ActiveGrammarCodeNames().Find(name.c_str(), 1);
  return code >= 1 && code < kGrammarCodeCount ? code : -1;
}

// The whole text has to be a number: strtof must stop at the terminator, so "1x" fails. The empty
// text needs its own test because there too the end pointer is at a terminator. The finite test
// rejects "inf", "nan" and overflow such as "1e99".
bool ParseNumber(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// Keeps no state from line to line; what later lines need, such as the daughters or the gen
// tokens, is in the RuleSpec passed in.
class RuleParser {
 public:
  RuleParser(const FeatureNames& features, Diagnostics& diagnostics) : features_(features), diag_(diagnostics) {}

  // Reads mother, daughters, then options. For "NP -> ART N w -0.5" the daughter loop starts at
  // token 2 and stops at token 4, the option name "w". On false the rule may be half filled and
  // the caller drops it.
  bool Header(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    // Stores a pointer, not a copy, so the source line has to outlive the rule.
    rule.line = &line;
    if (t.size() < 3 || t[1].text != "->") {
      diag_.Error(line, t[0], "expected a rule \"MOTHER -> DAUGHTER ...\"");
      return false;
    }
    if (!Category(line, t[0], rule.mother, rule.marked)) return false;
    size_t i = 2;
    for (; i < t.size() && !IsOption(t[i].text); ++i) {
      DaughterSpec d;
      if (!Category(line, t[i], d.tag, d.marked)) return false;
      rule.daughters.push_back(d);
    }
    if (rule.daughters.empty()) {
      diag_.Error(line, t[1], "a rule needs at least one daughter");
      return false;
    }
    for (; i < t.size(); ++i) {
      const std::string& option = t[i].text;
      // The two flags are tested before the check for a following token because they take no value
      // and may end the line.
      if (option == "capseq") {
        rule.capseq = true;
      } else if (option == "boundary") {
        rule.boundary = true;
      } else if (i + 1 >= t.size()) {
        diag_.Error(line, t[i], "option " + option + " needs a value");
        return false;
      } else if (option == "lexcond") {
        const std::string& side = t[++i].text;
        rule.lexLeft = side == "left" || side == "both";
        rule.lexRight = side == "right" || side == "both";
        // Not fatal: the remaining options of the line are still checked.
        if (!rule.lexLeft && !rule.lexRight) diag_.Error(line, t[i], "lexcond takes left, right or both");
      } else {
        float value;
        if (!ParseNumber(t[i + 1].text, value)) {
          diag_.Error(line, t[i + 1], "\"" + t[i + 1].text + "\" is not a number");
          return false;
        }
        // From here t[i] is the value, so the range errors below point at its column and the loop
        // goes on after it.
        ++i;
        if (option == "w") {
          if (std::fabs(value) > 8.0f) diag_.Error(line, t[i], "weight " + t[i].text + " is outside -8 to 8");
          rule.weight = value;
        } else if (option == "bal") {
          rule.balance = value;
        } else if (option == "minstart") {
          // Comparing with the floor rejects fractions: 3.5 differs from 3, while 12 passes.
          if (value < 0 || value > 255 || value != std::floor(value)) {
            diag_.Error(line, t[i], "minstart takes a whole number 0 to 255");
          }
          rule.minStart = static_cast<int>(value);
        } else if (option == "dialog") {
          if (std::fabs(value) > 8.0f) diag_.Error(line, t[i], "weight " + t[i].text + " is outside -8 to 8");
          // Kept apart from the value so that an explicit "dialog 0" differs from a rule without
          // the option.
          rule.hasDialog = true;
          rule.dialog = value;
        }
      }
    }
    return true;
  }

  // Adds one indented line to the rule. Repeated need, agree, up, sem and conv lines accumulate,
  // since their handlers append to the rule's lists.
  void Body(const SourceLine& line, RuleSpec& rule) {
    const std::string& keyword = line.tokens[0].text;
    if (keyword == "need") {
      Need(line, rule);
    } else if (keyword == "agree") {
      Agree(line, rule);
    } else if (keyword == "up") {
      Up(line, rule);
    } else if (keyword == "sem") {
      Sem(line, rule);
    } else if (keyword == "gen") {
      Gen(line, rule);
    } else if (keyword == "conv") {
      Conv(line, rule);
    } else {
      diag_.Error(line, line.tokens[0], "unknown line \"" + keyword + "\" (need, agree, up, sem, gen, conv)");
    }
  }

 private:
  // These words end the daughter list, so none of them can be used as a daughter's tag name.
  static bool IsOption(const std::string& text) {
    return text == "w" || text == "bal" || text == "minstart" || text == "capseq" || text == "dialog" ||
           text == "boundary" || text == "lexcond";
  }

  // Splits a trailing apostrophe off the tag: "N'" gives the tag of N with marked set. The size
  // test keeps a lone apostrophe from becoming an empty name.
  bool Category(const SourceLine& line, const Token& token, int& tag, bool& marked) {
    std::string name = token.text;
    marked = name.size() > 1 && name.back() == '\'';
    if (marked) name.pop_back();
    tag = TagOf(name);
    if (tag < 0) {
      diag_.Error(line, token, "unknown tag " + name);
      return false;
    }
    return true;
  }

  // A daughter written by its tag name, "NAME#k" for the k-th daughter of that name.
  int DaughterRef(const SourceLine& line, const Token& token, const std::string& text, const RuleSpec& rule) {
    std::string name = text;
    int occurrence = 0;
    const size_t hash = name.find('#');
    if (hash != std::string::npos) {
      occurrence = std::atoi(name.c_str() + hash + 1);
      name = name.substr(0, hash);
    }
    int found = -1, seen = 0, matches = 0;
    for (size_t i = 0; i < rule.daughters.size(); ++i) {
      if (name != GrammarCodeName(rule.daughters[i].tag)) continue;
      ++matches;
      // With a number, the match whose count equals it is taken; without one, occurrence is 0 and
      // the first match is kept until the ambiguity test below.
      if (++seen == occurrence || (occurrence == 0 && found < 0)) found = static_cast<int>(i);
    }
    if (found < 0 || (occurrence > 0 && seen < occurrence)) {
      diag_.Error(line, token, "the rule has no daughter " + text);
      return -1;
    }
    if (occurrence == 0 && matches > 1) {
      diag_.Error(line, token, "daughter " + name + " is ambiguous; write " + name + "#1 or " + name + "#2");
      return -1;
    }
    return found;
  }

  // Conditions "feat=v", "feat has v", "feat not v" separated by commas, from t[i] up to a token
  // for which `stop` holds.
  template <class Stop>
  size_t Conditions(const SourceLine& line, size_t i, int set, std::vector<FeatureCondition>& out, Stop stop) {
    const std::vector<Token>& t = line.tokens;
    while (i < t.size() && !stop(t[i])) {
      if (t[i].text == ",") {
        ++i;
        continue;
      }
      // Each condition takes three tokens, as "=" is a token of its own even in "acc=yes".
      if (i + 2 >= t.size()) {
        diag_.Error(line, t[i], "expected a condition \"feature=value\"");
        return t.size();
      }
      const int feature = features_.FindFeature(set, t[i].text);
      if (feature < 0) {
        diag_.Error(line, t[i], std::string(FeatureSetName(set)) + " has no feature " + t[i].text);
        return t.size();
      }
      ConditionKind kind;
      const std::string& op = t[i + 1].text;
      if (op == "=") {
        kind = ConditionKind::Equal;
      } else if (op == "has") {
        kind = ConditionKind::Has;
      } else if (op == "not") {
        kind = ConditionKind::Not;
      } else {
        diag_.Error(line, t[i + 1], "expected =, has or not after " + t[i].text);
        return t.size();
      }
      const char letter = features_.FindValue(set, feature, t[i + 2].text);
      if (letter == 0) {
        diag_.Error(line, t[i + 2],
                    "feature " + t[i].text + " of " + FeatureSetName(set) + " has no value " + t[i + 2].text);
        return t.size();
      }
      // A feature may occur once per list, whatever the operator, so "num=sg, num not pl" is
      // rejected as well.
      for (const FeatureCondition& c : out) {
        if (c.feature == feature) {
          diag_.Error(line, t[i], "feature " + t[i].text + " is tested twice");
          return t.size();
        }
      }
      out.push_back({feature, kind, features_.Feature(set, feature).codes.at(letter)});
      i += 3;
    }
    return i;
  }

  // Set number 0 means unknown; callers test for it after the error has been reported here.
  int SetOf(const SourceLine& line, const Token& token) {
    const int set = FeatureNames::SetNumber(token.text);
    if (set == 0) diag_.Error(line, token, "unknown feature set " + token.text);
    return set;
  }

  // Reads groups separated by ";". In "need N: XNP1 acc=yes" the daughter is token 1, the colon
  // token 2, the set token 3, and the conditions start at token 4.
  void Need(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    size_t i = 1;
    while (i < t.size()) {
      if (i + 2 >= t.size() || t[i + 1].text != ":") {
        diag_.Error(line, t[i], "expected \"DAUGHTER: SET condition, ...\"");
        return;
      }
      GroupSpec need;
      need.daughter = DaughterRef(line, t[i], t[i].text, rule);
      need.set = SetOf(line, t[i + 2]);
      // Tested after both lookups, so a wrong daughter and a wrong set are both reported.
      if (need.daughter < 0 || need.set == 0) return;
      i = Conditions(line, i + 3, need.set, need.conditions, [](const Token& k) { return k.text == ";"; });
      rule.needs.push_back(need);
      // Steps over the ";" at which Conditions stopped.
      if (i < t.size()) ++i;
    }
  }

  // "D.SET.feature": daughter, set and feature.
  bool FeatureRef(const SourceLine& line, const Token& token, const RuleSpec& rule, int& daughter, int& set,
                  int& feature) {
    // The first and last dots bound the set name: "ART.XART.num" has them at 3 and 8, giving ART,
    // XART and num. With no dot both searches give npos, and with one dot they are equal, so both
    // forms are rejected.
    const size_t a = token.text.find('.'), b = token.text.rfind('.');
    if (a == std::string::npos || a == b) {
      diag_.Error(line, token, "expected DAUGHTER.SET.feature, not " + token.text);
      return false;
    }
    daughter = DaughterRef(line, token, token.text.substr(0, a), rule);
    set = FeatureNames::SetNumber(token.text.substr(a + 1, b - a - 1));
    if (daughter < 0) return false;
    if (set == 0) {
      diag_.Error(line, token, "unknown feature set " + token.text.substr(a + 1, b - a - 1));
      return false;
    }
    feature = features_.FindFeature(set, token.text.substr(b + 1));
    if (feature < 0) {
      diag_.Error(line, token, std::string(FeatureSetName(set)) + " has no feature " + token.text.substr(b + 1));
      return false;
    }
    if (features_.Feature(set, feature).width < 2) {
      diag_.Error(line, token, "agreement needs a feature of at least two bits");
      return false;
    }
    return true;
  }

  // Expects exactly four tokens: the keyword, a reference, "=" and a reference. If the left
  // reference fails, the right one is not looked up.
  void Agree(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    if (t.size() != 4 || t[2].text != "=") {
      diag_.Error(line, t[0], "expected \"agree D.SET.feature = D.SET.feature\"");
      return;
    }
    AgreeSpec a;
    if (!FeatureRef(line, t[1], rule, a.left, a.leftSet, a.leftFeature) ||
        !FeatureRef(line, t[3], rule, a.right, a.rightSet, a.rightFeature)) {
      return;
    }
    // Equality is refused too, so a daughter cannot agree with itself.
    if (a.left >= a.right) {
      diag_.Error(line, t[1], "the left side of an agreement must be an earlier daughter");
      return;
    }
    rule.agrees.push_back(a);
  }

  // Reads set after set with no separator. In "up XNP1<-N XNP2<-N" each item takes three tokens,
  // because the arrow is split off as a token.
  void Up(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    size_t i = 1;
    while (i < t.size()) {
      UpSpec up;
      up.set = SetOf(line, t[i]);
      if (up.set == 0) return;
      if (i + 1 < t.size() && t[i + 1].text == "<-") {
        if (i + 2 >= t.size()) {
          diag_.Error(line, t[i + 1], "expected a daughter after <-");
          return;
        }
        up.daughter = DaughterRef(line, t[i + 2], t[i + 2].text, rule);
        if (up.daughter < 0) return;
        i += 3;
      } else {
        // A list of conditions runs until the next set name, which is left unread to start the
        // next item. A set followed directly by another gets an empty list.
        i = Conditions(line, i + 1, up.set, up.conditions,
                       [](const Token& k) { return FeatureNames::SetNumber(k.text) != 0; });
      }
      rule.ups.push_back(up);
    }
  }

  // "D.n": a daughter and a record number 0-3.
  bool RecordRef(const SourceLine& line, const Token& token, const RuleSpec& rule, int& daughter, int& record) {
    const size_t dot = token.text.rfind('.');
    if (dot == std::string::npos || token.text.size() != dot + 2 || token.text[dot + 1] < '0' ||
        token.text[dot + 1] > '3') {
      diag_.Error(line, token, "expected DAUGHTER.n with a record number 0-3, not " + token.text);
      return false;
    }
    daughter = DaughterRef(line, token, token.text.substr(0, dot), rule);
    record = token.text[dot + 1] - '0';
    return daughter >= 0;
  }

  // Cuts the line at ";" and hands each piece to SemItem as the range from i up to but not
  // including end. A mistake in one piece does not keep the others from being read.
  void Sem(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    size_t i = 1;
    while (i < t.size()) {
      size_t end = i;
      while (end < t.size() && t[end].text != ";") ++end;
      SemItem(line, rule, i, end);
      i = end + 1;
    }
  }

  void SemItem(const SourceLine& line, RuleSpec& rule, size_t i, size_t end) {
    const std::vector<Token>& t = line.tokens;
    const size_t n = end - i;
    SemSpec s;
    const std::string& first = t[i].text;
    // Names beginning with "~" stand between their operands, as in "N.0 ~ NP.1"; the others stand
    // before them, as in "unify N.0 NP.1". Since "~" does not split words, it needs spaces around
    // it.
    static const struct {
      const char* name;
      int kind;
    } kChecks[] = {{"~", 4}, {"~name", 5}, {"~w", 6}, {"unify", 7}, {"unify8", 8}, {"unify9", 9}};
    for (const auto& check : kChecks) {
      const bool infix = n == 3 && t[i + 1].text == check.name && check.name[0] == '~';
      const bool prefix = n == 3 && first == check.name && check.name[0] != '~';
      if (!infix && !prefix) continue;
      const Token& a = infix ? t[i] : t[i + 1];
      const Token& b = infix ? t[i + 2] : t[i + 2];
      s.kind = check.kind;
      if (!RecordRef(line, a, rule, s.left, s.leftRecord) || !RecordRef(line, b, rule, s.right, s.rightRecord)) return;
      // Two records of the same daughter are refused as well.
      if (s.left >= s.right) {
        diag_.Error(line, a, "a semantic check compares an earlier daughter with a later one");
        return;
      }
      rule.sems.push_back(s);
      return;
    }
    if (first == "copy" && n == 2) {
      s.copied = DaughterRef(line, t[i + 1], t[i + 1].text, rule);
      if (s.copied < 0) return;
      s.source = 2;
    } else if (first == "keep" && n == 2 && t[i + 1].text.size() == 1 && t[i + 1].text[0] >= '0' &&
               t[i + 1].text[0] <= '3') {
      s.source = 4;
      s.target = t[i + 1].text[0] - '0';
    } else if (first == "place" && n == 1) {
      s.source = 5;
      s.kind = 10;
    } else if (first == "nonagent" && n == 1) {
      s.source = 5;
      // Only a quoted token is accepted here, so a bare word after "text" is reported as an
      // unknown operation.
      s.kind = 12;
    } else if (first == "text" && n == 2 && t[i + 1].quoted) {
      s.source = 5;
      s.kind = 11;
      s.text = t[i + 1].text;
    } else {
      diag_.Error(line, t[i], "unknown semantic operation \"" + first + "\"");
      return;
    }
    rule.sems.push_back(s);
  }

  // Builds the output sequence token by token: a marker, an added item beginning with "+", or else
  // a daughter reference. Tokens that cannot be resolved are reported and left out, and the rest
  // are still checked.
  void Gen(const SourceLine& line, RuleSpec& rule) {
    if (rule.hasGen) diag_.Error(line, line.tokens[0], "a rule has one gen line");
    rule.hasGen = true;
    int next = 0;
    for (size_t i = 1; i < line.tokens.size(); ++i) {
      const Token& token = line.tokens[i];
      GenToken g;
      std::string text = token.text;
      bool marker = false;
      for (int m = 0; m < 6; ++m) {
        if (text == kMarkers[m]) {
          g.type = GenToken::kMarker;
          // The kind follows from the position in kMarkers: "<t3>" is at index 3 and gets kind 27
          // and tag 49.
          g.kind = 24 + m;
          g.tag = kMarkerTags[m];
          marker = true;
        }
      }
      // A marker is already filled in; the empty branch keeps it from being looked up as a
      // daughter.
      if (marker) {
      } else if (text[0] == '+') {
        g.type = GenToken::kItem;
        text = text.substr(1);
        // The count is cut off before the apostrophe is looked for, so a primed item is written
        // "+N'/2": children 2, primed, tag N.
        const size_t slash = text.find('/');
        if (slash != std::string::npos) {
          g.children = std::atoi(text.c_str() + slash + 1);
          text = text.substr(0, slash);
        }
        if (!text.empty() && text.back() == '\'') {
          g.primed = true;
          text.pop_back();
        }
        g.tag = TagOf(text);
        if (g.tag < 0) {
          diag_.Error(line, token, "unknown tag " + text);
          continue;
        }
      } else {
        g.daughter = DaughterRef(line, token, text, rule);
        if (g.daughter < 0) continue;
        // `next` is the lowest index still allowed, so naming a daughter twice or going back is an
        // error, while leaving one out is not.
        if (g.daughter < next) diag_.Error(line, token, "gen names the daughters in their order");
        next = g.daughter + 1;
        g.tag = rule.daughters[g.daughter].tag;
      }
      rule.gen.push_back(g);
    }
  }

  // Steps "N", "N@TAG" and "order a b c", separated by ";"; "-" for none.
  void Steps(const SourceLine& line, size_t i, size_t end, const RuleSpec& rule, std::vector<ConversionStep>& out) {
    const std::vector<Token>& t = line.tokens;
    while (i < end) {
      if (t[i].text == ";" || t[i].text == "-") {
        ++i;
        continue;
      }
      if (t[i].text == "order") {
        std::vector<uint16_t> order;
        size_t j = i + 1;
        for (; j < end && t[j].text != ";"; ++j) order.push_back(static_cast<uint16_t>(std::atoi(t[j].text.c_str())));
        // Counts from what the rule holds now, so a gen line has to come before a conv line that
        // uses "order"; otherwise the daughters are counted instead.
        const int terms = TopLevelCount(rule);
        const ConversionRule* found = FindReorderingRule(terms, order.data(), static_cast<int>(order.size()));
        if (!found) {
          diag_.Error(line, t[i], "no reordering rule puts " + std::to_string(terms) + " terms in that order");
        } else {
          out.push_back({found->number, 0});
        }
        i = j;
        continue;
      }
      const std::string& text = t[i].text;
      const size_t at = text.find('@');
      ConversionStep step;
      // atoi stops at "@", so "62@NP" gives rule 62, and the tag is read separately below.
      step.rule = static_cast<uint16_t>(std::atoi(text.c_str()));
      if (FindConversionRule(step.rule) == nullptr) {
        diag_.Error(line, t[i], "no conversion rule " + text.substr(0, at));
      }
      if (at != std::string::npos) {
        const int tag = TagOf(text.substr(at + 1));
        if (tag < 0) diag_.Error(line, t[i], "unknown tag " + text.substr(at + 1));
        step.childTag = static_cast<uint16_t>(tag < 0 ? 0 : tag);
      }
      out.push_back(step);
      ++i;
    }
  }

  // Splits at the first "|": "conv order 3 2 1 | 900" puts the reordering into pass0 and 900 into
  // pass1. Without a bar only pass0 receives steps.
  void Conv(const SourceLine& line, RuleSpec& rule) {
    const std::vector<Token>& t = line.tokens;
    size_t bar = 1;
    while (bar < t.size() && t[bar].text != "|") ++bar;
    Steps(line, 1, bar, rule, rule.pass0);
    if (bar < t.size()) Steps(line, bar + 1, t.size(), rule, rule.pass1);
  }

 public:
  // The children the node has after generation: daughters, markers and top-level items.
  static int TopLevelCount(const RuleSpec& rule) {
    if (!rule.hasGen) return static_cast<int>(rule.daughters.size());
    int produced = 0, absorbed = 0;
    for (const GenToken& g : rule.gen) {
      ++produced;
      absorbed += g.type == GenToken::kItem ? g.children : 0;
    }
    return produced - absorbed;
  }

 private:
  // Both are references, so the feature table and the diagnostics must outlive the parser.
  const FeatureNames& features_;
  Diagnostics& diag_;
};

}  // namespace

// The rules returned point into `lines`, so the caller has to keep that vector alive and unchanged
// while using them.
GrammarSource ParseGrammarSource(const std::vector<SourceLine>& lines, const FeatureNames& features,
                                 Diagnostics& diagnostics) {
  GrammarSource source;
  RuleParser parser(features, diagnostics);
  // inRule says that rules.back() belongs to the current header. headerFailed silences the
  // indented lines below a rejected header, so one mistake does not bring a message for each of
  // them.
  bool inRule = false, headerFailed = false;
  // Taken by reference because Header stores the address of the line; the address of a copy would
  // dangle.
  for (const SourceLine& line : lines) {
    if (!line.indented) {
      inRule = false;
      headerFailed = false;
      // A list of tags, not a rule: inRule stays false, so an indented line below it is an error.
      // Unknown tags are reported and skipped.
      if (line.tokens[0].text == "balance") {
        for (size_t i = 1; i < line.tokens.size(); ++i) {
          const int tag = TagOf(line.tokens[i].text);
          if (tag < 0) {
            diagnostics.Error(line, line.tokens[i], "unknown tag " + line.tokens[i].text);
          } else {
            source.balanceTags.push_back(static_cast<uint16_t>(tag));
          }
        }
        continue;
      }
      RuleSpec rule;
      if (parser.Header(line, rule)) {
        source.rules.push_back(rule);
        inRule = true;
      } else {
        headerFailed = true;
      }
      continue;
    }
    if (!inRule) {
      if (!headerFailed) diagnostics.Error(line, line.tokens[0], "an indented line outside a rule");
      continue;
    }
    parser.Body(line, source.rules.back());
  }
  return source;
}

}  // namespace zr::lingc
