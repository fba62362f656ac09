/*
 * Compiles transfer rule sources into the table data that the engine loads, and also orders the
 * source files and prints a table as text. Each file is split into tokens, collected rule by rule
 * and parsed into a RuleSpec, after which each rule is expanded into one row per combination of
 * its alternatives. Emitting rows also hands out trigger codes and interns strings, so the tries
 * can be flattened only after the last row. General rules are emitted before number rules, and row
 * order otherwise follows the source order. Faults in the sources are gathered as messages with
 * file, line and column, and compiling goes on with the next rule.
 */
#include "tools/xferc/transfer_compiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>

#include "engine/common/japanese_symbols.h"
#include "engine/common/semantic_features.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/transfer_options.h"
#include "platform/kernel/code_pages.h"

namespace zr::xferc {
namespace {

// A rule that expands to more rows than this draws a warning; it is still compiled in full.
constexpr size_t kAlternationWarning = 16;
constexpr uint16_t kAnyTagCode = 1;  // prefix code of every first-level tag-trie node

// The 28 auxiliary-verb wording preferences, options 2 to 29.
constexpr const char* kAuxOptionNames[28] = {
    "AuxVerbCan",      "AuxVerbCanbe",      "AuxVerbCannot",    "AuxVerbCannotbe",   "AuxVerbCould",  "AuxVerbCouldbe",
    "AuxVerbCouldnot", "AuxVerbCouldnotbe", "AuxVerbMay",       "AuxVerbMaybe",      "AuxVerbMaynot", "AuxVerbMaynotbe",
    "AuxVerbMight",    "AuxVerbMightbe",    "AuxVerbMightnot",  "AuxVerbMightnotbe", "AuxVerbMust",   "AuxVerbMustbe",
    "AuxVerbMustnot",  "AuxVerbMustnotbe",  "AuxVerbWill",      "AuxVerbWould",      "AuxVerbShall",  "AuxVerbShallnot",
    "AuxVerbShould",   "AuxVerbShouldbe",   "AuxVerbShouldnot", "AuxVerbShouldnotbe"};

// The quoted flag keeps a string such as "[" or "match" from being taken for punctuation or a
// keyword. Lines and columns count from 1, columns in bytes.
struct Tok {
  std::string text;
  int line = 0, column = 0;
  bool quoted = false;
};

struct Where {
  std::string file;
  int line = 0, column = 0;
};

// Sources are UTF-8, while the table holds its strings in code page 932. Conversion happens while
// parsing, so texts in the specs and the trie bytes are already Shift-JIS; only messages and the
// dump are UTF-8.
std::string ToShiftJis(const std::string& utf8) { return FromUtf16(Utf8ToUtf16(utf8), 932); }
std::string FromShiftJis(const std::string& sjis) { return Utf16ToUtf8(ToUtf16(sjis, 932)); }

// Splits one line into words, quoted strings and the one-character tokens [ ] ; { }.
std::vector<Tok> TokenizeLine(const std::string& text, int line, std::vector<std::string>& errors,
                              const std::string& file) {
  std::vector<Tok> out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      // A # starts a comment only outside a string, since strings are consumed whole by the branch
      // below.
      break;
    } else if (c == '"') {
      const size_t end = text.find('"', i + 1);
      if (end == std::string::npos) {
        // The rest of the line is dropped, but the tokens before the open quote are still returned
        // and parsed.
        errors.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(i + 1) +
                         ": error: unterminated string");
        break;
      }
      // The string is taken as it stands between the quotes. There are no escapes, so it can't
      // hold a quote or run over a line end; "" gives a quoted token with empty text.
      out.push_back({text.substr(i + 1, end - i - 1), line, static_cast<int>(i + 1), true});
      i = end + 1;
    } else if (std::strchr("[];{}", c)) {
      out.push_back({std::string(1, c), line, static_cast<int>(i + 1), false});
      ++i;
    } else {
      // A word also ends at a quote, so ja="x" gives the word ja= and a string, and end:"a"->"b"
      // gives four tokens. An unquoted da|desu stays one word. Values and ParseAction rely on
      // these shapes.
      const size_t start = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && !std::strchr("[];{}\"#", text[i]))
        ++i;
      out.push_back({text.substr(start, i - start), line, static_cast<int>(start + 1), false});
    }
  }
  return out;
}

// One test or action of an entry. A test keeps all its alternatives until EmitRow picks one for
// each row; second is filled only by the end:, begin: and wild: actions.
struct ItemSpec {
  int kind = 0;
  uint32_t operand = 0;
  uint8_t flags = 0;
  std::vector<std::string> values;  // alternatives (tests) or the one text (actions)
  std::string second;
};

// Repetition is 0 for a plain entry, 1 for "..." and 2 for "*"; adjacency is 1 for "^". The tests
// come before the actions in items, because the do part is parsed after the whole pattern.
struct EntrySpec {
  int repetition = 0;
  int adjacency = 0;
  std::vector<ItemSpec> items;
};

// One option of the when part with its alternative values; like the alternatives of a test, they
// multiply the rows.
struct OptionSpec {
  int option = 0;
  std::vector<int> values;
};

