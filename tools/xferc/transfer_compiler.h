// xferc's compiler: transfer-rule sources (*.xfr) to the compiled transfer-rule table, and the
// listing of a compiled table read back through the engine's loader.
//
// Source form (UTF-8; "#" starts a comment):
//   rule <name> [number] [when <option>=<v>[|<v>...] ...]
//     match <entry> ; <entry> ...
//     do    <n>: <action> ... <n>: <action> ...
// An entry is [tests] (exactly one node), ...[tests] (gap allowed), *[tests] (zero or more
// nodes, never bound) or ^[tests] (first tried on the previous entry's node). Tests:
//   tag= ft0= ft1= ft2= cat= anc= ja= hw= lemma= sem= left= right= kids= cap=<n> skip5
//   subj= obj1= obj2= (semantic features of the word's subject, first and second object slots)
//   jawild= (the Japanese text against a wildcard pattern: "*" any run, "?" one character)
//   label=<tag> ... endlabel (the nodes from the label's node to the endlabel's node form exactly
//   one constituent of that tag)
// Actions: tag:= ft0:= ft1:= ft2:= cat:= text:= role:=<n> end:"a"->"b" begin:"a"->"b"
//   wild:"pattern"->"replacement" (the Japanese text rewritten, "\1" the first wildcard's text)
//   +after{actions} +before{actions} (a new node after/before the bound one; the actions act on
//   it) and paste <n> (a copy of the node captured by cap=<n>, inserted after).
// Values are words or "quoted" strings; a|b alternatives, in tests and in `when`, give one row
// per value. Options: politeness=da|desu|dearu, you=include|remove, and the auxiliary-verb
// wording choices by preference name (AuxVerbMight=2).
#pragma once

#include <string>
#include <vector>

#include "engine/generation/transfer_rule_table.h"

namespace zr::xferc {

struct SourceFile {
  std::string name;
  std::string text;
};

struct CompileResult {
  TransferRuleData data;
  std::vector<std::string> errors;    // "file:line:col: error: ..."
  std::vector<std::string> warnings;  // "file:line:col: warning: ..."
};

// Compiles the files in order, source order being table order, except that rules marked
// `number` (used only for sentences with a number) follow all general rows.
CompileResult CompileTransferRules(const std::vector<SourceFile>& files);

// Puts the source paths in the order of a precedence list (one file name a line, "#" comments),
// matching by file name. Errors ("list:line:col: error: ...") for a name listed twice, a listed
// name with no source and a source the list does not name.
std::vector<std::string> OrderSources(const SourceFile& list, const std::vector<std::string>& paths,
                                      std::vector<std::string>& errors);

// A readable listing of a table: one block per row with its options, triggers, entries and items.
std::string DumpTransferRules(const TransferRuleTable& table);

}  // namespace zr::xferc
