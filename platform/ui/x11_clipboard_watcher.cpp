// Owner-change notices of CLIPBOARD through XFixes, with the offer of each new owner checked for
// the password-manager mark before it is passed on.
#include "platform/ui/x11_clipboard_watcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/timer.h>

#include <algorithm>

#include "platform/kernel/code_pages.h"

namespace zr::ui {
namespace {

// The mark that KDE's and other password managers put on a copied password.
constexpr const char* kPasswordHint = "x-kde-passwordManagerHint";
// How long the clipboard's owner may take to answer what it offers.
constexpr int kOwnerPatienceMs = 1000;

}  // namespace

// Only prepares the window, the listener and the timer; owner notices are not requested until
// Start. The listener stays registered for the object's whole life, and OnEvent ignores what
// arrives while nothing is watched.
X11ClipboardWatcher::X11ClipboardWatcher(std::shared_ptr<X11Connection> connection)
    : connection_(std::move(connection)) {
  Display* display = connection_->display();
  int errors = 0;
  if (XFixesQueryExtension(display, &fixesEvents_, &errors)) {
    int major = 0, minor = 0;
    // XFixes expects a client to negotiate the version before its other requests.
    XFixesQueryVersion(display, &major, &minor);
  } else {
    fixesEvents_ = -1;
  }
  XSetWindowAttributes attributes{};
  window_ =
      XCreateWindow(display, connection_->root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
  listener_ = connection_->AddListener([this](XEvent& event) { OnEvent(event); });
  patience_ = std::make_unique<wxTimer>();
  patience_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { GiveUpCheck(); });
  connection_->Drain();
}

// The listener goes first, so no event reaches a half-destroyed watcher. A notice still queued by
// Check finds `alive_` expired and does nothing.
X11ClipboardWatcher::~X11ClipboardWatcher() {
  connection_->RemoveListener(listener_);
  XDestroyWindow(connection_->display(), window_);
  XFlush(connection_->display());
}

bool X11ClipboardWatcher::Start(std::function<void()> onChange) {
  if (fixesEvents_ < 0 || !onChange) return false;
  Display* display = connection_->display();
  // Read before `onChange_` is set, because IsWatching is derived from it. A second Start thus
  // replaces the callback without selecting or checking again.
  const bool started = IsWatching();
  onChange_ = std::move(onChange);
  if (!started) {
    XFixesSelectSelectionInput(display, window_, connection_->Intern("CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
    // The clipboard as it is now counts as a change, as joining a viewer chain reports it.
    Check(CurrentTime);
  }
  connection_->Drain();
  return true;
}

void X11ClipboardWatcher::Stop() {
  if (!IsWatching()) return;
  onChange_ = nullptr;
  checkPending_ = false;
  patience_->Stop();
  XFixesSelectSelectionInput(connection_->display(), window_, connection_->Intern("CLIPBOARD"), 0);
  connection_->Drain();
}

// Begins a check and supersedes a running one: the timer restarts and `checking_` moves on, so
// late answers to the old question no longer match. The path runs on through OnEvent to OnTargets
// and, for a marked offer, OnHint.
void X11ClipboardWatcher::Check(unsigned long time) {
  Display* display = connection_->display();
  unanswering_ = 0;
  patience_->Stop();
  if (XGetSelectionOwner(display, connection_->Intern("CLIPBOARD")) == None) {
    // Nobody owns the clipboard: nothing to ask; the notice comes from the event loop all the same.
    checkPending_ = false;
    connection_->Drain();
    std::weak_ptr<bool> alive = alive_;
    wxTheApp->CallAfter([this, alive] {
      if (alive.lock()) Notify();
    });
    return;
  }
  checking_ = time;
  checkPending_ = true;
  XConvertSelection(display, connection_->Intern("CLIPBOARD"), connection_->Intern("TARGETS"),
                    connection_->Intern("ZR_CLIPBOARD_TARGETS"), window_, time);
  // Each question gets its own 1000 ms; a marked offer asks two, so its check may take nearly 2000
  // ms.
  patience_->StartOnce(kOwnerPatienceMs);
  connection_->Drain();
}

void X11ClipboardWatcher::GiveUpCheck() {
  if (!checkPending_) return;
  checkPending_ = false;
  // If the owner has gone by now, this stores None, which is 0 and reads as no unanswering owner.
  unanswering_ = XGetSelectionOwner(connection_->display(), connection_->Intern("CLIPBOARD"));
  connection_->Drain();
}

bool X11ClipboardWatcher::OwnerUnanswering() {
  if (!unanswering_) return false;
  // Asked afresh, so a new owner is not blamed for the old one even before its change notice has
  // been handled.
  const bool same = XGetSelectionOwner(connection_->display(), connection_->Intern("CLIPBOARD")) == unanswering_;
  connection_->Drain();
  return same;
}

void X11ClipboardWatcher::OnEvent(XEvent& event) {
  if (!IsWatching()) return;
  if (fixesEvents_ >= 0 && event.type == fixesEvents_ + XFixesSelectionNotify) {
    const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    // The owner change's own time goes into the request and comes back in the answer, which ties
    // the two together.
    if (notice.window == window_) Check(notice.selection_timestamp);
    return;
  }
  if (event.type != SelectionNotify || event.xselection.requestor != window_ || !checkPending_) return;
  // An answer to an older question is stale: a newer change is being checked.
  if (event.xselection.time != checking_) return;
  if (event.xselection.target == connection_->Intern("TARGETS"))
    OnTargets(event.xselection.property);
  else if (event.xselection.target == connection_->Intern(kPasswordHint))
    OnHint(event.xselection.property);
}

// A refused request (property None) leaves the list empty, so the offer counts as unmarked and is
// reported.
void X11ClipboardWatcher::OnTargets(unsigned long property) {
  Display* display = connection_->display();
  std::vector<unsigned long> targets;
  if (property != None) {
    targets = PropertyItems(X11Property(display, window_, property).value(), XA_ATOM);
    XDeleteProperty(display, window_, property);
  }
  const Atom hint = connection_->Intern(kPasswordHint);
  if (std::find(targets.begin(), targets.end(), hint) == targets.end()) {
    // The check is closed before Notify, since the callback may stop or restart the watcher.
    checkPending_ = false;
    patience_->Stop();
    connection_->Drain();
    Notify();
    return;
  }
  // Sent with the same time as the first question and with `checkPending_` still set, so OnEvent
  // accepts the answer and tells it apart by its target.
  XConvertSelection(display, connection_->Intern("CLIPBOARD"), hint, connection_->Intern("ZR_CLIPBOARD_HINT"), window_,
                    checking_);
  patience_->StartOnce(kOwnerPatienceMs);
  connection_->Drain();
}

// The notice is withheld just for the exact bytes "secret". Another value, a format other than 8
// or a refused request still gives a notice.
void X11ClipboardWatcher::OnHint(unsigned long property) {
  Display* display = connection_->display();
  std::string mark;
  if (property != None) {
    // Named rather than temporary: `v.data` points into its buffer, which must live until the
    // bytes are copied.
    X11Property value(display, window_, property);
    const PropertyValue v = value.value();
    if (v.format == 8 && v.data) mark.assign(reinterpret_cast<const char*>(v.data), v.count);
    XDeleteProperty(display, window_, property);
  }
  checkPending_ = false;
  patience_->Stop();
  connection_->Drain();
  if (mark != "secret") Notify();
}

void X11ClipboardWatcher::Notify() {
  if (onChange_) {
    auto onChange = onChange_;  // the callback may stop the watcher
    onChange();
  }
}

// An empty result also stands for a clipboard that could not be opened, holds no text or failed to
// deliver it.
std::u16string X11ClipboardWatcher::ReadClipboardText() {
  std::u16string text;
  if (OwnerUnanswering()) return text;
  wxClipboard* clipboard = wxTheClipboard;
  if (!clipboard->Open()) return text;
  clipboard->UsePrimarySelection(false);
  if (clipboard->IsSupported(wxDF_UNICODETEXT)) {
    wxTextDataObject data;
    if (clipboard->GetData(data)) {
      const std::u16string whole = Utf8ToUtf16(data.GetText().utf8_string());
      // Keeps what precedes the first NUL: "ab\0c" gives "ab". Without a NUL, find returns npos
      // and substr keeps the whole text.
      text = whole.substr(0, whole.find(u'\0'));
    }
  }
  clipboard->Close();
  return text;
}

}  // namespace zr::ui
