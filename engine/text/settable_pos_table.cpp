// The settable part-of-speech table and its name look-up.
#include "engine/text/settable_pos_table.h"

#include "engine/text/pos_tags.h"

// Ties each settable name to its start and end tags and its adjuster code, and finds a row by
// comparing names from the top. Row order is part of the contract, since the look-up falls back to
// a fixed index.
const std::array<SettablePOS, 13> kSettablePOSTable = {{
    {u"Noun", kPOSNoun, kEndPOSNoun, 1},
    {u"Verb", kPOSVerb, kEndPOSVerb, 2},
    {u"Adjective", kPOSAdjective, kEndPOSAdjective, 3},
    {u"Adverb", kPOSAdverb, kEndPOSAdverb, 4},
    {u"Auxiliary", kPOSAuxiliary, kEndPOSAuxiliary, 5},
    {u"Conjunction", kPOSConjunction, kEndPOSConjunction, 6},
    {u"Group", kPOSGroup, kEndPOSGroup, 129},
    {u"Noun Phrase", kPOSNounPhrase, kEndPOSNounPhrase, 65},
    {u"Verb Phrase", kPOSVerbPhrase, kEndPOSVerbPhrase, 66},
    {u"Adjective Phrase", kPOSAdjPhrase, kEndPOSAdjPhrase, 68},
    {u"Adverb Phrase", kPOSAdverbPhrase, kEndPOSAdverbPhrase, 69},
    {u"Prepositional Phrase", kPOSPrepPhrase, kEndPOSPrepPhrase, 67},
    {u"Untranslated", kPOSLiteral, kEndPOSLiteral, 0x8000},
}};

const SettablePOS& FindSettablePOS(std::u16string_view name) {
  RegisterPOSTags();  // the tags found here enter a chain, whose printing names them
  for (const SettablePOS& row : kSettablePOSTable)
    if (name == row.name) return row;
  // Index 6 is the "Group" row; a row inserted above it would change what unknown names get.
  return kSettablePOSTable[6];
}
