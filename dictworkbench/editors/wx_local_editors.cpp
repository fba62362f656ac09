// The local entry editors' dialog base, their COM face and the placeholder view.
#include "dictworkbench/editors/wx_local_editors.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "appframework/ui_texts.h"
#include "appframework/wx_options_editor.h"
#include "dictworkbench/editors/editor_dialogs.h"
#include "platform/com/com_values.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

// The template of the placeholder views.
constexpr int kProblemViewDialog = 850;
constexpr int kMessageControl = 1101;

// A null out pointer is refused with E_POINTER before anything is written; PutLong below keeps the
// same rule.
HRESULT PutNull(IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return S_OK;
}

HRESULT PutLong(LONG* out, LONG value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// The command of the frame's menu item whose accelerator the key press is, or wxID_NONE.
int MenuCommandOfKey(wxFrame* frame, const wxKeyEvent& key) {
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar) return wxID_NONE;
  // wxWidgets reports Ctrl and Command apart only on macOS; elsewhere the raw and the plain Ctrl
  // flag are the same bit, so setting both does no harm.
  int flags = wxACCEL_NORMAL;
  if (key.RawControlDown()) flags |= wxACCEL_RAW_CTRL;
  if (key.ControlDown()) flags |= wxACCEL_CTRL;
  if (key.AltDown()) flags |= wxACCEL_ALT;
  if (key.ShiftDown()) flags |= wxACCEL_SHIFT;
  int code = key.GetKeyCode();
  // Letters are compared in upper case: 's' (115) becomes 'S' (83). Other codes pass unchanged.
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  // The menus still to search are kept on a stack, so submenus of any depth are reached without
  // recursion. The menu bar's last menu is searched first.
  std::vector<wxMenu*> menus;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) menus.push_back(bar->GetMenu(i));
  while (!menus.empty()) {
    wxMenu* menu = menus.back();
    menus.pop_back();
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (wxMenu* sub = item->GetSubMenu()) {
        menus.push_back(sub);
        continue;
      }
      // GetAccel returns a new object that the caller must delete, or null for an item without a
      // shortcut. A disabled item does not match, so its key goes on to the focused field.
      std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
      if (accel && accel->GetKeyCode() == code && accel->GetFlags() == flags && item->IsEnabled()) return item->GetId();
    }
  }
  return wxID_NONE;
}

}  // namespace

void AddEntryEditorDialogsOnce() {
  // The static's initializer runs on the first call only, so every place that is about to load a
  // template can call this freely.
  static const bool added = (AddEntryEditorDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
}

EntryView_LocalDialog::EntryView_LocalDialog(std::string resourceName) : resourceName_(std::move(resourceName)) {}

// The window goes first, because its event handlers capture this object. Destroying a child panel
// takes effect at once, and its destroy event sets window_ to null.
EntryView_LocalDialog::~EntryView_LocalDialog() {
  if (window_) window_->Destroy();
  SetEditorOwner(nullptr);
}

void EntryView_LocalDialog::SetEditorOwner(IDispatch* owner) {
  // The new reference is taken before the old one is dropped, so passing the current owner again
  // cannot free it in between.
  if (owner) owner->AddRef();
  if (owner_) owner_->Release();
  owner_ = owner;
}

HRESULT EntryView_LocalDialog::put_ParentWindow(LONG window) {
  // A zero handle is accepted and changes nothing. Once the window exists, a further valid parent
  // is accepted too, but the window stays under its first one.
  if (!window) return S_OK;
  wxWindow* parent = WindowFromHandle(window);
  if (!parent) return E_INVALIDARG;
  if (window_) return S_OK;
  AddEntryEditorDialogsOnce();
  window_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
  // The panel stays hidden until put_Visible shows it, so the controls are not seen while they are
  // being set up.
  window_->Hide();
  window_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    // Destroy events of child controls also travel up to the panel, so only the panel's own event
    // may clear the pointer.
    if (event.GetEventObject() == window_) window_ = nullptr;
    event.Skip();
  });
  zr::ui::LoadDialogTemplate(window_, resourceName_);
  // The template's size is the least the window takes; a window without a sizer keeps its own.
  wxSize created = window_->GetClientSize();
  // Each dimension is raised on its own: a 300 by 100 client area with a minimum of 250 by 120
  // gives 300 by 120.
  created.IncTo(window_->GetMinClientSize());
  createdWidth_ = created.x;
  createdHeight_ = created.y;
  // Derived classes look up their controls here, before the size handler is bound, so a layout run
  // by that handler finds them already set.
  InitControls();
  window_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    LayoutControls();
  });
  // The main window's keyboard shortcuts (Ctrl+S: Save Entry) work while a field of the editor
  // has the focus: the key goes to the frame's command before the field sees it.
  window_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    // The cast gives null when the top-level window is no frame. MenuCommandOfKey then answers
    // wxID_NONE, so the frame is not used below.
    auto* frame = wxDynamicCast(wxGetTopLevelParent(window_), wxFrame);
    const int command = MenuCommandOfKey(frame, event);
    if (command == wxID_NONE) {
      event.Skip();
      return;
    }
    // The key event is not skipped on this path, so the field does not also receive the key as
    // input.
    wxCommandEvent run(wxEVT_MENU, command);
    run.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(run);
  });
  return S_OK;
}

