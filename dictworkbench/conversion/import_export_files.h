// The file side of the workbench's import and export commands: the file dialogs' filters, which
// paths are tab-separated, the extension an export path gets, reading an import file with its
// limits, writing an export file whole or not at all, and the commands' alert texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

// The largest file an import reads.
inline constexpr uint64_t kMaxImportFileBytes = uint64_t{256} << 20;

// One filter of a file dialog: the shown description and the pattern.
struct TransferFileFilter {
  std::string description;
  std::string pattern;
};

// The engine's file suffix without its leading ".".
std::string SuffixWord(const std::string& suffix);
// "*.a;*.b" for the extensions ("*.*" for none); an extension beginning with "." keeps it.
std::string FilterPattern(const std::vector<std::string>& extensions);
// The filters of the import or export dialog: the engine's files, and for an engine of the
// maker's kinds the tab-separated ones and all recognised ones; texts in the interface language.
std::vector<TransferFileFilter> ImportExportFilters(bool exporting, const std::string& suffixWord, bool makersEngine);

// The extension of the path's last component after its last ".", lower-cased; empty without one.
std::string PathExtension(const std::string& path);
bool IsTabSeparatedPath(const std::string& path);
// The path with "." and the chosen filter's extension appended when its last component has no
// ".": filter 0 the suffix word, filter 1 "txt", any other the suffix word.
std::string ExportPathWithExtension(const std::string& path, int filterIndex, const std::string& suffixWord);

// The outcome of reading or writing a file: 0 done; else the file-error cause of the failure
// (2 not found, 3 bad path, 4 too many files, 5 access denied, 10 input/output, 13 disk full,
// 1 anything else), or kRefusedImportFile for a file that is not a regular one or is too large.
inline constexpr int kRefusedImportFile = -1;
int FileErrorCauseFromErrno(int errnoCode);

// Reads the whole file into `bytes` followed by two zero bytes.
int ReadImportFile(const std::string& path, std::vector<unsigned char>& bytes);
// Writes the bytes into a new file beside the target and renames it over the target; every
// write, the flush and the close are checked, and nothing is left behind on failure.
int WriteFileWhole(const std::string& path, const std::string& bytes);
// The UTF-16 LE bytes of a text, after a byte-order mark when asked.
std::string Utf16LeBytes(const std::u16string& text, bool byteOrderMark);

// Alert texts in the interface language.
std::string RefusedImportFileText();
// Why `document` is not well-formed XML, with the line and column where it broke; empty when it
// is well-formed.
std::string XmlParseFailure(const std::u16string& document);
// An import of `document` from `source` (a file's path; empty: pasted or dropped entries) that the engine refused
// with `failure`: what failed, the engine's own words when it gave any and, when they do not say
// where, the line and column where the document stops being well-formed XML, then the code.
std::string ImportFailureText(const std::string& source, HRESULT failure, const std::u16string& engineDescription,
                              const std::u16string& document);
std::string NoUserEntriesText();
std::string PartialExportText(int kept, int selected);
std::string ExportSuccessText(int count);
