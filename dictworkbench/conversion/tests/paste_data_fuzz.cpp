// Fuzz target: any bytes as the private clipboard format or dropped data, and as an exchange
// document read from a file: decoding never reads past the block and keeps to the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dictworkbench/conversion/import_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the given size, so that a read past the block is seen.
  const std::vector<unsigned char> block(data, data + size);
  const std::u16string text = DecodeTransferBlock(block.data(), block.size());
  if (text.size() > kMaxTransferCharacters || text.size() > size / 2) std::abort();
  if (text.find(u'\0') != std::u16string::npos) std::abort();
  const std::u16string document = DecodeExchangeDocument(block.data(), block.size());
  if (document.find(u'\0') != std::u16string::npos) std::abort();
  return 0;
}
