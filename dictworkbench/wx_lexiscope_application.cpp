// The workbench's automation object.
#include "dictworkbench/wx_lexiscope_application.h"

#include <wx/app.h>

#include "comdata/dictionary_locators.h"
#include "comdata/variant_arrays.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace {

// One count for the whole program: each live LexiscopeApplication holds one lock, and a client's
// object that show(LONG) turned into a program-owned one holds a second.
int moduleLocks = 0;

// A function-local static is built on first use, so the callback can be set or asked for at any
// point of start-up. The reference lets SetOnLastLockGone replace it in place.
std::function<void()>& OnLastGone() {
  static std::function<void()> onLastGone;
  return onLastGone;
}

void LockModule() { ++moduleLocks; }

void UnlockModule() {
  // The count drops first, whether or not there is a callback or an application to tell. CallAfter
  // queues a copy of the callback, so the destructor that gave back the last lock finishes before
  // the program begins to end.
  if (--moduleLocks == 0 && OnLastGone() && wxTheApp) wxTheApp->CallAfter(OnLastGone());
}

// The display's window stack, opened on first use; null without a display.
zr::ui::X11WindowStack* WindowStack() {
  // The display is tried once: a failed opening leaves a null connection, and so a null stack, for
  // the rest of the run.
  static std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::Open();
  static std::unique_ptr<zr::ui::X11WindowStack> stack =
      connection ? std::make_unique<zr::ui::X11WindowStack>(connection) : nullptr;
  return stack.get();
}

std::string Narrow(BSTR text) { return zr::Utf16ToUtf8(zr::BstrText(text)); }

// The BSTR elements of a one-dimensional array: E_INVALIDARG for anything but an array of one
// dimension, DISP_E_TYPEMISMATCH for elements that are not BSTRs.
HRESULT ReadDictionaryNames(const VARIANT& value, std::vector<std::u16string>& names) {
  if (!(V_VT(&value) & VT_ARRAY)) return E_INVALIDARG;
  // A by-reference array has one more level of pointer, and either level may be null; both cases
  // end in the E_INVALIDARG below.
  SAFEARRAY* array = (V_VT(&value) & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : V_ARRAY(&value);
  if (!array || SafeArrayGetDim(array) != 1) return E_INVALIDARG;
  // The mask strips the array and by-reference flags: 0x6008 (VT_BYREF | VT_ARRAY | VT_BSTR)
  // becomes 8, VT_BSTR.
  if ((V_VT(&value) & VT_TYPEMASK) != VT_BSTR) return DISP_E_TYPEMISMATCH;
  // This VARIANT only borrows the array to give ReadBstrArray the plain form. It must not be
  // cleared, since VariantClear would destroy an array that belongs to the caller.
  VARIANT plain;
  V_VT(&plain) = VT_ARRAY | VT_BSTR;
  V_ARRAY(&plain) = array;
  return ReadBstrArray(plain, names);
}

}  // namespace

LexiscopeApplication::LexiscopeApplication() : LexiscopeApplication(false) {}

// The MainWindow exists as an object from here on, but its frame is made only by CreateMainWindow.
// Settings can therefore be put on window_ before anything is on the screen.
LexiscopeApplication::LexiscopeApplication(bool madeByProgram)
    : window_(new MainWindow(this, madeByProgram)), programOwned_(madeByProgram) {
  LockModule();
}

// The window goes before the locks, because the last UnlockModule may schedule the program's end.
// An object with the extra lock gives back two.
LexiscopeApplication::~LexiscopeApplication() {
  DestroyWindow();
  if (extraLock_) UnlockModule();
  UnlockModule();
}

void LexiscopeApplication::SetOnLastLockGone(std::function<void()> onLastGone) { OnLastGone() = std::move(onLastGone); }

int LexiscopeApplication::ModuleLocks() { return moduleLocks; }

void LexiscopeApplication::DestroyWindow() {
  if (!window_) return;
  // A created frame is left to the toolkit, which defers the deletion until its pending events are
  // handled. One never created is unknown to the toolkit and is deleted directly.
  if (window_->IsCreated())
    window_->Destroy();
  else
    delete window_;
  window_ = nullptr;
}

