// Where a page is cut into parts: only before the start tags of block elements in the page's
// text, whatever pieces the page is read in, and the parts put together give the page back.
#include "webproxy/page_parts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A page written with '|' where it may be cut: the page without the marks, and the marks' offsets.
struct MarkedPage {
  std::u16string text;
  // Offsets into text, without the marks, in ascending order, so they compare directly with the
  // scanner's cuts.
  std::vector<size_t> cuts;
};

MarkedPage Unmark(std::u16string_view marked) {
  MarkedPage page;
  for (char16_t c : marked) {
    // A mark is stored as the length of the text so far, which is the offset of the character
    // after it: a|b gives the text ab and the cut 1. A sample page therefore cannot contain a bar
    // of its own.
    if (c == u'|')
      page.cuts.push_back(page.text.size());
    else
      page.text += c;
  }
  return page;
}

// One scanner sees all the pieces, so it must carry its state across calls and count offsets from
// the start of the page. The last piece may be shorter, as substr stops at the end. For a page
// that isn't empty, pieceSize must not be 0, or the loop would not advance.
std::vector<size_t> CutsReadInPiecesOf(const std::u16string& text, size_t pieceSize) {
  PageCutScanner scanner;
  for (size_t at = 0; at < text.size(); at += pieceSize) scanner.Scan(std::u16string_view(text).substr(at, pieceSize));
  return {scanner.Cuts().begin(), scanner.Cuts().end()};
}

TEST(PageCutScanner, CutsOnlyBeforeBlockStartTagsInThePagesText) {
  // A mark left out says as much as one present. The second page has its only cut at 41, before
  // the second p, and none at 0, where the first part would be empty. Tags inside scripts, styles,
  // comments and quoted attributes are passed over and the cuts resume afterwards, but a block
  // opened inside an a, code or span ends them for the rest of the page.
  const char16_t* const pages[] = {
      u"<html><head><title>News</title></head><body>\n|<h1>Today</h1>\n|<p>One.</p>\n|<DIV class=x>Two</DIV>",
      u"<p>The first part never starts empty.</p>|<p>b",
      u"<p>Unclosed|<p>paragraphs</p>|<li>and items|<hr/>|<TR><td>cells stay whole</td>",
      u"x<b>bold</b> <a href=\"/p\">link</a> <span>inline</span> <img src=a.png><br></p><widget></widget>|<ul>",
      u"<header>|<nav>|<ul>|<li>a</ul></nav></header>|<main>|<article>|<h1>x</h1>|<section>|<p>y</p></section>"
      u"|<figure>|<figcaption>z</figcaption></figure>|<details>|<summary>s</summary>|<p>d</p></details>|<aside>"
      u"|<hgroup>|<h2>h</h2></hgroup></aside></article></main>|<dialog>|<search>|<form>|<footer>f</footer>",
      u"x<b>bold</b>|<p>x<a href=x><p>a link</p><p>and more</a><div>no more cuts<p>after a block in a link",
      u"<p>x<code><p>code</code><p>no more cuts after a block in code",
      u"x|<div>|<table>|<tr><td><font>|<p>in a cell</font></td><td>|<p>x</p>|<div><span>unclosed<p>never cut again<p>",
      u"<p>A paragraph|<p>and the next</p>|<p>In a paragraph<div>a division</div></p><p>ends the cuts",
      u"x<b><b>twice</b>still bold</b>|<p>",
      u"x<script>if (a<p) document.write('<p>x</p>');</script>|<p>after the script",
      u"x<STYLE>p { color: red } <p></style>|<p>after the style",
      u"x<!-- <p>old</p> -- still a comment -->|<p>new</p>",
      u"x<a title=\"<p>quoted\" href='<div>'>link</a><img alt=\"a > b <p>\">|<p>after",
      u"x<pre>kept\n as written</pre>|<p>after</p><pre><pre>two</pre> inner</pre>|<p>out",
      u"x<listing>laid out</listing>|<p>after</p><pre>kept\n<p>as written</pre><p>no more cuts",
      u"a < b|<p>e <3 |<p>",
      u"<!DOCTYPE html>|<p>x<?xml version=\"1.0\"?>|<p>y<![CDATA[<p>]]>|<p>z",
      u"x<title>A <p> title</title>|<p>x<textarea><p>typed</textarea>|<p>y<xmp><p></xmp>|<p>",
      u"x&amp;|<p>&lt;p&gt;</p>|<blockquote>",
      u"x<param name=p><pre2></pre2><p2></p2><person></person>|<p>",
      // Nothing kept whole (a picture, a video, a template) is cut; a template's blocks are its own.
      u"x<svg><g><text>a</text></g></svg>|<p>a<video src=v><source src=w></video>|<p>after",
      u"x<template><p>kept<div>as <template><p>written</template></div></template>|<div>cuts go on</div>|<p>",
      u"x<video><source src=v><p>fallback</p></video><p>no more cuts",
  };
  for (const char16_t* marked : pages) {
    const MarkedPage page = Unmark(marked);
    // Pieces of one character split each tag, comment and entity across calls, while the last size
    // gives the page in a single call; the cuts must be the same.
    for (size_t pieceSize : {size_t{1}, size_t{2}, size_t{7}, page.text.size()})
      EXPECT_EQ(CutsReadInPiecesOf(page.text, pieceSize), page.cuts)
          << std::string(page.text.begin(), page.text.end()) << " in pieces of " << pieceSize;
  }
}

