// Tests of the preferences stream and storage forms, through the preferences object.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/server/preferences_stream.h"
#include "engine/server/tests/preferences_test_support.h"
#include "platform/com/compound_file.h"

namespace {

using namespace zr::testing;
using zr::ComPtr;

// A stream that accepts `capacity` bytes of writes, then writes short or fails.
class LimitedStream : public zr::ComObject<IStream> {
 public:
  // With failure S_OK a full stream reports short writes; with an error code it returns that code
  // once no room is left.
  LimitedStream(size_t capacity, HRESULT failure) : capacity_(capacity), failure_(failure) {}
  HRESULT Read(void*, ULONG, ULONG* read) override {
    if (read) *read = 0;
    return failure_;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* written) override {
    // Counted before the outcome is known, so refused writes count too.
    ++writes;
    size_t room = capacity_ - bytes.size();
    // Applies just when no room is left. A write that fits in part is still accepted short with
    // S_OK, even in a stream set to fail, and the next one gets the error.
    if (room == 0 && FAILED(failure_)) return failure_;
    // Taking no more than the room left keeps bytes.size() within capacity_, so the subtraction
    // above cannot wrap around.
    size_t take = std::min<size_t>(cb, room);
    bytes.append(static_cast<const char*>(pv), take);
    if (written) *written = static_cast<ULONG>(take);
    return S_OK;
  }
  // Saving has to manage without seeking, resizing or Stat: the empty strings test below expects
  // S_OK from a stream that refuses them.
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

  std::string bytes;
  int writes = 0;

 private:
  size_t capacity_;
  HRESULT failure_;
};

// Clears the dirty flag unless told otherwise, so a test that looks at IsDirty afterwards must
// choose the argument deliberately.
std::string Save(TranslationPreferences& prefs, BOOL clearDirty = TRUE) {
  ComPtr<IStream> stream = StreamOf("");
  EXPECT_EQ(prefs.Save(stream.Get(), clearDirty), S_OK);
  return StreamBytes(stream.Get());
}

// Hands back the HRESULT unchecked, because many tests here expect a failure.
HRESULT Load(TranslationPreferences& prefs, const std::string& bytes) {
  ComPtr<IStream> stream = StreamOf(bytes);
  return prefs.Load(stream.Get());
}

// One pair of the narrow half: length-prefixed 8-bit name and value.
std::string NarrowPair(const std::string& name, const std::string& value) {
  // The pair HTML and 0 takes 4 + 4 + 4 + 1 = 13 bytes.
  return U32(static_cast<uint32_t>(name.size())) + name + U32(static_cast<uint32_t>(value.size())) + value;
}
// The same layout in UTF-16. The lengths count code units, not bytes, so HTML and 0 takes 4 + 8 +
// 4 + 2 = 18 bytes.
std::string WidePair(std::u16string_view name, std::u16string_view value) {
  return U32(static_cast<uint32_t>(name.size())) + Utf16Bytes(name) + U32(static_cast<uint32_t>(value.size())) +
         Utf16Bytes(value);
}

TEST(PreferencesStream, EmptyStoreIsTwelveBytesAndLoadsBackEmptyWithOneChange) {
  auto prefs = NewPreferences();
  // Narrow count 0, marker 1 and wide count 0, four bytes each.
  EXPECT_EQ(Save(*prefs), U32(0) + U32(1) + U32(0));

  auto loaded = NewPreferences();
  ASSERT_EQ(Load(*loaded, U32(0) + U32(1) + U32(0)), S_OK);
  // A load counts as a change and makes the object dirty even when it brings in nothing.
  EXPECT_EQ(ChangeCount(*loaded), 1);
  EXPECT_EQ(loaded->IsDirty(), S_OK);
  zr::Variant tags;
  ASSERT_EQ(loaded->get_PreferenceTags(tags.Get()), S_OK);
  LONG upper = 0;
  SafeArrayGetUBound(V_ARRAY(tags.Get()), 1, &upper);
  // An upper bound of -1 is how a zero-based array says it is empty.
  EXPECT_EQ(upper, -1);
}

TEST(PreferencesStream, OneEntryIsWrittenInBothHalves) {
  auto prefs = NewPreferences();
  Set(*prefs, u"HTML", u"0");
  std::string expected = U32(1) + NarrowPair("HTML", "0") + U32(1) + U32(1) + WidePair(u"HTML", u"0");
  std::string bytes = Save(*prefs);
  // Count 4, narrow pair 13, marker 4, wide count 4 and wide pair 18 add up to 43.
  EXPECT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes, expected);
}

