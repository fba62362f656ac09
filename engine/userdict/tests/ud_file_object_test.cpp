// The shared file object of a user dictionary: its iterators, look-ups and edits, its Load and
// Save results, the table that keeps one object per file, and readers beside a writer.
#include "engine/userdict/ud_file_object.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/userdict/tests/entry_fixtures.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_values.h"
#include "platform/kernel/tests/temp_folder.h"

namespace {

// Checks the COM face of a dictionary file, from iterators and edits to object lifetime. Create
// asks the process-wide table for an object on a file in the fixture's folder and fills it through
// AddEntry; the tests then walk iterators with Walk and Headword or compare HRESULTs. Two tests
// make a UDFile directly, to see it before a Load and to hold a second object on one file.
// References decide much here: the table hands out the same object while something holds it, so
// the order of the Reset calls is part of what is tested.
class UDFileObjectTest : public ::testing::Test {
 protected:
  // The shared object of a dictionary file, created with the given nouns.
  zr::ComPtr<IUDFile> Create(const std::vector<std::u16string>& words, const std::string& name = "user.zruej") {
    // The checks here are EXPECT, not ASSERT, because a fatal assertion returns without a value
    // and would not compile in a function that returns a pointer.
    zr::ComPtr<IUDFile> file;
    EXPECT_EQ(UDFileObjectTable::Process().GetFileObject(folder_.WidePath(name), kUDFileCreate, IID_IUDFile,
                                                         file.ReleaseAndGetVoidAddress()),
              S_OK);
    // The temporary group lives to the end of the whole expression, so the raw pointer from Get is
    // good for the length of the call.
    for (const std::u16string& word : words) EXPECT_EQ(file->AddEntry(MakeEntryGroup(Noun(word)).Get(), nullptr), S_OK);
    return file;
  }
  static std::u16string Headword(IUDEntryIterator* iterator) {
    zr::ComPtr<IUDEntryGroup> group;
    // A failed GetCurrent becomes a visible marker, so a wrong position shows up in the compared
    // words and a null group is not followed.
    if (FAILED(iterator->GetCurrent(group.ReleaseAndGetAddressOf()))) return u"<none>";
    zr::Bstr text;
    group->get_HeadwordText(text.ReleaseAndGetAddressOf());
    return text.Text();
  }
  // Moves the caller's own iterator and leaves it at its end; whoever wants to read on has to move
  // it back first. A failing IsAtEnd also ends the walk.
  static std::vector<std::u16string> Walk(IUDEntryIterator* iterator) {
    std::vector<std::u16string> words;
    LONG atEnd = 0;
    while (SUCCEEDED(iterator->IsAtEnd(&atEnd)) && !atEnd) {
      words.push_back(Headword(iterator));
      iterator->MoveNext();
    }
    return words;
  }

