// The workbench's option sheet and its general page.
#include "dictworkbench/wx_config_dialog.h"

#include <stdexcept>

#include <wx/checkbox.h>

#include "appframework/ui_texts.h"
#include "dictworkbench/panes/wx_simple_scroller.h"
#include "dictworkbench/workbench_dialogs.h"
#include "dictworkbench/workbench_options.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

constexpr int kMiscPage = 800;
constexpr int kColumnsPage = 801;
constexpr int kColumnsGroup = 1101;

// The page's controls from workbench dialog `number`, laid out; a template missing from the
// program is a fault of its build, thrown.
void LoadPageTemplate(wxWindow* page, int number) {
  // The name is made first because making it also puts the workbench's templates into the resource
  // table that the next call searches.
  const std::string name = WorkbenchDialogName(number);
  if (!zr::ui::LoadDialogTemplate(page, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  page->Layout();
}

// Null when the page has no such control or it is no check box; both callers test for that.
wxCheckBox* Box(wxWindow* page, int control) { return wxDynamicCast(page->FindWindow(control), wxCheckBox); }

}  // namespace

std::string WorkbenchDialogName(int number) {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddWorkbenchDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  return MakeResourceName(number);
}

// The tab's title is read from the template here in the base initialiser, well before
// CreateControls loads the controls from the same template.
MiscUIOptionsPage::MiscUIOptionsPage(wxWindow* sheetBook, LexiscopePrefFile& prefs, bool madeByProgram)
    : PropertyPageBase(sheetBook, zr::ui::DialogTemplateTitle(WorkbenchDialogName(kMiscPage)), wxSize(252, 150)),
      prefs_(prefs),
      madeByProgram_(madeByProgram) {
  SetName("MiscUIOptionsPage");
}

void MiscUIOptionsPage::CreateControls() { LoadPageTemplate(this, kMiscPage); }

void MiscUIOptionsPage::LoadPageSettings() {
  for (const MiscOption& option : MiscOptions()) {
    wxCheckBox* box = Box(this, option.control);
    // An option whose box the template lacks is passed over, and its default is then not written
    // either.
    if (!box) continue;
    // The value is set before the box may be hidden, since SavePageSettings reads hidden boxes as
    // well.
    box->SetValue(LoadOptionWritingDefault(prefs_, option));
    if (option.barOption && !madeByProgram_) box->Hide();
  }
  Layout();
}

void MiscUIOptionsPage::SavePageSettings() {
  // Hidden boxes are saved too: they still hold the stored values, so nothing changes.
  for (const MiscOption& option : MiscOptions()) {
    if (wxCheckBox* box = Box(this, option.control)) SaveOptionWhenChanged(prefs_, option, box->GetValue());
  }
}

ConfigureHeaderControlPage::ConfigureHeaderControlPage(wxWindow* sheetBook, HeaderCtrlOwner& pane)
    : PropertyPageBase(sheetBook, zr::Utf16ToUtf8(pane.GetPaneTitle()), wxSize(252, 150)), pane_(pane) {
  SetName("ConfigureHeaderControlPage");
}

void ConfigureHeaderControlPage::CreateControls() {
  LoadPageTemplate(this, kColumnsPage);
  // Inside the group box's frame: 5 pixels in at the sides and the foot, 20 below its top.
  wxWindow* group = FindWindow(kColumnsGroup);
  // Without the group box the list takes the page's client area, with the same insets. A group at
  // (10, 10) of 240 by 120 gives a list at (15, 30) of 230 by 95.
  wxRect area = group ? group->GetRect() : wxRect(GetClientSize());
  area.x += 5;
  area.width -= 10;
  area.y += 20;
  area.height -= 25;
  scroller_ = new SimpleScroller(this, wxID_ANY, area.GetPosition(), area.GetSize());
  std::vector<std::u16string> titles;
  // Both ends are included, and box i stands for column GetFirstColumn() + i: columns 1 to 3 give
  // three boxes, the last at index 2. Loading and saving rely on this mapping, so no column may be
  // left out here.
  for (int column = pane_.GetFirstColumn(); column <= pane_.GetLastColumn(); ++column)
    titles.push_back(pane_.GetColumnTitle(column));
  boxes_ = scroller_->AddCheckBoxes(titles, GetFont());
}

void ConfigureHeaderControlPage::LoadPageSettings() {
  for (size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->SetValue(pane_.IsColumnShown(pane_.GetFirstColumn() + static_cast<int>(i)));
}

void ConfigureHeaderControlPage::SavePageSettings() {
  bool changed = false;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const int column = pane_.GetFirstColumn() + static_cast<int>(i);
    // A box that agrees with the pane is skipped, so an OK without changes stores nothing and
    // leaves the pane's columns alone.
    if (pane_.IsColumnShown(column) == boxes_[i]->GetValue()) continue;
    pane_.SetColumnShown(column, boxes_[i]->GetValue());
    changed = true;
  }
  // Called once after the loop, so the pane rebuilds a single time with every new column state
  // already stored.
  if (changed) pane_.ApplyColumnChange();
}

ConfigDialog::ConfigDialog(wxWindow* owner, const std::string& caption, int startPage, LexiscopePrefFile& prefs,
                           bool madeByProgram, HeaderCtrlOwner* dictionariesPane, HeaderCtrlOwner* detailsPane)
    : PropertySheetBase(owner, caption, startPage) {
  SetName("ConfigDialog");
  AddPage(new MiscUIOptionsPage(Book(), prefs, madeByProgram));
  // A null pane gets no page, so the position of the Details page depends on whether the
  // Dictionaries pane was given: third with it, second without it. A caller choosing startPage
  // must count accordingly.
  for (HeaderCtrlOwner* pane : {dictionariesPane, detailsPane})
    if (pane) AddPage(new ConfigureHeaderControlPage(Book(), *pane));
}
