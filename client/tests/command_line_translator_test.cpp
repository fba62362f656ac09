// The command line of zrtranslate and zrtranslatefile, the parts a long input is sent in, and
// how their translations are written.
#include "client/command_line_translator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "client/parted_translation.h"
#include "idl/engine.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"

namespace {

// The parts UnitReader cuts text into with units of unitSize characters.
std::vector<std::u16string> Units(const std::string& text, size_t unitSize, bool whole = false) {
  std::istringstream in(text);
  UnitReader reader(in, whole, unitSize);
  std::vector<std::u16string> units;
  for (std::u16string unit; units.size() < 100 && reader.Next(&unit);) units.push_back(unit);
  return units;
}

TEST(UnitReader, ALongTextIsCutAtTheBestBreakPastTheUnitSize) {
  struct Case {
    const char* name;
    std::string text;
    size_t unitSize;
    std::vector<std::u16string> units;
  } cases[] = {
      {"short", "One line.\n\nTwo.", 100, {u"One line.\n\nTwo."}},
      {"blank lines", "Aa bb.\n\nCc dd.\n \nEe.", 4, {u"Aa bb.\n\n", u"Cc dd.\n \n", u"Ee."}},
      {"a sentence's line end past twice the size", "Aa bb.\nCc\ndd.\nEe", 3, {u"Aa bb.\n", u"Cc\ndd.\n", u"Ee"}},
      {"any line end past three times", "Aaaaaaaaa\nBbbbbbbbbb\nC", 3, {u"Aaaaaaaaa\n", u"Bbbbbbbbbb\n", u"C"}},
      {"any blank past four times", "Aaaaaaaaaaaaa bb cc", 3, {u"Aaaaaaaaaaaaa ", u"bb cc"}},
      {"no break at all", "Aaaaaaaaaaaaaaaaaaaaa", 3, {u"Aaaaaaaaaaaaaaaaaaaaa"}},
      {"nothing", "", 3, {}},
      // The reader hands the text over in pieces of 64 KiB ending after a control character: here
      // the first piece ends between the two line ends of the blank line.
      {"a blank line across two pieces read",
       std::string(65535, 'a') + "\n\n" + std::string(100000, 'b') + "\nc",
       40000,
       {std::u16string(65535, u'a') + u"\n\n", std::u16string(100000, u'b') + u"\nc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Units(c.text, c.unitSize), c.units);
  }
}

TEST(UnitReader, AnHtmlPageIsOnePartWhateverItsSize) {
  EXPECT_EQ(Units("<p>Aa bb.</p>\n\n<p>Cc.</p>", 2, true), std::vector<std::u16string>{u"<p>Aa bb.</p>\n\n<p>Cc.</p>"});
}

// An engine in this process that translates each part on a thread of its own by writing it in
// capitals, in two pieces with a pause between them that is longest for the first of every three
// parts started, so that later parts end before earlier ones. A part holding "FAIL" ends
// abnormally after its pieces.
class CapitalsEngine final : public zr::ComObject<zr::DualImpl<ITranslationEngine>> {
 public:
  HRESULT GetPreferences(IDispatch**) override { return E_NOTIMPL; }
  HRESULT SetPreferences(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
  HRESULT Translate(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT Translate1(BSTR, IDispatch*, BSTR*) override { return E_NOTIMPL; }
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch*,
                           IDispatch** translation) override {
    *translation = nullptr;
    const int pause = 3 - started_++ % 3;
    workers_.emplace_back([source = zr::QueryAs<ITranslationSource>(source), sink = zr::QueryAs<ITranslationSink>(sink),
                           progress = zr::QueryAs<ISimpleTranslationProgress>(progress), pause] {
      std::u16string text;
      for (zr::Bstr piece; SUCCEEDED(source->ReadCharacters(piece.ReleaseAndGetAddressOf())) && !piece.Text().empty();)
        text += piece.Text();
      for (char16_t& c : text) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
      const size_t half = text.size() / 2;
      zr::Bstr first{std::u16string_view(text).substr(0, half)}, second{std::u16string_view(text).substr(half)};
      sink->WriteCharacters(first.Get());
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * pause));
      sink->WriteCharacters(second.Get());
      progress->Done(text.find(u"FAIL") == std::u16string::npos ? 1 : 0);
    });
    return S_OK;
  }
  ~CapitalsEngine() override {
    for (std::thread& worker : workers_) worker.join();
  }

 private:
  int started_ = 0;
  std::vector<std::thread> workers_;
};

class SilentErrors final : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  HRESULT LogError(LONG, LONG, VARIANT, VARIANT, VARIANT, VARIANT, BSTR) override { return S_OK; }
};

// Paragraphs of one letter each, one part each: `count` of them.
std::string Paragraphs(int count, int failing = -1) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string paragraph(UnitReader::kUnitSize, static_cast<char>('a' + i));
    if (i == failing) paragraph.replace(0, 4, "FAIL");
    text += paragraph + "\n\n";
  }
  return text;
}