  // Locals of a test body go before the fixture's members, so the file objects a test holds are
  // released while the folder member still exists.
  zr::testing::TempFolder folder_;
};

TEST_F(UDFileObjectTest, AnEmptyDictionaryGivesAnIteratorAtItsEnd) {
  zr::ComPtr<IUDFile> file = Create({});
  zr::ComPtr<IUDEntryBidirectionalIterator> it;
  ASSERT_EQ(file->GetBidirectionalIterator(it.ReleaseAndGetAddressOf()), S_OK);
  // Starts at a value that no call should give, so an out parameter left untouched cannot pass for
  // a right answer.
  LONG value = -1;
  EXPECT_EQ(it->IsAtEnd(&value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(it->GetCount(&value), S_OK);
  EXPECT_EQ(value, 0);
  // At the end the position error wins over the null out pointer, so a caller learns of the bad
  // position either way.
  EXPECT_EQ(it->GetCurrent(nullptr), DISP_E_BADINDEX);
  EXPECT_EQ(it->MoveNext(), DISP_E_BADINDEX);
  EXPECT_EQ(file->GetEntryCount(&value), S_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(UDFileObjectTest, WalksEntriesInHeadwordOrderBothWays) {
  // Added out of order on purpose: the walk must give apple, fig, pear at positions 0, 1 and 2.
  zr::ComPtr<IUDFile> file = Create({u"pear", u"apple", u"fig"});
  zr::ComPtr<IUDEntryBidirectionalIterator> it;
  ASSERT_EQ(file->GetBidirectionalIterator(it.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(Walk(it.Get()), (std::vector<std::u16string>{u"apple", u"fig", u"pear"}));
  // Walk left the iterator at position 3, the end, so one step back lands on pear at position 2.
  EXPECT_EQ(it->MovePrevious(), S_OK);
  EXPECT_EQ(Headword(it.Get()), u"pear");
  EXPECT_EQ(it->MoveTo(3), S_OK);  // the count: the end
  LONG atEnd = 0;
  it->IsAtEnd(&atEnd);
  EXPECT_EQ(atEnd, 1);
  // Positions 0 to 3 are accepted for three entries, 3 being the end; 4 is the first one refused.
  EXPECT_EQ(it->MoveTo(4), DISP_E_BADINDEX);
  EXPECT_EQ(it->MoveTo(0), S_OK);
  EXPECT_EQ(it->MovePrevious(), DISP_E_BADINDEX);

  zr::Bstr fig(u"fig");
  zr::ComPtr<IUDEntryBidirectionalIterator> at;
  ASSERT_EQ(file->GetIteratorAt(fig.Get(), at.ReleaseAndGetAddressOf()), S_OK);
  LONG position = -1;
  at->GetPosition(&position);
  EXPECT_EQ(position, 1);
  // Two iterators at one place are equal; a forward iterator equals nothing, not even itself.
  it->MoveNext();
  EXPECT_EQ(it->IsEqualTo(at.Get()), S_OK);
  // Both stood at position 1, where IsEqualTo gave S_OK; this step takes one to 2. The answer is
  // then S_FALSE, which is also a success code, so callers must compare with S_OK and not use
  // SUCCEEDED.
  it->MoveNext();
  EXPECT_EQ(it->IsEqualTo(at.Get()), S_FALSE);
  zr::Bstr prefix(u"p");
  zr::ComPtr<IUDEntryIterator> forward;
  // Look-ups are on a second interface of the same object, reached by a query rather than by
  // another open.
  zr::ComPtr<IUDFileTranslation> lookups;
  ASSERT_EQ(file.As(&lookups), S_OK);
  ASSERT_EQ(lookups->GetPrefixIterator(prefix.Get(), forward.ReleaseAndGetAddressOf(), nullptr), S_OK);
  EXPECT_EQ(forward->IsEqualTo(forward.Get()), S_FALSE);
  // A prefix iterator runs forward and cannot tell its count, so callers have to walk it to its
  // end.
  EXPECT_EQ(forward->GetCount(&position), E_NOTIMPL);
}

TEST_F(UDFileObjectTest, LookUpsIgnoreCaseAndTellOfLongerKeys) {
  zr::ComPtr<IUDFile> file = Create({u"car", u"Carpet", u"cart", u"dog"});
  zr::ComPtr<IUDFileTranslation> lookups;
  ASSERT_EQ(file.As(&lookups), S_OK);
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> found;
    LONG longer;
  };
  // The flag and the matches are independent. "CAR" finds car, and Carpet and cart are longer
  // keys, so it gives 1; "ca" finds nothing yet gives 1 because longer keys begin with it;
  // "carpet" is found but nothing goes beyond it, so it gives 0.
  const Case cases[] = {
      {u"CAR", {u"car"}, 1},
      {u"carpet", {u"Carpet"}, 0},
      {u"ca", {}, 1},
      {u"zebra", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zr::Utf16ToUtf8(c.text));
    zr::Bstr text(c.text);
    zr::ComPtr<IUDEntryIterator> it;
    LONG longer = -1;
    // Finding nothing is still S_OK with a usable iterator that is at its end, so the walk below
    // needs no special case.
    ASSERT_EQ(lookups->LookupEntriesEx(text.Get(), it.ReleaseAndGetAddressOf(), &longer), S_OK);
    EXPECT_EQ(Walk(it.Get()), c.found);
    EXPECT_EQ(longer, c.longer);
  }
  struct PrefixCase {
    const char16_t* prefix;
    std::vector<std::u16string> found;
  };
  // A key equal to the prefix counts as a match, and case is ignored in matching and in order:
  // Carpet comes between car and cart.
  const PrefixCase prefixes[] = {{u"car", {u"car", u"Carpet", u"cart"}}, {u"CARP", {u"Carpet"}}, {u"e", {}}};
  for (const PrefixCase& c : prefixes) {
    SCOPED_TRACE(zr::Utf16ToUtf8(c.prefix));
    zr::Bstr prefix(c.prefix);
    zr::ComPtr<IUDEntryIterator> it;
    ASSERT_EQ(lookups->GetPrefixIterator(prefix.Get(), it.ReleaseAndGetAddressOf(), nullptr), S_OK);
    EXPECT_EQ(Walk(it.Get()), c.found);
  }
}

TEST_F(UDFileObjectTest, EditsGiveTheirResults) {
  zr::ComPtr<IUDFile> file = Create({u"cat"});
  LONG count = 0;
  // A noun without a translation can be put in a group; it is refused only when the group is
  // handed to the file.
  zr::ComPtr<IUDEntryGroup> invalid = MakeEntryGroup(Noun(u"dog", u""));
  struct Case {
    const char* name;
    HRESULT result;
    HRESULT expected;
  };
  zr::ComPtr<IUDEntryBidirectionalIterator> it;
  // The edits run while this table is being built, from top to bottom, and the loop afterwards
  // only compares the stored results.
  const Case cases[] = {
      {"an equal entry", file->AddEntry(MakeEntryGroup(Noun()).Get(), nullptr), UD_E_ENTRY_EXISTS},
      {"an invalid entry", file->AddEntry(invalid.Get(), nullptr), E_INVALIDARG},
      {"no group", file->AddEntry(nullptr, nullptr), E_POINTER},
      {"not a group", file->AddEntry(file.Get(), nullptr), E_POINTER},
      {"delete of a missing entry", file->DeleteEntry(MakeEntryGroup(Noun(u"owl")).Get(), nullptr), E_INVALIDARG},
      {"replace by an invalid entry", file->ReplaceEntry(MakeEntryGroup(Noun()).Get(), invalid.Get(), nullptr),
       E_INVALIDARG},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
  // Each edit above was refused, so the one entry from Create must be all there is.
  file->GetEntryCount(&count);
  EXPECT_EQ(count, 1);

  // A group taken from the file is a value: the file changes only when it is handed back.
  ASSERT_EQ(file->GetBidirectionalIterator(it.ReleaseAndGetAddressOf()), S_OK);
  zr::ComPtr<IUDEntryGroup> stored, changed;
  ASSERT_EQ(it->GetCurrent(stored.ReleaseAndGetAddressOf()), S_OK);
  // The clone is changed and the stored group kept as it was, because ReplaceEntry needs the old
  // value to find the entry it replaces.
  ASSERT_EQ(stored->Clone(changed.ReleaseAndGetAddressOf()), S_OK);
  zr::Bstr kitten(u"kitten");
  changed->put_SourceInflection(0, kitten.Get());
  EXPECT_EQ(Walk(it.Get()), std::vector<std::u16string>{u"cat"});
  zr::ComPtr<IUDEntryBidirectionalIterator> at;
  ASSERT_EQ(file->ReplaceEntry(stored.Get(), changed.Get(), at.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(Headword(at.Get()), u"kitten");
  // After the replace, the changed group equals what the file holds, so it can name the entry to
  // delete.
  ASSERT_EQ(file->DeleteEntry(changed.Get(), nullptr), S_OK);
  file->GetEntryCount(&count);
  EXPECT_EQ(count, 0);
}

TEST_F(UDFileObjectTest, LoadAndSaveGiveTheirResults) {
  zr::ComPtr<UDFile> object;
  // Made without the table, so that the object can be seen before any file is loaded.
  object.Attach(new UDFile);
  LPOLESTR name = nullptr;
  EXPECT_EQ(object->GetCurFile(&name), E_FAIL);
  EXPECT_EQ(object->IsDirty(), E_FAIL);
  LONG count = -1;
  // Without a file the count is 0 and a success, while an iterator or the file's name is refused
  // with E_FAIL.
  EXPECT_EQ(object->GetEntryCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  zr::ComPtr<IUDEntryBidirectionalIterator> it;
  EXPECT_EQ(object->GetBidirectionalIterator(it.ReleaseAndGetAddressOf()), E_FAIL);
  std::u16string missing = folder_.WidePath("missing.zruej");
  // A failed Load leaves the object unloaded, so the create on the next line may use it again.
  // Once a Load has succeeded, a further one is refused, even for the same path.
  EXPECT_EQ(object->Load(missing.c_str(), 0), STG_E_FILENOTFOUND);
  EXPECT_EQ(object->Load(missing.c_str(), kUDFileCreate), S_OK);
  EXPECT_EQ(object->Load(missing.c_str(), 0), CO_E_ALREADYINITIALIZED);
  // Saving under a name is not offered, not even under the file's own; a null name stands for the
  // current file and succeeds.
  EXPECT_EQ(object->Save(missing.c_str(), TRUE), E_NOTIMPL);
  EXPECT_EQ(object->Save(nullptr, TRUE), S_OK);
  EXPECT_EQ(object->IsDirty(), S_FALSE);
  ASSERT_EQ(object->GetCurFile(&name), S_OK);
  EXPECT_EQ(std::u16string(name), missing);
  // The name was allocated for the caller, who must free it with the COM allocator.
  CoTaskMemFree(name);

  // A create for an existing file that no object holds fails and lists nothing.
  object.Reset();
  zr::ComPtr<IUnknown> none;
  EXPECT_EQ(
      UDFileObjectTable::Process().GetFileObject(missing, kUDFileCreate, IID_IUnknown, none.ReleaseAndGetVoidAddress()),
      STG_E_FILEALREADYEXISTS);
  // Unregister gives false when the table has nothing for the path, which shows that the failed
  // create left no entry.
  EXPECT_FALSE(UDFileObjectTable::Process().Unregister(missing));
  // This way of opening reports by exception instead of an HRESULT; with 1 as the second argument
  // a missing file is an error.
  EXPECT_THROW(OpenUserDictionaryThroughROT(folder_.WidePath("absent.zruej"), 1), zr::ComError);
}

TEST_F(UDFileObjectTest, BatchesFlushOnceWhenTheLastOneEnds) {
  zr::ComPtr<IUDFile> file = Create({u"cat"});
  // An unchecked downcast, good because the table's object is a UDFile; the flush count is not
  // reachable through the interface.
  auto* object = static_cast<UDFile*>(file.Get());
  EXPECT_EQ(object->EndBatch(), E_UNEXPECTED);
  // Taken after Create, whose own additions have already been flushed, so only what follows is
  // counted.
  const uint64_t before = object->File().FlushCount();
  ASSERT_EQ(object->BeginBatch(), S_OK);
  ASSERT_EQ(object->BeginBatch(), S_OK);  // a second holder, as two browsing objects may be
  for (const char16_t* word : {u"dog", u"owl", u"emu"})
    ASSERT_EQ(file->AddEntry(MakeEntryGroup(Noun(word)).Get(), nullptr), S_OK);
  ASSERT_EQ(file->DeleteEntry(MakeEntryGroup(Noun(u"owl")).Get(), nullptr), S_OK);
  EXPECT_EQ(object->EndBatch(), S_OK);
  // One of the two holders is still in its batch, so ending the other must not flush yet.
  EXPECT_EQ(object->File().FlushCount(), before);
  EXPECT_EQ(object->EndBatch(), S_OK);
  EXPECT_EQ(object->File().FlushCount(), before + 1);
  EXPECT_EQ(object->EndBatch(), E_UNEXPECTED);
  // Out of a batch each change is flushed again.
  ASSERT_EQ(file->AddEntry(MakeEntryGroup(Noun(u"yak")).Get(), nullptr), S_OK);
  // Asks for at least one more flush and not an exact number, as a single change may flush more
  // than once.
  EXPECT_GT(object->File().FlushCount(), before + 1);
  LONG count = 0;
  file->GetEntryCount(&count);
  // One entry from Create, three added and one deleted in the batch, and yak after it: 1 + 3 - 1 +
  // 1 = 4.
  EXPECT_EQ(count, 4);
}

TEST_F(UDFileObjectTest, ASecondWriterOfTheFileIsLockedOut) {
  zr::ComPtr<IUDFile> file = Create({u"cat"});
  // A second object of the same file stands for another process: its lock is its own.
  std::u16string path = folder_.WidePath("user.zruej");
  zr::ComPtr<UDFile> other;
  other.Attach(new UDFile);
  EXPECT_EQ(other->Load(path.c_str(), 0), STG_E_LOCKVIOLATION);
  LPOLESTR name = nullptr;
  // A refused Load must leave no file name behind; the same object is used again below.
  EXPECT_EQ(other->GetCurFile(&name), E_FAIL);
  // Once the first lets go, the file opens.
  file.Reset();
  EXPECT_EQ(other->Load(path.c_str(), 0), S_OK);
}

TEST_F(UDFileObjectTest, TheTableGivesOneObjectPerFileWhileItLives) {
  zr::ComPtr<IUDFile> file = Create({u"cat"});
  std::filesystem::create_symlink(folder_.Path("user.zruej"), folder_.Path("link.zruej"));
  const std::u16string spellings[] = {folder_.WidePath("user.zruej"), folder_.WidePath("./user.zruej"),
                                      folder_.WidePath("link.zruej")};
  zr::ComPtr<IUnknown> identity;
  // COM identity is defined on IUnknown: pointers to different interfaces of one object may
  // differ, so both sides are asked for IUnknown before comparing.
  file.As(&identity);
  for (const std::u16string& path : spellings) {
    // Even a create request gets the open object.
    zr::ComPtr<IDispatch> again = OpenUserDictionaryThroughROT(path, 0);
    zr::ComPtr<IUnknown> same;
    again.As(&same);
    EXPECT_EQ(same.Get(), identity.Get()) << zr::Utf16ToUtf8(path);
  }
  // This pointer holds a reference too and would keep the object alive past the releases below.
  identity.Reset();

  // An iterator keeps the object; the last release lets the next request open the file anew.
  zr::ComPtr<IUDEntryBidirectionalIterator> it;
  ASSERT_EQ(file->GetBidirectionalIterator(it.ReleaseAndGetAddressOf()), S_OK);
  // A raw pointer adds no reference, so after the Reset the iterator alone keeps the object. It
  // serves only to compare addresses.
  IUDFile* first = file.Get();
  file.Reset();
  EXPECT_EQ(Headword(it.Get()), u"cat");
  zr::ComPtr<IDispatch> held = OpenUserDictionaryThroughROT(spellings[0], 1);
  EXPECT_EQ(held.Get(), static_cast<IDispatch*>(static_cast<IUDFile*>(first)));
  held.Reset();
  it.Reset();
  // The last release has already taken the object out of the table, so there is nothing left to
  // unregister.
  EXPECT_FALSE(UDFileObjectTable::Process().Unregister(spellings[0]));
  zr::ComPtr<IDispatch> reopened = OpenUserDictionaryThroughROT(spellings[0], 1);
  zr::ComPtr<IUDFile> asFile;
  ASSERT_EQ(reopened.As(&asFile), S_OK);
  LONG count = 0;
  asFile->GetEntryCount(&count);
  // The entry now comes from the disk, through an object opened after the first was gone.
  EXPECT_EQ(count, 1);
}

TEST_F(UDFileObjectTest, ReadersRunBesideAWriterAndSeeWholeEntries) {
  zr::ComPtr<IUDFile> file = Create({u"cat", u"dog"});
  zr::ComPtr<IUDFileTranslation> lookups;
  ASSERT_EQ(file.As(&lookups), S_OK);
  std::atomic<int> failures{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t) {
    readers.emplace_back([&] {
      zr::Bstr cat(u"cat");
      for (int i = 0; i < 100; ++i) {
        zr::ComPtr<IUDEntryIterator> it;
        // A failed look-up ends the condition early, so Walk is not given a null iterator. Threads
        // count failures in an atomic and the main thread checks the sum.
        if (FAILED(lookups->LookupEntriesEx(cat.Get(), it.ReleaseAndGetAddressOf(), nullptr)) ||
            Walk(it.Get()) != std::vector<std::u16string>{u"cat"})
          ++failures;
      }
    });
  }
  for (int i = 0; i < 20; ++i) {
    // Twenty different headwords, worda to wordt, none of which touches the result for cat; with
    // cat and dog they make 22.
    std::u16string word = u"word" + std::u16string(1, char16_t(u'a' + i));
    EXPECT_EQ(file->AddEntry(MakeEntryGroup(Noun(word)).Get(), nullptr), S_OK);
  }
  // The threads refer to locals of this test, so they must end before the total is read and before
  // those locals go.
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(failures, 0);
  LONG count = 0;
  file->GetEntryCount(&count);
  EXPECT_EQ(count, 22);
}

// Threads that each open the file, read it and let it go: one thread's last release must not
// leave the file locked for an open that comes meanwhile (a look-up right after an import
// released the importer's object and found no file to read).
TEST_F(UDFileObjectTest, AnOpenBesideTheLastReleaseFindsTheFile) {
  // Dropping the returned pointer at once closes the file, so the threads start with no object
  // open.
  Create({u"cat", u"dog"}).Reset();
  const std::u16string path = folder_.WidePath("user.zruej");
  std::atomic<int> failures{0};
  std::vector<std::thread> openers;
  for (int t = 0; t < 4; ++t) {
    openers.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        // Declared inside the loop, so each round opens and releases. Whether a release is the
        // last one depends on the other threads, and that is the moment under test.
        zr::ComPtr<IUDFile> file;
        LONG count = 0;
        if (UDFileObjectTable::Process().GetFileObject(path, 0, IID_IUDFile, file.ReleaseAndGetVoidAddress()) != S_OK ||
            file->GetEntryCount(&count) != S_OK || count != 2)
          ++failures;
      }
    });
  }
  for (std::thread& t : openers) t.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
