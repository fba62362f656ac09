// Loading markup schemes: the built-in HTML scheme, scheme text, files and the scheme cache.
#include "engine/markup/markup_scheme_reader.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/markup/markup_scheme_cache.h"

namespace {

// One logged error. The defaulted comparison lets a test compare whole lists, so the number and
// order of the reports count as well as their contents.
struct Report {
  LONG severity;
  LONG code;
  std::u16string argument;
  bool operator==(const Report&) const = default;
};

// Collects the reports in the order the reader makes them, where the tests can compare them.
class RecordingErrors : public MarkupSchemeErrors {
 public:
  void LogError(LONG severity, LONG code, const std::u16string& argument) override {
    reports.push_back({severity, code, argument});
  }
  std::vector<Report> reports;
};

// Reads scheme text into the caller's table and returns what was reported. The table is not
// cleared here, so each test brings its own.
std::vector<Report> Parse(const std::string& text, SGMLMarkupTags& tags) {
  RecordingErrors errors;
  std::istringstream stream(text);
  MarkupSchemeReader().ParseScheme(tags, u"test", stream, &errors);
  return errors.reports;
}

// The locator is in lower case here and mixed case in the chain fixture, and both load the scheme.
// The exact counts mean that adding a tag or character reference to the built-in scheme needs a
// change here too.
TEST(MarkupSchemeReaderTest, BuiltinHtmlSchemeLoadsWhole) {
  SGMLMarkupTags tags;
  RecordingErrors errors;
  MarkupSchemeReader().LoadScheme(tags, "builtin://htmlmarkup", nullptr, &errors);
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(tags.Tags().size(), 113u);
  EXPECT_EQ(tags.CharRefs().size(), 252u);
  EXPECT_EQ(tags.PreservedCharRefs(), NameSet{u"nbsp"});
  EXPECT_EQ(tags.GetGlobalTranslateAttributes(), NameSet{u"TITLE"});
  EXPECT_EQ(*tags.FindCharRefByCode(0xA0), u"nbsp");
  EXPECT_EQ(*tags.FindCharRefByCode(0xFF), u"yuml");
  EXPECT_EQ(*tags.FindCharRefByCode(0x20AC), u"euro");
  EXPECT_EQ(*tags.FindCharRefByCode(0x2666), u"diams");
  EXPECT_EQ(tags.FindTagEntry(u"<td>")->requiredContainers, (NameSet{u"TABLE", u"TR"}));
  for (const char16_t* kept : {u"<svg>", u"<math>", u"<canvas>", u"<audio>", u"<video>", u"<template>"}) {
    const MarkupTagInfo* entry = tags.FindTagEntry(kept);
    ASSERT_NE(entry, nullptr);
    // Both flags matter: the element is kept in one piece, yet it does not end the sentence around
    // it.
    EXPECT_TRUE(entry->keepWhole && !entry->breaking);
    // They stand in a paragraph without ending it.
    EXPECT_TRUE(tags.CanContain(u"<p>", kept));
  }
}

// When EMPTY and TREATASEMPTY stand together the second wins, and the clash is reported under the
// tag's name. An unknown word is reported too, but the tag keeps its other flags.
TEST(MarkupSchemeReaderTest, TagWordsSetFlagsAndReportTheRest) {
  SGMLMarkupTags tags;
  EXPECT_EQ(Parse("<TAG NAME=b EMPTY TREATASEMPTY>\n<TAG name=\"p\" Breaking KeepWhole Foo></TAG>", tags),
            (std::vector<Report>{{2, 31, u"b"}, {2, 30, u"Foo"}}));
  const MarkupTagInfo* b = tags.FindTagEntry(u"<b>");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->treatAsEmpty);
  EXPECT_FALSE(b->empty);
  ASSERT_NE(tags.FindTagEntry(u"<P>"), nullptr);
  EXPECT_TRUE(tags.FindTagEntry(u"<P>")->breaking);
  EXPECT_TRUE(tags.FindTagEntry(u"<P>")->keepWhole);
  EXPECT_FALSE(b->keepWhole);
}

// Outside a tag the list markup and each word in it are separate reports, and no entry is made.
TEST(MarkupSchemeReaderTest, ListOutsideATagIsReportedPiecewise) {
  SGMLMarkupTags tags;
  EXPECT_EQ(Parse("<CANCONTAIN> a b </CANCONTAIN>", tags),
            (std::vector<Report>{{2, 28, u"<CANCONTAIN>"}, {2, 28, u"a"}, {2, 28, u"b"}, {2, 28, u"</CANCONTAIN>"}}));
  EXPECT_TRUE(tags.Tags().empty());
}

