// The pages of the settings applet's sheet and the engine versions dialog.
#include "settingsapplet/applet_pages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "appframework/application_info.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_language_fonts.h"
#include "appframework/wx_text_field.h"
#include "client/code_types.h"
#include "client/engine_refs.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/installed_fonts.h"
#include "platform/ui/user_locale.h"
#include "platform/ui/wx_dialog_template.h"
#include "settingsapplet/applet_language.h"

namespace prefdeck {

namespace {

// Fills, reads and stores the controls of the applet's three pages and runs the dialog in which an
// engine version is picked. The language and fonts pages look their controls up by id in a
// numbered template, then load settings into them, so the controls must exist before
// LoadPageSettings runs. The fonts page leaves its decisions to a FontChoice and shows that
// object's state again after each event. The engine page opens ChooseEnginesDialog on a copy of
// its entries and saves that copy only when the dialog ends with OK.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }
wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

std::string PageTitle(int dialog) { return zr::ui::DialogTemplateTitle(MakeResourceName(dialog)); }

void LoadTemplate(wxWindow* window, int dialog) {
  if (!zr::ui::LoadDialogTemplate(window, MakeResourceName(dialog)))
    throw std::runtime_error("no dialog template " + MakeResourceName(dialog));
}

template <class T>
T* Control(wxWindow* window, int id) {
  // The cast gives null both for an id the window lacks and for a control of another class, so
  // either mismatch with the template ends in the exception below instead of a null page member.
  T* control = dynamic_cast<T*>(window->FindWindow(id));
  if (!control) throw std::runtime_error("dialog control " + std::to_string(id) + " missing");
  return control;
}

const char* ForLanguage(const char* english, const char* japanese) {
  return CurrentUILanguage() == kUILanguageEnglish ? english : japanese;
}

constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

// ---- The interface language page ----

UILanguageOptionsPage::UILanguageOptionsPage(wxWindow* sheetBook)
    : PropertyPageBase(sheetBook, PageTitle(kUILanguagePageDialog)) {}

void UILanguageOptionsPage::CreateControls() {
  LoadTemplate(this, kUILanguagePageDialog);
  useLocale_ = Control<wxCheckBox>(this, 1002);
  language_ = Control<wxChoice>(this, 1000);
  useLocale_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePageControls(); });
}

void UILanguageOptionsPage::LoadPageSettings() {
  auto* note = Control<wxStaticText>(this, 1001);
  // The wrap width is 196 dialog units turned into pixels, and every line is measured with the
  // label's own font, so the breaks follow the font in use.
  note->SetLabel(Utf8(prefdeck::WrapNote(
      ForLanguage("Applies to all Zorvander applets. Running applets will not be affected until they are "
                  "restarted.",
                  "この設定はZorvanderのすべてのアプリケーションの起動時に適用されます。起動中のアプリケーション"
                  "は、いったん終了して再起動しない限り、変更前の設定のままで動作します。"),
      ConvertDialogToPixels(wxSize(196, 0)).x,
      [note](const std::string& line) { return note->GetTextExtent(Utf8(line)).x; })));
  ZRCommonPrefsFile prefs;
  const prefdeck::UILanguageChoice choice =
      prefdeck::LoadUILanguageChoice(prefs, CurrentUILanguage(), zr::ui::GetUserDefaultUILocale());
  useLocale_->SetValue(choice.useLocale);
  language_->Enable(!choice.useLocale);
  language_->Clear();
  // The order of the two items carries meaning: choice.language is used as the list index, 0 for
  // English and 1 for Japanese, and SavePageSettings hands GetSelection back unchanged.
  language_->Append(Utf8(ForLanguage("English", "英語（English）")));
  language_->Append(Utf8(ForLanguage("Japanese", "日本語（Japanese）")));
  language_->SetSelection(choice.language);
}

void UILanguageOptionsPage::UpdatePageControls() {
  const bool useLocale = useLocale_->GetValue();
  language_->Enable(!useLocale);
  // While the box is ticked the disabled list shows the locale's language; clearing the box
  // enables the list with that item still selected.
  if (useLocale) language_->SetSelection(prefdeck::UILanguageFromUserDefaultLCID());
}

void UILanguageOptionsPage::SavePageSettings() {
  ZRCommonPrefsFile prefs;
  prefdeck::SaveUILanguageChoice(prefs, useLocale_->GetValue(), language_->GetSelection());
}

// ---- The fonts page ----

