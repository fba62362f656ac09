// The last step of the grammar and semantics compilers: the serialized tables must pass the
// engine's own loader before they are written, and a failed write is an error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zr::lingc {

// Runs `check` on the bytes (the engine's loader, which throws CorruptLinguisticData on a fault),
// then writes them to `path`. Reports a failure on stderr as "<tool>: ..." and returns the exit
// status: 0 when written, 1 otherwise.
int WriteCheckedOutput(const char* tool, const std::string& path, const std::vector<uint8_t>& bytes,
                       const std::function<void(const std::vector<uint8_t>&)>& check);

}  // namespace zr::lingc
