// The hot-key option page.
#include "appframework/wx_hot_key_page.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "appframework/alerts.h"
#include "client/ui_language.h"
#include "platform/ui/wx_dialog_template.h"
#include "platform/ui/wx_hot_key_ctrl.h"

namespace {

// Edits one hot key: a check box switches it on, a key control holds its chord. Loading fills both
// from the settings file, falling back to the defaults in settings_. Validation and saving share
// CheckChord, which may alert the user and change the control's chord, so saving reads the control
// only after that check has passed.
constexpr WORD kAltFlag = 4 << 8;  // HOTKEYF_ALT in the control's high byte
constexpr int kUseId = 1101;
constexpr int kKeyId = 1102;
constexpr int kNoteId = 1103;
constexpr int kAlertNoKey = 304;
constexpr int kAlertNoAlt = 310;

}  // namespace

// The low byte is the key and the high byte holds the modifiers. 0x0441 passes and 0x0041 gives
// kNoAlt; 0x0400, Alt without a key, gives kNoKey because the key is tested first.
HotKeyProblem CheckHotKeyValue(WORD value) {
  if ((value & 0xFF) == 0) return HotKeyProblem::kNoKey;
  if (!(value & kAltFlag)) return HotKeyProblem::kNoAlt;
  return HotKeyProblem::kNone;
}

WORD AddAltToHotKey(WORD value) { return static_cast<WORD>(value | kAltFlag); }

HotKeyOptionsPage::HotKeyOptionsPage(wxWindow* sheetBook, HotKeyPageSettings settings)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(MakeResourceName(settings.dialog)), wxSize(290, 150)),
      settings_(std::move(settings)) {}

void HotKeyOptionsPage::CreateControls() {
  const std::string name = MakeResourceName(settings_.dialog);
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  use_ = wxDynamicCast(FindWindow(kUseId), wxCheckBox);
  key_ = wxDynamicCast(FindWindow(kKeyId), zr::ui::HotKeyCtrl);
  if (!use_ || !key_) throw std::runtime_error("dialog template " + name + " lacks its controls");
  if (auto* note = wxDynamicCast(FindWindow(kNoteId), wxStaticText)) note->Wrap(note->GetMinSize().x);
  use_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePageControls(); });
  Layout();
}

void HotKeyOptionsPage::LoadPageSettings() {
  std::unique_ptr<RegistryInterface> prefs = settings_.openPrefs();
  bool use = settings_.defaultUseHotKey;
  if (!prefs->GetBoolValue("UseHotKey", use)) {
    // Set again so that the result does not depend on what a failed read left in the variable.
    use = settings_.defaultUseHotKey;
    if (settings_.writeMissingUse) prefs->SetBoolValue("UseHotKey", use);
  }
  DWORD value = settings_.defaultHotKey;
  if (!prefs->GetDWORDValue("HotKey", value)) value = settings_.defaultHotKey;
  use_->SetValue(use);
  key_->SetHotKey(static_cast<WORD>(value & 0xFFFF));
}

void HotKeyOptionsPage::UpdatePageControls() { key_->Enable(use_->GetValue()); }

bool HotKeyOptionsPage::CheckChord() {
  switch (CheckHotKeyValue(key_->GetHotKey())) {
    case HotKeyProblem::kNone: return true;
    case HotKeyProblem::kNoKey: ShowAlertDialog(kAlertNoKey, settings_.noKeyText.Pick()); return false;
    case HotKeyProblem::kNoAlt:
      if (ShowAlertDialog(kAlertNoAlt, settings_.noAltText.Pick()) != IDYES) return false;
      key_->SetHotKey(AddAltToHotKey(key_->GetHotKey()));
      return true;
  }
  return false;
}

bool HotKeyOptionsPage::ValidatePage() {
  // With the box unchecked the chord is not looked at, so no alert appears.
  if (!use_->GetValue() || CheckChord()) return true;
  use_->SetValue(false);
  UpdatePageControls();
  return false;
}

void HotKeyOptionsPage::SavePageSettings() {
  std::unique_ptr<RegistryInterface> prefs = settings_.openPrefs();
  bool use = use_->GetValue();
  // A refused chord is saved as a hot key switched off, and the stored chord stays as it was.
  if (use && !CheckChord()) use = false;
  prefs->SetBoolValue("UseHotKey", use);
  if (!use) return;
  DWORD stored = settings_.defaultHotKey;
  if (!prefs->GetDWORDValue("HotKey", stored)) stored = settings_.defaultHotKey;
  // With nothing stored, a chord equal to the default is not written either.
  if (stored != key_->GetHotKey()) prefs->SetDWORDValue("HotKey", key_->GetHotKey());
}
