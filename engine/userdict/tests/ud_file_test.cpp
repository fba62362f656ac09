// The user-dictionary file: header, changes written in place, both indexes, iterators that
// survive changes, and damaged files.
#include "engine/userdict/ud_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/dictionary/tests/hex_fixture.h"
#include "engine/userdict/tests/entry_fixtures.h"
#include "platform/com/com_error.h"
#include "platform/kernel/tests/temp_folder.h"
#include "platform/com/hresult.h"

namespace {

// Drives UDFile_EX_50 directly, without the COM layer. Tests either build a dictionary through
// AddEntry or write a hex fixture over path_ and open it, so that opening has to skip or repair
// damage. What a change did is often checked twice, in the object that made it and in a fresh open
// of the same path, which can know only what reached the disk. File sizes are compared in blocks
// of 64 bytes to show whether blocks were cut off, freed or used again.
UDEntryInOSS_EX Verb(int subtype, std::initializer_list<std::u16string> forms) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(4);
  entry.SetVerbSubtype(subtype);
  int i = 0;
  for (const auto& form : forms) entry.SetSourceInflection(i++, form);
  entry.SetTranslation(u"走る");
  if (subtype == 1 || subtype == 3) entry.SetPostposition(0, u"を");
  return entry;
}

// Takes its iterator by value, so the caller's own stays where it was while the copy runs to the
// end.
std::vector<std::u16string> Headwords(RandomAccessIterator<UDEntryInOSS_EX> it) {
  std::vector<std::u16string> words;
  for (; !it.AtEnd(); it.Advance()) words.push_back(it.Current().SourceInflection(0));
  return words;
}

std::vector<std::u16string> Headwords(const std::vector<UDEntryInOSS_EX>& entries) {
  std::vector<std::u16string> words;
  for (const auto& entry : entries) words.push_back(entry.SourceInflection(0));
  return words;
}

class UDFileTest : public ::testing::Test {
 protected:
  // A dictionary made from a hex fixture.
  std::string FromFixture(const std::string& name) {
    std::vector<uint8_t> bytes = ReadHexFixture(name);
    EXPECT_FALSE(bytes.empty()) << name;
    // The unnamed stream is closed at the end of this statement, so the bytes are written before
    // the path is returned. Opening it truncates, so a loop over fixtures gets a new file each
    // time.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path_;
  }

  zr::testing::TempFolder folder_;
  // Built from folder_ and therefore declared after it, since members are initialised in the order
  // of declaration.
  std::string path_ = folder_.Path("user.zruej");
};

TEST_F(UDFileTest, ANewFileHoldsOnlyItsHeader) {
  { UDFile_EX_50 file(path_, true); }
  EXPECT_EQ(std::filesystem::file_size(path_), 64u * 3);  // header block, 84 header bytes in two blocks
  MultiStreamFile container(UDFile_EX_50::kSignature, path_, false);
  // Larger than the expected header, so surplus bytes would show up in the comparison instead of
  // being cut off.
  std::string header(100, '\0');
  header.resize(container.Read(header.data(), header.size()));
  // The length is given because the closing NUL is part of the header: lines of 35 and 16
  // characters, 32 more for the last, and the NUL make 84.
  EXPECT_EQ(header,
            std::string("FileType=Zorvander User Dictionary\nFileVersion=5.2\nLanguagePair=English to Japanese\0", 84));
  container.NextStream();
  EXPECT_EQ(container.CurrentStream(), 1u);
  UDFile_EX_50 reopened(path_, false);
  EXPECT_EQ(reopened.EntryCount(), 0u);
}

TEST_F(UDFileTest, HeadersOfOtherFilesAreRefusedFileTypeFirst) {
  auto withHeader = [&](const std::string& text) {
    // Each header needs a newly created container. It is closed when the lambda returns, before
    // the dictionary is opened.
    std::filesystem::remove(path_);
    MultiStreamFile container(UDFile_EX_50::kSignature, path_, true);
    container.Write(text.c_str(), text.size() + 1);
  };
  withHeader("FileType=Zorvander User Dictionary\nFileVersion=5.1\nLanguagePair=English to Japanese");
  EXPECT_THROW(UDFile_EX_50(path_, false), WrongFileVersion);
  // Type and version are both wrong here; getting CorruptUDFile rather than WrongFileVersion
  // proves the type is checked first.
  withHeader("FileType=Other\nFileVersion=5.1\nLanguagePair=English to Japanese");
  EXPECT_THROW(UDFile_EX_50(path_, false), CorruptUDFile);
  // Blanks around key and value are accepted: the type line passes despite them, and the open gets
  // as far as the language pair.
  withHeader("FileType = Zorvander User Dictionary \nFileVersion=5.2\nLanguagePair=Japanese to English");
  EXPECT_THROW(UDFile_EX_50(path_, false), WrongLanguagePair);
}

