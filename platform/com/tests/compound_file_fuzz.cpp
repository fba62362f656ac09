// libFuzzer target: a compound file as a user could hand one over, opened for reading and walked
// whole: every storage is enumerated and opened, every stream read to its end. The open either
// fails with its error or gives a tree whose streams hold the sizes they report.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/compound_file.h"
#include "platform/com/memory.h"
#include "platform/kernel/code_pages.h"

// libgsf keeps some of its own directory records when it refuses a damaged file (the leak is
// inside gsf_infile_msole_new, which answers null; our side frees its input and error). Those
// leaks are the library's, not the reader's, so the fuzzer does not count them. The library has
// no frame pointers: allocations are unwound the slow way so the suppression sees its frames.
extern "C" const char* __lsan_default_suppressions() { return "leak:gsf_infile_msole_new\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

void Walk(IStorage* storage, int depth) {
  if (depth > 16) return;
  IEnumSTATSTG* elements = nullptr;
  if (FAILED(storage->EnumElements(0, nullptr, 0, &elements))) return;
  STATSTG element{};
  ULONG fetched = 0;
  while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
    if (element.type == STGTY_STORAGE) {
      IStorage* child = nullptr;
      if (SUCCEEDED(
              storage->OpenStorage(element.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &child))) {
        Walk(child, depth + 1);
        child->Release();
      }
    } else if (element.type == STGTY_STREAM) {
      IStream* stream = nullptr;
      if (SUCCEEDED(storage->OpenStream(element.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        std::vector<char> buffer(4096);
        uint64_t total = 0;
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &read)) && read > 0)
          total += read;
        if (total != element.cbSize.QuadPart) abort();
        stream->Release();
      }
    }
    CoTaskMemFree(element.pwcsName);
  }
  elements->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zr-compound-fuzz-" + std::to_string(getpid()) + ".stg";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) abort();
  IStorage* root = nullptr;
  if (SUCCEEDED(StgOpenStorage(zr::Utf8ToUtf16(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                               &root))) {
    Walk(root, 0);
    root->Release();
  }
  std::remove(path.c_str());
  return 0;
}
