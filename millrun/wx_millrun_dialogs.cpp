// The batch translator's option sheet and pages, its file chooser and its drop target.
#include "millrun/wx_millrun_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <functional>
#include <stdexcept>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_engine_page.h"
#include "batch/jobs.h"
#include "client/pref_files.h"
#include "millrun/drop_readers.h"
#include "millrun/extension_lists.h"
#include "millrun/millrun_core.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

// Builds the option sheet, the file chooser and the drop target, and passes what the user does
// there to the core and the preferences. A template page loads a numbered dialog template, finds
// its controls by id, fills them from the preferences and writes them back on saving. The chooser
// extends the toolkit's file dialog and reports the outcome as a FileChoice, while a drop is read
// by its received format and queued as an address, a path or text. The ids used here have to match
// the templates, or creating the page throws.
constexpr int kErrorHandlingPage = 211;
constexpr int kMiscellaneousPage = 210;
constexpr int kFilesToIgnorePage = 212;
constexpr int kHTMLFilesPage = 213;
// Wide enough for the five tabs side by side in every language.
const wxSize kPageSize(340, 150);

template <class T>
T* Control(wxWindow* page, int id) {
  // The cast gives null for a missing id and for a control of another class alike, so a mismatch
  // with the template shows here, with its id, and not later as a null pointer.
  T* control = wxDynamicCast(page->FindWindow(id), T);
  if (!control) throw std::runtime_error("dialog template lacks control " + std::to_string(id));
  return control;
}

// A page filled from one of the program's templates.
class TemplatePage : public PropertyPageBase {
 public:
  // Only the title is read from the template at this point. The controls come from LoadTemplate,
  // which a derived page has to call in CreateControls before it looks up the first control.
  TemplatePage(wxWindow* book, int dialog)
      : PropertyPageBase(book, zr::ui::DialogTemplateTitle(MakeResourceName(dialog)), kPageSize), dialog_(dialog) {}

 protected:
  void LoadTemplate() {
    const std::string name = MakeResourceName(dialog_);
    if (!zr::ui::LoadDialogTemplate(this, name))
      throw std::runtime_error("dialog template " + name + " cannot be loaded");
  }

 private:
  int dialog_;
};

bool ReadBool(ZREJBPrefFile& prefs, const char* name, bool fallback) {
  // The preference is read over the fallback, and a value other than 0 counts as true.
  DWORD value = fallback ? 1 : 0;
  prefs.GetDWORDValue(name, value);
  return value != 0;
}

class ErrorHandlingOptionsPage : public TemplatePage {
 public:
  ErrorHandlingOptionsPage(wxWindow* book, ZREJBPrefFile& prefs, std::function<void()> hideErrorWindow)
      : TemplatePage(book, kErrorHandlingPage), prefs_(prefs), hideErrorWindow_(std::move(hideErrorWindow)) {}

 protected:
  void CreateControls() override {
    LoadTemplate();
    partial_ = Control<wxCheckBox>(this, 1101);
    append_ = Control<wxCheckBox>(this, 1102);
    warnings_ = Control<wxCheckBox>(this, 1103);
    partial_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePageControls(); });
    warnings_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdatePageControls(); });
  }
  void LoadPageSettings() override {
    partial_->SetValue(ReadBool(prefs_, "CreatePartialOutputFileOnErrors", true));
    append_->SetValue(ReadBool(prefs_, "AppendErrorTextToOutputFile", true));
    warnings_->SetValue(ReadBool(prefs_, "ShowWarningsToo", true));
    UpdatePageControls();
  }
  // Error text can be appended only where a partial output file is made, so this box follows the
  // other. While disabled it keeps its tick, and that tick is still saved.
  void UpdatePageControls() override { append_->Enable(partial_->GetValue()); }
  void SavePageSettings() override {
    DWORD stored = 0;
    const bool had = prefs_.GetDWORDValue("ShowWarningsToo", stored);
    // Hides the error window only when warnings go from on to off. A missing entry counts as on,
    // as it does in LoadPageSettings: with nothing stored and the box cleared, the window is
    // hidden; with 0 stored, nothing happens. The old value has to be read before the calls below
    // replace it.
    if (!warnings_->GetValue() && (!had || stored != 0) && hideErrorWindow_) hideErrorWindow_();
    prefs_.SetBoolValue("CreatePartialOutputFileOnErrors", partial_->GetValue());
    prefs_.SetBoolValue("AppendErrorTextToOutputFile", append_->GetValue());
    prefs_.SetBoolValue("ShowWarningsToo", warnings_->GetValue());
  }

 private:
  ZREJBPrefFile& prefs_;
  std::function<void()> hideErrorWindow_;
  wxCheckBox* partial_ = nullptr;
  wxCheckBox* append_ = nullptr;
  wxCheckBox* warnings_ = nullptr;
};

