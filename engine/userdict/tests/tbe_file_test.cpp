// Translation-memory archives: creation, records and tries against a model, the lock's slots,
// damaged archives and repair.
#include "engine/userdict/tbe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "engine/common/byte_order.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

TMARecord MakeRecord(const std::string& source, const std::string& translation) {
  TMARecord record;
  record.sourceText = source;
  record.translation23 = translation;
  return record;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ArchiveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Every update is committed to disk: a folder in memory keeps the tests quick.
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  }
  std::string NewArchive(const std::string& name = "memory.tma") {
    std::string path = folder_->Path(name);
    WriteFile(path, "");
    return path;
  }
  // Every key of the archive, walking forward from the first and backward from the last.
  static std::vector<std::string> Walk(TBE_File& archive, const std::string& first, bool forward) {
    std::vector<std::string> keys;
    TMARecord record;
    std::string key = first;
    if (!archive.FindExact(key, record, TrieDirection::kForward)) return keys;
    do keys.push_back(record.sourceText);
    while (forward ? archive.NextRecord(record) : archive.PreviousRecord(record));
    return keys;
  }
  std::unique_ptr<zr::testing::TempFolder> folder_ = std::make_unique<zr::testing::TempFolder>();
};

TEST_F(ArchiveTest, AnEmptyFileBecomesANewArchive) {
  std::string path = NewArchive();
  TBE_File archive;
  archive.Open(path, true, 1);
  EXPECT_EQ(std::filesystem::file_size(path), 40048u);
  TBE_File::Header header = archive.HeaderNow();
  EXPECT_EQ(header.formatVersion, 4);
  EXPECT_EQ(header.updateFlag, 0);
  EXPECT_EQ(header.nodeAreaEnd, 40048u);
  EXPECT_EQ(header.freeNodeHead, 48u);
  EXPECT_EQ(header.recordCount, 0u);
  EXPECT_EQ(archive.ReadNode(48 + 1999 * 20).parent, 0u);
  EXPECT_EQ(archive.ReadNode(48).parent, 68u);
  EXPECT_EQ(ReadFile(path).substr(0, 4), "0.4 ");
}

TEST_F(ArchiveTest, OneRecordIsBothRootsAndHasNoNeighbours) {
  TBE_File archive;
  archive.Open(NewArchive(), true, 1);
  TMARecord record = MakeRecord("Hello world.", "\x82\xb1\x82\xf1");
  ASSERT_TRUE(archive.AddRecord(record.sourceText, record));
  TBE_File::Header header = archive.HeaderNow();
  EXPECT_EQ(header.roots[0], record.forwardNode);
  EXPECT_EQ(header.roots[1], record.backwardNode);
  EXPECT_EQ(archive.ReadNode(record.forwardNode).bitIndex, 65535u);
  TMARecord copy = record;
  EXPECT_FALSE(archive.NextRecord(copy));
  EXPECT_FALSE(archive.PreviousRecord(copy));
  std::string key = "  hello   WORLD. ";
  TMARecord found;
  EXPECT_TRUE(archive.FindExact(key, found, TrieDirection::kBackward));
  EXPECT_EQ(found.translation23, "\x82\xb1\x82\xf1");
}

TEST_F(ArchiveTest, NeighboursFollowKeyOrder) {
  TBE_File archive;
  archive.Open(NewArchive(), true, 1);
  for (const char* source : {"b", "abc", "ab"}) {
    TMARecord record = MakeRecord(source, "x");
    ASSERT_TRUE(archive.AddRecord(source, record));
  }
  EXPECT_EQ(Walk(archive, "ab", true), (std::vector<std::string>{"ab", "abc", "b"}));
  EXPECT_EQ(Walk(archive, "b", false), (std::vector<std::string>{"b", "abc", "ab"}));
}

TEST_F(ArchiveTest, BlankRecordsAreRefused) {
  TBE_File archive;
  archive.Open(NewArchive(), true, 1);
  TMARecord blank = MakeRecord("Some text", " \t ");
  EXPECT_FALSE(archive.AddRecord(blank.sourceText, blank));
  TMARecord noSource = MakeRecord("  ", "x");
  EXPECT_FALSE(archive.AddRecord(noSource.sourceText, noSource));
  EXPECT_EQ(archive.CountRecords(), 0u);
  EXPECT_EQ(archive.HeaderNow().roots[0], 0u);
}

