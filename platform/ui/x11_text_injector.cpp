// Typing and key chords into another program's focused window through XTest.
#include "platform/ui/x11_text_injector.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace zr::ui {

namespace {

// The keysym of a Unicode character: Latin-1 keysyms stand for themselves, the others are
// 0x01000000 plus the code point.
unsigned long KeysymOf(char32_t c) {
  if (c == U'\n') return XK_Return;
  if (c == U'\t') return XK_Tab;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  return 0x01000000UL + c;
}

std::vector<char32_t> CodePoints(const std::u16string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (c == U'\r') continue;  // a CR LF pair is one line break
    if (c < 0x20 && c != U'\n' && c != U'\t') continue;
    points.push_back(c);
  }
  return points;
}

// Without pings: how long the server and the focused program get to take a stretch of keys before
// the other half of the pool is bound (a program may read the mapping late, after the next change).
constexpr auto kStretchSettle = std::chrono::milliseconds(100);
// How long a program may take to come to a ping behind the keys it was sent: longer, and it is
// taken for hung and typing stops.
constexpr auto kPingPatience = std::chrono::seconds(5);
// The keycodes lent for typing.
constexpr int kPoolSize = 32;

// Pings to the window that has the keyboard focus, through a connection of its own: a program
// answers a ping (_NET_WM_PING) only when it comes to it in its events, so once it answers, it
// has read every key sent before the ping, with the key map as it was then.
class FocusPing {
 public:
  FocusPing() : connection_(X11Connection::OpenUnwatched()) {
    if (!connection_) return;
    Display* display = connection_->display();
    protocols_ = connection_->Intern("WM_PROTOCOLS");
    ping_ = connection_->Intern("_NET_WM_PING");
    X11ErrorTrap trap(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The focus may be on an inner window of the program's top-level window, which takes pings.
    while (focus != None && focus != PointerRoot && focus != connection_->root()) {
      const auto names = PropertyItems(X11Property(display, focus, protocols_).value(), XA_ATOM);
      if (std::find(names.begin(), names.end(), ping_) != names.end()) {
        window_ = focus;
        break;
      }
      Window root = None, parent = None, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display, focus, &root, &parent, &children, &count)) break;
      if (children) XFree(children);
      focus = parent;
    }
    if (trap.Sync() != 0) window_ = None;
    // The answers go to the root window, to those who listen for its substructure.
    if (window_ != None) XSelectInput(display, connection_->root(), SubstructureNotifyMask);
  }
  ~FocusPing() {
    if (window_ != None) XSelectInput(connection_->display(), connection_->root(), NoEventMask);
  }
  FocusPing(const FocusPing&) = delete;
  FocusPing& operator=(const FocusPing&) = delete;

  bool IsAvailable() const { return window_ != None; }

  // Sends a ping behind what was sent so far: its number for WaitFor.
  long Send() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping_);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(window_);
    event.xclient.data.l[3] = kMark;
    event.xclient.data.l[4] = ++sent_;
    Display* display = connection_->display();
    X11ErrorTrap trap(display);
    XSendEvent(display, window_, False, NoEventMask, &event);
    trap.Sync();
    return sent_;
  }

  // Waits until the program has answered the ping numbered `number` (0: none to wait for). A
  // program answers in order, so a later answer counts for the earlier pings too. False when no
  // answer came in time.
  bool WaitFor(long number) {
    const auto deadline = std::chrono::steady_clock::now() + kPingPatience;
    Display* display = connection_->display();
    while (answered_ < number) {
      while (answered_ < number && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const XClientMessageEvent& message = event.xclient;
        if (event.type == ClientMessage && message.message_type == protocols_ && message.format == 32 &&
            static_cast<unsigned long>(message.data.l[0]) == ping_ && message.data.l[3] == kMark &&
            static_cast<unsigned long>(message.data.l[2]) == window_)
          answered_ = std::max(answered_, message.data.l[4]);
      }
      if (answered_ >= number) break;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd socket{ConnectionNumber(display), POLLIN, 0};
      poll(&socket, 1, static_cast<int>(left.count()));
    }
    return true;
  }

 private:
  // Marks our pings among those of the window manager.
  static constexpr long kMark = 0x5a52544c;

  std::shared_ptr<X11Connection> connection_;
  unsigned long window_ = None;
  unsigned long protocols_ = None;
  unsigned long ping_ = None;
  long sent_ = 0;
  long answered_ = 0;
};

}  // namespace

TextInjector::TextInjector(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {
  if (!connection_) return;
  Display* display = connection_->display();
  int event = 0, error = 0, major = 0, minor = 0;
  available_ = XTestQueryExtension(display, &event, &error, &major, &minor);
  if (!available_) return;
  int minKeycode = 0, maxKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  // The modifier keys stay as they are.
  std::vector<bool> modifier(256, false);
  if (XModifierKeymap* modifiers = XGetModifierMapping(display)) {
    for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) modifier[modifiers->modifiermap[i]] = true;
    XFreeModifiermap(modifiers);
  }
  int last = maxKeycode;
  while (last >= minKeycode && modifier[last]) --last;
  int first = last;
  while (first > minKeycode && last - first + 1 < kPoolSize && !modifier[first - 1]) --first;
  if (last < minKeycode || last - first + 1 < 2) return;
  poolFirst_ = static_cast<unsigned char>(first);
  poolSize_ = last - first + 1;
  KeySym* map = XGetKeyboardMapping(display, poolFirst_, poolSize_, &perKeycode_);
  if (!map) {
    poolSize_ = 0;
    return;
  }
  saved_.assign(map, map + static_cast<size_t>(poolSize_) * perKeycode_);
  XFree(map);
}