class MillrunUIOptionsPage : public TemplatePage {
 public:
  MillrunUIOptionsPage(wxWindow* book, BatchApp& app) : TemplatePage(book, kMiscellaneousPage), app_(app) {}

 protected:
  void CreateControls() override {
    LoadTemplate();
    open_ = Control<wxCheckBox>(this, 1100);
    discard_ = Control<wxCheckBox>(this, 1101);
    // The three buttons have the consecutive ids 1102 to 1104, in the order of the stored values 0
    // to 2.
    for (int i = 0; i < 3; ++i) formats_[i] = Control<wxRadioButton>(this, 1102 + i);
  }
  void LoadPageSettings() override {
    open_->SetValue(ReadBool(app_.Prefs(), "LoadAfterDeferredTranslation", false));
    discard_->SetValue(ReadBool(app_.Prefs(), "DeleteSourceFileAfterDeferredTranslation", false));
    if (app_.IsWorkspaceFileTypeRegistered()) {
      const DWORD format = app_.PrefDWORD("OutputAsWorkspaceFile", 0);
      // A stored value above 2 selects the first format, as it would otherwise index past the
      // array.
      formats_[format < 3 ? format : 0]->SetValue(true);
      return;
    }
    // Without a workspace editor the output is text only: the group goes.
    if (auto* group = dynamic_cast<wxStaticBoxSizer*>(formats_[0]->GetContainingSizer())) {
      group->GetStaticBox()->Hide();
      group->ShowItems(false);
    }
    // Hidden one by one too, which covers a template where the buttons are not inside a static
    // box.
    for (wxRadioButton* radio : formats_) radio->Hide();
    Layout();
  }
  void SavePageSettings() override {
    app_.Prefs().SetBoolValue("LoadAfterDeferredTranslation", open_->GetValue());
    app_.Prefs().SetBoolValue("DeleteSourceFileAfterDeferredTranslation", discard_->GetValue());
    // The buttons are hidden in this case and carry no choice by the user, so the stored format is
    // left alone.
    if (!app_.IsWorkspaceFileTypeRegistered()) return;
    for (int i = 0; i < 3; ++i)
      if (formats_[i]->GetValue()) app_.Prefs().SetDWORDValue("OutputAsWorkspaceFile", static_cast<DWORD>(i));
  }

 private:
  BatchApp& app_;
  wxCheckBox* open_ = nullptr;
  wxCheckBox* discard_ = nullptr;
  wxRadioButton* formats_[3] = {};
};

// Where an extension page's two lists live and how its items read.
struct ExtensionListsStore {
  // The first list goes with the first vector throughout. reset is false for the normal load and
  // true once the user has confirmed the return to factory defaults.
  std::function<void(std::vector<std::string>&, std::vector<std::string>&, bool reset)> load;
  std::function<void(const std::vector<std::string>&, const std::vector<std::string>&)> save;
  // Gives the factory lists for comparison, so that the question is asked only when something
  // would change.
  std::function<void(std::vector<std::string>&, std::vector<std::string>&)> factory;
  // Both words are handed to Label in this order when a row's text is made.
  struct UIText tag0, tag1;
  int flagOfFirstRadio;  // the flag radio 1100 stands for
};

// Edits two extension lists in one list box, where an item's flag says which list it belongs to.
// list_ holds the data and the box only shows labels made from it, with row i standing for item i,
// so a change to one has to be followed in the other. The text field and the radio buttons edit
// one row at a time and reach list_ through StoreField.
class ExtensionListPage : public TemplatePage {
 public:
  ExtensionListPage(wxWindow* book, int dialog, ExtensionListsStore store)
      : TemplatePage(book, dialog), store_(std::move(store)) {}