TEST(PreferencesStream, EntriesAreWrittenInCodeUnitOrder) {
  auto prefs = NewPreferences();
  // Set in an order that differs from the expected one. Code units sort B (0x42) before a (0x61)
  // before b (0x62), so neither insertion order nor an order that ignores case would pass. The
  // empty value of b is still written, as a length of 0.
  Set(*prefs, u"b", u"");
  Set(*prefs, u"a", u"1");
  Set(*prefs, u"B", u"2");
  std::string expected = U32(3) + NarrowPair("B", "2") + NarrowPair("a", "1") + NarrowPair("b", "") + U32(1) + U32(3) +
                         WidePair(u"B", u"2") + WidePair(u"a", u"1") + WidePair(u"b", u"");
  EXPECT_EQ(Save(*prefs), expected);
}

TEST(PreferencesStream, JapaneseSurvivesThroughTheWideHalf) {
  auto prefs = NewPreferences();
  // A name with kana and a value with a character code page 932 cannot hold.
  const std::u16string name = u"\u8F9E\u66F8\u30D5\u30A1\u30A4\u30EB";
  const std::u16string value = u"\u00E9t\u00E9 \U0001F600";
  Set(*prefs, name, value);
  std::string bytes = Save(*prefs);
  // The narrow half holds the Shift-JIS form of the name.
  EXPECT_NE(bytes.find(zr::FromUtf16(name, 932)), std::string::npos);

  auto loaded = NewPreferences();
  ASSERT_EQ(Load(*loaded, bytes), S_OK);
  // The value can come back whole from the wide half alone, since the narrow code page has no
  // place for all of its characters.
  EXPECT_EQ(Get(*loaded, name), value);
}

TEST(PreferencesStream, StreamEndingAfterTheNarrowHalfLoadsItsPairs) {
  auto prefs = NewPreferences();
  std::string narrowOnly = U32(2) + NarrowPair("HTML", "1") + NarrowPair("\x8E\xAB", "x");  // "辞" in Shift-JIS
  // Ending where the marker would stand is a valid end, not a truncation. The narrow bytes are
  // read as Shift-JIS, and the whole load counts as one change however many pairs it holds.
  ASSERT_EQ(Load(*prefs, narrowOnly), S_OK);
  EXPECT_EQ(Get(*prefs, u"HTML"), u"1");
  EXPECT_EQ(Get(*prefs, u"\u8F9E"), u"x");
  EXPECT_EQ(ChangeCount(*prefs), 1);
}

TEST(PreferencesStream, MarkerOtherThanOneKeepsTheNarrowPairs) {
  auto prefs = NewPreferences();
  // With marker 2 the rest of the stream is left out of account, although a well-formed wide pair
  // follows, and the load still succeeds.
  ASSERT_EQ(Load(*prefs, U32(1) + NarrowPair("A", "narrow") + U32(2) + U32(1) + WidePair(u"A", u"wide")), S_OK);
  EXPECT_EQ(Get(*prefs, u"A"), u"narrow");
}

TEST(PreferencesStream, WideHalfReplacesTheNarrowOne) {
  auto prefs = NewPreferences();
  ASSERT_EQ(Load(*prefs, U32(1) + NarrowPair("A", "narrow") + U32(1) + U32(1) + WidePair(u"B", u"wide")), S_OK);
  // The halves are not merged: once the wide half is read, a name found just in the narrow half is
  // gone.
  EXPECT_EQ(Get(*prefs, u"A"), u"<absent>");
  EXPECT_EQ(Get(*prefs, u"B"), u"wide");
}

