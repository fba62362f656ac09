// Tests of the block checksums of compiled dictionary files: the sums, the appended table, and
// damage found when a file is opened (flipped bits, zeroed stretches, cut files).
#include "engine/dictionary/compiled_checksums.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/dictionary/compiled_format.h"

namespace {

using namespace zr;
namespace fs = std::filesystem;

// n entries "word<i>" with one reading, the translation "{t<i>}" and the extra text "note<i>".
std::vector<uint8_t> Image(int n, CompiledDictVersion version = CompiledDictVersion::k50) {
  CompiledDictModel m;
  for (int i = 0; i < n; ++i) {
    const std::string word = "word" + std::to_string(i);
    m.entries.push_back({word, {static_cast<uint32_t>(i)}});
    m.indexRows.push_back({word, static_cast<uint32_t>(i)});
    CompiledFinePOS f;
    f.owner = static_cast<uint32_t>(i);
    f.grammarCode = 22;
    f.paraphrases.resize(1);
    f.paraphrases[0].text = "{t" + std::to_string(i) + "}";
    f.paraphrases[0].extraText = "note" + std::to_string(i);
    m.finePOSes.push_back(std::move(f));
  }
  return WriteCompiledDict(m, version);
}

size_t Find(const std::vector<uint8_t>& bytes, const std::string& text) {
  auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  EXPECT_NE(at, bytes.end()) << text;
  return static_cast<size_t>(at - bytes.begin());
}

std::string FailureOf(const std::vector<uint8_t>& bytes) {
  try {
    VerifyCompiledChecksums(bytes.data(), bytes.size());
  } catch (const CorruptDictionary& failure) {
    return failure.what();
  }
  return "";
}

// Both forms (the processor's instruction and the tables) give the published check value and
// the same sums, whole or in pieces: a file checked on one machine must verify on every other.
TEST(Crc32cTest, KnownValueAndContinuationInBothForms) {
  for (auto* crc : {&Crc32c, &Crc32cPortable}) {
    const std::string text = "123456789";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(crc(p, text.size(), 0), 0xE3069283u);
    EXPECT_EQ(crc(p + 4, 5, crc(p, 4, 0)), 0xE3069283u);
    EXPECT_EQ(crc(p, 0, 0), 0u);
  }
  // Long enough for the eight-byte steps and an odd tail, at an odd start.
  std::vector<uint8_t> long_(1001);
  for (size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<uint8_t>(i * 31 + 7);
  uint32_t bytewise = 0;
  for (size_t i = 1; i < long_.size(); ++i) bytewise = Crc32cPortable(&long_[i], 1, bytewise);
  EXPECT_EQ(Crc32c(long_.data() + 1, long_.size() - 1), bytewise);
  EXPECT_EQ(Crc32cPortable(long_.data() + 1, long_.size() - 1), bytewise);
}

TEST(CompiledChecksumsTest, AFileWithoutTableIsUncheckedAndOneWithItVerified) {
  for (CompiledDictVersion version : {CompiledDictVersion::k50, CompiledDictVersion::k40}) {
    std::vector<uint8_t> bytes = Image(300, version);
    EXPECT_EQ(VerifyCompiledChecksums(bytes.data(), bytes.size()), CompiledChecksumState::kUnchecked);
    const size_t records = bytes.size();
    AppendCompiledChecksums(bytes, 4096);
    EXPECT_EQ(VerifyCompiledChecksums(bytes.data(), bytes.size()), CompiledChecksumState::kVerified);
    // The reader still takes the file, whose records are unchanged.
    CompiledDictImage image(bytes.data(), bytes.size(), version);
    EXPECT_EQ(image.Header().entryCount, 300u);
    // A second table replaces the first instead of covering it.
    std::vector<uint8_t> again = bytes;
    AppendCompiledChecksums(again, 4096);
    EXPECT_EQ(again, bytes);
    EXPECT_GT(bytes.size(), records);
  }
}

// Damage of every kind, each in a file of several 4 KiB blocks: found with the place named.
TEST(CompiledChecksumsTest, DamageIsFoundAndNamed) {
  std::vector<uint8_t> good = Image(2000);
  const size_t records = good.size();
  ASSERT_GT(records, 4 * 4096u);
  AppendCompiledChecksums(good, 4096);
  const size_t text = Find(good, "{t1234}");
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* expected;
  };
  const Case cases[] = {
      {"one bit of a translation", [&](auto& b) { b[text + 2] ^= 0x04; }, "fail their checksum"},
      {"a bit of the signature", [](auto& b) { b[3] ^= 0x01; }, "bytes 0 to 4095 fail"},
      {"a zeroed 512 bytes", [](auto& b) { std::fill(b.begin() + 8192, b.begin() + 8704, 0); },
       "bytes 8192 to 12287 fail"},
      {"the last covered byte", [&](auto& b) { b[records - 1] ^= 0x80; }, "fail their checksum"},
      {"cut in half", [](auto& b) { b.resize(b.size() / 2); }, "outside the file"},
      {"cut by one byte", [](auto& b) { b.pop_back(); }, "(cut short)"},
      {"a byte appended", [](auto& b) { b.push_back(0); }, "but the file has"},
      {"a block's checksum", [](auto& b) { b[b.size() - 1] ^= 0x01; }, "table fails its own checksum"},
      {"the table's signature", [&](auto& b) { b[records] = 'X'; }, "no checksum table"},
      {"the table's place", [](auto& b) { b[kCompiledChecksumField] ^= 0x01; }, "checksum table"},
      {"the table's own checksum", [](auto& b) { b[kCompiledChecksumField + 5] ^= 0x01; },
       "table fails its own checksum"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_NE(FailureOf(bytes).find(c.expected), std::string::npos) << c.name << ": " << FailureOf(bytes);
  }
  EXPECT_EQ(FailureOf(good), "");
}

// The damage the reader's own checks cannot see: a checked file is refused when opened, where
// the same flip in an unchecked file serves a wrong translation.
TEST(CompiledChecksumsTest, TheEngineRefusesADamagedCheckedFileAtOpen) {
  const fs::path dir = fs::temp_directory_path() / ("checksums_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto open = [&](const std::vector<uint8_t>& bytes) {
    const fs::path path = dir / "d.sdej";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Dictionary_EX(new DictionaryRep_EX_50Compiled(::open(path.c_str(), O_RDONLY)));
  };
  std::vector<uint8_t> unchecked = Image(50);
  unchecked[Find(unchecked, "note17")] = 'v';
  EXPECT_EQ(open(unchecked)
                .Lookup("word17")
                .Current()
                .GetFinePOSes()
                .Current()
                .GetParaphrases()
                .Current()
                .GetParaphraseExtraText(),
            "vote17");

  std::vector<uint8_t> checked = Image(50);
  AppendCompiledChecksums(checked);
  EXPECT_EQ(open(checked).Lookup("word17").Current().GetHeadword(), "word17");
  checked[Find(checked, "note17")] = 'v';
  EXPECT_THROW(open(checked), CorruptDictionary);
  fs::remove_all(dir);
}

}  // namespace