 protected:
  void CreateControls() override {
    LoadTemplate();
    box_ = Control<wxListBox>(this, 1102);
    field_ = Control<wxTextCtrl>(this, 1106);
    first_ = Control<wxRadioButton>(this, 1100);
    second_ = Control<wxRadioButton>(this, 1101);
    delete_ = Control<wxButton>(this, 1105);
    box_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelect(); });
    field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { StoreField(Selected()); });
    Control<wxButton>(this, 1104)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    Control<wxButton>(this, 1103)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFactoryDefaults(); });
    first_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { StoreField(Selected()); });
    second_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { StoreField(Selected()); });
  }
  void LoadPageSettings() override {
    std::vector<std::string> first, second;
    store_.load(first, second, false);
    list_.Fill(first, second);
    Refill(-1);
  }
  // Makes the field, the radio buttons and the delete button show the selected row, and notes that
  // row in editing_. With no selection they are disabled and editing_ is -1. ChangeValue is used
  // because, unlike SetValue, it sends no text event.
  void UpdatePageControls() override {
    const int selected = Selected();
    first_->Enable(selected >= 0);
    second_->Enable(selected >= 0);
    field_->Enable(selected >= 0);
    delete_->Enable(selected >= 0);
    if (selected < 0) {
      field_->ChangeValue("");
      editing_ = -1;
      return;
    }
    const ExtensionsList::Item& item = list_.Items()[selected];
    (item.flag == store_.flagOfFirstRadio ? first_ : second_)->SetValue(true);
    field_->ChangeValue(wxString::FromUTF8(item.extension));
    editing_ = selected;
  }
  void SavePageSettings() override {
    // The last edit may still be in the field alone, so it is stored before the lists are split.
    StoreField(Selected());
    std::vector<std::string> first, second;
    list_.Split(first, second);
    store_.save(first, second);
  }

 private:
  int Selected() const { return box_->GetSelection() == wxNOT_FOUND ? -1 : box_->GetSelection(); }
  // The flags are 0 and 1, so 1 - x is the other one: when flagOfFirstRadio is 1, the first button
  // gives 1 and the second 0.
  int RadioFlag() const { return first_->GetValue() ? store_.flagOfFirstRadio : 1 - store_.flagOfFirstRadio; }

  // Writes the field and the radio choice into one item and renews its row. The label is taken
  // from list_ after the store, so the row shows what was kept, not what was typed. A negative
  // index means no row and does nothing.
  void StoreField(int index) {
    if (index < 0) return;
    list_.Store(index, field_->GetValue().utf8_string(), RadioFlag());
    box_->SetString(index, wxString::FromUTF8(list_.Label(index, store_.tag0.Pick(), store_.tag1.Pick())));
  }
  // Rebuilds the rows from list_ and selects one, or none for -1. Selecting a row from code sends
  // no event, so the controls have to be updated here.
  void Refill(int selection) {
    box_->Clear();
    for (size_t i = 0; i < list_.Items().size(); ++i)
      box_->Append(wxString::FromUTF8(list_.Label(static_cast<int>(i), store_.tag0.Pick(), store_.tag1.Pick())));
    if (selection >= 0) box_->SetSelection(selection);
    UpdatePageControls();
  }
  void OnSelect() {
    // When this event comes, the box already has the new selection but the field still holds the
    // old row's text. Going from row 2 to row 5, the text is stored in row 2 through editing_ and
    // row 5 is loaded afterwards; with Selected() here, row 5 would be overwritten with the text
    // of row 2.
    StoreField(editing_);
    UpdatePageControls();
  }
  void OnAdd() {
    // Stored first, because Refill loads the field anew and the edit would be lost.
    StoreField(Selected());
    Refill(list_.AddPlaceholder(store_.flagOfFirstRadio));
    field_->SetFocus();
    // The placeholder is selected, so that typing replaces it.
    field_->SelectAll();
  }
  void OnDelete() {
    const int selected = Selected();
    if (selected < 0) return;
    delete_->Enable(false);
    // The selection and editing_ are cleared before the removal. The next item moves into the
    // freed index, and a StoreField with the old index would write the deleted text over it.
    box_->SetSelection(wxNOT_FOUND);
    editing_ = -1;
    list_.Remove(selected);
    Refill(-1);
  }
  void OnFactoryDefaults() {
    std::vector<std::string> first, second;
    store_.factory(first, second);
    // Lists that already equal the defaults need no question.
    if (list_.SameAs(first, second)) return;
    constexpr struct UIText kRevert {
      "Are you sure you wish to revert to factory defaults? All changes will be lost.",
          "これまでのすべての変更が失われますが、本当に初期値に戻しますか？",
          "¿Está seguro que desea revertir a los valores predeterminados de fábrica? Se perderán todos los cambios."
    };
    if (ShowAlertDialog(310, kRevert.Pick()) != 1) return;
    // Both vectors still hold the factory lists from the comparison, so they are emptied before
    // load fills them again.
    first.clear();
    second.clear();
    store_.load(first, second, true);
    list_.Fill(first, second);
    Refill(-1);
  }

  ExtensionListsStore store_;
  ExtensionsList list_;
  int editing_ = -1;
  wxListBox* box_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxRadioButton* first_ = nullptr;
  wxRadioButton* second_ = nullptr;
  wxButton* delete_ = nullptr;
};

