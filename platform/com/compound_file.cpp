// Compound files kept as an in-memory tree: read whole with libgsf's reader, written whole with
// its writer into a temporary file that is then renamed over the target.
#include "platform/com/compound_file.h"

#include <fcntl.h>
#include <gsf/gsf-infile-impl.h>
#include <gsf/gsf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/byte_stream.h"
#include "platform/com/com_object.h"
#include "platform/com/list_enumerator.h"
#include "platform/com/memory.h"
#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Smallest well-formed compound file: the 512-byte header and one sector.
constexpr size_t kHeaderSize = 512;
constexpr size_t kMaxNameLength = 31;
// Deepest storage nesting accepted from a file; deeper trees are treated as damaged.
constexpr int kMaxDepth = 64;

// One element of the tree: a stream (bytes) or a storage (children in creation order).
struct Element {
  std::u16string name;
  bool isStorage = false;
  std::vector<char> data;
  std::vector<std::shared_ptr<Element>> children;
  CLSID clsid{};
  DWORD stateBits = 0;
  FILETIME ctime{}, mtime{}, atime{};
  // False once the element was destroyed or reverted: objects still open on it refuse calls.
  bool live = true;
};
using ElementPtr = std::shared_ptr<Element>;

// The sharing lock of an open compound file: an open-file-description lock on the file, held
// while the file is open, so that it conflicts with opens in this process and in others.
// Writers hold it exclusive; readers that deny writing hold it shared; other readers take none.
// A save moves it onto the new file before that file replaces the old one.
class ShareLock {
 public:
  ShareLock() = default;
  ShareLock(const ShareLock&) = delete;
  ShareLock& operator=(const ShareLock&) = delete;
  ~ShareLock() { Reset(-1); }

  // Locks the file at path. STG_E_SHAREVIOLATION when another open holds a conflicting lock,
  // STG_E_FILENOTFOUND / STG_E_ACCESSDENIED when it cannot be opened.
  HRESULT Acquire(const std::string& path, bool exclusive);
  // Takes over fd, already locked exclusive by the caller.
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The file behind a root storage: its path, its tree and how it was opened. Every object opened
// in the file shares it; `mutex` serializes all of them.
struct Document {
  std::mutex mutex;
  std::string path;
  ElementPtr root;
  bool writable = false;
  bool transacted = false;
  bool dirty = false;
  ShareLock lock;