TEST(PreferencesStream, FirstOfEqualNamesStays) {
  auto prefs = NewPreferences();
  ASSERT_EQ(Load(*prefs, U32(2) + NarrowPair("A", "1") + NarrowPair("A", "2")), S_OK);
  EXPECT_EQ(Get(*prefs, u"A"), u"1");
}

TEST(PreferencesStream, NarrowBytesAreReadUpToTheFirstZero) {
  auto prefs = NewPreferences();
  // The explicit lengths 5 and 3 keep the embedded zeros in the test strings. All five name bytes
  // must be consumed although the name ends at Na, or the value's length would be read from the
  // wrong place.
  ASSERT_EQ(Load(*prefs, U32(1) + NarrowPair(std::string("Na\0me", 5), std::string("v\0w", 3))), S_OK);
  EXPECT_EQ(Get(*prefs, u"Na"), u"v");
}

TEST(PreferencesStream, NarrowLengthLimitIsInclusive) {
  auto prefs = NewPreferences();
  const std::string longValue(zr::kMaxPreferenceStringLength, 'v');
  ASSERT_EQ(Load(*prefs, U32(1) + NarrowPair("A", longValue)), S_OK);
  EXPECT_EQ(Get(*prefs, u"A").size(), zr::kMaxPreferenceStringLength);

  // Gives the failing load something to lose, so that the emptied store can be seen. The count is
  // taken after this change.
  Set(*prefs, u"Other", u"x");
  LONG before = ChangeCount(*prefs);
  EXPECT_EQ(Load(*prefs, U32(1) + U32(zr::kMaxPreferenceStringLength + 1) + std::string(102401, 'n') + U32(0)),
            STG_E_READFAULT);
  // The store is emptied; the change count and dirty flag stay.
  EXPECT_EQ(Get(*prefs, u"Other"), u"<absent>");
  EXPECT_EQ(ChangeCount(*prefs), before);
}

TEST(PreferencesStream, OverlongWideLengthKeepsTheWidePairsBeforeIt) {
  auto prefs = NewPreferences();
  // The second wide pair starts with a name length one over the limit. The same fault in the
  // narrow half fails the load, but here it just ends the reading: A keeps its wide value, and the
  // narrow B is not brought back.
  std::string bytes = U32(2) + NarrowPair("A", "1") + NarrowPair("B", "2") + U32(1) + U32(2) + WidePair(u"A", u"w") +
                      U32(zr::kMaxPreferenceStringLength + 1);
  ASSERT_EQ(Load(*prefs, bytes), S_OK);
  EXPECT_EQ(Get(*prefs, u"A"), u"w");
  EXPECT_EQ(Get(*prefs, u"B"), u"<absent>");
}

TEST(PreferencesStream, TruncatedNarrowHalfFails) {
  // In the fourth case 9 bytes remain of the pair: 4 of length, 4 of name and 1 of the value's
  // four-byte length. The last case claims 4294967295 pairs and must fail by running out of data,
  // not by trying to make room for them.
  const std::string cases[] = {
      "",                                             // no count
      U32(1).substr(0, 3),                            // short count
      U32(1) + U32(4) + "HT",                         // short name
      U32(1) + NarrowPair("HTML", "0").substr(0, 9),  // missing value length
      U32(2) + NarrowPair("HTML", "0"),               // second pair missing
      U32(0xFFFFFFFF) + NarrowPair("A", ""),          // huge count, little data
  };
  for (const std::string& bytes : cases) {
    auto prefs = NewPreferences();
    EXPECT_EQ(Load(*prefs, bytes), STG_E_READFAULT) << bytes.size();
    // A failed load leaves the change count and the dirty flag of a new object as they were.
    EXPECT_EQ(ChangeCount(*prefs), 0);
    EXPECT_EQ(prefs->IsDirty(), S_FALSE);
  }
}