HRESULT EntryView_LocalDialog::get_ParentWindow(LONG* window) {
  return PutLong(window, window_ && window_->GetParent() ? WindowHandleOf(window_->GetParent()) : 0);
}

HRESULT EntryView_LocalDialog::get_Visible(LONG* visible) {
  return zr::PutFlag(visible, window_ && window_->IsShown());
}

HRESULT EntryView_LocalDialog::put_Visible(LONG visible) {
  if (window_) window_->Show(visible != 0);
  return S_OK;
}

HRESULT EntryView_LocalDialog::get_Left(LONG* left) {
  // Left and top are screen coordinates, while Move takes a position relative to the parent
  // window; the two cannot be exchanged directly.
  return PutLong(left, window_ ? window_->GetScreenPosition().x : 0);
}

HRESULT EntryView_LocalDialog::get_Top(LONG* top) { return PutLong(top, window_ ? window_->GetScreenPosition().y : 0); }

HRESULT EntryView_LocalDialog::get_Width(LONG* width) { return PutLong(width, window_ ? window_->GetSize().x : 0); }

HRESULT EntryView_LocalDialog::get_Height(LONG* height) { return PutLong(height, window_ ? window_->GetSize().y : 0); }

HRESULT EntryView_LocalDialog::Move(LONG x, LONG y, LONG width, LONG height) {
  if (window_) {
    window_->SetSize(x, y, width, height);
    window_->Refresh();
  }
  return S_OK;
}

// These defaults suit an editor without new entries, options or help: setters and commands succeed
// without effect. EntryView_Generic overrides the new-entry pair.
HRESULT EntryView_LocalDialog::get_NewEntry(LONG* newEntry) { return zr::PutFlag(newEntry, false); }
HRESULT EntryView_LocalDialog::put_NewEntry(LONG) { return S_OK; }
HRESULT EntryView_LocalDialog::ShowOptions(LONG) { return S_OK; }
HRESULT EntryView_LocalDialog::get_EditorFlags(LONG* flags) { return PutLong(flags, 0); }
HRESULT EntryView_LocalDialog::get_HasOptions(LONG* hasOptions) { return zr::PutFlag(hasOptions, false); }
HRESULT EntryView_LocalDialog::ShowHelp() { return S_OK; }

int EntryView_LocalDialog::BaseUnitX() const { return window_ ? window_->ConvertDialogToPixels(wxPoint(4, 8)).x : 0; }
int EntryView_LocalDialog::BaseUnitY() const { return window_ ? window_->ConvertDialogToPixels(wxPoint(4, 8)).y : 0; }

