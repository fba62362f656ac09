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
#include "appframework/wx_engine_chooser_button.h"
#include "appframework/engine_page_owner.h"
#include "appframework/framework_dialogs.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_offscreen_drawing.h"
#include "appframework/wx_options_editor.h"
#include "platform/ui/x11_taskbar.h"
#include "client/engine_config.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

constexpr UIText kNoDetails{"no details available", "詳細が不明です", "ninguna información disponible"};

// The template's control `id`, of class T.
template <class T>
T* Control(wxWindow* page, int id) {
  T* control = wxDynamicCast(page->FindWindow(id), T);
  if (!control) throw std::runtime_error("dialog template lacks control " + std::to_string(id));
  return control;
}

}  // namespace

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
  chooser_ = new EngineChooserButton_SupportEngineOptions(placeholder->GetParent(), kEngineChooserId, size);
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