  ~Document();
  HRESULT Save();
};

bool NamesEqual(const std::u16string& a, const OLECHAR* b) {
  size_t n = 0;
  while (b[n]) ++n;
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (towupper(a[i]) != towupper(b[i])) return false;
  return true;
}

// STG_E_INVALIDNAME for names the format cannot hold.
HRESULT CheckName(const OLECHAR* name) {
  if (!name) return STG_E_INVALIDPOINTER;
  size_t n = 0;
  for (; name[n]; ++n) {
    OLECHAR c = name[n];
    if (c == u'\\' || c == u'/' || c == u':' || c == u'!') return STG_E_INVALIDNAME;
  }
  if (n == 0 || n > kMaxNameLength) return STG_E_INVALIDNAME;
  return S_OK;
}

ElementPtr FindChild(const Element& storage, const OLECHAR* name) {
  for (const auto& child : storage.children)
    if (NamesEqual(child->name, name)) return child;
  return nullptr;
}

void MarkGone(Element& element) {
  element.live = false;
  for (auto& child : element.children) MarkGone(*child);
}

bool RemoveChild(Element& storage, const OLECHAR* name) {
  auto it = std::find_if(storage.children.begin(), storage.children.end(),
                         [&](const ElementPtr& child) { return NamesEqual(child->name, name); });
  if (it == storage.children.end()) return false;
  MarkGone(**it);
  storage.children.erase(it);
  return true;
}

HRESULT CopyName(const std::u16string& name, LPOLESTR* out) {
  *out = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
  if (!*out) return E_OUTOFMEMORY;
  std::copy(name.begin(), name.end(), *out);
  (*out)[name.size()] = 0;
  return S_OK;
}

HRESULT FillStat(const Element& element, DWORD mode, DWORD flags, STATSTG* stat) {
  *stat = STATSTG{};
  stat->type = element.isStorage ? STGTY_STORAGE : STGTY_STREAM;
  stat->cbSize.QuadPart = element.isStorage ? 0 : element.data.size();
  stat->mtime = element.mtime;
  stat->ctime = element.ctime;
  stat->atime = element.atime;
  stat->grfMode = mode;
  stat->clsid = element.clsid;
  stat->grfStateBits = element.stateBits;
  if (flags & STATFLAG_NONAME) return S_OK;
  return CopyName(element.name, &stat->pwcsName);
}

// ---- reading and writing the file -------------------------------------------------------------

void GuidToBytes(const CLSID& clsid, guint8 out[16]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<guint8>(clsid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[4 + i] = static_cast<guint8>(clsid.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[6 + i] = static_cast<guint8>(clsid.Data3 >> (8 * i));
  std::memcpy(out + 8, clsid.Data4, 8);
}

CLSID GuidFromBytes(const guint8 in[16]) {
  CLSID clsid{};
  clsid.Data1 = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
                static_cast<uint32_t>(in[3]) << 24;
  clsid.Data2 = static_cast<uint16_t>(in[4] | in[5] << 8);
  clsid.Data3 = static_cast<uint16_t>(in[6] | in[7] << 8);
  std::memcpy(clsid.Data4, in + 8, 8);
  return clsid;
}

// Unrefs a GObject when it goes out of scope.
template <class T>
struct GObjectRef {
  T* p;
  explicit GObjectRef(T* object) : p(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (p) g_object_unref(p);
  }
};

void IgnoreLibraryLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// libgsf logs what it finds wrong in a damaged file; those findings reach our callers as the
// HRESULT of the open, so its own messages for the compound-file reader are dropped.
void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE);
    g_log_set_handler("libgsf:msole", levels, IgnoreLibraryLog, nullptr);
  });
}

// Child i of infile, or null when it cannot be read. Calls the reader's own method so that a
// damaged child is an error for us to report rather than a warning on the console.
GsfInput* ChildByIndex(GsfInfile* infile, int i) {
  GError* error = nullptr;
  GsfInput* child = GSF_INFILE_CLASS(G_OBJECT_GET_CLASS(infile))->child_by_index(infile, i, &error);
  if (error) {
    g_error_free(error);
    if (child) g_object_unref(child);
    return nullptr;
  }
  return child;
}

// Reads the children of `infile` into `storage`. STG_E_READFAULT when a stream cannot be read
// whole or claims more bytes than the file has; STG_E_DOCFILECORRUPT for a tree too deep.
HRESULT ReadChildren(GsfInfile* infile, Element& storage, gsf_off_t fileSize, int depth) {
  if (depth > kMaxDepth) return STG_E_DOCFILECORRUPT;
  int count = gsf_infile_num_children(infile);
  for (int i = 0; i < count; ++i) {
    const char* name = gsf_infile_name_by_index(infile, i);
    GObjectRef<GsfInput> child(ChildByIndex(infile, i));
    if (!name || !child.p) return STG_E_READFAULT;
    auto element = std::make_shared<Element>();
    element->name = zr::Utf8ToUtf16(name);
    if (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0) {
      element->isStorage = true;
      if (GSF_IS_INFILE_MSOLE(child.p)) {
        guint8 id[16];
        if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.p), id)) element->clsid = GuidFromBytes(id);
      }
      HRESULT hr = ReadChildren(GSF_INFILE(child.p), *element, fileSize, depth + 1);
      if (FAILED(hr)) return hr;
    } else {
      gsf_off_t size = gsf_input_size(child.p);
      if (size < 0 || size > fileSize) return STG_E_READFAULT;
      element->data.resize(static_cast<size_t>(size));
      if (size > 0 &&
          !gsf_input_read(child.p, static_cast<size_t>(size), reinterpret_cast<guint8*>(element->data.data())))
        return STG_E_READFAULT;
    }
    storage.children.push_back(std::move(element));
  }
  return S_OK;
}

HRESULT ErrnoToStg(int error, HRESULT otherwise) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS: return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT: return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    default: return otherwise;
  }
}

