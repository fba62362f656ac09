// The selection grabber over Xlib, XTest and XFixes.
#include "platform/ui/selection_grabber.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/ui/x11_properties.h"

namespace zr::ui {
namespace {

using std::chrono::milliseconds;
// Fetches the text of X selections through one small window, which can own the clipboard, asks for
// conversions and receives their bytes in property_. Event waits go through WaitForEvent, which
// also turns down requests for the clipboard while this window owns it; key and focus states are
// polled instead. ReadSelection runs Convert, which feeds each property value to a
// SelectionDataReader. ServerTime and Convert share property_, so only one of them can run at a
// time. WaitForClipboardOwner ignores this window, so a TakeClipboard before a copy chord makes
// the copying program's claim show up as a new owner.
constexpr milliseconds kTransferLimit{2000};
constexpr milliseconds kPollStep{10};

// Waits for the connection to have something to read, at most until the deadline.
void AwaitInput(Display* display, SelectionGrabber::Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - SelectionGrabber::Clock::now());
  if (left.count() <= 0) return;
  pollfd watched{ConnectionNumber(display), POLLIN, 0};
  // One poll lasts at most a second, which also keeps the cast in range. The result is not needed,
  // because WaitForEvent looks at the queue and the clock again after each return.
  poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
}

}  // namespace

// Gives null when there is no connection or the server lacks XTest, which SendChord needs, or
// XFixes, which reports clipboard owners. The XFixes event base is kept because the server assigns
// it.
std::unique_ptr<SelectionGrabber> SelectionGrabber::Open() {
  auto connection = X11Connection::OpenUnwatched();
  if (!connection) return nullptr;
  Display* display = connection->display();
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return nullptr;
  int fixesEvents = 0;
  if (!XFixesQueryExtension(display, &fixesEvents, &error)) return nullptr;
  return std::unique_ptr<SelectionGrabber>(new SelectionGrabber(std::move(connection), fixesEvents));
}

SelectionGrabber::SelectionGrabber(std::shared_ptr<X11Connection> connection, int fixesEvents)
    : connection_(std::move(connection)), fixesEvents_(fixesEvents) {
  Display* display = connection_->display();
  XSetWindowAttributes attributes{};
  // Without this mask neither ServerTime nor the chunks of an incremental transfer would be
  // noticed.
  attributes.event_mask = PropertyChangeMask;
  window_ = XCreateWindow(display, connection_->root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                          CWEventMask, &attributes);
  property_ = connection_->Intern("ZR_SELECTION");
  // WaitForClipboardOwner depends on these notices; the flush below sends the request now instead
  // of with some later one.
  XFixesSelectSelectionInput(display, window_, connection_->Intern("CLIPBOARD"), XFixesSetSelectionOwnerNotifyMask);
  XFlush(display);
}

SelectionGrabber::~SelectionGrabber() {
  X11ErrorTrap trap(connection_->display());
  XDestroyWindow(connection_->display(), window_);
  trap.Sync();
}

// A SelectionNotify whose property is None is the protocol's refusal. The other fields repeat the
// request so that the asker can match the answer. The trap covers an asker whose window has gone
// in the meantime.
void SelectionGrabber::Refuse(XEvent& request) {
  const XSelectionRequestEvent& asked = request.xselectionrequest;
  XEvent answer{};
  answer.xselection.type = SelectionNotify;
  answer.xselection.requestor = asked.requestor;
  answer.xselection.selection = asked.selection;
  answer.xselection.target = asked.target;
  answer.xselection.property = None;
  answer.xselection.time = asked.time;
  X11ErrorTrap trap(connection_->display());
  XSendEvent(connection_->display(), asked.requestor, False, NoEventMask, &answer);
  trap.Sync();
}

// Hands each event to `done` until it accepts one. Events it does not accept are dropped, so a
// later wait cannot see them.
bool SelectionGrabber::WaitForEvent(const std::function<bool(XEvent&)>& done, Clock::time_point deadline) {
  Display* display = connection_->display();
  XFlush(display);
  for (;;) {
    // The queue is emptied before polling, because events Xlib has already read no longer make the
    // socket readable. The deadline is checked only afterwards, so events that have arrived still
    // count when it has passed.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // What we own holds nothing: whoever asks for it gets nothing, at once.
      if (event.type == SelectionRequest) Refuse(event);
      if (done(event)) return true;
    }
    if (Clock::now() >= deadline) return false;
    AwaitInput(display, deadline);
  }
}