// A parsed rule before expansion. The number mark decides whether its rows go before or after the
// generalRows boundary.
struct RuleSpec {
  std::string name;
  Where where;
  bool number = false;
  std::vector<OptionSpec> options;
  std::vector<EntrySpec> entries;
};

// Trie under construction: one per dictionary direction.
struct TrieBuilder {
  struct Node {
    // The whole code stands for a string that ends at this node, the prefix code for strings that
    // begin with the path to it; 0 means no code. The map keeps children sorted by byte, which
    // gives Flatten a fixed order.
    std::map<uint8_t, std::unique_ptr<Node>> children;
    uint16_t whole = 0, prefix = 0;
  };
  Node root;
  // Codes start at 1 because 0 means "none". With a room of 8,192, codes 1 to 8,191 can be given
  // out. A trie whose room stays 0 gives none.
  uint16_t nextCode = 1;
  uint32_t room = 0;    // codes below this fit the trie's bank
  bool anyTag = false;  // the forward tag trie: first-level prefix codes are the any-tag code

  // Finds the node for the bytes and creates what is missing on the way, without giving out a
  // code. An empty string leads to the root.
  Node* Path(const std::string& bytes) {
    Node* n = &root;
    for (char c : bytes) {
      auto& child = n->children[static_cast<uint8_t>(c)];
      if (!child) {
        child = std::make_unique<Node>();
        // Only the first level carries the any-tag code, so one character of a tag is enough to
        // raise it.
        if (anyTag && n == &root) child->prefix = kAnyTagCode;
      }
      n = child.get();
    }
    return n;
  }
  // The string's code, a new one while the bank has room; 0 once it is full.
  uint16_t Code(const std::string& bytes, bool whole) {
    Node* n = Path(bytes);
    // A reference into the node, so the assignment below stores the code there and the same string
    // gets the same code next time. In the tag trie a one-letter prefix such as N* finds the
    // any-tag code already in place and shares it.
    uint16_t& code = whole ? n->whole : n->prefix;
    if (!code && nextCode < room) code = nextCode++;
    return code;
  }
};

// Holds the state of one compilation. Texts, codes, rule names and rows build up across all the
// files, and Run moves the result out at the end, so an object serves for one Run.
class Compiler {
 public:
  CompileResult Run(const std::vector<SourceFile>& files) {
    // Each dictionary has two tries: index 2d runs forward and 2d+1 runs from the end of the word.
    // A bank of 0 means that the direction doesn't exist, and its room stays 0.
    for (int t = 0; t < 2 * kTriggerDictionaryCount; ++t) {
      const uint32_t bank = (t % 2 == 0) ? kForwardBank[t / 2] : kReverseBank[t / 2];
      if (bank) tries_[t].room = TriggerBankRoom(bank);
    }
    tries_[0].anyTag = true;
    // Code 1 is reserved for any tag, so the first tag that a rule names gets code 2.
    tries_[0].nextCode = kAnyTagCode + 1;
    // Gives the tag trie a first-level node for each letter that begins a grammar code. Without
    // it, a tag starting with a letter no rule mentions would not raise the any-tag code, and rows
    // that rely on that code alone would be skipped.
    for (int i = 1; i < kGrammarCodeCount; ++i) {
      const char* name = GrammarCodeNames[i];
      if (name[0]) tries_[0].Path(std::string(1, name[0]));
    }
    std::vector<RuleSpec> general, number;
    for (const SourceFile& file : files) Parse(file, general, number);
    for (const RuleSpec& rule : general) Emit(rule);
    // Must be read between the two loops: the rows so far are the general ones, and all later rows
    // belong to number rules.
    result_.data.generalRows = static_cast<uint32_t>(result_.data.rows.size());
    for (const RuleSpec& rule : number) Emit(rule);
    // Codes are handed out while rows are emitted, so the tries are complete only now.
    for (int t = 0; t < 2 * kTriggerDictionaryCount; ++t) Flatten(t);
    // The data is returned even when there are errors and then lacks the refused rules, so the
    // caller has to look at errors before using it.
    return std::move(result_);
  }

 private:
  void Error(const Where& at, const std::string& message) {
    result_.errors.push_back(at.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                             ": error: " + message);
  }
  void Warning(const Where& at, const std::string& message) {
    result_.warnings.push_back(at.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                               ": warning: " + message);
  }

  // A rule name names one rule: a second definition (often with other Japanese) would leave the
  // choice between the two to the order of the files.
  bool IsFirstDefinition(const RuleSpec& rule) {
    // emplace leaves an existing entry alone, so first points at the earlier definition when the
    // name is taken, and the message can name its place.
    auto [first, added] = definedAt_.emplace(rule.name, rule.where);
    if (!added) {
      Error(rule.where, "rule '" + rule.name + "' is already defined at " + first->second.file + ":" +
                            std::to_string(first->second.line));
    }
    return added;
  }