// The whole file in memory. STG_E_FILENOTFOUND / STG_E_ACCESSDENIED when it cannot be opened.
HRESULT ReadWholeFile(const std::string& path, std::vector<char>* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoToStg(errno, STG_E_FILENOTFOUND);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return STG_E_FILENOTFOUND;
  }
  out->clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return STG_E_READFAULT;
    }
    if (got == 0) break;
    out->insert(out->end(), buffer, buffer + got);
  }
  ::close(fd);
  return S_OK;
}

bool HasSignature(const std::vector<char>& bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

HRESULT LoadTree(const std::string& path, ElementPtr* out) {
  std::vector<char> bytes;
  HRESULT hr = ReadWholeFile(path, &bytes);
  if (FAILED(hr)) return hr;
  if (!HasSignature(bytes)) return STG_E_FILEALREADYEXISTS;
  if (bytes.size() < kHeaderSize) return STG_E_INVALIDHEADER;
  InitGsf();
  GObjectRef<GsfInput> input(
      gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), static_cast<gsf_off_t>(bytes.size()), FALSE));
  if (!input.p) return E_OUTOFMEMORY;
  GError* error = nullptr;
  GObjectRef<GsfInfile> infile(gsf_infile_msole_new(input.p, &error));
  if (error) g_error_free(error);
  if (!infile.p) return STG_E_INVALIDHEADER;
  auto root = std::make_shared<Element>();
  root->isStorage = true;
  root->name = u"Root Entry";
  guint8 id[16];
  if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(infile.p), id)) root->clsid = GuidFromBytes(id);
  hr = ReadChildren(infile.p, *root, static_cast<gsf_off_t>(bytes.size()), 0);
  if (FAILED(hr)) return hr;
  *out = std::move(root);
  return S_OK;
}

bool WriteChildren(GsfOutfile* outfile, const Element& storage) {
  for (const auto& child : storage.children) {
    std::string name = zr::Utf16ToUtf8(child->name);
    GObjectRef<GsfOutput> output(gsf_outfile_new_child(outfile, name.c_str(), child->isStorage));
    if (!output.p) return false;
    bool ok = true;
    if (child->isStorage) {
      if (GSF_IS_OUTFILE_MSOLE(output.p)) {
        guint8 id[16];
        GuidToBytes(child->clsid, id);
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output.p), id);
      }
      ok = WriteChildren(GSF_OUTFILE(output.p), *child);
    } else if (!child->data.empty()) {
      ok = gsf_output_write(output.p, child->data.size(), reinterpret_cast<const guint8*>(child->data.data()));
    }
    if (!gsf_output_close(output.p)) ok = false;
    if (!ok) return false;
  }
  return true;
}

// The tree in the compound-file format.
HRESULT SerializeTree(const Element& root, std::vector<char>* out) {
  InitGsf();
  GObjectRef<GsfOutput> memory(gsf_output_memory_new());
  if (!memory.p) return E_OUTOFMEMORY;
  GObjectRef<GsfOutfile> outfile(gsf_outfile_msole_new(memory.p));
  if (!outfile.p) return E_OUTOFMEMORY;
  guint8 id[16];
  GuidToBytes(root.clsid, id);
  gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile.p), id);
  bool ok = WriteChildren(outfile.p, root);
  if (!gsf_output_close(GSF_OUTPUT(outfile.p))) ok = false;
  if (!ok) return STG_E_WRITEFAULT;
  const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.p));
  gsf_off_t size = gsf_output_size(memory.p);
  if (!bytes || size <= 0) return STG_E_WRITEFAULT;
  out->assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
  return S_OK;
}

// The file a path names after following symbolic links (also a link to a file not yet there).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string target(4096, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return path;
}

bool LockFd(int fd, bool exclusive) {
  struct flock request {};
  request.l_type = exclusive ? F_WRLCK : F_RDLCK;
  request.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &request) == 0;
}

