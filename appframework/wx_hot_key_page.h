// The hot-key option page of the resident programs: check box 1101 switches the hot key on, the
// hot-key control 1102 holds the chord, which must include Alt. The program gives its dialog
// template, its settings file, its default chord and the texts of its two alerts.
#pragma once

#include <functional>
#include <memory>

#include "appframework/ui_texts.h"
#include "appframework/wx_property_sheet.h"
#include "client/pref_files.h"

namespace zr::ui {
class HotKeyCtrl;
}
class wxCheckBox;

// What a chord from the hot-key control lacks: nothing, everything, or Alt.
enum class HotKeyProblem { kNone, kNoKey, kNoAlt };
HotKeyProblem CheckHotKeyValue(WORD value);
// The chord with Alt added.
WORD AddAltToHotKey(WORD value);

struct HotKeyPageSettings {
  int dialog = 208;
  // Opens the program's settings file.
  std::function<std::unique_ptr<RegistryInterface>()> openPrefs;
  WORD defaultHotKey = 0;
  bool defaultUseHotKey = false;
  // A missing "UseHotKey" is written with its default when the page loads it.
  bool writeMissingUse = false;
  UIText noKeyText;  // alert 304: the hot key goes off
  UIText noAltText;  // alert 310: "Yes" adds Alt
};

class HotKeyOptionsPage : public PropertyPageBase {
 public:
  HotKeyOptionsPage(wxWindow* sheetBook, HotKeyPageSettings settings);

  wxCheckBox* UseBox() const { return use_; }
  zr::ui::HotKeyCtrl* KeyControl() const { return key_; }

 protected:
  void CreateControls() override;
  void LoadPageSettings() override;
  void SavePageSettings() override;
  // Leaving the page with a chord that is missing or lacks Alt (and no Alt added): the hot key
  // goes off and the page stays, so that OK keeps the sheet open.
  bool ValidatePage() override;
  void UpdatePageControls() override;

 private:
  // The alerts for the control's chord while the box is checked; false when the hot key must go
  // off. "Yes" to adding Alt puts the new chord in the control.
  bool CheckChord();

  HotKeyPageSettings settings_;
  wxCheckBox* use_ = nullptr;
  zr::ui::HotKeyCtrl* key_ = nullptr;
};