TEST(PreferencesStream, NullStreamsAreRefused) {
  auto prefs = NewPreferences();
  // Load and Save exist for both streams and storages, so a bare nullptr would be ambiguous; the
  // casts pick the stream form.
  EXPECT_EQ(prefs->Load(static_cast<IStream*>(nullptr)), STG_E_INVALIDPOINTER);
  EXPECT_EQ(prefs->Save(static_cast<IStream*>(nullptr), TRUE), STG_E_INVALIDPOINTER);
  EXPECT_EQ(prefs->GetSizeMax(nullptr), STG_E_INVALIDPOINTER);
}

TEST(PreferencesStream, ShortWriteIsAWriteFaultAndKeepsTheDirtyFlag) {
  auto prefs = NewPreferences();
  Set(*prefs, u"HTML", u"0");
  // Ten bytes hold the count (4), the name length (4) and the first two letters of HTML. The
  // stream answers S_OK to that short write, so Save has to compare the number of bytes written to
  // notice it.
  auto stream = zr::MakeObject<LimitedStream>(10, S_OK);
  EXPECT_EQ(prefs->Save(stream.Get(), TRUE), STG_E_WRITEFAULT);
  EXPECT_EQ(stream->bytes.size(), 10u);
  // Save was asked to clear the flag, but may do so just after a complete write, or the unsaved
  // change would be forgotten.
  EXPECT_EQ(prefs->IsDirty(), S_OK);

  // The count fills the four bytes and the next write is refused; the stream's own error is passed
  // on, not turned into a write fault.
  auto failing = zr::MakeObject<LimitedStream>(4, STG_E_MEDIUMFULL);
  EXPECT_EQ(prefs->Save(failing.Get(), TRUE), STG_E_MEDIUMFULL);
}

TEST(PreferencesStream, EmptyStringsCauseNoWriteCall) {
  auto prefs = NewPreferences();
  // An empty name is a valid entry. Writing its name and value in both halves would add four calls
  // to the seven expected.
  Set(*prefs, u"", u"");
  auto stream = zr::MakeObject<LimitedStream>(1000, S_OK);
  ASSERT_EQ(prefs->Save(stream.Get(), FALSE), S_OK);
  // count, name length, value length, marker, count, name length, value length.
  EXPECT_EQ(stream->writes, 7);
}

TEST(PreferencesStream, FailingReadIsReturnedAsItIs) {
  auto prefs = NewPreferences();
  auto stream = zr::MakeObject<LimitedStream>(0, STG_E_ACCESSDENIED);
  // An error from the stream itself is kept, whereas a stream that merely ends too early gives
  // STG_E_READFAULT.
  EXPECT_EQ(prefs->Load(stream.Get()), STG_E_ACCESSDENIED);
}

TEST(PreferencesStream, DirtyFlagFollowsSaveAndLoad) {
  auto prefs = NewPreferences();
  Set(*prefs, u"UseLearning", u"1");
  EXPECT_EQ(prefs->IsDirty(), S_OK);
  Save(*prefs, FALSE);
  EXPECT_EQ(prefs->IsDirty(), S_OK);
  std::string bytes = Save(*prefs, TRUE);
  EXPECT_EQ(prefs->IsDirty(), S_FALSE);
  EXPECT_EQ(ChangeCount(*prefs), 1);  // saving never counts
  ASSERT_EQ(Load(*prefs, bytes), S_OK);
  // Loading sets the flag again even though the bytes are the object's own last save, and it
  // raises the change count from 1 to 2.
  EXPECT_EQ(prefs->IsDirty(), S_OK);
  EXPECT_EQ(ChangeCount(*prefs), 2);
}