HRESULT ShareLock::Acquire(const std::string& path, bool exclusive) {
  // The file may be replaced between open and lock by a writer saving it; then try again on the
  // file that now has the name.
  for (int attempt = 0; attempt < 16; ++attempt) {
    int fd = ::open(path.c_str(), (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return ErrnoToStg(errno, STG_E_FILENOTFOUND);
    if (!LockFd(fd, exclusive)) {
      int error = errno;
      ::close(fd);
      return error == EAGAIN || error == EACCES ? STG_E_SHAREVIOLATION : STG_E_LOCKVIOLATION;
    }
    struct stat locked, named;
    if (fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      Reset(fd);
      return S_OK;
    }
    ::close(fd);
  }
  return STG_E_SHAREVIOLATION;
}

// Writes bytes to a fresh temporary file beside path, flushes it and renames it over path. A
// symbolic link is followed, so the file it names is replaced and the link stays. The new file
// is locked exclusive before it takes the name, and `lock` then holds it.
HRESULT ReplaceFile(const std::string& requested, const std::vector<char>& bytes, ShareLock& lock) {
  std::string path = FollowLinks(requested);
  std::string temp = path + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ErrnoToStg(errno, STG_E_WRITEFAULT);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return ErrnoToStg(error, STG_E_WRITEFAULT);
    }
    done += static_cast<size_t>(n);
  }
  // Keep the permissions of the file being replaced, or the usual ones for a new file.
  struct stat st;
  mode_t mode = 0666 & ~[] {
    mode_t m = umask(0);
    umask(m);
    return m;
  }();
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  fchmod(fd, mode);
  if (fsync(fd) != 0 || !LockFd(fd, true)) {
    int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return ErrnoToStg(error, STG_E_WRITEFAULT);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return ErrnoToStg(error, STG_E_WRITEFAULT);
  }
  lock.Reset(fd);
  // The rename itself reaches the disk with its folder.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
  return S_OK;
}

HRESULT Document::Save() {
  std::vector<char> bytes;
  HRESULT hr = SerializeTree(*root, &bytes);
  if (FAILED(hr)) return hr;
  hr = ReplaceFile(path, bytes, lock);
  if (SUCCEEDED(hr)) dirty = false;
  return hr;
}

// A direct-mode file is written when the last object open on it goes; a transacted one keeps
// only what was committed.
Document::~Document() {
  if (writable && !transacted && dirty) Save();
}

// ---- COM objects ------------------------------------------------------------------------------

bool Writable(DWORD mode) { return (mode & 3) == STGM_WRITE || (mode & 3) == STGM_READWRITE; }

// Modes accepted for elements inside a file: a valid access mode, exclusive sharing.
HRESULT CheckElementMode(DWORD mode) {
  if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
  if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE) return STG_E_INVALIDFLAG;
  if (mode & (STGM_DELETEONRELEASE | STGM_CONVERT)) return STG_E_INVALIDFUNCTION;
  return S_OK;
}

class CompoundStream : public zr::detail::ByteStream {
 public:
  CompoundStream(std::shared_ptr<Document> doc, ElementPtr element, DWORD mode, uint64_t position = 0)
      : ByteStream(position), doc_(std::move(doc)), element_(std::move(element)), mode_(mode) {}

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    return FillStat(*element_, mode_, flags, stat);
  }
  HRESULT Clone(IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    *out = new (std::nothrow) CompoundStream(doc_, element_, mode_, Position());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::mutex& BufferMutex() override { return doc_->mutex; }
  HRESULT CheckUsable() override { return element_->live ? S_OK : STG_E_REVERTED; }
  HRESULT CheckWritable() override {
    if (!element_->live) return STG_E_REVERTED;
    return Writable(mode_) ? S_OK : STG_E_ACCESSDENIED;
  }
  uint64_t BufferSize() override { return element_->data.size(); }
  char* BufferData() override { return element_->data.data(); }
  uint64_t MaxBufferSize() const override { return 0xFFFFFFFFull; }
  HRESULT ResizeBuffer(uint64_t size) override {
    try {
      element_->data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return STG_E_MEDIUMFULL;
    }
    doc_->dirty = true;
    return S_OK;
  }
  // Writes within the current size change the bytes too.
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    HRESULT hr = ByteStream::Write(pv, cb, pcbWritten);
    if (SUCCEEDED(hr) && cb) {
      std::lock_guard lock(doc_->mutex);
      doc_->dirty = true;
    }
    return hr;
  }

  std::shared_ptr<Document> doc_;
  ElementPtr element_;
  DWORD mode_;
};

