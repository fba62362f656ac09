// One error the engine logged about user-dictionary entries, with its texts for the workbench's
// error window and error pane.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/oleauto.h"

namespace workbench {

struct LoggedError {
  int32_t severity = 0;  // 1 note, 2 warning, 3 error, 4 severe error
  int32_t errorCode = 0;
  bool active = false;  // its texts are shown only while set
  bool fromListMode = false;
  bool opened = false;       // the user opened its entry with Edit
  std::string severityName;  // UTF-8
  std::string message;       // UTF-8
  std::u16string displayText;
  std::u16string listText;
  std::u16string context;  // the dictionary concerned; empty for the entry editor
  zr::ComPtr<IDispatch> details;
};

// The name of a severity in the current interface language (UTF-8); "" for others.
std::string GetSeverityName(int32_t severity);

// The severity's name, a line feed when there is one, then the message.
std::u16string BuildDisplayText(const LoggedError& error);

// The entry a details object names (its IUDValidationErrorDetails::WhichEntry); null without
// details, when it does not answer, or when it names none.
zr::ComPtr<IDispatch> EntryNamedBy(IDispatch* details);

// Whether two pointers reach one COM object (their IUnknown identities are equal); false when
// either is null or does not answer.
bool SameComObject(IUnknown* a, IUnknown* b);

}  // namespace workbench
