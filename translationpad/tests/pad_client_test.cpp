// Tests of the pad's own client routines: the feature question on engines with and without the
// interfaces it reads, user-dictionary names and dictionary display names.
#include "translationpad/pad_client.h"

#include <gtest/gtest.h>

#include "platform/com/com_error.h"
#include "translationpad/tests/fake_pad_engine.h"

namespace {

class OnlyAlternateSentences : public zr::ComObject<zr::DualImpl<IAlternateTranslation2>> {};

class FeatureEngine : public zr::ComObject<zr::DualImpl<IFeaturesSupported>> {
 public:
  HRESULT FeatureSupported(BSTR name, VARIANT_BOOL* supported) override {
    asked = zr::BstrText(name);
    *supported = asked == u"UDs" ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
  }
  std::u16string asked;
  HRESULT result = S_OK;
};

HRESULT Thrown(IFeaturesSupportedHelper& helper, const std::u16string& name) {
  try {
    helper.IsFeatureSupported(name);
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  return S_OK;
}

TEST(PadClient, FeaturesFromInterfacesOrFromTheEngine) {
  auto alternates = zr::MakeObject<OnlyAlternateSentences>();
  IFeaturesSupportedHelper older(static_cast<IDispatch*>(alternates.Get()));
  EXPECT_TRUE(older.IsFeatureSupported(u"SupportAlternateSentence")) << "the newer interface alone is enough";
  EXPECT_FALSE(older.IsFeatureSupported(u"SupportPOSSetting"));
  EXPECT_EQ(Thrown(older, u"UDs"), E_NOINTERFACE) << "other names need the engine's own answer";

  IFeaturesSupportedHelper none(nullptr);
  EXPECT_FALSE(none.IsFeatureSupported(u"SupportAlternateSentence"));
  EXPECT_EQ(Thrown(none, u"AddWordToUDCommand"), E_NOINTERFACE);

  auto engine = zr::MakeObject<FeatureEngine>();
  IFeaturesSupportedHelper asking(static_cast<IDispatch*>(engine.Get()));
  EXPECT_TRUE(asking.IsFeatureSupported(u"UDs"));
  EXPECT_FALSE(asking.IsFeatureSupported(u"Diccionarios ñ"));
  EXPECT_EQ(engine->asked, u"Diccionarios ñ") << "the name reaches the engine whole";
  engine->result = E_UNEXPECTED;
  EXPECT_EQ(Thrown(asking, u"UDs"), E_UNEXPECTED);
}

TEST(PadClient, UserDictionariesAmongThePreferencesDictionaries) {
  auto preferences = zr::MakeObject<fake_pad::Preferences>();
  preferences->values = {
      {u"Dictionary_0", u"builtin://General.sd"}, {u"Dictionary_1", u"/home/ana/Términos.ud"}, {u"Dictionary_2", u""}};
  preferences->userSuffix = u".ud";
  EXPECT_EQ(GetUserDictionaryNamesFromPreferences(static_cast<IDispatch*>(preferences.Get())),
            std::vector<std::string>{"/home/ana/Términos.ud"});
  EXPECT_TRUE(GetUserDictionaryNamesFromPreferences(nullptr).empty());
}

TEST(PadClient, DictionaryDisplayNames) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"builtin://General.sd", u"General"},          {u"builtin://Computing", u"Computing"},
      {u"file:///C:/Dict/My.txt", u"C:/Dict/My.txt"}, {u"file:///home/ana/Términos.ud", u"home/ana/Términos.ud"},
      {u"/home/ana/plain.ud", u"/home/ana/plain.ud"}, {u"", u""},
  };
  for (const auto& [locator, shown] : cases) EXPECT_EQ(DictionaryDisplayName(locator), shown);
}

}  // namespace
