// The dialog "Dictionaries to Search": one check box per open dictionary in a scrolling list,
// those of the current search set ticked.
#pragma once

#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "dictworkbench/base/open_dictionaries.h"

class SimpleScroller;
class wxCheckBox;

class CustomizeSearchListDialog : public wxDialog {
 public:
  static constexpr int kDialogNumber = 810;
  static constexpr int kGroupBox = 1101;

  // The boxes of the dictionaries in `checked` (by mangled name) are ticked.
  CustomizeSearchListDialog(wxWindow* parent, const std::vector<OpenDictionaryInfo>& open,
                            const std::vector<OpenDictionaryInfo>& checked);

  // The open dictionaries whose boxes are ticked, in their order.
  std::vector<OpenDictionaryInfo> Chosen() const;
  const std::vector<wxCheckBox*>& Boxes() const { return boxes_; }
  SimpleScroller* List() const { return list_; }

 private:
  std::vector<OpenDictionaryInfo> open_;
  SimpleScroller* list_ = nullptr;
  std::vector<wxCheckBox*> boxes_;
};

// Shows the dialog modally: the chosen dictionaries, or nothing when cancelled.
std::optional<std::vector<OpenDictionaryInfo>> ChooseSearchDictionaries(wxWindow* parent,
                                                                        const std::vector<OpenDictionaryInfo>& open,
                                                                        const std::vector<OpenDictionaryInfo>& checked);