FontOptions::FontOptions(wxWindow* sheetBook)
    : PropertyPageBase(sheetBook, PageTitle(kFontsPageDialog)), fonts_(ScreenFontEnvironment()) {}

FontOptions::~FontOptions() = default;

void FontOptions::CreateControls() {
  LoadTemplate(this, kFontsPageDialog);
  languages_ = Control<wxListBox>(this, 1101);
  faces_ = Control<wxChoice>(this, 1102);
  sizes_ = Control<wxChoice>(this, 1103);
  // The sample field takes the place of static 1105, read-only.
  wxWindow* placeholder = Control<wxStaticText>(this, 1105);
  // The new field takes over the id, parent and minimum size while the placeholder still exists.
  // Replace only swaps the sizer's item and does not delete the old window, hence the separate
  // Destroy.
  sample_ = new EditText_Led(placeholder->GetParent(), 1105, false);
  sample_->SetMinSize(placeholder->GetMinSize());
  placeholder->GetContainingSizer()->Replace(placeholder, sample_);
  placeholder->Destroy();
  sample_->SetReadOnly(true);
  languages_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnLanguageChange(); });
  // The handlers for face, size and default font use choice_, which LoadPageSettings creates, so
  // they must not run before the settings are loaded. They change only the FontChoice's current
  // font and then let UpdatePageControls show it.
  faces_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    choice_->ChangeFace(faces_->GetStringSelection().utf8_string());
    UpdatePageControls();
  });
  sizes_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    long points = 0;
    sizes_->GetStringSelection().ToLong(&points);
    choice_->ChangeSize(static_cast<int>(points));
    UpdatePageControls();
  });
  Control<wxButton>(this, 1104)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    choice_->UseDefaultFont();
    UpdatePageControls();
  });
  Layout();
}

void FontOptions::LoadPageSettings() {
  // Created before the FontChoice, which is constructed with it.
  fontPrefs_ = std::make_unique<ZRPrefsFile_FontPrefs>();
  choice_ = std::make_unique<FontChoice>(fonts_, *fontPrefs_, [](UINT page) { return IsCodePageInstalled(page); });
  // The first list is the engines' source languages, the second the targets of each source. A
  // locator that fails is reported, and the page stays without languages.
  RunReportingErrors([&] {
    TranslationEngineLocatorRef locator;
    const std::vector<std::string> sources = locator.GetSourceLanguages(true);
    std::vector<std::string> targets;
    // A target shared by several sources is collected more than once here; SetLanguages drops the
    // repeats.
    for (const std::string& source : sources)
      for (std::string& target : locator.GetTargetLanguages(source, true)) targets.push_back(std::move(target));
    choice_->SetLanguages(sources, targets);
  });
  // Items go in the order of Languages(), so a list position can be passed to SelectLanguage as an
  // index. The names are in the ANSI code page and become UTF-8 before the display name is looked
  // up.
  for (const std::string& language : choice_->Languages())
    languages_->Append(Utf8(LanguageDisplayName(zr::Utf16ToUtf8(zr::ToUtf16(language, CP_ACP)))));
  faces_->Clear();
  for (const std::string& face : OfferedFaceNames(zr::ui::ListInstalledFaces())) faces_->Append(Utf8(face));
  sizes_->Clear();
  for (int points : kPointSizes) sizes_->Append(std::to_string(points));
  // Setting the selection from code sends no wxEVT_LISTBOX, so OnLanguageChange is called
  // directly. With an empty list GetSelection gives -1, and the face and size lists end up
  // disabled.
  if (!languages_->IsEmpty()) languages_->SetSelection(0);
  OnLanguageChange();
}

// SelectLanguage comes first because it stores the font of the language being left and loads the
// text, field language and font that the other two calls show.
void FontOptions::OnLanguageChange() {
  choice_->SelectLanguage(languages_->GetSelection());
  ShowSample();
  UpdatePageControls();
}

void FontOptions::ShowSample() {
  sample_->SetReadOnly(false);
  sample_->SetFieldText(zr::Utf8ToUtf16(choice_->SampleText()));
  sample_->SetReadOnly(true);
  sample_->SetLanguage(zr::ToUtf16(choice_->FieldLanguage(), CP_ACP));
}

