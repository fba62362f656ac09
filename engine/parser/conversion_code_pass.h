// Reshaping of the parse tree towards Japanese word order by the conversion steps that each
// grammar row carries: reorderings, drops, wraps with a case-particle node, and surface text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/parser/grammar_tables.h"
#include "engine/parser/parse_graph_node.h"

namespace zr {

class ConversionCodePass {
 public:
  // The Shift-JIS source text of `count` token records from `first`; used by the surface-text rule.
  using SpanText = std::function<std::string(int first, int count)>;
  // Receives the texts of table errors ("Data lacks enough terms for conv code 5"); may be empty.
  using Diagnostic = std::function<void(const std::string&)>;

  ConversionCodePass(const GrammarTables& grammar, SpanText spanText, Diagnostic diagnostic = {})
      : grammar_(grammar), spanText_(std::move(spanText)), diagnostic_(std::move(diagnostic)) {}

  // Rewrites the whole tree below root, children before parents, with the steps before the
  // separator (secondPass false) or after it (true). Never fails.
  void ApplyConversionCodes(ParseGraphNode* root, bool secondPass) const;
  // Runs one node's step list.
  void ApplyConversionCode(ParseGraphNode* node, bool secondPass) const;
  // Applies one conversion rule to one node; a number without a row does nothing.
  void ApplyConversionRule(ParseGraphNode* node, uint16_t ruleNumber) const;

 private:
  ParseGraphNode* NewNode(ParseNodeArena& arena, const char* name) const;
  void Report(const char* format, uint16_t number) const;

  const GrammarTables& grammar_;
  SpanText spanText_;
  Diagnostic diagnostic_;
};

}  // namespace zr
