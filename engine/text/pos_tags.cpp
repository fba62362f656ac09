// Registration and classification of the part-of-speech annotation tags.
#include "engine/text/pos_tags.h"

#include "engine/stream/token_tag_registry.h"

namespace {

// The names go to the registry and the category answers for both tags of a pair, so a row stores
// only the start id and the end id is computed from it.
struct TagRow {
  const char* startName;
  const char* endName;
  BYTE startKind;
  WORD category;
};

// In id order; each end tag's id is its start tag's id + 1.
constexpr TagRow kTags[] = {
    {"POSNoun", "EndPOSNoun", kPOSNoun, 0x0001},
    {"POSVerb", "EndPOSVerb", kPOSVerb, 0x0002},
    {"POSAdjective", "EndPOSAdjective", kPOSAdjective, 0x0003},
    {"POSAdverb", "EndPOSAdverb", kPOSAdverb, 0x0004},
    {"POSAuxiliary", "EndPOSAuxiliary", kPOSAuxiliary, 0x0005},
    {"POSConjunction", "EndPOSConjunction", kPOSConjunction, 0x0006},
    {"POSGroup", "EndPOSGroup", kPOSGroup, kPOSCategoryGroup},
    {"POSNounPhrase", "EndPOSNounPhrase", kPOSNounPhrase, 0x0041},
    {"POSVerbPhrase", "EndPOSVerbPhrase", kPOSVerbPhrase, 0x0042},
    {"POSPrepPhrase", "EndPOSPrepPhrase", kPOSPrepPhrase, 0x0043},
    {"POSLiteral", "EndPOSLiteral", kPOSLiteral, kPOSCategoryLiteral},
    {"POSAdjPhrase", "EndPOSAdjPhrase", kPOSAdjPhrase, 0x0044},
    {"POSAdverbPhrase", "EndPOSAdverbPhrase", kPOSAdverbPhrase, 0x0045},
};

}  // namespace

void RegisterPOSTags() {
  // The initializer of a function-local static runs once, and concurrent callers wait until it has
  // finished, so nobody returns before the names are registered. If it throws, the next call tries
  // again.
  static const bool registered = [] {
    TokenTagRegistry& registry = TokenTagRegistry::Instance();
    for (const TagRow& row : kTags) {
      registry.Register(row.startName, row.startKind);
      registry.Register(row.endName, row.startKind + 1);
    }
    return true;
  }();
  (void)registered;
}

// The ids alternate from 43 on, so within the range parity alone separates start tags from end
// tags.
bool IsPOSStartTag(int kind) { return kind >= kPOSNoun && kind <= kPOSAdverbPhrase && kind % 2 == 1; }

bool IsPOSEndTag(int kind) { return kind >= kEndPOSNoun && kind <= kEndPOSAdverbPhrase && kind % 2 == 0; }

bool IsPOSTag(int kind) { return IsPOSStartTag(kind) || IsPOSEndTag(kind); }

WORD POSTagCategory(int kind) {
  if (!IsPOSTag(kind)) return kPOSCategoryNone;
  // An end tag is folded onto its start tag, the only id the rows hold: 58 becomes 57, which gives
  // 0x0041.
  const int start = IsPOSStartTag(kind) ? kind : kind - 1;
  for (const TagRow& row : kTags)
    if (row.startKind == start) return row.category;
  // Reached only by a kind inside the range that has no row in kTags, so a new pair needs both an
  // enum entry and a row.
  return kPOSCategoryNone;
}
