// Real-shaped pages through the HTML chain with the build's tables: the translated page has the
// element tree the page had, with style sheets, scripts and templates wherever they stand, nested
// inline elements, tables and forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/server/in_process_preferences.h"
#include "engine/server/sgml_zrejb_translator.h"
#include "engine/server/tests/build_data_preferences.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/kernel/code_pages.h"

namespace {

// An element and the elements inside it; text is left out.
struct Element {
  std::string name;
  std::vector<Element> children;
};

// What the HTML standard says of the names, independent of the engine's markup scheme.
const std::set<std::string> kVoid = {"area",  "base", "basefont", "br",    "col",    "embed", "hr", "img",
                                     "input", "link", "meta",     "param", "source", "track", "wbr"};
const std::set<std::string> kRawText = {"script", "style", "textarea", "title"};
const std::set<std::string> kInline = {"a",    "abbr",  "b",    "bdo",    "br",  "cite",  "code", "dfn",
                                       "em",   "i",     "img",  "input",  "kbd", "label", "q",    "s",
                                       "samp", "small", "span", "strong", "sub", "sup",   "u",    "var"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The element tree of a page whose tags all close, as a parser reads it: comments and declarations
// are skipped, the content of raw-text elements is text, and an end tag closes up to its element.
// `leftOut` names elements the translation drops by design: their children take their place.
// `strays` (when given) gets the end tags that close no open element.
Element ElementTree(const std::string& page, const std::set<std::string>& leftOut,
                    std::vector<std::string>* strays = nullptr) {
  Element root{"#document", {}};
  std::vector<Element*> open{&root};
  std::vector<std::string> names{"#document"};
  size_t at = 0;
  while ((at = page.find('<', at)) != std::string::npos) {
    if (page.compare(at, 4, "<!--") == 0) {
      at = page.find("-->", at);
      if (at == std::string::npos) break;
      continue;
    }
    const bool end = page.compare(at, 2, "</") == 0;
    size_t nameStart = at + (end ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < page.size() && std::isalnum(static_cast<unsigned char>(page[nameEnd]))) ++nameEnd;
    if (nameEnd == nameStart) {  // a declaration, or a "<" of the text
      ++at;
      continue;
    }
    // The tag ends at the first ">" outside quotes.
    size_t close = nameEnd;
    for (char quote = 0; close < page.size() && (quote || page[close] != '>'); ++close) {
      if (quote && page[close] == quote)
        quote = 0;
      else if (!quote && (page[close] == '"' || page[close] == '\''))
        quote = page[close];
    }
    const std::string name = Lower(page.substr(nameStart, nameEnd - nameStart));
    const std::string tag = Lower(page.substr(at, close - at));
    at = close;
    if (end) {
      auto found = std::find(names.rbegin(), names.rend(), name);
      if (found == names.rend()) {
        if (strays) strays->push_back("</" + name + ">");
        continue;
      }
      const size_t keep = static_cast<size_t>(names.rend() - found) - 1;
      open.resize(keep);
      names.resize(keep);
      continue;
    }
    if (name == "meta" && tag.find("charset") != std::string::npos) continue;  // never copied
    if (!leftOut.count(name)) {
      open.back()->children.push_back({name, {}});
      if (kVoid.count(name)) continue;
      open.push_back(&open.back()->children.back());
    } else if (kVoid.count(name)) {
      continue;
    } else {
      open.push_back(open.back());  // its children stand in its parent
    }
    names.push_back(name);
    if (kRawText.count(name)) {
      at = page.find("</" + name, at);
      if (at == std::string::npos) break;
    }
  }
  return root;
}

// The tree written out. Japanese orders the words of a sentence its own way, so the inline
// elements between two block elements may come in another order; the block elements keep theirs.
std::string Written(const Element& element) {
  std::vector<std::string> parts;
  std::vector<std::string> run;
  auto endRun = [&] {
    std::sort(run.begin(), run.end());
    parts.insert(parts.end(), run.begin(), run.end());
    run.clear();
  };
  for (const Element& child : element.children) {
    if (kInline.count(child.name)) {
      run.push_back(Written(child));
    } else {
      endRun();
      parts.push_back(Written(child));
    }
  }
  endRun();
  std::string out = element.name;
  if (parts.empty()) return out;
  out += "(";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + parts[i];
  return out + ")";
}

class PageStructure : public BuildDataPreferences {
 protected:
  void SetUp() override {
    if (!BuildHas("transfer.bin")) GTEST_SKIP() << "the build has no transfer rules";
    zr::testing::Set(*prefs_, u"HTML", u"1");
  }

  std::string Translated(const std::string& page) {
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{zr::Utf8ToUtf16(page)});
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    SGMLZREJBTranslator chain(preferences, {}, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs(),
                              nullptr);
    chain.RunChain();
    return zr::Utf16ToUtf8(sink->All());
  }
};

std::string Page(const char* name) {
  std::ifstream file(std::string(ZR_PAGES_DIR "/") + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(ElementTreeTest, ReadsThePageAsAParserDoes) {
  EXPECT_EQ(Written(ElementTree("<!DOCTYPE html><html><head><meta charset=x><title>a<b>c</title>"
                                "<style>p > a { }</style></head><body><!-- <p> --><p title='a>b'>x<br>y"
                                "<b>z</b><em>w</em></p></body></html>",
                                {"b"})),
            "#document(html(head(title style) body(p(br em))))");
  // Inline elements between two blocks may change places; blocks may not.
  EXPECT_EQ(Written(ElementTree("<div><em></em><a></a><p></p><span></span></div>", {})),
            Written(ElementTree("<div><a></a><em></em><p></p><span></span></div>", {})));
  EXPECT_NE(Written(ElementTree("<div><p></p><h1></h1></div>", {})),
            Written(ElementTree("<div><h1></h1><p></p></div>", {})));
}

TEST_F(PageStructure, TranslatedPagesKeepTheirElementTrees) {
  // B, I and BASEFONT are left out of translated text by the engine's scheme.
  const std::set<std::string> leftOut = {"b", "i", "basefont"};
  for (const char* name : {"styles_everywhere.html", "inline.html", "table.html", "form.html"}) {
    SCOPED_TRACE(name);
    const std::string page = Page(name);
    ASSERT_FALSE(page.empty());
    const std::string translated = Translated(page);
    EXPECT_EQ(Written(ElementTree(translated, leftOut)), Written(ElementTree(page, leftOut))) << translated;
    EXPECT_EQ(translated.find("</html>"), translated.rfind("</html>")) << translated;
    EXPECT_TRUE(translated.ends_with("</html>\n") || translated.ends_with("</html>")) << "nothing after the page";
  }
}

// The page of the report: a style sheet at the start of the body, and one inside a DIV.
TEST_F(PageStructure, AStyleSheetInTheBodyStaysWhereItStands) {
  const std::string translated = Translated(
      "<html><body><style>p { color: red }</style><p>The cat sleeps.</p>"
      "<div><style>.a { }</style><p>The dog runs.</p></div></body></html>");
  EXPECT_EQ(Written(ElementTree(translated, {})), "#document(html(body(style p div(style p))))") << translated;
}

// A sectioning block (or another HTML 5 block) ends the paragraph before it, as a DIV does: the paragraph's sentence is
// translated on its own and the block stands after it, not inside it.
TEST_F(PageStructure, ASectioningBlockEndsTheParagraphBeforeIt) {
  for (const char* block :
       {"section", "article", "nav", "header", "footer", "main", "aside", "figure", "details", "dialog", "search"}) {
    const std::string page = std::string("<html><body><p>The cat sleeps.<") + block + "><p>The dog runs.</p></" +
                             block + "><p>The bird sings.</p></body></html>";
    const std::string translated = Translated(page);
    SCOPED_TRACE(page + "\n" + translated);
    EXPECT_EQ(Written(ElementTree(translated, {})), std::string("#document(html(body(p ") + block + "(p) p)))");
    for (const char* word : {"cat", "dog", "bird"}) EXPECT_EQ(translated.find(word), std::string::npos) << word;
  }
}

// A picture, a formula, a canvas, a sound or a video inside a sentence comes out as written, and
// the sentence is translated as it is without it: the element neither breaks it nor has its
// content (an SVG picture's text, a video's fallback) translated.
TEST_F(PageStructure, ElementsKeptWholeStayAsWrittenInsideTheirSentence) {
  const std::string plain = Translated("<html><body><p>The dog barks at the man.</p></body></html>");
  for (const char* element : {
           "<video src=\"v.mp4\" controls><source src=\"v.webm\"><track src=\"t.vtt\">The cat sleeps.</video>",
           "<audio src=\"a.ogg\">The cat <b>sleeps</b>.</audio>",
           "<canvas width=\"9\">The cat sleeps.</canvas>",
           "<svg viewBox=\"0 0 9 9\"><title>The cat</title><text x=\"1\">sleeps</text><svg><text>The bird</text></svg>"
           "<a href=\"/\"><text>sings</text></a></svg>",
           "<math><mi>cat</mi><mo>=</mo><mn>2</mn></math>",
       }) {
    const std::string translated =
        Translated(std::string("<html><body><p>The dog ") + element + " barks at the man.</p></body></html>");
    SCOPED_TRACE(translated);
    const size_t at = translated.find(element);
    ASSERT_NE(at, std::string::npos);
    std::string without = translated;
    without.erase(at, std::string(element).size());
    EXPECT_EQ(without, plain);
  }
  // A template between paragraphs keeps its page as written.
  const std::string templated =
      Translated("<html><body><p>The dog runs.</p><template><p>The cat sleeps.</p></template></body></html>");
  EXPECT_NE(templated.find("<template><p>The cat sleeps.</p></template>"), std::string::npos) << templated;
  EXPECT_EQ(templated.find("dog"), std::string::npos) << templated;
}

// The tags of a page, lower-cased and sorted, each as "<name" or "</name".
std::vector<std::string> Tags(const std::string& page, const std::set<std::string>& leftOut) {
  std::vector<std::string> tags;
  for (size_t at = 0; (at = page.find('<', at)) != std::string::npos; ++at) {
    size_t end = at + 1 + (page.compare(at, 2, "</") == 0);
    while (end < page.size() && std::isalnum(static_cast<unsigned char>(page[end]))) ++end;
    std::string tag = Lower(page.substr(at, end - at));
    if (!leftOut.count(tag.substr(tag[1] == '/' ? 2 : 1))) tags.push_back(tag);
  }
  std::sort(tags.begin(), tags.end());
  return tags;
}

// Blocks inside CODE, a link or EM, nested lists (also with list items left open before the list's
// end tag), cells, sectioning and other HTML 5 blocks, and inline elements across sentences: every
// tag of the page comes out (the engine may add the end tags a page leaves out, but no end tag that
// closes nothing), and no sentence stays English.
TEST_F(PageStructure, EveryTagComesOutAndEverySentenceIsTranslated) {
  for (const char* body : {
           "<code><p>The cat sleeps.</p><p>The dog runs.</p></code>",
           "<code>1 + 1<p>The cat sleeps.</p></code><p>The dog runs.</p>",
           "<p>The cat sleeps. <code>1 + 1</code> The dog runs.</p>",
           "<a href=\"/pets\"><p>The cat sleeps.</p><p>The dog runs.</p></a><p>The bird sings.</p>",
           "<div><a href=\"/pets\"><h2>The cat sleeps.</h2><div>The dog runs.</div></a></div>",
           "<ul><li>The cat sleeps.<ul><li>The dog runs.</li></ul></li><li>The bird sings.</li></ul>",
           "<table><tr><td>The cat sleeps.</td><td>The dog <em>runs. The</em> bird sings.</td></tr></table>",
           "<p>The cat sleeps.</p><section><p>The dog runs.</p></section><p>The bird sings.</p>",
           "<header><nav><a href=\"/\">The cat sleeps.</a></nav></header><main><article><h1>The dog runs.</h1>"
           "<aside>The bird sings.</aside></article></main><footer>The cat sleeps.</footer>",
           "<a href=\"/pets\"><article><p>The cat sleeps.</p></article></a><section>The dog runs.</section>",
           "<ul><li>The cat sleeps.<ul><li>The dog runs.</ul></li><li>The bird sings.</li></ul>",
           "<ul><li>The cat sleeps.<ul><li>The dog runs.</li></ul></li><li>The bird sings.</ul><p>The cat sleeps.</p>",
           "<em><p>The cat sleeps.</p><p>The dog runs.</p></em><p>The bird sings.</p>",
           "<div><strong><h2>The cat sleeps.</h2><p>The dog runs.</p></strong></div>",
           "<figure><img src=\"pic.png\" alt=\"\"><figcaption>The cat sleeps.</figcaption></figure><p>The dog "
           "runs.</p>",
           "<details open><summary>The cat sleeps.</summary><p>The dog runs.</p></details><p>The bird sings.</p>",
           "<hgroup><h1>The cat sleeps.</h1><p>The dog runs.</p></hgroup><dialog open><p>The bird sings.</p></dialog>",
           "<search><form action=\"/find\"><p>The cat sleeps.</p></form></search><p>The dog runs.</p>",
           "<p>The <mark>cat sleeps</mark>. The dog runs at <time datetime=\"10:00\">ten</time>.</p>",
       }) {
    const std::string page = std::string("<html><body>") + body + "</body></html>";
    const std::string translated = Translated(page);
    SCOPED_TRACE(page + "\n" + translated);
    const std::vector<std::string> in = Tags(page, {}), out = Tags(translated, {});
    EXPECT_TRUE(std::includes(out.begin(), out.end(), in.begin(), in.end()));
    std::vector<std::string> strays;
    EXPECT_EQ(Written(ElementTree(translated, {}, &strays)), Written(ElementTree(page, {})));
    EXPECT_TRUE(strays.empty()) << "end tags that close nothing: " << strays.size();
    for (const char* word : {"cat", "dog", "bird"}) EXPECT_EQ(translated.find(word), std::string::npos) << word;
  }
}

}  // namespace
