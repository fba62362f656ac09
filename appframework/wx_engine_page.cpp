// The shared "Translation Engine" option page.
#include "appframework/wx_engine_page.h"

#include <wx/button.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <stdexcept>

#include "appframework/application_info.h"
#include "appframework/engine_chooser.h"
#include "appframework/engine_page_owner.h"
#include "appframework/framework_dialogs.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_options_editor.h"
#include "platform/ui/x11_taskbar.h"
#include "client/engine_config.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

// The chooser menu's item for the engine's options (its own text: the Spanish differs from the
// page's options button).
constexpr UIText kMenuOptions{"&Translation Options...", "翻訳設定(&T)...", "&Opciones de traducción..."};
constexpr UIText kNoDetails{"no details available", "詳細が不明です", "ninguna información disponible"};

wxString Text(const UIText& text) { return wxString::FromUTF8(text.Pick()); }

// The template's control `id`, of class T.
template <class T>
T* Control(wxWindow* page, int id) {
  T* control = wxDynamicCast(page->FindWindow(id), T);
  if (!control) throw std::runtime_error("dialog template lacks control " + std::to_string(id));
  return control;
}

}  // namespace

// The pair button, drawn by itself: the pair's picture on a button face (white transparent),
// else the pair's label; a click opens the menu of pairs.
class EngineChooserButton : public wxControl, public EngineChooser {
 public:
  EngineChooserButton(wxWindow* parent, wxSize size)
      : wxControl(parent, kEngineChooserId, wxDefaultPosition, size, wxBORDER_NONE), width_(size.x) {
    SetMinSize(size);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ShowEngineMenu(); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { ShowEngineMenu(); });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { ChooseEngineAt(event.GetId() - kFirstPairCommand); },
        kFirstPairCommand, kLastPairCommand);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunReportingErrors([this] { EditOptions(); }); }, kChooserOptionsCommand);
  }
  void SetChooserOwner(EngineChooserOwner* owner) {
    owner_ = owner;
    SetOwner(owner, true);
    Redraw();
  }
  // The menu of offered pairs (the current one checked, greyed ones disabled), then the options.
  void ShowEngineMenu() {
    EngineChooser::Update();
    wxMenu menu;
    const std::vector<std::string>& pairs = OfferedPairs();
    for (size_t i = 0; i < pairs.size() && kFirstPairCommand + static_cast<int>(i) <= kLastPairCommand; ++i) {
      // The pair names come from the locator: '&' is shown as it is.
      wxString text = wxString::FromUTF8(GetLanguagePairDisplayName(pairs[i]));
      text.Replace("&", "&&");
      auto* item = new wxMenuItem(&menu, kFirstPairCommand + static_cast<int>(i), text, wxString(), wxITEM_CHECK);
      wxBitmap picture = PairPictureOn(GetPairBitmapName(pairs[i]), wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
      if (picture.IsOk()) item->SetBitmap(picture);
      menu.Append(item);
      item->Check(pairs[i] == GetCurrentLanguagePair());
      item->Enable(IsUsable(i));
    }
    menu.AppendSeparator();
    menu.Append(kChooserOptionsCommand, Text(kMenuOptions));
    // The current pair over the button, on the display's work area (the window manager's), and
    // higher still over a task bar that hides itself.
    const wxPoint origin = ClientToScreen(wxPoint(0, 0));
    const auto current = std::find(pairs.begin(), pairs.end(), GetCurrentLanguagePair()) - pairs.begin();
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect work = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    MenuPosition at = EngineMenuPosition(origin.x, origin.y, static_cast<int>(current), static_cast<int>(pairs.size()),
                                         work.GetBottom() + 1, zr::ui::TaskbarHidesItself());
    PopupMenu(&menu, ScreenToClient(wxPoint(at.x, at.y)));
  }

 protected:
  // The pair's picture (the button as tall as it), else its label.
  void Redraw() override {
    const std::string& pair = GetCurrentLanguagePair();
    picture_ = LoadPairPicture(GetPairBitmapName(pair));
    SetLabel(picture_.IsOk() ? wxString() : wxString::FromUTF8(GetEngineConfigLabel(pair)));
    SetToolTip(wxString::FromUTF8(GetLanguagePairDisplayName(pair)));
    if (picture_.IsOk()) {
      const wxSize size(std::max(width_, picture_.GetWidth() + 2 * kFace), picture_.GetHeight() + 2 * kFace);
      SetMinSize(size);
      SetSize(size);
      if (GetParent()) GetParent()->Layout();
    }
    Refresh();
  }

 private:
  static constexpr int kFace = 3;  // the face's frame around the picture

  void Paint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect all(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    wxRendererNative::Get().DrawPushButton(this, dc, all, 0);
    if (picture_.IsOk()) {
      DrawTransparentBitmap(dc, picture_, (all.width - picture_.GetWidth()) / 2,
                            (all.height - picture_.GetHeight()) / 2, *wxWHITE);
      return;
    }
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.DrawLabel(GetLabel(), all, wxALIGN_CENTER);
  }

  // The menu's options item: the editor on the current pair's engine, kept by the owner when
  // the user changed the options.
  void EditOptions() {
    if (!owner_) return;
    EngineSpecificationRef spec = CreateConfiguredEngine(GetCurrentLanguagePair());
    zr::ComPtr<IDispatch> preferences = owner_->GetEnginePreferences(spec);
    WxEditorOwner parent(wxGetTopLevelParent(this));
    if (owner_->ShowEngineOptionsEditor(spec, preferences.Get(), &parent))
      owner_->PutEnginePreferences(spec, preferences.Get());
  }

  EngineChooserOwner* owner_ = nullptr;
  int width_;
  wxBitmap picture_;
};

