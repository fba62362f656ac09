// Prints a compiled dictionary (.sdej, .tdej) as text, or its bytes as a hex-text dump.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_checksums.h"
#include "engine/dictionary/compiled_format.h"
#include "platform/tools/program_usage.h"
#include "tools/dictcompiler/text_encoding.h"

namespace {

using namespace zr;

// A Shift-JIS text as UTF-8 between quotes; bytes without a UTF-8 form as \xNN.
std::string Quote(dictc::CodeConverter& toUtf8, const char* text) {
  // Conversion is all or nothing: if it fails, the whole text goes through the loop below,
  // including characters that would have converted. The bytes 41 82 then print as "A\x82".
  if (auto utf8 = toUtf8.Convert(text)) return "\"" + *utf8 + "\"";
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed and would be
    // widened to a long run of F digits in the escape.
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out + "\"";
}

void HexDump(const std::vector<uint8_t>& bytes) {
  std::printf("# %zu bytes\n", bytes.size());
  for (size_t at = 0; at < bytes.size(); at += 16) {
    std::printf("%08zx:", at);
    std::string text;
    // The loop covers 16 columns even past the end, with three blanks for each missing byte, so
    // that the text column stays aligned. For 20 bytes, the second row has four values and 36
    // blanks.
    for (size_t i = at; i < at + 16; ++i) {
      if (i < bytes.size()) {
        std::printf(" %02x", bytes[i]);
        text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
      } else {
        std::printf("   ");
      }
    }
    std::printf("  |%s|\n", text.c_str());
  }
}

// Prints the header, then the entries with their readings and translations, the index, the form
// words and the idioms. Records are labelled with their offsets ("@"), so that references between
// lines can be followed by searching for the same number.
void Dump(const CompiledDictImage& image) {
  dictc::CodeConverter toUtf8("CP932", "UTF-8");
  const CompiledDictHeader& h = image.Header();
  std::printf("version %s id %u entries %u index-rows %u forms %u field-set %08x %08x %08x trailing %u\n",
              image.Version() == CompiledDictVersion::k50 ? "5.0" : "4.0", h.dictionaryID, h.entryCount,
              h.indexRowCount, h.grammaticalFormWordCount, h.fieldSet[0], h.fieldSet[1], h.fieldSet[2], h.trailingWord);
  // The list of entries ends at a zero element; the header's entry count is printed but does not
  // bound the loop.
  for (uint32_t e = 0; image.AllEntriesElement(e) != 0; ++e) {
    CompiledEntryRecord entry = image.Entry(image.AllEntriesElement(e));
    std::printf("entry @%x %s\n", entry.offset, Quote(toUtf8, image.String(entry.headword)).c_str());
    for (int i = 0; i < entry.finePOSCount; ++i) {
      CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(entry, i));
      std::string flags;
      for (bool b : f.flags) flags += b ? '1' : '0';
      GrammarStrings gs = image.GrammarStringsAt(f.grammarStrings);
      std::printf("  finepos @%x code %d sub %d flags %s p %d strings \"%s\" \"%s\" \"%s\"", f.offset, f.grammarCode,
                  f.subclass, flags.c_str(), f.pValue, gs[0].c_str(), gs[1].c_str(), gs[2].c_str());
      if (f.isCF) std::printf(" cf-of @%x", f.w4);
      // The family is printed only if it has more than one member.
      std::vector<uint32_t> family = image.CFFamily(f.offset);
      if (family.size() > 1) {
        std::printf(" family");
        for (uint32_t m : family) std::printf(" @%x", m);
      }
      // For a form, the holder is the reading whose translations it shares, so the token features
      // on its line come from that reading.
      CompiledFinePOSRecord holder = image.ParaphraseHolder(f);
      for (const TokenFeature& t : image.TokenFeatures(holder.TokenFeatureList()))
        std::printf(" token %u=%u", t.first, t.second);
      std::printf("\n");
      if (f.isCF) continue;  // its paraphrases are listed with its base
      for (int k = 0; k < holder.paraphraseCount; ++k) {
        CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(holder, k));
        std::printf("    paraphrase @%x key %u %s target %d value %u sub %d flag %d", p.offset, p.translationKey,
                    Quote(toUtf8, image.String(p.text)).c_str(), p.targetPOS, p.value, p.subclass, p.flag ? 1 : 0);
        // A zero offset means that the record has no such part; the same holds for the feature set
        // and the semantic slots below.
        if (p.extraText) std::printf(" extra %s", Quote(toUtf8, image.String(p.extraText)).c_str());
        if (p.featureSet) {
          Bits96 s = image.FeatureSetAt(p.featureSet);
          std::printf(" features %08x %08x %08x", s[0], s[1], s[2]);
        }
        if (p.semanticSlots) {
          SemanticSlots slots = image.SemanticSlotsAt(p.semanticSlots);
          for (const SemanticSlot& s : slots) {
            std::printf(" slot %d", s.SlotCode());
            // Atoms fill a slot from the front, and the first zero ends them: 5, 9, 0 prints
            // ",5,9".
            for (int a = 0; a < SemanticSlot::kMaxAtoms && s.atoms[a]; ++a) std::printf(",%u", s.atoms[a]);
            std::printf(",\"%s\",\"%s\"", s.strings[0], s.strings[1]);
          }
        }
        std::printf("\n");
      }
    }
  }
  for (uint32_t r = 0; r < h.indexRowCount; ++r)
    std::printf("index %s -> @%x\n", Quote(toUtf8, image.String(image.IndexKey(r))).c_str(), image.IndexEntry(r));
  for (uint32_t i = 0; i < h.grammaticalFormWordCount; ++i)
    std::printf("form %s\n", Quote(toUtf8, image.String(image.GrammaticalFormWord(i))).c_str());
  for (int s = 0; s < kIdiomSlots; ++s)
    for (uint32_t i = 0; i < image.IdiomSlotRow(s).value; ++i) {
      IdiomPair pair = image.Idiom(s, i);
      std::printf("idiom %d %s %u\n", s, Quote(toUtf8, image.String(pair.string)).c_str(), pair.value);
    }
}

}  // namespace

