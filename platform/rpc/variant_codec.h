// VARIANT values on the wire (layout in wire_format.h), with interface pointers handed to the
// connection that turns them into object references.
#pragma once

#include "platform/com/element_size.h"
#include "platform/com/unknown.h"
#include "platform/rpc/wire_format.h"

namespace zr::rpc {

// What a connection does with the interface pointers met while encoding or decoding.
class ObjectMarshaller {
 public:
  virtual ~ObjectMarshaller() = default;
  // Writes a ref for unk (null allowed); hint names an interface the object is known to answer
  // (GUID_NULL when none). Failure: the HRESULT to report.
  virtual HRESULT WriteObject(WireWriter& out, IUnknown* unk, REFIID hint) = 0;
  // Reads a ref into an owned pointer queried for want (IID_IUnknown or IID_IDispatch; null for
  // a null ref). False for a malformed ref (an unknown tag or an id not in the tables).
  virtual bool ReadObject(WireReader& in, REFIID want, IUnknown** out) = 0;
};

// Encodes v (not VT_BYREF). DISP_E_BADVARTYPE for a type the wire does not carry.
HRESULT WriteVariant(WireWriter& out, const VARIANT& v, ObjectMarshaller& objects, int depth = 0);
// Decodes into *v (left VT_EMPTY on failure, with whatever was made freed). False when the
// bytes are malformed or exceed the limits.
bool ReadVariant(WireReader& in, VARIANT* v, ObjectMarshaller& objects, int depth = 0);

}  // namespace zr::rpc
