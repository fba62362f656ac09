// "ZRLexiscope.Application" from another process: the workbench registered in a private registry
// with the engine, each object served by a lexiscope started by the activation.

#include <thread>

#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/browsing.idl.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;

class LexiscopeAutomationTest : public VerbatrixServerTest {
 protected:
  // The engine is registered by the base class first, then the workbench registers itself by
  // running with -RegServer. CoCreateInstance finds the class through these entries, so both must
  // be in place before a test creates an object.
  void RegisterServers() override {
    VerbatrixServerTest::RegisterServers();
    ASSERT_EQ(RunProgram({ZR_LEXISCOPE, "-RegServer"}), 0);
  }

  template <class Itf>
  ComPtr<Itf> Create(REFIID iid) {
    ComPtr<Itf> object;
    // CLSCTX_LOCAL_SERVER rules out an in-process object, so the calls of these tests are
    // marshalled to another process. On failure the returned pointer is null, which is why callers
    // assert it before use.
    EXPECT_EQ(CoCreateInstance(CLSID_LexiscopeApplication, nullptr, CLSCTX_LOCAL_SERVER, iid,
                               reinterpret_cast<void**>(object.GetAddressOf())),
              S_OK);
    return object;
  }

  // The engine's default preferences, as a host hands them over.
  ComPtr<IDispatch> EnginePreferences() {
    ComPtr<ITranslationEngine2> engine = CreateEngine();
    ComPtr<IDispatch> prefs;
    // Without an engine the result stays null, and the caller's own assertion ends the test.
    if (engine) {
      EXPECT_EQ(engine->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
    }
    return prefs;
  }

  static LONG Visible(ILexiscopeApplication2* workbench) {
    // Starts at a value that is neither shown nor hidden, so a getter that returns S_OK without
    // writing is noticed.
    LONG visible = -1;
    EXPECT_EQ(workbench->get_WindowVisible(&visible), S_OK);
    return visible;
  }

  // Reads the property as a client would: a VARIANT with a one-dimensional, zero-based array of
  // strings. An empty choice still has to arrive as such an array, with no elements, and not as an
  // empty VARIANT.
  static std::vector<std::u16string> Selected(ILexiscopeApplication2* workbench) {
    zr::Variant list;
    EXPECT_EQ(workbench->get_SelectedDictionaries(list.ReleaseAndGetAddressOf()), S_OK);
    std::vector<std::u16string> names;
    // The type is checked before V_ARRAY is used, because that macro reads the union member
    // whatever the VARIANT really holds.
    if (V_VT(list.Get()) != (VT_ARRAY | VT_BSTR)) {
      ADD_FAILURE() << "type " << V_VT(list.Get());
      return names;
    }
    SAFEARRAY* array = V_ARRAY(list.Get());
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    // With these starting values the loop below runs zero times if the bounds cannot be read,
    // since -1 is already above -2.
    LONG lower = -1, upper = -2;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
      BSTR name = nullptr;
      // SafeArrayGetElement hands out a copy of the string, so each one is freed here once its
      // text is taken.
      SafeArrayGetElement(array, &i, &name);
      names.push_back(zr::BstrText(name));
      SysFreeString(name);
    }
    return names;
  }
};

// A VARIANT over an array of `count` elements of `type` in `dims` dimensions.
struct ArrayVariant {
  // Both bounds get the same count, and SafeArrayCreate reads just the first `dims` of them. A
  // count of 0 gives a valid array without elements.
  ArrayVariant(VARTYPE type, UINT dims, ULONG count) {
    SAFEARRAYBOUND bounds[2] = {{count, 0}, {count, 0}};
    V_VT(value.Get()) = VT_ARRAY | type;
    V_ARRAY(value.Get()) = SafeArrayCreate(type, dims, bounds);
  }
  zr::Variant value;
};

