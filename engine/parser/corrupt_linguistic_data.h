// The errors the loaders of compiled grammar, semantic and transfer tables raise for a file they cannot trust or find.
#pragma once

#include <stdexcept>
#include <string>

namespace zr {

// A compiled table file (grammar.bin, semantics.bin) with a wrong signature or version, a section
// that lies outside the file or has the wrong record size, or a record whose reference (tag, rule,
// row, constraint, operation, group, item, conversion rule, atom) points outside its table. The
// message names the file kind, the section and the record. Raised only through
// ThrowCorruptLinguisticData, so that every loader reports the same way; the engine treats it as
// "the grammar data cannot be read" and never parses with a half-checked table.
class CorruptLinguisticData : public std::runtime_error {
 public:
  explicit CorruptLinguisticData(const std::string& what) : std::runtime_error(what) {}
};

// A table file that cannot be opened at all (missing, or not readable by this user): the
// installation lacks a table the translator cannot work without. `Path` names the file.
class MissingLinguisticTable : public CorruptLinguisticData {
 public:
  MissingLinguisticTable(const std::string& kind, const std::string& path)
      : CorruptLinguisticData("missing linguistic data: " + kind + ": cannot open " + path), path_(path) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

[[noreturn]] inline void ThrowCorruptLinguisticData(const std::string& what) {
  throw CorruptLinguisticData("corrupt linguistic data: " + what);
}

}  // namespace zr
