// The search strip's window: the combo boxes, their layout and enabling, and the delayed
// look-up.
#include "dictworkbench/panes/wx_selection_pane.h"

#include <algorithm>
#include <chrono>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "appframework/wx_combo_box.h"
#include "appframework/wx_language_fonts.h"
#include "appframework/wx_text_field.h"
#include "comdata/variant_arrays.h"
#include "dictworkbench/panes/search_strip_layout.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/code_pages.h"

namespace {

// Keeps five combo boxes in step with the strip's model, which holds the choices and the pending
// look-up. A user's change goes from the event handler into the model, then Sync writes the
// model's state back to the boxes and Wake arms a one-shot timer if a look-up is pending. When the
// timer fires, the model gets its idle call and the same two steps follow. Calls from the program
// also change the model first and then Sync, so the boxes are never the place where state is
// decided.
constexpr long kDropDownList = kComboKindBits;

// Reads one of the browsing object's supported lists.
std::vector<std::u16string> ReadList(IDictionaryBrowsing_Lookup* lookup,
                                     HRESULT (IDictionaryBrowsing_Lookup::*get)(VARIANT*)) {
  VARIANT names;
  VariantInit(&names);
  // One HRESULT carries the outcome of both the call and the conversion, so the VARIANT is cleared
  // on either path before a failure is thrown.
  HRESULT hr = (lookup->*get)(&names);
  std::vector<std::u16string> list;
  if (SUCCEEDED(hr)) hr = ReadBstrArray(names, list);
  VariantClear(&names);
  if (FAILED(hr)) throw zr::ComError(hr);
  return list;
}

// Puts the choice's items and selection into the box when they differ.
void ShowChoice(ComboBox_Led* box, const StripChoice& choice) {
  // Sync runs after each keystroke, so the items are compared first and the box is refilled only
  // on a difference.
  bool same = box->GetCount() == static_cast<int>(choice.items.size());
  for (int i = 0; same && i < box->GetCount(); ++i) same = box->GetItemText(i) == choice.items[i];
  if (!same) {
    box->RemoveAllItems();
    for (const std::u16string& item : choice.items) box->AppendItem(item);
  }
  // After a refill the selection is set even if its index agrees, because the old index referred
  // to the removed items.
  if (box->GetCurSel() != choice.selection || !same) box->SetCurSel(choice.selection);
}

}  // namespace

// The model is handed `names_`, so that member must stay declared before `model_`. The timer names
// this window as its owner, which is how its events reach OnIdleTimer.
SelectionPane::SelectionPane(wxWindow* parent, SearchStripHost& owner, int uiLanguage)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 44)),
      names_(uiLanguage),
      model_(owner, names_, uiLanguage),
      idleTimer_(this) {
  SetName("SelectionPane");
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Created in this order, so that Tab goes from the target to the mode, the text, the part of
  // speech and the dictionaries.
  target_ = new ComboBox_Led(this, kLookupOnChoice, wxDefaultPosition, wxSize(100, kControlHeight), kDropDownList);
  mode_ = new ComboBox_Led(this, kLookupModeChoice, wxDefaultPosition, wxSize(100, kControlHeight), kDropDownList);
  text_ = new ComboBox_Led(this, kLookupTextChoice, wxDefaultPosition, wxSize(100, kControlHeight));
  partOfSpeech_ =
      new ComboBox_Led(this, kPartOfSpeechChoice, wxDefaultPosition, wxSize(100, kControlHeight), kDropDownList);
  dictionary_ =
      new ComboBox_Led(this, kDictionaryChoice, wxDefaultPosition, wxSize(100, kControlHeight), kDropDownList);
  text_->SetTextEditable(true);
  Bind(wxEVT_COMBOBOX, &SelectionPane::OnChoice, this);
  Bind(wxEVT_TEXT, &SelectionPane::OnText, this, kLookupTextChoice);
  Bind(wxEVT_TIMER, &SelectionPane::OnIdleTimer, this);
  Bind(wxEVT_PAINT, &SelectionPane::OnPaint, this);
  // Skipping the event lets the default size handling run as well.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Layout();
    event.Skip();
  });
  UpdateTextLanguage();
  Sync();
}

uint32_t SelectionPane::TickCount() {
  using namespace std::chrono;
  // The steady clock keeps the delay unaffected when the system time is set. The cast to 32 bits
  // wraps after about 49.7 days, so a reading has meaning only relative to another one close to
  // it.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ComboBox_Led* SelectionPane::Choice(SelectionPaneControl id) const {
  switch (id) {
    case kLookupOnChoice: return target_;
    case kLookupTextChoice: return text_;
    case kLookupModeChoice: return mode_;
    case kPartOfSpeechChoice: return partOfSpeech_;
    case kDictionaryChoice: return dictionary_;
  }
  // Reached for an id outside the enumeration; OnChoice casts event ids unchecked and relies on
  // this null.
  return nullptr;
}

