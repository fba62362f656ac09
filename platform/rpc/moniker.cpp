// File, class, item and composite monikers over their canonical keys.
#include "platform/rpc/moniker.h"

#include <cstring>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/memory.h"

namespace zr::rpc {

namespace {

// Holds a moniker as a list of typed components and derives from them one canonical key text, on
// which equality and hashing rest. The Create functions and MonikerFromKey build such lists and
// pass them to Make; a composite is the two lists joined. KeyOf writes the key and MonikerFromKey
// parses it back, so a name can travel between processes as plain text. Operations that need the
// components or key of an IMoniker go through Ours, which accepts this implementation alone.
struct Component {
  char16_t kind;        // 'F' file, 'C' class, 'I' item
  std::u16string text;  // path; braced CLSID; delimiter length, ':', delimiter and item
};

// The length before each text marks where it ends, so a path may contain ':' or a kind letter
// without ambiguity. File "/a" followed by item "x" with delimiter "!" gives "F2:/aI4:1:!x".
// Lengths count UTF-16 units.
std::u16string KeyOf(const std::vector<Component>& parts) {
  std::u16string key;
  for (const Component& c : parts) {
    key += c.kind;
    for (char ch : std::to_string(c.text.size())) key += static_cast<char16_t>(ch);
    key += u':';
    key += c.text;
  }
  return key;
}

std::u16string DisplayOf(const Component& c) {
  switch (c.kind) {
    case 'F': return c.text;
    // Drops the braces, which relies on the text having exactly 38 characters.
    case 'C': return u"clsid:" + c.text.substr(1, 36) + u":";
    // The first ':' ends the delimiter length, so "1:!x" shows as "!x" and later colons stay in
    // the name.
    default: return c.text.substr(c.text.find(u':') + 1);
  }
}

class Moniker final : public ComObject<IMoniker> {
 public:
  explicit Moniker(std::vector<Component> parts) : parts_(std::move(parts)), key_(KeyOf(parts_)) {}

  HRESULT IsEqual(IMoniker* other) override {
    std::u16string key;
    // A null or foreign moniker has no key here and therefore compares as different, not as an
    // error.
    return other && MonikerKey(other, &key) && key == key_ ? S_OK : S_FALSE;
  }
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override {
    if (!name) return E_POINTER;
    std::u16string text;
    for (const Component& c : parts_) text += DisplayOf(c);
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!*name) return E_OUTOFMEMORY;
    std::memcpy(*name, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
    return S_OK;
  }
  HRESULT ComposeWith(IMoniker* right, BOOL, IMoniker** composite) override {
    return CreateGenericComposite(this, right, composite);
  }
  HRESULT IsSystemMoniker(DWORD* kind) override {
    if (!kind) return E_POINTER;
    *kind = parts_.size() > 1       ? MKSYS_GENERICCOMPOSITE
            : parts_[0].kind == 'F' ? MKSYS_FILEMONIKER
            : parts_[0].kind == 'C' ? MKSYS_CLASSMONIKER
                                    : MKSYS_ITEMMONIKER;
    return S_OK;
  }
  HRESULT Hash(DWORD* hash) override {
    if (!hash) return E_POINTER;
    uint32_t h = 2166136261u;
    // Hashes the same key that IsEqual compares, which is what gives equal monikers equal hashes;
    // the unsigned arithmetic wraps by design.
    for (char16_t c : key_) h = (h ^ c) * 16777619u;
    *hash = h;
    return S_OK;
  }

  const std::vector<Component>& parts() const { return parts_; }
  const std::u16string& key() const { return key_; }

 private:
  std::vector<Component> parts_;
  std::u16string key_;
};

// parts must not be empty, because IsSystemMoniker reads the first component unchecked.
HRESULT Make(std::vector<Component> parts, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = new (std::nothrow) Moniker(std::move(parts));
  return *out ? S_OK : E_OUTOFMEMORY;
}

Moniker* Ours(IMoniker* moniker) { return moniker ? dynamic_cast<Moniker*>(moniker) : nullptr; }

}  // namespace

bool MonikerKey(IMoniker* moniker, std::u16string* key) {
  Moniker* m = Ours(moniker);
  if (!m) return false;
  *key = m->key();
  return true;
}

HRESULT MonikerFromKey(const std::u16string& key, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  std::vector<Component> parts;
  size_t pos = 0;
  while (pos < key.size()) {
    char16_t kind = key[pos++];
    if (kind != 'F' && kind != 'C' && kind != 'I') return E_INVALIDARG;
    size_t length = 0, digits = 0;
    // Nine digits at most keep length below 1,000,000,000, so the multiplication cannot overflow.
    while (pos < key.size() && key[pos] >= '0' && key[pos] <= '9' && digits < 9) {
      length = length * 10 + (key[pos++] - '0');
      ++digits;
    }
    // The ':' is stepped over inside this condition, before the last test, so the subtraction uses
    // the start of the text and cannot go below zero.
    if (digits == 0 || pos >= key.size() || key[pos++] != ':' || length > key.size() - pos) return E_INVALIDARG;
    Component c{kind, key.substr(pos, length)};
    pos += length;
    if (kind == 'C' && c.text.size() != 38) return E_INVALIDARG;
    if (kind == 'I') {
      size_t colon = c.text.find(u':'), delimiter = 0;
      // An item needs one to six digits before its first ':'.
      if (colon == std::u16string::npos || colon == 0 || colon > 6) return E_INVALIDARG;
      for (size_t i = 0; i < colon; ++i) {
        if (c.text[i] < '0' || c.text[i] > '9') return E_INVALIDARG;
        delimiter = delimiter * 10 + (c.text[i] - '0');
      }
      // The delimiter must fit in what follows the colon: "1:!x" has two units left for a
      // delimiter of one.
      if (delimiter > c.text.size() - colon - 1) return E_INVALIDARG;
    }
    parts.push_back(std::move(c));
  }
  if (parts.empty()) return E_INVALIDARG;
  return Make(std::move(parts), out);
}

}  // namespace zr::rpc

using zr::rpc::Component;

HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!path || !*path) return MK_E_SYNTAX;
  return zr::rpc::Make({Component{'F', path}}, out);
}

HRESULT CreateClassMoniker(REFCLSID clsid, IMoniker** out) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return zr::rpc::Make({Component{'C', text}}, out);
}

// Storing the delimiter's length keeps apart names that look alike: "!" with "ab" becomes "1:!ab"
// and "!a" with "b" becomes "2:!ab", though both display as "!ab".
HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!delimiter || !item) return E_INVALIDARG;
  std::u16string delimiterText = delimiter;
  std::u16string text;
  for (char ch : std::to_string(delimiterText.size())) text += static_cast<char16_t>(ch);
  text += u':';
  text += delimiterText;
  text += item;
  return zr::rpc::Make({Component{'I', std::move(text)}}, out);
}

HRESULT CreateGenericComposite(IMoniker* first, IMoniker* rest, IMoniker** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!first || !rest) {
    // With one side null the other is returned itself with a new reference, before the check for
    // foreign monikers.
    IMoniker* only = first ? first : rest;
    if (!only) return E_INVALIDARG;
    only->AddRef();
    *out = only;
    return S_OK;
  }
  auto* a = zr::rpc::Ours(first);
  auto* b = zr::rpc::Ours(rest);
  if (!a || !b) return E_INVALIDARG;
  // Joining flat lists makes grouping irrelevant: (a+b)+c and a+(b+c) get the same key.
  std::vector<Component> parts = a->parts();
  parts.insert(parts.end(), b->parts().begin(), b->parts().end());
  return zr::rpc::Make(std::move(parts), out);
}
