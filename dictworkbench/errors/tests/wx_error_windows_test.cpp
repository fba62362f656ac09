// The Errors window fed by the workbench's error sink: an engine error about an entry, worded in
// each interface language, reaches the window with every character (dumps in three languages).
#include <wx/app.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "dictworkbench/errors/error_sink.h"
#include "dictworkbench/errors/tests/error_fakes.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "platform/com/com_object.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Validation details naming an entry, a field, an inflection and misc data.
class EntryDetails : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  EntryDetails(IDispatch* entry, LONG field, std::u16string inflection, std::u16string misc)
      : entry_(entry), field_(field), inflection_(std::move(inflection)), misc_(std::move(misc)) {}
  HRESULT get_WhichEntry(IDispatch** entry) override { return entry_.CopyTo(entry); }
  HRESULT get_FieldCode(LONG* code) override {
    *code = field_;
    return S_OK;
  }
  HRESULT get_WhichInflection(BSTR* text) override { return zr::PutBstr(text, inflection_); }
  HRESULT get_MiscData(BSTR* text) override { return zr::PutBstr(text, misc_); }

 private:
  zr::ComPtr<IDispatch> entry_;
  LONG field_;
  std::u16string inflection_, misc_;
};

TEST(ErrorWindowsTest, AnEngineErrorKeepsItsAccentsInTheErrorsWindow) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  struct Case {
    int language;
    const char* name;
    const char16_t* detail;
  } cases[] = {
      {kUILanguageEnglish, "errors-window-engine-en",
       u"Error\nSemantics not expected in this slot for this part of speech. Semantics¡pingüino! ñandú"},
      {kUILanguageJapanese, "errors-window-engine-ja",
       u"エラー\nこの品詞ではこの欄に意味素性は指定できません。意味素性¡pingüino! ñandú"},
      {kUILanguageSpanish, "errors-window-engine-es",
       u"Error\nNo se esperan rasgos semánticos en esta posición para esta categoría gramatical. Semántica¡pingüino! "
       u"ñandú"},
  };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(520, 360));
  frame->Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UILanguageState::Instance().Change(c.language);
    workbench::testing::FakeOwner owner;
    auto* window = new workbench::WxErrorLoggingWindow(frame, owner);
    window->SetFieldLanguage();
    auto entry = zr::ComPtr<workbench::testing::FakeUDEntry>::Adopt(new workbench::testing::FakeUDEntry(u"año"));
    auto details = zr::MakeObject<EntryDetails>(static_cast<IDictionaryLookupResultEntry_UDEntry*>(entry.Get()), 9, u"",
                                                u"¡pingüino! ñandú");
    // The sink of an import lives on while its rows show (its release starts the list afresh).
    auto sink =
        zr::MakeObject<workbench::UDTranslationErrorHelperClass>(true, u"Diccionario de compañía", &window->Errors());
    zr::Variant arg;
    V_VT(arg.Get()) = VT_DISPATCH;
    V_DISPATCH(arg.Get()) = details.Get();
    details->AddRef();
    VARIANT none;
    V_VT(&none) = VT_EMPTY;
    EXPECT_EQ(sink->LogError(3, 120, *arg.Get(), none, none, none, nullptr), S_OK);
    // A second row keeps the window up (a lone error opens its entry instead).
    zr::Variant name;
    V_VT(name.Get()) = VT_BSTR;
    V_BSTR(name.Get()) = SysAllocString(u"compañía.sdej");
    EXPECT_EQ(sink->LogError(2, 6, *name.Get(), none, none, none, nullptr), S_OK);
    workbench::ErrorLoggingWindow& errors = window->Errors();
    errors.UpdateOnIdle();
    EXPECT_TRUE(window->IsShown());
    ASSERT_EQ(errors.Errors().size(), 2u);
    EXPECT_EQ(errors.Errors()[0].displayText, c.detail);
    CompareWindowDump(window, c.name, ZR_ERRORS_EXPECTED, "ZR_ERRORS_SHOTS");
    sink = nullptr;
    window->Destroy();
  }
  UILanguageState::Instance().Change(kUILanguageEnglish);
  frame->Destroy();
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new TestApp; });
}
