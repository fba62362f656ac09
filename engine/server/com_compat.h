// System services the engine program calls at start-up and shut-down and for the default
// learning folder, under the names its code has always used.
#pragma once

#include "platform/com/hresult.h"
#include "platform/kernel/types.h"

// The shell's folder identifier of the user's documents.
constexpr int CSIDL_PERSONAL = 0x0005;

// CoInitializeEx(null, flags).
HRESULT CoInitializeExIfAvailable(DWORD flags);

// The path of special folder `folder` into `path` (MAX_PATH bytes, ANSI code page). Only the
// user's documents folder is known, as `xdg-user-dir DOCUMENTS` finds it: XDG_DOCUMENTS_DIR of
// ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs, else of the environment, else
// $HOME/Documents; created (with its parents) when `create` is set. FALSE when the folder is
// unknown or cannot be found.
BOOL GetSpecialFolderPathCompat(HWND window, LPSTR path, int folder, BOOL create);