HRESULT LexiscopeApplication::SetParentWindow(unsigned long owner) {
  zr::ui::X11WindowStack* stack = WindowStack();
  // The owner is checked before anything is torn down, so a refused one leaves the present window
  // as it was. Past this line a non-zero owner also means that stack is not null.
  if (owner != 0 && (!stack || !stack->Describe(owner))) return E_INVALIDARG;
  if (window_->IsCreated()) {
    // A created frame is replaced, not re-parented. The settings are copied while the old window
    // still exists, and window_ changes over only after that.
    auto* fresh = new MainWindow(this, false);
    fresh->TakeSettingsFrom(*window_);
    // A shown window of the program's own holds a reference, given back once this call is over.
    if (window_->IsShown()) window_->Show(false);
    window_->Destroy();
    window_ = fresh;
  }
  window_->CreateMainWindow(nullptr);
  // The frame has no toolkit parent; ownership is the display's transient-for hint. owner_ is
  // recorded only when the hint was set, so get_ParentWindow answers 0 otherwise, though the call
  // still succeeds.
  owner_ = 0;
  if (owner != 0 && stack->SetTransientFor(zr::ui::X11WindowOf(window_), owner)) owner_ = owner;
  return S_OK;
}

HRESULT LexiscopeApplication::OpenDictionaryPath(const std::u16string& path, bool createIfMissing) {
  return zr::CallGuarded([&] {
    const std::u16string locator = IsBuiltinLocator(path) || IsFileLocator(path) ? path : FileLocatorOf(path);
    // The comparison is between locators, so a plain path to the dictionary already open alone
    // matches too, and neither reloads it nor moves it in the recent-file list.
    if (locator == window_->FileOpenedAlone()) return;
    if (window_->OpenDictionaryFileAlone(locator, createIfMissing)) window_->NoteRecentFile(locator);
  });
}

RECT LexiscopeApplication::WindowRect() { return window_->AutomationWindowRect(); }

// Needs a created frame; put_WindowVisible makes one before either caller gets here. Restoring
// comes first because raising alone does not bring back an iconized frame.
void LexiscopeApplication::BringToFront() {
  if (window_->IsIconized()) window_->Iconize(false);
  window_->Show(true);
  window_->Raise();
}

// Detach passes the reference on to the caller, who must release it.
HRESULT LexiscopeApplication::get_TranslationPreferences(IDispatch** prefs) {
  if (!prefs) return E_POINTER;
  *prefs = window_->GetTranslationPreferences().Detach();
  return S_OK;
}

HRESULT LexiscopeApplication::put_TranslationPreferences(IDispatch* prefs) {
  return zr::CallGuarded([&] {
    // Set before the preferences, so that it already holds while they are applied.
    window_->SetSkipSavePrompt(true);
    window_->SetTranslationPreferences(zr::ComPtr<IDispatch>(prefs));
  });
}

HRESULT LexiscopeApplication::get_TranslationPreferences(IUnknown** prefs) {
  if (!prefs) return E_POINTER;
  *prefs = window_->GetTranslationPreferences().Detach();
  return S_OK;
}

HRESULT LexiscopeApplication::put_TranslationPreferences(IUnknown* prefs) {
  // The temporary pointer from QueryAs lives until the end of the full expression, which keeps the
  // interface valid for the whole inner call.
  return put_TranslationPreferences(zr::QueryAs<IDispatch>(prefs).Get());
}

HRESULT LexiscopeApplication::get_SelectedDictionaries(VARIANT* stringList) {
  if (!stringList) return E_POINTER;
  return zr::CallGuarded(
      [&] { zr::ThrowIfFailed(MakeBstrArray(window_->GetSelectedDictionaryNames(false), stringList)); });
}

