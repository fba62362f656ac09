// The search strip's choices, its delayed look-up, the dictionaries it searches and its stored
// settings.
#include "dictworkbench/panes/search_strip_model.h"

#include <algorithm>

namespace {

// Rows are languages, columns the dictionary box's first four items in the order of their item
// numbers; the open dictionaries follow from item 4. SaveSettings stores these texts, so a
// reworded one is no longer recognised by RestoreSettings, which then takes all dictionaries.
const std::u16string kSearchSetItems[3][4] = {
    {u"All Dictionaries", u"Technical Dictionaries", u"User Dictionaries", u"Custom Search..."},
    {u"全ての辞書", u"全ての専門辞書", u"全てのユーザ辞書", u"検索対象とする辞書..."},
    {u"Todos los diccionarios", u"Diccionarios técnicos", u"Diccionarios de usuario", u"Búsqueda personalizada..."},
};

const char* const kDoingLookup[3] = {"doing lookup", "検索する", "realizando búsqueda"};

constexpr char kLookupOnValue[] = "SelectionLookupOn";
constexpr char kLookupModeValue[] = "SelectionLookupMode";
constexpr char kLookupDictionaryValue[] = "SelectionLookupDictionary";
constexpr char kLoadedDictionariesValue[] = "LoadedDictionaries";

// Brings the language into 0..2, so that it can index the tables above; anything else becomes 0.
int Language(int uiLanguage) { return uiLanguage >= 0 && uiLanguage < 3 ? uiLanguage : 0; }

// Index 2 gives "LoadedDictionaries2". The numbers run from 0 without gaps, because readers stop
// at the first empty value.
std::string LoadedName(int index) { return kLoadedDictionariesValue + std::to_string(index); }

// Fills a choice with identifiers and their display names, keeping the shown text when the new
// list has it.
template <class Name>
void FillChoice(StripChoice& choice, const std::vector<std::u16string>& ids, Name name) {
  // Copied before the items are cleared, since the text is looked for again in the new list.
  std::u16string shown = choice.Text();
  choice.items.clear();
  choice.ids = ids;
  for (const std::u16string& id : ids) choice.items.push_back(name(id));
  // The first item is the default; it stands when SelectText does not find the old text.
  choice.selection = choice.items.empty() ? -1 : 0;
  choice.SelectText(shown);
}

// Dictionaries are matched by mangled name, not by the display name shown in the box.
int IndexByName(const std::vector<OpenDictionaryInfo>& open, const std::u16string& mangledName) {
  for (size_t i = 0; i < open.size(); ++i)
    if (open[i].mangledName == mangledName) return static_cast<int>(i);
  return -1;
}

}  // namespace