// What TranslateInput writes of `text` through the capitals engine, `parallel` parts at once, and
// the failure it reports (empty when none).
std::string TranslateWithCapitals(const std::string& text, size_t parallel, std::string* failure) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    auto engine = zr::MakeObject<CapitalsEngine>();
    auto errors = zr::MakeObject<SilentErrors>();
    std::istringstream in(text);
    try {
      TranslateInput(engine.Get(), in, false, *errors.Get(), out, parallel);
    } catch (const std::exception& e) {
      *failure = e.what();
    }
  }
  std::fclose(out);
  std::string written(buffer, size);
  std::free(buffer);
  return written;
}

std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(TranslateInput, PartsTranslatedAtOnceAreWrittenInTheTextsOrder) {
  const std::string text = Paragraphs(7);
  for (size_t parallel : {1u, 3u, 8u}) {
    SCOPED_TRACE(parallel);
    std::string failure;
    const std::string written = TranslateWithCapitals(text, parallel, &failure);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(written == Capitals(text)) << "parts out of order or lost: " << written.size() << " bytes";
  }
}

TEST(TranslateInput, APartThatFailsEndsTheOutputAfterWhatCameBeforeIt) {
  const std::string text = Paragraphs(7, 2);
  std::string failure;
  const std::string written = TranslateWithCapitals(text, 3, &failure);
  EXPECT_EQ(failure, "the translation did not end normally");
  const size_t paragraph = UnitReader::kUnitSize + 2;
  // The parts before the failing one and what it wrote itself, none of those after it.
  EXPECT_TRUE(written == Capitals(text.substr(0, 3 * paragraph))) << written.size() << " bytes";
}

TEST(TranslateInput, AnEmptyInputGivesOneNewline) {
  std::string failure;
  EXPECT_EQ(TranslateWithCapitals("", 4, &failure), "\n");
  EXPECT_EQ(failure, "");
}

TEST(CommandLineTranslation, ArgumentsAreTheTextOrFilesAndBadOnesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    bool argumentsAreFiles;
    bool ok;
    std::string text;
    std::vector<std::string> files;
  } cases[] = {
      {{"The", "cat."}, false, true, "The cat.", {}},
      {{"--file", "a.txt", "The"}, false, true, "The", {"a.txt"}},
      {{"a.txt", "b.txt"}, true, true, "", {"a.txt", "b.txt"}},
      {{"--html", "page.html"}, false, true, "", {"page.html"}},
      {{"--", "--html"}, false, true, "--html", {}},
      {{"--politeness=Desu", "Hi."}, false, true, "Hi.", {}},
      {{"--politeness=Polite", "Hi."}, false, false, "", {}},
      {{"--set", "NoEquals"}, true, false, "", {}},
      {{"--file"}, false, false, "", {}},
      {{"--frobnicate"}, false, false, "", {}},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("zrtranslate")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    SCOPED_TRACE(c.args.front());
    CommandLineTranslation options;
    std::string error;
    EXPECT_EQ(
        ParseCommandLineTranslation(static_cast<int>(argv.size()), argv.data(), c.argumentsAreFiles, &options, &error),
        c.ok);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(options.text, c.text);
    EXPECT_EQ(options.hasText, !c.text.empty());
    EXPECT_EQ(options.files, c.files);
  }
}

}  // namespace

namespace {

// A part's start context that cannot be made ends the translation with that failure; the part
// already running goes on in the engine, and what it writes afterwards reaches nothing of the
// caller's (whose writer may be gone by then).
TEST(TranslateInParts, AFailureLeavesTheWriterAloneAfterwards) {
  std::atomic<bool> thrown{false};
  std::atomic<int> lateWrites{0};
  std::u16string written;
  {
    auto engine = zr::MakeObject<CapitalsEngine>();
    auto errors = zr::MakeObject<SilentErrors>();
    std::vector<std::u16string> parts = {u"first part", u"second part"};
    PartedTranslationHooks hooks;
    hooks.contextAfter = [](IDispatch*, const std::u16string&) -> zr::ComPtr<IDispatch> { throw zr::ComError(E_FAIL); };
    auto write = [&](std::u16string_view text) {
      if (thrown) ++lateWrites;
      written += text;
      return true;
    };
    size_t next = 0;
    auto nextPart = [&](std::u16string* part) {
      if (next == parts.size()) return false;
      *part = parts[next++];
      return true;
    };
    EXPECT_THROW(TranslateInParts(engine.Get(), nextPart, errors.Get(), write, 2, hooks), zr::ComError);
    thrown = true;
  }  // the engine's threads have ended here
  EXPECT_EQ(lateWrites.load(), 0) << "what came after the failure: " << zr::Utf16ToUtf8(written);
}

}  // namespace