// A second UL is ignored without a report, so the first stays non-breaking. Names in lists are
// stored in upper case, but reference names keep their case: Agrave and agrave are two entries.
// The hex value may start with x, and one that is no hex number, such as G1, is dropped silently.
TEST(MarkupSchemeReaderTest, TagEntriesEndAtTheNextConstructAndKeepTheFirstDefinition) {
  SGMLMarkupTags tags;
  EXPECT_TRUE(Parse("<TAG NAME=ul><CANCONTAIN> li <!-- c --> b</CANCONTAIN>\n"
                    "<!-- a list after the tag, before anything else, is the tag's -->\n"
                    "<TRANSLATEATTRIBUTES> title </TRANSLATEATTRIBUTES>\n"
                    "<TAG NAME=UL BREAKING>\n"
                    "<TAG NAME=x>\n<CHARREF NAME=\"Agrave\" UNICODEHEX=\"xC0\">\n"
                    "<CHARREF NAME=agrave UNICODEHEX=E0 PRESERVE>\n<CHARREF NAME=bad UNICODEHEX=G1>\n",
                    tags)
                  .empty());
  const MarkupTagInfo* ul = tags.FindTagEntry(u"<ul>");
  ASSERT_NE(ul, nullptr);
  EXPECT_FALSE(ul->breaking);
  EXPECT_EQ(ul->canContain, (NameSet{u"B", u"LI"}));
  EXPECT_EQ(ul->translateAttributes, NameSet{u"TITLE"});
  // The list belonged to the UL entry although a comment stood between them, so nothing reached
  // the global attributes.
  EXPECT_TRUE(tags.GetGlobalTranslateAttributes().empty());
  EXPECT_NE(tags.FindTagEntry(u"<x>"), nullptr);
  EXPECT_EQ(tags.CharRefs(), (std::map<WCHAR, std::u16string>{{0xC0, u"Agrave"}, {0xE0, u"agrave"}}));
  EXPECT_EQ(tags.PreservedCharRefs(), NameSet{u"agrave"});
}

TEST(MarkupSchemeReaderTest, CommentsAndUnrecognisedMarkup) {
  SGMLMarkupTags tags;
  EXPECT_TRUE(Parse("<!--><TAG NAME=a>", tags).empty());  // "<!-->" is a whole comment
  EXPECT_NE(tags.FindTagEntry(u"<a>"), nullptr);

  // A comment that never closes takes in the rest of the text, tags included, without a report.
  SGMLMarkupTags swallowed;
  EXPECT_TRUE(Parse("<!-- open <TAG NAME=a>", swallowed).empty());
  EXPECT_TRUE(swallowed.Tags().empty());

  // TAGX is not taken for TAG, and its excerpt includes the line end after it. Reading goes on
  // after a report, so the entry for a is still made.
  SGMLMarkupTags unknown;
  EXPECT_EQ(Parse("<TAGX y>\n<TAG NAME=a> word </x>", unknown),
            (std::vector<Report>{{2, 28, u"<TAGX y>\n"}, {2, 28, u"word"}, {2, 28, u"</x>"}}));
  EXPECT_NE(unknown.FindTagEntry(u"<a>"), nullptr);
}

// Fifty unknown words would make fifty reports; the reader stops at its limit and cuts each long
// word, with three units on top of the excerpt length.
TEST(MarkupSchemeReaderTest, ReportsOfSchemeTextAreShortAndFew) {
  SGMLMarkupTags tags;
  std::string noise(100, 'w');
  std::string text;
  for (int i = 0; i < 50; ++i) text += noise + " ";
  std::vector<Report> reports = Parse(text, tags);
  ASSERT_EQ(reports.size(), static_cast<size_t>(MarkupSchemeReader::kMaxReports));
  EXPECT_EQ(reports[0].argument.size(), MarkupSchemeReader::kMaxExcerpt + 3);
}

// An empty locator, a web address and a bare path are passed over without a report. Only an
// unknown built-in name is reported, and then without its prefix.
TEST(MarkupSchemeReaderTest, LocatorsThatNameNoSchemeLoadNothing) {
  SGMLMarkupTags tags;
  RecordingErrors errors;
  MarkupSchemeReader reader;
  reader.LoadScheme(tags, "", nullptr, &errors);
  reader.LoadScheme(tags, "http://example.com/x.scheme", nullptr, &errors);
  reader.LoadScheme(tags, "/etc/passwd", nullptr, &errors);
  EXPECT_TRUE(errors.reports.empty());
  reader.LoadScheme(tags, "builtin://NoSuchScheme", nullptr, &errors);
  EXPECT_EQ(errors.reports, (std::vector<Report>{{3, 27, u"NoSuchScheme"}}));
  EXPECT_TRUE(tags.Tags().empty());
}

class SchemeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name make the folder unique, so tests running side by side do not touch
    // each other's files.
    folder = std::filesystem::temp_directory_path() / ("scheme_test_" + std::to_string(getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    path = (folder / "my.scheme").string();
  }
  void TearDown() override {
    // The cache outlives the test, as it is one instance for the process, so the entry for this
    // path is removed along with the file.
    MarkupSchemeCache::Instance().Erase(std::u16string(path.begin(), path.end()));
    std::filesystem::remove_all(folder);
  }
  // The stream is a temporary, so the file is closed and complete when the statement ends and can
  // be loaded at once.
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::vector<Report> Load(SGMLMarkupTags& tags, const std::string& file) {
    RecordingErrors errors;
    MarkupSchemeReader().LoadScheme(tags, "file://" + file, nullptr, &errors);
    return errors.reports;
  }
  std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  std::filesystem::path folder;
  std::string path;
};