HRESULT LexiscopeApplication::put_SelectedDictionaries(VARIANT stringList) {
  std::vector<std::u16string> names;
  // The list is read completely before the window is touched, so a malformed array changes
  // nothing.
  const HRESULT read = ReadDictionaryNames(stringList, names);
  if (FAILED(read)) return read;
  return zr::CallGuarded([&] {
    window_->SetSelectedDictionaries(names, false);
    // Brings back the search pane and the other panes that a maximized editor hides; does nothing
    // when the editor is not maximized.
    window_->SetEditorMaximized(false);
  });
}

HRESULT LexiscopeApplication::LookupString(BSTR lookupSrcText) {
  return zr::CallGuarded([&] { window_->LookupTextIn(zr::BstrText(lookupSrcText), u"", u""); });
}

// Only a null object is reported. A failure inside the window is dropped and the client still gets
// S_OK, as in the EditOrAdd methods.
HRESULT LexiscopeApplication::LookupMatchingObject(IDispatch* lookupObj) {
  if (!lookupObj) return E_FAIL;
  zr::CallGuarded([&] { window_->EditOrAddEntryObject(lookupObj, u"", u"", false); });
  return S_OK;
}

HRESULT LexiscopeApplication::Select() {
  const HRESULT shown = put_WindowVisible(1);
  if (FAILED(shown)) return shown;
  BringToFront();
  return S_OK;
}

// Answers what was last asked for, not what is mapped: the toolkit may show a frame later, and a
// client reading straight after a put must see its own value.
HRESULT LexiscopeApplication::get_WindowVisible(LONG* visible) {
  return zr::PutFlag(visible, window_->IsCreated() && window_->ShownAsked());
}

HRESULT LexiscopeApplication::put_WindowVisible(LONG visible) {
  return zr::CallGuarded([&] {
    if (!window_->IsCreated()) {
      // Hiding a window that was never made must not create one.
      if (visible == 0) return;
      zr::ThrowIfFailed(SetParentWindow(0));
    }
    if (visible != 0)
      BringToFront();
    else
      window_->Show(false);
  });
}

HRESULT LexiscopeApplication::get_WindowTitle(BSTR* title) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(title, window_->GetWindowTitle())); });
}

HRESULT LexiscopeApplication::put_WindowTitle(BSTR title) {
  return zr::CallGuarded([&] { window_->SetWindowTitle(zr::BstrText(title)); });
}

HRESULT LexiscopeApplication::get_ParentWindow(LONG* parentHWnd) {
  if (!parentHWnd) return E_POINTER;
  *parentHWnd = window_->IsCreated() ? static_cast<LONG>(owner_) : 0;
  return S_OK;
}

HRESULT LexiscopeApplication::put_ParentWindow(LONG parentHWnd) {
  // The step through ULONG prevents sign extension where unsigned long has 64 bits: -2 becomes
  // 0xFFFFFFFE, a 32-bit window id, instead of 0xFFFFFFFFFFFFFFFE.
  const auto owner = static_cast<unsigned long>(static_cast<ULONG>(parentHWnd));
  // Naming the present owner again keeps the window. An owner of 0 does not take this way out, so
  // putting 0 on a created window rebuilds it without an owner.
  if (owner != 0 && window_->IsCreated() && owner == owner_) return S_OK;
  return zr::CallGuarded([&] { zr::ThrowIfFailed(SetParentWindow(owner)); });
}

HRESULT LexiscopeApplication::get_ShowToolBar(LONG* show) { return zr::PutFlag(show, window_->GetShowToolBar()); }

// A window made by the program writes this choice to the preferences; a client's window keeps it
// only for itself.
HRESULT LexiscopeApplication::put_ShowToolBar(LONG show) {
  return zr::CallGuarded([&] { window_->SetShowToolBar(show != 0); });
}

// Answers 0 while the editor is maximized, whatever was put before.
HRESULT LexiscopeApplication::get_ShowStatusBar(LONG* show) { return zr::PutFlag(show, window_->GetShowStatusBar()); }

HRESULT LexiscopeApplication::put_ShowStatusBar(LONG show) {
  return zr::CallGuarded([&] { window_->SetShowStatusBar(show != 0); });
}

