// Option sheets and their pages on wxWidgets: pages built when first shown, a page that refuses
// to be left keeps the sheet on it, OK saves only the pages that were shown, no Apply button,
// the sheet opens below its owner on the page it was closed on, shows the program's icon and opens
// the program's help on F1.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

class wxBoxSizer;
class wxButton;
class wxNotebook;
class wxBookCtrlEvent;

class PropertyPageBase : public wxPanel {
 public:
  // A page of `sheetBook` (PropertySheetBase::Book) with the title shown on its tab, as large
  // as its template (in dialog units); the sheet is as large as its largest page.
  PropertyPageBase(wxWindow* sheetBook, const std::string& title, wxSize templateDlu = wxSize(212, 150));

  const std::string& Title() const { return title_; }
  bool Created() const { return created_; }

  // Called by the sheet when the page becomes active: the first time the page's controls are
  // made and its settings loaded; later, settings are loaded again when reloadOnActivation is
  // set; then the controls are updated.
  void Activate();
  // Called when another page is to become active: false keeps this page active.
  bool Deactivate();
  // Called on OK for every page that was shown.
  void Apply() { SavePageSettings(); }

 protected:
  // Makes the page's controls (its dialog template).
  virtual void CreateControls() = 0;
  virtual bool ValidatePage() { return true; }
  virtual void LoadPageSettings() = 0;
  virtual void SavePageSettings() = 0;
  virtual void UpdatePageControls() {}

  bool reloadOnActivation = false;

 private:
  std::string title_;
  bool created_ = false;
};

class PropertySheetBase : public wxDialog {
 public:
  // `iconResource`: the number of the program's icon the sheet shows (none when the program's
  // resource table has no such icon).
  PropertySheetBase(wxWindow* parent, const std::string& caption, int startPage, int iconResource = 0);

  // The parent of the sheet's pages.
  wxWindow* Book();
  // Adds a page made on Book(); the sheet owns it.
  void AddPage(PropertyPageBase* page);

  // Opens on the remembered page (else the start page) and runs the sheet modally: wxID_OK or
  // wxID_CANCEL.
  int DoModal();

  int ActivePageIndex() const;
  PropertyPageBase* Page(size_t index) const { return pages_[index]; }
  size_t PageCount() const { return pages_.size(); }
  // Makes another page active as a click on its tab does (the active page may refuse); true
  // when it is active afterwards.
  bool SelectPage(int index);
  // OK and Cancel as their buttons do.
  void PressOK();
  void PressCancel();
  // F1 anywhere in the sheet (or a help request of the toolkit): asks the application for the
  // program's help contents (the Help command, wxID_HELP); when the application does not handle
  // it (a sheet in a program without the application base), opens the program's help itself.
  void ShowHelp();

 protected:
  virtual void BeforeOKHook() {}
  virtual void AfterOKHook() {}
  // The prefix of the sheet's remembered page; empty remembers nothing. Default: the
  // application name.
  virtual std::string GetPrefsProductName();
  // Adds a push button at the right end of the sheet's row of OK and Cancel.
  wxButton* AddSheetButton(int id, const std::string& label);
  // A start page other than -1 opens the sheet on that page even when another was remembered
  // (the page shown at OK or Cancel is remembered all the same).
  void SetStartPageFirst(bool on) { startPageFirst_ = on; }

 private:
  void SaveActivePage();
  void RestoreActivePage();
  void PositionRelativeToParent();
  void OnPageChanging(wxBookCtrlEvent& event);

  wxNotebook* book_;
  wxBoxSizer* buttons_;
  std::vector<PropertyPageBase*> pages_;
  int startPage_;
  bool startPageFirst_ = false;
};
