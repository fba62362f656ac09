// Moving a file to the user's trash (the desktop's trash can, through GIO), where the user can
// still get it back.
#pragma once

#include <string>

namespace zr {

// Moves the file at path (UTF-8) to the trash. False, with *error (may be null) set to the
// reason, when it could not be moved: the file then stays where it was.
bool MoveToTrash(const std::string& path, std::string* error);

}  // namespace zr
