// The process's table of open user dictionaries.
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_error.h"

#include <filesystem>
#include <system_error>

#include "engine/userdict/ud_file_object.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

// Makes the path absolute first, so a relative name and its full form give one key. The weak form
// of canonicalising accepts a path whose last part does not exist yet, as with a file about to be
// created; if it fails, the path is only tidied as text.
std::string NormaliseFilePath(std::u16string_view path) {
  std::filesystem::path given(zr::Utf16ToUtf8(path));
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(given, error), error);
  return error ? given.lexically_normal().string() : canonical.string();
}

UDFileObjectTable& UDFileObjectTable::Process() {
  static UDFileObjectTable table;
  return table;
}

HRESULT UDFileObjectTable::GetFileObject(std::u16string_view path, DWORD mode, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    // Held through the look-up and the Load, so two threads opening one path cannot each make an
    // object for it.
    std::lock_guard hold(lock_);
    std::string key = NormaliseFilePath(path);
    if (auto listed = objects_.find(key); listed != objects_.end()) {
      // An object whose last reference is going is no longer handed out.
      if (listed->second->AddRefIfAlive()) {
        zr::ComPtr<UDFile> object;
        // Attach takes over the reference that AddRefIfAlive gained, and QueryInterface adds the
        // caller's own. The mode plays no part for a listed object.
        object.Attach(listed->second);
        return object->QueryInterface(iid, out);
      }
      objects_.erase(listed);
    }
    zr::ComPtr<UDFile> object;
    object.Attach(new UDFile);
    std::u16string name(path);
    // Load lists the object itself. On failure the sole reference is dropped here while the lock
    // is still held, and Release takes that lock again.
    if (HRESULT hr = object->Load(name.c_str(), mode); FAILED(hr)) return hr;
    return object->QueryInterface(iid, out);
  } catch (...) {
    return zr::CaughtComResult();
  }
}

bool UDFileObjectTable::Register(std::u16string_view path, UDFile* object) {
  std::lock_guard hold(lock_);
  return objects_.emplace(NormaliseFilePath(path), object).second;
}

bool UDFileObjectTable::Unregister(std::u16string_view path) {
  // An object whose Load failed arrives here from Release with an empty name and has no entry to
  // remove.
  if (path.empty()) return false;
  std::lock_guard hold(lock_);
  return objects_.erase(NormaliseFilePath(path)) == 1;
}

HRESULT UDFileEJROT::GetFileObject(BSTR path, LONG mode, IUnknown** object) {
  // The length comes from the BSTR itself, not from a search for a terminator; a null path counts
  // as empty.
  std::u16string_view name = path ? std::u16string_view(path, SysStringLen(path)) : std::u16string_view();
  return UDFileObjectTable::Process().GetFileObject(name, static_cast<DWORD>(mode), IID_IUnknown,
                                                    reinterpret_cast<void**>(object));
}

zr::ComPtr<IDispatch> OpenUserDictionaryThroughROT(std::u16string_view path, int openFlag) {
  DWORD mode = openFlag == 0 ? kUDFileCreate : openFlag == 1 ? 0 : static_cast<DWORD>(openFlag);
  zr::ComPtr<IFileROT> table;
  table.Attach(new UDFileEJROT);
  zr::Bstr name(path);
  zr::ComPtr<IUnknown> object;
  HRESULT hr = table->GetFileObject(name.Get(), static_cast<LONG>(mode), object.ReleaseAndGetAddressOf());
  if (FAILED(hr)) throw zr::ComError(hr);
  zr::ComPtr<IDispatch> dispatch;
  object.As(&dispatch);
  return dispatch;
}
