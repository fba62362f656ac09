// Tests of the import and export commands' file side: filters, extensions, the import file's
// limits and the export file written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "appframework/tests/framework_test_support.h"
#include "dictworkbench/conversion/import_export_files.h"

namespace {

// Gives each test its own folder and deletes it with everything inside at the end of the scope,
// also when an ASSERT leaves the test early.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr-import-export-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in the buffer it is given, so it needs a
    // modifiable string; the result is copied into path before that buffer goes away.
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Opened in binary so that byte order marks and zero bytes are compared exactly. A file that
// cannot be opened reads as an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImportExportFilesTest, FiltersInEachLanguage) {
  EXPECT_EQ(FilterPattern({}), "*.*");
  // Suffixes are accepted with or without their leading dot, and an empty list falls back to
  // matching every file.
  EXPECT_EQ(FilterPattern({"txt", ".tab"}), "*.txt;*.tab");
  EXPECT_EQ(SuffixWord(".xml"), "xml");
  EXPECT_EQ(SuffixWord("xml"), "xml");
  {
    const std::vector<TransferFileFilter> filters = ImportExportFilters(false, "xml", true);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].description, "Import Files (xml)");
    EXPECT_EQ(filters[0].pattern, "*xml");
    EXPECT_EQ(filters[1].description, "Tab-Separated Text Files (*.txt;*.tab)");
    EXPECT_EQ(filters[1].pattern, "**.txt;*.tab");
    EXPECT_EQ(filters[2].description, "All Recognized (*.xml;*.txt;*.tab)");
  }
  // Without the tab-separated format there is nothing to combine, so the single filter for the
  // given suffix is left instead of three.
  EXPECT_EQ(ImportExportFilters(true, "xml", false).size(), 1u);
  ScopedUILanguage japanese(1);
  EXPECT_EQ(ImportExportFilters(true, "xml", true)[1].description, "タブで区切られたテキストファイル (*.txt;*.tab)");
  // Set while the Japanese scope is still alive; the later one decides the language of the next
  // call.
  ScopedUILanguage spanish(2);
  EXPECT_EQ(ImportExportFilters(true, "xml", false)[0].description, "Exportar archivos (xml)");
}

// Only a name without an extension gets one. A .xml name is kept even when the tab-separated
// filter is chosen, and the comparison ignores case, so words.TaB counts as tab-separated.
TEST(ImportExportFilesTest, ExtensionsLookAtTheLastComponent) {
  const struct {
    const char* path;
    bool tabSeparated;
    const char* exportPathWithTabFilter;
  } kPaths[] = {
      {"/home/u/words.txt", true, "/home/u/words.txt"},
      {"/home/u/WORDS.TXT", true, "/home/u/WORDS.TXT"},
      {"/home/u/words.tab", true, "/home/u/words.tab"},
      {"/home/u/words.xml", false, "/home/u/words.xml"},
      {"/home/u/words", false, "/home/u/words.txt"},
      // A dotted folder is no extension of the file.
      {"/home/u/my.folder/words", false, "/home/u/my.folder/words.txt"},
      {"/home/u.txt/words", false, "/home/u.txt/words.txt"},
      {"words.TaB", true, "words.TaB"},
  };
  for (const auto& p : kPaths) {
    EXPECT_EQ(IsTabSeparatedPath(p.path), p.tabSeparated) << p.path;
    // The filter index counts from 0 in the order of ImportExportFilters: 1 is the tab-separated
    // filter and adds .txt, while 0 and 2 add the suffix passed in, as the checks after the loop
    // show.
    EXPECT_EQ(ExportPathWithExtension(p.path, 1, "xml"), p.exportPathWithTabFilter) << p.path;
  }
  EXPECT_EQ(ExportPathWithExtension("/a/b", 0, "xml"), "/a/b.xml");
  EXPECT_EQ(ExportPathWithExtension("/a/b", 2, "xml"), "/a/b.xml");
}

TEST(ImportExportFilesTest, ImportFilesAreReadWithTwoZerosOrRefused) {
  TemporaryFolder folder;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(folder.File("words.txt"), std::ios::binary) << "cat\tneko";
  std::ofstream(folder.File("empty.txt"), std::ios::binary);
  mkfifo(folder.File("pipe.txt").c_str(), 0600);
  std::filesystem::create_directory(folder.File("folder.txt"));
  std::vector<unsigned char> bytes;
  EXPECT_EQ(ReadImportFile(folder.File("words.txt"), bytes), 0);
  // The eight bytes of the text plus two zeros make 10. The length is given explicitly because a
  // string built from the literal alone would stop at the first zero.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("cat\tneko\0\0", 10));
  EXPECT_EQ(ReadImportFile(folder.File("empty.txt"), bytes), 0);
  EXPECT_EQ(bytes.size(), 2u);
  // A FIFO would block the reader: refused at once, as is a folder.
  EXPECT_EQ(ReadImportFile(folder.File("pipe.txt"), bytes), kRefusedImportFile);
  EXPECT_EQ(ReadImportFile(folder.File("folder.txt"), bytes), kRefusedImportFile);
  // A missing file is reported by its own cause and not as a refusal; 2 is also what
  // WriteFileWhole answers below for a missing folder.
  EXPECT_EQ(ReadImportFile(folder.File("missing.txt"), bytes), 2);
  // One byte past the limit, written sparse.
  { std::ofstream big(folder.File("big.txt"), std::ios::binary); }
  // truncate extends the file without writing data, so a file just over the limit costs hardly any
  // time or disk space.
  ASSERT_EQ(truncate(folder.File("big.txt").c_str(), static_cast<off_t>(kMaxImportFileBytes + 1)), 0);
  EXPECT_EQ(ReadImportFile(folder.File("big.txt"), bytes), kRefusedImportFile);
  EXPECT_NE(RefusedImportFileText().find("256"), std::string::npos);
}

