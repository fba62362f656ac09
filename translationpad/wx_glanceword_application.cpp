// The pad's automation object.
#include "translationpad/wx_glanceword_application.h"

#include <wx/app.h>

#include "appframework/program_icons.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"

namespace glanceword {

namespace {

// Lets automation clients, and the program itself, drive a pad window through a reference-counted
// object. Property calls are passed on to the window, and without one the setters leave it at that
// while the getters answer zero or empty text, apart from the few values kept in the object.
// SetParentWindow makes the window or replaces it, and hooks let the window hold a reference on
// the object in return. A count of live objects tells the application when the last one has gone.
int liveObjects = 0;
// Holds no reference: the constructor sets it for the object the program makes, and that object's
// destructor clears it.
GlancewordApplication* programObject = nullptr;
std::function<void()>& OnLastGone() {
  static std::function<void()> onLastGone;
  return onLastGone;
}

}  // namespace

void AddGlancewordIcons() {
  zr::ui::ResourceTable& resources = zr::ui::ResourceTable::Program();
  AddProgramIcon(resources, 128, "#2E7D32");
  AddProgramIcon(resources, 133, "#2E7D32");
  AddProgramIcon(resources, 134, "#7F7F7F");
}

// An object made without an argument counts as a client's, not the program's.
GlancewordApplication::GlancewordApplication() : GlancewordApplication(false) {}

// Staying resident works through the same reference count as a client does, so residency_ is given
// AddRef and Release as its two callbacks.
GlancewordApplication::GlancewordApplication(bool madeByProgram)
    : madeByProgram_(madeByProgram), residency_([this] { AddRef(); }, [this] { Release(); }, zr::ModulePath()) {
  ++liveObjects;
  if (madeByProgram) programObject = this;
}

GlancewordApplication::~GlancewordApplication() {
  // Cleared before the window goes, so that ProgramObject no longer hands out an object that is
  // being destroyed.
  if (programObject == this) programObject = nullptr;
  DestroyWindow();
  // Posted rather than called, so that the main loop is not told to end from inside a destructor.
  // A start that set no callback is left alone.
  if (--liveObjects == 0 && OnLastGone() && wxTheApp) wxTheApp->CallAfter(OnLastGone());
}

void GlancewordApplication::SetOnLastObjectGone(std::function<void()> onLastGone) {
  OnLastGone() = std::move(onLastGone);
}

int GlancewordApplication::LiveObjects() { return liveObjects; }

GlancewordApplication* GlancewordApplication::ProgramObject() { return programObject; }

void GlancewordApplication::DestroyWindow() {
  if (!window_) return;
  // Detached first, so that the dying window no longer calls back into this object. The result
  // tells whether the window still held a reference, which now has to be given back here.
  const bool heldReference = window_->DetachFromOwner();
  window_->Destroy();
  window_ = nullptr;
  // The old window's reference goes back once the caller's call is over.
  if (heldReference && wxTheApp) wxTheApp->CallAfter([this] { Release(); });
}

// Makes a new frame at each call, also when one exists, since the owner and the system menu are
// settled as the frame is made. The old window is gone before the new one is created, so a failure
// in CreateFrame leaves the object without a window.
void GlancewordApplication::SetParentWindow(unsigned long owner) {
  const bool hadWindow = window_ != nullptr;
  // Options a client set live in the window: the new one takes them over.
  PadOption kept[] = {PadOption::kSrcFromClipboard, PadOption::kShowStatusBar, PadOption::kTranslationPaneOnly,
                      PadOption::kShowMenuBar,      PadOption::kAppFloats,     PadOption::kWindowPinned};
  bool values[std::size(kept)] = {};
  // Read before DestroyWindow, as the values go with the old window. The program's own object
  // doesn't carry them over this way.
  if (hadWindow && !madeByProgram_)
    for (size_t i = 0; i < std::size(kept); ++i) values[i] = window_->GetOption(kept[i]);
  DestroyWindow();
  auto* window = new MainWindow(madeByProgram_);
  if (hadWindow && !madeByProgram_)
    for (size_t i = 0; i < std::size(kept); ++i) window->SetOption(kept[i], values[i]);
  // These two are kept in the object as well, so each new window gets them again.
  window->SetShowSysMenu(showSysMenu_);
  window->SetHelpFilePath(helpFilePath_);
  MainWindow::OwnerHooks hooks;
  hooks.addReference = [this] {
    AddRef();
    // The first showing adds the window's reference and then gives back the start's: one becomes
    // two, then one again. The exchange clears the flag, so later showings add without this extra
    // release. It is posted so that the count can't drop while the window is still in the call.
    if (std::exchange(releaseWhenShown_, false) && wxTheApp) wxTheApp->CallAfter([this] { Release(); });
  };
  hooks.release = [this] { Release(); };
  hooks.setResident = [this](bool resident, bool onlyWhenChanged) { SetResident(resident, onlyWhenChanged); };
  window->SetOwnerHooks(std::move(hooks));
  if (!window->CreateFrame(nullptr)) {
    // The frame was not created, so the object is deleted directly instead of through Destroy, and
    // window_ stays null.
    delete window;
    return;
  }
  window_ = window;
  // Stays 0 unless the desktop accepts the owner below, so get_ParentWindow doesn't report one
  // that was refused.
  owner_ = 0;
  // Another program's window owns ours only when it is a top-level window of the display.
  PadDesktop& desktop = PadDesktopServices();
  if (owner && desktop.windows && desktop.windowIdOf &&
      desktop.windows->SetTransientFor(desktop.windowIdOf(window_), owner))
    owner_ = owner;
}

void GlancewordApplication::SetResident(bool resident, bool onlyWhenChanged) {
  // A client's object lives as long as its references and ignores the request.
  if (madeByProgram_) residency_.SetResident(resident, onlyWhenChanged);
}

// Shared by the option properties further down; with no window the flag reads as off.
HRESULT GlancewordApplication::GetOption(PadOption option, LONG* on) {
  return zr::PutFlag(on, window_ && window_->GetOption(option));
}

HRESULT GlancewordApplication::PutOption(PadOption option, LONG on) {
  return zr::CallGuarded([&] {
    if (!window_) return;
    window_->SetOption(option, on != 0);
    // SetOption stores the value, and this call then makes the window act on the settings as they
    // stand.
    window_->ApplySettings();
  });
}

// An empty rectangle at 0, 0 stands for no window, so the four rectangle properties then read
// zero.
wxRect GlancewordApplication::WindowRect() { return window_ ? window_->GetScreenRect() : wxRect(); }

HRESULT GlancewordApplication::Hide() { return put_WindowVisible(0); }

HRESULT GlancewordApplication::get_HilightEnabled(LONG* on) {
  return zr::PutFlag(on, window_ && window_->HighlightEnabled());
}

HRESULT GlancewordApplication::put_HilightEnabled(LONG on) {
  return zr::CallGuarded([&] {
    if (!window_) return;
    window_->SetHighlightEnabled(on != 0);
    window_->ApplySettings();
  });
}

HRESULT GlancewordApplication::get_HoverWindowEnabled(LONG* on) {
  return zr::PutFlag(on, window_ && window_->GetHoverEnabled());
}

HRESULT GlancewordApplication::put_HoverWindowEnabled(LONG on) {
  return zr::CallGuarded([&] {
    if (!window_) return;
    window_->SetHoverEnabled(on != 0);
    window_->ApplySettings();
  });
}

HRESULT GlancewordApplication::GetEngineEtc(IDispatch** engine, IDispatch** prefs, IDispatch** tEngineSpec) {
  // Checked for all three before one is written, so a bad call changes nothing.
  if (!engine || !prefs || !tEngineSpec) return E_POINTER;
  *engine = *prefs = *tEngineSpec = nullptr;
  return zr::CallGuarded([&] {
    // The results were set to null above, so a caller finds null pointers here and not leftovers.
    if (!window_) return;
    // The three are gathered in smart pointers first and handed over at the end. If one of the
    // calls throws, the references taken so far are given back and the caller gets none of them.
    zr::ComPtr<IDispatch> e = window_->GetEngine();
    zr::ComPtr<IDispatch> p = window_->GetCurrentEnginePreferences();
    zr::ComPtr<IDispatch> s(window_->GetSuite().Specification().Dispatch());
    *engine = e.Detach();
    *prefs = p.Detach();
    *tEngineSpec = s.Detach();
  });
}

HRESULT GlancewordApplication::SetEngineEtc(IDispatch* engine, IDispatch* prefs, IDispatch* tEngineSpec) {
  return zr::CallGuarded([&] {
    if (window_) window_->SetEngineObjects(engine, prefs, tEngineSpec);
  });
}

// Reports success without a window too, as do put_WindowVisible and SetWindowRect.
HRESULT GlancewordApplication::Select() {
  if (window_) window_->BringToFront(0);
  return S_OK;
}

HRESULT GlancewordApplication::get_WindowVisible(LONG* visible) {
  return zr::PutFlag(visible, window_ && window_->ShownAsked());
}

HRESULT GlancewordApplication::put_WindowVisible(LONG visible) {
  if (window_) window_->Show(visible != 0);
  return S_OK;
}

HRESULT GlancewordApplication::get_WindowTitle(BSTR* title) {
  return zr::CallGuarded([&] {
    // The toolkit's string goes through UTF-8 on its way to the UTF-16 of a BSTR; put_WindowTitle
    // goes the same way back.
    zr::ThrowIfFailed(zr::PutBstr(title, window_ ? zr::Utf8ToUtf16(window_->GetTitle().utf8_string()) : u""));
  });
}

HRESULT GlancewordApplication::put_WindowTitle(BSTR title) {
  return zr::CallGuarded([&] {
    if (window_) window_->SetTitle(wxString::FromUTF8(zr::Utf16ToUtf8(zr::BstrText(title))));
  });
}

HRESULT GlancewordApplication::get_SourceText(BSTR* text) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(text, window_ ? window_->GetSourceText() : u"")); });
}

