// Drops without a display: the readers of URI lists, browser links and addresses given as text;
// downloaded documents made ready as text; and what a drop queues.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "millrun/downloaded_text.h"
#include "millrun/drop_readers.h"
#include "millrun/extension_lists.h"
#include "platform/net/tests/loopback_http_server.h"

namespace {

// The bytes come out in the machine's own order, two for each code unit; the /nul page below is
// labelled utf-16le, so that test counts on a little-endian machine.
std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST(DropReaders, UriListsGivePathsAndAddresses) {
  // Nine lines go in and four items come out: the comment, the blank line, the file on another
  // host, the line that is no URI and the path with an encoded NUL are all left out without ending
  // the read.
  const std::vector<DroppedItem> items = ReadUriList(
      "# a comment\r\nfile:///home/u/My%20Notes.txt\r\nfile://localhost/tmp/a%2Fb\r\n"
      "file://elsewhere/share/x.txt\r\nhttp://example.com/page\r\n\r\n  https://example.org/x  \nnot a uri\n"
      "file:///bad%00name\n");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].isPath);
  EXPECT_EQ(items[0].value, "/home/u/My Notes.txt");
  // The host localhost counts as this machine, and %2F becomes an ordinary slash, so a%2Fb turns
  // into two path parts.
  EXPECT_EQ(items[1].value, "/tmp/a/b");
  EXPECT_FALSE(items[2].isPath);
  EXPECT_EQ(items[2].value, "http://example.com/page");
  EXPECT_EQ(items[3].value, "https://example.org/x");
}

// A wx program drags an address as one URI ended by a NUL byte; it was left out as no URI.
TEST(DropReaders, AnAddressDraggedFromAWxProgramIsRead) {
  // The length is given because a string made from the bare literal would stop at the NUL: the
  // address has 23 characters, and the NUL is the 24th.
  const std::vector<DroppedItem> items = ReadUriList(std::string("http://example.com/page\0", 24));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0].isPath);
  EXPECT_EQ(items[0].value, "http://example.com/page");
}