TEST_F(SchemeFileTest, FileIsLoadedOnceUntilItChanges) {
  Write("<TAG NAME=a>");
  SGMLMarkupTags first;
  EXPECT_TRUE(Load(first, path).empty());
  EXPECT_NE(first.FindTagEntry(u"<a>"), nullptr);

  // A rewrite with the same time is not seen: the cached table answers.
  struct stat before {};
  // The old times are saved, the file is rewritten with text of the same length, and the times are
  // put back, so neither time nor size gives the change away.
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  Write("<TAG NAME=b>");
  struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  SGMLMarkupTags cached;
  EXPECT_TRUE(Load(cached, path).empty());
  EXPECT_NE(cached.FindTagEntry(u"<a>"), nullptr);

  // A new time reloads it.
  times[1].tv_sec += 10;
  // Only the modification time has moved, by ten seconds, and that alone makes the cached entry
  // stale. The reload replaces the table, so the old tag is gone.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  SGMLMarkupTags reloaded;
  EXPECT_TRUE(Load(reloaded, path).empty());
  EXPECT_NE(reloaded.FindTagEntry(u"<b>"), nullptr);
  EXPECT_EQ(reloaded.FindTagEntry(u"<a>"), nullptr);
}

TEST_F(SchemeFileTest, MissingFilesAndNonFilesAreNotFound) {
  SGMLMarkupTags tags;
  EXPECT_EQ(Load(tags, path), (std::vector<Report>{{3, 27, Wide(path)}}));

  // A cached scheme whose file has gone is not found either (and is not served from the cache).
  Write("<TAG NAME=a>");
  EXPECT_TRUE(Load(tags, path).empty());
  std::filesystem::remove(path);
  SGMLMarkupTags after;
  EXPECT_EQ(Load(after, path), (std::vector<Report>{{3, 27, Wide(path)}}));
  EXPECT_TRUE(after.Tags().empty());

  std::string fifo = (folder / "fifo").string();
  // Opening a FIFO for reading normally waits for a writer and the random device never ends, so a
  // loader that read them like files would hang here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Load(after, fifo), (std::vector<Report>{{3, 27, Wide(fifo)}}));
  EXPECT_EQ(Load(after, folder.string()), (std::vector<Report>{{3, 27, Wide(folder.string())}}));
  EXPECT_EQ(Load(after, "/dev/urandom"), (std::vector<Report>{{3, 27, u"/dev/urandom"}}));
  EXPECT_TRUE(after.Tags().empty());
}

// The text is one byte over the limit, so this also fixes where the limit lies.
TEST_F(SchemeFileTest, OversizedFileIsRefusedAndNotCached) {
  Write(std::string(MarkupSchemeReader::kMaxSchemeBytes + 1, ' '));
  SGMLMarkupTags tags;
  EXPECT_EQ(Load(tags, path), (std::vector<Report>{{2, 29, Wide(path)}}));
  size_t before = MarkupSchemeCache::Instance().Size();
  // Erasing the path leaves the size as it was, which shows that the refused file had no entry.
  MarkupSchemeCache::Instance().Erase(Wide(path));
  EXPECT_EQ(MarkupSchemeCache::Instance().Size(), before);
}

// Five more schemes go in than the cache may hold, so the earliest are pushed out. Names are found
// in either letter case, and a lookup with a different time removes the entry, so the original
// time no longer finds it either.
TEST(MarkupSchemeCacheTest, HoldsABoundedNumberOfSchemes) {
  MarkupSchemeCache& cache = MarkupSchemeCache::Instance();
  SGMLMarkupTags tags;
  tags.AddTag(u"A", {});
  for (size_t i = 0; i < MarkupSchemeCache::kMaxEntries + 5; ++i) {
    std::string name = "bounded" + std::to_string(i);
    cache.Insert(std::u16string(name.begin(), name.end()), 1, tags);
  }
  EXPECT_LE(cache.Size(), MarkupSchemeCache::kMaxEntries);
  SGMLMarkupTags found;
  EXPECT_FALSE(cache.Find(u"bounded0", 1, found));  // the oldest went first
  EXPECT_TRUE(cache.Find(u"BOUNDED20", 1, found));
  EXPECT_FALSE(cache.Find(u"bounded20", 2, found));  // another time drops the entry
  EXPECT_FALSE(cache.Find(u"bounded20", 1, found));
  // The cache is shared by the whole process, so the names added here are taken out again.
  for (size_t i = 0; i < MarkupSchemeCache::kMaxEntries + 5; ++i) {
    std::string name = "bounded" + std::to_string(i);
    cache.Erase(std::u16string(name.begin(), name.end()));
  }
}

}  // namespace