// The functions returned keep a reference to prefs, so prefs has to outlive the page that uses
// them.
ExtensionListsStore IgnoreListsStore(ZREJBPrefFile& prefs) {
  return {[&prefs](std::vector<std::string>& ignore, std::vector<std::string>& copy, bool reset) {
            LoadIgnoreLists(prefs, ignore, copy, reset);
          },
          [&prefs](const std::vector<std::string>& ignore, const std::vector<std::string>& copy) {
            SaveIgnoreLists(prefs, ignore, copy);
          },
          SetFactoryIgnoreLists,
          {"(ignore file)", "(コピーしない)", "(ignorar archivo)"},
          {"(copy file)", "(コピーする)", "(copiar archivo)"},
          1};
}

// Each function makes its own preferences object for the one call, so here, unlike in
// IgnoreListsStore, nothing has to outlive the page.
ExtensionListsStore HTMLListsStore() {
  return {[](std::vector<std::string>& html, std::vector<std::string>& sgml, bool reset) {
            ZRPrefsFile_HTMLPrefs().LoadExtensionLists(html, sgml, reset);
          },
          [](const std::vector<std::string>& html, const std::vector<std::string>& sgml) {
            ZRPrefsFile_HTMLPrefs().SaveExtensionLists(html, sgml);
          },
          ZRPrefsFile_HTMLPrefs::SetDefaultExtensionLists,
          {"(html)", "(html)", "(html)"},
          {"(sgml)", "(sgml)", "(sgml)"},
          0};
}

}  // namespace

namespace {

// The toolkit's notebook scrolls its tabs behind arrows when they are wider than the sheet (the
// Spanish titles are): it is told not to scroll and the book is made as wide as its row of tabs
// needs, so that every tab shows. The system toolkit under wxWidgets is asked (found at run time:
// it is loaded); without it nothing changes.
void WidenToShowEveryTab(wxWindow* book) {
  using SetScrollable = void (*)(void*, int);
  using PreferredWidth = void (*)(void*, int*, int*);
  // Neither compiler nor linker checks these casts, so the two pointer types have to match GTK's C
  // functions exactly; its gboolean is an int.
  auto setScrollable = reinterpret_cast<SetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
  auto preferredWidth = reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
  if (!setScrollable || !preferredWidth || !book->GetHandle()) return;
  // Has to come before the width is asked, since a notebook that may scroll can report a minimum
  // that leaves tabs out.
  setScrollable(book->GetHandle(), 0);
  int minimum = 0, natural = 0;
  preferredWidth(book->GetHandle(), &minimum, &natural);
  // The book is only made wider, never narrower, and -1 sets no minimum for the height.
  if (minimum > book->GetBestSize().x) book->SetMinSize(wxSize(minimum, -1));
}

}  // namespace