TEST(PreferencesStream, SizeEstimateIsFixed) {
  auto prefs = NewPreferences();
  // The value alone has 20000 characters, more than the estimate of 10240 bytes, which shows that
  // the estimate does not follow the contents.
  Set(*prefs, u"Big", std::u16string(20000, u'x'));
  ULARGE_INTEGER size{};
  ASSERT_EQ(prefs->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 10240u);
  CLSID clsid{};
  ASSERT_EQ(prefs->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_TranslationPreferences));
}

class PreferencesStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID and test name keep test runs that go on at the same time out of each other's
    // folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("zr-prefs-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Runs after the test body has ended, when the storages and streams held in its local pointers
  // have been released.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::u16string File(const char* name) const { return zr::Utf8ToUtf16((folder_ / name).string()); }

  std::filesystem::path folder_;
};

TEST_F(PreferencesStorage, SaveWritesTheStreamFormatAsContents) {
  auto prefs = NewPreferences();
  Set(*prefs, u"HTML", u"0");
  const std::u16string file = File("prefs.stg");
  {
    // The inner block releases this storage before the file is opened again below; both opens ask
    // for exclusive sharing.
    ComPtr<IStorage> storage;
    ASSERT_EQ(
        StgCreateDocfile(file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.GetAddressOf()),
        S_OK);
    ASSERT_EQ(prefs->Save(storage.Get(), TRUE), S_OK);
    EXPECT_EQ(prefs->IsDirty(), S_FALSE);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
  }
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage.GetAddressOf()),
            S_OK);
  ComPtr<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.GetAddressOf()),
            S_OK);
  // The buffer is larger than the 43 bytes expected, so extra bytes after the preferences would
  // show up in the comparison too.
  std::string bytes(100, '\0');
  ULONG read = 0;
  contents->Read(bytes.data(), 100, &read);
  bytes.resize(read);
  EXPECT_EQ(bytes, U32(1) + NarrowPair("HTML", "0") + U32(1) + U32(1) + WidePair(u"HTML", u"0"));

  auto loaded = NewPreferences();
  ASSERT_EQ(loaded->Load(storage.Get()), S_OK);
  EXPECT_EQ(Get(*loaded, u"HTML"), u"0");
}

TEST_F(PreferencesStorage, InitNewMakesEmptyContentsAndCleansTheObject) {
  auto prefs = NewPreferences();
  Set(*prefs, u"HTML", u"1");
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(File("new.stg").c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             storage.GetAddressOf()),
            S_OK);
  ASSERT_EQ(prefs->InitNew(storage.Get()), S_OK);
  // InitNew clears the dirty flag but keeps the preferences already set.
  EXPECT_EQ(prefs->IsDirty(), S_FALSE);
  EXPECT_EQ(Get(*prefs, u"HTML"), u"1");
  // An empty CONTENTS has no count: loading it fails.
  auto loaded = NewPreferences();
  EXPECT_EQ(loaded->Load(storage.Get()), STG_E_READFAULT);
}

TEST_F(PreferencesStorage, MissingContentsAndNullStoragesFail) {
  auto prefs = NewPreferences();
  ComPtr<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(File("none.stg").c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             storage.GetAddressOf()),
            S_OK);
  // Without a CONTENTS stream the error is "file not found", unlike the read fault for one that
  // exists but is empty.
  EXPECT_EQ(prefs->Load(storage.Get()), STG_E_FILENOTFOUND);
  EXPECT_EQ(prefs->Load(static_cast<IStorage*>(nullptr)), STG_E_INVALIDPOINTER);
  EXPECT_EQ(prefs->Save(static_cast<IStorage*>(nullptr), TRUE), STG_E_INVALIDPOINTER);
  EXPECT_EQ(prefs->InitNew(nullptr), STG_E_INVALIDPOINTER);
  // These two calls succeed even though no storage was ever given to the object successfully.
  EXPECT_EQ(prefs->SaveCompleted(nullptr), S_OK);
  EXPECT_EQ(prefs->HandsOffStorage(), S_OK);
}

}  // namespace