  void Parse(const SourceFile& file, std::vector<RuleSpec>& general, std::vector<RuleSpec>& number) {
    std::istringstream in(file.text);
    std::string line;
    std::vector<Tok> tokens;
    int lineNo = 0;
    // Parses the tokens gathered for one rule and empties the buffer for the next. With nothing
    // gathered it does nothing, so the call before the first rule is harmless.
    const auto flush = [&] {
      if (tokens.empty()) return;
      RuleSpec rule;
      // The name is checked only after a successful parse, so a rule with a syntax error doesn't
      // claim its name.
      if (ParseRule(file.name, tokens, rule) && IsFirstDefinition(rule))
        (rule.number ? number : general).push_back(std::move(rule));
      tokens.clear();
    };
    while (std::getline(in, line)) {
      ++lineNo;
      std::vector<Tok> lineTokens = TokenizeLine(line, lineNo, result_.errors, file.name);
      if (lineTokens.empty()) continue;
      // A rule runs until a line whose first word is an unquoted rule; the same word further along
      // a line is ordinary text.
      if (!lineTokens[0].quoted && lineTokens[0].text == "rule") {
        flush();
      } else if (tokens.empty()) {
        // Only lines before the file's first rule get here, since afterwards tokens is never empty
        // at this point. The line is reported and skipped, and reading goes on.
        Error({file.name, lineNo, lineTokens[0].column}, "expected 'rule'");
        continue;
      }
      tokens.insert(tokens.end(), lineTokens.begin(), lineTokens.end());
    }
    // The last rule has no following rule line to close it.
    flush();
  }

  // Reads one rule from its tokens, with t[0] being the word rule: name, optional number, optional
  // when part, match part, do part. It stops at the first error, returns false and leaves the spec
  // half filled, so the caller must drop it.
  bool ParseRule(const std::string& file, const std::vector<Tok>& t, RuleSpec& rule) {
    size_t i = 1;
    const auto at = [&](size_t k) {
      // Past the end, the last token stands in, so an error about something absent points at the
      // end of the rule.
      const Tok& tok = k < t.size() ? t[k] : t.back();
      return Where{file, tok.line, tok.column};
    };
    const auto is = [&](size_t k, const char* word) { return k < t.size() && !t[k].quoted && t[k].text == word; };
    rule.where = at(0);
    if (i >= t.size() || t[i].quoted) return Error(at(i), "expected a rule name"), false;
    rule.name = t[i++].text;
    if (is(i, "number")) rule.number = true, ++i;
    if (is(i, "when")) {
      for (++i; i < t.size() && !is(i, "match"); ++i) {
        if (!ParseOption(t[i], at(i), rule)) return false;
      }
    }
    if (!is(i, "match")) return Error(at(i), "expected 'match'"), false;
    ++i;
    while (i < t.size() && !is(i, "do")) {
      EntrySpec entry;
      // At most one of the three marks is read per entry. In "...[tag=QMARK]" the word ends at the
      // bracket, so the mark arrives as a token of its own.
      if (is(i, "..."))
        entry.repetition = 1, ++i;
      else if (is(i, "*"))
        entry.repetition = 2, ++i;
      else if (is(i, "^"))
        entry.adjacency = 1, ++i;
      if (!is(i, "[")) return Error(at(i), "expected '['"), false;
      // ParseTest moves i itself. An empty pair of brackets is accepted and gives an entry without
      // tests.
      for (++i; i < t.size() && !is(i, "]");) {
        if (!ParseTest(t, i, file, entry)) return false;
      }
      if (!is(i, "]")) return Error(at(i), "expected ']'"), false;
      ++i;
      rule.entries.push_back(std::move(entry));
      // The semicolon between entries is optional, as the bracket already ends each one.
      if (is(i, ";")) ++i;
    }
    if (rule.entries.empty() || rule.entries.size() > static_cast<size_t>(kMaxPatternEntries)) {
      return Error(rule.where, "a rule needs 1 to 16 entries"), false;
    }
    if (rule.entries[0].repetition != 0) return Error(rule.where, "the first entry must match exactly one node"), false;
    if (!is(i, "do")) return Error(at(i), "expected 'do'"), false;
    ++i;
    EntrySpec* target = nullptr;
    // Indexed by register number, 1 to 5, with slot 0 unused. It is filled from all entries before
    // any action is read, so a paste may use a register that a later entry captures.
    int captured[6] = {};
    for (const EntrySpec& e : rule.entries) {
      for (const ItemSpec& item : e.items) {
        // ParseTest lets through only a single digit from 1 to 5, so the index stays in range.
        if (item.kind == 20) captured[std::atoi(item.values[0].c_str())] = 1;
      }
    }
    while (i < t.size()) {
      const std::string& word = t[i].text;
      // A word such as "2:" selects the entry for the actions after it, until the next such word.
      // Entries may be named in any order and more than once.
      if (!t[i].quoted && word.size() >= 2 && word.back() == ':' && std::isdigit(static_cast<unsigned char>(word[0]))) {
        const size_t n = std::strtoul(word.c_str(), nullptr, 10);
        if (n < 1 || n > rule.entries.size()) return Error(at(i), "no entry " + word.substr(0, word.size() - 1)), false;
        target = &rule.entries[n - 1];
        // A "*" entry may match nothing, so there would be no one node for the actions to work on.
        if (target->repetition == 2) return Error(at(i), "a zero-or-more entry is never bound"), false;
        ++i;
        continue;
      }
      if (!target) return Error(at(i), "expected an entry number such as '1:'"), false;
      if (!ParseAction(t, i, file, *target, 0, captured)) return false;
    }
    return true;
  }