MillrunSettingsSheet::MillrunSettingsSheet(wxWindow* parent, const std::string& caption, MillrunCore& core,
                                           ConfigureEnginesPageOwner& engineOwner,
                                           std::function<void()> hideErrorWindow)
    : PropertySheetBase(parent, caption, 0, kSheetIcon) {
  AddPage(new ErrorHandlingOptionsPage(Book(), core.App().Prefs(), std::move(hideErrorWindow)));
  AddPage(new MillrunUIOptionsPage(Book(), core.App()));
  AddPage(new ExtensionListPage(Book(), kFilesToIgnorePage, IgnoreListsStore(core.App().Prefs())));
  AddPage(new ExtensionListPage(Book(), kHTMLFilesPage, HTMLListsStore()));
  AddPage(new ConfigureEnginesPage(Book(), &engineOwner));
  // Comes last, because the width it measures has to include the tabs of all the pages added
  // above.
  WidenToShowEveryTab(Book());
}

namespace {

// The folder the chooser shows. The toolkit's dialog keeps only the folder it was opened in, so
// the system chooser under it is asked (found at run time: the toolkit has it loaded); without
// it, the folder of the file selected there, else the folder the dialog was opened in.
std::string ShownFolder(wxFileDialog& dialog) {
  using CurrentFolder = char* (*)(void*);
  using Free = void (*)(void*);
  auto current = reinterpret_cast<CurrentFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
  auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  // GTK returns a newly allocated string that g_free has to release, so the call is made only when
  // both functions were found. The text is copied before the release, and an empty one falls
  // through to the toolkit's own answers.
  if (current && release && dialog.GetHandle()) {
    if (char* folder = current(dialog.GetHandle())) {
      std::string shown(folder);
      release(folder);
      if (!shown.empty()) return shown;
    }
  }
  const wxString selected = dialog.GetCurrentlySelectedFilename();
  if (!selected.empty()) return wxFileName(selected).GetPath().utf8_string();
  return dialog.GetDirectory().utf8_string();
}

// The chooser's own controls: "Translate Folder", which ends the chooser as Cancel with the folder
// it shows, and the code-page list.
class TranslateFileDialogHook : public wxFileDialogCustomizeHook {
 public:
  TranslateFileDialogHook(wxFileDialog& dialog, const std::vector<std::string>& names)
      : dialog_(dialog), names_(names) {}

  void AddCustomControls(wxFileDialogCustomize& customize) override {
    wxFileDialogButton* folder =
        customize.AddButton(wxString::FromUTF8(UIText("Translate &Folder", "ﾌｫﾙﾀﾞを翻訳(&F)", "Traducir &carpeta")));
    customize.AddStaticText(wxString::FromUTF8(UIText("Code Page:", "ｺｰﾄﾞ変換:", "Code Page:")));
    wxArrayString choices;
    for (const std::string& name : names_) choices.Add(wxString::FromUTF8(name));
    choice_ = customize.AddChoice(choices.size(), choices.begin());
    // Entry 0 is the automatic one, so a user who leaves the list alone gets automatic.
    choice_->SetSelection(0);
    folder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      translateFolder = true;
      // Read here, because this button ends the dialog as a cancel and the toolkit transfers the
      // custom controls only on acceptance. The folder too is asked while the dialog is still
      // open.
      selectedIndex = choice_->GetSelection();
      folderPath = ShownFolder(dialog_);
      dialog_.EndModal(wxID_CANCEL);
    });
  }
  void TransferDataFromCustomControls() override { selectedIndex = choice_->GetSelection(); }

  bool translateFolder = false;
  std::string folderPath;
  int selectedIndex = 0;

 private:
  // The dialog and the names are held by reference, so both have to live until the chooser has
  // closed.
  wxFileDialog& dialog_;
  const std::vector<std::string>& names_;
  wxFileDialogChoice* choice_ = nullptr;
};

}  // namespace