HRESULT LexiscopeApplication::get_ShowMenuBar(LONG* show) { return zr::PutFlag(show, window_->GetShowMenuBar()); }

HRESULT LexiscopeApplication::put_ShowMenuBar(LONG show) {
  // Applied the next time the window lays out its bars.
  window_->SetShowMenuBar(show != 0);
  return S_OK;
}

HRESULT LexiscopeApplication::get_ShowContextMenu(LONG* show) { return zr::PutFlag(show, window_->ShowContextMenu()); }

HRESULT LexiscopeApplication::put_ShowContextMenu(LONG show) {
  window_->SetShowContextMenu(show != 0);
  return S_OK;
}

HRESULT LexiscopeApplication::get_ShowSystemMenu(LONG* show) { return zr::PutFlag(show, window_->GetShowSystemMenu()); }

HRESULT LexiscopeApplication::put_ShowSystemMenu(LONG show) {
  // Stored and reported only: the frame keeps its window menu.
  window_->SetShowSystemMenu(show != 0);
  return S_OK;
}

HRESULT LexiscopeApplication::get_HelpFilePath(BSTR* path) {
  return zr::PutBstr(path, zr::Utf8ToUtf16(window_->HelpFilePath()));
}

HRESULT LexiscopeApplication::put_HelpFilePath(BSTR path) {
  return zr::CallGuarded([&] { window_->SetHelpFilePath(Narrow(path)); });
}

HRESULT LexiscopeApplication::get_WindowRectX(INT* pos) {
  if (!pos) return E_POINTER;
  *pos = WindowRect().left;
  return S_OK;
}

HRESULT LexiscopeApplication::get_WindowRectY(INT* pos) {
  if (!pos) return E_POINTER;
  *pos = WindowRect().top;
  return S_OK;
}

HRESULT LexiscopeApplication::get_WindowRectWidth(INT* pos) {
  if (!pos) return E_POINTER;
  *pos = WindowRect().Width();
  return S_OK;
}

HRESULT LexiscopeApplication::get_WindowRectHeight(INT* pos) {
  if (!pos) return E_POINTER;
  *pos = WindowRect().Height();
  return S_OK;
}

HRESULT LexiscopeApplication::SetWindowRect(INT x, INT y, INT width, INT height) {
  return zr::CallGuarded([&] {
    // RECT takes edges, not sizes: 10, 20, 300, 200 becomes {10, 20, 310, 220}. The rectangle is
    // kept without a frame too, and CreateMainWindow prefers it to the stored placement when its
    // right edge is not 0.
    window_->SetAutomationWindowRect(RECT{x, y, x + width, y + height});
    if (window_->IsCreated()) {
      window_->SetSize(x, y, width, height);
      window_->Refresh();
    }
  });
}

// On success the window also drops its cached bar choices and applies those found at the new
// place.
HRESULT LexiscopeApplication::put_PreferencesRegistryPath(BSTR base, BSTR product, BSTR section) {
  return zr::CallGuarded([&] {
    // A name holding a separator would reach another key.
    if (!window_->SetPreferencesRegistryPath(Narrow(base), Narrow(product), Narrow(section)))
      throw zr::ComError(E_INVALIDARG);
  });
}

HRESULT LexiscopeApplication::EditOrAddWord(BSTR lpszWord, BSTR lpszDictionaryName) {
  zr::CallGuarded([&] { window_->EditOrAddWord(zr::BstrText(lpszWord), zr::BstrText(lpszDictionaryName)); });
  return S_OK;
}

HRESULT LexiscopeApplication::EditOrAddEntry(IDispatch* newEntry, BSTR srcDictionary, BSTR trgDictionary) {
  zr::CallGuarded(
      [&] { window_->EditOrAddEntryObject(newEntry, zr::BstrText(srcDictionary), zr::BstrText(trgDictionary), true); });
  return S_OK;
}

// Unlike show(LONG), this leaves a client's object a client's: no extra lock and no program-owned
// window.
HRESULT LexiscopeApplication::show() { return put_WindowVisible(1); }

