// TokenTextTable: serial-keyed texts in an arena, under one critical section.
#include "engine/server/token_text_table.h"

#include <limits>
#include <new>

// Keeps one text per token serial in a two-level table: the high bits of a serial choose a page,
// the low bits an entry that points at a zero-ended copy in the arena. SetText writes; the other
// lookups go through Find. The table's lock covers the search, but the pointers and views handed
// back outlive it.
TokenTextTable::TokenTextTable() { InitializeCriticalSection(&lock_); }

TokenTextTable::~TokenTextTable() {
  {
    // The guard's block ends before DeleteCriticalSection, which must not run on a held section.
    zr::CriticalSectionGuard guard(lock_);
    for (auto& page : pages_) page.reset();
  }
  DeleteCriticalSection(&lock_);
}

namespace {

size_t LengthUntilZero(const WCHAR* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

// The low 8 bits of the token are ignored: 0x12345 and 0x123FF share serial 0x123.
void TokenTextTable::SetText(uint32_t token, const WCHAR* text, size_t length) {
  uint32_t serial = token >> 8;
  // Keeps length + 1 characters from overflowing the byte count.
  if (length >= std::numeric_limits<size_t>::max() / sizeof(WCHAR)) throw std::bad_alloc();
  zr::CriticalSectionGuard guard(lock_);
  std::unique_ptr<Page>& page = pages_[serial >> kPageBits];
  if (!page) page = std::make_unique<Page>();  // value-initialised: every entry null
  WCHAR* copy = arena_.Allocate(length + 1);
  for (size_t i = 0; i < length; ++i) copy[i] = text[i];
  copy[length] = 0;
  (*page)[serial & (kPageSize - 1)] = copy;
}

// The caller holds the lock; a missing page and an unset entry both give null.
const WCHAR* TokenTextTable::Find(uint32_t serial) const {
  const Page* page = pages_[serial >> kPageBits].get();
  return page != nullptr ? (*page)[serial & (kPageSize - 1)] : nullptr;
}

bool TokenTextTable::FindText(uint32_t token, const WCHAR** text, size_t* length) const {
  zr::CriticalSectionGuard guard(lock_);
  const WCHAR* found = Find(token >> 8);
  if (text != nullptr) *text = found;
  // When nothing is found, *length keeps its old value.
  if (found != nullptr && length != nullptr) *length = LengthUntilZero(found);
  return found != nullptr;
}

bool TokenTextTable::FindTextLength(uint32_t token, size_t* length) const {
  return FindText(token, nullptr, length);
}

bool TokenTextTable::TextEquals(uint32_t token, std::u16string_view text, bool* equal) const {
  zr::CriticalSectionGuard guard(lock_);
  const WCHAR* found = Find(token >> 8);
  if (found != nullptr && equal != nullptr) *equal = std::u16string_view(found, LengthUntilZero(found)) == text;
  return found != nullptr;
}

std::u16string_view TokenTextTable::TextOf(uint32_t token) const {
  zr::CriticalSectionGuard guard(lock_);
  const WCHAR* found = Find(token >> 8);
  return found != nullptr ? std::u16string_view(found, LengthUntilZero(found)) : std::u16string_view();
}
