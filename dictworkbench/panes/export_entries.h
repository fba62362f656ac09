// Entries turned into the engine's export text in one call, for dragging entries out of the
// Details pane and for the export worker.
#pragma once

#include <string>
#include <vector>

#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

// Fills `out` (which must hold no value) with a one-dimensional array of VT_DISPATCH, lower bound
// 0, one element per pointer, each holding one added reference; the VARIANT owns the array.
// Throws zr::ComError: E_OUTOFMEMORY when the array cannot be made, the failure of filling it.
void MakeDispatchArrayVariant(IDispatch* const* pointers, size_t count, VARIANT* out);

// The engine's export text of `entries` (result entries or user-dictionary entry objects);
// `progress` (an ISimpleTranslationProgress, may be null) hears of the work done. Throws
// zr::ComError: E_NOINTERFACE without an exporter, else the failure of Export. The array and its
// references are released on every path.
std::u16string ExportEntriesToText(const zr::ComPtr<IDictionaryBrowsing_ExportImport>& exporter,
                                   const std::vector<IDispatch*>& entries, IDispatch* progress);
