// The engine program's entry: registration, unregistration or a run as the engine's COM server.
#pragma once

#include "platform/com/hresult.h"
#include "platform/kernel/types.h"

// Decides the mode from commandLine (see server_switches.h) and runs it in the multi-threaded
// apartment; the result is an HRESULT. RegServer and UnregServer return the result of the class
// and type-library (un)registration. A server run registers the class objects of the engine and
// of the engine locator for other processes (CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE), runs the
// message loop until the last object and server lock is gone, revokes the class objects and
// returns S_OK; it
// returns the failure at once when other processes cannot reach this one at all (the
// local-server endpoint cannot be opened), since such a server could never be used or ended.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
