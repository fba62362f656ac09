// The multi-stream container: block layout, stream enumeration, free-list reuse, shrinking and
// the errors of damaged or missing files.
#include "engine/userdict/multi_stream_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kernel/tests/temp_folder.h"

namespace {

// Drives the container in two ways: through its own calls, and by reading or patching the raw
// bytes of the file it leaves. A test usually writes with one object, lets it go out of scope,
// then inspects the bytes or opens the path a second time. The helpers below encode the layout the
// byte checks rely on: 64-byte blocks, block 0 for the container header, and in the others a
// 3-byte header followed by 61 bytes of stream data. A stream's id is the number of its first
// block.
constexpr uint32_t kSignature = 0x2FAD0807;

// Call this once the writing object is destroyed or its stream closed, since a stream still open
// may not have reached the file.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The block header is a 24-bit little-endian number at offset block * 64, so block 2 is read from
// bytes 128 to 130. The caller must know that the block lies inside the file; nothing is checked
// here.
uint32_t HeaderAt(const std::vector<uint8_t>& bytes, uint32_t block) {
  size_t at = size_t{block} * 64;
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
}

// Bits 0 and 1 hold the kind (0 starts a stream, 1 continues one), bit 2 marks the last block of a
// chain. The value above them is the count of used bytes in a last block, else the number of the
// next block. A lone block with 3 bytes gives 4 | 3 << 3 = 28.
uint32_t Header(uint32_t kind, bool last, uint32_t value) { return kind | (last ? 4 : 0) | (value << 3); }

// Reads from the current position of the selected stream until Read returns 0. The 50-byte buffer
// is smaller than a block's 61 data bytes, so longer streams are also read in pieces that straddle
// block borders.
std::string ReadAll(MultiStreamFile& file) {
  std::string out;
  char buffer[50];
  for (size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  return out;
}

// Leaves no stream open, so calls can follow one another. An empty text still makes a stream with
// a block of its own.
MultiStreamFile::StreamId AddStream(MultiStreamFile& file, const std::string& text) {
  auto s = file.CreateStream();
  file.Write(text.data(), text.size());
  file.CloseStream();
  return s;
}

class MultiStreamFileTest : public ::testing::Test {
 protected:
  // Must stay declared before path_, whose initializer uses it.
  zr::testing::TempFolder folder_;
  std::string path_ = folder_.Path("container");
};

TEST_F(MultiStreamFileTest, ANewContainerHoldsStreamOneOnceItIsWritten) {
  {
    MultiStreamFile file(kSignature, path_, true);
    EXPECT_TRUE(file.IsWriting());
    EXPECT_EQ(file.CurrentStream(), 1u);
    // Stream one is current but has no block in the file yet; only the header block counts.
    // Closing the stream adds its block and brings the size to 128.
    EXPECT_EQ(file.FileSize(), 64u);
    file.Write("hdr", 3);
    file.CloseStream();
    EXPECT_EQ(file.FileSize(), 128u);
  }
  std::vector<uint8_t> bytes = FileBytes(path_);
  ASSERT_EQ(bytes.size(), 128u);
  // The signature is stored little-endian, so 0x2FAD0807 begins with byte 07.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0x07, 0x08, 0xAD, 0x2F, 0, 0, 0, 0}));
  EXPECT_EQ(HeaderAt(bytes, 1), Header(0, true, 3));
  MultiStreamFile reopened(kSignature, path_, false);
  EXPECT_FALSE(reopened.IsWriting());
  EXPECT_EQ(reopened.CurrentStream(), 1u);
  EXPECT_EQ(ReadAll(reopened), "hdr");
}

TEST_F(MultiStreamFileTest, BlockHeadersRecordChainsAndUsedCounts) {
  MultiStreamFile::StreamId one, two;
  {
    MultiStreamFile file(kSignature, path_, true);
    // A new container starts with stream one open for writing; it is closed first so that it gets
    // its block before the others are created.
    file.CloseStream();
    // 61 bytes fill one block exactly and must not start a second; 62 bytes spill a single byte
    // into the next block, whose header is then 1 | 4 | 1 << 3 = 13.
    one = AddStream(file, std::string(61, 'a'));
    two = AddStream(file, std::string(62, 'b'));
  }
  std::vector<uint8_t> bytes = FileBytes(path_);
  EXPECT_EQ(HeaderAt(bytes, one), Header(0, true, 61));
  EXPECT_EQ(HeaderAt(bytes, two), Header(0, false, two + 1));
  EXPECT_EQ(HeaderAt(bytes, two + 1), Header(1, true, 1));
  MultiStreamFile file(kSignature, path_, false);
  file.SelectStream(two);
  char buffer[100];
  // A read that asks for more than is left crosses the block border, returns the shorter count,
  // and the read after it returns 0.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 62u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}

TEST_F(MultiStreamFileTest, NextStreamVisitsEveryStreamAndWrapsToStreamOne) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  // The 130 bytes take three blocks (61 + 61 + 8), so the walk has to step over two continuation
  // blocks; the empty stream must be visited as well.
  std::vector<MultiStreamFile::StreamId> made = {AddStream(file, std::string(130, 'x')), AddStream(file, "y"),
                                                 AddStream(file, "")};
  std::vector<MultiStreamFile::StreamId> seen;
  file.SelectStream(1);
  // Advances before the first test, because the walk starts on stream one, which is also the value
  // that ends it.
  for (file.NextStream(); file.CurrentStream() != 1; file.NextStream()) seen.push_back(file.CurrentStream());
  EXPECT_EQ(seen, made);
}

TEST_F(MultiStreamFileTest, SelectingWhatIsNotAStreamStartIsRefused) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  auto longStream = AddStream(file, std::string(70, 'x'));
  auto doomed = AddStream(file, "x");
  // Without a stream behind it, the deleted block would be cut off the end of the file and its id
  // would be out of range instead of naming a free block.
  AddStream(file, "keeps the freed block inside the file");
  file.DeleteStream(doomed);
  // In order: the container header, a continuation block (70 bytes need two blocks), a freed
  // block, and a number past the end of the file.
  for (MultiStreamFile::StreamId id : {0u, longStream + 1, doomed, 1000u})
    EXPECT_THROW(file.SelectStream(id), MultiStreamFile::BadStreamIDException) << id;
  EXPECT_THROW(file.DeleteStream(doomed), MultiStreamFile::BadStreamIDException);
}

TEST_F(MultiStreamFileTest, DeletingTheLastBlocksShrinksTheFile) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  AddStream(file, "a");
  uint64_t size = file.FileSize();
  // 100 bytes need two blocks (61 + 39), hence the growth by 128.
  auto tail = AddStream(file, std::string(100, 't'));
  EXPECT_EQ(file.FileSize(), size + 128);
  file.DeleteStream(tail);
  // The chain is met in ascending order: the first block is freed, the second cut off.
  EXPECT_EQ(file.FileSize(), size + 64);
}