TEST_F(LexiscopeAutomationTest, WindowComesWithSelectAndParentWindowMakesItAnew) {
  ComPtr<ILexiscopeApplication2> workbench = Create<ILexiscopeApplication2>(IID_ILexiscopeApplication2);
  ASSERT_TRUE(workbench);
  EXPECT_EQ(Visible(workbench.Get()), 0);
  // Before the window: the rectangle given is the one read back.
  ASSERT_EQ(workbench->SetWindowRect(40, 50, 520, 360), S_OK);
  INT x = 0, width = 0, height = 0;
  EXPECT_EQ(workbench->get_WindowRectX(&x), S_OK);
  EXPECT_EQ(workbench->get_WindowRectWidth(&width), S_OK);
  EXPECT_EQ(workbench->get_WindowRectHeight(&height), S_OK);
  EXPECT_EQ((std::vector<int>{x, width, height}), (std::vector<int>{40, 520, 360}));
  LONG parent = -1;
  EXPECT_EQ(workbench->get_ParentWindow(&parent), S_OK);
  EXPECT_EQ(parent, 0);

  ASSERT_EQ(workbench->Select(), S_OK);
  EXPECT_EQ(Visible(workbench.Get()), 1);
  // Reset, so that the check below cannot pass on the 520 read before there was a window.
  width = 0;
  EXPECT_EQ(workbench->get_WindowRectWidth(&width), S_OK);
  EXPECT_GT(width, 0);

  // Each put of 0 makes a new (hidden) top-level window; a window id the display does not know
  // is refused and leaves the window as it is.
  for (int round = 0; round < 2; ++round) {
    // The second round starts with the window shown by the first, so reading 0 afterwards proves
    // that the put itself leaves a hidden window.
    ASSERT_EQ(workbench->put_ParentWindow(0), S_OK);
    EXPECT_EQ(Visible(workbench.Get()), 0) << round;
    ASSERT_EQ(workbench->put_WindowVisible(1), S_OK);
    EXPECT_EQ(Visible(workbench.Get()), 1) << round;
  }
  // The window is visible at this point and must still be so after the refusal.
  EXPECT_EQ(workbench->put_ParentWindow(0x7ffffff0), E_INVALIDARG);
  EXPECT_EQ(Visible(workbench.Get()), 1);
  ASSERT_EQ(workbench->put_WindowVisible(0), S_OK);
  EXPECT_EQ(Visible(workbench.Get()), 0);
}