constexpr char kUsage[] =
    "usage: dictdump [--hex] FILE\n"
    "Prints a compiled system or technical dictionary (.sdej, .tdej) as text, or with --hex its bytes\n"
    "as a hex-text dump.\n";

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  // Three arguments without "--hex" in the middle leave this false and so reach the usage text. In
  // both accepted forms the file is the last argument.
  bool hex = argc == 3 && std::string(argv[1]) == "--hex";
  if (argc != 2 && !hex) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(argv[argc - 1], std::ios::binary);
  if (!in) {
    std::cerr << "dictdump: cannot open " << argv[argc - 1] << "\n";
    return 1;
  }
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The hex dump comes before the checksum and format checks, so it also works on a file that they
  // reject.
  if (hex) {
    HexDump(bytes);
    return 0;
  }
  // As the engine does: the block checksums, then 5.0 first, 4.0 when the file is no 5.0 file.
  try {
    VerifyCompiledChecksums(bytes.data(), bytes.size());
    try {
      Dump(CompiledDictImage(bytes.data(), bytes.size(), CompiledDictVersion::k50));
    } catch (const CorruptDictionary&) {
      // A file of 64 bytes or more that doesn't begin with the 4.0 signature rethrows the error of
      // the 5.0 attempt, which says more about it than a failed 4.0 reading would. The size test
      // comes first so that the 17 bytes compared are sure to exist.
      if (bytes.size() >= 64 && std::string(reinterpret_cast<const char*>(bytes.data()), 17) != "Zorvander E2J 4.0")
        throw;
      Dump(CompiledDictImage(bytes.data(), bytes.size(), CompiledDictVersion::k40));
    }
  } catch (const DictionaryFileError& e) {
    // Standard output is buffered and the error stream is not, so the flush puts the text dumped
    // so far ahead of the message.
    std::fflush(stdout);
    std::cerr << "dictdump: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