TEST_F(MultiStreamFileTest, FreedBlocksAreReusedMostRecentFirst) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  auto a = AddStream(file, "a");
  auto b = AddStream(file, "b");
  // Keeps the blocks of a and b away from the end of the file, where deleting them would shrink it
  // instead of filling the free list.
  AddStream(file, "c");
  file.DeleteStream(a);
  file.DeleteStream(b);
  uint64_t size = file.FileSize();
  // b was freed last and is handed out first, then a. The unchanged size shows that both came from
  // the free list.
  EXPECT_EQ(AddStream(file, "new b"), b);
  EXPECT_EQ(AddStream(file, "new a"), a);
  EXPECT_EQ(file.FileSize(), size);
  file.SelectStream(a);
  EXPECT_EQ(ReadAll(file), "new a");
}

TEST_F(MultiStreamFileTest, DeletingStreamOneEmptiesItAndKeepsItsBlock) {
  {
    MultiStreamFile file(kSignature, path_, true);
    // Two blocks' worth, so that deleting stream one also has a continuation block to release.
    file.Write(std::string(100, 'h').data(), 100);
    file.CloseStream();
    AddStream(file, "entry");
    file.DeleteStream(1);
    // Deleting stream one leaves it selected and open for writing, so the next Write needs no
    // CreateStream.
    EXPECT_TRUE(file.IsWriting());
    EXPECT_EQ(file.CurrentStream(), 1u);
    // Not closed explicitly: the destructor at the end of the scope has to finish the stream for
    // the reopening below to find it.
    file.Write("new", 3);
  }
  MultiStreamFile file(kSignature, path_, false);
  EXPECT_EQ(ReadAll(file), "new");
  file.NextStream();
  EXPECT_EQ(ReadAll(file), "entry");
}

