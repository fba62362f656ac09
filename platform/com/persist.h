// Persistence interfaces: objects that save themselves to streams, storages and files.
#pragma once

#include "platform/com/storage.h"

// Declares abstract COM interfaces through which an object reports its class and moves its state
// to and from a stream, a storage or a named file. The medium-specific interfaces each derive
// straight from IPersist, so GetClassID takes the slot after IUnknown's three and their own
// methods follow. Declaration order is therefore a binary contract: the method table in
// persist_stream_marshal.cpp records slots 3 to 7 for IPersistStream. The destructors are
// protected and not virtual, so a holder gives an object up with Release and cannot delete it
// through these types.
struct IPersist : IUnknown {
  static constexpr IID iid = zr::MakeGuid("0000010C-0000-0000-C000-000000000046");
  using Parent = IUnknown;
  virtual HRESULT GetClassID(CLSID* pClassID) = 0;

 protected:
  ~IPersist() = default;
};
inline constexpr IID IID_IPersist = IPersist::iid;

struct IPersistStream : IPersist {
  static constexpr IID iid = zr::MakeGuid("00000109-0000-0000-C000-000000000046");
  using Parent = IPersist;
  // S_OK when changed since the last save, S_FALSE otherwise.
  virtual HRESULT IsDirty() = 0;
  // Reads from the stream's current position. Where the object stops matters, because the
  // marshaling proxy moves the caller's stream to just after the bytes consumed.
  virtual HRESULT Load(IStream* pStm) = 0;
  virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) = 0;

 protected:
  ~IPersistStream() = default;
};
inline constexpr IID IID_IPersistStream = IPersistStream::iid;

struct IPersistStreamInit : IPersist {
  static constexpr IID iid = zr::MakeGuid("7FD52380-4E07-101B-AE2D-08002B2EC713");
  using Parent = IPersist;
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* pStm) = 0;
  virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) = 0;
  // Comes last so that the slots before it match IPersistStream's. The two interfaces are still
  // unrelated types with different IIDs, so a pointer to one does not convert to the other.
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};
inline constexpr IID IID_IPersistStreamInit = IPersistStreamInit::iid;

struct IPersistStorage : IPersist {
  static constexpr IID iid = zr::MakeGuid("0000010A-0000-0000-C000-000000000046");
  using Parent = IPersist;
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* pStg) = 0;
  virtual HRESULT Load(IStorage* pStg) = 0;
  virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};
inline constexpr IID IID_IPersistStorage = IPersistStorage::iid;

struct IPersistFile : IPersist {
  static constexpr IID iid = zr::MakeGuid("0000010B-0000-0000-C000-000000000046");
  using Parent = IPersist;
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
  virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR pszFileName) = 0;
  // The current file name, CoTaskMemAlloc'd; S_FALSE with the default name when there is none.
  virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;

 protected:
  ~IPersistFile() = default;
};
inline constexpr IID IID_IPersistFile = IPersistFile::iid;