// Appending zero bytes changes no content but makes the server send a PropertyNotify stamped with
// its own time. If none comes within a second, the result is CurrentTime.
unsigned long SelectionGrabber::ServerTime() {
  Display* display = connection_->display();
  XChangeProperty(display, window_, property_, XA_STRING, 8, PropModeAppend, nullptr, 0);
  unsigned long time = CurrentTime;
  WaitForEvent(
      [&](XEvent& event) {
        if (event.type != PropertyNotify || event.xproperty.window != window_ || event.xproperty.atom != property_)
          return false;
        time = event.xproperty.time;
        return true;
      },
      Clock::now() + milliseconds(1000));
  return time;
}

bool SelectionGrabber::TakeClipboard(unsigned long time) {
  Display* display = connection_->display();
  const Atom clipboard = connection_->Intern("CLIPBOARD");
  XSetSelectionOwner(display, clipboard, window_, time);
  // The server silently ignores a claim with an outdated time, so success is known only by asking
  // who owns the selection.
  return XGetSelectionOwner(display, clipboard) == window_;
}

void SelectionGrabber::ReleaseClipboard(unsigned long time) {
  Display* display = connection_->display();
  const Atom clipboard = connection_->Intern("CLIPBOARD");
  // Another program may have taken the clipboard since; only our own claim is given up.
  if (XGetSelectionOwner(display, clipboard) == window_) XSetSelectionOwner(display, clipboard, None, time);
  XFlush(display);
}

// Polls the keyboard until no key mapped to a modifier is down. The keys are sampled at least
// once, even with a wait of zero.
bool SelectionGrabber::WaitForModifiersReleased(milliseconds wait) {
  Display* display = connection_->display();
  XModifierKeymap* modifiers = XGetModifierMapping(display);
  if (!modifiers) return false;
  // The map has eight modifiers with max_keypermod slots each; a slot holding key code 0 is
  // unused.
  const int keys = 8 * modifiers->max_keypermod;
  const auto deadline = Clock::now() + wait;
  bool released = false;
  for (;;) {
    char pressed[32];
    XQueryKeymap(display, pressed);
    released = true;
    for (int i = 0; i < keys && released; ++i) {
      const KeyCode code = modifiers->modifiermap[i];
      // The server reports one bit per key code: code 37 is bit 5 of byte 4.
      if (code && (pressed[code / 8] & (1 << (code % 8)))) released = false;
    }
    if (released || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollStep);
  }
  XFreeModifiermap(modifiers);
  return released;
}

// The focus often lies on a child of the window asked about, hence the walk upwards. The trap is
// there because windows can vanish between the calls, and a failed XQueryTree ends the walk with
// false.
bool SelectionGrabber::FocusIsWithin(WindowId window) {
  Display* display = connection_->display();
  X11ErrorTrap trap(display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // From the focus window up through its parents to the root.
  bool within = false;
  for (Window current = focus; current != None && current != PointerRoot && !within;) {
    if (current == window) {
      within = true;
      break;
    }
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, current, &root, &parent, &children, &count)) break;
    // Only the parent is wanted, but Xlib allocates the child list and leaves it to the caller to
    // free.
    if (children) XFree(children);
    if (current == root) break;
    current = parent;
  }
  trap.Sync();
  return within;
}

