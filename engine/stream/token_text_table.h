// The texts of a translator chain's tokens, kept under the tokens' serials.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/stream/wide_text_arena.h"
#include "platform/kernel/types.h"

// One table per chain, shared by all its stages on any thread: every operation takes the
// table's lock, a plain mutex rather than a recursive critical section (no operation calls out
// while holding it, and the stages take it several times for every input character). A token's
// text is found by the token's serial (value / 256), so values of the same serial with different
// kinds share one text. Texts are copies kept beside the serial's page of the table,
// NUL-terminated, except that one-unit texts point into one constant table of all 65536 of them; a
// pointer handed out stays valid, also after the serial's text has been replaced, until the
// serial's texts are released (ReleaseTextsBelow) or the table ends.
class TokenTextTable {
 public:
  TokenTextTable() = default;
  TokenTextTable(const TokenTextTable&) = delete;
  TokenTextTable& operator=(const TokenTextTable&) = delete;

  // Stores a copy of length units of text (and a terminating 0) for the token's serial,
  // replacing an earlier text of that serial. Throws std::bad_alloc when memory is out.
  void SetText(uint32_t token, const WCHAR* text, size_t length);
  void SetText(uint32_t token, std::u16string_view text) { SetText(token, text.data(), text.size()); }

  // True and the stored text when the serial has one; false and null otherwise. With length
  // given, it receives the text's length up to its first 0 unit.
  bool FindText(uint32_t token, const WCHAR** text, size_t* length = nullptr) const;
  // As FindText; the length (up to the first 0 unit) goes to length when it is given.
  bool FindTextLength(uint32_t token, size_t* length) const;
  // As FindText; when found and equal is given, it tells whether the stored text (up to its
  // first 0 unit) equals text unit by unit.
  bool TextEquals(uint32_t token, std::u16string_view text, bool* equal) const;

  // The text of the token, empty when it has none (for stages that treat both alike).
  std::u16string_view TextOf(uint32_t token) const;

  // Gives back the memory of the texts of every serial below `serial` that shares no page with
  // `serial` or a later one: those serials then have no text, and pointers to their texts are no
  // longer valid. A chain calls it for tokens no stage will read again, so that a long text keeps
  // only the texts of its last stretch.
  void ReleaseTextsBelow(uint32_t serial);
  // Serials per page: texts are released a page at a time.
  static constexpr uint32_t PageSerials() { return kPageSize; }
  // Pages that hold texts now (for tests).
  size_t PageCount() const;

 private:
  // The map from serial to text is a two-level table: serials are dense (handed out from 1
  // upwards), so a page of 4096 entries serves 4096 consecutive tokens without a node each. An
  // entry is the text's pointer (null: no text); lengths are counted up to the terminating 0
  // when asked, since almost every text is a few units long. Each page keeps its serials' texts
  // in an arena of its own, so that releasing the page gives them back too.
  static constexpr unsigned kPageBits = 12;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  struct Page {
    std::array<const WCHAR*, kPageSize> texts{};
    WideTextArena arena;
  };

  // The text of a serial or null; the caller holds the lock.
  const WCHAR* Find(uint32_t serial) const;

  std::array<std::unique_ptr<Page>, (1u << 24) / kPageSize> pages_;
  size_t releasedPages_ = 0;  // pages below this index were released (or never made)
  mutable std::mutex lock_;
};