TextInjector::~TextInjector() {
  if (available_) Restore();
}

void TextInjector::Restore() {
  if (!poolBound_) return;
  Display* display = connection_->display();
  std::vector<KeySym> own(saved_.begin(), saved_.end());
  XChangeKeyboardMapping(display, poolFirst_, perKeycode_, own.data(), poolSize_);
  XSync(display, False);
  poolBound_ = false;
}

unsigned char TextInjector::OwnKeycode(unsigned long keysym) {
  Display* display = connection_->display();
  const KeyCode code = XKeysymToKeycode(display, keysym);
  // The lent keys never count: this connection's copy of the mapping may still show a keysym
  // they were bound to for an earlier text.
  if (code >= poolFirst_ && code < poolFirst_ + poolSize_) return 0;
  return code && XkbKeycodeToKeysym(display, code, 0, 0) == keysym ? code : 0;
}

bool TextInjector::TypeText(const std::u16string& text) {
  if (!available_) return false;
  Display* display = connection_->display();
  const int half = std::max(poolSize_ / 2, 1);
  std::vector<unsigned long> keysyms;
  for (char32_t c : CodePoints(text)) keysyms.push_back(KeysymOf(c));
  FocusPing ping;
  // Per half of the pool, the ping sent behind the last keys that used it.
  std::array<long, 2> lastPing{0, 0};
  bool answered = true;
  size_t next = 0;
  for (int stretch = 0; next < keysyms.size(); ++stretch) {
    // The keysyms of the stretch that the keyboard lacks go to one half of the pool, at once.
    const int side = poolSize_ > 1 ? stretch % 2 : 0;
    const unsigned char first = static_cast<unsigned char>(poolFirst_ + side * half);
    std::vector<KeySym> bound;
    std::vector<unsigned char> codes;
    size_t end = next;
    for (; end < keysyms.size(); ++end) {
      if (unsigned char own = OwnKeycode(keysyms[end])) {
        codes.push_back(own);
        continue;
      }
      auto found = std::find(bound.begin(), bound.end(), keysyms[end]);
      if (found == bound.end()) {
        if (static_cast<int>(bound.size()) == half || poolSize_ == 0) break;
        found = bound.insert(bound.end(), keysyms[end]);
      }
      codes.push_back(static_cast<unsigned char>(first + (found - bound.begin())));
    }
    if (end == next) return false;  // a keysym the keyboard lacks, and no spare keycode
    if (!bound.empty()) {
      if (ping.IsAvailable()) {
        answered = ping.WaitFor(lastPing[side]);
        if (!answered) break;
      }
      std::vector<KeySym> pairs;
      for (KeySym keysym : bound) pairs.insert(pairs.end(), {keysym, keysym});
      XChangeKeyboardMapping(display, first, 2, pairs.data(), static_cast<int>(bound.size()));
      XSync(display, False);
      poolBound_ = true;
    }
    for (unsigned char code : codes) {
      XTestFakeKeyEvent(display, code, True, CurrentTime);
      XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XSync(display, False);
    next = end;
    if (bound.empty()) continue;
    if (ping.IsAvailable())
      lastPing[side] = ping.Send();
    else
      std::this_thread::sleep_for(kStretchSettle);
  }
  // The lent keys get their own keysyms back once the program has read the last stretch.
  if (answered && poolBound_) {
    if (ping.IsAvailable())
      answered = ping.WaitFor(std::max(lastPing[0], lastPing[1]));
    else
      std::this_thread::sleep_for(kStretchSettle * 3);
  }
  Restore();
  connection_->Drain();
  return answered;
}

bool TextInjector::SendChord(const std::string& chord) {
  if (!available_) return false;
  std::vector<unsigned long> keysyms;
  size_t start = 0;
  while (start <= chord.size()) {
    const size_t plus = chord.find('+', start);
    const std::string name = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    unsigned long keysym = NoSymbol;
    if (name == "ctrl")
      keysym = XK_Control_L;
    else if (name == "shift")
      keysym = XK_Shift_L;
    else if (name == "alt")
      keysym = XK_Alt_L;
    else
      keysym = XStringToKeysym(name.c_str());
    if (keysym == NoSymbol) return false;
    keysyms.push_back(keysym);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  Display* display = connection_->display();
  std::vector<unsigned char> codes;
  for (unsigned long keysym : keysyms) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code) return false;
    codes.push_back(code);
  }
  for (unsigned char code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display, *it, False, CurrentTime);
  XSync(display, False);
  connection_->Drain();
  return true;
}

}  // namespace zr::ui