void FontOptions::UpdatePageControls() {
  // choice_ is null until LoadPageSettings has run; an earlier call does nothing.
  if (!choice_) return;
  const bool selected = choice_->SelectedIndex() != -1;
  faces_->Enable(selected);
  sizes_->Enable(selected);
  if (!selected) return;
  const LOGFONTA& font = choice_->CurrentFont();
  const int points = choice_->PointSize().value_or(GetLogFontPointSize(font));
  // FindString gives wxNOT_FOUND for a value that is not offered, and selecting that clears the
  // choice: a 13 point font, absent from kPointSizes, shows no size but remains the current font.
  faces_->SetSelection(faces_->FindString(Utf8(zr::ui::FaceName(font)), true));
  sizes_->SetSelection(sizes_->FindString(std::to_string(points), true));
  Control<wxButton>(this, 1104)->Enable(choice_->DefaultFontDiffers());
  sample_->SetDefaultLogFont(font);
}

void FontOptions::SavePageSettings() {
  if (choice_) choice_->Save();
}

// ---- The translation engine page ----

MyConfigureEnginesPage::MyConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner)
    : ConfigureEnginesPage(sheetBook, owner, kSharedEnginePageDialog) {}

void MyConfigureEnginesPage::CreateControls() {
  // The base class has to create its controls first, since Control throws when the button is not
  // there yet.
  ConfigureEnginesPage::CreateControls();
  Control<wxButton>(this, kPreferredVersionId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    ChoosePreferredVersion();
  });
}

void MyConfigureEnginesPage::LoadPageSettings() {
  ConfigureEnginesPage::LoadPageSettings();
  configs_.Load();
}

void MyConfigureEnginesPage::ChoosePreferredVersion() {
  // Declared ahead of the dialog so that it is destroyed after it; the dialog keeps a reference.
  std::unique_ptr<EngineVersionSource> source = MakeLocatorVersionSource();
  ChooseEnginesDialog dialog(wxGetTopLevelParent(this), *source, LanguagePair(), configs_.Entries());
  if (dialog.ShowModal() != wxID_OK) return;
  // A refused write throws to the report table; the page keeps the list as it was read.
  EngineConfigList chosen;
  chosen.SetEntries(dialog.Entries());
  ZRPrefsFile_TranslationEnginePrefs file;
  chosen.Save(file);
  // Read back so that the next dialog starts from the stored entries.
  configs_.Load();
}

// ---- The engine versions dialog ----

ChooseEnginesDialog::ChooseEnginesDialog(wxWindow* parent, EngineVersionSource& source, const std::string& pair,
                                         std::vector<std::string> entries)
    : wxDialog(parent, wxID_ANY, wxString()), source_(source), pair_(pair) {
  entries_.SetEntries(std::move(entries));
  LoadTemplate(this, kEngineVersionsDialog);
  list_ = Control<wxListBox>(this, 1100);
  details_ = Control<wxStaticText>(this, 1101);
  lines_.Build(source_, pair_);
  // List positions equal line indexes in lines_. ShowDetails and OnOK rely on this when they pass
  // GetSelection on, so the list must not be sorted or filtered.
  for (size_t i = 0; i < lines_.Lines().size(); ++i) list_->Append(Utf8(lines_.DisplayText(i)));
  const int selected = lines_.SelectionFor(entries_.GetEntry(pair_));
  // The result is -1 when the pair is empty or has no engines; ShowDetails then reports that no
  // engine is selected.
  if (selected >= 0) list_->SetSelection(selected);
  ShowDetails();
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowDetails(); });
  // The template's buttons are numbered 1 (OK) and 2 (Cancel).
  Control<wxButton>(this, 1)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
  Control<wxButton>(this, 2)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  // The buttons do not carry wxID_OK and wxID_CANCEL, so Escape has to be tied to button 2
  // explicitly.
  SetEscapeId(2);
  Fit();
  CentreOnParent();
}

void ChooseEnginesDialog::ShowDetails() {
  details_->SetLabel(wxString());
  details_->SetLabel(Utf8(lines_.DetailsFor(source_, list_->GetSelection())));
  // Wrap breaks the label's present text, so it has to follow SetLabel on every change.
  details_->Wrap(list_->GetSize().x);
}

void ChooseEnginesDialog::OnOK() {
  const int selected = list_->GetSelection();
  // With no line selected the entries stay as they came, yet the dialog still ends with OK. A
  // header line is accepted too: it makes the same entry as the latest line below it.
  if (selected != wxNOT_FOUND) entries_.SetEntry(lines_.EntryFor(selected));
  EndModal(wxID_OK);
}

}  // namespace prefdeck