TEST_F(UDFileTest, EntriesSurviveReopeningInOrder) {
  {
    UDFile_EX_50 file(path_, true);
    for (const char16_t* word : {u"zebra", u"apple", u"Apple", u"mouse"}) file.AddEntry(Noun(word));
    // An entry with an empty headword is refused and must leave nothing behind; the count after
    // reopening is 4.
    EXPECT_THROW(file.AddEntry(Noun(u"")), InvalidEntry);
  }
  UDFile_EX_50 file(path_, false);
  EXPECT_EQ(file.EntryCount(), 4u);
  EXPECT_TRUE(file.SkippedStreams().empty());
  EXPECT_EQ(Headwords(file.BeginEntries()), (std::vector<std::u16string>{u"Apple", u"apple", u"mouse", u"zebra"}));
  // No headword is "b", so the seek stops at the first one after it, which is mouse.
  EXPECT_EQ(Headwords(file.SeekHeadword(u"b")), (std::vector<std::u16string>{u"mouse", u"zebra"}));
}

TEST_F(UDFileTest, DuplicatesAreRefusedAndAWeightChangeIsAReplace) {
  UDFile_EX_50 file(path_, true);
  UDEntryInOSS_EX cat = Noun(u"cat");
  file.AddEntry(cat);
  EXPECT_THROW(file.AddEntry(cat), NonUniqueEntry);
  // The weight is not part of what makes an entry unique. The same noun with weight 42 is still a
  // duplicate for AddEntry, and ReplaceEntry is the way to change it.
  UDEntryInOSS_EX weighted = cat;
  weighted.SetInflectionWeight(0, 42);
  EXPECT_THROW(file.AddEntry(weighted), NonUniqueEntry);
  auto it = file.ReplaceEntry(cat, weighted);
  EXPECT_EQ(it.Current().InflectionWeight(0), 42);
  EXPECT_EQ(file.EntryCount(), 1u);
  // The old entry must exist, and its absence is reported even though the replacement would clash
  // with the cat already stored.
  EXPECT_THROW(file.ReplaceEntry(Noun(u"dog"), cat), zr::ComError);
  EXPECT_THROW(file.DeleteEntry(Noun(u"dog")), zr::ComError);
  file.AddEntry(Noun(u"dog"));
  EXPECT_THROW(file.ReplaceEntry(Noun(u"dog"), cat), NonUniqueEntry);
  EXPECT_THROW(file.ReplaceEntry(Noun(u"dog"), Noun(u"")), InvalidEntry);
}

TEST_F(UDFileTest, ChangesAreOnDiskWhenTheCallReturns) {
  UDFile_EX_50 file(path_, true);
  file.AddEntry(Noun(u"cat"));
  file.AddEntry(Noun(u"dog"));
  // The two replaces differ in kind: this one changes only a weight, the next one the translation.
  UDEntryInOSS_EX heavy = Noun(u"cat");
  heavy.SetInflectionWeight(0, 7);
  file.ReplaceEntry(Noun(u"cat"), heavy);
  file.ReplaceEntry(Noun(u"dog"), Noun(u"dog", u"犬"));
  file.AddEntry(Noun(u"eel"));
  file.DeleteEntry(Noun(u"eel"));
  // A second open of the same file sees every change while the first is still open.
  UDFile_EX_50 other(path_, false);
  std::vector<UDEntryInOSS_EX> cats = other.LookupEntries(u"CAT");
  ASSERT_EQ(cats.size(), 1u);
  EXPECT_EQ(cats[0].InflectionWeight(0), 7);
  std::vector<UDEntryInOSS_EX> dogs = other.LookupEntries(u"dog");
  ASSERT_EQ(dogs.size(), 1u);
  EXPECT_EQ(dogs[0].Translation(), u"犬");
  EXPECT_EQ(other.EntryCount(), 2u);
}