TEST(DropReaders, BrowserLinksAndAddressesAsText) {
  // The bytes are UTF-16 with the address on the first line and the title on the second; only the
  // address comes back.
  EXPECT_EQ(ReadMozUrl(Utf16Bytes(u"http://example.com/a?b=1\nThe title")), "http://example.com/a?b=1");
  EXPECT_EQ(ReadMozUrl(Utf16Bytes(u"javascript:alert(1)\nx")), "");
  // One byte is only half a UTF-16 unit, so there is nothing to read and the answer is empty.
  EXPECT_EQ(ReadMozUrl("\x01"), "");
  struct Case {
    const char* text;
    // Empty unless the whole text, blanks around it aside, is one address; it comes back as
    // written, so FILE: keeps its capitals.
    const char* address;
  } cases[] = {
      {"  https://example.com/x  \n", "https://example.com/x"},
      {"FILE:///tmp/x.txt", "FILE:///tmp/x.txt"},
      {"See http://example.com for more.", ""},
      {"http://example.com/a http://example.com/b", ""},
      {"The weather is fine.", ""},
      {"http://", ""},
      {"ftp://example.com/x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SingleUrlOf(c.text), c.address) << c.text;
}

class DownloadTest : public ::testing::Test {
 protected:
  LoopbackHttpServer server_;
};

TEST_F(DownloadTest, PagesTextAndTheirCharsets) {
  server_.Set("/page", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", "<p>Hello.</p>"});
  server_.Set("/plain", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=\"EUC-JP\"", "Kanji \xc6\xfc\xcb\xdc."});
  server_.Set("/nul", {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-16le", Utf16Bytes(u"<p>x</p>")});
  server_.Set("/css", {"HTTP/1.1 200 OK\r\nContent-Type: text/css", "p {}"});
  server_.Set("/png", {"HTTP/1.1 200 OK\r\nContent-Type: image/png", "\x89PNG"});
  zr::net::UrlFetcher fetcher;

  zr::net::FetchResult page = fetcher.Fetch(server_.Url("/page"));
  ASSERT_TRUE(page.ok) << page.error;
  DownloadedText html = PrepareDownloadedText(server_.Url("/page"), page);
  EXPECT_EQ(html.extension, "html");
  // With no charset in the header the page passes through unchanged, without the byte order mark
  // that the converted texts below begin with.
  EXPECT_EQ(html.text, "<p>Hello.</p>");

  DownloadedText plain = PrepareDownloadedText(server_.Url("/plain"), fetcher.Fetch(server_.Url("/plain")));
  EXPECT_EQ(plain.extension, "txt");
  // The charset is found inside its quotes, and the four EUC-JP bytes become two characters of
  // UTF-8 behind a UTF-8 byte order mark.
  EXPECT_EQ(plain.text, "\xEF\xBB\xBFKanji 日本.");

  // Every byte is kept: a UTF-16 page is full of NULs.
  DownloadedText wide = PrepareDownloadedText(server_.Url("/nul"), fetcher.Fetch(server_.Url("/nul")));
  EXPECT_EQ(wide.text, "\xEF\xBB\xBF<p>x</p>");

  // A style sheet is not refused: text/css gets the same extension as a page.
  EXPECT_EQ(PrepareDownloadedText(server_.Url("/css"), fetcher.Fetch(server_.Url("/css"))).extension, "html");
  DownloadedText image = PrepareDownloadedText(server_.Url("/png"), fetcher.Fetch(server_.Url("/png")));
  EXPECT_FALSE(image.accepted);
  EXPECT_NE(image.refusal.find("image/png"), std::string::npos);
}

TEST(LocalDownloads, FileAddressesTakeTheirOwnExtension) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "millrun-drop-test";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the contents are on
  // disk before the fetch reads them.
  std::ofstream(folder / "note.TXT") << "Plain.";
  std::ofstream(folder / "page") << "<p>x</p>";
  zr::net::UrlFetcher fetcher;
  const std::string note = "file://" + (folder / "note.TXT").string();
  const DownloadedText text = PrepareDownloadedText(note, fetcher.Fetch(note));
  EXPECT_EQ(text.extension, "TXT");
  EXPECT_EQ(text.text, "Plain.");
  // Without an extension in the address the text is taken for a page.
  const std::string page = "file://localhost" + (folder / "page").string();
  EXPECT_EQ(PrepareDownloadedText(page, fetcher.Fetch(page)).extension, "html");
  std::filesystem::remove_all(folder);
}

TEST(ExtensionsList, EditingKeepsTheListSortedSplitAndComparable) {
  ExtensionsList list;
  // The first list holds the extensions to ignore (kind 0), the second those to copy (kind 1);
  // sorted together they are bmp, tmp, zip, which puts bmp at index 0.
  list.Fill({"tmp"}, {"zip", "bmp"});
  EXPECT_EQ(list.Label(0, "(ignore file)", "(copy file)"), ".bmp    (copy file)");
  EXPECT_TRUE(list.SameAs({"tmp"}, {"bmp", "zip"})) << "factory defaults on unchanged lists ask nothing";
  // A question mark sorts before the letters, so a new placeholder lands at index 0 each time.
  EXPECT_EQ(list.AddPlaceholder(1), 0);
  EXPECT_EQ(list.AddPlaceholder(1), 0);
  EXPECT_EQ(list.Items()[0].extension, "???");
  EXPECT_EQ(list.Items()[1].extension, "???") << "two clicks on Add leave two new items";
  // The stored item loses its dot and stays at index 0 for now, so the removal at 1 takes the
  // second placeholder and not bmp.
  list.Store(0, ".log", 0);
  list.Remove(1);
  // Only four items are left, and an index past the end changes nothing.
  list.Remove(7);
  std::vector<std::string> ignore, copy;
  list.Split(ignore, copy);
  EXPECT_EQ(ignore, (std::vector<std::string>{"log", "tmp"}));
  EXPECT_EQ(copy, (std::vector<std::string>{"bmp", "zip"}));
  EXPECT_FALSE(list.SameAs({"tmp"}, {"bmp", "zip"}));
}

}  // namespace
