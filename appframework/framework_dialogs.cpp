// The framework's own dialog templates in the program's resource table.
#include "appframework/framework_dialogs.h"

#include "appframework/ui_texts.h"
#include "platform/ui/resource_table.h"

std::string FrameworkDialogName(int number) {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddFrameworkDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  return MakeResourceName(number);
}
