// Sentence texts in Shift-JIS that keep every character: the ones code page 932 lacks travel
// inside the text as pairs of user-defined characters and come out as they went in.
#pragma once

#include <string>
#include <string_view>

namespace zr {

// The text in code page 932. A UTF-16 unit that the code page cannot hold (accented letters
// outside it, other scripts, symbols, each half of a surrogate pair) and any unit the code page
// would put in its user-defined area becomes two user-defined characters: one carrying the unit's
// high byte, one its low byte, each with a trail byte of 0x80 and above, so no ASCII byte appears
// inside them and byte-wise case changes leave them alone.
std::string CarryingSJIS(std::u16string_view text);

// Shift-JIS text back to UTF-16, the carried units restored. A carrier half without its other
// half becomes U+FFFD.
std::u16string FromCarryingSJIS(std::string_view text);

// The text with every carried Latin letter that bears an accent or is a ligature spelt in ASCII
// letters ("café" cafe, "naïve" naive, "Æsop" AEsop, "straße" strasse), and the carried currency
// signs as their currency codes (€ EUR, £ GBP, ¥ JPY), for looking up words the dictionaries spell in
// ASCII; other characters stay as they are.
std::string FoldedLatinSJIS(std::string_view text);

}  // namespace zr
