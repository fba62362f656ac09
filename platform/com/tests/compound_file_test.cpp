// Compound files: writing, reopening, nesting, commit and revert, and damaged files.
#include "platform/com/compound_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/memory.h"
#include "platform/kernel/code_pages.h"

namespace {

namespace fs = std::filesystem;

// Drives the compound file functions against real files in a fresh directory per test, which
// TearDown removes. A typical test builds a tree inside a block, so that leaving the block
// releases the storage and its hold on the file, and then reopens the file to check what was
// really saved. Storages created without STGM_TRANSACTED are saved by that release; transacted
// ones need a Commit first. WriteStream and ReadStream carry the contents, and the later tests
// damage the bytes, compete for the file or make a save fail.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kWriteChild = STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr CLSID kClass = zr::MakeGuid("{0C0A0B0D-1111-4222-8333-444455556666}");

class CompoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zr-compound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::u16string Path(const std::string& name) const { return zr::Utf8ToUtf16((dir_ / name).string()); }
  std::string Native(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// The stream is released on return, so the same element can be opened again straight away. An
// ASSERT that fails here leaves only this helper, not the calling test.
void WriteStream(IStorage* storage, const OLECHAR* name, const std::string& bytes, DWORD mode = kWriteChild) {
  zr::ComPtr<IStream> stream;
  ASSERT_EQ(storage->CreateStream(name, mode, 0, 0, stream.ReleaseAndGetAddressOf()), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  ASSERT_EQ(written, bytes.size());
}

// A failed open comes back as the text "error " plus the decimal HRESULT, so one string comparison
// can check either contents or a failure. A single Read fills at most 1 << 20 = 1048576 bytes, so
// a longer stream would come back cut. The result of Read is not checked: a read that delivers
// nothing gives an empty string.
std::string ReadStream(IStorage* storage, const OLECHAR* name) {
  zr::ComPtr<IStream> stream;
  HRESULT hr = storage->OpenStream(name, nullptr, kRead, 0, stream.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return "error " + std::to_string(hr);
  std::string out(1 << 20, '\0');
  ULONG read = 0;
  stream->Read(out.data(), static_cast<ULONG>(out.size()), &read);
  out.resize(read);
  return out;
}

// Collects standard output only, so callers add 2>&1 to see error messages as well. The exit
// status is dropped, and a pipe that cannot be opened gives an empty string.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

TEST_F(CompoundFileTest, WrittenTreeReadsBackWhole) {
  const std::string big(100000, 'z');  // beyond the small-stream cutoff of the format
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("a.wsp").c_str(), kCreate | STGM_TRANSACTED, 0, root.ReleaseAndGetAddressOf()),
              S_OK);
    ASSERT_EQ(root->SetClass(kClass), S_OK);
    // The explicit length 6 keeps the zero bytes; built from the literal alone, the string would
    // end after the first character.
    WriteStream(root.Get(), u"SrcText", std::string("s\0r\0c\0", 6));
    WriteStream(root.Get(), u"Big", big);
    zr::ComPtr<IStorage> sub, subsub;
    ASSERT_EQ(root->CreateStorage(u"Engine", kCreate, 0, 0, sub.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(sub.Get(), u"CONTENTS", "prefs");
    ASSERT_EQ(sub->CreateStorage(u"Deeper", kCreate, 0, 0, subsub.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(subsub.Get(), u"Empty", "");
    // The root is transacted, so without this commit the tree would be dropped when the block
    // ends.
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  }
  ASSERT_EQ(StgIsStorageFile(Path("a.wsp").c_str()), S_OK);
  zr::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(Path("a.wsp").c_str(), nullptr, kRead, nullptr, 0, root.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(ReadStream(root.Get(), u"srctext"), std::string("s\0r\0c\0", 6)) << "names match without regard to case";
  EXPECT_TRUE(ReadStream(root.Get(), u"Big") == big);
  STATSTG stat;
  ASSERT_EQ(root->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.clsid, kClass);
  zr::ComPtr<IStorage> sub, subsub;
  ASSERT_EQ(root->OpenStorage(u"Engine", nullptr, kRead, nullptr, 0, sub.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(ReadStream(sub.Get(), u"CONTENTS"), "prefs");
  ASSERT_EQ(sub->OpenStorage(u"Deeper", nullptr, kRead, nullptr, 0, subsub.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(ReadStream(subsub.Get(), u"Empty"), "");
  EXPECT_EQ(ReadStream(root.Get(), u"Missing"), "error " + std::to_string(STG_E_FILENOTFOUND));
  // Asking for a stream by way of OpenStorage must fail just as a missing name does.
  IStorage* none = nullptr;
  EXPECT_EQ(root->OpenStorage(u"SrcText", nullptr, kRead, nullptr, 0, &none), STG_E_FILENOTFOUND)
      << "a stream is not a storage";
  IStream* stream = nullptr;
  EXPECT_EQ(root->CreateStream(u"New", kWriteChild, 0, 0, &stream), STG_E_ACCESSDENIED) << "opened for reading";
}

TEST_F(CompoundFileTest, LibgsfToolsReadTheFile) {
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("g.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(root.Get(), u"TrgText", "translated");
    zr::ComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage(u"Inner", kCreate, 0, 0, sub.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(sub.Get(), u"Leaf", "1234");
  }  // direct mode: written when released
  std::string listing = RunCommand("gsf list '" + Native("g.stg") + "' 2>&1");
  EXPECT_NE(listing.find("TrgText"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Inner"), std::string::npos) << listing;
  // Changes into the directory first, so that the file and the element path inside it can be given
  // as plain relative arguments.
  std::string leaf = RunCommand("cd '" + dir_.string() + "' && gsf cat g.stg Inner/Leaf 2>&1");
  EXPECT_EQ(leaf, "1234");
}

TEST_F(CompoundFileTest, TransactedChangesAreKeptOnlyWhenCommitted) {
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("t.stg").c_str(), kCreate | STGM_TRANSACTED, 0, root.ReleaseAndGetAddressOf()),
              S_OK);
    WriteStream(root.Get(), u"Kept", "1");
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    WriteStream(root.Get(), u"Dropped", "2");
    zr::ComPtr<IStream> open;
    // Opened before the Revert on purpose: the stream belongs to the tree that Revert throws away,
    // and must answer with an error afterwards instead of reading stale data.
    ASSERT_EQ(root->OpenStream(u"Dropped", nullptr, kRead, 0, open.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(root->Revert(), S_OK);
    char c;
    EXPECT_EQ(open->Read(&c, 1, nullptr), STG_E_REVERTED) << "streams of the reverted tree are dead";
    EXPECT_EQ(ReadStream(root.Get(), u"Kept"), "1");
    // Shows that the storage still takes writes after a Revert, and that these too are lost when
    // it is released without a Commit.
    WriteStream(root.Get(), u"AlsoDropped", "3");
  }
  zr::ComPtr<IStorage> root;
  ASSERT_EQ(StgOpenStorage(Path("t.stg").c_str(), nullptr, kRead, nullptr, 0, root.ReleaseAndGetAddressOf()), S_OK);
  zr::ComPtr<IEnumSTATSTG> elements;
  ASSERT_EQ(root->EnumElements(0, nullptr, 0, elements.ReleaseAndGetAddressOf()), S_OK);
  STATSTG stat[4];
  ULONG fetched = 0;
  // Asking for 4 elements and getting S_FALSE with 1 fetched proves in one call that neither
  // dropped stream reached the file.
  EXPECT_EQ(elements->Next(4, stat, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(std::u16string(stat[0].pwcsName), u"Kept");
  EXPECT_EQ(stat[0].type, STGTY_STREAM);
  EXPECT_EQ(stat[0].cbSize.QuadPart, 1u);
  CoTaskMemFree(stat[0].pwcsName);
}

TEST_F(CompoundFileTest, ElementsAreRenamedDestroyedAndMoved) {
  zr::ComPtr<IStorage> root, other;
  ASSERT_EQ(StgCreateDocfile(Path("m.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(StgCreateDocfile(Path("n.stg").c_str(), kCreate, 0, other.ReleaseAndGetAddressOf()), S_OK);
  WriteStream(root.Get(), u"A", "aa");
  WriteStream(root.Get(), u"B", "bb");
  // Renaming onto a name in use is refused and must leave both elements in place; the next rename
  // of A relies on that.
  EXPECT_EQ(root->RenameElement(u"A", u"B"), STG_E_ACCESSDENIED);
  EXPECT_EQ(root->RenameElement(u"A", u"C"), S_OK);
  EXPECT_EQ(root->DestroyElement(u"A"), STG_E_FILENOTFOUND);
  EXPECT_EQ(root->MoveElementTo(u"C", other.Get(), u"Moved", STGMOVE_MOVE), S_OK);
  EXPECT_EQ(ReadStream(other.Get(), u"Moved"), "aa");
  EXPECT_EQ(ReadStream(root.Get(), u"C"), "error " + std::to_string(STG_E_FILENOTFOUND));
  // Source and target are the same element here, so an implementation that cleared the target
  // before copying would lose the data.
  EXPECT_EQ(root->MoveElementTo(u"B", root.Get(), u"B", STGMOVE_MOVE), S_OK);
  EXPECT_EQ(ReadStream(root.Get(), u"B"), "bb") << "moving an element onto itself keeps it";
  ASSERT_EQ(root->CopyTo(0, nullptr, nullptr, other.Get()), S_OK);
  EXPECT_EQ(ReadStream(other.Get(), u"B"), "bb");
  IStream* stream = nullptr;
  // Without STGM_CREATE an existing element is not replaced. WriteStream passes that flag by
  // default, which is why this call spells out its own mode.
  EXPECT_EQ(root->CreateStream(u"B", STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root->CreateStream(u"bad/name", kWriteChild, 0, 0, &stream), STG_E_INVALIDNAME);
  // The name has 34 characters, over the format's limit of 31.
  EXPECT_EQ(root->CreateStream(u"ThisNameIsLongerThanThirtyOneChars", kWriteChild, 0, 0, &stream), STG_E_INVALIDNAME);
  // Elements inside a storage must be opened with STGM_SHARE_EXCLUSIVE; the looser sharing modes
  // are for root files only.
  EXPECT_EQ(root->OpenStream(u"B", nullptr, STGM_READ | STGM_SHARE_DENY_NONE, 0, &stream), STG_E_INVALIDFLAG);
}

TEST_F(CompoundFileTest, SavingThroughASymbolicLinkReplacesTheTarget) {
  fs::create_directory(dir_ / "real");
  // The link dangles at this point, as doc.stg does not exist yet. Saving has to follow it and
  // create the target, not put a regular file in place of the link.
  fs::create_symlink(dir_ / "real" / "doc.stg", dir_ / "link.stg");
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("link.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(root.Get(), u"A", "a");
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.stg"));
  EXPECT_EQ(StgIsStorageFile(Path("real/doc.stg").c_str()), S_OK);
}

TEST_F(CompoundFileTest, OpenFileIsSharedAsItsModeSays) {
  const DWORD write = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
  const DWORD shareAll = STGM_READ | STGM_SHARE_DENY_NONE;
  // Releases the storage at once and returns only the result, so a probe that succeeds leaves no
  // lock to disturb the next one.
  auto open = [&](DWORD mode) {
    IStorage* root = nullptr;
    HRESULT hr = StgOpenStorage(Path("s.stg").c_str(), nullptr, mode, nullptr, 0, &root);
    if (root) root->Release();
    return hr;
  };
  zr::ComPtr<IStorage> writer;
  ASSERT_EQ(StgCreateDocfile(Path("s.stg").c_str(), kCreate | STGM_TRANSACTED, 0, writer.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(open(write), STG_E_SHAREVIOLATION);
  EXPECT_EQ(open(kRead), STG_E_SHAREVIOLATION);
  // Nothing has been committed yet, so creating the file must already have left something on disk
  // that opens.
  EXPECT_EQ(open(shareAll), S_OK) << "a reader that denies nothing sees the last saved file";
  IStorage* replaced = nullptr;
  // STGM_CREATE would replace the file, but not while another storage holds it.
  EXPECT_EQ(StgCreateDocfile(Path("s.stg").c_str(), kCreate, 0, &replaced), STG_E_SHAREVIOLATION);
  WriteStream(writer.Get(), u"A", "a");
  ASSERT_EQ(writer->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(open(write), STG_E_SHAREVIOLATION) << "the lock moves to the file the commit wrote";
  // Dropping the writer frees the file; without this the exclusive open for reading below would
  // fail.
  writer = nullptr;
  {
    zr::ComPtr<IStorage> reader;
    ASSERT_EQ(StgOpenStorage(Path("s.stg").c_str(), nullptr, kRead, nullptr, 0, reader.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(open(kRead), S_OK) << "readers share with readers";
    EXPECT_EQ(open(write), STG_E_SHAREVIOLATION) << "but keep writers out";
  }
  EXPECT_EQ(open(write), S_OK);
}

TEST_F(CompoundFileTest, CreateRefusesAnExistingFileWithoutCreateFlag) {
  // The temporary stream closes at the end of this statement, so the file exists with its contents
  // before the create is tried.
  std::ofstream(Native("x.stg")) << "anything";
  IStorage* root = nullptr;
  EXPECT_EQ(StgCreateDocfile(Path("x.stg").c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root, nullptr);
}

TEST_F(CompoundFileTest, DamagedFilesAreRefusedCleanly) {
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("good.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(root.Get(), u"Data", std::string(20000, 'd'));
  }
  std::string good;
  {
    std::ifstream in(Native("good.stg"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The cuts and the overwritten header bytes below need at least this much file to work on.
  ASSERT_GT(good.size(), 1024u);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  };
  write("text.stg", "plain text, not a compound file");
  // The signature of a compound file is 8 bytes long and its header 512, so these two cuts end
  // exactly behind each of them.
  write("sig-only.stg", good.substr(0, 8));
  write("header-only.stg", good.substr(0, 512));
  write("truncated.stg", good.substr(0, good.size() / 2));
  std::string scrambled = good;
  for (size_t i = 0x30; i < 0x50; ++i) scrambled[i] = '\xFF';  // directory and FAT positions
  write("scrambled.stg", scrambled);

  struct Case {
    const char* name;
    HRESULT open;
  };
  const Case cases[] = {{"missing.stg", STG_E_FILENOTFOUND},
                        {"text.stg", STG_E_FILEALREADYEXISTS},
                        {"sig-only.stg", STG_E_INVALIDHEADER}};
  for (const Case& c : cases) {
    // A non-null start value shows that a failed open really sets the out-parameter to null.
    IStorage* root = reinterpret_cast<IStorage*>(0x1);
    EXPECT_EQ(StgOpenStorage(Path(c.name).c_str(), nullptr, kRead, nullptr, 0, &root), c.open) << c.name;
    EXPECT_EQ(root, nullptr);
  }
  // Damage past the signature: refused with a storage error, or (when the damage misses what
  // the reader needs) opened; never a crash.
  for (const char* name : {"header-only.stg", "truncated.stg", "scrambled.stg"}) {
    IStorage* root = nullptr;
    HRESULT hr = StgOpenStorage(Path(name).c_str(), nullptr, kRead, nullptr, 0, &root);
    if (SUCCEEDED(hr)) {
      root->Release();
      continue;
    }
    EXPECT_TRUE(hr == STG_E_INVALIDHEADER || hr == STG_E_READFAULT || hr == STG_E_DOCFILECORRUPT) << name << " " << hr;
  }
  IStorage* root = nullptr;
  // The loop above lets any of the damaged files open; for this one success is ruled out as well.
  EXPECT_NE(StgOpenStorage(Path("truncated.stg").c_str(), nullptr, kRead, nullptr, 0, &root), S_OK)
      << "half of a file with a 20000-byte stream cannot hold the stream";
  EXPECT_EQ(StgIsStorageFile(Path("text.stg").c_str()), S_FALSE);
  EXPECT_EQ(StgIsStorageFile(Path("missing.stg").c_str()), STG_E_FILENOTFOUND);
}

// Random damage to a valid file (bytes changed, mostly in the header and directory sectors, and
// cuts): every open either fails with an error or gives a tree that can be walked. Run under
// AddressSanitizer this catches any read outside the file's bytes.
TEST_F(CompoundFileTest, RandomlyDamagedFilesNeverCrash) {
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("seed.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
    // The streams get 10, 3010, 6010 and 9010 bytes. The first two are below the usual cutoff of
    // 4096 and the last two above it, so the seed file holds both small and regular streams.
    for (int i = 0; i < 4; ++i) {
      std::u16string name = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      WriteStream(root.Get(), name.c_str(),
                  std::string(static_cast<size_t>(i) * 3000 + 10, static_cast<char>('a' + i)));
    }
    zr::ComPtr<IStorage> sub;
    ASSERT_EQ(root->CreateStorage(u"Sub", kCreate, 0, 0, sub.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(sub.Get(), u"Inner", "inner");
  }
  std::string good;
  {
    std::ifstream in(Native("seed.stg"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The fixed seed gives the same sequence of numbers in each run, so a failure reported with its
  // round can be repeated.
  std::mt19937 random(20261214);
  int opened = 0;
  for (int round = 0; round < 400; ++round) {
    std::string damaged = good;
    // Changes 1 to 8 bytes. About half of them are confined to the first 1536 bytes, where damage
    // is more likely to hit the structure than stream contents.
    for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips) {
      size_t limit = random() % 2 ? damaged.size() : std::min<size_t>(damaged.size(), 1536);
      damaged[random() % limit] = static_cast<char>(random());
    }
    // About one round in five also cuts the file to a random length from 0 up to one byte less
    // than its size.
    if (random() % 5 == 0) damaged.resize(random() % damaged.size());
    std::ofstream(Native("damaged.stg"), std::ios::binary | std::ios::trunc) << damaged;
    zr::ComPtr<IStorage> root;
    HRESULT hr = StgOpenStorage(Path("damaged.stg").c_str(), nullptr, kRead, nullptr, 0, root.ReleaseAndGetAddressOf());
    if (FAILED(hr)) {
      // STG_E_FILEALREADYEXISTS is accepted because damage can hit the signature, and a file
      // without it gets that answer, as text.stg does in the test above.
      EXPECT_TRUE(hr == STG_E_INVALIDHEADER || hr == STG_E_READFAULT || hr == STG_E_DOCFILECORRUPT ||
                  hr == STG_E_FILEALREADYEXISTS)
          << "round " << round << ": " << hr;
      continue;
    }
    ++opened;
    zr::ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, elements.ReleaseAndGetAddressOf()), S_OK);
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
      // The contents are not compared, since damage may have changed them; the read only has to
      // come back. The name belongs to the caller and is freed for elements of either type.
      if (stat.type == STGTY_STREAM) ReadStream(root.Get(), stat.pwcsName);
      CoTaskMemFree(stat.pwcsName);
    }
  }
  // Keeps the test from passing without ever having walked a tree, which would happen if every
  // damaged file were refused.
  EXPECT_GT(opened, 0) << "damage outside the structure leaves a readable file";
}

TEST_F(CompoundFileTest, FailedSaveLeavesTheOldFile) {
  {
    zr::ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(Path("keep.stg").c_str(), kCreate, 0, root.ReleaseAndGetAddressOf()), S_OK);
    WriteStream(root.Get(), u"Old", "old");
  }
  zr::ComPtr<IStorage> root;
  // Transacted mode holds the new stream back until Commit, so the write to disk happens while the
  // limit below is in force.
  ASSERT_EQ(StgOpenStorage(Path("keep.stg").c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                           nullptr, 0, root.ReleaseAndGetAddressOf()),
            S_OK);
  WriteStream(root.Get(), u"New", std::string(50000, 'n'));
  // A file-size limit makes the write of the new file fail part way.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Copying the old limits keeps the hard limit as it is; only the soft one is lowered, and that
  // can be raised again.
  struct rlimit small = old;
  // 8192 bytes cannot hold the 50000 bytes of the new stream, so the save has to stop part way.
  small.rlim_cur = 8192;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that Commit can report.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  HRESULT hr = root->Commit(STGC_DEFAULT);
  // The limit applies to the whole process, so it is lifted before any check runs or any other
  // file is written.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(hr, STG_E_WRITEFAULT);
  zr::ComPtr<IStorage> again;  // a reader that shares with the writer still holding the file
  ASSERT_EQ(StgOpenStorage(Path("keep.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0,
                           again.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(ReadStream(again.Get(), u"Old"), "old");
  EXPECT_EQ(ReadStream(again.Get(), u"New"), "error " + std::to_string(STG_E_FILENOTFOUND));
  // Only keep.stg may be in the directory, so the count is 1; a partly written new file would make
  // it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary left behind";
}

}  // namespace
