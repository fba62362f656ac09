// The file side of the workbench's import and export commands.
#include "dictworkbench/conversion/import_export_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "appframework/ui_texts.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/xml/dom_document.h"

namespace {

// Supplies the file dialogs' filters, the byte-level reading and writing, and the message texts
// for import and export. ReadImportFile and WriteFileWhole return 0 on success and otherwise a
// cause number, which FileErrorCauseFromErrno derives from errno. A file is read whole into memory
// with zero bytes added for the decoders, and written through a temporary file that replaces the
// target at the end. Messages are held in three languages, with ^0 and %d as places that are
// filled in after the language is picked.
constexpr UIText kImportFiles{"Import Files", "XML ファイル", "Importar archivos"};
constexpr UIText kExportFiles{"Export Files", "XML ファイル", "Exportar archivos"};
constexpr UIText kTabFiles{"Tab-Separated Text Files", "タブで区切られたテキストファイル",
                           "Archivos de texto separados por tabulación"};
constexpr UIText kAllRecognized{"All Recognized", "可能な全てのﾌｧｲﾙ", "Todos reconocidos"};
constexpr UIText kImportFailed{"The entries of \"^0\" could not be imported.",
                               "「^0」のエントリを読み込めませんでした。",
                               "No se pudieron importar las entradas de \"^0\"."};
constexpr UIText kPasteFailed{"The entries could not be pasted.", "エントリを貼り付けられませんでした。",
                              "No se pudieron pegar las entradas."};
constexpr UIText kWhereMalformed{"The text is not well-formed XML: ^0", "正しい XML ではありません: ^0",
                                 "El texto no es XML bien formado: ^0"};
constexpr UIText kRefusedFile{
    "This file cannot be imported: only regular files of at most 256 MB can be imported.",
    "このファイルは読み込めません。読み込めるのは 256 MB 以下の通常のファイルのみです。",
    "Este archivo no se puede importar: sólo se pueden importar archivos normales de 256 MB como máximo."};
constexpr UIText kNoUserEntries{
    "Only user dictionary entries can be exported. No user dictionary entries are selected.",
    "書き出しできるのは、ユーザ辞書のエントリのみです。ユーザ辞書が選択されていません。",
    "Sólo se puede exportar entradas de diccionario de usuario. Ninguna entrada de diccionario de usuario ha sido "
    "seleccionada."};
// The counts are filled in by position, so each translation has to name the exported number before
// the selected one.
constexpr UIText kPartialExport{
    "Only user dictionary entries can be exported. %d of %d selected entries will be exported.",
    "書き出しできるのは、ユーザ辞書のエントリのみです。%d 個のエントリ（%d 個のうち）が書き出しの対象となります。",
    "Sólo se puede exportar entradas de diccionario de usuario. Se exportará %d de %d entradas seleccionadas."};
constexpr UIText kExported{"Successfully exported %d entries.", "%d 個のエントリを書き出しました。",
                           "Las entradas %d han sido exportadas."};

TransferFileFilter Filter(const std::string& text, const std::string& patternText) {
  return {text + " (" + patternText + ")", "*" + patternText};
}

std::string WithCounts(const UIText& text, int first, int second = 0) {
  // Each call replaces the first "%d" still left, so 3 and 5 give "3 of 5". The inserted digits
  // cannot be mistaken for another placeholder.
  std::string result = ReplaceFirst(text.Pick(), "%d", std::to_string(first));
  return ReplaceFirst(result, "%d", std::to_string(second));
}

}  // namespace

std::string SuffixWord(const std::string& suffix) {
  // Only one leading dot is removed: ".abc" gives "abc", and a word without a dot comes back
  // unchanged.
  return !suffix.empty() && suffix[0] == '.' ? suffix.substr(1) : suffix;
}

std::string FilterPattern(const std::vector<std::string>& extensions) {
  if (extensions.empty()) return "*.*";
  std::string pattern;
  for (const std::string& extension : extensions) {
    if (!pattern.empty()) pattern += ";";
    // Extensions may come with or without their dot: {"txt", ".tab"} gives "*.txt;*.tab".
    pattern += "*" + std::string(!extension.empty() && extension[0] == '.' ? "" : ".") + extension;
  }
  return pattern;
}

std::vector<TransferFileFilter> ImportExportFilters(bool exporting, const std::string& suffixWord, bool makersEngine) {
  // The first pattern text is the suffix word itself, the dialog's pattern "*" and the word.
  std::vector<TransferFileFilter> filters{Filter((exporting ? kExportFiles : kImportFiles).Pick(), suffixWord)};
  if (makersEngine) {
    // The tab-separated filter must stay second: ExportPathWithExtension takes filter index 1 to
    // mean "txt".
    filters.push_back(Filter(kTabFiles.Pick(), FilterPattern({"txt", "tab"})));
    filters.push_back(Filter(kAllRecognized.Pick(), FilterPattern({suffixWord, "txt", "tab"})));
  }
  return filters;
}

std::string PathExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The directory part is cut off first, so a dot in a folder name is not taken for an extension:
  // "/a.b/words" has none, and "/a/Words.TXT" gives "txt".
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = name.substr(dot + 1);
  // Only ASCII letters are lowered, which makes the result independent of the locale.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

bool IsTabSeparatedPath(const std::string& path) {
  const std::string extension = PathExtension(path);
  return extension == "txt" || extension == "tab";
}

std::string ExportPathWithExtension(const std::string& path, int filterIndex, const std::string& suffixWord) {
  const size_t slash = path.rfind('/');
  // Any dot in the file name counts as an extension and leaves the path alone. "/a.b/words" has
  // its dot in the folder only, so with filter index 1 it becomes "/a.b/words.txt".
  if (path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos) return path;
  return path + "." + (filterIndex == 1 ? std::string("txt") : suffixWord);
}