void SelectionPane::SetBrowsingObject(IDispatch* browsing, SearchSettingsStore* store) {
  zr::ComPtr<IDictionaryBrowsing_Lookup> lookup;
  if (browsing) browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, lookup.ReleaseAndGetVoidAddress());
  // Covers both a null object and one that does not offer the interface, since `lookup` stays
  // empty in either case.
  if (!lookup) {
    SetLookupLists(nullptr, nullptr, nullptr, store);
    return;
  }
  // The three lists are read before the model is touched, so a read that throws leaves the strip
  // as it was.
  const std::vector<std::u16string> targets =
      ReadList(lookup.Get(), &IDictionaryBrowsing_Lookup::get_SupportedLookupOns);
  const std::vector<std::u16string> modes =
      ReadList(lookup.Get(), &IDictionaryBrowsing_Lookup::get_SupportedLookupModes);
  const std::vector<std::u16string> poses =
      ReadList(lookup.Get(), &IDictionaryBrowsing_Lookup::get_SupportedLookupPOSes);
  SetLookupLists(&targets, &modes, &poses, store);
}

void SelectionPane::SetLookupLists(const std::vector<std::u16string>* lookupOns,
                                   const std::vector<std::u16string>* modes,
                                   const std::vector<std::u16string>* partsOfSpeech, SearchSettingsStore* store) {
  model_.SetLookupLists(lookupOns, modes, partsOfSpeech, TickCount(), store);
  // Must follow the model call, because the selected target decides the language of the text
  // field.
  UpdateTextLanguage();
  Sync();
  Layout();
  if (model_.TextEnabled()) text_->TextField()->SetFocus();
  Wake();
}

void SelectionPane::SetFonts(const LOGFONTA& font, const std::string& sourceLanguage,
                             const std::string& translationLanguage) {
  sourceLanguage_ = sourceLanguage;
  translationLanguage_ = translationLanguage;
  const wxFont shown = FontOfLogFont(font);
  SetFont(shown);
  for (ComboBox_Led* box : {target_, mode_, partOfSpeech_, dictionary_}) {
    box->SetFont(shown);
    box->TextField()->SetDefaultLogFont(font);
  }
  // Forgetting the shown language makes the comparison in UpdateTextLanguage fail, so the text
  // field is set up again even when the language's name has not changed.
  textLanguage_.clear();
  UpdateTextLanguage();
  Layout();
}

void SelectionPane::UpdateTextLanguage() {
  // With the initial languages, the target "TranslationText" gives "Japanese" and any other target
  // gives "English".
  const std::string& language =
      model_.Target().SelectedId() == u"TranslationText" ? translationLanguage_ : sourceLanguage_;
  if (language == textLanguage_) return;
  textLanguage_ = language;
  text_->SetLanguage(zr::Utf8ToUtf16(language));
}

// The boxes are synced on failure too, since the model may have changed before it threw; the bare
// `throw` then passes the same exception on to the caller.
void SelectionPane::DoLookup(const std::u16string& text) {
  try {
    model_.DoLookup(text);
  } catch (...) {
    Sync();
    throw;
  }
  Sync();
}

void SelectionPane::ShowWord(const std::u16string& text, const std::u16string& partOfSpeech,
                             const std::vector<std::u16string>& dictionaryNames) {
  model_.ShowWord(text, partOfSpeech, dictionaryNames, TickCount());
  UpdateTextLanguage();
  Sync();
}

void SelectionPane::SetPartOfSpeech(const std::u16string& id) {
  model_.SetPartOfSpeech(id);
  Sync();
}

void SelectionPane::ShowLookedUpText(const std::u16string& text) {
  model_.ShowLookedUpText(text);
  Sync();
}

void SelectionPane::CustomizeSearchList() {
  model_.CustomizeSearchList(TickCount());
  Sync();
}

void SelectionPane::SetSearchDictionaries(const std::vector<OpenDictionaryInfo>& list) {
  model_.SetSearchDictionaries(list, TickCount());
  Sync();
  // The new set may leave a look-up pending, and without a timer nothing would start it.
  Wake();
}

void SelectionPane::Sync() {
  // While this is set, OnChoice and OnText return at once, so events raised by filling the boxes
  // do not come back to the model as the user's changes.
  syncing_ = true;
  ShowChoice(target_, model_.Target());
  ShowChoice(mode_, model_.Mode());
  ShowChoice(partOfSpeech_, model_.PartOfSpeech());
  ShowChoice(dictionary_, model_.Dictionary());
  const std::vector<std::u16string>& history = model_.History();
  bool sameHistory = text_->GetCount() == static_cast<int>(history.size());
  for (int i = 0; sameHistory && i < text_->GetCount(); ++i) sameHistory = text_->GetItemText(i) == history[i];
  if (!sameHistory) {
    // The field's text is carried across the refill, so that the comparison with the model's text
    // below sees what the field held before.
    const std::u16string kept = text_->GetText();
    text_->RemoveAllItems();
    for (const std::u16string& item : history) text_->AppendItem(item);
    text_->SetText(kept);
  }
  if (text_->GetText() != model_.Text()) text_->SetText(model_.Text());
  // Two separate switches: the target and the text follow TextEnabled, the other three boxes
  // follow ChoicesEnabled.
  const bool choices = model_.ChoicesEnabled(), typing = model_.TextEnabled();
  for (ComboBox_Led* box : {mode_, partOfSpeech_, dictionary_})
    if (box->IsEnabled() != choices) box->Enable(choices);
  for (ComboBox_Led* box : {target_, text_})
    if (box->IsEnabled() != typing) box->Enable(typing);
  syncing_ = false;
  // A box grown past its share to show its text follows that text.
  Layout();
}