bool SelectionGrabber::WaitForFocus(WindowId window, milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (FocusIsWithin(window)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

void SelectionGrabber::SendChord(CopyChord chord) {
  if (chord == CopyChord::kNone) return;
  Display* display = connection_->display();
  std::vector<KeyCode> keys = {XKeysymToKeycode(display, XK_Control_L)};
  if (chord == CopyChord::kCtrlShiftC) keys.push_back(XKeysymToKeycode(display, XK_Shift_L));
  keys.push_back(XKeysymToKeycode(display, XK_c));
  // Key code 0 means the keyboard has no such key; then nothing is sent at all, rather than part
  // of a chord.
  if (std::find(keys.begin(), keys.end(), 0) != keys.end()) return;
  for (KeyCode key : keys) XTestFakeKeyEvent(display, key, True, CurrentTime);
  // Keys go up in the reverse order, so for Ctrl+Shift+C the C is released while both modifiers
  // are still down.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) XTestFakeKeyEvent(display, *key, False, CurrentTime);
  XSync(display, False);
}

bool SelectionGrabber::WaitForClipboardOwner(milliseconds wait) {
  const Atom clipboard = connection_->Intern("CLIPBOARD");
  auto another = [&] {
    const Window owner = XGetSelectionOwner(connection_->display(), clipboard);
    return owner != None && owner != window_;
  };
  // The owner may have changed before this call, with its notice already dropped by an earlier
  // wait, so the present state is checked before waiting for events.
  if (another()) return true;
  return WaitForEvent(
      [&](XEvent& event) {
        if (event.type != fixesEvents_ + XFixesSelectionNotify) return false;
        const auto& notice = reinterpret_cast<XFixesSelectionNotifyEvent&>(event);
        return notice.selection == clipboard && notice.owner != None && notice.owner != window_;
      },
      Clock::now() + wait);
}

WindowId SelectionGrabber::SelectionOwner(const char* selection) {
  return XGetSelectionOwner(connection_->display(), connection_->Intern(selection));
}

bool SelectionGrabber::SameClient(WindowId a, WindowId b) const {
  // The resource-id mask the server gave this connection, the same for every client; Xlib keeps
  // it in the display's fourth private field (Xlibint.h: resource_mask).
  const unsigned long mask = reinterpret_cast<_XPrivDisplay>(connection_->display())->private4;
  // Ids of one client share the bits outside the mask. With a mask of 0x1fffff, 0x3a00007 and
  // 0x3a00010 both give 0x3a00000 and match, while 0x3c00001 gives 0x3c00000. Zero is no window
  // and matches nothing.
  return a != 0 && b != 0 && (a & ~mask) == (b & ~mask);
}

// Asks for the selection in one target type and collects the answer. Gives nullopt when the owner
// refuses, the deadline passes or the reader fails; empty text is a success.
std::optional<std::string> SelectionGrabber::Convert(unsigned long selection, unsigned long target, unsigned long time,
                                                     Clock::time_point deadline) {
  Display* display = connection_->display();
  // Removes what ServerTime or an abandoned transfer left, so that it cannot be mistaken for the
  // answer.
  XDeleteProperty(display, window_, property_);
  XConvertSelection(display, selection, target, property_, window_, time);
  bool answered = false;
  if (!WaitForEvent(
          [&](XEvent& event) {
            if (event.type != SelectionNotify || event.xselection.requestor != window_ ||
                event.xselection.selection != selection)
              return false;
            answered = event.xselection.property != None;
            return true;
          },
          deadline) ||
      !answered)
    return std::nullopt;

  SelectionDataReader reader({connection_->Intern("UTF8_STRING"), XA_STRING, connection_->Intern("INCR")});
  // Deleting each property read is what asks the owner for the next chunk of an incremental
  // transfer; the chunk then comes as a new value of the property.
  auto take = [&] {
    X11ErrorTrap trap(display);
    // Property lengths count units of four bytes, so 16 MiB / 4 + 1 leaves room for 4 bytes beyond
    // the cap and an oversized value can be told from one that just fits.
    X11Property value(display, window_, property_, static_cast<long>(kSelectionDataCap / 4 + 1));
    reader.Take(value.value());
    XDeleteProperty(display, window_, property_);
    trap.Sync();
  };
  take();
  while (reader.state() == SelectionDataReader::State::kIncremental) {
    if (!WaitForEvent(
            [&](XEvent& event) {
              // Our own deletions raise PropertyNotify too; only a new value is a chunk.
              return event.type == PropertyNotify && event.xproperty.window == window_ &&
                     event.xproperty.atom == property_ && event.xproperty.state == PropertyNewValue;
            },
            deadline))
      return std::nullopt;
    take();
  }
  if (reader.state() != SelectionDataReader::State::kDone) return std::nullopt;
  return reader.Text();
}

std::optional<std::string> SelectionGrabber::ReadSelection(const char* selection, unsigned long time,
                                                           Clock::time_point deadline) {
  // Both attempts share this one limit of two seconds, or less when the caller's deadline is
  // nearer.
  deadline = std::min(deadline, Clock::now() + kTransferLimit);
  const Atom name = connection_->Intern(selection);
  // Latin-1 is the fallback for owners that do not offer UTF-8. Empty UTF-8 text counts as an
  // answer and causes no second attempt.
  if (auto text = Convert(name, connection_->Intern("UTF8_STRING"), time, deadline)) return text;
  return Convert(name, XA_STRING, time, deadline);
}

}  // namespace zr::ui
