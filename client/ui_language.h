// The user-interface language: 0 English, 1 Japanese, 2 Spanish; its names, and the process-wide
// current language with listeners told of each change.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

constexpr int kUILanguageEnglish = 0;
constexpr int kUILanguageJapanese = 1;
constexpr int kUILanguageSpanish = 2;

// The language of a locale by its primary language (the low ten bits): English 9 gives 0,
// Japanese 17 gives 1, Spanish 10 gives 2, any other 0.
int UILanguageFromLCID(LCID lcid);
// "English", "Japanese", "Spanish" without regard to case; any other text gives 0.
int UILanguageFromName(const std::string& name);
// "English", "Japanese" or "Spanish"; "" for any other index.
std::string UILanguageName(int index);

// Picks the text of the language from a triple (English, Japanese, Spanish): any index other
// than 0 and 1 takes the Spanish text.
template <class T>
const T& PickByUILanguage(int index, const T& english, const T& japanese, const T& spanish) {
  return index == kUILanguageEnglish ? english : index == kUILanguageJapanese ? japanese : spanish;
}

// The text of the language from a triple written in UTF-8, as UTF-8 (the narrow text of the front
// ends, which show it as it is).
std::string PickUIText(int index, const char* english, const char* japanese, const char* spanish);

// The one record of the current language (0 at program start). Listeners are not owned; they
// are called on the thread that changes the language, from a copy of the list.
class UILanguageState {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void AboutToChange(int oldIndex, int newIndex) = 0;
    virtual void Changed(int oldIndex, int newIndex) = 0;
  };

  static UILanguageState& Instance();
  int Current() const;
  // Tells every listener AboutToChange, stores the index, then tells every listener Changed.
  void Change(int index);
  void AddListener(Listener* listener);
  void RemoveListener(Listener* listener);

 private:
  mutable std::mutex mutex_;  // guards the fields below
  int current_ = kUILanguageEnglish;
  std::vector<Listener*> listeners_;
};

// The current language's index.
inline int CurrentUILanguage() { return UILanguageState::Instance().Current(); }