  bool ParseOption(const Tok& tok, const Where& at, RuleSpec& rule) {
    const size_t eq = tok.text.find('=');
    if (eq == std::string::npos) return Error(at, "expected option=value"), false;
    const std::string key = tok.text.substr(0, eq);
    OptionSpec spec;
    // All alternatives share one option and differ only in value, so politeness=desu|dearu gives
    // one OptionSpec with two values.
    for (const std::string& v : Split(tok.text.substr(eq + 1))) {
      if (key == "politeness") {
        spec.option = kOptionPoliteness;
        if (v == "da")
          spec.values.push_back(kPolitenessDa);
        else if (v == "desu")
          spec.values.push_back(kPolitenessDesu);
        else if (v == "dearu")
          spec.values.push_back(kPolitenessDearu);
        else
          return Error(at, "politeness is da, desu or dearu"), false;
      } else if (key == "you") {
        spec.option = kOptionRemoveYou;
        // Stored as 1 for remove and 0 for include; EmitRow turns that into one of two gate flags.
        if (v == "include" || v == "remove")
          spec.values.push_back(v == "remove");
        else
          return Error(at, "you is include or remove"), false;
      } else {
        const auto* name = std::find(std::begin(kAuxOptionNames), std::end(kAuxOptionNames), key);
        if (name == std::end(kAuxOptionNames)) return Error(at, "unknown option '" + key + "'"), false;
        // The place in the name list gives the option number, so AuxVerbCan is 2 and
        // AuxVerbShouldnotbe is 29. Reordering the list would silently renumber the options.
        spec.option = 2 + static_cast<int>(name - std::begin(kAuxOptionNames));
        int mask, bit;
        const int value = std::atoi(v.c_str());
        // Checked here, where the source position is known, so that EmitRow can look the bit up
        // again without testing the result.
        if (!FindOptionMaskBit(spec.option, value, mask, bit)) return Error(at, "no such choice for " + key), false;
        spec.values.push_back(value);
      }
    }
    rule.options.push_back(std::move(spec));
    return true;
  }