// Holds the size a file may grow to in this process; writes beyond it fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Going over the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with an error instead.
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary process
    // could not raise it again afterwards.
    rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit is lifted before the signal's old handling returns, so at no moment can a write
    // over the limit end the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit old_;
  void (*signal_)(int);
};

TEST_F(UDFileTest, AChangeTheDiskCannotHoldLeavesNothingBehind) {
  UDFile_EX_50 file(path_, true);
  file.AddEntry(Noun(u"cat"));
  const uint64_t size = file.FileSize();
  UDEntryInOSS_EX big = Noun(u"dog", std::u16string(300, u'犬'));
  {
    // Leaves room for one more 64-byte block, so the file can start to grow before the change
    // fails. The limit holds for the whole process and ends with this scope.
    FileSizeLimit limit(size + 64);
    EXPECT_THROW(file.AddEntry(big), MultiStreamFile::NotEnoughSpaceException);
    EXPECT_THROW(file.ReplaceEntry(Noun(u"cat"), Noun(u"cat", std::u16string(300, u'猫'))),
                 MultiStreamFile::NotEnoughSpaceException);
  }
  // The size must be back to what it was: blocks added for the failed changes are not left at the
  // end of the file.
  EXPECT_EQ(file.FileSize(), size);
  EXPECT_EQ(Headwords(file.BeginEntries()), std::vector<std::u16string>{u"cat"});
  EXPECT_TRUE(file.LookupEntries(u"dog").empty());
  EXPECT_EQ(file.LookupEntries(u"cat").at(0).Translation(), u"猫");
  file.AddEntry(big);  // with room again, the same change goes through
  UDFile_EX_50 reopened(path_, false);
  EXPECT_EQ(Headwords(reopened.BeginEntries()), (std::vector<std::u16string>{u"cat", u"dog"}));
  EXPECT_TRUE(reopened.SkippedStreams().empty());
}

TEST_F(UDFileTest, LookupsFindEveryFormAndTellOfLongerKeys) {
  UDFile_EX_50 file(path_, true);
  file.AddEntry(Verb(1, {u"cut", u"cut", u"cut", u"cuts", u"cutting"}));
  file.AddEntry(Verb(3, {u"give up", u"gave up"}));
  UDEntryInOSS_EX child = Noun(u"child");
  child.SetSourceInflection(1, u"children");
  file.AddEntry(child);
  file.AddEntry(Noun(u"ice cream"));

  // LookupEntries gives a result for each matching form, and three forms of this verb are "cut";
  // LookupWord below gives the entry once.
  EXPECT_EQ(file.LookupEntries(u"cut").size(), 3u);
  ForwardIterator<UDEntryInOSS_EX> once = file.LookupWord(u"Cut");
  ASSERT_FALSE(once.AtEnd());
  once.Advance();
  EXPECT_TRUE(once.AtEnd());

  // The first word of each form of this verb is a key of its own, so "give" and "gave" both lead
  // to "give up". The noun "ice cream" is not found by "ice", which only reports a longer key.
  EXPECT_EQ(Headwords(file.LookupEntries(u"give")), std::vector<std::u16string>{u"give up"});
  EXPECT_EQ(Headwords(file.LookupEntries(u"gave")), std::vector<std::u16string>{u"give up"});
  EXPECT_EQ(Headwords(file.LookupEntries(u"CHILDREN")), std::vector<std::u16string>{u"child"});

  bool longer = false;
  EXPECT_TRUE(file.LookupEntries(u"ice", &longer).empty());
  EXPECT_TRUE(longer);
  file.LookupWord(u"child", &longer);
  EXPECT_TRUE(longer);  // "CHILDREN" begins with it
  file.LookupEntries(u"children", &longer);
  EXPECT_FALSE(longer);
  // Seeking goes to the first form at or after "g", which belongs to "gave up"; the headword of
  // that entry is "give up".
  EXPECT_EQ(file.SeekInflection(u"g").Current().SourceInflection(0), u"give up");
}