TEST_F(ArchiveTest, ASourceDifferingInSpacingAndCaseReplacesTheStoredRecord) {
  TBE_File archive;
  archive.Open(NewArchive(), true, 1);
  TMARecord stored = MakeRecord("GOOD DAY", "old");
  ASSERT_TRUE(archive.AddRecord(stored.sourceText, stored));
  TMARecord fresh = MakeRecord("Good  day ", "new");
  ASSERT_TRUE(archive.AddRecord(fresh.sourceText, fresh));
  EXPECT_EQ(fresh.sourceText, "Good day");
  EXPECT_EQ(archive.CountRecords(), 1u);
  EXPECT_EQ(archive.HeaderNow().recordCount, 1u);
  std::string key = "good day";
  TMARecord found;
  ASSERT_TRUE(archive.FindExact(key, found, TrieDirection::kForward));
  EXPECT_EQ(found.sourceText, "Good day");
  EXPECT_EQ(found.translation23, "new");
}

// Random adds, replacements and deletions against a model; the node area grows past its first
// 2000 nodes on the way, moving record blocks.
TEST_F(ArchiveTest, RandomChangesAgreeWithAModelInBothTries) {
  std::string path = NewArchive();
  TBE_File archive;
  archive.Open(path, true, 1);
  std::mt19937 random(7);
  std::map<std::string, std::string> model;  // upper-cased key -> translation
  auto randomKey = [&] {
    std::string key;
    size_t length = 1 + random() % 12;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>('A' + random() % 4);
    return key;
  };
  for (int step = 0; step < 2600; ++step) {
    std::string key = randomKey();
    if (random() % 5 == 0 && !model.empty()) {
      TMARecord record;
      std::string text = key;
      if (archive.FindExact(text, record, TrieDirection::kForward)) {
        ASSERT_TRUE(archive.DeleteRecord(record)) << key;
        EXPECT_EQ(record.forwardNode, 0u);
        model.erase(key);
      }
      continue;
    }
    std::string translation = "t" + std::to_string(step);
    TMARecord record = MakeRecord(key, translation);
    ASSERT_TRUE(archive.AddRecord(key, record)) << key;
    model[key] = translation;
  }
  ASSERT_GT(model.size(), 1000u);
  EXPECT_GT(archive.NodeCount(), 2000u);
  EXPECT_EQ(archive.CountRecords(), model.size());
  EXPECT_EQ(archive.HeaderNow().recordCount, model.size());
  for (const auto& [key, translation] : model) {
    for (TrieDirection direction : {TrieDirection::kForward, TrieDirection::kBackward}) {
      std::string text = key;
      TMARecord found;
      ASSERT_TRUE(archive.FindExact(text, found, direction)) << key;
      EXPECT_EQ(found.translation23, translation);
    }
  }
  std::vector<std::string> keys;
  for (const auto& entry : model) keys.push_back(entry.first);
  EXPECT_EQ(Walk(archive, keys.front(), true), keys);
  std::vector<std::string> reversed(keys.rbegin(), keys.rend());
  EXPECT_EQ(Walk(archive, keys.back(), false), reversed);
  // The archive opens again as it stands: its record area checks whole.
  {
    TBE_File again;
    again.Open(path, true, 1);
    EXPECT_FALSE(again.LastRepair().has_value());
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
  }

  // Deleting everything leaves both tries empty.
  for (const std::string& key : keys) {
    std::string text = key;
    TMARecord record;
    ASSERT_TRUE(archive.FindExact(text, record, TrieDirection::kForward));
    ASSERT_TRUE(archive.DeleteRecord(record));
  }
  TBE_File::Header header = archive.HeaderNow();
  EXPECT_EQ(header.roots[0], 0u);
  EXPECT_EQ(header.roots[1], 0u);
  EXPECT_EQ(header.recordCount, 0u);
}

TEST_F(ArchiveTest, ElevenReadersDoNotFitAndAWriterWaitsForTheOthers) {
  std::string path = NewArchive();
  std::vector<std::unique_ptr<TBE_File>> holders;
  for (int i = 0; i < 11; ++i) {
    holders.push_back(std::make_unique<TBE_File>());
    holders.back()->Open(path, true, 1);
  }
  for (int i = 0; i < 10; ++i) holders[i]->Lock();
  EXPECT_THROW(holders[10]->Lock(), zr::userdict::LockAttemptFailed);
  for (int i = 1; i < 10; ++i) holders[i]->Unlock();
  holders[10]->Lock();
  holders[10]->SetWriterWait(50);
  EXPECT_THROW(holders[10]->LockExclusive(), zr::userdict::LockAttemptFailed);
  EXPECT_EQ(holders[10]->ExclusiveCount(), 0);
  holders[0]->Unlock();
  holders[10]->LockExclusive();
  EXPECT_THROW(holders[0]->Lock(), zr::userdict::LockAttemptFailed);
  holders[10]->UnlockExclusive();
  holders[10]->Unlock();
  // Closing releases the slots as well.
  holders[0]->Lock();
  holders[0]->Close();
  TMARecord record = MakeRecord("a", "b");
  holders[1]->SetWriterWait(50);
  EXPECT_TRUE(holders[1]->AddRecord("a", record));
}

