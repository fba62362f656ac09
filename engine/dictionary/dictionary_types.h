// Small value types shared by every dictionary kind: bit sets, record references, grammar
// strings, token features and the look-up callback.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A set of up to 96 bits as three 32-bit words (entry field sets, paraphrase feature sets).
using Bits96 = std::array<uint32_t, 3>;

// Names a fine-POS or paraphrase record inside its entry representation; only that
// representation interprets it (an in-memory record's address for the temporary kind, a file
// offset or an index for the file kinds). Pointer-wide so that it can carry an address.
using RecordRef = uintptr_t;

// The three grammar strings that qualify a grammar code, each at most 100 bytes.
constexpr size_t kGrammarStringMaxBytes = 100;
using GrammarStrings = std::array<std::string, 3>;
// Storage form of the grammar strings: three NUL-terminated fields of 101 bytes.
using GrammarStringFields = char[3][kGrammarStringMaxBytes + 1];

// One token-feature pair: feature identifier (1 to 80 name members of the token feature set)
// and its value.
using TokenFeature = std::pair<uint32_t, uint16_t>;
using TokenFeatures = std::vector<TokenFeature>;

// Told by a dictionary during a look-up that entries longer than the looked-up text and
// beginning with it may exist, so that the caller goes on to try longer spans.
class MaybeAnyLongerCallback {
 public:
  virtual ~MaybeAnyLongerCallback() = default;
  virtual void NoteLongerEntries() = 0;
};

// Longest word that Dictionary_EX::Lookup passes to a representation; longer words match
// nothing.
constexpr size_t kMaxLookupWordBytes = 255;