// Several errno values share one cause, and whatever is not listed becomes 1, so a failure never
// comes out as 0, the success value.
int FileErrorCauseFromErrno(int errnoCode) {
  switch (errnoCode) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
    case ELOOP:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case EIO: return 10;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 13;
    default: return 1;
  }
}

int ReadImportFile(const std::string& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  // Opened without blocking: a FIFO or device must not hang the interface thread.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileErrorCauseFromErrno(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    // The cause is taken before close, which may itself change errno.
    const int cause = FileErrorCauseFromErrno(errno);
    close(fd);
    return cause;
  }
  // Type and size are taken from the open descriptor, so they describe the very file that is read,
  // and the limit is checked before memory is reserved.
  if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kMaxImportFileBytes) {
    close(fd);
    return kRefusedImportFile;
  }
  bytes.resize(static_cast<size_t>(status.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    // A read interrupted by a signal has moved nothing and is simply repeated. Short reads are
    // normal too; done keeps the position.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int cause = FileErrorCauseFromErrno(errno);
      close(fd);
      bytes.clear();
      return cause;
    }
    if (got == 0) break;  // the file shrank meanwhile
    done += static_cast<size_t>(got);
  }
  close(fd);
  bytes.resize(done);
  // Two zero bytes make one UTF-16 zero character, so the decoders find an end in 8-bit and 16-bit
  // text alike. They count towards the size of the vector, and even an empty file yields them.
  bytes.push_back(0);
  bytes.push_back(0);
  return 0;
}

// The bytes go to a temporary file beside the target, which is renamed over it only when
// everything has succeeded. Until then an existing file keeps its old contents, and after a
// failure the temporary file is removed.
int WriteFileWhole(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  // mkstemp replaces the X characters in place, so temporary holds the real name from here on.
  // Being in the same directory, it can be renamed without crossing file systems.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return FileErrorCauseFromErrno(errno);
  int failure = 0;
  size_t done = 0;
  while (!failure && done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that takes no bytes would repeat forever, so it is treated as a full disk.
    if (wrote <= 0)
      failure = wrote < 0 ? errno : ENOSPC;
    else
      done += static_cast<size_t>(wrote);
  }
  // The data is flushed before the rename, so that after a crash the target's name does not stand
  // for contents that were never stored.
  if (!failure && fsync(fd) != 0) failure = errno;
  // A replaced file keeps its permissions; a new one is readable by all, writable by its owner
  // (mkstemp made it private).
  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  if (!failure && fchmod(fd, mode) != 0) failure = errno;
  // The descriptor is closed even after a failure, and the first error is kept because it names
  // the real cause.
  if (close(fd) != 0 && !failure) failure = errno;
  if (!failure && rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure) {
    unlink(temporary.c_str());
    return FileErrorCauseFromErrno(failure);
  }
  return 0;
}

std::string Utf16LeBytes(const std::u16string& text, bool byteOrderMark) {
  std::string bytes = byteOrderMark ? std::string("\xFF\xFE") : std::string();
  bytes.reserve(bytes.size() + text.size() * 2);
  // The low byte goes first whatever the machine's own byte order: U+3042 becomes 42 30.
  // Surrogates are written as the two units they are.
  for (char16_t c : text) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  return bytes;
}

std::string RefusedImportFileText() { return kRefusedFile.Pick(); }

// Loads the document a second time only to learn why it does not parse. An empty result means that
// it parsed or that no reason could be had, so callers must not read it as proof of well-formed
// text.
std::string XmlParseFailure(const std::u16string& document) {
  zr::ComPtr<IXMLDOMDocument> parsed;
  if (FAILED(zr::CreateDOMDocument(parsed.GetAddressOf()))) return {};
  zr::Bstr text{document};
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (FAILED(parsed->loadXML(text.Get(), &loaded)) || loaded == VARIANT_TRUE) return {};
  zr::Bstr reason;
  if (FAILED(parsed->get_parseErrorReason(reason.ReleaseAndGetAddressOf()))) return {};
  return zr::Utf16ToUtf8(reason.Text());
}

std::string ImportFailureText(const std::string& source, HRESULT failure, const std::u16string& engineDescription,
                              const std::u16string& document) {
  // An empty source stands for a paste, which has no file name to show.
  std::string text = source.empty() ? kPasteFailed.Pick() : ReplaceFirst(kImportFailed.Pick(), "^0", source);
  std::string why = zr::Utf16ToUtf8(engineDescription);
  // Where the engine does not say where the text broke, the workbench's own reading of the text
  // it handed over does.
  if (why.empty() || why.find("line") == std::string::npos) {
    if (const std::string where = XmlParseFailure(document); !where.empty())
      why = why.empty() ? ReplaceFirst(kWhereMalformed.Pick(), "^0", where) : why + "\n" + where;
  }
  if (!why.empty()) text += "\n" + why;
  char code[24];
  // Always eight hexadecimal digits, as in " (0x80004005)": 13 characters and the closing zero,
  // well within the buffer.
  std::snprintf(code, sizeof code, " (0x%08X)", static_cast<unsigned>(failure));
  return text + code;
}
std::string NoUserEntriesText() { return kNoUserEntries.Pick(); }
std::string PartialExportText(int kept, int selected) { return WithCounts(kPartialExport, kept, selected); }
// This text has one "%d", so the default second count of WithCounts finds no place to go.
std::string ExportSuccessText(int count) { return WithCounts(kExported, count); }