class ElementEnumerator : public zr::ListEnumerator<IEnumSTATSTG, STATSTG> {
 public:
  ElementEnumerator(std::vector<STATSTG> items, size_t next) : ListEnumerator(std::move(items), next) {}
  ~ElementEnumerator() override {
    for (auto& item : items_) CoTaskMemFree(item.pwcsName);
  }

  HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (!rgelt) return STG_E_INVALIDPOINTER;
    if (celt > 1 && !fetched) return STG_E_INVALIDPARAMETER;
    ULONG n = 0;
    while (n < celt && next_ < items_.size()) {
      const STATSTG& item = items_[next_];
      rgelt[n] = item;
      rgelt[n].pwcsName = nullptr;
      if (item.pwcsName) {
        std::u16string name(item.pwcsName);
        if (FAILED(CopyName(name, &rgelt[n].pwcsName))) {
          for (ULONG i = 0; i < n; ++i) CoTaskMemFree(rgelt[i].pwcsName);
          return E_OUTOFMEMORY;
        }
      }
      ++n;
      ++next_;
    }
    if (fetched) *fetched = n;
    return n == celt ? S_OK : S_FALSE;
  }
  HRESULT Clone(IEnumSTATSTG** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    std::vector<STATSTG> copy = items_;
    for (auto& item : copy) {
      LPOLESTR name = nullptr;
      if (item.pwcsName) CopyName(std::u16string(item.pwcsName), &name);
      item.pwcsName = name;
    }
    *out = new (std::nothrow) ElementEnumerator(std::move(copy), next_);
    return *out ? S_OK : E_OUTOFMEMORY;
  }
};

bool Excluded(SNB exclude, const std::u16string& name) {
  for (SNB p = exclude; p && *p; ++p)
    if (NamesEqual(name, *p)) return true;
  return false;
}

// Copies one element of ours into `dest` under `name` (merging into an existing storage).
HRESULT CopyElementTo(const Element& element, IStorage* dest, const OLECHAR* name);