TEST(PageParts, PartsEndAtTheFirstCutOnceTheyAreLongEnoughAndGiveThePageBack) {
  // The p in the script's string must not start a part. The script tag is no place for a cut
  // either, so the script stays with the paragraph before it.
  const std::u16string page =
      u"<html><body>\n<h1>Title</h1>\n<p>A short one.</p>\n<p>A somewhat longer paragraph of text.</p>\n"
      u"<script>document.write('<p>not here</p>')</script><div>Last block.</div>\n</body></html>\n";
  struct Case {
    size_t partSize;
    std::vector<std::u16string> parts;
  };
  // A part ends at the first cut that makes it at least partSize long. With 30, the cuts at 13 and
  // 28 are passed over and the one at 48 ends the first part. With the page's own size no cut is
  // far enough, so the page stays whole. The last part takes what is left, however short.
  const Case cases[] = {
      {1,
       {u"<html><body>\n", u"<h1>Title</h1>\n", u"<p>A short one.</p>\n",
        u"<p>A somewhat longer paragraph of text.</p>\n<script>document.write('<p>not here</p>')</script>",
        u"<div>Last block.</div>\n</body></html>\n"}},
      {30,
       {u"<html><body>\n<h1>Title</h1>\n<p>A short one.</p>\n",
        u"<p>A somewhat longer paragraph of text.</p>\n<script>document.write('<p>not here</p>')</script>",
        u"<div>Last block.</div>\n</body></html>\n"}},
      {page.size(), {page}},
  };
  for (const Case& c : cases) {
    for (size_t pieceSize : {size_t{1}, size_t{5}, page.size()}) {
      size_t at = 0;
      PageParts parts(
          [&] {
            // At the end of the page substr is given at equal to page.size(), which is allowed and
            // yields an empty string, and that is how the reader reports the end.
            std::u16string piece = page.substr(at, pieceSize);
            at += piece.size();
            return piece;
          },
          c.partSize);
      std::vector<std::u16string> got;
      for (std::u16string part; parts.Next(&part);) got.push_back(part);
      // The expected parts join up to the whole page, so equality also shows that nothing is lost
      // or doubled at a cut.
      EXPECT_EQ(got, c.parts) << "parts of " << c.partSize << ", read in pieces of " << pieceSize;
    }
  }
}

TEST(PageParts, AnEmptyPageHasNoParts) {
  // The reader reports the end on its first call, and Next must then return false and not hand out
  // one empty part.
  PageParts parts([] { return std::u16string(); }, 10);
  std::u16string part;
  EXPECT_FALSE(parts.Next(&part));
}

}  // namespace
