// libFuzzer target: a learning-weights file as the user's disk could hold it, read as the engine
// reads it. Whatever reads must write out as a document that reads back to the same keys.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/dictionary/learning_statistics.h"
#include "platform/com/com_error.h"

namespace {

class Collector final : public LearningDataImporter {
 public:
  void ImportWeight(const LearningKey& key, float weight) override { table[key] = weight; }
  void RejectDocument(const std::string&) override { rejected = true; }
  LearningWeightTable table;
  bool rejected = false;
};

// Reads text; false when it is no weights document.
bool Read(const std::u16string& text, Collector& into) {
  try {
    into.LoadFromText(text);
  } catch (const zr::ComError&) {
    return false;
  }
  return !into.rejected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file's bytes are UTF-16 little-endian.
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  Collector first;
  if (!Read(text, first)) return 0;
  LearningDataExporter exporter;
  Collector second;
  if (!Read(exporter.ExportLearningData(first.table), second) || second.table.size() != first.table.size()) abort();
  for (auto a = first.table.begin(), b = second.table.begin(); a != first.table.end(); ++a, ++b) {
    if (!(a->first == b->first)) abort();
    if (std::isfinite(a->second) && std::fabs(a->second - b->second) > 1e-3f * std::max(1.0f, std::fabs(a->second)))
      abort();
  }
  return 0;
}
