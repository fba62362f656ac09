// Tests of reading and writing registration scripts.
#include "platform/registry/registration_script.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

using Flag = ScriptKey::Flag;

// Checks the script reader against expected structures and error texts, and the writer by reading
// its output back. Parse gives the script or nothing, and sends the error text to a local string
// when the caller does not ask for it. The tests of the writer build a script in memory, write it,
// read the text with no replacements and require equality, so whatever the text fails to carry
// shows up as a difference.
std::optional<RegistrationScript> Parse(std::string_view text,
                                        const std::map<std::string, std::string>& replacements = {},
                                        std::string* error = nullptr) {
  std::string ignored;
  return ParseRegistrationScript(text, replacements, error != nullptr ? error : &ignored);
}

TEST(RegistrationScriptTest, ReadsKeysFlagsAndValues) {
  auto script = Parse(R"(
    HKCR
    {
      NoRemove CLSID
      {
        ForceRemove '{04A87F3E-7C95-4D60-9E56-27EC673175FF}' = s 'Verbatrix Class'
        {
          val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
          LocalServer32 = s '%MODULE%'
        }
      }
    }
    hklm { Software { val Count = d 0x2A  val Data = b '00FF' val List = m 'a' 'b' val Path = e 'x' } }
  )",
                      {{"MODULE", "/opt/zr/bin/verbatrix"}});
  ASSERT_TRUE(script);
  ASSERT_EQ(script->roots.size(), 2u);
  EXPECT_EQ(script->roots[0].root, HKEY_CLASSES_ROOT);
  // An element that is missing makes at() throw, which the test framework reports as a failure,
  // where [] would read past the end.
  const ScriptKey& clsid = script->roots[0].keys.at(0);
  EXPECT_EQ(clsid.flag, Flag::kNoRemove);
  EXPECT_EQ(clsid.name, u"CLSID");
  const ScriptKey& engine = clsid.subkeys.at(0);
  EXPECT_EQ(engine.flag, Flag::kForceRemove);
  EXPECT_EQ(engine.name, u"{04A87F3E-7C95-4D60-9E56-27EC673175FF}");
  ASSERT_EQ(engine.values.size(), 2u);
  // Text after the equals sign of the key itself becomes a value with an empty name, the key's
  // default, and comes before the values inside the braces.
  EXPECT_EQ(engine.values[0], (ScriptValue{u"", REG_SZ, StringData(u"Verbatrix Class")}));
  EXPECT_EQ(engine.values[1], (ScriptValue{u"AppID", REG_SZ, StringData(u"{21D3AF69-CA99-11d2-8CAB-00104B88629E}")}));
  EXPECT_EQ(engine.subkeys.at(0).values.at(0).data, StringData(u"/opt/zr/bin/verbatrix"));

  // The script spells this root hklm, so the match also shows that letter case does not matter in
  // root names.
  EXPECT_EQ(script->roots[1].root, HKEY_LOCAL_MACHINE);
  const auto& values = script->roots[1].keys.at(0).values;
  ASSERT_EQ(values.size(), 4u);
  // 0x2A is 2 * 16 + 10 = 42.
  EXPECT_EQ(values[0], (ScriptValue{u"Count", REG_DWORD, DwordData(42)}));
  EXPECT_EQ(values[1], (ScriptValue{u"Data", REG_BINARY, {0x00, 0xFF}}));
  EXPECT_EQ(values[2], (ScriptValue{u"List", REG_MULTI_SZ, MultiStringData({u"a", u"b"})}));
  EXPECT_EQ(values[3], (ScriptValue{u"Path", REG_EXPAND_SZ, StringData(u"x")}));
}

TEST(RegistrationScriptTest, AReplacementCannotLeaveItsQuotedText) {
  // The quote, the brace and the percent sign all mean something in a script. Were the path put
  // into the text before parsing, the quote in o'brien would end the string and the rest would be
  // read as script. One key without subkeys must come out, and the final %x must stay as it is.
  const std::string path = "/home/o'brien/it's } here/verbatrix %x";
  auto script = Parse("HKCR { Server = s '%MODULE%' }", {{"MODULE", path}});
  ASSERT_TRUE(script);
  ASSERT_EQ(script->roots[0].keys.size(), 1u);
  EXPECT_EQ(script->roots[0].keys[0].values.at(0).data, StringData(u"/home/o'brien/it's } here/verbatrix %x"));
  EXPECT_TRUE(script->roots[0].keys[0].subkeys.empty());
}