HRESULT CopyChildrenTo(const Element& storage, IStorage* dest, bool skipStorages, bool skipStreams, SNB exclude) {
  for (const auto& child : storage.children) {
    if ((child->isStorage && skipStorages) || (!child->isStorage && skipStreams)) continue;
    if (Excluded(exclude, child->name)) continue;
    HRESULT hr = CopyElementTo(*child, dest, child->name.c_str());
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CopyElementTo(const Element& element, IStorage* dest, const OLECHAR* name) {
  const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  if (element.isStorage) {
    zr::ComPtr<IStorage> target;
    HRESULT hr = dest->OpenStorage(name, nullptr, mode, nullptr, 0, target.ReleaseAndGetAddressOf());
    if (hr == STG_E_FILENOTFOUND) hr = dest->CreateStorage(name, mode, 0, 0, target.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    target->SetClass(element.clsid);
    return CopyChildrenTo(element, target.Get(), false, false, nullptr);
  }
  zr::ComPtr<IStream> target;
  HRESULT hr = dest->CreateStream(name, mode | STGM_CREATE, 0, 0, target.ReleaseAndGetAddressOf());
  if (FAILED(hr)) return hr;
  const char* data = element.data.data();
  size_t left = element.data.size();
  while (left) {
    ULONG chunk = static_cast<ULONG>(std::min<size_t>(left, 1u << 30));
    ULONG written = 0;
    hr = target->Write(data, chunk, &written);
    if (FAILED(hr)) return hr;
    if (written != chunk) return STG_E_MEDIUMFULL;
    data += chunk;
    left -= chunk;
  }
  return S_OK;
}

// A snapshot of an element for copying outside the document's lock (the destination may be a
// storage of the same file).
ElementPtr Snapshot(const Element& element) {
  auto copy = std::make_shared<Element>(element);
  for (auto& child : copy->children) child = Snapshot(*child);
  return copy;
}

class CompoundStorage : public zr::ComObject<IStorage> {
 public:
  CompoundStorage(std::shared_ptr<Document> doc, ElementPtr element, DWORD mode)
      : doc_(std::move(doc)), element_(std::move(element)), mode_(mode) {}

  HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    std::lock_guard lock(doc_->mutex);
    ElementPtr element;
    if (HRESULT hr = NewChild(name, mode, false, &element); FAILED(hr)) return hr;
    *out = new (std::nothrow) CompoundStream(doc_, element, mode);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    std::lock_guard lock(doc_->mutex);
    ElementPtr element;
    if (HRESULT hr = FindChildToOpen(name, mode, false, &element); FAILED(hr)) return hr;
    *out = new (std::nothrow) CompoundStream(doc_, element, mode);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    std::lock_guard lock(doc_->mutex);
    ElementPtr element;
    if (HRESULT hr = NewChild(name, mode, true, &element); FAILED(hr)) return hr;
    *out = new (std::nothrow) CompoundStorage(doc_, element, mode);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB, DWORD, IStorage** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (priority) return STG_E_INVALIDPARAMETER;
    std::lock_guard lock(doc_->mutex);
    ElementPtr element;
    if (HRESULT hr = FindChildToOpen(name, mode, true, &element); FAILED(hr)) return hr;
    *out = new (std::nothrow) CompoundStorage(doc_, element, mode);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB exclude, IStorage* dest) override {
    if (!dest) return STG_E_INVALIDPOINTER;
    if (ciidExclude && !rgiidExclude) return STG_E_INVALIDPOINTER;
    bool skipStorages = false, skipStreams = false;
    for (DWORD i = 0; i < ciidExclude; ++i) {
      if (IsEqualGUID(rgiidExclude[i], IID_IStorage)) skipStorages = true;
      if (IsEqualGUID(rgiidExclude[i], IID_IStream)) skipStreams = true;
    }
    ElementPtr snapshot;
    {
      std::lock_guard lock(doc_->mutex);
      if (!element_->live) return STG_E_REVERTED;
      snapshot = Snapshot(*element_);
    }
    dest->SetClass(snapshot->clsid);
    return CopyChildrenTo(*snapshot, dest, skipStorages, skipStreams, exclude);
  }

  HRESULT MoveElementTo(const OLECHAR* name, IStorage* dest, const OLECHAR* newName, DWORD flags) override {
    if (!dest) return STG_E_INVALIDPOINTER;
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (HRESULT hr = CheckName(newName); FAILED(hr)) return hr;
    if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY) return STG_E_INVALIDFLAG;
    ElementPtr snapshot;
    {
      std::lock_guard lock(doc_->mutex);
      if (!element_->live) return STG_E_REVERTED;
      if (flags == STGMOVE_MOVE && !Writable(mode_)) return STG_E_ACCESSDENIED;
      ElementPtr element = FindChild(*element_, name);
      if (!element) return STG_E_FILENOTFOUND;
      snapshot = Snapshot(*element);
    }
    // Onto itself (the same storage element, the same name): nothing to copy or remove.
    auto* same = dynamic_cast<CompoundStorage*>(dest);
    if (same && same->element_ == element_ && NamesEqual(snapshot->name, newName)) return S_OK;
    HRESULT hr = CopyElementTo(*snapshot, dest, newName);
    if (FAILED(hr) || flags == STGMOVE_COPY) return hr;
    return DestroyElement(name);
  }

  HRESULT Commit(DWORD) override {
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    // Every storage of a file shares one tree; only the root writes the file.
    if (element_ != doc_->root || !doc_->writable) return S_OK;
    return doc_->Save();
  }

  HRESULT Revert() override {
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    if (element_ != doc_->root || !doc_->transacted || !doc_->dirty) return S_OK;
    ElementPtr fresh;
    HRESULT hr = LoadTree(doc_->path, &fresh);
    if (FAILED(hr)) return hr;
    // Streams and storages opened below the root refer to the discarded tree and are reverted.
    for (auto& child : element_->children) MarkGone(*child);
    element_->children = std::move(fresh->children);
    element_->clsid = fresh->clsid;
    doc_->dirty = false;
    return S_OK;
  }

  HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) override {
    if (!out) return STG_E_INVALIDPOINTER;
    *out = nullptr;
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    std::vector<STATSTG> items;
    for (const auto& child : element_->children) {
      STATSTG stat;
      if (FAILED(FillStat(*child, 0, STATFLAG_DEFAULT, &stat))) {
        for (auto& item : items) CoTaskMemFree(item.pwcsName);
        return E_OUTOFMEMORY;
      }
      items.push_back(stat);
    }
    *out = new (std::nothrow) ElementEnumerator(std::move(items), 0);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT DestroyElement(const OLECHAR* name) override {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    std::lock_guard lock(doc_->mutex);
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    if (!RemoveChild(*element_, name)) return STG_E_FILENOTFOUND;
    doc_->dirty = true;
    return S_OK;
  }

  HRESULT RenameElement(const OLECHAR* oldName, const OLECHAR* newName) override {
    if (HRESULT hr = CheckName(oldName); FAILED(hr)) return hr;
    if (HRESULT hr = CheckName(newName); FAILED(hr)) return hr;
    std::lock_guard lock(doc_->mutex);
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    ElementPtr element = FindChild(*element_, oldName);
    if (!element) return STG_E_FILENOTFOUND;
    ElementPtr clash = FindChild(*element_, newName);
    if (clash && clash != element) return STG_E_ACCESSDENIED;
    element->name = newName;
    doc_->dirty = true;
    return S_OK;
  }

  // Times are kept while the file is open; the compound-file writer does not store them.
  HRESULT SetElementTimes(const OLECHAR* name, const FILETIME* ctime, const FILETIME* atime,
                          const FILETIME* mtime) override {
    std::lock_guard lock(doc_->mutex);
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    ElementPtr element = name ? FindChild(*element_, name) : element_;
    if (!element) return STG_E_FILENOTFOUND;
    if (ctime) element->ctime = *ctime;
    if (atime) element->atime = *atime;
    if (mtime) element->mtime = *mtime;
    return S_OK;
  }

  HRESULT SetClass(REFCLSID clsid) override {
    std::lock_guard lock(doc_->mutex);
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    element_->clsid = clsid;
    doc_->dirty = true;
    return S_OK;
  }

  // State bits are kept while the file is open; the compound-file writer does not store them.
  HRESULT SetStateBits(DWORD bits, DWORD mask) override {
    std::lock_guard lock(doc_->mutex);
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    element_->stateBits = (element_->stateBits & ~mask) | (bits & mask);
    return S_OK;
  }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(doc_->mutex);
    if (!element_->live) return STG_E_REVERTED;
    if (element_ == doc_->root && !(flags & STATFLAG_NONAME)) {
      HRESULT hr = FillStat(*element_, mode_, STATFLAG_NONAME, stat);
      if (FAILED(hr)) return hr;
      return CopyName(zr::Utf8ToUtf16(doc_->path), &stat->pwcsName);
    }
    return FillStat(*element_, mode_, flags, stat);
  }

 private:
  // A new stream or storage below this one (replacing one of the same name with STGM_CREATE).
  // Caller holds the document's mutex.
  HRESULT NewChild(const OLECHAR* name, DWORD mode, bool isStorage, ElementPtr* out) {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (HRESULT hr = CheckElementMode(mode); FAILED(hr)) return hr;
    if (HRESULT hr = CheckWritable(); FAILED(hr)) return hr;
    if (FindChild(*element_, name)) {
      if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      RemoveChild(*element_, name);
    }
    auto element = std::make_shared<Element>();
    element->name = name;
    element->isStorage = isStorage;
    element_->children.push_back(element);
    doc_->dirty = true;
    *out = std::move(element);
    return S_OK;
  }

  // An existing stream or storage below this one; a child of the other kind is not found.
  // Caller holds the document's mutex.
  HRESULT FindChildToOpen(const OLECHAR* name, DWORD mode, bool isStorage, ElementPtr* out) {
    if (HRESULT hr = CheckName(name); FAILED(hr)) return hr;
    if (HRESULT hr = CheckElementMode(mode); FAILED(hr)) return hr;
    if (mode & STGM_CREATE) return STG_E_INVALIDFLAG;
    if (!element_->live) return STG_E_REVERTED;
    if (Writable(mode) && !Writable(mode_)) return STG_E_ACCESSDENIED;
    ElementPtr element = FindChild(*element_, name);
    if (!element || element->isStorage != isStorage) return STG_E_FILENOTFOUND;
    *out = std::move(element);
    return S_OK;
  }

  // Caller holds the document's mutex.
  HRESULT CheckWritable() const {
    if (!element_->live) return STG_E_REVERTED;
    return Writable(mode_) ? S_OK : STG_E_ACCESSDENIED;
  }

  std::shared_ptr<Document> doc_;
  ElementPtr element_;
  DWORD mode_;
};

