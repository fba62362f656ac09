// Look-ups in the type-information tables, the process-wide table by IID, and ITypeInfo over a table.
#include "platform/com/typeinfo.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/persist.h"
#include "platform/com/persist_stream_marshal.h"

namespace zr {

namespace {

// Folds only the letters A to Z, so the result does not depend on the locale and other characters
// must match exactly. Both pointers must be non-null.
bool SameNameNoCase(const char16_t* a, const OLECHAR* b) {
  for (;; ++a, ++b) {
    char16_t x = *a, y = *b;
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    // Testing for a difference first means that a zero in x on the next line is also the end of y.
    // For "Resize" and "Resiz" the loop stops at 'e' against 0 and reads no further.
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// Head of a linked list of registrations. constinit sets it before any constructor runs, so static
// registrations in other source files can add themselves in whatever order they are built.
constinit std::atomic<InterfaceRegistration*> g_registrations{nullptr};

INVOKEKIND InvokeKindOf(WORD kind) {
  switch (kind) {
    case DISPATCH_PROPERTYGET: return INVOKE_PROPERTYGET;
    case DISPATCH_PROPERTYPUT: return INVOKE_PROPERTYPUT;
    case DISPATCH_PROPERTYPUTREF: return INVOKE_PROPERTYPUTREF;
    default: return INVOKE_FUNC;
  }
}

// Keeps only a reference to the table, which must therefore outlive the object.
class TableTypeInfo final : public ComObject<ITypeInfo> {
 public:
  explicit TableTypeInfo(const InterfaceInfo& info) : info_(info) {}

  HRESULT GetTypeAttr(TYPEATTR** out) override {
    if (!out) return E_POINTER;
    auto* attr = new (std::nothrow) TYPEATTR{};
    if (!attr) return E_OUTOFMEMORY;
    attr->guid = *info_.iid;
    attr->typekind = (info_.flags & kInterfaceDispatch) ? TKIND_DISPATCH : TKIND_INTERFACE;
    // Inherited methods are counted too, so this is also the limit for the index passed to
    // GetFuncDesc.
    attr->cFuncs = static_cast<WORD>(CountMethods(info_));
    WORD flags = 0;
    if (info_.flags & kInterfaceDual) flags |= TYPEFLAG_FDUAL;
    if (info_.flags & kInterfaceOleAutomation) flags |= TYPEFLAG_FOLEAUTOMATION;
    if (info_.flags & kInterfaceHidden) flags |= TYPEFLAG_FHIDDEN;
    if (info_.flags & kInterfaceNonextensible) flags |= TYPEFLAG_FNONEXTENSIBLE;
    if (info_.flags & kInterfaceDispatch) flags |= TYPEFLAG_FDISPATCHABLE;
    attr->wTypeFlags = flags;
    *out = attr;
    return S_OK;
  }
  void ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }

  HRESULT GetFuncDesc(UINT index, FUNCDESC** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    const MethodInfo* m = MethodAt(info_, index);
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    // One block: the description followed by its parameter array.
    struct Block {
      FUNCDESC desc;
      // Declared with one element but used as the start of a longer array; the allocation below
      // makes room for the rest.
      ELEMDESC params[1];
    };
    // The block already contains one ELEMDESC, so three parameters add two more. With none, the
    // subtraction is skipped to keep it from going below zero.
    size_t bytes = sizeof(Block) + sizeof(ELEMDESC) * (m->paramCount ? m->paramCount - 1 : 0);
    auto* block = static_cast<Block*>(::operator new(bytes, std::nothrow));
    if (!block) return E_OUTOFMEMORY;
    FUNCDESC& desc = block->desc;
    desc.memid = m->dispid;
    desc.invkind = InvokeKindOf(m->kind);
    desc.cParams = static_cast<SHORT>(m->paramCount);
    // The block is raw memory that no constructor has cleared, so this must be zeroed before the
    // loop counts optional parameters in it.
    desc.cParamsOpt = 0;
    desc.oVft = static_cast<SHORT>(m->vtableSlot);
    desc.lprgelemdescParam = block->params;
    for (WORD i = 0; i < m->paramCount; ++i) {
      const ParamInfo& p = m->params[i];
      USHORT flags = 0;
      if (p.flags & kParamIn) flags |= PARAMFLAG_FIN;
      if (p.flags & kParamOut) flags |= PARAMFLAG_FOUT;
      if (p.flags & kParamRetval) flags |= PARAMFLAG_FRETVAL;
      if (p.flags & kParamOptional) flags |= PARAMFLAG_FOPT, ++desc.cParamsOpt;
      if (p.flags & kParamHasDefault) flags |= PARAMFLAG_FHASDEFAULT;
      // An output parameter is described as a reference to its type: VT_I4 in the table becomes
      // VT_BYREF | VT_I4.
      block->params[i] = ELEMDESC{static_cast<VARTYPE>(p.vt | ((p.flags & kParamOut) ? VT_BYREF : 0)), flags};
    }
    *out = &block->desc;
    return S_OK;
  }
  // The description is the first member of the block, so its address is the one operator new
  // returned, and this frees the parameter array as well.
  void ReleaseFuncDesc(FUNCDESC* desc) override { ::operator delete(desc); }

  HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) override {
    if (!names || !count) return E_POINTER;
    *count = 0;
    // The caller gives only a dispid, so every kind of member is accepted.
    const MethodInfo* m = FindMember(
        info_, memid, DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (!m) return TYPE_E_ELEMENTNOTFOUND;
    std::vector<const char16_t*> all{m->name};
    for (WORD i = 0; i < m->paramCount; ++i)
      if (!(m->params[i].flags & kParamRetval)) all.push_back(m->params[i].name);
    // The strings are all made before any is handed out. If one allocation fails, the earlier ones
    // are freed here, and the caller sees a count of 0 and an untouched array.
    std::vector<Bstr> made;
    for (size_t n = 0; n < all.size() && n < maxNames; ++n) {
      made.push_back(Bstr::Adopt(SysAllocString(all[n])));
      if (!made.back().Get()) return E_OUTOFMEMORY;
    }
    // Detach passes ownership of each string to the caller.
    for (Bstr& name : made) names[(*count)++] = name.Detach();
    return S_OK;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;

 private:
  const InterfaceInfo& info_;
};

}  // namespace

// Searches the interface itself before its bases, so a derived member hides a base member of the
// same name. For a property with both get and put entries, the one listed first is returned.
const MethodInfo* FindMemberByName(const InterfaceInfo& info, const OLECHAR* name) {
  if (!name) return nullptr;
  for (const InterfaceInfo* i = &info; i; i = i->base)
    for (WORD k = 0; k < i->methodCount; ++k)
      if (SameNameNoCase(i->methods[k].name, name)) return &i->methods[k];
  return nullptr;
}

UINT CountMethods(const InterfaceInfo& info) {
  UINT n = 0;
  for (const InterfaceInfo* i = &info; i; i = i->base) n += i->methodCount;
  return n;
}

const MethodInfo* MethodAt(const InterfaceInfo& info, UINT index) {
  std::vector<const InterfaceInfo*> chain;
  // Inserting at the front turns the derived-to-base walk around, so the root interface's methods
  // get the lowest indexes.
  for (const InterfaceInfo* i = &info; i; i = i->base) chain.insert(chain.begin(), i);
  for (const InterfaceInfo* i : chain) {
    if (index < i->methodCount) return &i->methods[index];
    // With three base methods and one derived, index 3 is not below 3, becomes 0 here and then
    // picks the derived interface's first method.
    index -= i->methodCount;
  }
  return nullptr;
}

// The list stores this object's address and the object stores the caller's array pointer, so both
// must stay valid for as long as look-ups can happen.
InterfaceRegistration::InterfaceRegistration(const InterfaceInfo* const* list, size_t count)
    : list_(list), count_(count), next_(g_registrations.load(std::memory_order_relaxed)) {
  // The body is empty because a failed exchange loads the current head into next_, ready for the
  // next try. The release order makes list_, count_ and next_ visible to readers that load the
  // head with acquire.
  while (!g_registrations.compare_exchange_weak(next_, this, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

const InterfaceInfo* FindInterfaceInfo(REFIID iid) {
  // The standard interface that crosses with a table written by hand rather than by idlc.
  if (IsEqualIID(iid, IID_IPersistStream)) return &kPersistStreamInterfaceInfo;
  // The newest registration comes first, so if two tables share an IID the one registered last is
  // found. Null entries are skipped.
  for (InterfaceRegistration* r = g_registrations.load(std::memory_order_acquire); r; r = r->next_)
    for (size_t i = 0; i < r->count_; ++i)
      if (r->list_[i] && IsEqualIID(*r->list_[i]->iid, iid)) return r->list_[i];
  return nullptr;
}

// Returns what was registered, newest list first and with duplicates kept. The built-in
// IPersistStream table, which FindInterfaceInfo answers directly, is not added.
std::vector<const InterfaceInfo*> RegisteredInterfaces() {
  std::vector<const InterfaceInfo*> all;
  for (InterfaceRegistration* r = g_registrations.load(std::memory_order_acquire); r; r = r->next_)
    for (size_t i = 0; i < r->count_; ++i)
      if (r->list_[i]) all.push_back(r->list_[i]);
  return all;
}

// The first name is a member and the others are names of its parameters, whose ids are their
// zero-based positions. An unknown name does not stop the loop, so the caller can tell from
// DISPID_UNKNOWN which ones failed.
HRESULT TableTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (!names || !ids) return E_POINTER;
  // Returns before names[0] is read, since an empty request has no first element.
  if (count == 0) return S_OK;
  HRESULT hr = S_OK;
  const MethodInfo* m = FindMemberByName(info_, names[0]);
  ids[0] = m ? m->dispid : DISPID_UNKNOWN;
  if (!m) hr = DISP_E_UNKNOWNNAME;
  for (UINT n = 1; n < count; ++n) {
    ids[n] = DISPID_UNKNOWN;
    // Without a member there are no parameters to search, so all the remaining ids stay
    // DISPID_UNKNOWN.
    if (m) {
      for (WORD i = 0; i < m->paramCount; ++i)
        if (names[n] && SameNameNoCase(m->params[i].name, names[n])) ids[n] = i;
    }
    if (ids[n] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// The caller receives the first reference and must release it. The table is not copied, so info
// has to outlive the returned object.
HRESULT CreateTableTypeInfo(const InterfaceInfo& info, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = new (std::nothrow) TableTypeInfo(info);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace zr