TEST(RegistrationScriptTest, MistakesAreReportedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"HKXX { }", "1:1: error: unknown root key 'HKXX'"},
      {"HKCR { Key ", "1:12: error: unexpected end of script"},
      {"HKCR {\n  Key = q 'x' }", "2:9: error: unknown value type 'q'"},
      {"HKCR { Key = b '0' }", "1:16: error: odd number of hex digits"},
      {"HKCR { Key = b 'zz' }", "1:16: error: not a hex digit"},
      {"HKCR { Key = d 4294967296 }", "1:16: error: number '4294967296' is too large"},
      {"HKCR { Key = s 'open }", "1:16: error: quoted text without its closing quote"},
      {"HKCR { Key = s '%NAME%' }", "1: error: no replacement for %NAME%"},
      {"HKCR { val = s 'x' }", "1:8: error: expected a key name, found 'val'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Parse(c.text, {}, &error));
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix, and the error may go on after it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(RegistrationScriptTest, WrittenScriptsReadBackTheSame) {
  RegistrationScript script;
  ScriptKey key;
  key.flag = Flag::kNoRemove;
  key.name = u"It's 100% {odd} = name";
  // Several values lack the usual shape of their type: a string without terminator, a DWORD of two
  // bytes, a list with an empty string inside, which normally marks its end. They must still come
  // back byte for byte. One value is named val, like the word that introduces values in a script.
  key.values = {
      {u"", REG_SZ, StringData(u"default")},
      {u"val", REG_SZ, StringData(u"quote ' and newline\n")},
      {u"number", REG_DWORD, DwordData(4294967295u)},
      {u"bytes", REG_BINARY, {0, 0, 1}},
      {u"list", REG_MULTI_SZ, MultiStringData({u"one", u"two"})},
      {u"empty list", REG_MULTI_SZ, MultiStringData({})},
      {u"no terminator", REG_SZ, {'a', 0}},
      {u"zero inside", REG_SZ, StringData(std::u16string(u"a\0b", 3))},
      {u"short dword", REG_DWORD, {1, 2}},
      {u"list with an empty string", REG_MULTI_SZ, MultiStringData({u"a", u"", u"b"})},
      {u"none", REG_NONE, {}},
      {u"empty string data", REG_SZ, {}},
      {u"日本語", REG_EXPAND_SZ, StringData(u"値")},
  };
  ScriptKey sub;
  sub.flag = Flag::kForceRemove;
  sub.name = u"Sub";
  key.subkeys.push_back(sub);
  script.roots.push_back({HKEY_CURRENT_USER, {key}});
  // A root with no keys has to survive the round trip as well.
  script.roots.push_back({HKEY_CLASSES_ROOT, {}});

  std::string text = WriteRegistrationScript(script);
  std::string error;
  auto read = ParseRegistrationScript(text, {}, &error);
  ASSERT_TRUE(read) << error << "\n" << text;
  EXPECT_EQ(*read, script) << text;
}

// A list of strings runs on while quoted text follows: what the writer puts after one must not
// be taken for more of its strings.
TEST(RegistrationScriptTest, NothingWrittenAfterAListOfStringsIsReadAsPartOfIt) {
  // Here the list is the default value of a key without subkeys, so the name of the next key
  // follows it in the text and, if quoted, could pass for a third string.
  ScriptKey listDefault;
  listDefault.name = u"M";
  listDefault.values = {{u"", REG_MULTI_SZ, MultiStringData({u"a", u"b"})}};
  ScriptKey emptyList;
  emptyList.name = u"E";
  emptyList.values = {{u"", REG_MULTI_SZ, MultiStringData({})}};
  ScriptKey next;
  next.name = u"0";
  // In this key the list is a named value, and what follows it is a subkey of the same key.
  ScriptKey listValue;
  listValue.name = u"K";
  listValue.values = {{u"L", REG_MULTI_SZ, MultiStringData({u"x"})}};
  listValue.subkeys = {next};
  ScriptKey parent;
  parent.name = u"P";
  // The order is the point of the test: next comes straight after the full list and again after
  // the empty one.
  parent.subkeys = {listDefault, next, emptyList, next, listValue};
  RegistrationScript script;
  script.roots.push_back({HKEY_CLASSES_ROOT, {parent}});

  std::string text = WriteRegistrationScript(script);
  std::string error;
  auto read = ParseRegistrationScript(text, {}, &error);
  ASSERT_TRUE(read) << error << "\n" << text;
  EXPECT_EQ(*read, script) << text;
}

}  // namespace
}  // namespace zr