  // Cuts at each bar and gives at least one piece, even for empty text. Empty pieces are kept:
  // "a||b" gives "a", "" and "b".
  static std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
      out.push_back(text.substr(start, bar - start));
    out.push_back(text.substr(start));
    return out;
  }

  // key=value, key="value", key="a"|"b"; advances i past the value.
  std::vector<std::string> Values(const std::vector<Tok>& t, size_t& i, const std::string& rest) {
    // The unquoted form, whose value is part of the same word, as in tag=Past|Present.
    if (!rest.empty()) {
      ++i;
      return Split(rest);
    }
    std::vector<std::string> out;
    for (++i; i < t.size() && t[i].quoted;) {
      out.push_back(t[i++].text);
      // A bar is consumed only when another string follows it. Otherwise it is left in place, and
      // the caller meets it as an unexpected token.
      if (i + 1 < t.size() && !t[i].quoted && t[i].text == "|" && t[i + 1].quoted)
        ++i;
      else
        break;
    }
    return out;
  }

  // Adds one test to the entry and moves i past it. Names are checked now against the engine's own
  // lists, so a misspelt one is an error here and not a rule that never matches.
  bool ParseTest(const std::vector<Tok>& t, size_t& i, const std::string& file, EntrySpec& entry) {
    const Where at{file, t[i].line, t[i].column};
    const std::string word = t[i].text;
    if (!t[i].quoted && (word == "skip5" || word == "endlabel" || word == "inclause")) {
      // These words take no value but still get one empty string: Emit multiplies the numbers of
      // alternatives, and a count of zero would leave the rule without rows.
      entry.items.push_back({word == "skip5" ? 23 : word == "endlabel" ? 26 : 28, 0, 0, {""}, {}});
      ++i;
      return true;
    }
    const size_t eq = word.find('=');
    if (t[i].quoted || eq == std::string::npos) return Error(at, "expected a test such as tag=NP"), false;
    // Maps each key to its item kind and operand. The three ft keys share kind 2 and differ only
    // in the operand, which names the feature.
    static const std::map<std::string, std::pair<int, uint32_t>> kinds = {
        {"tag", {1, 0}},     {"ft0", {2, 0}},    {"ft1", {2, 1}},   {"ft2", {2, 2}},    {"cat", {11, 0}},
        {"anc", {12, 0}},    {"ja", {13, 0}},    {"hw", {14, 0}},   {"lemma", {15, 0}}, {"sem", {16, 0}},
        {"left", {17, 0}},   {"right", {24, 0}}, {"kids", {22, 0}}, {"cap", {20, 0}},   {"label", {25, 0}},
        {"jawild", {27, 0}}, {"subj", {50, 0}},  {"obj1", {51, 0}}, {"obj2", {52, 0}}};
    const auto kind = kinds.find(word.substr(0, eq));
    if (kind == kinds.end()) return Error(at, "unknown test '" + word.substr(0, eq) + "'"), false;
    ItemSpec item{kind->second.first, kind->second.second, 0, Values(t, i, word.substr(eq + 1)), {}};
    if (item.values.empty()) return Error(at, "test without a value"), false;
    for (std::string& v : item.values) {
      // Only label accepts a trailing prime. It is taken off for the lookup, while the stored
      // value and the message keep it.
      const std::string tag = item.kind == 25 && v.ends_with('\'') ? v.substr(0, v.size() - 1) : v;
      // A value with a wildcard is a pattern and not a name, so it can't be looked up and goes in
      // unchecked.
      if ((item.kind == 1 || item.kind == 25) && tag.find('*') == std::string::npos &&
          ActiveGrammarCodeNames().Find(tag.c_str()) < 0) {
        return Error(at, "unknown tag '" + v + "'"), false;
      }
      if (item.kind == 11 && v.find('*') == std::string::npos && JapaneseSymbolIndex(v.c_str()) == 0) {
        return Error(at, "unknown generation category '" + v + "'"), false;
      }
      if ((item.kind == 16 || (item.kind >= 50 && item.kind <= 52)) &&
          SemanticAtomCode(v.c_str() + (v[0] == '-')) <= 0) {
        return Error(at, "unknown semantic atom '" + v + "'"), false;
      }
      if (item.kind == 20 && (v.size() != 1 || v[0] < '1' || v[0] > '5')) return Error(at, "cap takes 1 to 5"), false;
      // Converted last, because the checks above work on the text as written in the source.
      v = ToShiftJis(v);
    }
    // ParseRule reads only the first value to learn which registers are filled, so alternatives
    // here would go unseen.
    if (item.kind == 20 && item.values.size() != 1) return Error(at, "cap takes one register"), false;
    entry.items.push_back(std::move(item));
    return true;
  }

  // Reads one action, or a whole +after or +before block, into the entry and moves i past it. The
  // insert flag is passed down by an enclosing block for its first action and is 0 otherwise.
  bool ParseAction(const std::vector<Tok>& t, size_t& i, const std::string& file, EntrySpec& entry, uint8_t insert,
                   const int* captured) {
    const Where at{file, t[i].line, t[i].column};
    // A quoted token yields an empty word, which matches no action and ends as "unknown action".
    const std::string word = t[i].quoted ? std::string() : t[i].text;
    // Returns true so that a branch can add its item and report success in one statement.
    const auto add = [&](int kind, uint32_t operand, std::string text, std::string second = {}) {
      entry.items.push_back(
          {kind, operand, static_cast<uint8_t>(kItemAction | insert), {ToShiftJis(text)}, ToShiftJis(second)});
      return true;
    };
    if (word == "+after" || word == "+before") {
      if (i + 1 >= t.size() || t[i + 1].text != "{") return Error(at, "expected '{'"), false;
      const uint8_t flag = word == "+after" ? kItemInsertAfter : kItemInsertBefore;
      i += 2;
      const size_t first = entry.items.size();
      while (i < t.size() && !(t[i].text == "}" && !t[i].quoted)) {
        // Only the block's first item carries the insert flag. In +after { text:="a" tag:=N } the
        // text item has it, and the tag item follows without one.
        if (!ParseAction(t, i, file, entry, entry.items.size() == first ? flag : 0, captured)) return false;
      }
      if (i >= t.size()) return Error(at, "expected '}'"), false;
      if (entry.items.size() == first) add(13, 0, "");  // an insertion with nothing to set still inserts
      ++i;
      return true;
    }
    if (word == "paste") {
      if (i + 1 >= t.size()) return Error(at, "paste needs a register"), false;
      const int n = std::atoi(t[i + 1].text.c_str());
      // The range is tested before captured is indexed, and text that isn't a number becomes 0 and
      // fails here too.
      if (n < 1 || n > 5 || !captured[n]) return Error(at, "paste of a register no cap= test fills"), false;
      i += 2;
      // Built without add, because a paste carries the insert-after flag whether or not it stands
      // in a block. The register number travels as the item's text.
      entry.items.push_back({21, 0, static_cast<uint8_t>(kItemAction | kItemInsertAfter), {std::to_string(n)}, {}});
      return true;
    }
    if (word == "end:" || word == "begin:" || word == "wild:") {
      if (i + 3 >= t.size() || !t[i + 1].quoted || t[i + 2].text != "->" || !t[i + 3].quoted) {
        return Error(at, "expected " + word + "\"a\"->\"b\""), false;
      }
      const std::string from = t[i + 1].text, to = t[i + 3].text;
      i += 4;
      // Action kinds are numbered apart from test kinds: 12 is end: here but anc among the tests.
      // The kItemAction flag tells them apart.
      return add(word == "end:" ? 12 : word == "begin:" ? 19 : 27, 0, from, to);
    }
    const size_t assign = word.find(":=");
    if (assign == std::string::npos) return Error(at, "unknown action"), false;
    const std::string key = word.substr(0, assign);
    const std::vector<std::string> values = Values(t, i, word.substr(assign + 2));
    // Only tests expand into rows, so text:="a"|"b" is refused.
    if (values.size() != 1) return Error(at, "an action takes one value"), false;
    const std::string& v = values[0];
    if (key == "tag") {
      // GONE is accepted as a target although it need not be a grammar code name.
      if (v != "GONE" && ActiveGrammarCodeNames().Find(v.c_str()) < 0)
        return Error(at, "unknown tag '" + v + "'"), false;
      return add(1, 0, v);
    }
    if (key == "cat") {
      if (JapaneseSymbolIndex(v.c_str()) == 0) return Error(at, "unknown generation category '" + v + "'"), false;
      return add(11, 0, v);
    }
    if (key == "ft0" || key == "ft1" || key == "ft2") return add(2, key[2] - '0', v);
    if (key == "text") return add(13, 0, v);
    if (key == "role") {
      if (v.size() != 1 || v[0] < '1' || v[0] > '6') return Error(at, "role takes 1 to 6"), false;
      return add(53, 0, v);
    }
    return Error(at, "unknown action '" + key + "'"), false;
  }

  // One row per combination of alternatives of the rule's tests and options.
  void Emit(const RuleSpec& rule) {
    RuleSpec work = rule;
    // The number of alternatives for each choice: options first, then tests in entry order.
    // EmitRow takes its picks in exactly this order, so the two must change together.
    std::vector<size_t> sizes;
    for (const OptionSpec& o : work.options) sizes.push_back(o.values.size());
    for (EntrySpec& e : work.entries) {
      for (ItemSpec& item : e.items) {
        if (!(item.flags & kItemAction)) sizes.push_back(item.values.size());
      }
    }
    size_t total = 1;
    for (size_t s : sizes) total *= s;
    if (total > kAlternationWarning)
      Warning(rule.where, "rule '" + rule.name + "' expands to " + std::to_string(total) + " rows");
    for (size_t combo = 0; combo < total; ++combo) {
      std::vector<size_t> pick(sizes.size());
      size_t rest = combo;
      // Reads combo as a number with one digit per choice, the last digit varying fastest. With
      // sizes 2 and 2, combo 2 gives the picks 1 and 0.
      for (size_t k = sizes.size(); k-- > 0;) {
        pick[k] = rest % sizes[k];
        rest /= sizes[k];
      }
      EmitRow(work, pick);
    }
  }

  // Returns the offset of the string in the shared text block, adding it with a terminating zero
  // the first time. Equal strings share one copy: after "N" at 0, "x" goes to 2, and a second "N"
  // gets 0 again.
  uint32_t Text(const std::string& text) {
    const auto found = textOffsets_.find(text);
    if (found != textOffsets_.end()) return found->second;
    const auto offset = static_cast<uint32_t>(result_.data.texts.size());
    result_.data.texts += text;
    result_.data.texts += '\0';
    textOffsets_[text] = offset;
    return offset;
  }

  // The trigger code of a test value, 0 when it gives none; rank orders rare strings first. A
  // trigger only lets the driver skip rows whose words are absent: a value that finds its bank full
  // (the lemma bank holds 991 strings) gives none, and its row is still tested item by item.
  uint16_t TriggerFor(int kind, const std::string& value, int& rank) {
    int dictionary;
    // Japanese text is ranked rarest and tags commonest. The rank decides which codes survive when
    // a row has more than it can hold.
    switch (kind) {
      case 13: dictionary = 5, rank = 0; break;
      case 14: dictionary = 2, rank = 1; break;
      case 15: dictionary = 1, rank = 2; break;
      case 11: dictionary = 4, rank = 3; break;
      case 1: dictionary = 0, rank = 4; break;
      default: return 0;
    }
    const size_t star = value.find('*');
    TrieBuilder* trie = &tries_[2 * dictionary];
    uint32_t bank = kForwardBank[dictionary];
    uint16_t local = 0;
    if (star == std::string::npos) {
      if (value.empty()) return 0;
      local = trie->Code(value, true);
    } else if (star > 0 && star == value.size() - 1) {
      // A star at the end only: the text before it becomes a prefix in the forward trie.
      local = trie->Code(value.substr(0, star), false);
    } else if (star == 0 && value.size() > 1 && value.find('*', 1) == std::string::npos && kReverseBank[dictionary]) {
      trie = &tries_[2 * dictionary + 1];
      bank = kReverseBank[dictionary];
      // "*xyz" becomes the prefix "zyx" in the reverse trie; the -1 drops the star, which comes
      // last in reverse. Bytes are reversed, not characters, so a two-byte character has its
      // halves swapped.
      local = trie->Code(std::string(value.rbegin(), value.rend() - 1), false);
    } else {
      return 0;
    }
    // Packs bank and local code into one number, so codes of different tries don't collide: tag N,
    // the first code given in bank 1, is 1*32+2 = 34.
    return local ? static_cast<uint16_t>(bank * 32 + local) : 0;
  }

  void EmitRow(const RuleSpec& rule, const std::vector<size_t>& pick) {
    TransferRuleData& d = result_.data;
    TransferRow row{};
    // Taken before this row's entries are appended; the same holds for the item index in each
    // entry below.
    row.firstEntry = static_cast<uint32_t>(d.entries.size());
    // The id belongs to the row, not the rule, so the rows of one expanded rule have different
    // ids. It starts at 1.
    row.ruleId = static_cast<uint16_t>(d.rows.size() + 1);
    row.entryCount = static_cast<uint8_t>(rule.entries.size());
    size_t p = 0;
    for (const OptionSpec& o : rule.options) {
      const int value = o.values[pick[p++]];
      if (o.option == kOptionPoliteness) {
        row.gates |= value == kPolitenessDesu ? kGateDesu : value == kPolitenessDa ? kGateDa : kGateDearu;
      } else if (o.option == kOptionRemoveYou) {
        row.gates |= value ? kGateRemoveYou : kGateIncludeYou;
      } else {
        int mask, bit;
        FindOptionMaskBit(o.option, value, mask, bit);
        row.masks[mask] |= static_cast<uint16_t>(1u << bit);
      }
    }
    std::vector<std::pair<int, uint16_t>> triggers;
    for (const EntrySpec& e : rule.entries) {
      // Repetition takes the low two bits and adjacency the bits above: "..." gives 1, "*" gives 2
      // and "^" gives 4.
      d.entries.push_back({static_cast<uint32_t>(d.items.size()), static_cast<uint8_t>(e.items.size()),
                           static_cast<uint8_t>(e.repetition | (e.adjacency << 2))});
      for (const ItemSpec& item : e.items) {
        const bool action = item.flags & kItemAction;
        // An action has one fixed text and uses up no pick. Taking one here would shift all later
        // tests against the sizes that Emit counted.
        const std::string& value = action ? item.values[0] : item.values[pick[p++]];
        // For an action with two texts the operand field holds the offset of the second. The
        // action test matters because the kinds overlap: a test of the same number keeps its plain
        // operand.
        d.items.push_back({Text(value), HasSecondText(item.kind) && action ? Text(item.second) : item.operand,
                           item.flags, static_cast<uint8_t>(item.kind), 0});
        int rank = 0;
        // A "*" entry may match no node, so its words may be absent from a tree the rule still
        // fits; a trigger from it could skip the row wrongly.
        if (!action && e.repetition != 2) {
          if (const uint16_t code = TriggerFor(item.kind, value, rank)) triggers.push_back({rank, code});
        }
      }
    }
    // Sorts by rank and then by code, which puts the rare words first and equal pairs side by side
    // for unique.
    std::stable_sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
    // A row without triggers would never be looked at, so it gets the any-tag code.
    if (triggers.empty()) triggers.push_back({0, static_cast<uint16_t>(kForwardBank[0] * 32 + kAnyTagCode)});
    // Codes beyond the slots are dropped, the common ones first. Unused slots stay 0, which marks
    // the end of the list.
    for (size_t k = 0; k < triggers.size() && k < static_cast<size_t>(kTriggerSlots); ++k)
      row.triggers[k] = triggers[k].second;
    d.rows.push_back(row);
  }

  // Writes one trie into the flat node array, level by level. The children of a node lie side by
  // side, so a parent needs just the index of the first child and a count, and children always
  // come after their parent.
  void Flatten(int t) {
    TransferRuleData& d = result_.data;
    const auto place = [&](const TrieBuilder::Node& parent) {
      const auto first = static_cast<uint32_t>(d.trieNodes.size());
      // Siblings are written in descending byte order. The loops that fill the queue must walk the
      // same way, or the indexes would belong to other nodes.
      for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) {
        d.trieNodes.push_back({it->first, it->second->whole, it->second->prefix, 0, 0});
      }
      return first;
    };
    const TrieBuilder::Node& root = tries_[t].root;
    if (root.children.empty()) return;
    d.tries[t] = {place(root), static_cast<uint32_t>(root.children.size())};
    // Pairs each builder node with its index in the flat array, so that its child fields can be
    // filled in later.
    std::vector<std::pair<const TrieBuilder::Node*, uint32_t>> queue;
    uint32_t n = d.tries[t].first;
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) queue.push_back({it->second.get(), n++});
    for (size_t q = 0; q < queue.size(); ++q) {
      // Copied, not bound by reference: the push_back below may move the queue's storage.
      const auto [node, index] = queue[q];
      if (node->children.empty()) continue;
      const uint32_t first = place(*node);
      // Addressed by index after place has run, because place grows the array and would leave an
      // earlier reference dangling.
      d.trieNodes[index].firstChild = first;
      d.trieNodes[index].childCount = static_cast<uint16_t>(node->children.size());
      uint32_t k = first;
      for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
        queue.push_back({it->second.get(), k++});
    }
  }

  CompileResult result_;
  // Covers general and number rules of all files, so a name is unique over the whole compilation.
  std::map<std::string, Where> definedAt_;
  TrieBuilder tries_[2 * kTriggerDictionaryCount];
  std::map<std::string, uint32_t> textOffsets_;
};