TEST_F(MultiStreamFileTest, MissingEmptyAndForeignFilesAreRefused) {
  EXPECT_THROW(MultiStreamFile(kSignature, path_, false), MultiStreamFile::FileNotFoundException);
  { std::ofstream(path_).flush(); }
  EXPECT_THROW(MultiStreamFile(kSignature, path_, false), CorruptFile);
  // Asking for a new container never takes over an existing file, not even an empty one.
  EXPECT_THROW(MultiStreamFile(kSignature, path_, true), MultiStreamFile::FileAlreadyExistsException);
  std::filesystem::remove(path_);
  { MultiStreamFile(kSignature, path_, true).CloseStream(); }
  EXPECT_THROW(MultiStreamFile(kSignature + 1, path_, false), CorruptFile);
}

// Fault fixed: a new container (a user dictionary holds the user's words) followed the umask and
// could be read by others. It is made private to its user, whatever the umask lets through.
TEST_F(MultiStreamFileTest, ANewFileIsPrivateToItsUser) {
  // With this mask an ordinary new file would be readable by group and others. The mask belongs to
  // the whole process, so it is put back before the check.
  mode_t old = umask(022);
  { MultiStreamFile(kSignature, path_, true).CloseStream(); }
  umask(old);
  EXPECT_EQ(std::filesystem::status(path_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(MultiStreamFileTest, DeferredSyncsFlushOnceAtTheEndOfTheRun) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  const uint64_t before = file.FlushCount();
  AddStream(file, "flushed at once");
  EXPECT_GT(file.FlushCount(), before);

  file.DeferSyncs();
  const uint64_t deferred = file.FlushCount();
  std::vector<MultiStreamFile::StreamId> streams;
  for (int i = 0; i < 20; ++i) streams.push_back(AddStream(file, std::string(100, static_cast<char>('a' + i))));
  // Each of these streams has two blocks; deleting one makes the run cover freeing and reuse as
  // well as appending.
  file.DeleteStream(streams[3]);
  streams.push_back(AddStream(file, "into the freed blocks"));
  // Deferring holds back only the flushes, not the writes, as the second opening below shows.
  EXPECT_EQ(file.FlushCount(), deferred);
  // Written all the same: another opening of the file reads every stream.
  {
    MultiStreamFile other(kSignature, path_, false);
    other.SelectStream(streams.back());
    EXPECT_EQ(ReadAll(other), "into the freed blocks");
  }
  file.EndDeferredSyncs();
  // One flush settles the whole run, however many streams it changed.
  EXPECT_EQ(file.FlushCount(), deferred + 1);
  file.EndDeferredSyncs();  // nothing owed
  EXPECT_EQ(file.FlushCount(), deferred + 1);
}

TEST_F(MultiStreamFileTest, MemoryCopyServesTheSameBytes) {
  MultiStreamFile file(kSignature, path_, true);
  file.CloseStream();
  auto s = AddStream(file, std::string(200, 'm'));
  {
    MultiStreamFile::InMemoryScope scope(file);
    file.SelectStream(s);
    EXPECT_EQ(ReadAll(file), std::string(200, 'm'));
  }
  // Writing resumes on the file once the scope has ended, and the older stream must still read in
  // full afterwards.
  AddStream(file, "written after the copy is dropped");
  file.SelectStream(s);
  EXPECT_EQ(ReadAll(file).size(), 200u);
}

// The length record in the container header: a file cut between whole streams (which leaves no
// broken chain) is refused while it carries the record, and opens with what is left without it;
// a record the file outgrew is no damage. Every way this container shrinks a file lowers the
// record first, so the file it leaves opens again.
TEST_F(MultiStreamFileTest, TheLengthRecordRefusesAFileCutBetweenStreams) {
  {
    MultiStreamFile file(kSignature, path_, true);
    file.CloseStream();
    for (int i = 0; i < 4; ++i) AddStream(file, std::string(10, static_cast<char>('a' + i)));
  }
  const std::vector<uint8_t> whole = FileBytes(path_);
  // Header block, stream one and four one-block streams.
  ASSERT_EQ(whole.size(), 6u * 64);
  // The record is the mark BLKS at offset 20, followed by the number of blocks as a little-endian
  // 32-bit value.
  EXPECT_EQ(std::vector<uint8_t>(whole.begin() + 20, whole.begin() + 28),
            (std::vector<uint8_t>{'B', 'L', 'K', 'S', 6, 0, 0, 0}));
  struct Case {
    const char* name;
    size_t keep;  // bytes kept from the start
    bool withRecord;
    uint32_t record;  // when kept, replaces the recorded block count (0: as written)
    bool refused;
  };
  const Case cases[] = {
      {"whole", whole.size(), true, 0, false},
      {"last stream cut off", 5 * 64, true, 0, true},
      {"cut inside the last block", 6 * 64 - 1, true, 0, true},
      {"last stream cut off, no record", 5 * 64, false, 0, false},
      {"a record the file outgrew", whole.size(), true, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
    if (!c.withRecord) std::fill(bytes.begin() + 20, bytes.begin() + 28, 0);
    // Replacing the low byte is enough, as the count of 6 leaves the other three at zero.
    if (c.record) bytes[24] = static_cast<uint8_t>(c.record);
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (c.refused) {
      EXPECT_THROW(MultiStreamFile(kSignature, path_, false), CorruptFile);
      continue;
    }
    MultiStreamFile file(kSignature, path_, false);
    int streams = 0;
    for (file.NextStream(); file.CurrentStream() != 1; file.NextStream()) ++streams;
    // Two of the blocks left are the header and stream one, so 6 blocks give 4 streams and 5 give
    // 3.
    EXPECT_EQ(streams, c.keep / 64 - 2);
  }
}

TEST_F(MultiStreamFileTest, AFileThisContainerShrankOpensAgain) {
  const std::vector<std::pair<const char*, void (*)(MultiStreamFile&, MultiStreamFile::StreamId)>> shrinks = {
      {"the last stream deleted",
       [](MultiStreamFile& file, MultiStreamFile::StreamId last) { file.DeleteStream(last); }},
      {"lost blocks at the end reclaimed",
       [](MultiStreamFile& file, MultiStreamFile::StreamId last) {
         // Unlinks the last stream's first block behind the container's back, as a writer killed
         // before linking it leaves it.
         const uint8_t lost[3] = {1 | 4, 0, 0};
         // Opened for both reading and writing so that the file is not truncated. The temporary
         // stream closes at the end of the statement, which puts the three bytes in the file
         // before it is reopened.
         std::fstream(file.FileName(), std::ios::binary | std::ios::in | std::ios::out)
             .seekp(static_cast<std::streamoff>(last) * 64)
             .write(reinterpret_cast<const char*>(lost), sizeof lost);
         MultiStreamFile reopened(kSignature, file.FileName(), false);
         EXPECT_EQ(reopened.ReclaimLostBlocks(), 1u);
       }},
  };
  for (const auto& [name, shrink] : shrinks) {
    SCOPED_TRACE(name);
    // The second round creates the container under the same path, which is refused while the file
    // exists.
    std::filesystem::remove(path_);
    {
      MultiStreamFile file(kSignature, path_, true);
      file.CloseStream();
      AddStream(file, "kept");
      const MultiStreamFile::StreamId last = AddStream(file, "the last block");
      shrink(file, last);
    }
    // Header, stream one and "kept" remain. Had the length record still said 4 blocks, the opening
    // below would throw.
    EXPECT_EQ(FileBytes(path_).size(), 3u * 64);
    MultiStreamFile reopened(kSignature, path_, false);
    reopened.NextStream();
    EXPECT_EQ(ReadAll(reopened), "kept");
  }
}

}  // namespace