// A small archive with a few records, as bytes.
std::string SmallArchive(const std::string& path) {
  {
    TBE_File archive;
    archive.Open(path, true, 1);
    for (const char* source : {"The cat sat.", "A dog ran.", "Birds fly south.", "The meeting is at 3 pm."}) {
      TMARecord record = MakeRecord(source, "\x94\x4c");
      archive.AddRecord(source, record);
    }
  }
  return ReadFile(path);
}

void Put16(std::string& bytes, size_t at, uint16_t value) {
  zr::WriteU16BE(reinterpret_cast<uint8_t*>(bytes.data() + at), value);
}
void Put32(std::string& bytes, size_t at, uint32_t value) {
  zr::WriteU32BE(reinterpret_cast<uint8_t*>(bytes.data() + at), value);
}

TEST_F(ArchiveTest, RefusedHeadersGiveTheirErrors) {
  std::string path = NewArchive();
  std::string good = SmallArchive(path);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool wrongCharacterSet;
  } cases[] = {
      {"version 5", [](std::string& b) { Put16(b, 4, 5); }, false},
      {"character set 1", [](std::string& b) { Put16(b, 6, 1); }, true},
      {"node area bounds zeroed, no block left whole",
       [](std::string& b) { Put32(b, 12, 0), Put32(b, 16, 0), std::fill(b.begin() + 48, b.end(), '\xFF'); }, false},
      {"cut short without the signature", [](std::string& b) { b[0] = 'X', b.resize(b.size() - 5); }, false},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    WriteFile(path, bytes);
    TBE_File archive;
    if (c.wrongCharacterSet) {
      EXPECT_THROW(archive.Open(path, true, 1), TBE_File::TBEWrongCharacterSetErrorException) << c.what;
    } else {
      EXPECT_THROW(archive.Open(path, true, 1), TBE_File::TBEBadFileErrorException) << c.what;
    }
    EXPECT_FALSE(archive.IsOpen()) << c.what;
    EXPECT_EQ(ReadFile(path), bytes) << c.what << ": a refused file is left as it was";
  }
}

size_t CountFound(TBE_File& archive) {
  size_t found = 0;
  for (const char* source : {"The cat sat.", "A dog ran.", "Birds fly south.", "The meeting is at 3 pm."}) {
    std::string key = source;
    TMARecord record;
    found += archive.FindExact(key, record, TrieDirection::kForward) ? 1 : 0;
  }
  return found;
}

TEST_F(ArchiveTest, AnInterruptedOrInconsistentArchiveIsRebuiltWhenOpened) {
  std::string path = NewArchive();
  std::string good = SmallArchive(path);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"update flag left set", [](std::string& b) { Put16(b, 8, 1); }},
      {"record count too large", [](std::string& b) { Put32(b, 44, 99); }},
      {"roots lost", [](std::string& b) { Put32(b, 20, 0), Put32(b, 24, 0); }},
      {"root off the node grid", [](std::string& b) { Put32(b, 20, 50); }},
      {"node pointing outside", [](std::string& b) { Put16(b, 8, 1), Put32(b, 48 + 8, 0x00FFFFFF); }},
      {"reserved field", [](std::string& b) { Put32(b, 28, 1); }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    std::filesystem::remove(path + ".bak");  // a clean repair keeps an earlier backup
    WriteFile(path, bytes);
    TBE_File archive;
    archive.Open(path, true, 1);
    EXPECT_EQ(CountFound(archive), 4u) << c.what;
    EXPECT_EQ(archive.HeaderNow().recordCount, 4u) << c.what;
    EXPECT_EQ(archive.HeaderNow().updateFlag, 0) << c.what;
    EXPECT_TRUE(ReadFile(path + ".bak") == bytes) << c.what;
  }
}

