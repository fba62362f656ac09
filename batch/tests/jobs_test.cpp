// Jobs without an engine run: how files are classified (lists, neighbouring Internet shortcuts,
// settings files, dots in folder names), the ".url" reader, the output choice, output names and
// the files they are made under, and the queue's bookkeeping.
#include "batch/jobs.h"

#include <sys/stat.h>

#include "batch/documents.h"
#include "batch/tests/batch_test_support.h"
#include "batch/translate_job.h"

namespace {

using batch_testing::BatchTest;
using batch_testing::ReadFile;
using batch_testing::WriteFile;

// Checks the decisions made around a translation job, with real files and registry keys in the
// test's folder but no engine started. Most tests drive one function or job class through a table
// of inputs and expected results, so a new case is usually a new row. The tests of output files
// build on one another's leftovers within a test: a file made by one call is what forces the next
// call to pick another name, so the order of those calls matters.
const char kShortcut[] = "[InternetShortcut]\r\nURL=http://example.com/page.htm\r\n";

class JobsTest : public BatchTest {};

// A job's kind depends on its extension, on the two lists, on a shortcut beside it and on whether
// it was found through a folder. The rows pair the same name with both origins where the answers
// differ, such as "b.TXT", which is ignored alone and copied from a folder.
TEST_F(JobsTest, FilesAreClassifiedByListsShortcutsAndMarkupExtensions) {
  WriteFile(folder_ / "page2.htm.url", kShortcut);
  WriteFile(folder_ / "README.url", kShortcut);
  // A shortcut that leads nowhere, to show that its neighbour "empty.txt" is still judged by the
  // lists.
  WriteFile(folder_ / "empty.txt.url", "[InternetShortcut]\r\nURL=\r\n");
  ZREJBPrefFile prefs;
  std::vector<std::string> ignore{"bak"}, copy{"txt", "mlr", "jpg"};
  // Stored before the first job is built, so the expectations rest on these short lists and not on
  // the factory ones.
  SaveIgnoreLists(prefs, ignore, copy);
  struct Case {
    const char* name;
    bool fromFolder;
    int kind;
  } cases[] = {
      {"page.htm", false, kKindHTML},
      {"page2.htm", false, kKindIgnore},  // an Internet shortcut of the same name beside it
      {"README", false, kKindIgnore},
      {"NOTES", false, kKindText},
      {"b.TXT", false, kKindIgnore},  // on the copy list: ignored alone, copied from a folder
      {"b.TXT", true, kKindCopy},
      {"x.bak", true, kKindIgnore},
      {"x.WSP", false, kKindWorkspaceInput},
      {"doc.sgml", false, kKindSGML},
      {"doc.SGM", true, kKindSGML},
      {"settings.mlr", false, kKindText},  // a single settings file skips the copy list
      {"settings.mlr", true, kKindCopy},
      {"empty.txt", true, kKindCopy},       // a shortcut without address counts for nothing
      {"dir.old/notes", false, kKindText},  // a dot in a folder name is no extension
      {"dir.old/notes.txt", true, kKindCopy},
  };
  for (const Case& c : cases) {
    FileSpec input(Path(c.name));
    // The constructor with a second FileSpec is the one for files found in a folder, as it says
    // where the output belongs; the other stands for a file given alone.
    FileJob job = c.fromFolder ? FileJob(*app_, input, FileSpec(Path("out/") + c.name), "") : FileJob(*app_, input, "");
    EXPECT_EQ(job.GetDocumentKind(), c.kind) << c.name << (c.fromFolder ? " from a folder" : "");
  }
}

TEST_F(JobsTest, TheFactoryListsAreStoredOnFirstUseWithSettingsFilesOnTheCopyList) {
  ZREJBPrefFile prefs;
  std::vector<std::string> ignore, copy;
  LoadIgnoreLists(prefs, ignore, copy, false);
  EXPECT_TRUE(ignore.empty());
  // An assertion, because front and back below need a list that is not empty.
  ASSERT_EQ(copy.size(), 30u);
  EXPECT_EQ(copy.front(), "url");
  EXPECT_EQ(copy.back(), "mlr");
  bool saved = false;
  // The load itself must have stored the lists and set this flag; the two jobs below then show
  // that their classification follows the stored copy list, without regard to case.
  EXPECT_TRUE(prefs.GetBoolValue("SavedIgnoreFileList", saved) && saved);
  EXPECT_EQ(FileJob(*app_, FileSpec(Path("photo.JPG")), FileSpec(Path("o/photo.JPG")), "").GetDocumentKind(),
            kKindCopy);
  EXPECT_EQ(FileJob(*app_, FileSpec(Path("photo.JPG")), "").GetDocumentKind(), kKindIgnore);
}

TEST_F(JobsTest, InternetShortcutsGiveTheirAddressOrNothing) {
  // The junk row passes its length, 24, explicitly because the text contains NUL bytes that would
  // otherwise cut it short. The last row has a valid address at its start but 34 bytes more than
  // 64 KiB in total, so its size alone must make it fail.
  struct Case {
    const char* what;
    std::string bytes;
    std::string address;
  } cases[] = {
      {"plain", kShortcut, "http://example.com/page.htm"},
      {"lower-case keys and a byte-order mark", "\xEF\xBB\xBF[internetshortcut]\nurl= file:///a/b.htm \n",
       "file:///a/b.htm"},
      {"other sections first", "[Other]\nURL=http://no\n[InternetShortcut]\nIconIndex=0\nURL=http://yes\n",
       "http://yes"},
      {"no section", "URL=http://example.com\n", ""},
      {"empty address", "[InternetShortcut]\nURL=\n", ""},
      {"binary junk", std::string("\0\xff[InternetShortcut\n\0URL", 24), ""},
      {"over 64 KiB", "[InternetShortcut]\nURL=http://big\n" + std::string(64 * 1024, ';'), ""},
  };
  for (const Case& c : cases) {
    WriteFile(folder_ / "s.url", c.bytes);
    EXPECT_EQ(ResolveInternetShortcut(Path("s.url")), c.address) << c.what;
  }
  // What cannot be read as a file gives the same empty answer as a shortcut without address, not
  // an exception.
  EXPECT_EQ(ResolveInternetShortcut(Path("missing.url")), "");
  EXPECT_EQ(ResolveInternetShortcut(folder_.string()), "") << "a folder";
}

// The flag goes both ways. With preference 2 the first pass keeps the document's kind and sets the
// flag; calling again with the flag set gives the workspace output, whatever the preference. Kinds
// that are copied, ignored or already workspaces are left alone, and an unknown preference such as
// 7 acts like 0.
TEST(ChooseOutputKindTest, TheWorkspacePreferenceDecidesPerKind) {
  // p, kind in, flag in → kind out, flag out
  struct Case {
    int p, kind;
    bool flag;
    int out;
    bool flagOut;
  } cases[] = {
      {0, kKindText, false, kKindText, false},
      {0, kKindHTML, false, kKindHTML, false},
      {1, kKindText, false, kKindWorkspaceOutput, false},
      {1, kKindSGML, false, kKindWorkspaceOutput, false},
      {1, kKindCopy, false, kKindCopy, false},
      {1, kKindIgnore, false, kKindIgnore, false},
      {1, kKindWorkspaceInput, false, kKindWorkspaceInput, false},  // a .wsp is not read as text
      {2, kKindText, false, kKindText, true},
      {2, kKindHTML, false, kKindHTML, true},
      {2, kKindSGML, false, kKindSGML, true},
      {2, kKindCopy, false, kKindCopy, false},
      {2, kKindWorkspaceInput, false, kKindWorkspaceInput, false},
      {2, kKindText, true, kKindWorkspaceOutput, true},  // the second pass
      {0, kKindText, true, kKindWorkspaceOutput, true},
      {7, kKindText, true, kKindWorkspaceOutput, true},
      {7, kKindHTML, false, kKindHTML, false},
  };
  for (const Case& c : cases) {
    // A copy, because the function changes the flag it is given and the row must keep its input
    // for the message.
    bool flag = c.flag;
    EXPECT_EQ(ChooseOutputKind(c.kind, flag, c.p), c.out) << "p " << c.p << " kind " << c.kind << " flag " << c.flag;
    EXPECT_EQ(flag, c.flagOut) << "p " << c.p << " kind " << c.kind;
  }
}

TEST_F(JobsTest, TheWorkspacePreferenceCountsOnlyWhileWspHasAFileType) {
  app_->Prefs().SetDWORDValue("OutputAsWorkspaceFile", 2);
  {
    // The preference is already stored as 2, but ".wsp" has no file type yet, so this app must
    // report 0. Another app is built after the key exists to see the stored value.
    BatchApp app(owner_, log_);
    EXPECT_EQ(app.GetOutputAsWorkspaceFile(), 0);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".wsp", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Ten bytes are the nine letters of the name and its closing NUL.
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("Workspace"), 10);
  RegCloseKey(key);
  BatchApp app(owner_, log_);
  EXPECT_EQ(app.GetOutputAsWorkspaceFile(), 2);
  bool flag = false;
  EXPECT_EQ(FileJob(app, FileSpec(Path("a.txt")), "").GetProcessingKind(flag), kKindText);
  EXPECT_TRUE(flag);
  // The assignment in the argument resets the flag and still passes the variable itself, so the
  // effect of this call can be checked afterwards.
  EXPECT_EQ(MemoryBufferJob(app, "x", 1, "htm", nullptr).GetProcessingKind(flag = false), kKindText)
      << "dropped text is translated as text whatever its extension";
  std::string result;
  // A job with a place for its result delivers to memory and asks for no second pass, although the
  // preference is still 2.
  EXPECT_EQ(MemoryBufferJob(app, "x", 1, "", &result).GetProcessingKind(flag = false), kKindMemoryResult);
  EXPECT_FALSE(flag);
}

TEST(MakeOutputNameTest, TheTagComesFromTheTargetLanguageAndTheFormFromTheInterface) {
  // A target outside the usual names is covered by "piglatin", with a tag of two letters, and by
  // the empty name, with empty brackets. Interface 7 shows that numbers above 1 share the Spanish
  // form.
  struct Case {
    const char* target;
    int ui;
    const char* name;
  } cases[] = {
      {"Japanese", 0, "[J] Translation of report.txt"}, {"Japanese", 1, "[J] report.txt の翻訳"},
      {"Japanese", 2, "[J] Traducción de report.txt"},  {"piglatin", 0, "[PL] Translation of report.txt"},
      {"", 0, "[] Translation of report.txt"},          {"Korean", 7, "[K] Traducción de report.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeOutputName(c.target, c.ui, "report.txt"), c.name);
}

TEST_F(JobsTest, OutputsAreNamedBesideTheInputAndNeverReplaceAFile) {
  // Closes the stream but leaves the file on disk, so repeated calls through this helper meet the
  // names taken before. It returns the bare file name; folders are checked separately.
  auto make = [&](Job& job, int kind) {
    FileSpec spec;
    FILE* stream = nullptr;
    MakeOutputFile(*app_, job, kind, spec, stream);
    if (stream) std::fclose(stream);
    return std::filesystem::path(spec.Path()).filename().string();
  };
  FileJob single(*app_, FileSpec(Path("report.txt")), "");
  EXPECT_EQ(make(single, kKindText), "[J] Translation of report.txt");
  // The number goes before the extension and starts at 0 for the second file.
  EXPECT_EQ(make(single, kKindText), "[J] Translation of report0.txt");
  EXPECT_EQ(make(single, kKindText), "[J] Translation of report1.txt");
  // The extension is replaced, and the new name is still free, so no number is added although
  // three text outputs exist.
  EXPECT_EQ(make(single, kKindWorkspaceOutput), "[J] Translation of report.wsp");
  EXPECT_EQ(ReadFile(folder_ / "[J] Translation of report.wsp"), "") << "the placeholder is empty";

  FileJob settings(*app_, FileSpec(Path("notes.txt.mlr")), "");
  // The last extension is kept and the one before it dropped: "notes.txt.mlr" becomes "notes.mlr".
  EXPECT_EQ(make(settings, kKindText), "[J] Translation of notes.mlr");
  FileJob bare(*app_, FileSpec(Path("dir.d/README")), "");
  EXPECT_EQ(make(bare, kKindText), "[J] Translation of README") << "no extension, and none from the folder";

  // A job with a given output place keeps that name without tag or prefix. The missing folders are
  // created on the way, and a taken name gets a number as above.
  FileJob found(*app_, FileSpec(Path("in/a.htm")), FileSpec(Path("out/sub/a.htm")), "");
  EXPECT_EQ(make(found, kKindHTML), "a.htm");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "out/sub"));
  EXPECT_EQ(make(found, kKindHTML), "a0.htm");

  FileJob wsp(*app_, FileSpec(Path("x.wsp")), "");
  FileSpec spec;
  FILE* stream = nullptr;
  // A workspace that serves as input has no output file of its own kind, so asking for one is an
  // error.
  EXPECT_THROW(MakeOutputFile(*app_, wsp, kKindWorkspaceInput, spec, stream), FileException);

  // 255 bytes at most: the base is cut (never inside a UTF-8 character), the extension kept.
  std::string longName;
  // 130 characters of two bytes make 260, which is over the limit even before the extension.
  for (int i = 0; i < 130; ++i) longName += "é";
  FileJob longJob(*app_, FileSpec(Path(longName + ".txt")), FileSpec(Path("long/" + longName + ".txt")), "");
  std::string made = make(longJob, kKindText);
  EXPECT_LE(made.size(), 255u);
  EXPECT_EQ(made.substr(made.size() - 4), ".txt");
  EXPECT_EQ(made.size() % 2, 0u) << "cut between characters (2 bytes each, plus 4)";
  made = make(longJob, kKindText);
  EXPECT_LE(made.size(), 255u);
  // The second name needs room for its number as well, so the base has to give way and not the
  // digit or the extension.
  EXPECT_EQ(made.substr(made.size() - 5), "0.txt");

  // Deep folders of Japanese names pass 260 and 512 bytes at once: what the system takes is made
  // (before, the path was refused); a path longer than it takes is refused, not cut.
  std::string deep = Path("出力");
  // A level adds 100 bytes: a slash, 60 letters and 13 characters of three bytes. Eight of them
  // pass 512 in total while a single folder name stays far below 255.
  for (int level = 0; level < 8; ++level) deep += "/" + std::string(20 * 3, 'd') + "翻訳された文書のフォルダー";
  FileJob deepJob(*app_, FileSpec(Path("short.txt")), FileSpec(deep + "/x.txt"), "");
  ASSERT_GT(deep.size(), 512u);
  MakeOutputFile(*app_, deepJob, kKindText, spec, stream);
  // Stops here on a null stream, which fclose must not be given.
  ASSERT_TRUE(stream);
  std::fclose(stream);
  // The path has to come back whole, neither shortened nor numbered.
  EXPECT_EQ(std::string(spec.Path()), deep + "/x.txt");
  while (deep.size() <= FileSpec::kMaxPath) deep += "/" + std::string(200, 'e');
  // The added folder names have 200 bytes, which is allowed for a name, so the length of the whole
  // path is the one reason left to refuse it.
  FileJob tooDeep(*app_, FileSpec(Path("short.txt")), FileSpec(deep + "/x.txt"), "");
  // Caught by hand rather than with EXPECT_THROW, so that the error code can be compared too.
  try {
    MakeOutputFile(*app_, tooDeep, kKindText, spec, stream);
    ADD_FAILURE() << "a path longer than the system takes was made";
  } catch (const FileException& e) {
    EXPECT_EQ(e.errnoCode, ENAMETOOLONG);
  }
}

TEST_F(JobsTest, DroppedTextGoesToTheUsersRuntimeFolderUnderItsExtension) {
  // The extension is given without its dot and the job adds it. An empty one falls back to ".txt"
  // in the next job.
  MemoryBufferJob html(*app_, "<p>x</p>", 8, "htm", nullptr);
  EXPECT_EQ(html.GetDocumentKind(), kKindHTML);
  EXPECT_EQ(html.Extension(), ".htm");
  MemoryBufferJob plain(*app_, "x", 1, "", nullptr);
  EXPECT_EQ(plain.Extension(), ".txt");
  EXPECT_EQ(plain.CreateDocument()->GetDisplayName(), "Temporary File..txt");
  std::string folder, name;
  plain.GetOutputLocation(folder, name);
  EXPECT_EQ(name, "DropTxt");
  EXPECT_EQ(folder, RuntimeFolderForDrops());
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask removes the file type bits. What remains must give the owner full access and others
  // none, since dropped text may be private.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(JobsTest, TheFirstJobOfAnIdleQueueEmptiesTheErrorLog) {
  JobQueue queue(*app_);
  // Added while the queue is empty, so the first job below has something to clear.
  log_.AddWarning("old", true);
  EXPECT_EQ(queue.Count(), 0);
  queue.AddMemoryBufferJob("x", 1, "");
  EXPECT_TRUE(log_.GetMessages().empty());
  // The queue now holds a job, so the next one must leave this message in place.
  log_.AddWarning("kept", true);
  queue.AddMemoryBufferJob("y", 1, "");
  EXPECT_EQ(log_.GetMessages().size(), 1u) << "a queue with work keeps its log";
  EXPECT_EQ(queue.Count(), 2);
  queue.Clear();
  EXPECT_FALSE(queue.HasWork());
}

TEST(SourceAddressHeaderTest, AddressesAreEscapedAndLinkedOnlyForWebAndFileSchemes) {
  // The address appears twice, as link target and as visible text, and both must be escaped; the
  // ampersand and the quotes would otherwise break the markup.
  EXPECT_EQ(SourceAddressHeader("http://a.com/?x=1&y=\"2\""),
            "<CENTER><A  HREF=\"http://a.com/?x=1&amp;y=&quot;2&quot;\">http://a.com/?x=1&amp;y=&quot;2&quot;</A>"
            "</CENTER><HR>\n");
  // The scheme is recognised in capitals, but the address is shown as it was given.
  EXPECT_EQ(SourceAddressHeader("HTTPS://a"), "<CENTER><A  HREF=\"HTTPS://a\">HTTPS://a</A></CENTER><HR>\n");
  // An address with another scheme is shown as plain text, still escaped, so that it can neither
  // be followed nor add tags to the page.
  EXPECT_EQ(SourceAddressHeader("javascript:alert(1)<b>"), "<CENTER>javascript:alert(1)&lt;b&gt;</CENTER><HR>\n");
  EXPECT_EQ(SourceAddressHeader(""), "<CENTER></CENTER><HR>\n");
}

}  // namespace
