// A path turned into a locator and back is the same path, in both character widths, and the
// locator is the one the engine reports for it.
#include "comdata/dictionary_locators.h"

#include <gtest/gtest.h>

TEST(DictionaryLocators, PathsRoundTripThroughTheEngineForm) {
  const struct {
    std::u16string_view path;
    std::u16string_view locator;
  } cases[] = {
      {u"/home/x/My Dict.zruej", u"file:///home/x/My Dict.zruej"},
      {u"/", u"file:///"},
      {u"C:/Dicts/tech.tdej", u"file:///C:/Dicts/tech.tdej"},
      {u"/home/ana/Diccionario de usuario ó.zruej", u"file:///home/ana/Diccionario de usuario ó.zruej"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileLocatorOf(c.path), c.locator);
    // "file:///" alone names nothing.
    EXPECT_EQ(PathOfFileLocator(c.locator), c.path == u"/" ? u"" : c.path);
  }
  // The narrow form writes the same bytes.
  EXPECT_EQ(FileLocatorOf(std::string_view("/home/x/a.zruej")), "file:///home/x/a.zruej");
  EXPECT_EQ(PathOfFileLocator(std::string_view("file:///home/x/a.zruej")), "/home/x/a.zruej");
}