// A file cut short is rebuilt from its record blocks; a record cut by the file's end is lost,
// the others stay.
TEST_F(ArchiveTest, ACutArchiveIsRebuiltFromItsBlocks) {
  std::string path = NewArchive();
  std::string good = SmallArchive(path);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    size_t found;
  } cases[] = {
      {"record area end beyond the file", [](std::string& b) { Put32(b, 40, 50000); }, 4},
      {"cut inside the last record", [](std::string& b) { b.resize(b.size() - 5); }, 3},
      {"header only", [](std::string& b) { b.resize(48); }, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    std::filesystem::remove(path + ".bak");  // a clean repair keeps an earlier backup
    WriteFile(path, bytes);
    // The engine's helper agrees to cut a block the file's end cut.
    TBE_File archive(nullptr, &MillrunFileHelper());
    archive.Open(path, true, 1);
    EXPECT_EQ(CountFound(archive), c.found) << c.what;
    EXPECT_EQ(archive.HeaderNow().recordCount, c.found) << c.what;
    EXPECT_TRUE(ReadFile(path + ".bak") == bytes) << c.what;
    // The rebuilt archive takes new records.
    TMARecord added = MakeRecord("Another one.", "y");
    EXPECT_TRUE(archive.AddRecord(added.sourceText, added)) << c.what;
    EXPECT_EQ(archive.CountRecords(), c.found + 1) << c.what;
  }
}

// Fault fixed: an archive whose header lost the node area's bounds was refused though every
// record block stood. The blocks are found again (the first position from which they run whole
// to the end of the file) and the archive rebuilt from them, the damaged file kept beside it.
TEST_F(ArchiveTest, AnArchiveThatLostItsAreaBoundsIsRebuiltFromItsBlocks) {
  std::string path = NewArchive();
  std::string good = SmallArchive(path);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"node area bounds zeroed", [](std::string& b) { Put32(b, 12, 0), Put32(b, 16, 0); }},
      {"node area end outside the file", [](std::string& b) { Put32(b, 16, 0x7FFFFFFF); }},
      {"node area start moved", [](std::string& b) { Put32(b, 12, 52); }},
      {"every field after the character set zeroed", [](std::string& b) { std::fill_n(b.begin() + 8, 40, '\0'); }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    std::filesystem::remove(path + ".bak");  // a clean repair keeps an earlier backup
    WriteFile(path, bytes);
    TBE_File archive(nullptr, &MillrunFileHelper());
    archive.Open(path, true, 1);
    EXPECT_EQ(CountFound(archive), 4u) << c.what;
    EXPECT_EQ(archive.HeaderNow().recordCount, 4u) << c.what;
    EXPECT_EQ(archive.HeaderNow().nodeAreaStart, 48u) << c.what;
    EXPECT_TRUE(ReadFile(path + ".bak") == bytes) << c.what;
    TMARecord added = MakeRecord("Another one.", "y");
    EXPECT_TRUE(archive.AddRecord(added.sourceText, added)) << c.what;
    EXPECT_EQ(archive.CountRecords(), 5u) << c.what;
  }
}

TEST_F(ArchiveTest, RebuildKeepsTheFirstOfTwoBlocksWithOneKey) {
  std::string path = NewArchive();
  std::string bytes = SmallArchive(path);
  // Append a copy of the first record block under the same key with another translation.
  uint16_t size = zr::ReadU16BE(reinterpret_cast<const uint8_t*>(bytes.data() + 40048));
  std::string copy = bytes.substr(40048, size);
  size_t text = 24 + std::string(copy.data() + 24).size() + 1;
  copy[text] = 'Z';
  Put32(copy, 12, TBE_File::RecordChecksum(reinterpret_cast<const uint8_t*>(copy.data()), text + 5));
  bytes += copy;
  Put32(bytes, 40, static_cast<uint32_t>(bytes.size()));
  Put16(bytes, 8, 1);
  WriteFile(path, bytes);
  TBE_File archive;
  archive.Open(path, true, 1);
  EXPECT_EQ(archive.HeaderNow().recordCount, 4u);
  EXPECT_EQ(archive.HeaderNow().freeBlockHead, 40048u + (bytes.size() - 40048 - size));
  std::string key = std::string(copy.data() + 24);
  TMARecord record;
  ASSERT_TRUE(archive.FindExact(key, record, TrieDirection::kForward));
  EXPECT_EQ(record.translation23, "\x94\x4c");
}

