// The batch translator's dialogs and drops on the window layer: the option sheet and its pages,
// the file chooser with its code pages and "Translate Folder", and the drop target of the main
// window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dnd.h>

#include "appframework/wx_property_sheet.h"
#include "millrun/translate_file_command.h"

class MillrunCore;
class ConfigureEnginesPageOwner;
class wxWindow;
namespace zr::ui {
class ResourceTable;
}

// The icon of the program's windows and sheet.
constexpr int kSheetIcon = 128;

// Adds the program's dialog templates (every language) to the table.
void AddMillrunDialogResources(zr::ui::ResourceTable& table);

// The settings sheet: "Error Handling", "Miscellaneous", "Files to ignore", "HTML Files" and the
// shared "Translation Engine" page.
class MillrunSettingsSheet : public PropertySheetBase {
 public:
  // `hideErrorWindow` hides the program's error window when warnings are no longer shown.
  MillrunSettingsSheet(wxWindow* parent, const std::string& caption, MillrunCore& core,
                       ConfigureEnginesPageOwner& engineOwner, std::function<void()> hideErrorWindow);
};

// The file dialog of the Translate File command: the system's chooser with the code-page list
// and the "Translate Folder" button, which ends the chooser as Cancel with the folder it shows.
class WxFileChooser : public FileChooser {
 public:
  explicit WxFileChooser(wxWindow* parent) : parent_(parent) {}
  FileChoice Choose(const std::string& title, const std::string& filter,
                    const std::vector<std::string>& codePageNames) override;

 private:
  wxWindow* parent_;
};

// The Translate File command over the window layer's chooser.
void RunTranslateFileCommand(MillrunCore& core, wxWindow* parent);

// Takes drops of files and folders (a URI list), a browser's link, and text: paths are queued,
// addresses downloaded and queued, text queued as a dropped-text job.
class MyDropTarget : public wxDropTarget {
 public:
  explicit MyDropTarget(MillrunCore& core);
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult defaultResult) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult defaultResult) override;
  // Hands what the data object received in `format` to the queue: wxDragCopy, or wxDragNone when
  // it held nothing usable.
  wxDragResult Deliver(const wxDataFormat& format);

 private:
  class Formats;
  MillrunCore& core_;
  Formats* formats_;  // owned by the target as its data object
};
