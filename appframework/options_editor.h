// The engine's options editor ("ZREJOptionsEditor.OptionsEditor.8"): the translation options of
// a preferences object offered as lists of choices, shown by the program's window layer in a
// dialog over an owner window. The editor answers all four versions of the editor interface;
// the dialog itself is the presenter's, so the editor works and is tested without a screen.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "idl/options_editor.idl.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// One option: the preference it sets, its label in the three interface languages and the values
// it can take with their labels.
struct EditorOption {
  const char* preference;
  const char* label[3];
  struct Choice {
    const char* value;
    const char* label[3];
  };
  std::vector<Choice> choices;
  // Shown only when the program says it supports the feature ("" for always).
  const char* feature = "";
};

// The options as the dialog shows them: which are offered, the choice of each, and the values
// written back.
class OptionsEditorModel {
 public:
  // Takes the offered options (those whose feature is supported) with their present values.
  void Load(IDispatch* preferences, const std::map<std::string, bool>& features);
  const std::vector<const EditorOption*>& Options() const { return options_; }
  // The chosen value's index of option i; -1 when the preference holds a value not offered.
  int Chosen(size_t i) const { return chosen_[i]; }
  void Choose(size_t i, int choice);
  // Writes the options whose choice changed (each write counts as a change of the preferences).
  void Apply(IDispatch* preferences) const;

 private:
  std::vector<const EditorOption*> options_;
  std::vector<int> loaded_;
  std::vector<int> chosen_;
};

// What the window layer does for the editor: show its dialog modelessly over the owner window,
// and close it. `closed` is called once, with true when the user confirmed.
class OptionsDialogPresenter {
 public:
  virtual ~OptionsDialogPresenter() = default;
  virtual void Show(LONG ownerWindow, const std::u16string& title, OptionsEditorModel& model,
                    std::function<void(bool confirmed)> closed) = 0;
  virtual void Close() = 0;
};
// Installs the process's presenter (not owned; null removes it) and answers the one it replaces,
// so that a presenter installed for a while can put the earlier one back.
OptionsDialogPresenter* SetOptionsDialogPresenter(OptionsDialogPresenter* presenter);

class OptionsEditor : public zr::ComObject<zr::DualImpl<IPreferencesEditor4>, zr::DualImpl<IPreferencesEditor3>,
                                           zr::DualImpl<IPreferencesEditor2>, zr::DualImpl<IPreferencesEditor>> {
 public:
  static constexpr const char16_t* kProgID = u"ZREJOptionsEditor.OptionsEditor.8";
  static const CLSID kClassID;

  HRESULT GetPreferences(IDispatch** preferences) override;
  HRESULT IsDialogShowing(VARIANT_BOOL* showing) override;
  // Closes an open dialog as Cancel does.
  HRESULT CloseDialog() override;
  HRESULT SetPreferences(IDispatch* preferences) override;
  HRESULT ShowPrefsDialog(LONG ownerWindow, BSTR title, IDispatch* notifier) override;
  // E_UNEXPECTED without preferences or while the dialog shows; E_FAIL without a window layer.
  HRESULT ShowPrefsDialogEx(LONG ownerWindow, BSTR title, IDispatch* notifier, LONG extraValue) override;
  HRESULT GetPageNames(VARIANT* names) override;
  HRESULT SetStartPage(BSTR pageName) override;
  // The features are "SupportSGML" and "SupportHTML"; other names are E_INVALIDARG.
  HRESULT GetFeatureSupported(BSTR featureName, VARIANT_BOOL* supported) override;
  HRESULT GetFeatureNames(VARIANT* names) override;
  HRESULT GetExtraValue(LONG* extraValue) override;
  HRESULT SetFeatureSupported(BSTR featureName, VARIANT_BOOL supported) override;

  // The options a preferences object offers, in the dialog's order.
  static const std::vector<EditorOption>& AllOptions();

 private:
  ~OptionsEditor() override;
  void Closed(bool confirmed);
  // The flag of a known feature; null for other names.
  bool* Feature(BSTR featureName);

  zr::ComPtr<IDispatch> preferences_;
  zr::ComPtr<IPreferencesEditorNotifier> notifier_;
  std::map<std::string, bool> features_{{"SupportHTML", false}, {"SupportSGML", false}};
  OptionsEditorModel model_;
  bool showing_ = false;
  LONG extra_ = 0;
};

// Makes the editor creatable in this process under its class and ProgID (the ProgID is written
// into HKEY_CLASSES_ROOT when missing). The cookie revokes it.
HRESULT RegisterOptionsEditorClass(DWORD* cookie);