TEST_F(ArchiveTest, RebuildDropsADamagedBlockOnlyWithTheHelpersConsent) {
  std::string path = NewArchive();
  std::string bytes = SmallArchive(path);
  // The third block gets size 0.
  size_t at = 40048;
  for (int i = 0; i < 2; ++i) at += zr::ReadU16BE(reinterpret_cast<const uint8_t*>(bytes.data() + at));
  Put16(bytes, at, 0);
  Put16(bytes, 8, 1);
  WriteFile(path, bytes);
  {
    TBE_File refusing;  // the default helper refuses every question
    EXPECT_THROW(refusing.Open(path, true, 1), TBE_File::TBEFileNotOpenErrorException);
  }
  WriteFile(path, bytes);
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(path, true, 1);
  // The walk goes on after the damaged block: the fourth record stays.
  EXPECT_EQ(archive.HeaderNow().recordCount, 3u);
  EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
  EXPECT_EQ(CountFound(archive), 3u);
  TMARecord record = MakeRecord("New one.", "x");
  EXPECT_TRUE(archive.AddRecord(record.sourceText, record));
}

// The offsets of the record area's blocks, walking from the node area's end.
std::vector<size_t> BlockOffsets(const std::string& bytes) {
  std::vector<size_t> offsets;
  size_t at = zr::ReadU32BE(reinterpret_cast<const uint8_t*>(bytes.data() + 16));
  while (at < bytes.size()) {
    offsets.push_back(at);
    at += zr::ReadU16BE(reinterpret_cast<const uint8_t*>(bytes.data() + at));
  }
  return offsets;
}

std::string SourceOf(int k) { return "Stored sentence number " + std::to_string(k) + " of the archive."; }

// An archive of `count` records, every fifth of the first hundred deleted again so that the
// record area holds free blocks among the records, as bytes; the sources kept are returned too.
std::string ArchiveOf(const std::string& path, int count, std::vector<std::string>& kept) {
  TBE_File archive;
  archive.Open(path, true, 1);
  for (int k = 0; k < count; ++k) {
    TMARecord record = MakeRecord(SourceOf(k), "\x96\xf3" + std::to_string(k));
    EXPECT_TRUE(archive.AddRecord(record.sourceText, record));
  }
  for (int k = 0; k < count; ++k) {
    std::string key = SourceOf(k);
    TMARecord record;
    if (k < 100 && k % 5 == 0 && archive.FindExact(key, record, TrieDirection::kForward)) {
      EXPECT_TRUE(archive.DeleteRecord(record));
    } else {
      kept.push_back(SourceOf(k));
    }
  }
  archive.Close();
  return ReadFile(path);
}

// The sources of `wanted` that the archive finds, with the translation they were stored with.
size_t CountIntact(TBE_File& archive, const std::vector<std::string>& wanted) {
  size_t found = 0;
  for (const std::string& source : wanted) {
    std::string key = source;
    TMARecord record;
    const std::string number = source.substr(23, source.find(' ', 23) - 23);
    if (archive.FindExact(key, record, TrieDirection::kForward) && record.translation23 == "\x96\xf3" + number) ++found;
  }
  return found;
}

// Whether the record of block `offset` of `good` is still whole in `damaged`: its size and its
// bytes from the checksum to the end of its last text are unchanged (the flag and the node
// fields are the rebuild's to set).
bool RecordSurvives(const std::string& good, const std::string& damaged, size_t offset) {
  if (zr::ReadU16BE(reinterpret_cast<const uint8_t*>(good.data() + offset + 2)) != 1) return false;
  size_t end = offset + 24;
  for (int k = 0; k < 4; ++k) end += std::strlen(good.data() + end) + 1;
  return good.compare(offset, 2, damaged, offset, 2) == 0 &&
         good.compare(offset + 12, end - offset - 12, damaged, offset + 12, end - offset - 12) == 0;
}

// The first free block of the record area that live blocks follow.
size_t FreeBlockBeforeRecords(const std::string& bytes, const std::vector<size_t>& blocks) {
  auto flag = [&](size_t at) { return zr::ReadU16BE(reinterpret_cast<const uint8_t*>(bytes.data() + at + 2)); };
  for (size_t k = 0; k + 20 < blocks.size(); ++k)
    if (flag(blocks[k]) == 0 && flag(blocks[k + 1]) == 1) return blocks[k];
  ADD_FAILURE() << "no free block";
  return blocks.front();
}