bool SelectionPane::Layout() {
  using search_strip_layout::BoxNeeds;
  auto needs = [](ComboBox_Led* box) { return BoxNeeds{box->FitWidth(true), box->FitWidth(false)}; };
  // A hidden dictionary box is passed to the layout as null, so that it claims no room, and its
  // place is skipped in the loop below.
  const bool withDictionaries = dictionary_->IsShown();
  const BoxNeeds dictionaryNeeds = withDictionaries ? needs(dictionary_) : BoxNeeds{};
  const search_strip_layout::Places places =
      search_strip_layout::LayOut(GetClientSize().x, needs(target_), needs(mode_), needs(partOfSpeech_),
                                  withDictionaries ? &dictionaryNeeds : nullptr);
  const std::pair<ComboBox_Led*, search_strip_layout::Place> boxes[] = {{target_, places.target},
                                                                        {mode_, places.mode},
                                                                        {text_, places.text},
                                                                        {partOfSpeech_, places.partOfSpeech},
                                                                        {dictionary_, places.dictionary}};
  for (const auto& [box, place] : boxes) {
    if (box == dictionary_ && !withDictionaries) continue;
    // In the initial height of 44 the boxes span 10 to 34, which leaves 10 pixels above and below.
    const wxRect rect(place.x, kControlTop, place.width, kControlHeight);
    // Each Sync ends in a layout, so boxes already in place are left alone rather than resized and
    // repainted.
    if (box->GetRect() == rect) continue;
    box->SetSize(rect);
    box->Refresh();
  }
  return true;
}

void SelectionPane::Wake() {
  if (!model_.LookupPending()) return;
  // Restarting measures from the latest change: if 200 of 750 ms have passed, the timer runs for
  // 550. The minimum of 1 means that an overdue look-up still starts from a timer event, not
  // inside the handler that called Wake.
  if (idleTimer_.IsRunning()) idleTimer_.Stop();
  idleTimer_.StartOnce(static_cast<int>(std::max<uint32_t>(model_.DelayLeft(TickCount()), 1)));
}

void SelectionPane::OnIdleTimer(wxTimerEvent&) {
  model_.Idle(TickCount());
  Sync();
  // Arms the timer again if the look-up is still pending, for instance because the timer fired
  // slightly early; otherwise this does nothing and the cycle ends.
  Wake();
}

// The event is not skipped, so it stops here and does not travel on to the parent window.
void SelectionPane::OnChoice(wxCommandEvent& event) {
  if (syncing_) return;
  const uint32_t now = TickCount();
  auto* box = Choice(static_cast<SelectionPaneControl>(event.GetId()));
  if (!box) return;
  const int index = box->GetCurSel();
  switch (event.GetId()) {
    case kLookupOnChoice:
      model_.SelectTarget(index, now);
      // Only a change of target can switch between the source and the translation language, so the
      // other cases need no such call.
      UpdateTextLanguage();
      break;
    case kLookupModeChoice: model_.SelectMode(index, now); break;
    case kPartOfSpeechChoice: model_.SelectPartOfSpeech(index, now); break;
    case kLookupTextChoice: model_.PickHistory(index, now); break;
    case kDictionaryChoice: model_.SelectDictionaryItem(index, now); break;
  }
  Sync();
  Wake();
}

void SelectionPane::OnText(wxCommandEvent&) {
  if (syncing_) return;
  model_.EditText(text_->GetText(), TickCount());
  Sync();
  Wake();
}

void SelectionPane::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  // A sunken edge: shadow at the top and left, highlight at the bottom and right.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  // DrawLine leaves out its end point: at a width of 400 this covers x 0 to 398, and the corner
  // pixel at 399 belongs to the highlight drawn below.
  dc.DrawLine(0, 0, size.x - 1, 0);
  dc.DrawLine(0, 0, 0, size.y - 1);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
  dc.DrawLine(1, 1, size.x - 2, 1);
  dc.DrawLine(1, 1, 1, size.y - 2);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
  dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
  dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT)));
  dc.DrawLine(1, size.y - 2, size.x - 1, size.y - 2);
  dc.DrawLine(size.x - 2, 1, size.x - 2, size.y - 1);
}