std::string PathOf(const OLECHAR* name) { return zr::Utf16ToUtf8(name); }

HRESULT CheckRootMode(DWORD mode) {
  if ((mode & 3) == 3) return STG_E_INVALIDFLAG;
  if (mode & (STGM_DELETEONRELEASE | STGM_CONVERT | STGM_SIMPLE)) return STG_E_INVALIDFLAG;
  return S_OK;
}

HRESULT OpenRoot(std::shared_ptr<Document> doc, DWORD mode, IStorage** out) {
  ElementPtr root = doc->root;
  *out = new (std::nothrow) CompoundStorage(std::move(doc), std::move(root), mode);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT StgCreateDocfile(const OLECHAR* name, DWORD grfMode, DWORD, IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (!name || !*name) return STG_E_INVALIDNAME;
  if (HRESULT hr = CheckRootMode(grfMode); FAILED(hr)) return hr;
  if (!Writable(grfMode)) return STG_E_INVALIDFLAG;
  auto doc = std::make_shared<Document>();
  doc->path = PathOf(name);
  struct stat st;
  if (::stat(doc->path.c_str(), &st) == 0) {
    if (!(grfMode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    if (!S_ISREG(st.st_mode)) return STG_E_ACCESSDENIED;
    // A file open elsewhere is not replaced under its user.
    if (HRESULT hr = doc->lock.Acquire(doc->path, true); FAILED(hr)) return hr;
  }
  doc->root = std::make_shared<Element>();
  doc->root->isStorage = true;
  doc->root->name = u"Root Entry";
  doc->writable = true;
  doc->transacted = grfMode & STGM_TRANSACTED;
  // The file exists, empty, from the start, as callers expect of a created file.
  HRESULT hr = doc->Save();
  if (FAILED(hr)) {
    doc->writable = false;
    return hr;
  }
  return OpenRoot(std::move(doc), grfMode, out);
}

HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD grfMode, SNB exclude, DWORD, IStorage** out) {
  if (!out) return STG_E_INVALIDPOINTER;
  *out = nullptr;
  if (priority || exclude) return STG_E_INVALIDPARAMETER;
  if (!name || !*name) return STG_E_INVALIDNAME;
  if (HRESULT hr = CheckRootMode(grfMode); FAILED(hr)) return hr;
  if (grfMode & STGM_CREATE) return STG_E_INVALIDFLAG;
  auto doc = std::make_shared<Document>();
  doc->path = PathOf(name);
  const DWORD share = grfMode & 0x70;
  if (Writable(grfMode) || share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE) {
    HRESULT hr = doc->lock.Acquire(doc->path, Writable(grfMode));
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = LoadTree(doc->path, &doc->root);
  if (FAILED(hr)) return hr;
  doc->writable = Writable(grfMode);
  doc->transacted = grfMode & STGM_TRANSACTED;
  return OpenRoot(std::move(doc), grfMode, out);
}

HRESULT StgIsStorageFile(const OLECHAR* name) {
  if (!name) return STG_E_INVALIDNAME;
  std::string path = PathOf(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrnoToStg(errno, STG_E_FILENOTFOUND);
  unsigned char head[sizeof kSignature];
  ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof head)) return S_FALSE;
  return std::memcmp(head, kSignature, sizeof head) == 0 ? S_OK : S_FALSE;
}