// Fault fixed: one damaged block ended the rebuild's walk and the archive was cut there, losing
// every record after it; damage in the header's node-area bounds lost the records a false start
// swallowed. The rebuild now skips the damaged stretch to the next intact record, keeps every
// record the damage did not touch, keeps the damaged file in the backup and reports what it
// dropped.
TEST_F(ArchiveTest, RepairKeepsEveryIntactRecord) {
  std::string path = NewArchive();
  std::vector<std::string> sources;
  // More than 1000 records, so that the node area has grown over moved record blocks.
  const std::string good = ArchiveOf(path, 1100, sources);
  const std::vector<size_t> blocks = BlockOffsets(good);
  ASSERT_GT(blocks.size(), 1000u);
  const size_t middle = blocks[blocks.size() / 2];
  const size_t freeBlock = FreeBlockBeforeRecords(good, blocks);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    bool reportsDamage;
  } cases[] = {
      {"a block of impossible size", [&](std::string& b) { Put16(b, middle, 7); }, true},
      {"4 KB zeroed in the record area",
       [&](std::string& b) { std::fill_n(b.begin() + static_cast<ptrdiff_t>(middle) + 10, 4096, '\0'); }, true},
      {"a live block's size grown over the next records", [&](std::string& b) { Put16(b, middle, 2000); }, true},
      {"a free block's size grown over the next records", [&](std::string& b) { Put16(b, freeBlock, 1500); }, true},
      {"a text byte changed", [&](std::string& b) { b[middle + 30] ^= 0x20; }, true},
      {"a live flag cleared", [&](std::string& b) { Put16(b, middle + 2, 0); }, false},
      {"node area bounds zeroed", [&](std::string& b) { Put32(b, 12, 0), Put32(b, 16, 0); }, false},
      {"node area bounds zeroed and a block zeroed",
       [&](std::string& b) { Put32(b, 12, 0), Put32(b, 16, 0), std::fill_n(b.begin() + middle, 300, '\0'); }, true},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    size_t intact = 0;
    std::vector<std::string> wanted;
    for (size_t offset : blocks) {
      if (!RecordSurvives(good, bytes, offset)) continue;
      ++intact;
      TMARecord record;
      ASSERT_TRUE(TBE_File::ParseRecordBlock(reinterpret_cast<const uint8_t*>(good.data() + offset),
                                             zr::ReadU16BE(reinterpret_cast<const uint8_t*>(good.data() + offset)),
                                             &record));
      wanted.push_back(record.sourceText);
    }
    std::filesystem::remove(path + ".bak");
    WriteFile(path, bytes);
    TBE_File archive(nullptr, &MillrunFileHelper());
    archive.Open(path, true, 1);
    EXPECT_EQ(CountIntact(archive, wanted), intact) << c.what;
    EXPECT_EQ(archive.HeaderNow().recordCount, intact) << c.what;
    EXPECT_TRUE(ReadFile(path + ".bak") == bytes) << c.what;
    ASSERT_TRUE(archive.LastRepair().has_value()) << c.what;
    const TBE_File::RepairReport& report = *archive.LastRepair();
    EXPECT_EQ(report.recordsKept, intact) << c.what;
    EXPECT_EQ(!report.damaged.empty(), c.reportsDamage) << c.what << ": " << report.Describe();
    // The repaired archive takes new records and opens again as it is.
    TMARecord added = MakeRecord("Another one.", "y");
    EXPECT_TRUE(archive.AddRecord(added.sourceText, added)) << c.what;
    archive.Close();
    std::filesystem::remove(path + ".bak");
    TBE_File again;
    again.Open(path, true, 1);
    EXPECT_FALSE(again.LastRepair().has_value()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path + ".bak")) << c.what;
  }
}

// Fault fixed: damage in the record area was not seen when the archive was opened, and look-ups
// threw later, in the middle of a translation. Open now walks the record area and repairs it.
TEST_F(ArchiveTest, DamageIsSeenWhenTheArchiveIsOpened) {
  std::string path = NewArchive();
  std::vector<std::string> sources;
  std::string bytes = ArchiveOf(path, 300, sources);
  const std::vector<size_t> blocks = BlockOffsets(bytes);
  std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(blocks[150]), 4096, '\0');
  WriteFile(path, bytes);
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(path, true, 1);
  ASSERT_TRUE(archive.LastRepair().has_value());
  for (const std::string& source : sources) {
    std::string key = source;
    TMARecord record;
    EXPECT_NO_THROW(archive.FindExact(key, record, TrieDirection::kForward)) << source;
    key = source;
    EXPECT_NO_THROW(archive.FindExact(key, record, TrieDirection::kBackward)) << source;
  }
  EXPECT_EQ(archive.CountRecords(), archive.LastRepair()->recordsKept);
  EXPECT_LT(archive.LastRepair()->recordsKept, sources.size());
  EXPECT_GT(archive.LastRepair()->recordsKept, sources.size() - 100);
}

