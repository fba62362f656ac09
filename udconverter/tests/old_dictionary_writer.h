// Writes user dictionaries of the older format byte by byte from their layout, independently of
// the library that reads them: a container of 64-byte blocks (block 0 the container header,
// stream 1 the header text, one stream per entry record).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace old_format {

// One entry record as the old program stored it.
struct Entry {
  uint8_t partOfSpeech = 3;
  uint8_t subtype = 0;  // adjective, verb or preposition subtype, by part of speech
  int32_t preferred = 0;
  int32_t learning[5] = {};
  int32_t flags[5] = {};
  std::string forms[5];      // UTF-8
  std::string semantics[3];  // UTF-8
  std::string translation;
  std::string pattern;
  std::string postpositions[2];
};

inline void PutInt(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The stored form of a record: ten learning values, the preference, the codes, twelve texts.
inline std::string RecordBytes(const Entry& e) {
  std::string out;
  for (int32_t v : e.learning) PutInt(out, static_cast<uint32_t>(v), 4);
  for (int32_t v : e.flags) PutInt(out, static_cast<uint32_t>(v), 4);
  PutInt(out, static_cast<uint32_t>(e.preferred), 4);
  out += static_cast<char>(e.partOfSpeech);
  out += static_cast<char>(e.subtype);
  auto text = [&](const std::string& t) {
    out += t;
    out += '\0';
  };
  for (const auto& t : e.forms) text(t);
  for (const auto& t : e.semantics) text(t);
  text(e.translation);
  text(e.pattern);
  for (const auto& t : e.postpositions) text(t);
  return out;
}

inline std::string HeaderText(const std::string& version = "5.2") {
  return std::string("FileType=Zorvander User Dictionary\nFileVersion=") + version +
         "\nLanguagePair=English to Japanese" + '\0';
}

// The container of the streams, in this order, each in consecutive blocks.
inline std::string ContainerBytes(const std::vector<std::string>& streams) {
  constexpr size_t kBlock = 64, kData = 61;
  std::string out(kBlock, '\0');
  out[0] = 0x07;  // the user dictionary's signature 0x2FAD0807
  out[1] = 0x08;
  out[2] = static_cast<char>(0xAD);
  out[3] = 0x2F;
  uint32_t block = 1;
  for (const std::string& stream : streams) {
    const size_t blocks = stream.empty() ? 1 : (stream.size() + kData - 1) / kData;
    for (size_t i = 0; i < blocks; ++i, ++block) {
      const bool last = i + 1 == blocks;
      const uint32_t kind = i == 0 ? 0 : 1;
      const uint32_t link = last ? static_cast<uint32_t>(stream.size() - i * kData) : block + 1;
      std::string b;
      PutInt(b, kind | (last ? 4u : 0u) | (link << 3), 3);
      b += stream.substr(i * kData, kData);
      b.resize(kBlock, '\0');
      out += b;
    }
  }
  return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An old dictionary holding the entries; extra streams (already stored forms) follow them.
inline void WriteDictionary(const std::string& path, const std::vector<Entry>& entries,
                            const std::vector<std::string>& extraStreams = {}) {
  std::vector<std::string> streams{HeaderText()};
  for (const Entry& e : entries) streams.push_back(RecordBytes(e));
  for (const std::string& s : extraStreams) streams.push_back(s);
  WriteFile(path, ContainerBytes(streams));
}

}  // namespace old_format