TEST_F(UDFileTest, IteratorsMoveOffEntriesThatAreDeleted) {
  UDFile_EX_50 file(path_, true);
  for (const char16_t* word : {u"a", u"b", u"c"}) file.AddEntry(Noun(word));
  RandomAccessIterator<UDEntryInOSS_EX> onB = file.SeekHeadword(u"b");
  RandomAccessIterator<UDEntryInOSS_EX> onC = file.SeekHeadword(u"c");
  // Deleting b moves its iterator to the following entry, so both iterators now stand on c, and
  // deleting c sends both to the end.
  file.DeleteEntry(Noun(u"b"));
  EXPECT_EQ(onB.Current().SourceInflection(0), u"c");
  file.DeleteEntry(Noun(u"c"));
  EXPECT_TRUE(onB.AtEnd());
  EXPECT_TRUE(onC.AtEnd());
  // An iterator on an entry replaced by an equal one stays on it.
  RandomAccessIterator<UDEntryInOSS_EX> onA = file.SeekHeadword(u"a");
  UDEntryInOSS_EX weighted = Noun(u"a");
  weighted.SetInflectionWeight(0, 3);
  file.ReplaceEntry(Noun(u"a"), weighted);
  EXPECT_EQ(onA.Current().InflectionWeight(0), 3);
}

TEST_F(UDFileTest, RandomAccessCountsAndJumps) {
  UDFile_EX_50 file(path_, true);
  // Ten entries, a to j, at positions 0 to 9; position 4 is e and position 10 is the end.
  for (char16_t c = u'a'; c <= u'j'; ++c) file.AddEntry(Noun(std::u16string(1, c)));
  RandomAccessIterator<UDEntryInOSS_EX> it = file.BeginEntries();
  EXPECT_EQ(it.Count(), 10u);
  EXPECT_TRUE(it.AtBegin());
  it.MoveTo(4);
  EXPECT_EQ(it.Index(), 4u);
  EXPECT_EQ(it.Current().SourceInflection(0), u"e");
  RandomAccessIterator<UDEntryInOSS_EX> copy = it;
  copy.Advance();
  EXPECT_EQ(it.Index(), 4u);  // copies move on their own
  EXPECT_EQ(copy.Index(), 5u);
  it.MoveTo(10);
  EXPECT_TRUE(it.AtEnd());
  EXPECT_EQ(it.Index(), 10u);
  it.Retreat();
  EXPECT_EQ(it.Current().SourceInflection(0), u"j");
  // A position past the end is taken as the end, where the COM iterator's MoveTo gives
  // DISP_E_BADINDEX.
  it.MoveTo(99);
  EXPECT_TRUE(it.AtEnd());
}

TEST_F(UDFileTest, AUtf16NameBecomesUtf8OnDisk) {
  { UDFile_EX_50 file(folder_.WidePath("") + u"辞書.zruej", true); }
  // The two characters as UTF-8, three bytes each.
  EXPECT_TRUE(std::filesystem::exists(folder_.Path("\xE8\xBE\x9E\xE6\x9B\xB8.zruej")));
}

TEST_F(UDFileTest, UnreadableStreamsAreSkippedAndReported) {
  // Each fixture has a readable entry for cat and one damaged stream, number 5. The damage
  // differs, but the outcome must be the same: the stream is reported, not thrown, and the good
  // entry stays readable.
  for (const char* fixture : {"ud_chain_cycle.hex", "ud_chain_outside.hex", "ud_chain_wrong_kind.hex",
                              "ud_used_count.hex", "ud_bad_part_of_speech.hex", "ud_record_cut_short.hex"}) {
    SCOPED_TRACE(fixture);
    UDFile_EX_50 file(FromFixture(fixture), false);
    EXPECT_EQ(Headwords(file.BeginEntries()), std::vector<std::u16string>{u"cat"});
    ASSERT_EQ(file.SkippedStreams().size(), 1u);
    EXPECT_EQ(file.SkippedStreams()[0].streamId, 5u);
    // The file stays usable.
    file.AddEntry(Noun(u"dog"));
    EXPECT_EQ(file.LookupEntries(u"dog").size(), 1u);
  }
}