// Archives written before records carried checksums (0 in the field) open as they are, without a
// repair, and their records read.
TEST_F(ArchiveTest, AnArchiveWithoutChecksumsOpensUnrepaired) {
  std::string path = NewArchive();
  std::vector<std::string> sources;
  std::string bytes = ArchiveOf(path, 40, sources);
  for (size_t offset : BlockOffsets(bytes)) Put32(bytes, offset + 12, 0);
  WriteFile(path, bytes);
  TBE_File archive;
  archive.Open(path, true, 1);
  EXPECT_FALSE(archive.LastRepair().has_value());
  EXPECT_EQ(CountIntact(archive, sources), sources.size());
  EXPECT_EQ(ReadFile(path), bytes);
}

// A repair that drops nothing leaves the backup of an earlier repair that did, so that the
// damaged bytes stay where the report said they are.
TEST_F(ArchiveTest, ACleanRepairKeepsTheBackupOfADamagedOne) {
  std::string path = NewArchive();
  std::vector<std::string> sources;
  std::string bytes = ArchiveOf(path, 40, sources);
  Put16(bytes, BlockOffsets(bytes)[20], 3);
  WriteFile(path, bytes);
  {
    TBE_File archive(nullptr, &MillrunFileHelper());
    archive.Open(path, true, 1);
    ASSERT_TRUE(archive.LastRepair().has_value());
    EXPECT_EQ(archive.LastRepair()->backup, path + ".bak");
    EXPECT_NE(archive.LastRepair()->Describe().find("dropped 1 damaged stretch"), std::string::npos)
        << archive.LastRepair()->Describe();
  }
  // An interrupted update: repaired again, nothing dropped.
  std::string repaired = ReadFile(path);
  Put16(repaired, 8, 1);
  WriteFile(path, repaired);
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(path, true, 1);
  ASSERT_TRUE(archive.LastRepair().has_value());
  EXPECT_TRUE(archive.LastRepair()->damaged.empty());
  EXPECT_TRUE(ReadFile(path + ".bak") == bytes);
  // No copy is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->path()), {}), 2);
}

TEST(ArchiveRepairReport, SaysWhatWasKeptAndDropped) {
  TBE_File::RepairReport report;
  report.recordsKept = 1987;
  report.recordsExpected = 2001;
  EXPECT_EQ(report.Describe(), "kept 1,987 of 2,001 records");
  report.damaged = {{123456, 4096}, {200000, 100}};
  report.backup = "/m/a.tma.bak";
  EXPECT_EQ(report.Describe(),
            "kept 1,987 of 2,001 records; dropped 2 damaged stretches (4,196 bytes at 123,456, 200,000); the archive "
            "as it was is kept in /m/a.tma.bak");
}

// Every single-byte change of a small archive opens, reads and is written to without a crash or
// a hang; the errors are those of damaged archives.
TEST_F(ArchiveTest, DamagedBytesNeverCrashOrHang) {
  std::string path = NewArchive();
  std::string good = SmallArchive(path);
  std::mt19937 random(11);
  std::vector<size_t> positions;
  for (size_t i = 0; i < 48; ++i) positions.push_back(i);
  for (size_t i = 40048; i < good.size(); ++i) positions.push_back(i);
  for (int i = 0; i < 300; ++i) positions.push_back(48 + random() % 40000);
  for (size_t position : positions) {
    std::string bytes = good;
    bytes[position] = static_cast<char>(bytes[position] ^ (1 + random() % 255));
    WriteFile(path, bytes);
    TBE_File archive(nullptr, &MillrunFileHelper());
    try {
      archive.Open(path, true, 1);
      CountFound(archive);
      TMARecord record = MakeRecord("The cat sat.", "y");
      archive.AddRecord(record.sourceText, record);
      archive.NextRecord(record);
      archive.CountRecords();
    } catch (const TBE_File::TBEBadFileErrorException&) {
    } catch (const TBE_File::TBEWrongCharacterSetErrorException&) {
    } catch (const FileException&) {
    }
  }
}

}  // namespace