// The page owns its chooser: the pair it shows, the options pending in the page, and the real
// owner's word on which pairs to offer.
class ConfigureEnginesPage::ChooserOwner : public EngineChooserOwner {
 public:
  explicit ChooserOwner(ConfigureEnginesPage& page) : page_(page) {}
  zr::ComPtr<IDispatch> GetEnginePreferences(const EngineSpecificationRef& spec) override {
    return page_.pending_->GetEnginePreferences(spec, page_.StoreLocallyChosen());
  }
  // The page keeps edited options itself (ShowEngineOptionsEditor).
  void PutEnginePreferences(const EngineSpecificationRef&, IDispatch*) override {}
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow* parent) override {
    return page_.pending_->ShowEngineOptionsEditor(spec, preferences, page_.StoreLocallyChosen(), parent);
  }
  std::string GetCurrentLanguagePair() override { return page_.pair_; }
  void SetCurrentLanguagePair(const std::string& pair) override {
    page_.pair_ = pair;
    page_.RefreshDetails();
  }
  int GetEngineStatus(const std::string& source, const std::string& target) override {
    return page_.owner_ ? page_.owner_->GetEngineStatus(source, target) : 2;
  }

 private:
  ConfigureEnginesPage& page_;
};

ConfigureEnginesPage::ConfigureEnginesPage(wxWindow* sheetBook, ConfigureEnginesPageOwner* owner, int dialog)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(FrameworkDialogName(dialog))),
      owner_(owner),
      chooserOwner_(std::make_unique<ChooserOwner>(*this)),
      dialog_(dialog),
      pending_(std::make_unique<PendingEnginePreferences>(owner, CreateConfiguredEngine)) {
  if (owner_) pair_ = owner_->GetCurrentLanguagePair();
}

void ConfigureEnginesPage::CreateControls() {
  const std::string name = FrameworkDialogName(dialog_);
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  details_ = Control<wxStaticText>(this, kEngineDetailsId);
  // The template's plain button 1102 holds the chooser's place: the self-drawn chooser takes its
  // size, its slot in the sizer and its place in the tab order.
  wxWindow* placeholder = Control<wxWindow>(this, kEngineChooserId);
  wxSize size = placeholder->GetMinSize();  // the template's size
  if (!size.IsFullySpecified()) size = placeholder->GetSize();
  chooser_ = new EngineChooserButton(placeholder->GetParent(), size);
  chooser_->MoveBeforeInTabOrder(placeholder);
  if (wxSizer* slot = placeholder->GetContainingSizer())
    slot->Replace(placeholder, chooser_);
  else
    chooser_->Move(placeholder->GetPosition());
  placeholder->Destroy();
  // The page may stand in a program without the framework's application class (the settings
  // applet): failures are reported here, never thrown through the toolkit.
  Control<wxButton>(this, kEngineOptionsId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    RunReportingErrors([this] { EditTranslationOptions(); });
  });

  // The store choice, when the dialog offers one.
  locally_ = wxDynamicCast(FindWindow(kStoreLocallyId), wxRadioButton);
  if (locally_) {
    shared_ = Control<wxRadioButton>(this, kStoreSharedId);
    ApplicationInfo* info = CurrentApplicationInfo();
    std::string locally =
        ReplaceFirst(locally_->GetLabel().utf8_string(), "%s", info ? info->GetApplicationName() : std::string());
    locally_->SetLabel(wxString::FromUTF8(locally));
    if (owner_ && owner_->GetStoreEngineConfigurationLocally())
      locally_->SetValue(true);
    else
      shared_->SetValue(true);
  }
  Layout();
}

ConfigureEnginesPage::~ConfigureEnginesPage() = default;

void ConfigureEnginesPage::EditTranslationOptions() {
  WxEditorOwner parent(wxGetTopLevelParent(this));
  pending_->EditOptions(pair_, StoreLocallyChosen(), &parent);
}

bool ConfigureEnginesPage::StoreLocallyChosen() const { return locally_ && locally_->GetValue(); }

void ConfigureEnginesPage::LoadPageSettings() {
  if (!chooserFilled_) {
    chooser_->SetChooserOwner(chooserOwner_.get());
    chooserFilled_ = true;
  }
  pair_ = chooser_->GetCurrentLanguagePair();
  RefreshDetails();
}

void ConfigureEnginesPage::RefreshDetails() {
  std::string details = owner_ ? ConfiguredEngineDetails(pair_, CreateConfiguredEngine) : std::string();
  details_->SetLabel(wxString::FromUTF8(details.empty() ? kNoDetails.Pick() : details.c_str()));
}

void ConfigureEnginesPage::SavePageSettings() { pending_->Save(StoreLocallyChosen(), pair_); }