HRESULT GlancewordApplication::put_SourceText(BSTR text) {
  return zr::CallGuarded([&] {
    if (window_) window_->SetSourceText(zr::BstrText(text));
  });
}

HRESULT GlancewordApplication::get_TranslatedText(BSTR* text) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(text, window_ ? window_->GetTranslatedText() : u"")); });
}

// From here to the floating-window property, each pair passes one option to GetOption and
// PutOption, which hold the window test.
HRESULT GlancewordApplication::get_ClipboardObserverMode(LONG* on) {
  return GetOption(PadOption::kSrcFromClipboard, on);
}
HRESULT GlancewordApplication::put_ClipboardObserverMode(LONG on) {
  return PutOption(PadOption::kSrcFromClipboard, on);
}
HRESULT GlancewordApplication::get_StatusBarShown(LONG* shown) { return GetOption(PadOption::kShowStatusBar, shown); }
HRESULT GlancewordApplication::put_StatusBarShown(LONG shown) { return PutOption(PadOption::kShowStatusBar, shown); }
HRESULT GlancewordApplication::get_ShowTranslationPaneOnly(LONG* on) {
  return GetOption(PadOption::kTranslationPaneOnly, on);
}
HRESULT GlancewordApplication::put_ShowTranslationPaneOnly(LONG on) {
  return PutOption(PadOption::kTranslationPaneOnly, on);
}
HRESULT GlancewordApplication::get_ShowMenuBar(LONG* on) { return GetOption(PadOption::kShowMenuBar, on); }
HRESULT GlancewordApplication::put_ShowMenuBar(LONG on) { return PutOption(PadOption::kShowMenuBar, on); }
HRESULT GlancewordApplication::get_ApplicationWindowFloats(LONG* on) { return GetOption(PadOption::kAppFloats, on); }
HRESULT GlancewordApplication::put_ApplicationWindowFloats(LONG on) { return PutOption(PadOption::kAppFloats, on); }