namespace {

// An archive of format 3: no nodes, two records and a free block between them.
std::string OldArchive() {
  std::string bytes(48, '\0');
  Put16(bytes, 4, 3);
  Put16(bytes, 6, 2);
  Put32(bytes, 12, 48);
  Put32(bytes, 16, 48);
  auto block = [](const std::string& source, const std::string& translation, bool live) {
    std::string texts = source + '\0' + translation + '\0' + '\0' + '\0';
    std::string b(20, '\0');
    b += texts;
    Put16(b, 0, static_cast<uint16_t>(b.size()));
    Put16(b, 2, live ? 1 : 0);
    uint16_t at = 100;  // offsets are relative: only their differences matter
    Put16(b, 12, at);
    Put16(b, 14, static_cast<uint16_t>(at + source.size() + 1));
    Put16(b, 16, static_cast<uint16_t>(at + source.size() + translation.size() + 2));
    Put16(b, 18, static_cast<uint16_t>(at + source.size() + translation.size() + 3));
    return b;
  };
  bytes += block("Old first.", "\x8c\xc3", true);
  bytes += block("Freed one.", "x", false);
  bytes += block("Old second.", "\x8c\xc3\x82\xa2", true);
  Put32(bytes, 40, static_cast<uint32_t>(bytes.size()));
  return bytes;
}

class RecordingHelper : public TBEFile_Helper {
 public:
  void ArchiveNeedsAttention(TBE_File&, const char* path, int mode) override {
    reported = path;
    reportedMode = mode;
  }
  std::string reported;
  int reportedMode = -1;
};

TEST_F(ArchiveTest, AnOlderArchiveIsReportedAndUpgradedBesideItself) {
  std::string path = folder_->Path("old.tma");
  std::string old = OldArchive();
  WriteFile(path, old);
  // The permissions its owner gave it go with it through the upgrade.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  RecordingHelper helper;
  TBE_File archive(nullptr, &helper);
  archive.Open(path, true, 1);
  EXPECT_EQ(helper.reported, path);
  EXPECT_EQ(helper.reportedMode, 1);
  EXPECT_THROW(archive.CheckFormat(1), TBE_File::TBEOldArchiveFormatErrorException);
  EXPECT_EQ(ReadFile(path), old);

  ASSERT_TRUE(archive.CheckFormat(0));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  EXPECT_EQ(ReadFile(folder_->Path("old35.tma")), old);
  EXPECT_EQ(archive.HeaderNow().formatVersion, 4);
  EXPECT_EQ(archive.CountRecords(), 2u);
  std::string key = "old second.";
  TMARecord record;
  ASSERT_TRUE(archive.FindExact(key, record, TrieDirection::kBackward));
  EXPECT_EQ(record.translation23, "\x8c\xc3\x82\xa2");
  key = "Freed one.";
  EXPECT_FALSE(archive.FindExact(key, record, TrieDirection::kForward));
  // Nothing is left beside the archive but its backups.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_->path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"old.tma", "old35.tma"}));
}

TEST_F(ArchiveTest, ADamagedOlderArchiveIsNotReplaced) {
  std::string path = folder_->Path("broken.tma");
  std::string old = OldArchive();
  Put16(old, 48, 0);  // the first block has size 0
  WriteFile(path, old);
  TBE_File archive;
  archive.Open(path, true, 1);
  EXPECT_FALSE(archive.CheckFormat(2));
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->path()), {}), 1);
  // Only archives named ".tma" are upgraded.
  std::string other = folder_->Path("archive.dat");
  WriteFile(other, OldArchive());
  TBE_File named;
  named.Open(other, true, 1);
  EXPECT_FALSE(named.CheckFormat(2));
}

}  // namespace

namespace {

// Damage made while the archive is open (by another program) fails the read that meets it,
// writes nothing, and the next writer repairs the archive.
TEST_F(ArchiveTest, ADamagedRecordFailsItsReadWithoutWritingAndTheNextWriterRepairs) {
  std::string path = NewArchive();
  std::string bytes = SmallArchive(path);
  TBE_File archive(nullptr, &MillrunFileHelper());
  archive.Open(path, true, 1);
  // The first block's offset of translation 23 no longer follows its source.
  Put16(bytes, 40048 + 18, 30);
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(40048 + 18);
    file.write(bytes.data() + 40048 + 18, 2);
  }
  std::string key = "The cat sat.";
  TMARecord record;
  EXPECT_THROW(archive.FindExact(key, record, TrieDirection::kForward), TBE_File::TBEBadFileErrorException);
  EXPECT_TRUE(archive.NeedsRepair());
  EXPECT_TRUE(ReadFile(path) == bytes);
  EXPECT_TRUE(archive.IsOpen());
  TMARecord added = MakeRecord("Another one.", "y");
  ASSERT_TRUE(archive.AddRecord(added.sourceText, added));
  EXPECT_FALSE(archive.NeedsRepair());
  EXPECT_TRUE(ReadFile(path + ".bak") == bytes);
  EXPECT_EQ(archive.CountRecords(), 4u);  // three intact records and the new one
  key = "The cat sat.";
  EXPECT_FALSE(archive.FindExact(key, record, TrieDirection::kForward));
}

}  // namespace
