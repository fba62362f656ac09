// Speed of the registry: reading and writing a small value through an open key.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

// A private registry with one key holding a few values, the key open for reading and writing.
class Fixture {
 public:
  Fixture() {
    // Goes to the private registry, because registry_ is constructed before this body runs. The
    // path's missing parent keys are created too.
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Zorvander\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    // Gives ValueA to ValueT the numbers 0 to 19; ValueK, which the reads below ask for, is i =
    // 10.
    for (int i = 0; i < 20; ++i) {
      std::u16string name = u"Value" + std::u16string(1, static_cast<char16_t>(u'A' + i));
      DWORD data = static_cast<DWORD>(i);
      RegSetValueExW(key_, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    const char16_t text[] = u"Japanese";
    // The size is in bytes and includes the terminating null: nine char16_t units, 18 bytes.
    RegSetValueExW(key_, u"CurrentUILanguage", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
  }
  // The body runs before the members are destroyed, so the key is closed while the private
  // registry still exists.
  ~Fixture() { RegCloseKey(key_); }
  HKEY key() const { return key_; }

 private:
  zr::TemporaryRegistry registry_;
  HKEY key_ = nullptr;
};

void BM_ReadSmallString(benchmark::State& state) {
  Fixture fixture;
  BYTE buffer[64];
  for (auto _ : state) {
    // The call takes the buffer's capacity in size and replaces it with the bytes stored (18
    // here), so it is set to 64 again on each pass.
    DWORD type = 0, size = sizeof buffer;
    LONG result = RegQueryValueExW(fixture.key(), u"CurrentUILanguage", nullptr, &type, buffer, &size);
    if (result != ERROR_SUCCESS) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_ReadSmallString);

void BM_ReadDword(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    DWORD value = 0, type = 0, size = sizeof value;
    LONG result = RegQueryValueExW(fixture.key(), u"ValueK", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (result != ERROR_SUCCESS) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ReadDword);

// Opening a key by its path, reading one value and closing it: what a preference file does.
void BM_OpenReadClose(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    HKEY key;
    DWORD value = 0, size = sizeof value;
    // The read runs only if the open succeeded, as || stops at the first failure.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zorvander\\Bench", 0, KEY_READ, &key) != ERROR_SUCCESS ||
        RegQueryValueExW(key, u"ValueK", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
      state.SkipWithError("read failed");
    }
    RegCloseKey(key);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_OpenReadClose);

void BM_WriteDword(benchmark::State& state) {
  Fixture fixture;
  DWORD value = 0;
  for (auto _ : state) {
    // Each write stores a different number from the one before; the first pass creates Counter and
    // later ones overwrite it.
    ++value;
    LONG result =
        RegSetValueExW(fixture.key(), u"Counter", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (result != ERROR_SUCCESS) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteDword);

}  // namespace