HRESULT GlancewordApplication::get_ParentWindow(LONG* window) {
  if (!window) return E_POINTER;
  *window = window_ ? static_cast<LONG>(owner_) : 0;
  return S_OK;
}

HRESULT GlancewordApplication::put_ParentWindow(LONG window) {
  // Through the unsigned 32-bit type first: a window id with its top bit set is negative as a
  // LONG, and widening it directly to a 64-bit type would fill the upper half with ones.
  // 0x80000001 stays 0x80000001.
  return zr::CallGuarded([&] { SetParentWindow(static_cast<unsigned long>(static_cast<ULONG>(window))); });
}

HRESULT GlancewordApplication::get_AllowUserSrcInput(LONG* on) {
  // The window keeps the opposite, a ban on input, so the flag is turned round here and in the
  // setter. Without a window the answer is 0, not "allowed".
  return zr::PutFlag(on, window_ && !window_->GetUserInputForbidden());
}

HRESULT GlancewordApplication::put_AllowUserSrcInput(LONG on) {
  return zr::CallGuarded([&] {
    if (!window_) return;
    window_->SetUserInputForbidden(on == 0);
    window_->ApplySettings();
  });
}

HRESULT GlancewordApplication::get_ShowContextMenu(LONG* on) {
  return zr::PutFlag(on, window_ && window_->GetContextMenuAllowed());
}

