// The user-interface language.
#include "client/ui_language.h"

#include <algorithm>
#include <strings.h>

// Maps locales and names to a language index, with English for whatever is not recognised, and
// keeps the current index of the process behind a mutex. A change runs in two rounds of listener
// calls with the store between them. The mutex is free during both rounds, so a listener may read
// the current language or add and remove listeners.
int UILanguageFromLCID(LCID lcid) {
  switch (lcid & 0x3FF) {
    case 17: return kUILanguageJapanese;
    case 10: return kUILanguageSpanish;
    default: return kUILanguageEnglish;
  }
}

int UILanguageFromName(const std::string& name) {
  if (strcasecmp(name.c_str(), "Japanese") == 0) return kUILanguageJapanese;
  if (strcasecmp(name.c_str(), "Spanish") == 0) return kUILanguageSpanish;
  return kUILanguageEnglish;
}

std::string UILanguageName(int index) {
  switch (index) {
    case kUILanguageEnglish: return "English";
    case kUILanguageJapanese: return "Japanese";
    case kUILanguageSpanish: return "Spanish";
    default: return "";
  }
}

std::string PickUIText(int index, const char* english, const char* japanese, const char* spanish) {
  return PickByUILanguage(index, english, japanese, spanish);
}

UILanguageState& UILanguageState::Instance() {
  static UILanguageState state;
  return state;
}

int UILanguageState::Current() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return current_;
}

void UILanguageState::Change(int index) {
  std::vector<Listener*> listeners;
  int old;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    listeners = listeners_;
    old = current_;
  }
  // Called without the lock, as the mutex is not recursive and Current() in a listener would
  // block; it still returns the old index here.
  for (Listener* listener : listeners) listener->AboutToChange(old, index);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    current_ = index;
    // Copied again, so a listener removed during the first round is not called in the second, and
    // one added then gets only Changed. One removed during a round is still in that round's copy
    // and must outlive it.
    listeners = listeners_;
  }
  for (Listener* listener : listeners) listener->Changed(old, index);
}

void UILanguageState::AddListener(Listener* listener) {
  std::lock_guard<std::mutex> hold(mutex_);
  listeners_.push_back(listener);
}

void UILanguageState::RemoveListener(Listener* listener) {
  std::lock_guard<std::mutex> hold(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}