TEST_F(LexiscopeAutomationTest, ScalarPropertiesReadBackWhatWasPut) {
  ComPtr<ILexiscopeApplication2> workbench = Create<ILexiscopeApplication2>(IID_ILexiscopeApplication2);
  ASSERT_TRUE(workbench);
  // Pointers to the getter and the setter let one loop check each flag in the same way.
  struct Flag {
    const char* name;
    HRESULT (ILexiscopeApplication2::*get)(LONG*);
    HRESULT (ILexiscopeApplication2::*put)(LONG);
    LONG initially;  // in a client's window
  };
  const Flag flags[] = {
      {"ShowToolBar", &ILexiscopeApplication2::get_ShowToolBar, &ILexiscopeApplication2::put_ShowToolBar, 1},
      {"ShowStatusBar", &ILexiscopeApplication2::get_ShowStatusBar, &ILexiscopeApplication2::put_ShowStatusBar, 1},
      {"ShowMenuBar", &ILexiscopeApplication2::get_ShowMenuBar, &ILexiscopeApplication2::put_ShowMenuBar, 0},
      {"ShowContextMenu", &ILexiscopeApplication2::get_ShowContextMenu, &ILexiscopeApplication2::put_ShowContextMenu,
       1},
      {"ShowSystemMenu", &ILexiscopeApplication2::get_ShowSystemMenu, &ILexiscopeApplication2::put_ShowSystemMenu, 0},
  };
  for (const Flag& flag : flags) {
    LONG value = -1;
    EXPECT_EQ((workbench.Get()->*flag.get)(&value), S_OK) << flag.name;
    EXPECT_EQ(value, flag.initially) << flag.name;
    // Any value but 0 counts as true and reads back as 1.
    for (LONG put : {LONG{0}, LONG{-1}, LONG{0}, LONG{7}}) {
      EXPECT_EQ((workbench.Get()->*flag.put)(put), S_OK) << flag.name;
      EXPECT_EQ((workbench.Get()->*flag.get)(&value), S_OK) << flag.name;
      // Each true value is put after a 0, so a 1 read back cannot be left over from the put
      // before: 0, -1, 0, 7 must read as 0, 1, 0, 1.
      EXPECT_EQ(value, put != 0 ? 1 : 0) << flag.name << " " << put;
    }
  }

  // Put and read back before Select, so the path does not depend on a window being there.
  zr::Bstr help{u"/usr/share/doc/lexiscope/index.html"}, read;
  EXPECT_EQ(workbench->put_HelpFilePath(help.Get()), S_OK);
  EXPECT_EQ(workbench->get_HelpFilePath(read.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(read.Text(), help.Text());

  ASSERT_EQ(workbench->Select(), S_OK);
  // The umlaut makes sure that text outside ASCII survives the way to the other process and back.
  zr::Bstr title{u"Wörterbuch"};
  EXPECT_EQ(workbench->put_WindowTitle(title.Get()), S_OK);
  EXPECT_EQ(workbench->get_WindowTitle(read.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(read.Text(), title.Text());

  // The suffix is reached through the older interface of the same object, so what is put there
  // shows in the title read through the newer one.
  auto older = zr::QueryAs<ILexiscopeApplication>(workbench.Get());
  ASSERT_TRUE(older);
  zr::Bstr suffix{u"Glanceword"};
  EXPECT_EQ(older->put_ApplicationTitleSuffix(suffix.Get()), S_OK);
  EXPECT_EQ(older->get_ApplicationTitleSuffix(read.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(read.Text(), u"Glanceword");
  EXPECT_EQ(workbench->get_WindowTitle(read.ReleaseAndGetAddressOf()), S_OK);
  // The suffix takes over the whole title: nothing of the "Wörterbuch" put before is left.
  EXPECT_EQ(read.Text(), u"Lexiscope - [Glanceword]");

  // The settings key: a name holding a backslash would reach another key.
  struct Path {
    const char16_t* base;
    HRESULT expected;
  };
  // Only the first part of the path differs between the two cases, so the refusal must come from
  // its backslashes.
  for (const Path& path : {Path{u"Zorvander", S_OK}, Path{u"Zorvander\\..\\Other", E_INVALIDARG}}) {
    zr::Bstr base{path.base}, product{u"Glanceword"}, section{u"Lexiscope Preferences"};
    EXPECT_EQ(workbench->put_PreferencesRegistryPath(base.Get(), product.Get(), section.Get()), path.expected);
  }
}

TEST_F(LexiscopeAutomationTest, SelectedDictionariesComeFromTheHostsPreferences) {
  ComPtr<ILexiscopeApplication2> workbench = Create<ILexiscopeApplication2>(IID_ILexiscopeApplication2);
  ASSERT_TRUE(workbench);
  // Before the host hands over preferences the choice is empty, though the call itself succeeds.
  EXPECT_TRUE(Selected(workbench.Get()).empty());

  ComPtr<IDispatch> prefs = EnginePreferences();
  ASSERT_TRUE(prefs);
  ASSERT_EQ(workbench->put_TranslationPreferences(prefs.Get()), S_OK);
  ASSERT_EQ(workbench->Select(), S_OK);
  const std::vector<std::u16string> all = Selected(workbench.Get());
  // Must stop the test when it fails, because all.front() is used further down.
  ASSERT_FALSE(all.empty());
  ComPtr<IDispatch> held;
  EXPECT_EQ(workbench->get_TranslationPreferences(held.GetAddressOf()), S_OK);
  // Only the presence of an object is checked, not that it is the same pointer as the one put.
  EXPECT_TRUE(held);

  // Refused puts change nothing.
  struct Refused {
    const char* what;
    VARTYPE type;
    UINT dims;
    HRESULT expected;
  };
  // Each case is wrong in one respect: the first has the right element type but two dimensions,
  // the second one dimension but numbers for elements. The two errors tell a client which it was.
  for (const Refused& refused :
       {Refused{"2-D BSTR", VT_BSTR, 2, E_INVALIDARG}, Refused{"1-D I4", VT_I4, 1, DISP_E_TYPEMISMATCH}}) {
    ArrayVariant array(refused.type, refused.dims, 1);
    EXPECT_EQ(workbench->put_SelectedDictionaries(*array.value.Get()), refused.expected) << refused.what;
  }
  zr::Variant text;
  V_VT(text.Get()) = VT_BSTR;
  V_BSTR(text.Get()) = SysAllocString(u"builtin://Zorvander E to J Dictionary.sdej");
  // A plain string is refused even though it names a dictionary: a single name has to come in an
  // array too.
  EXPECT_EQ(workbench->put_SelectedDictionaries(*text.Get()), E_INVALIDARG);
  EXPECT_EQ(Selected(workbench.Get()), all);

  // An empty array clears the choice; one name chooses that dictionary alone.
  ArrayVariant none(VT_BSTR, 1, 0);
  EXPECT_EQ(workbench->put_SelectedDictionaries(*none.value.Get()), S_OK);
  EXPECT_TRUE(Selected(workbench.Get()).empty());
  ArrayVariant one(VT_BSTR, 1, 1);
  // The array's lower bound is 0, so this is its only element. SafeArrayPutElement stores a copy,
  // which leaves `first` usable for the calls at the end of the test.
  LONG index = 0;
  zr::Bstr first{all.front()};
  ASSERT_EQ(SafeArrayPutElement(V_ARRAY(one.value.Get()), &index, first.Get()), S_OK);
  EXPECT_EQ(workbench->put_SelectedDictionaries(*one.value.Get()), S_OK);
  EXPECT_EQ(Selected(workbench.Get()), std::vector<std::u16string>{all.front()});

  // A look-up asked for from here runs in the window, shown or not.
  zr::Bstr cat{u"cat"};
  EXPECT_EQ(workbench->LookupString(cat.Get()), S_OK);
  EXPECT_EQ(workbench->EditOrAddWord(cat.Get(), nullptr), S_OK);

  // An entry object of another program, as the translation pad hands its selected word over.
  EXPECT_EQ(workbench->LookupMatchingObject(nullptr), E_FAIL);
  // The entry is made by an engine object this test activates itself, not one taken from the
  // workbench, so the workbench has to read it through its interfaces alone.
  ComPtr<IDictionaryBrowsingFinder> finder;
  ASSERT_EQ(CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_IDictionaryBrowsingFinder,
                             reinterpret_cast<void**>(finder.GetAddressOf())),
            S_OK);
  ComPtr<IDispatch> browsing;
  ASSERT_EQ(finder->GetDictionaryBrowsingInterface(prefs.Get(), browsing.GetAddressOf()), S_OK);
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
  ASSERT_TRUE(editing);
  ComPtr<IDispatch> entry;
  ASSERT_EQ(editing->NewEntry(entry.GetAddressOf()), S_OK);
  // The new entry is filled through its user-dictionary interface. The word must be put in before
  // the look-up below, as that call is given nothing but the entry to search by.
  auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(entry.Get());
  ASSERT_TRUE(fields);
  zr::Bstr matchAll{u"MatchAllInflectionNames"};
  ASSERT_EQ(fields->put_SourceInflection(matchAll.Get(), cat.Get()), S_OK);
  EXPECT_EQ(workbench->LookupMatchingObject(entry.Get()), S_OK);
  EXPECT_EQ(workbench->EditOrAddEntry(entry.Get(), first.Get(), first.Get()), S_OK);
  EXPECT_EQ(Visible(workbench.Get()), 1);
}

TEST_F(LexiscopeAutomationTest, UserDictionaryEditorShowsHidesAndAnswersForItsFile) {
  // The editor and the workbench are two interfaces of one object, so the visibility read through
  // one tells what show did through the other.
  ComPtr<IUserDictionaryEditor> editor = Create<IUserDictionaryEditor>(IID_IUserDictionaryEditor);
  ASSERT_TRUE(editor);
  auto workbench = zr::QueryAs<ILexiscopeApplication2>(editor.Get());
  ASSERT_TRUE(workbench);
  // Calls do not nest: one false hides after any number of trues.
  EXPECT_EQ(editor->show(1), S_OK);
  // If the calls were counted, the single show(0) below would leave the window visible.
  EXPECT_EQ(editor->show(1), S_OK);
  EXPECT_EQ(Visible(workbench.Get()), 1);
  EXPECT_EQ(editor->show(0), S_OK);
  EXPECT_EQ(Visible(workbench.Get()), 0);

  // Another object, without a window: the file waits for one.
  ComPtr<IUDEditor> older = Create<IUDEditor>(IID_IUDEditor);
  ASSERT_TRUE(older);
  auto newer = zr::QueryAs<IUserDictionaryEditor>(older.Get());
  ASSERT_TRUE(newer);
  zr::Bstr path;
  // S_FALSE is a success code that says there is no path yet, so a client testing with SUCCEEDED
  // alone would not notice.
  EXPECT_EQ(newer->get_DictionaryPath(path.ReleaseAndGetAddressOf()), S_FALSE);
  // A dictionary that is not there still leads to the word's request, whose answer is given.
  const std::u16string missing = zr::Utf8ToUtf16(runtime_) + u"/none.zruej";
  zr::Bstr wrong{missing}, word{u"cat"};
  // The answer is that of the word's request, so S_OK does not mean that the dictionary could be
  // opened. The path is kept all the same, as the two getters below show.
  EXPECT_EQ(older->AddWordToUDWithInflections(wrong.Get(), VARIANT_TRUE, word.Get(), 0, 0, 0, 0, nullptr, nullptr,
                                              nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(newer->get_DictionaryPath(path.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(path.Text(), missing);
  // The older interface must give the same path as the newer one, whichever of them set it.
  EXPECT_EQ(older->GetNameOfDictionary(path.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(path.Text(), missing);
  EXPECT_EQ(newer->EditOrAddEntryEx(VARIANT_TRUE, word.Get(), 0, nullptr, 0), S_OK);
}

}  // namespace