FileChoice WxFileChooser::Choose(const std::string& title, const std::string& filter,
                                 const std::vector<std::string>& codePageNames) {
  wxFileDialog dialog(parent_, wxString::FromUTF8(title), wxEmptyString, wxEmptyString, wxString::FromUTF8(filter),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  TranslateFileDialogHook hook(dialog, codePageNames);
  // The dialog does not take over the hook, which has to stay alive until ShowModal returns.
  dialog.SetCustomizeHook(hook);
  const int answer = dialog.ShowModal();
  FileChoice choice;
  // Nothing selected is -1 in the toolkit and counts as automatic.
  choice.codePageIndex = hook.selectedIndex < 0 ? 0 : hook.selectedIndex;
  // Tested before the answer, since the folder button ends the dialog with wxID_CANCEL and would
  // otherwise pass for a cancel. If neither branch applies, the outcome keeps its default,
  // kCancelled.
  if (hook.translateFolder) {
    choice.outcome = FileChoice::Outcome::kFolder;
    choice.path = hook.folderPath;
  } else if (answer == wxID_OK) {
    choice.outcome = FileChoice::Outcome::kFile;
    choice.path = dialog.GetPath().utf8_string();
  }
  return choice;
}

void RunTranslateFileCommand(MillrunCore& core, wxWindow* parent) {
  WxFileChooser chooser(parent);
  TranslateFileCommand(core, chooser);
}

// The formats a drop may offer, the browser's link first.
class MyDropTarget::Formats : public wxDataObjectComposite {
 public:
  Formats() {
    // The composite owns the objects added to it, and these pointers only serve to reach them
    // again. The second argument marks this format as the preferred one.
    Add(mozUrl_ = new wxCustomDataObject(wxDataFormat("text/x-moz-url")), true);
    Add(uriList_ = new wxCustomDataObject(wxDataFormat("text/uri-list")));
    Add(text_ = new wxTextDataObject());
  }
  static std::string Bytes(const wxCustomDataObject* data) {
    // The length is given explicitly, because the data is raw bytes: it need not end in a zero and
    // can contain zeros, as UTF-16 text does.
    return std::string(static_cast<const char*>(data->GetData()), data->GetSize());
  }

  wxCustomDataObject* mozUrl_;
  wxCustomDataObject* uriList_;
  wxTextDataObject* text_;
};

// The base class takes over the composite and deletes it; formats_ is kept for reading alone.
MyDropTarget::MyDropTarget(MillrunCore& core) : core_(core), formats_(new Formats) { SetDataObject(formats_); }

// Shows a copy whatever the toolkit suggests, as a drop here leaves the source's data in place.
wxDragResult MyDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult) { return wxDragCopy; }

wxDragResult MyDropTarget::OnData(wxCoord, wxCoord, wxDragResult defaultResult) {
  // This call copies the dropped data into formats_, so it has to succeed before the received
  // format and the contents can be read.
  if (!GetData()) return wxDragNone;
  const wxDragResult result = Deliver(formats_->GetReceivedFormat());
  // A refusal by Deliver stands. Otherwise the toolkit's suggestion is returned, or a copy if it
  // suggested nothing.
  return result == wxDragNone ? wxDragNone : defaultResult == wxDragNone ? wxDragCopy : defaultResult;
}

// Goes by the format that was received, because only that object has been filled by this drop.
// Content that yields no address, item or text refuses the drop and queues nothing.
wxDragResult MyDropTarget::Deliver(const wxDataFormat& format) {
  if (format == formats_->mozUrl_->GetFormat()) {
    const std::string address = ReadMozUrl(Formats::Bytes(formats_->mozUrl_));
    if (address.empty()) return wxDragNone;
    core_.AddDroppedAddress(address, address);
  } else if (format == formats_->uriList_->GetFormat()) {
    const std::vector<DroppedItem> items = ReadUriList(Formats::Bytes(formats_->uriList_));
    if (items.empty()) return wxDragNone;
    // Lives to the end of this block, so one hold spans the whole loop and not a single item.
    BatchApp::IgnoreListsHold lists(core_.App());
    for (const DroppedItem& item : items) {
      // A path goes in with an empty code page, which means automatic, as a drop offers no list to
      // choose from.
      if (item.isPath)
        core_.AddPath(item.value, "");
      else
        core_.AddDroppedAddress(item.value, item.value);
    }
  } else {
    // Plain text is the one format left in the composite after the two tested above.
    const std::string text = formats_->text_->GetText().utf8_string();
    if (text.empty()) return wxDragNone;
    core_.AddDroppedText(text);
  }
  return wxDragCopy;
}