HRESULT GlancewordApplication::put_ShowContextMenu(LONG on) {
  return zr::CallGuarded([&] {
    if (!window_) return;
    window_->SetContextMenuAllowed(on != 0);
    window_->ApplySettings();
  });
}

// Answered from the object, so it gives the value last set even while the present frame was made
// with another.
HRESULT GlancewordApplication::get_ShowSysMenu(LONG* on) { return zr::PutFlag(on, showSysMenu_); }

HRESULT GlancewordApplication::put_ShowSysMenu(LONG on) {
  // Takes effect when the frame is made again.
  showSysMenu_ = on != 0;
  return S_OK;
}

HRESULT GlancewordApplication::get_HelpFilePath(BSTR* path) {
  return zr::CallGuarded([&] { zr::ThrowIfFailed(zr::PutBstr(path, zr::Utf8ToUtf16(helpFilePath_))); });
}

HRESULT GlancewordApplication::put_HelpFilePath(BSTR path) {
  return zr::CallGuarded([&] {
    // Kept first, so that a window made later by SetParentWindow gets the path even when there is
    // none now.
    helpFilePath_ = zr::Utf16ToUtf8(zr::BstrText(path));
    if (window_) window_->SetHelpFilePath(helpFilePath_);
  });
}

// Each of the four properties asks the window afresh, so a window that moves between two calls
// gives values from different moments.
HRESULT GlancewordApplication::get_WindowRectX(INT* x) {
  if (!x) return E_POINTER;
  *x = WindowRect().x;
  return S_OK;
}

HRESULT GlancewordApplication::get_WindowRectY(INT* y) {
  if (!y) return E_POINTER;
  *y = WindowRect().y;
  return S_OK;
}

HRESULT GlancewordApplication::get_WindowRectWidth(INT* width) {
  if (!width) return E_POINTER;
  *width = WindowRect().width;
  return S_OK;
}

HRESULT GlancewordApplication::get_WindowRectHeight(INT* height) {
  if (!height) return E_POINTER;
  *height = WindowRect().height;
  return S_OK;
}

HRESULT GlancewordApplication::SetWindowRect(INT x, INT y, INT width, INT height) {
  if (window_) window_->SetSize(x, y, width, height);
  return S_OK;
}

HRESULT GlancewordApplication::show() { return put_WindowVisible(1); }

// This and its neighbours are second names that forward to the properties, so the two ways can't
// drift apart.
HRESULT GlancewordApplication::SetSourceText(BSTR srcText) { return put_SourceText(srcText); }

HRESULT GlancewordApplication::GetTranslatedText(BSTR* translatedText) { return get_TranslatedText(translatedText); }

HRESULT GlancewordApplication::InterfaceSupportsErrorInfo(REFIID riid) {
  // S_FALSE is COM's plain "no" for other interfaces, not an error.
  return IsEqualGUID(riid, IID_IGlancewordApplication2) || IsEqualGUID(riid, IID_IGlancewordApplication) ? S_OK
                                                                                                         : S_FALSE;
}

}  // namespace glanceword