HRESULT LexiscopeApplication::get_ApplicationTitleSuffix(BSTR* title) {
  return zr::PutBstr(title, window_->GetTitleSuffix());
}

HRESULT LexiscopeApplication::put_ApplicationTitleSuffix(BSTR title) {
  return zr::CallGuarded([&] { window_->SetTitleSuffix(zr::BstrText(title)); });
}

HRESULT LexiscopeApplication::OpenDictionary(BSTR lpszDictionaryName) { return put_DictionaryPath(lpszDictionaryName); }

HRESULT LexiscopeApplication::AddWordToUserDictionary(BSTR lpszDictionaryName, BSTR lpszWord) {
  // The dictionary has to be opened first, because EditOrAddEntry(BSTR) passes the window an empty
  // dictionary name.
  put_DictionaryPath(lpszDictionaryName);
  return EditOrAddEntry(lpszWord);
}

HRESULT LexiscopeApplication::GetNameOfDictionary(BSTR* bstrNameOfDictionary) {
  return get_DictionaryPath(bstrNameOfDictionary);
}

// Only the dictionary and EnglishString are used; the unnamed parameters are accepted for the
// interface's sake and have no effect.
HRESULT LexiscopeApplication::AddWordToUDWithInflections(BSTR lpszDictionaryName, VARIANT_BOOL, BSTR EnglishString,
                                                         SHORT, SHORT, SHORT, SHORT, BSTR, BSTR, BSTR, BSTR, BSTR) {
  put_DictionaryPath(lpszDictionaryName);
  return EditOrAddEntry(EnglishString);
}

HRESULT LexiscopeApplication::get_DictionaryPath(BSTR* path) {
  if (!path) return S_OK;
  const std::u16string& opened = window_->FileOpenedAlone();
  // S_FALSE means that no dictionary is open alone; the caller's string is then left unwritten.
  if (opened.empty()) return S_FALSE;
  // Undoes the conversion in OpenDictionaryPath: a file locator goes back to a plain path, any
  // other locator is returned as it is.
  return zr::PutBstr(path, IsFileLocator(opened) ? PathOfFileLocator(opened) : opened);
}

HRESULT LexiscopeApplication::put_DictionaryPath(BSTR path) { return OpenDictionaryPath(zr::BstrText(path), false); }

HRESULT LexiscopeApplication::show(LONG showIt) {
  // Happens at most once per object, since programOwned_ then stays true; a second pass would take
  // a lock that the destructor does not give back.
  if (showIt != 0 && !window_->IsCreated() && !programOwned_) {
    // The user's window from now on: it stays until the user closes it, and holds the program.
    programOwned_ = true;
    window_->SetMadeByProgram();
    LockModule();
    extraLock_ = true;
  }
  // Must follow the marking: CreateMainWindow picks the placement by it, and only a window marked
  // as the program's takes a reference when shown. That reference keeps the object alive after the
  // client lets go, until the window is hidden.
  return put_WindowVisible(showIt);
}

HRESULT LexiscopeApplication::EditOrAddEntry(BSTR lpszWord) {
  zr::CallGuarded([&] { window_->EditOrAddWord(zr::BstrText(lpszWord), u""); });
  return S_OK;
}

HRESULT LexiscopeApplication::EditOrAddEntryEx(VARIANT_BOOL bEditEntry, BSTR srcString, ULONG, BSTR trgString, ULONG) {
  // VARIANT_TRUE is -1, so the flag is tested against 0 and not against 1.
  zr::CallGuarded(
      [&] { window_->EditOrAddEntryEx(bEditEntry != 0, zr::BstrText(srcString), zr::BstrText(trgString), u""); });
  return S_OK;
}

HRESULT LexiscopeApplication::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_ILexiscopeApplication2) || IsEqualGUID(riid, IID_ILexiscopeApplication) ||
                 IsEqualGUID(riid, IID_IUDEditor) || IsEqualGUID(riid, IID_IUserDictionaryEditor)
             ? S_OK
             : S_FALSE;
}
