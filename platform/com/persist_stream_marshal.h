// How IPersistStream crosses to another apartment or process. Its methods take an IStream, which
// is no automation type, so the stream travels by value: Save runs on a memory stream beside the
// object and its bytes come back to be written to the caller's stream; Load sends what is left in
// the caller's stream, loads from a memory stream beside the object, and moves the caller's stream
// to just after the bytes the object read. Callers see the object's own results.
#pragma once

#include "platform/com/typeinfo.h"

namespace zr {

// The type information of IPersistStream (its wire methods and its proxy); FindInterfaceInfo
// answers it for IID_IPersistStream.
extern const InterfaceInfo kPersistStreamInterfaceInfo;

// Load sends at most this much of the caller's stream: more than any object loads from one
// stream, and well inside the largest call the process boundary carries.
constexpr ULONG kPersistStreamLoadLimit = 16u << 20;

}  // namespace zr
