// The engine's own entry editor: a component outside the workbench, created by the ProgID the
// engine names.
#pragma once

#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

// Creates the editor of that ProgID in any context (an in-process editor loads only from the
// absolute path its class names; a local server's editor cannot take a window of this process as
// parent, so handing it the panel fails later). Throws the HRESULT when the ProgID is unknown or
// the editor cannot start.
zr::ComPtr<IUnknown> CreateEngineEditor(const std::u16string& progId);