// Appends a name for each set bit; bit b prints names[b], so the order of the list must follow the
// gate flags. The pointer returned belongs to out and lasts only while out is left unchanged.
const char* GateNames(uint8_t gates, std::string& out) {
  static const char* names[] = {"desu", "da", "dearu", "you-include", "you-remove"};
  for (int b = 0; b < 5; ++b) {
    if (gates >> b & 1) out += std::string(" ") + names[b];
  }
  return out.c_str();
}

}  // namespace

// A new Compiler for each call, so no texts, codes or rule names carry over from an earlier one.
CompileResult CompileTransferRules(const std::vector<SourceFile>& files) { return Compiler().Run(files); }

// Returns the paths in the order of the list. Each problem adds an error and the rest is still
// ordered, so the caller must check errors before trusting the result.
std::vector<std::string> OrderSources(const SourceFile& list, const std::vector<std::string>& paths,
                                      std::vector<std::string>& errors) {
  const auto error = [&](int line, const std::string& message) {
    errors.push_back(list.name + ":" + std::to_string(line) + ":1: error: " + message);
  };
  std::map<std::string, std::string> byName;
  // Keyed by the part after the last slash. Without a slash, find_last_of gives npos, and adding 1
  // wraps to 0, so the whole path is the key.
  for (const std::string& path : paths) byName[path.substr(path.find_last_of('/') + 1)] = path;
  std::map<std::string, int> listedAt;
  std::vector<std::string> ordered;
  std::istringstream in(list.text);
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    line = line.substr(0, line.find('#'));
    // The \r is skipped too, so a list with Windows line ends works.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const std::string name = line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
    // The name is recorded even if no such source exists, so a second mention of an absent file is
    // reported as a repeat.
    if (auto [at, added] = listedAt.emplace(name, lineNo); !added) {
      error(lineNo, "'" + name + "' is already listed at line " + std::to_string(at->second));
    } else if (auto path = byName.find(name); path == byName.end()) {
      error(lineNo, "no source file '" + name + "'");
    } else {
      ordered.push_back(path->second);
    }
  }
  // Catches files the list forgets. A rule's place decides its row order, so an unlisted file is
  // an error and is not put at the end.
  for (const auto& [name, path] : byName) {
    if (!listedAt.count(name)) error(0, "'" + name + "' is not listed: its place among the rule files is unknown");
  }
  return ordered;
}

