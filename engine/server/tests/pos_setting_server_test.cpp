// The engine's part-of-speech settings service through the verbatrix program from this process.
#include "comdata/variant_arrays.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/com/com_values.h"

namespace {

using PosSettingServerTest = VerbatrixServerTest;

// Repeats one fitting case of the in-process tests through a local server, so the arrays must
// survive the trip between processes in both directions.
TEST_F(PosSettingServerTest, SettingsComeBackFittedToTheSentence) {
  zr::ComPtr<IPOSSettingRegistry> registry;
  ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IPOSSettingRegistry,
                             reinterpret_cast<void**>(registry.GetAddressOf())),
            S_OK);
  VARIANT names;
  ASSERT_EQ(registry->GetSettablePOSNames(&names), S_OK);
  std::vector<std::u16string> settable;
  ASSERT_EQ(ReadBstrArray(names, settable), S_OK);
  VariantClear(&names);
  EXPECT_EQ(settable.size(), 13u);

  // The call replaces the contents of these three in place, so they serve as input and answer and
  // are cleared once at the end.
  VARIANT starts, lengths, pos;
  ASSERT_EQ(MakeUInt32Array({5}, &starts), S_OK);
  ASSERT_EQ(MakeUInt32Array({4}, &lengths), S_OK);
  ASSERT_EQ(MakeBstrArray(std::vector<std::u16string>{u"Noun Phrase"}, &pos), S_OK);
  // Offset 5 with length 4 starts inside "old" and ends inside "man".
  zr::Bstr sentence{std::u16string_view(u"The old man sat down.")};
  ASSERT_EQ(registry->AdjustPOSes(sentence.Get(), &starts, &lengths, &pos), S_OK);
  std::vector<uint32_t> s, l;
  std::vector<std::u16string> n;
  ASSERT_EQ(ReadUInt32Array(starts, s), S_OK);
  ASSERT_EQ(ReadUInt32Array(lengths, l), S_OK);
  ASSERT_EQ(ReadBstrArray(pos, n), S_OK);
  // "ld m" widens to "old man".
  ASSERT_EQ(n.size(), 1u);
  // "old" starts at 4 and "man" ends before 11, hence length 7.
  EXPECT_EQ(s[0], 4u);
  EXPECT_EQ(l[0], 7u);
  EXPECT_EQ(n[0], u"Noun Phrase");
  VariantClear(&starts);
  VariantClear(&lengths);
  VariantClear(&pos);
}

}  // namespace
