// The main window's side of the automation object: host preferences, the dictionaries searched,
// look-ups asked for by other programs and their edit-or-add requests.
#include <algorithm>
#include <filesystem>

#include "appframework/wx_app_base.h"
#include "client/ui_language.h"
#include "comdata/dictionary_locators.h"
#include "dictworkbench/cached_entry.h"
#include "dictworkbench/workbench_labels.h"
#include "dictworkbench/wx_main_window.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/run_program.h"

namespace {

// Compares whole strings exactly, so names that differ only in case count as different.
bool Contains(const std::vector<std::u16string>& names, const std::u16string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Meant to run before BringUpDictionaries on the new window, which consumes the file name,
// preferences, engine name and look-up text copied here.
void MainWindow::TakeSettingsFrom(MainWindow& old) {
  madeByProgram_ = old.madeByProgram_;
  // Goes through the method rather than the field, because a created window refreshes its
  // rectangle from the screen there.
  automationWindowRect_ = old.AutomationWindowRect();
  titleSuffix_ = old.titleSuffix_;
  preferencesFile_.SetRegistryPath(old.preferencesFile_.Company(), old.preferencesFile_.Application(),
                                   old.preferencesFile_.Section());
  showToolBar_ = old.showToolBar_;
  showStatusBar_ = old.showStatusBar_;
  showContextMenu_ = old.showContextMenu_;
  showMenuBar_ = old.showMenuBar_;
  showSystemMenu_ = old.showSystemMenu_;
  helpFilePath_ = old.helpFilePath_;
  restoreSearchChoices_ = old.restoreSearchChoices_;
  // The new window comes up over the same dictionaries.
  if (!old.fileOpenedAlone_.empty() && (old.finder_ || !old.created_)) {
    fileOpenedAlone_ = old.fileOpenedAlone_;
  } else {
    // For a created window this is the driver's current preferences object, otherwise the one
    // still held. The engine name is only the fallback when neither exists.
    heldPreferences_ = old.GetTranslationPreferences();
    if (!heldPreferences_ && !old.currentEngineName_.empty()) currentEngineName_ = old.currentEngineName_;
  }
  driver_.SetRequestedLookupText(old.driver_.RequestedLookupText());
}

// The sources are tried in order of strength: a file opened alone, then held preferences, then an
// engine name. Only the first one present is used, and a window made by a program gets no default
// engine.
void MainWindow::BringUpDictionaries() {
  if (!fileOpenedAlone_.empty()) {
    std::u16string path;
    // The swap empties the member before the file is opened, so the request is used up once and a
    // later call does not repeat it.
    path.swap(fileOpenedAlone_);
    OpenDictionaryFileAlone(path);
  } else if (heldPreferences_) {
    restoreSearchChoices_ = false;
    // Moving the pointer out leaves heldPreferences_ empty. The window has to be created by now,
    // or SetTranslationPreferences would merely put the object back on hold.
    zr::ComPtr<IDispatch> preferences = std::move(heldPreferences_);
    try {
      SetTranslationPreferences(preferences);
    } catch (const zr::ComError&) {
      // The engine refused them: the notice shows and the user opens dictionaries by hand.
    }
  } else if (!madeByProgram_) {
    // The program's own window takes its last engine through the document road.
    std::string engine = currentEngineName_;
    if (engine.empty()) engine = preferencesFile_.ReadText("DefaultEngine");
    if (!engine.empty()) SwitchEngine(engine);
  }
  // Runs after the dictionaries are up, so a text asked for before the window existed, or carried
  // over from the old window, is looked up now. The empty dictionary name leaves the selection as
  // it is.
  const std::u16string requested = driver_.RequestedLookupText();
  if (!requested.empty()) LookupTextIn(requested, std::u16string(), std::u16string());
}

zr::ComPtr<IDispatch> MainWindow::GetTranslationPreferences() {
  if (!created_) return heldPreferences_;
  return zr::ComPtr<IDispatch>(driver_.CurrentPreferences());
}

// Before creation the object is only held for BringUpDictionaries, and null clears what was held.
// After creation null changes nothing except that the file opened alone is forgotten.
void MainWindow::SetTranslationPreferences(zr::ComPtr<IDispatch> preferences) {
  fileOpenedAlone_.clear();
  if (!created_) {
    heldPreferences_ = std::move(preferences);
    return;
  }
  if (!preferences) return;
  const std::vector<std::u16string> open = GetOpenDictionaryNames(false);
  EngineDictionaryPreferences names(preferences);
  const std::vector<std::u16string> wanted = DictionaryNamesOf(names);
  // Order does not matter: with A and B open, a request for B and A returns here and keeps the
  // current connection, while A and C goes on. Without a finder nothing is connected yet, so even
  // equal lists go on.
  if (finder_ && open.size() == wanted.size() &&
      std::all_of(open.begin(), open.end(), [&](const std::u16string& name) { return Contains(wanted, name); }))
    return;
  const std::string engineName = EngineNameForPreferences(preferences.Get());
  EngineSpecificationRef spec;
  {
    TranslationEngineLocatorRef locator;
    spec = locator.GetEngineSpecification(engineName);
  }
  // Thrown before suite_ and currentEngineName_ change, so an unknown engine leaves the present
  // one in place. BringUpDictionaries catches this error; other callers have to expect it.
  if (spec.Empty()) throw zr::ComError(E_INVALIDARG);
  suite_.Adopt(TranslationEngineObjectSuite(spec));
  currentEngineName_ = engineName;
  ConnectBrowsing(preferences.Get());
}

// Pass false to get mangled names, the form that SetSelectedDictionaries and LookupText compare
// with. Display names will not do for that.
std::vector<std::u16string> MainWindow::GetSelectedDictionaryNames(bool displayNames) {
  std::vector<std::u16string> names;
  if (!created_) return names;
  for (const OpenDictionaryInfo& record : GetDictionaries())
    if (record.browsed) names.push_back(displayNames ? record.displayName : record.mangledName);
  return names;
}

// Names that are not open are dropped, and the rest follow the order of the open dictionaries.
// With A, B and C open, asking for C, X and A keeps A and C. An empty list means all or none,
// depending on selectAllWhenEmpty.
void MainWindow::SetSelectedDictionaries(const std::vector<std::u16string>& names, bool selectAllWhenEmpty) {
  if (!created_ || !finder_) return;
  const std::vector<OpenDictionaryInfo> records = GetDictionaries();
  std::vector<std::u16string> kept;
  for (const OpenDictionaryInfo& record : records)
    if (names.empty() ? selectAllWhenEmpty : Contains(names, record.mangledName)) kept.push_back(record.mangledName);
  std::shared_ptr<WorkbenchBrowsing> current;
  // The full set reuses the finder itself; only a true subset needs a browsing object of its own.
  if (!kept.empty() && kept.size() == records.size()) {
    current = finder_;
  } else if (!kept.empty()) {
    auto finder = zr::QueryAs<IDictionaryBrowsingFinder>(suite_.GetEngine().Get());
    // The subset object is made from a clone, so the driver's current preferences object is not
    // the one handed over.
    zr::ComPtr<IDispatch> copy = ClonePreferences(driver_.CurrentPreferences());
    current = std::make_shared<EngineBrowsing>(LookupDriver::MakeBrowsingObjectFor(kept, finder.Get(), copy.Get()));
  }
  // No dictionary chosen: look-ups find nothing until the next choice.
  std::shared_ptr<WorkbenchBrowsing> finderSource = finder_;
  SetBrowsingSource(finderSource, current);
}

void MainWindow::LookupText(const std::u16string& text, const std::u16string& partOfSpeech,
                            const std::vector<std::u16string>& dictionaries) {
  // Stored before the early return, so a look-up requested too soon is remembered until
  // BringUpDictionaries picks it up.
  driver_.SetRequestedLookupText(text);
  if (!created_ || !searchPane_) return;
  std::vector<std::u16string> named;
  for (const std::u16string& name : dictionaries)
    if (!name.empty()) named.push_back(name);
  // Empty names were filtered out above, so a list holding only empty strings keeps the present
  // selection. The comparison respects order, so the same names in another order are simply
  // selected again.
  if (!named.empty() && named != GetSelectedDictionaryNames(false)) SetSelectedDictionaries(named, false);
  searchPane_->ShowLookedUpText(text);
  ClearResults(kOperationDoingLookup.Pick());
  // Set again after the pane and the results have been updated, so the driver holds this text when
  // the look-up starts, whatever those calls did to it.
  driver_.SetRequestedLookupText(text);
  StartLookup(text, u"SourceText", u"ExactMatch", partOfSpeech.empty() ? u"AnyPOS" : partOfSpeech);
}

void MainWindow::LookupTextIn(const std::u16string& text, const std::u16string& partOfSpeech,
                              const std::u16string& dictionary) {
  LookupText(text, partOfSpeech, {dictionary});
}

// Settles request.sourceDictionary and copies that dictionary's display name and modifiable flag
// into the existing template record, if there is one. It returns false only when requireMatch is
// set and no candidate fits. targetDictionary is left alone, so callers set it themselves.
bool MainWindow::ChooseTargetDictionary(EditOrAddRequest& request, bool anyDictionary, bool requireMatch) {
  if (preferencesFile_.ReadBool("AutoMaximizeEditorPanelOnNewEntry", true)) SetEditorMaximized(requireMatch);
  const std::vector<std::u16string> candidates =
      anyDictionary ? GetOpenDictionaryNames(false) : GetUserDictionaryNames(false);
  bool chosen = false;
  if (!candidates.empty()) {
    // An empty name takes the first candidate if a match is required or there is just one. With
    // two candidates and no match required, the name stays empty, the template describes the first
    // candidate and the result is still true.
    if (request.sourceDictionary.empty() && (requireMatch || candidates.size() == 1)) {
      request.sourceDictionary = candidates.front();
      chosen = true;
    } else {
      chosen = Contains(candidates, request.sourceDictionary);
    }
  }
  auto copyFrom = [&](const std::u16string& name) {
    OpenDictionaryInfo info;
    if (!request.templateRecord || !openDictionaries_.Find(name, info)) return;
    request.templateRecord->dictionaryDisplayName = info.displayName;
    request.templateRecord->dictionaryModifiable = info.modifiable;
  };
  if (chosen) {
    copyFrom(request.sourceDictionary);
    return true;
  }
  if (!candidates.empty()) copyFrom(candidates.front());
  return !requireMatch;
}

void MainWindow::EditOrAddWord(const std::u16string& word, const std::u16string& dictionary) {
  std::u16string name = dictionary;
  // No name: the first user dictionary of the preferences; with none, nothing new is made.
  if (name.empty()) {
    try {
      EngineDictionaryPreferences preferences{zr::ComPtr<IDispatch>(driver_.CurrentPreferences())};
      for (const std::u16string& candidate : preferences.GetDictionaryNames())
        if (preferences.IsUserDictionaryName(candidate)) {
          name = candidate;
          break;
        }
    } catch (const zr::ComError&) {
      // No list to read: no default dictionary.
    }
  }
  RequestEntryFromTexts(!name.empty(), word, std::u16string(), name);
  // Has to follow the call, because BeginEditOrAdd sets this flag from createIfAbsent, which is
  // false when no name was found.
  addingNewEntry_ = true;
}

void MainWindow::EditOrAddEntryEx(bool createIfAbsent, const std::u16string& source, const std::u16string& translation,
                                  const std::u16string& dictionary) {
  RequestEntryFromTexts(createIfAbsent, source, translation, dictionary);
}

// Returns the driver's own request by reference, so callers fill it in place. It is already
// pending, and a caller that gives up must clear that flag. The template record and dictionary
// names of the previous request are still there.
EditOrAddRequest& MainWindow::BeginEditOrAdd(bool createIfAbsent) {
  // The user is asked about unsaved changes before the template replaces them.
  skipSavePrompt_ = false;
  addingNewEntry_ = createIfAbsent;
  driver_.CancelLookup();
  EditOrAddRequest& request = driver_.Request();
  request.pending = true;
  request.createIfAbsent = createIfAbsent;
  request.keepEntry = false;
  return request;
}

void MainWindow::RequestEntryFromTexts(bool createIfAbsent, const std::u16string& source,
                                       const std::u16string& translation, const std::u16string& name) {
  EditOrAddRequest& request = BeginEditOrAdd(createIfAbsent);
  request.sourceDictionary = request.targetDictionary = name;
  if (!ChooseTargetDictionary(request, false, true)) {
    request.pending = false;
    return;
  }
  auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(driver_.CurrentBrowsingObject());
  if (!editing) {
    request.pending = false;
    return;
  }
  zr::ComPtr<IDispatch> entry;
  zr::ThrowIfFailed(editing->NewEntry(entry.GetAddressOf()));
  // ChooseTargetDictionary wrote these values into the old template, which is about to be
  // replaced, so they are saved and carried over to the new record.
  const std::u16string displayName = request.templateRecord ? request.templateRecord->dictionaryDisplayName : u"";
  const bool modifiable = request.templateRecord && request.templateRecord->dictionaryModifiable;
  request.templateRecord = CachedEntryRef::Make(entry);
  request.templateRecord->dictionaryDisplayName = displayName;
  request.templateRecord->dictionaryModifiable = modifiable;
  request.templateRecord->sourceText = source;
  request.templateRecord->translationText = translation;
  // Comes last, when the pending request is complete. It also narrows the selection to the chosen
  // dictionary.
  LookupTextIn(source, std::u16string(), request.sourceDictionary);
}

void MainWindow::EditOrAddEntryObject(IUnknown* entry, std::u16string sourceDictionary,
                                      const std::u16string& targetDictionary, bool createIfAbsent) {
  EditOrAddRequest& request = BeginEditOrAdd(createIfAbsent);
  auto lookupEntry = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  if (lookupEntry && sourceDictionary.empty()) {
    zr::Bstr name;
    if (SUCCEEDED(lookupEntry->get_dictionaryName(name.ReleaseAndGetAddressOf()))) sourceDictionary = name.Text();
  }
  const std::vector<std::u16string> open = GetOpenDictionaryNames(false);
  // A dictionary that is not open cannot be searched, so its name is dropped and
  // ChooseTargetDictionary may pick another.
  if (!Contains(open, sourceDictionary)) sourceDictionary.clear();
  request.sourceDictionary = sourceDictionary;
  request.targetDictionary = targetDictionary;
  // Only adding within one dictionary is limited to user dictionaries. Adding from A to U, or
  // editing without creating, accepts any open dictionary as the source.
  const bool anyDictionary = !createIfAbsent || request.sourceDictionary != request.targetDictionary;
  if (!ChooseTargetDictionary(request, anyDictionary, createIfAbsent)) {
    request.pending = false;
    return;
  }
  const std::u16string keptDisplayName = request.templateRecord ? request.templateRecord->dictionaryDisplayName : u"";
  request.templateRecord = CachedEntryRef::Make(zr::QueryAs<IDispatch>(entry));
  ::FillCachedEntry(
      request.templateRecord, true, driver_.Schema(),
      [this](const std::u16string& name, OpenDictionaryInfo& out) {
        // The list of open dictionaries is ensured before the search, since the name is looked up
        // in it.
        openDictionaries_.Ensure(finder_.get(), current_.get());
        return openDictionaries_.Find(name, out);
      },
      CurrentUILanguage());
  // Filling the record may leave the display name empty; a new entry then takes the one saved from
  // the previous template.
  if (createIfAbsent && request.templateRecord->dictionaryDisplayName.empty())
    request.templateRecord->dictionaryDisplayName = keptDisplayName;
  std::vector<std::u16string> dictionaries;
  // With source A and target U both are searched; with A for both, A is listed once. Without a
  // source, all open dictionaries are searched.
  if (!request.sourceDictionary.empty()) {
    dictionaries.push_back(request.sourceDictionary);
    if (!request.targetDictionary.empty() && request.targetDictionary != request.sourceDictionary)
      dictionaries.push_back(request.targetDictionary);
  } else {
    dictionaries = open;
  }
  LookupText(request.templateRecord->sourceText, u"AnyPOS", dictionaries);
}

// Unlike the other requests, this one bypasses BeginEditOrAdd, so skipSavePrompt_ and
// addingNewEntry_ keep their values, and keepEntry is set. It shows the entry's text in the search
// pane but starts no look-up.
void MainWindow::EditEntryFromEditor(IUnknown* entry, std::u16string dictionary) {
  driver_.CancelLookup();
  EditOrAddRequest& request = driver_.Request();
  request.pending = true;
  request.createIfAbsent = true;
  request.keepEntry = true;
  // Without an entry there is nothing to show: the request goes.
  if (!entry) {
    request.pending = false;
    return;
  }
  auto lookupEntry = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  if (lookupEntry && dictionary.empty()) {
    zr::Bstr name;
    if (SUCCEEDED(lookupEntry->get_dictionaryName(name.ReleaseAndGetAddressOf()))) dictionary = name.Text();
  }
  request.sourceDictionary = request.targetDictionary = dictionary;
  if (!ChooseTargetDictionary(request, true, false)) {
    request.pending = false;
    return;
  }
  request.templateRecord = CachedEntryRef::Make(zr::QueryAs<IDispatch>(entry));
  FillCachedEntry(request.templateRecord);
  if (searchPane_) {
    searchPane_->SetPartOfSpeech(std::u16string());
    searchPane_->ShowLookedUpText(request.templateRecord->sourceText);
  }
}

RECT MainWindow::AutomationWindowRect() {
  if (created_) {
    const wxRect rect = GetScreenRect();
    // Turns position and size into edges: a window at 100, 50 sized 800 by 600 gives 100, 50, 900,
    // 650. Before creation the stored rectangle is returned unchanged.
    automationWindowRect_ = RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  }
  return automationWindowRect_;
}

void MainWindow::OpenHelp() {
  // A client's help file opens only when it is an existing regular file.
  if (!helpFilePath_.empty()) {
    std::error_code error;
    // The error_code overload reports a bad path as false instead of throwing. A path that is set
    // but unusable opens nothing, not even the program's own help.
    if (std::filesystem::is_regular_file(helpFilePath_, error)) zr::ui::OpenWithDesktop(helpFilePath_);
    return;
  }
  OpenProgramHelp();
}