int StripChoice::Find(const std::u16string& text) const {
  auto found = std::find(items.begin(), items.end(), text);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// A text not found leaves the selection alone; callers rely on this to try one text after another.
bool StripChoice::SelectText(const std::u16string& text) {
  int found = Find(text);
  if (found < 0) return false;
  selection = found;
  return true;
}

// `item` must be 0 to 3; only the language is brought into range.
const std::u16string& SearchSetItemText(int item, int uiLanguage) {
  return kSearchSetItems[Language(uiLanguage)][item];
}

SearchStripModel::SearchStripModel(SearchStripHost& host, LookupNames& names, int uiLanguage)
    : host_(host), names_(names), uiLanguage_(Language(uiLanguage)) {}

// Each change cancels the running look-up and restarts the delay, so a burst of typing leads to
// one look-up, counted from the last key.
void SearchStripModel::NoteChange(uint32_t now) {
  lookupPending_ = true;
  lastChange_ = now;
  host_.CancelLookup();
  UpdateEnabling();
}

// An all-entries look-up runs without a word, so a text left over from another mode is dropped.
void SearchStripModel::UpdateEnabling() {
  if (ChoicesEnabled() && IsAllEntriesMode()) text_.clear();
}

void SearchStripModel::SetLookupLists(const std::vector<std::u16string>* lookupOns,
                                      const std::vector<std::u16string>* modes,
                                      const std::vector<std::u16string>* partsOfSpeech, uint32_t now,
                                      SearchSettingsStore* store) {
  host_.CancelLookup();
  lookupPending_ = true;
  lastChange_ = now;
  // One missing list empties the whole strip. `firstSetUp_` is left as it is, so the stored
  // settings wait for the first call that brings all three lists and a store.
  if (!lookupOns || !modes || !partsOfSpeech) {
    target_ = mode_ = partOfSpeech_ = dictionary_ = StripChoice();
    text_.clear();
    dictionaryCount_ = 0;
    return;
  }
  FillChoice(target_, *lookupOns, [&](const std::u16string& id) { return names_.LookupOnDisplayName(id); });
  FillChoice(mode_, *modes, [&](const std::u16string& id) { return names_.LookupModeDisplayName(id); });
  FillChoice(partOfSpeech_, *partsOfSpeech, [&](const std::u16string& id) { return names_.LookupPOSDisplayName(id); });
  text_.clear();
  FillDictionaryChoice();
  if (firstSetUp_ && store) {
    firstSetUp_ = false;
    // RestoreSettings applies the search dictionaries itself, hence the call in the other branch
    // only.
    RestoreSettings(*store, now);
  } else {
    ApplySearchDictionaries(now);
  }
  UpdateEnabling();
}

void SearchStripModel::FillDictionaryChoice() {
  // The selection is carried over by text, because positions shift as dictionaries open and close.
  std::u16string shown = dictionary_.Text();
  if (shown.empty()) shown = SearchSetItemText(kAllDictionaries, uiLanguage_);
  const std::vector<OpenDictionaryInfo> open = host_.GetDictionaries();
  dictionary_ = StripChoice();
  for (int item = 0; item < 4; ++item) dictionary_.items.push_back(SearchSetItemText(item, uiLanguage_));
  for (const OpenDictionaryInfo& info : open) dictionary_.items.push_back(info.displayName);
  // The dictionary items have no identifiers; the list is only kept as long as `items`.
  dictionary_.ids.assign(dictionary_.items.size(), std::u16string());
  dictionaryCount_ = static_cast<int>(open.size());
  if (dictionary_.SelectText(shown)) return;
  // The dictionary shown alone is gone: the last user or technical one stands in.
  dictionary_.selection = kAllDictionaries;
  // No break, so the last match wins: with a technical dictionary at 1 and a user one at 2, item 6
  // is selected.
  for (size_t i = 0; i < open.size(); ++i)
    if (open[i].kind == DictionaryKind::User || open[i].kind == DictionaryKind::Technical)
      dictionary_.selection = 4 + static_cast<int>(i);
}

// As in the two methods below, an index out of range is ignored, while choosing the same item
// again still counts as a change and leads to a new look-up.
void SearchStripModel::SelectTarget(int index, uint32_t now) {
  if (index < 0 || static_cast<size_t>(index) >= target_.items.size()) return;
  target_.selection = index;
  NoteChange(now);
}

void SearchStripModel::SelectMode(int index, uint32_t now) {
  if (index < 0 || static_cast<size_t>(index) >= mode_.items.size()) return;
  mode_.selection = index;
  NoteChange(now);
}

void SearchStripModel::SelectPartOfSpeech(int index, uint32_t now) {
  if (index < 0 || static_cast<size_t>(index) >= partOfSpeech_.items.size()) return;
  partOfSpeech_.selection = index;
  NoteChange(now);
}

void SearchStripModel::EditText(const std::u16string& text, uint32_t now) {
  if (IsAllEntriesMode()) return;
  text_ = text;
  NoteChange(now);
}

void SearchStripModel::ShowLookedUpText(const std::u16string& text) {
  // Setting both texts makes this the one put back if the user cancels the next look-up; clearing
  // the pending mark below keeps the strip from looking it up again.
  text_ = lastLookupText_ = text;
  lookupPending_ = false;
}

void SearchStripModel::PickHistory(int index, uint32_t now) {
  if (index < 0 || static_cast<size_t>(index) >= history_.size()) return;
  text_ = history_[index];
  NoteChange(now);
}

void SearchStripModel::SelectDictionaryItem(int index, uint32_t now) {
  if (index < 0 || static_cast<size_t>(index) >= dictionary_.items.size()) return;
  // Custom Search opens the chooser instead of being selected; the resulting list decides which
  // item is shown.
  if (index == kCustomSearch) {
    CustomizeSearchList(now);
    return;
  }
  dictionary_.selection = index;
  ApplySearchDictionaries(now);
}

bool SearchStripModel::Idle(uint32_t now) {
  // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32.
  if (lookupPending_ && now - lastChange_ >= kLookupDelay) {
    try {
      DoLookup(std::u16string());
    } catch (const SetCurrentEntryCancelledByUser&) {
      // The user kept the entry being edited; the text was put back.
    }
  }
  // After a cancelled look-up this is false, as DoLookup clears the mark before rethrowing, so the
  // user is not asked again on each idle call.
  return lookupPending_;
}

void SearchStripModel::DoLookup(const std::u16string& text) {
  try {
    // Comes before any change to the strip, because the user may refuse to leave the entry being
    // edited. The last looked-up text is then put back and the exception passed on to the caller.
    host_.ClearLookupResults(kDoingLookup[uiLanguage_]);
  } catch (const SetCurrentEntryCancelledByUser&) {
    text_ = lastLookupText_;
    lookupPending_ = false;
    throw;
  }
  lookupPending_ = false;
  // An empty argument means the text in the strip.
  lastLookupText_ = text.empty() ? text_ : text;
  // Cuts trailing blanks: "ab  " is erased from position 2. For a text of blanks only, npos + 1
  // wraps to 0 and everything goes.
  lastLookupText_.erase(lastLookupText_.find_last_not_of(u' ') + 1);
  text_ = lastLookupText_;
  // Without a word only All Entries can look up; in other modes the results stay cleared.
  if (lastLookupText_.empty() && !IsAllEntriesMode()) return;
  // The newest text goes first and the oldest falls off the end; a text already in the history
  // keeps its place.
  if (!lastLookupText_.empty() && std::find(history_.begin(), history_.end(), lastLookupText_) == history_.end()) {
    history_.insert(history_.begin(), lastLookupText_);
    if (history_.size() > kHistoryLength) history_.resize(kHistoryLength);
  }
  if (target_.HasSelection() && mode_.HasSelection() && partOfSpeech_.HasSelection())
    host_.StartLookup(lastLookupText_, target_.SelectedId(), mode_.SelectedId(), partOfSpeech_.SelectedId());
}

bool SearchStripModel::IsAnyPOSSelected() const {
  return partOfSpeech_.HasSelection() && partOfSpeech_.Text() == names_.LookupPOSDisplayName(u"AnyPOS");
}

void SearchStripModel::SetPartOfSpeech(const std::u16string& id) {
  // An unmatched identifier must reset the selection, as SelectText would keep the old one; the
  // next line then takes AnyPOS. An empty identifier keeps the present choice.
  if (!id.empty() && !partOfSpeech_.SelectText(names_.LookupPOSDisplayName(id))) partOfSpeech_.selection = -1;
  if (partOfSpeech_.selection < 0) partOfSpeech_.SelectText(names_.LookupPOSDisplayName(u"AnyPOS"));
}

bool SearchStripModel::SelectModeFallback() {
  return mode_.SelectText(names_.LookupModeDisplayName(u"RoughMatch")) ||
         mode_.SelectText(names_.LookupModeDisplayName(u"ExactMatch"));
}

void SearchStripModel::ShowWord(const std::u16string& text, const std::u16string& partOfSpeech,
                                const std::vector<std::u16string>& dictionaryNames, uint32_t now) {
  text_ = text;
  target_.SelectText(names_.LookupOnDisplayName(u"SourceText"));
  // The mode changes before SetSearchDictionaries, whose NoteChange would clear the text just set
  // if the strip were still on All Entries.
  SelectModeFallback();
  const std::vector<OpenDictionaryInfo> open = host_.GetDictionaries();
  std::vector<OpenDictionaryInfo> chosen;
  for (const std::u16string& name : dictionaryNames) {
    int index = IndexByName(open, name);
    if (index >= 0) chosen.push_back(open[index]);
  }
  // Names that are not open were skipped; when none is left, all open dictionaries are searched.
  SetSearchDictionaries(chosen.empty() ? open : chosen, now);
  SetPartOfSpeech(partOfSpeech);
  // Looks up at once and clears the pending mark set by the call above, so Idle does not repeat
  // it.
  DoLookup(std::u16string());
}

std::vector<OpenDictionaryInfo> SearchStripModel::GetSearchDictionaries() {
  const int item = dictionary_.selection;
  // A custom list cannot be derived from the item, so the stored one is returned. For other items
  // the list is rebuilt from the open dictionaries and stored, so that the chooser starts from it.
  if (item == kCustomSearch) return searchDictionaries_;
  std::vector<OpenDictionaryInfo> chosen;
  if (item >= 0) {
    const std::vector<OpenDictionaryInfo> open = host_.GetDictionaries();
    for (size_t i = 0; i < open.size(); ++i) {
      // Item 6 takes only open[2]; with no selection the list stays empty.
      bool take =
          item == kAllDictionaries || (item == kTechnicalDictionaries && open[i].kind == DictionaryKind::Technical) ||
          (item == kUserDictionaries && open[i].kind == DictionaryKind::User) || item == 4 + static_cast<int>(i);
      if (take) chosen.push_back(open[i]);
    }
  }
  searchDictionaries_ = chosen;
  return chosen;
}

std::vector<std::u16string> SearchStripModel::GetSearchDictionaryNames() {
  std::vector<std::u16string> names;
  for (const OpenDictionaryInfo& info : GetSearchDictionaries()) names.push_back(info.mangledName);
  return names;
}

void SearchStripModel::ApplySearchDictionaries(uint32_t now) {
  NoteChange(now);
  host_.SetSearchDictionaries(GetSearchDictionaryNames());
}

void SearchStripModel::SetSearchDictionaries(const std::vector<OpenDictionaryInfo>& list, uint32_t now) {
  // Stored first, because GetSearchDictionaries returns this list when the item turns out to be
  // Custom Search.
  searchDictionaries_ = list;
  const std::vector<OpenDictionaryInfo> open = host_.GetDictionaries();
  int item = kCustomSearch;
  // Only the counts are compared, so `list` must come from the open dictionaries without repeats.
  // With a single dictionary open, a list of one shows as All Dictionaries.
  if (list.size() == open.size()) {
    item = kAllDictionaries;
  } else if (list.size() == 1) {
    int index = IndexByName(open, list[0].mangledName);
    item = index < 0 ? -1 : 4 + index;
  } else if (!list.empty()) {
    DictionaryKind kind = list[0].kind;
    bool oneKind = std::all_of(list.begin(), list.end(), [&](const OpenDictionaryInfo& d) { return d.kind == kind; });
    auto openOfKind =
        std::count_if(open.begin(), open.end(), [&](const OpenDictionaryInfo& d) { return d.kind == kind; });
    // With five open, two of them technical, both together select Technical Dictionaries; one of
    // them with a user dictionary stays Custom Search.
    if (oneKind && static_cast<size_t>(openOfKind) == list.size()) {
      if (kind == DictionaryKind::User) item = kUserDictionaries;
      if (kind == DictionaryKind::Technical) item = kTechnicalDictionaries;
    }
  }
  dictionary_.selection = item;
  ApplySearchDictionaries(now);
}

void SearchStripModel::CustomizeSearchList(uint32_t now) {
  const std::vector<OpenDictionaryInfo> before = GetSearchDictionaries();
  auto chosen = host_.ChooseSearchDictionaries(host_.GetDictionaries(), before);
  // Cancelling the chooser applies the previous list again, which also schedules a new look-up.
  SetSearchDictionaries(chosen ? *chosen : before, now);
}

void SearchStripModel::SaveSettings(SearchSettingsStore& store) {
  store.Write(kLookupOnValue, target_.Text());
  store.Write(kLookupModeValue, mode_.Text());
  const std::vector<OpenDictionaryInfo> open = host_.GetDictionaries();
  const int item = dictionary_.selection;
  // A single dictionary is stored by its mangled name, a fixed item by its text.
  store.Write(kLookupDictionaryValue,
              item >= 4 && item - 4 < static_cast<int>(open.size()) ? open[item - 4].mangledName : dictionary_.Text());
  // The old names go first: after three dictionaries and now one, numbers 1 and 2 would otherwise
  // be opened again next time.
  for (int index = 0; !store.Read(LoadedName(index)).empty(); ++index) store.Delete(LoadedName(index));
  for (size_t i = 0; i < open.size(); ++i) store.Write(LoadedName(static_cast<int>(i)), open[i].mangledName);
}

void SearchStripModel::RestoreSettings(SearchSettingsStore& store, uint32_t now) {
  const std::u16string lookupOn = store.Read(kLookupOnValue);
  const std::u16string mode = store.Read(kLookupModeValue);
  const std::u16string dictionary = store.Read(kLookupDictionaryValue);
  std::vector<std::u16string> loaded;
  for (int index = 0;; ++index) {
    std::u16string name = store.Read(LoadedName(index));
    if (name.empty()) break;
    loaded.push_back(std::move(name));
  }
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (i == 0)
      host_.OpenDictionary(loaded[i]);
    else
      host_.AddDictionary(loaded[i]);
  }
  // The box must list the newly opened dictionaries before an item of 4 + index can be selected.
  if (!loaded.empty()) FillDictionaryChoice();
  if (!dictionary.empty()) {
    int item = kAllDictionaries;
    bool fixed = false;
    for (int fixedItem = 0; fixedItem < 4; ++fixedItem) {
      if (dictionary == SearchSetItemText(fixedItem, uiLanguage_)) {
        // The custom list itself is not stored, so Custom Search comes back as All Dictionaries.
        item = fixedItem == kCustomSearch ? kAllDictionaries : fixedItem;
        fixed = true;
      }
    }
    if (!fixed) {
      int index = IndexByName(host_.GetDictionaries(), dictionary);
      // A dictionary that is not open now falls back to all.
      item = index < 0 ? kAllDictionaries : 4 + index;
    }
    dictionary_.selection = item;
  }
  // Marks a look-up as pending; the target and mode set below still count, since DoLookup reads
  // them only when the delay is over.
  ApplySearchDictionaries(now);
  if (!lookupOn.empty()) target_.SelectText(lookupOn);
  if (mode.empty()) {
    SelectModeFallback();
  } else if (mode_.SelectText(mode) && dictionary_.selection == kAllDictionaries && IsAllEntriesMode()) {
    // All Entries over every dictionary would list them all: a look-up by word instead.
    if (!SelectModeFallback()) mode_.selection = 0;
  }
  // The mode may have changed without NoteChange, so the text is brought in line here.
  UpdateEnabling();
}