std::string DumpTransferRules(const TransferRuleTable& table) {
  const TransferRuleView& d = table.Data();
  std::ostringstream out;
  out << "rows " << d.rows.size() << " general " << d.generalRows << " trie-nodes " << d.trieNodes.size() << "\n";
  for (size_t r = 0; r < d.rows.size(); ++r) {
    const TransferRow& row = d.rows[r];
    // Declared outside the output statement because GateNames returns a pointer into it.
    std::string gates;
    out << "row " << r << " id " << row.ruleId << (r >= d.generalRows ? " number" : "") << " gates"
        << GateNames(row.gates, gates);
    for (int m = 0; m < kOptionMaskCount; ++m) {
      for (int b = 0; b < 16; ++b) {
        if (row.masks[m] >> b & 1) {
          // Turns a mask bit back into the option and value it stands for, the reverse of the
          // lookup in EmitRow.
          const MaskCondition c = OptionMaskCondition(m, b);
          out << " option" << c.option << "=" << c.value;
        }
      }
    }
    out << " triggers";
    // Stops at the first 0, since the filled slots come first.
    for (int k = 0; k < kTriggerSlots && row.triggers[k]; ++k) out << " " << row.triggers[k];
    out << "\n";
    for (uint32_t e = row.firstEntry; e < row.firstEntry + row.entryCount; ++e) {
      const PatternEntry& entry = d.entries[e];
      out << "  entry rep " << entry.Repetition() << " adj " << entry.Adjacency() << "\n";
      for (uint32_t i = entry.firstItem; i < entry.firstItem + entry.itemCount; ++i) {
        const TransferItem& item = d.items[i];
        out << "    " << ((item.flags & kItemAction) ? "do" : "test") << " kind " << int{item.kind};
        if (item.flags & kItemInsertAfter) out << " +after";
        if (item.flags & kItemInsertBefore) out << " +before";
        out << " \"" << FromShiftJis(table.Text(item.text)) << "\"";
        // The operand is read by kind: for a two-text action it is the offset of the second
        // string, for kind 2 the feature number.
        if (HasSecondText(item.kind) && (item.flags & kItemAction)) {
          out << " -> \"" << FromShiftJis(table.SecondText(item)) << "\"";
        } else if (item.kind == 2) {
          out << " ft" << item.operand;
        }
        out << "\n";
      }
    }
  }
  return out.str();
}

}  // namespace zr::xferc
