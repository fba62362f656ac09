// The look-up panes shown alone, as the panes demo and the dump test show them: the entry list
// over a fixed look-up (headings, merged lines, a collapsed heading, a selection and a line too
// long for the pane), the search strip over a fixed vocabulary and four dictionaries, the dialog
// "Dictionaries to Search", and three learning sliders. Each stands in a dialog of a fixed client
// size: window managers that fill the screen with frames leave dialogs at their size, so a dump
// is the same on any display.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "dictworkbench/panes/tests/pane_fakes.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "dictworkbench/panes/wx_search_dictionaries_dialog.h"
#include "dictworkbench/panes/wx_selection_pane.h"

namespace pane_testing {

// The names ShowPane knows.
inline const std::vector<std::string>& ShownPanes() {
  static const std::vector<std::string> names{"list", "search", "dialog810", "slider"};
  return names;
}

inline wxDialog* PaneHost(const char* title, const wxSize& client) {
  auto* host = new wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  host->SetClientSize(client);
  return host;
}

inline wxWindow* ShowEntryList(MainWindowPort& port) {
  wxDialog* host = PaneHost("Entry list", wxSize(300, 220));
  auto* list = new DictionaryEntryList(host, port, std::make_unique<FixedHost>());
  list->SetSize(host->GetClientSize());
  const std::pair<const char16_t*, const char16_t*> results[] = {
      {u"bank (n)", u"銀行"},
      {u"bank (n)", u"土手"},
      {u"bank (v)", u"預金する"},
      {u"apple (n)", u"りんご"},
      {u"Apple (n)", u"アップル社"},
      {u"apple (n)", u"りんご"},
      {u"banker (n)", u"銀行家、特に投資銀行で大きな取引をまとめる人"}};
  for (const auto& [label, translation] : results) {
    CachedEntryRef record = CachedEntryRef::Make(nullptr);
    record->title = label;
    record->translationText = translation;
    list->AddLookupResult(record);
  }
  list->Model().ToggleGroup(0);  // "Apple (n)" collapsed
  list->Model().Select(4, -1, 0, true);
  list->Model().Select(7, -1, kSelectControl, true);
  list->SetFocus();
  list->PanelActivated();
  host->Show();
  return host;
}

inline wxWindow* ShowSearchStrip(SearchStripHost& strip) {
  static const std::vector<std::u16string> targets{u"SourceText", u"TranslationText", u"AnyText"};
  static const std::vector<std::u16string> modes{u"ExactMatch", u"StartsWith", u"EndsWith", u"RoughMatch",
                                                 u"AllEntries"};
  static const std::vector<std::u16string> poses{u"AnyPOS", u"Noun", u"Verb", u"Adjective", u"Adverb"};
  // The main window's first width.
  wxDialog* host = PaneHost("Search", wxSize(600, 40));
  auto* pane = new SelectionPane(host, strip, CurrentUILanguage());
  pane->SetSize(host->GetClientSize());
  pane->SetLookupLists(&targets, &modes, &poses);
  host->Show();
  return host;
}

inline wxWindow* ShowSearchDictionaries(const std::vector<OpenDictionaryInfo>& open) {
  auto* dialog = new CustomizeSearchListDialog(nullptr, open, {open[1], open[3]});
  dialog->Show();
  return dialog;
}

inline wxWindow* ShowLearningSliders() {
  wxDialog* host = PaneHost("Learning", wxSize(220, 100));
  auto* one = new LearningControl(host, wxID_ANY, wxPoint(10, 10), wxSize(200, 22));
  one->SetValues({{u"Verb Base Form", 0.25f}});
  one->SetDefaultValue(0.0f);
  auto* several = new ButtonBackgroundLearningControl(host, wxID_ANY, wxPoint(10, 40), wxSize(200, 22));
  several->SetValues({{u"Past", -1.0f}, {u"Plural", 0.6f}, {u"Singular", kUnknownLearning}});
  auto* none = new LearningControl(host, wxID_ANY, wxPoint(10, 70), wxSize(200, 22));
  none->SetValues({{u"Past", kUnknownLearning}});
  none->Enable(false);
  host->Show();
  return host;
}

// The shown top-level window of pane `name` (one of ShownPanes), null for another name.
inline wxWindow* ShowPane(const std::string& name, MainWindowPort& port, FakeStripHost& strip) {
  if (name == "list") return ShowEntryList(port);
  if (name == "search") return ShowSearchStrip(strip);
  if (name == "dialog810") return ShowSearchDictionaries(strip.open);
  if (name == "slider") return ShowLearningSliders();
  return nullptr;
}

}  // namespace pane_testing
