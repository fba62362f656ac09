// Streams over HGLOBAL memory blocks (CreateStreamOnHGlobal) and access to the block behind one.
#pragma once

#include "platform/com/memory.h"
#include "platform/com/storage.h"

// A stream whose bytes live in the moveable block hglobal (a new empty one when null). The
// stream starts at position 0 with the block's size as its size; it grows the block as writes go
// beyond the end. With deleteOnRelease the block is freed when the last stream over it goes.
// Clones share the block and its size but keep their own position.
HRESULT CreateStreamOnHGlobal(HGLOBAL hglobal, BOOL deleteOnRelease, IStream** out);
// The block behind a stream made by CreateStreamOnHGlobal (not AddRef'ed: it lives as long as
// the stream, or forever without deleteOnRelease). E_INVALIDARG for any other stream.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* out);
