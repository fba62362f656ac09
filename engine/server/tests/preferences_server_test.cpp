// Tests of the engine's preferences objects used from another process, as every front end uses
// them: their stream persistence across the process boundary, and the engine program kept
// running by a preferences object alone.
#include <thread>

#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/com/persist.h"

namespace {

using zr::ComPtr;
using zr::QueryAs;
using zr::testing::Get;
using zr::testing::NewPreferences;
using zr::testing::Set;
using zr::testing::StreamBytes;
using zr::testing::StreamOf;
using zr::testing::U32;

class PreferencesServerTest : public VerbatrixServerTest {
 protected:
  static ComPtr<IDispatch> DefaultPreferences(ITranslationEngine2* engine) {
    ComPtr<IDispatch> prefs;
    EXPECT_EQ(engine->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
    return prefs;
  }
  static std::u16string Value(ITranslationPreferences2* prefs, const char16_t* name) {
    zr::Bstr n{std::u16string_view(name)}, v;
    EXPECT_EQ(prefs->get_Preference(n.Get(), v.ReleaseAndGetAddressOf()), S_OK);
    return v.Text();
  }
  static ULONGLONG PositionOf(IStream* stream) {
    ULARGE_INTEGER at{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &at);
    return at.QuadPart;
  }
};

TEST_F(PreferencesServerTest, PreferencesSavedInOneProcessLoadInTheOther) {
  ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  ComPtr<IDispatch> prefs = DefaultPreferences(engine.Get());
  auto remote = QueryAs<ITranslationPreferences2>(prefs.Get());
  auto persist = QueryAs<IPersistStream>(prefs.Get());
  ASSERT_TRUE(remote && persist);

  // Saved by the engine's process into this process's stream, a name no 8-bit page can hold
  // included: an object of this process loads it and saves the very same bytes.
  zr::Bstr name{std::u16string_view(u"Translator")}, value{std::u16string_view(u"翻訳者 Ω")};
  ASSERT_EQ(remote->put_Preference(name.Get(), value.Get()), S_OK);
  ComPtr<IStream> saved = StreamOf("");
  ASSERT_EQ(persist->Save(saved.Get(), TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  auto local = NewPreferences();
  saved->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(local->Load(saved.Get()), S_OK);
  EXPECT_EQ(Get(*local, u"Translator"), u"翻訳者 Ω");
  ComPtr<IStream> again = StreamOf("");
  ASSERT_EQ(local->Save(again.Get(), FALSE), S_OK);
  EXPECT_EQ(StreamBytes(again.Get()), StreamBytes(saved.Get()));

  // Saved in this process and loaded by the engine's from a stream that goes on after it: the
  // stream is left at the first byte after the preferences, as a workspace reader needs.
  Set(*local, u"Translator", u"second");
  Set(*local, u"HTML", u"0");
  ComPtr<IStream> mine = StreamOf("");
  ASSERT_EQ(local->Save(mine.Get(), TRUE), S_OK);
  const std::string bytes = StreamBytes(mine.Get());
  ComPtr<IStream> followed = StreamOf(bytes + "tail");
  ASSERT_EQ(persist->Load(followed.Get()), S_OK);
  EXPECT_EQ(PositionOf(followed.Get()), bytes.size());
  EXPECT_EQ(Value(remote.Get(), u"Translator"), u"second");
  EXPECT_EQ(Value(remote.Get(), u"HTML"), u"0");
  EXPECT_EQ(persist->IsDirty(), S_OK);

  // A damaged stream gets the object's own answer; the class and size estimate cross whole.
  EXPECT_EQ(persist->Load(StreamOf(U32(1) + U32(200000)).Get()), STG_E_READFAULT);
  CLSID classId{};
  EXPECT_EQ(persist->GetClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, CLSID_TranslationPreferences));
  ULARGE_INTEGER size{};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 10240u);
}

TEST_F(PreferencesServerTest, APreferencesObjectKeepsTheEngineProgramRunning) {
  ComPtr<ITranslationEngine2> engine = CreateEngine();
  ASSERT_TRUE(engine);
  auto prefs = QueryAs<ITranslationPreferences2>(DefaultPreferences(engine.Get()).Get());
  ASSERT_TRUE(prefs);
  const std::vector<pid_t> servers = ServerPids();
  ASSERT_EQ(servers.size(), 1u);

  // With the engine object gone the program stays for the preferences object, and a new engine
  // comes from the same program.
  engine = nullptr;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(zr::rpc::ProcessExists(servers[0]));
  zr::Bstr name{std::u16string_view(u"Translator")}, value{std::u16string_view(u"still here")};
  EXPECT_EQ(prefs->put_Preference(name.Get(), value.Get()), S_OK);
  EXPECT_EQ(Value(prefs.Get(), u"Translator"), u"still here");
  engine = CreateEngine();
  EXPECT_EQ(ServerPids(), servers);

  engine = nullptr;
  prefs = nullptr;
  EXPECT_TRUE(Within(20, [&] { return !zr::rpc::ProcessExists(servers[0]); }));
}

}  // namespace
