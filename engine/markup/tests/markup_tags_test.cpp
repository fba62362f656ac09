// Tag-table look-ups and SGML markup recognition, against the built-in HTML scheme.
#include "engine/markup/markup_tags.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

namespace {

// Members are destroyed in reverse order, so tags goes before the text table it points to. Keep
// texts declared above tags.
class HtmlTagsTest : public ::testing::Test {
 protected:
  // Passing &texts lets the token overloads look up a token's text; without it only the overloads
  // that take text could answer.
  void SetUp() override { MarkupSchemeReader().LoadScheme(tags, "builtin://HTMLMarkup", &texts, nullptr); }

  // The kind and the text are set independently, so a test can pair a Word with the text "<p>" to
  // show that the kind decides what counts as markup.
  TokenValue Token(BYTE kind, std::u16string_view text) {
    TokenValue token = ids.NewTokenId(kind);
    texts.SetText(token, text);
    return token;
  }

  TokenTextTable texts;
  TokenIdAllocator ids;
  SGMLMarkupTags tags;
};

// Leading spaces and a line feed are skipped, but a carriage return is not. A space right after
// "<" or a missing name makes the parse fail. The name keeps its case and loses its delimiters:
// "&#160;" gives "160", while "&#x41;" keeps the x and gives "x41".
TEST_F(HtmlTagsTest, ParseMarkupReportsKindAndNameAsWritten) {
  struct Case {
    std::u16string text;
    bool parses;
    MarkupKind kind;
    std::u16string name;
  } cases[] = {
      {u"  <p class=x>", true, MarkupKind::kStart, u"p"},
      {u"</TD >", true, MarkupKind::kEnd, u"TD"},
      {u"&amp;", true, MarkupKind::kReference, u"amp"},
      {u"&#160;", true, MarkupKind::kReference, u"160"},
      {u"&#x41;", true, MarkupKind::kReference, u"x41"},
      {u"<!-- x -->", true, MarkupKind::kStart, u"!--"},
      {u"<!DOCTYPE html>", true, MarkupKind::kStart, u"!DOCTYPE"},
      {u"\n</p>", true, MarkupKind::kEnd, u"p"},
      {u"< P>", false, {}, u""},
      {u"word", false, {}, u""},
      {u"<", false, {}, u""},
      {u"</", false, {}, u""},
      {u"&", false, {}, u""},
      {u"&#", false, {}, u""},
      {u"\r<p>", false, {}, u""},
  };
  for (const Case& c : cases) {
    std::u16string name;
    MarkupKind kind{};
    bool parses = tags.ParseMarkup(c.text.data(), c.text.size(), &name, &kind);
    EXPECT_EQ(parses, c.parses) << std::string(c.text.begin(), c.text.end());
    // After a failed parse the outputs are not compared, so the kind and name in those cases carry
    // no expectation.
    if (!c.parses) continue;
    EXPECT_EQ(kind, c.kind) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(HtmlTagsTest, StructuralQuestionsFollowTheScheme) {
  EXPECT_TRUE(tags.IsMatchingEndTag(u"<td width=3>", u"</TD>"));
  // The first argument has to be a start tag; two equal end tags do not match.
  EXPECT_FALSE(tags.IsMatchingEndTag(u"</td>", u"</td>"));
  EXPECT_TRUE(tags.CanContain(u"<UL>", u"<LI>"));
  EXPECT_FALSE(tags.CanContain(u"<UL>", u"<P>"));
  EXPECT_TRUE(tags.CanContain(u"<UL>", u"<BLINK>"));  // not in the table: may go anywhere
  // An end tag as the container restricts nothing, so P is accepted here although a UL start tag
  // refuses it. Declarations and references are likewise accepted inside P.
  EXPECT_TRUE(tags.CanContain(u"</UL>", u"<P>"));
  EXPECT_TRUE(tags.CanContain(u"<P>", u"<!DOCTYPE x>"));
  EXPECT_TRUE(tags.CanContain(u"<P>", u"&amp;"));
  EXPECT_TRUE(tags.IsEmptyElementMarkup(u"<BR>"));
  EXPECT_TRUE(tags.IsEmptyElementMarkup(u"<br/>"));
  EXPECT_TRUE(tags.IsEmptyElementMarkup(u"&nbsp;"));
  EXPECT_TRUE(tags.IsEmptyElementMarkup(u"<!-- c -->"));
  EXPECT_FALSE(tags.IsEmptyElementMarkup(u"<P>"));
  // Only the start form of BR counts as an empty element; its end tag does not.
  EXPECT_FALSE(tags.IsEmptyElementMarkup(u"</BR>"));
  EXPECT_FALSE(tags.IsEmptyElementMarkup(u"word"));
  // The answer is true only if the first tag is a start tag that the scheme lists as a required
  // container of the second.
  EXPECT_TRUE(tags.IsRequiredContainer(u"<tr>", u"<td>"));
  EXPECT_FALSE(tags.IsRequiredContainer(u"<table>", u"<li>"));
  EXPECT_FALSE(tags.IsRequiredContainer(u"<ul>", u"<span>"));
  EXPECT_FALSE(tags.IsRequiredContainer(u"</tr>", u"<td>"));
  EXPECT_TRUE(tags.IsSameTag(u"<Script type=x>", u"<SCRIPT>"));
  EXPECT_FALSE(tags.IsSameTag(u"<script>", u"</script>"));
  EXPECT_TRUE(tags.TagNameIs(u"<meta charset=x>", u"META"));
}

TEST_F(HtmlTagsTest, TagEntriesCarryTheirFlagsAndAttributeSets) {
  // The assertion guards the dereferences below. Start and end tags in either case lead to the
  // same entry, as "<code>" and "</CODE>" show.
  ASSERT_NE(tags.FindTagEntry(u"<code>"), nullptr);
  EXPECT_TRUE(tags.FindTagEntry(u"</CODE>")->dontTranslate);
  // treatAsEmpty and empty are separate flags: SCRIPT sets the first but not the second.
  EXPECT_TRUE(tags.FindTagEntry(u"<script>")->treatAsEmpty);
  EXPECT_FALSE(tags.FindTagEntry(u"<script>")->empty);
  EXPECT_TRUE(tags.FindTagEntry(u"<style>")->treatAsEmpty);
  EXPECT_FALSE(tags.FindTagEntry(u"<style>")->dontCopy) << "kept with its content, as SCRIPT is";
  EXPECT_TRUE(tags.FindTagEntry(u"<b>")->dontCopy);
  EXPECT_TRUE(tags.FindTagEntry(u"<p>")->breaking);
  EXPECT_FALSE(tags.FindTagEntry(u"<b>")->breaking);
  // A reference has no tag entry and BLINK is not in the scheme, so callers must be ready for a
  // null result.
  EXPECT_EQ(tags.FindTagEntry(u"&amp;"), nullptr);
  EXPECT_EQ(tags.FindTagEntry(u"<blink>"), nullptr);
  EXPECT_EQ(tags.GetTranslateAttributes(u"<IMG src=x>"), NameSet{u"ALT"});
  EXPECT_TRUE(tags.HasDontCopyAttributes(u"<font face=x>"));
  EXPECT_FALSE(tags.HasTranslateAttributes(u"<font face=x>"));
  EXPECT_EQ(tags.GetGlobalTranslateAttributes(), NameSet{u"TITLE"});
  EXPECT_EQ(tags.FindTagEntry(u"<head>")->canContain.count(u"OBEJCT"), 1u);
}

TEST_F(HtmlTagsTest, EndAndStartTagsAreMadeFromEachOther) {
  // The name keeps its case, while attributes and a leading line feed are dropped.
  EXPECT_EQ(tags.MakeEndTag(u"<Font size=2>"), u"</Font>");
  EXPECT_EQ(tags.MakeEndTag(u"\n<P class=x>"), u"</P>");
  EXPECT_EQ(tags.MakeStartTag(u"</Font>"), u"<Font>");
  EXPECT_EQ(tags.MakeStartTag(u"\n</p>"), u"<p>");
  EXPECT_EQ(tags.EndTagForToken(Token(kStartMarkup, u"<b id=1>")), u"</b>");
  // An empty string means there is no counterpart: BR is an empty element, a Word is not markup
  // whatever its text, and a start tag has no start tag to be made from it.
  EXPECT_EQ(tags.EndTagForToken(Token(kStartMarkup, u"<br>")), u"");
  EXPECT_EQ(tags.EndTagForToken(Token(kWord, u"<b>")), u"");
  EXPECT_EQ(tags.StartTagForToken(Token(kEndMarkup, u"</b>")), u"<b>");
  EXPECT_EQ(tags.StartTagForToken(Token(kStartMarkup, u"<b>")), u"");
}

TEST_F(HtmlTagsTest, TokenFormsReadTextsThroughTheChainTable) {
  TokenValue ul = Token(kStartMarkup, u"<ul>");
  TokenValue p = Token(kStartMarkup, u"<p>");
  TokenValue word = Token(kWord, u"<p>");
  // This id has a markup kind but never gets a text, which separates markup that cannot be read
  // from a token that is not markup.
  TokenValue noText = ids.NewTokenId(kStartMarkup);
  EXPECT_FALSE(tags.CanContain(ul, p));
  EXPECT_TRUE(tags.CanContain(ul, word));     // not markup: anywhere
  EXPECT_FALSE(tags.CanContain(ul, noText));  // markup whose text is lost
  EXPECT_FALSE(tags.CanContain(u"<ul>", p));
  EXPECT_TRUE(tags.CanContain(word, u"<p>"));
  EXPECT_TRUE(tags.IsDeclarationToken(Token(kStartMarkup, u"<?xml a?>")));
  EXPECT_FALSE(tags.IsDeclarationToken(Token(kWord, u"<!x>")));
  EXPECT_EQ(tags.GetTranslateAttributes(Token(kStartMarkup, u"<img>")), NameSet{u"ALT"});
  EXPECT_TRUE(tags.GetTranslateAttributes(noText).empty());
}

// The search runs through the references by rising code and takes the first whose name begins the
// text, so a shorter name can win over a longer one. For "supe;" that is "sup" at 0x2283. The
// leading "&" is optional.
TEST_F(HtmlTagsTest, CharacterReferencesAreFoundByNamePrefixInCodeOrder) {
  WCHAR code = 0;
  ASSERT_TRUE(tags.FindCharRefByName(u"&notin;", &code));
  EXPECT_EQ(code, 0x00AC);  // "not" comes before "notin"
  ASSERT_TRUE(tags.FindCharRefByName(u"supe;", &code));
  EXPECT_EQ(code, 0x2283);
  ASSERT_TRUE(tags.FindCharRefByName(u"&Agrave;", &code));
  EXPECT_EQ(code, 0x00C0);
  EXPECT_FALSE(tags.FindCharRefByName(u"&foo;", &code));
  EXPECT_TRUE(tags.IsPreservedCharRef(u"&nbsp;"));
  EXPECT_FALSE(tags.IsPreservedCharRef(u"&amp;"));
  // The look-up by code returns the bare name, without "&" or ";", and null for a character that
  // has no reference.
  ASSERT_NE(tags.FindCharRefByCode(u'&'), nullptr);
  EXPECT_EQ(*tags.FindCharRefByCode(u'&'), u"amp");
  EXPECT_EQ(tags.FindCharRefByCode(u'a'), nullptr);
}

TEST_F(HtmlTagsTest, CloneAndAssignCopyEveryEntryButNotTheTokenTable) {
  std::unique_ptr<MarkupTags> copy = tags.Clone();
  EXPECT_EQ(copy->Tags().size(), tags.Tags().size());
  EXPECT_EQ(copy->CharRefs().size(), tags.CharRefs().size());
  // The clone has no token table, whereas Assign below hands the source's table to its target.
  EXPECT_EQ(copy->TokenTexts(), nullptr);

  SGMLMarkupTags target;
  MarkupTagInfo own;
  // The scheme marks P as breaking, so false here shows whether Assign overwrites an entry that
  // already exists. DIV, absent from the target, arrives with the scheme's value.
  own.breaking = false;
  target.AddTag(u"P", own);  // a present entry keeps its value
  target.Assign(tags);
  EXPECT_EQ(target.TokenTexts(), &texts);
  EXPECT_FALSE(target.FindTagEntry(u"<p>")->breaking);
  EXPECT_TRUE(target.FindTagEntry(u"<div>")->breaking);
}

}  // namespace
