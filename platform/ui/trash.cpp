// Moving files to the trash with GIO's g_file_trash.
#include "platform/ui/trash.h"

#include <gio/gio.h>

namespace zr {

bool MoveToTrash(const std::string& path, std::string* error) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* failure = nullptr;
  const bool moved = g_file_trash(file, nullptr, &failure) != FALSE;
  if (!moved && error) *error = failure && failure->message ? failure->message : "the file could not be moved";
  if (failure) g_error_free(failure);
  g_object_unref(file);
  return moved;
}

}  // namespace zr
