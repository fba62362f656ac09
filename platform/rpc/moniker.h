// Monikers that name running objects: file, class, item and generic composite monikers.
#pragma once

#include <string>

#include "platform/com/unknown.h"

struct IBindCtx;  // binding contexts are not used here; where one is taken, null is accepted

constexpr DWORD MKSYS_GENERICCOMPOSITE = 1;
constexpr DWORD MKSYS_FILEMONIKER = 2;
constexpr DWORD MKSYS_ITEMMONIKER = 4;
constexpr DWORD MKSYS_CLASSMONIKER = 7;

// The moniker operations the system uses: comparing, naming and composing.
struct IMoniker : IUnknown {
  static constexpr IID iid = zr::MakeGuid("0000000F-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  // S_OK when other names the same object, S_FALSE otherwise (also for null).
  virtual HRESULT IsEqual(IMoniker* other) = 0;
  // The display name in a CoTaskMemAlloc'd string: a file moniker's path, "clsid:XXXXXXXX-…:"
  // for a class moniker, the delimiter and item for an item moniker, and the components' names
  // one after the other for a composite. ctx and left may be null.
  virtual HRESULT GetDisplayName(IBindCtx* ctx, IMoniker* left, LPOLESTR* name) = 0;
  // The generic composite of this moniker followed by right (right null: this moniker itself).
  virtual HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) = 0;
  virtual HRESULT IsSystemMoniker(DWORD* kind) = 0;
  // Equal monikers have equal hashes.
  virtual HRESULT Hash(DWORD* hash) = 0;

 protected:
  ~IMoniker() = default;
};
inline constexpr IID IID_IMoniker = IMoniker::iid;

// File monikers compare their paths exactly (paths are case-sensitive here).
HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** out);
HRESULT CreateClassMoniker(REFCLSID clsid, IMoniker** out);
HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** out);
// first followed by rest; either may be null (the other is then the result).
HRESULT CreateGenericComposite(IMoniker* first, IMoniker* rest, IMoniker** out);

namespace zr::rpc {

// A moniker's canonical text, equal for equal monikers: each component as its kind letter, the
// length of its text in decimal, ':' and the text. False for a moniker not made here.
bool MonikerKey(IMoniker* moniker, std::u16string* key);
// The moniker whose key this is; E_INVALIDARG for text that is not a key.
HRESULT MonikerFromKey(const std::u16string& key, IMoniker** out);

}  // namespace zr::rpc
