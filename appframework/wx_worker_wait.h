// The user-interface thread's wait for a worker: events, idle passes and calls into the
// apartment go on, so progress windows stay live and their Cancel reaches the worker's owner.
#pragma once

#include "appframework/simple_ole_call_thread.h"

// Dispatches the active event loop's events, with an idle pass after each, until the worker has
// ended or the program is asked to quit. True when the worker ended.
bool WaitForWorkerInEventLoop(SimpleOLECallThread& worker);

// Work posted to the user-interface thread through the application's event queue.
UiThreadPoster WxInterfaceThreadPoster();