TEST_F(UDFileTest, ADamagedFreeListIsNeverFollowedOntoLiveData) {
  for (const char* fixture : {"ud_free_head_live.hex", "ud_free_head_outside.hex"}) {
    SCOPED_TRACE(fixture);
    {
      UDFile_EX_50 file(FromFixture(fixture), false);
      // Opening succeeds, since the entries can be read without the free list; the damage is met
      // when an addition needs a block.
      EXPECT_THROW(file.AddEntry(Noun(u"dog")), CorruptFile);
      EXPECT_EQ(file.EntryCount(), 1u);
    }
    // Opens path_ as the failed addition left it, not a new copy of the fixture, to show that cat
    // was not overwritten.
    UDFile_EX_50 file(path_, false);
    EXPECT_EQ(Headwords(file.BeginEntries()), std::vector<std::u16string>{u"cat"});
  }
}

TEST_F(UDFileTest, OfTwoEqualEntriesOneIsKeptAndTheOtherFreed) {
  uint64_t size;
  {
    UDFile_EX_50 file(FromFixture("ud_duplicate_entry.hex"), false);
    EXPECT_EQ(Headwords(file.BeginEntries()), std::vector<std::u16string>{u"cat"});
    size = file.FileSize();
  }
  EXPECT_EQ(size, 64u * 6);  // of the duplicate's two blocks the last was cut off, the other freed
  UDFile_EX_50 file(path_, false);
  EXPECT_EQ(file.EntryCount(), 1u);
  file.DeleteEntry(Noun(u"cat"));
  // Had the duplicate only been hidden in memory, it would come back on this open after the other
  // copy was deleted.
  EXPECT_EQ(UDFile_EX_50(path_, false).EntryCount(), 0u);
}

TEST_F(UDFileTest, AnOpenFinishesAReplaceThatWasCutShort) {
  // If the new entry was already linked, the open completes the replace and its translation stays;
  // if not, the open drops it and the old translation stays.
  struct Case {
    const char* fixture;
    std::u16string translation;
    uint64_t size;  // the old entry's blocks freed; the unlinked new entry's blocks cut off
  } cases[] = {{"ud_replace_linked.hex", u"犬", 64 * 7}, {"ud_replace_unlinked.hex", u"猫", 64 * 5}};
  for (const Case& c : cases) {
    // Opening and closing is all that is done here, so the bytes read next show the work of the
    // open alone.
    SCOPED_TRACE(c.fixture);
    { UDFile_EX_50 file(FromFixture(c.fixture), false); }
    std::vector<uint8_t> bytes;
    {
      std::ifstream in(path_, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(bytes.size(), c.size);
    // In both cases the twelve bytes from offset 8 of the header block must be zero once the open
    // has finished.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 20), std::vector<uint8_t>(12, 0));
    UDFile_EX_50 file(path_, false);
    std::vector<UDEntryInOSS_EX> cats = file.LookupEntries(u"cat");
    ASSERT_EQ(cats.size(), 1u);
    EXPECT_EQ(cats[0].Translation(), c.translation);
    EXPECT_TRUE(file.SkippedStreams().empty());
  }
}

TEST_F(UDFileTest, BlocksOutsideEveryStreamAreTakenBack) {
  UDFile_EX_50 file(FromFixture("ud_lost_blocks.hex"), false);
  EXPECT_EQ(Headwords(file.BeginEntries()), (std::vector<std::u16string>{u"cat", u"dog"}));
  const uint64_t size = file.FileSize();
  EXPECT_EQ(size, 64u * 9);
  file.AddEntry(Noun(u"eel"));  // two blocks, both taken from the free list
  // An unchanged size of nine blocks proves that the new entry went into blocks taken back by the
  // open and not onto the end.
  EXPECT_EQ(file.FileSize(), size);
  UDFile_EX_50 reopened(path_, false);
  EXPECT_EQ(Headwords(reopened.BeginEntries()), (std::vector<std::u16string>{u"cat", u"dog", u"eel"}));
}

TEST_F(UDFileTest, AForeignContainerIsCorrupt) {
  // The container refuses the signature with its own CorruptFile, before any header text is
  // judged; a wrong FileType line gives CorruptUDFile instead.
  EXPECT_THROW(UDFile_EX_50(FromFixture("ud_wrong_signature.hex"), false), CorruptFile);
}

}  // namespace