HRESULT EntryView_Local::get_EditorOwner(IDispatch** owner) {
  if (!owner) return E_POINTER;
  *owner = dialog_->EditorOwner();
  // The caller receives its own reference and must release it; without an owner it gets null and
  // S_OK.
  if (*owner) (*owner)->AddRef();
  return S_OK;
}

HRESULT EntryView_Local::put_EditorOwner(IDispatch* owner) {
  dialog_->SetEditorOwner(owner);
  return S_OK;
}

HRESULT EntryView_Local::InterfaceSupportsErrorInfo(REFIID riid) {
  // Only the newer interface is reported as giving error information; the older one gets S_FALSE,
  // like any other.
  return IsEqualGUID(riid, IDictionaryBrowsingEntryEditor2::iid) ? S_OK : S_FALSE;
}

zr::ComPtr<IDispatch> MakeLocalEditor(EntryView_LocalDialog* dialog) {
  // The object has two dual interfaces, so the cast names the one that supplies the IDispatch
  // pointer. Adopt takes over the reference the new object starts with.
  return zr::ComPtr<IDispatch>::Adopt(
      static_cast<zr::DualImpl<IDictionaryBrowsingEntryEditor2>*>(new EntryView_Local(dialog)));
}

EntryView_Problem::EntryView_Problem(std::string message)
    : EntryView_LocalDialog(MakeResourceName(kProblemViewDialog)), message_(std::move(message)) {}

HRESULT EntryView_Problem::get_Entry(IDispatch** entry) { return PutNull(entry); }
HRESULT EntryView_Problem::get_DictionaryBrowsing(IDispatch** browsing) { return PutNull(browsing); }
HRESULT EntryView_Problem::get_ErrorLogger(IDispatch** logger) { return PutNull(logger); }
HRESULT EntryView_Problem::get_Dirty(LONG* dirty) { return zr::PutFlag(dirty, false); }
HRESULT EntryView_Problem::get_EditorStatus(LONG* status) { return PutLong(status, 0); }

HRESULT EntryView_Problem::GetSizeInfo(LONG* preferredWidth, LONG* preferredHeight, LONG* minimumWidth,
                                       LONG* minimumHeight, LONG* sizeFlag) {
  // All five pointers are checked before the first write, so a refused call leaves no value half
  // filled in.
  if (!preferredWidth || !preferredHeight || !minimumWidth || !minimumHeight || !sizeFlag) return E_POINTER;
  const bool empty = message_.empty();
  *preferredWidth = empty ? 0 : CreatedWidth();
  *preferredHeight = empty ? 0 : CreatedHeight();
  *minimumWidth = empty ? 0 : 30 * BaseUnitX();
  *minimumHeight = empty ? 0 : 5 * BaseUnitY();
  *sizeFlag = 0;
  return S_OK;
}

void EntryView_Problem::InitControls() {
  // If the template has no such static text, text_ stays null and LayoutControls does nothing.
  text_ = wxDynamicCast(Window()->FindWindow(kMessageControl), wxStaticText);
  if (text_) text_->SetLabel(wxString::FromUTF8(message_));
}

void EntryView_Problem::LayoutControls() {
  if (!text_ || !Window()) return;
  const int bx = BaseUnitX();
  // Nine vertical dialog units, multiplied before dividing to keep precision: a base unit of 16
  // pixels gives 18.
  const int top = BaseUnitY() * 9 / 8;
  const wxSize client = Window()->GetClientSize();
  // The view of no problem is given no room: its text is then sized 0, never below (the toolkit
  // refuses a negative size).
  const int width = std::max(client.x - 4 * bx, 0);
  // The margins are equal on opposite sides: with bx 6 and a client width of 400, the text starts
  // at 12 and is 376 wide.
  text_->SetSize(2 * bx, top, width, std::max(client.y - 2 * top, 0));
  text_->Wrap(std::max(width, 1));
  Window()->Refresh();
}
