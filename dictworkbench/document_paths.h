// The forms in which a dictionary to open reaches the workbench (a plain or quoted path, a file
// locator, a built-in locator) brought to the one the main window opens, and the shell command
// by which the desktop opens a dictionary file with the workbench.
#pragma once

#include <string>

struct DocumentToOpen {
  std::string path;
  bool builtin = false;  // "builtin://...": opened as it is, never looked for on disk
};

// Removes one leading and one trailing double quote and a leading "file:///" (the engine's form
// of a path); a built-in locator stays as it is. A file path becomes absolute (against
// `currentFolder`), with '.' and '..' resolved and a symbolic link (a shortcut) followed to its
// target when it exists.
DocumentToOpen NormalizeDocumentPath(const std::string& argument, const std::string& currentFolder);
