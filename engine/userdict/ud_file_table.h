// The process's table of open user dictionaries: exactly one file object (UDFile) per file,
// shared by every translation, browsing client and edit. Files are keyed by their canonical path
// (symbolic links and "." / ".." resolved), so two spellings of one file meet in one object; the
// table holds no reference, and an object leaves it when its last reference goes.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/userdict/userdict.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

class UDFile;

// The key of a path (UTF-8): its canonical form, as far as the path exists.
std::string NormaliseFilePath(std::u16string_view path);

class UDFileObjectTable {
 public:
  // The one table of the process.
  static UDFileObjectTable& Process();

  // The file object for `path` with interface `iid`: the listed one, else a new object loaded
  // with `mode` (kUDFileCreate makes a new file). Fails with the listed object's refusal of the
  // interface, or with the HRESULT of Load (then nothing is listed).
  HRESULT GetFileObject(std::u16string_view path, DWORD mode, REFIID iid, void** out);
  // Lists `object` under the path unless the path is listed; true when it was added.
  bool Register(std::u16string_view path, UDFile* object);
  // Removes the entry of the path; true when there was one. An empty path is not looked up.
  bool Unregister(std::u16string_view path);
  // Held for every operation, and by a file object while its last reference goes.
  std::recursive_mutex& Lock() { return lock_; }

 private:
  std::recursive_mutex lock_;
  std::map<std::string, UDFile*> objects_;
};

// The COM face of the table (IFileROT): GetFileObject gives the shared object of a path.
class UDFileEJROT : public zr::ComObject<zr::DualImpl<IFileROT>> {
 public:
  HRESULT GetFileObject(BSTR path, LONG mode, IUnknown** object) override;
};

// The shared file object of a user dictionary, asked of a UDFileEJROT: open flag 1 opens an existing file, 0 creates a
// new one, any other value is the Load mode itself. Throws the HRESULT of a failure.
zr::ComPtr<IDispatch> OpenUserDictionaryThroughROT(std::u16string_view path, int openFlag);
