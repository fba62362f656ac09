// Typing and key chords into another program's focused window through XTest.
#include "platform/ui/x11_text_injector.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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

// How long the server and the focused program get to take a batch of keys before their keycodes
// are bound anew: a program reads the key events after the mapping change that preceded them.
constexpr auto kBatchSettle = std::chrono::milliseconds(25);

}  // namespace

TextInjector::TextInjector(std::shared_ptr<X11Connection> connection) : connection_(std::move(connection)) {
  if (!connection_) return;
  Display* display = connection_->display();
  int event = 0, error = 0, major = 0, minor = 0;
  available_ = XTestQueryExtension(display, &event, &error, &major, &minor);
  if (!available_) return;
  int minKeycode = 0, maxKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  int perKeycode = 0;
  KeySym* map =
      XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
  if (!map) return;
  for (int code = minKeycode; code <= maxKeycode; ++code) {
    bool empty = true;
    for (int i = 0; i < perKeycode; ++i) empty = empty && map[(code - minKeycode) * perKeycode + i] == NoSymbol;
    if (empty) spare_.push_back(static_cast<unsigned char>(code));
  }
  XFree(map);
  // Keep a few free for the desktop's own use.
  if (spare_.size() > 32) spare_.resize(32);
}

TextInjector::~TextInjector() = default;

void TextInjector::Restore() {
  Display* display = connection_->display();
  for (unsigned char code : spare_) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, code, 2, none, 1);
  }
  XSync(display, False);
}

bool TextInjector::TypeKeysyms(const std::vector<unsigned long>& keysyms) {
  Display* display = connection_->display();
  size_t done = 0;
  while (done < keysyms.size()) {
    const size_t count = std::min(spare_.size(), keysyms.size() - done);
    for (size_t i = 0; i < count; ++i) {
      KeySym pair[2] = {keysyms[done + i], keysyms[done + i]};
      XChangeKeyboardMapping(display, spare_[i], 2, pair, 1);
    }
    XSync(display, False);
    for (size_t i = 0; i < count; ++i) {
      XTestFakeKeyEvent(display, spare_[i], True, CurrentTime);
      XTestFakeKeyEvent(display, spare_[i], False, CurrentTime);
    }
    XSync(display, False);
    std::this_thread::sleep_for(kBatchSettle);
    done += count;
  }
  Restore();
  connection_->Drain();
  return true;
}

bool TextInjector::TypeText(const std::u16string& text) {
  if (!available_ || spare_.empty()) return false;
  std::vector<unsigned long> keysyms;
  for (char32_t c : CodePoints(text)) keysyms.push_back(KeysymOf(c));
  if (keysyms.empty()) return true;
  return TypeKeysyms(keysyms);
}

unsigned char TextInjector::KeycodeFor(unsigned long keysym, bool& borrowed) {
  Display* display = connection_->display();
  borrowed = false;
  if (KeyCode code = XKeysymToKeycode(display, keysym)) return code;
  if (spare_.empty()) return 0;
  KeySym pair[2] = {keysym, keysym};
  XChangeKeyboardMapping(display, spare_.back(), 2, pair, 1);
  XSync(display, False);
  borrowed = true;
  return spare_.back();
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
  bool anyBorrowed = false;
  for (unsigned long keysym : keysyms) {
    bool borrowed = false;
    const unsigned char code = KeycodeFor(keysym, borrowed);
    if (!code) return false;
    anyBorrowed = anyBorrowed || borrowed;
    codes.push_back(code);
  }
  for (unsigned char code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display, *it, False, CurrentTime);
  XSync(display, False);
  if (anyBorrowed) {
    std::this_thread::sleep_for(kBatchSettle);
    Restore();
  }
  connection_->Drain();
  return true;
}

}  // namespace zr::ui
