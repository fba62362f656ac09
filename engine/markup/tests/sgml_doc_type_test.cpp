// Document type identifiers of SGML documents.
#include "engine/markup/sgml_doc_type.h"

#include <gtest/gtest.h>

#include "engine/markup/tests/markup_chain_support.h"
#include "engine/markup/tests/narrow_text.h"

namespace {

// Runs DetectDocType over small documents and compares the quoted identifier it finds, or an empty
// string where it finds none. A declaration inside a comment counts if it comes first, while a
// comment without one is passed over. Keywords in lower case, an unquoted identifier and an
// unclosed quote each give an empty result.
TEST(SGMLDocTypeTest, TakesTheIdentifierOfTheFirstDeclaration) {
  struct Case {
    std::u16string document;
    std::string identifier;
  } cases[] = {
      {u"<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.0//EN'><HTML>", "-//W3C//DTD HTML 4.0//EN"},
      {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">", "-//W3C//DTD HTML 4.0//EN"},
      {u"<!DOCTYPE doc SYSTEM 'doc.dtd'>", "doc.dtd"},
      {u"<!DOCTYPE HTML PUBLIC -//X//Y>", ""},
      {u"Text first. <!-- <!DOCTYPE a PUBLIC 'x'> --><!DOCTYPE b PUBLIC 'y'>", "x"},
      {u"<!-- no declaration --><!DOCTYPE b PUBLIC 'y'>", "y"},
      {u"<!doctype a PUBLIC 'x'>\nBody text.", ""},
      {u"<!DOCTYPE a public 'x'>", ""},
      {u"<!DOCTYPE a PUBLIC 'unclosed>", ""},
      {u"<!DOCTYPE a>", ""},
      {u"no markup at all", ""},
      {u"", ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh allocator and source, so no case depends on another.
    TokenIdAllocator ids;
    ScriptedProducer source(WordPieces({c.document}));
    EXPECT_EQ(Narrow(DetectDocType(source, &ids)), c.identifier) << Narrow(c.document);
  }
}

}  // namespace
