/*
 * Passes the serialized bytes through the caller's check and opens the output file only after it
 * returns, so bytes rejected with CorruptLinguisticData leave an existing file untouched.
 */
#include "tools/gramc/compiled_output.h"

#include <cstdio>
#include <fstream>

#include "engine/parser/corrupt_linguistic_data.h"

namespace zr::lingc {

int WriteCheckedOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes,
                       const std::function<void(const std::vector<uint8_t>&)>& check) {
  try {
    check(bytes);
  } catch (const CorruptLinguisticData& e) {
    std::fprintf(stderr, "%s: internal error, the output fails its own check: %s\n", tool, e.what());
    return 1;
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too, since it leaves the stream in a failed state.
  if (!file) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zr::lingc
