// TokenTextTable: serial-keyed texts in an arena per page, under one lock.
#include "engine/stream/token_text_table.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

size_t LengthUntilZero(const WCHAR* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Every text of one code unit, each with its terminating 0, made once for the process. The
// producer gives each input character a token with a one-unit text; those texts point here
// instead of taking units from the arena (they never change, so sharing them is safe).
struct OneUnitTexts {
  OneUnitTexts() {
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) units[2 * unit] = static_cast<WCHAR>(unit);
  }
  WCHAR units[2 * 0x10000] = {};
};

const WCHAR* OneUnitText(WCHAR unit) {
  static const OneUnitTexts texts;
  return &texts.units[2 * size_t{unit}];
}

}  // namespace

void TokenTextTable::SetText(uint32_t token, const WCHAR* text, size_t length) {
  uint32_t serial = token >> 8;
  if (length >= std::numeric_limits<size_t>::max() / sizeof(WCHAR)) throw std::bad_alloc();
  std::lock_guard<std::mutex> guard(lock_);
  std::unique_ptr<Page>& page = pages_[serial >> kPageBits];
  if (!page) page = std::make_unique<Page>();  // every entry null
  if (length == 1) {
    page->texts[serial & (kPageSize - 1)] = OneUnitText(text[0]);
    return;
  }
  WCHAR* copy = page->arena.Allocate(length + 1);
  for (size_t i = 0; i < length; ++i) copy[i] = text[i];
  copy[length] = 0;
  page->texts[serial & (kPageSize - 1)] = copy;
}

const WCHAR* TokenTextTable::Find(uint32_t serial) const {
  const Page* page = pages_[serial >> kPageBits].get();
  return page != nullptr ? page->texts[serial & (kPageSize - 1)] : nullptr;
}

void TokenTextTable::ReleaseTextsBelow(uint32_t serial) {
  const size_t below = std::min<size_t>(serial >> kPageBits, pages_.size());
  std::lock_guard<std::mutex> guard(lock_);
  // The walk starts where the last one ended; a page made again below it (a late text for a
  // released serial) stays until the table ends.
  for (; releasedPages_ < below; ++releasedPages_) pages_[releasedPages_].reset();
}

size_t TokenTextTable::PageCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  size_t count = 0;
  for (const std::unique_ptr<Page>& page : pages_) count += page != nullptr;
  return count;
}

bool TokenTextTable::FindText(uint32_t token, const WCHAR** text, size_t* length) const {
  std::lock_guard<std::mutex> guard(lock_);
  const WCHAR* found = Find(token >> 8);
  if (text != nullptr) *text = found;
  if (found != nullptr && length != nullptr) *length = LengthUntilZero(found);
  return found != nullptr;
}

bool TokenTextTable::FindTextLength(uint32_t token, size_t* length) const { return FindText(token, nullptr, length); }

bool TokenTextTable::TextEquals(uint32_t token, std::u16string_view text, bool* equal) const {
  std::lock_guard<std::mutex> guard(lock_);
  const WCHAR* found = Find(token >> 8);
  if (found != nullptr && equal != nullptr) *equal = std::u16string_view(found, LengthUntilZero(found)) == text;
  return found != nullptr;
}

std::u16string_view TokenTextTable::TextOf(uint32_t token) const {
  std::lock_guard<std::mutex> guard(lock_);
  const WCHAR* found = Find(token >> 8);
  return found != nullptr ? std::u16string_view(found, LengthUntilZero(found)) : std::u16string_view();
}