TEST(ImportExportFilesTest, ExportFilesAreWrittenWholeOrNotAtAll) {
  TemporaryFolder folder;
  const std::string target = folder.File("out.txt");
  std::ofstream(target) << "old contents";
  // The mode is set before the write so that the check below can tell whether the new file takes
  // over the permissions of the one it replaces.
  chmod(target.c_str(), 0640);
  EXPECT_EQ(WriteFileWhole(target, Utf16LeBytes(u"ab", true)), 0);
  // The mark FF FE, then each character with its low byte first: 61 00 62 00, six bytes in all.
  // The literal is split because the letter a is a hex digit and would otherwise be read as part
  // of the \xFE escape.
  EXPECT_EQ(Contents(target), std::string("\xFF\xFE"
                                          "a\0b\0",
                                          6));
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  // A folder that does not exist: the failure's cause, nothing written.
  EXPECT_EQ(WriteFileWhole(folder.File("none/out.txt"), "x"), 2);
  // A folder without write permission keeps its file as it was (root may write anyway).
  if (geteuid() != 0) {
    chmod(folder.path.c_str(), 0500);
    // The target itself is still writable by its owner, so the refusal comes from the folder,
    // where the write has to create a file. The code is 5 and not the platform's EACCES, so it
    // must not be read as an errno value.
    EXPECT_EQ(WriteFileWhole(target, "new"), 5);
    // Write permission has to come back before the test ends, or TemporaryFolder could not delete
    // the file inside.
    chmod(folder.path.c_str(), 0700);
    EXPECT_EQ(Contents(target), std::string("\xFF\xFE"
                                            "a\0b\0",
                                            6));
  }
  // Just the target is left, so neither the successful write nor the failed ones leave a temporary
  // file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(ImportExportFilesTest, CommandTextsCarryTheirCounts) {
  EXPECT_EQ(PartialExportText(3, 5),
            "Only user dictionary entries can be exported. 3 of 5 selected entries will be exported.");
  EXPECT_EQ(ExportSuccessText(3), "Successfully exported 3 entries.");
  ScopedUILanguage japanese(1);
  EXPECT_EQ(ExportSuccessText(3), "3 個のエントリを書き出しました。");
}

}  // namespace

// A refused import says which file, why and where: the engine's own words when they name the
// place, else the line and column where the workbench's reading of the same text broke off.
TEST(ImportExportFilesTest, ARefusedImportSaysWhatFailedAndWhere) {
  const std::u16string truncated =
      u"<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\">\n<Entry><Language Name=\"English\">\n<PO";
  const std::u16string whole = u"<?xml version=\"1.0\"?>\n<DictEntryExportData version=\"1.0\"/>\n";
  const struct {
    const char* what;
    std::u16string engine;
    std::u16string document;
    std::vector<std::string> shown;
    // Parts that must not appear. When the engine has already named a place, a second diagnosis
    // would only compete with it; when the text is well-formed, there is no line to point to.
    std::vector<std::string> absent;
  } cases[] = {
      {"a truncated text the engine only refused",
       u"",
       truncated,
       {"\"/home/ana/words.xml\"", "line 4", "0x80040E01"},
       {}},
      {"the engine named the place itself",
       u"Element Entry is not closed at line 3, column 8.",
       truncated,
       {"at line 3, column 8", "0x80040E01"},
       {"not well-formed XML"}},
      {"the engine's words without a place",
       u"The import text is not well-formed.",
       truncated,
       {"The import text is not well-formed.", "line 4"},
       {}},
      {"a well-formed text refused for another reason", u"", whole, {"0x80040E01"}, {"line"}},
  };
  for (const auto& c : cases) {
    const std::string text = ImportFailureText("/home/ana/words.xml", HRESULT(0x80040E01), c.engine, c.document);
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << text;
    for (const std::string& part : c.absent) EXPECT_EQ(text.find(part), std::string::npos) << c.what << ": " << text;
  }
  // An empty result means the text is well-formed, which is how the last case ends up with the
  // error code and no position.
  EXPECT_EQ(XmlParseFailure(whole), "");
  {
    ScopedUILanguage japanese(1);
    EXPECT_NE(ImportFailureText("w.xml", HRESULT(0x80040E01), u"", truncated).find("読み込めませんでした"),
              std::string::npos);
  }
}
