// Starting a background translation on the newest engine interface an engine offers, and
// stopping one, for the front ends that hand the engine their own source, sink and progress.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/oleauto.h"

// ITranslationEngine3 gets `errors` as its error interface and `startContext` (the open
// elements a marked-up part starts inside; may be null); the older interfaces get `errors` as
// their argument and no context. Failures are thrown as HRESULTs (E_NOINTERFACE when the engine
// offers none of the three).
zr::ComPtr<IDispatch> StartBackgroundTranslation(IDispatch* engine, IDispatch* source, IDispatch* sink,
                                                 IDispatch* progress, IDispatch* errors,
                                                 IDispatch* startContext = nullptr);
// Terminate through IBackgroundTranslation2, else IBackgroundTranslation; errors are ignored.
void TerminateBackgroundTranslation(IDispatch* translation);
