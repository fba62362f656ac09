// Documents without an engine run: input decoding, batch settings files applied to the engine's
// preferences, the engine options snapshot, the output writer's forms, and workspace streams.
#include "batch/documents.h"

#include "batch/batch_errors.h"
#include "batch/engine_options.h"
#include "batch/jobs.h"
#include "batch/tests/batch_test_support.h"
#include "batch/translate_job.h"
#include "batch/workspace.h"
#include "client/code_types.h"
#include "platform/com/com_values.h"
#include "platform/com/memory.h"
#include "platform/com/memory_stream.h"
#include "platform/kernel/code_pages.h"

namespace {

using batch_testing::BatchTest;
using batch_testing::ReadFile;
using batch_testing::WriteFile;

class DocumentsTest : public BatchTest {
 protected:
  // A prepared input document over the bytes, with its source made.
  std::unique_ptr<TextDoc> Prepared(const std::string& bytes, const std::string& codePage = "", int kind = kKindText) {
    WriteFile(folder_ / "in.txt", bytes);
    FileSpec spec(Path("in.txt"));
    auto doc = std::make_unique<TextDoc>(*app_, &spec, nullptr, codePage);
    doc->documentKind = kind;
    doc->Open("rb");
    doc->PrepareInput();
    doc->CreateSource();
    return doc;
  }
};

TEST_F(DocumentsTest, InputsAreDecodedWithCRLFLineEndsAndAChosenCodePageWins) {
  EXPECT_EQ(Prepared("caf\xC3\xA9\nx\ry")->SourceText(), u"café\r\nx\r\ny");
  EXPECT_EQ(Prepared("Kanji \xc6\xfc\xcb\xdc here.")->SourceText(), u"Kanji 日本 here.");
  EXPECT_EQ(Prepared(std::string("\xFF\xFEh\0i\0", 6))->inputCodePage, 1200u);
  EXPECT_EQ(Prepared("caf\xC3\xA9", "28591")->SourceText(), u"cafÃ©");
  auto empty = Prepared("");
  EXPECT_EQ(empty->GetTextLength(), 1u) << "an empty file counts one byte";
  EXPECT_EQ(empty->SourceText(), u"");
}

// Western pages and texts: before, both were read as Shift-JIS ("Café" gave "Caf" and a
// half-width katakana).
TEST_F(DocumentsTest, AWesternPageIsReadInTheCharsetItDeclaresAndWesternTextAsWindows1252) {
  auto page = Prepared(
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
      "</head><body>Caf\xE9 cr\xE8me</body></html>",
      "", kKindHTML);
  EXPECT_EQ(page->inputCodePage, 1252u);
  EXPECT_NE(page->SourceText().find(u"Café crème"), std::u16string::npos);
  EXPECT_EQ(Prepared("na\xEFve \x93quotes\x94\n")->SourceText(), u"naïve “quotes”\r\n");
}

// What is not text never reaches the engine: a file with NUL bytes (3 MB of random bytes became
// 5 MB of mojibake before) or of control characters is refused with a line that names it, and a
// text longer than the engine takes is refused whole instead of coming out cut.
TEST_F(DocumentsTest, InputsThatAreNotTextOrTooLongAreRefusedWithALineNamingThem) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"NUL bytes", std::string("PK\x03\x04\0\0binary", 12), "it holds NUL bytes"},
      {"control characters", std::string(40, '\x01') + "text", "control characters"},
      {"too long", std::string(kMaxSourceCharacters + 1, 'a'), "too long to translate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Close();
    app_->ClearRunLog();
    EXPECT_THROW(Prepared(c.bytes), InputFileRefused);
    ASSERT_EQ(log_.GetMessages().size(), 1u);
    const std::string line = log_.GetMessages()[0];
    EXPECT_NE(line.find("'" + Path("in.txt") + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
  EXPECT_EQ(Prepared(std::string(kMaxSourceCharacters, 'a'))->sourceLength, kMaxSourceCharacters);
  EXPECT_EQ(Prepared("tabs\tand\fform feeds\n")->SourceText(), u"tabs\tand\fform feeds\r\n");
}

TEST_F(DocumentsTest, ASettingsFileSetsTheEnginePreferencesAndLeavesItsBody) {
  const std::string existing = "file://" + Path("in.txt");  // the settings file itself
  auto doc = Prepared(
      ";ZREJ MLR 1.0\n"
      "; a comment = not a setting\n"
      "NumberOfDictionaries=05\n"
      "Dictionary1=\n"
      "Dictionary2=builtin://Second.dic\n"
      "Dictionary3=/etc/passwd\n"
      "Dictionary4=" +
      existing +
      "\n"
      "Dictionary5=file:///nonexistent/x.dic\n"
      "Dictionary02=builtin://NotAKey.dic\n"
      "AVS=Best\n"
      "LSTR=normal\n"
      "IncludeHeader=No\n"
      "URL1=http://a.com/?x=1\n"
      "Flag\n"
      "\n"
      "caf\xC3\xA9 body\n");
  EXPECT_EQ(doc->SourceText(), u"café body\r\n") << "the body is decoded like any input";
  EXPECT_EQ(Preference(u"Dictionary_0"), u"builtin://Fake.dic") << "an empty value leaves the preference";
  EXPECT_EQ(Preference(u"Dictionary_1"), u"builtin://Second.dic");
  EXPECT_EQ(Preference(u"Dictionary_2"), u"<missing>") << "a dictionary the engine refuses is not set";
  EXPECT_EQ(Preference(u"Dictionary_3"), zr::Utf8ToUtf16(existing)) << "the locator of an existing file is taken";
  EXPECT_EQ(Preference(u"Dictionary_4"), u"<missing>");
  EXPECT_EQ(log_.GetMessages(),
            (std::vector<std::string>{"The dictionary '/etc/passwd' could not be used.",
                                      "The dictionary 'file:///nonexistent/x.dic' could not be used."}));
  EXPECT_EQ(Preference(u"TranslationSpeed"), u"50") << "values compare with case";
  EXPECT_EQ(Preference(u"LearningStrength"), u"1");
  EXPECT_TRUE(doc->includeHeader);
  EXPECT_EQ(doc->sourceAddress, "http://a.com/?x=1");
  EXPECT_EQ(doc->Settings().at("Flag"), "");
  EXPECT_EQ(doc->Settings().count("; a comment "), 0u);
}

TEST_F(DocumentsTest, SettingsBlockEdgeCases) {
  struct Case {
    const char* what;
    std::string file;
    std::u16string body, speed, strength;
    bool header;
  } cases[] = {
      {"CR after the header: ordinary text", ";ZREJ MLR 1.0\r\nAVS=best\r\n\r\nx",
       u";ZREJ MLR 1.0\r\nAVS=best\r\n\r\nx", u"50", u"1", false},
      {"no terminator: all settings", ";ZREJ MLR 1.0\nAVS=fastest\nLSTR=weak", u"", u"0", u"Weak", true},
      {"later lines win", ";ZREJ MLR 1.0\nAVS=best\nAVS=fastest\nLSTR=strong\n\nx", u"x", u"0", u"Strong", true},
      {"IncludeHeader=no", ";ZREJ MLR 1.0\nIncludeHeader=no\n\nx", u"x", u"50", u"1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = Prepared(c.file);
    EXPECT_EQ(doc->SourceText(), c.body);
    EXPECT_EQ(Preference(u"TranslationSpeed"), c.speed);
    EXPECT_EQ(Preference(u"LearningStrength"), c.strength);
    EXPECT_EQ(doc->includeHeader, c.header);
    EXPECT_EQ(doc->GetTextLength(), c.file.size()) << "the size counts the whole file";
  }
}

TEST(SettingsDictionariesTest, OnlyKeysPresentUpToTheCountInOrder) {
  SettingsMap settings{{"NumberOfDictionaries", "2147483647"},
                       {"Dictionary7", "g"},
                       {"Dictionary1", "a"},
                       {"Dictionary10", "j"},
                       {"Dictionary", "none"},
                       {"Dictionary-1", "neg"}};
  EXPECT_EQ(SettingsDictionaries(settings), (std::vector<std::pair<int, std::string>>{{1, "a"}, {7, "g"}, {10, "j"}}));
  settings["NumberOfDictionaries"] = " 3";
  EXPECT_TRUE(SettingsDictionaries(settings).empty()) << "a count with a leading space reads none";
  settings["NumberOfDictionaries"] = "7x";
  EXPECT_EQ(SettingsDictionaries(settings).size(), 2u);
}

TEST_F(DocumentsTest, TheSnapshotTakesWhatTheEngineHoldsAndEndsTheDictionaryList) {
  EngineOptionsSnapshot snapshot;
  SnapshotEngineOptions(*app_, snapshot);
  EXPECT_EQ(snapshot.count("TheyTransType"), 0u) << "a preference the engine does not hold stays out";
  EXPECT_EQ(snapshot.at("SGMLPublicDocTypeID"), "");
  EXPECT_EQ(snapshot.at("Dictionary_0"), "builtin://Fake.dic");
  EXPECT_EQ(snapshot.at("Dictionary_1"), "");
  EXPECT_EQ(snapshot.count("Dictionary_2"), 0u);
  std::vector<std::string> order;
  for (const auto& entry : snapshot) order.push_back(entry.first);
  EXPECT_LT(std::find(order.begin(), order.end(), "Dictionary_1"),
            std::find(order.begin(), order.end(), "DigitTranslation"));
  EXPECT_LT(std::find(order.begin(), order.end(), "HTML"), std::find(order.begin(), order.end(), "HonorPriority"));

  // A job adds dictionaries and changes options; the write-back restores them and cuts the list.
  {
    std::lock_guard hold(preferences_->mutex);
    preferences_->values[u"Dictionary_1"] = u"builtin://Added.dic";
    preferences_->values[u"Dictionary_2"] = u"builtin://More.dic";
    preferences_->values[u"HTML"] = u"1";
    preferences_->values[u"SGMLPublicDocTypeID"] = u"-//X//DTD X//EN";
  }
  WriteBackEngineOptions(*app_, snapshot);
  EXPECT_EQ(Preference(u"Dictionary_1"), u"");
  EXPECT_EQ(Preference(u"HTML"), u"0");
  EXPECT_EQ(Preference(u"SGMLPublicDocTypeID"), u"");
  EXPECT_EQ(Preference(u"TheyTransType"), u"<missing>");

  // Without an empty entry the list still ends after the last one read.
  {
    std::lock_guard hold(preferences_->mutex);
    preferences_->values.erase(u"Dictionary_1");
  }
  EngineOptionsSnapshot second;
  SnapshotEngineOptions(*app_, second);
  EXPECT_EQ(second.at("Dictionary_1"), "");
}

// A memo spares the engine calls only while the object's change count stays: a change by anyone,
// another preferences object or one without a count makes the next snapshot read again; a job
// that changed nothing gives nothing back, one that did gets every value back.
TEST_F(DocumentsTest, TheMemoSparesTheCallsOnlyWhileTheChangeCountStays) {
  auto put = [&](const char16_t* name, const char16_t* value) {
    zr::Bstr key(name), text(value);
    ASSERT_EQ(preferences_->put_Preference(key.Get(), text.Get()), S_OK);
    preferences_->writes = 0;
  };
  EngineOptionsMemo memo;
  EngineOptionsSnapshot first;
  SnapshotEngineOptions(*app_, first, &memo);
  const int readsOfOne = preferences_->reads.exchange(0);
  EXPECT_GT(readsOfOne, 0);
  EngineOptionsSnapshot again;
  SnapshotEngineOptions(*app_, again, &memo);
  EXPECT_EQ(again, first);
  EXPECT_EQ(preferences_->reads.exchange(0), 0) << "an unchanged object is not read again";
  put(u"HTML", u"0");
  WriteBackEngineOptions(*app_, again, &memo);
  EXPECT_EQ(preferences_->writes.load(), 0) << "a job that changed nothing (an equal value) gives nothing back";

  // Another party changes an option between jobs: the next snapshot reads it.
  put(u"Politeness", u"Desu");
  EngineOptionsSnapshot changed;
  SnapshotEngineOptions(*app_, changed, &memo);
  EXPECT_EQ(preferences_->reads.exchange(0), readsOfOne);
  EXPECT_EQ(changed.at("Politeness"), "Desu");

  // A job sets the markup flag and adds a dictionary: every value goes back. The fake holds no
  // "TheyTransType", which the job might have made: the write-back asks for it alone, and the
  // next snapshot is the memo's (an engine without an SGML document type kept it from every
  // HTML job).
  put(u"HTML", u"1");
  put(u"Dictionary_1", u"builtin://Added.dic");
  WriteBackEngineOptions(*app_, changed, &memo);
  EXPECT_EQ(preferences_->writes.exchange(0), static_cast<int>(changed.size()));
  EXPECT_EQ(Preference(u"HTML"), u"0");
  EXPECT_EQ(Preference(u"Dictionary_1"), u"");
  EXPECT_EQ(preferences_->reads.exchange(0), 1) << "only the option the snapshot lacked";
  EngineOptionsSnapshot afterWrite;
  SnapshotEngineOptions(*app_, afterWrite, &memo);
  EXPECT_EQ(preferences_->reads.exchange(0), 0);
  EXPECT_EQ(afterWrite, changed);

  // With every option held, what went back is what a read would find: no read follows.
  put(u"TheyTransType", u"Any");
  EngineOptionsSnapshot full;
  SnapshotEngineOptions(*app_, full, &memo);
  put(u"SGML", u"1");
  WriteBackEngineOptions(*app_, full, &memo);
  EXPECT_EQ(Preference(u"SGML"), u"0");
  preferences_->reads = 0;
  EngineOptionsSnapshot afterFull;
  SnapshotEngineOptions(*app_, afterFull, &memo);
  EXPECT_EQ(afterFull, full);
  EXPECT_EQ(preferences_->reads.load(), 0);

  // A new engine's preferences object is read, even with the same count.
  auto other = zr::MakeObject<fake_engine::FakePreferences>();
  other->changeCount = preferences_->changeCount;
  owner_.SetEngineObjects(static_cast<ITranslationEngine3*>(zr::MakeObject<fake_engine::FakeEngine>().Get()),
                          static_cast<ITranslationPreferences2*>(other.Get()),
                          zr::MakeObject<fake_engine::FakeSpecification>().Get());
  EngineOptionsSnapshot ofOther;
  SnapshotEngineOptions(*app_, ofOther, &memo);
  EXPECT_EQ(other->reads.load(), readsOfOne);
}

// An option the snapshot could not read that the job made stays in the engine (it cannot be
// unmade): the memo holds it, so the next job's snapshot equals a fresh read and gives it back.
TEST_F(DocumentsTest, AnOptionTheJobMadeIsRememberedAsAFreshReadFindsIt) {
  EngineOptionsMemo memo;
  EngineOptionsSnapshot snapshot;
  SnapshotEngineOptions(*app_, snapshot, &memo);
  ASSERT_EQ(snapshot.count("TheyTransType"), 0u) << "the fake holds no such option";
  {
    zr::Bstr key(u"TheyTransType"), text(u"Any");
    ASSERT_EQ(preferences_->put_Preference(key.Get(), text.Get()), S_OK);
  }
  WriteBackEngineOptions(*app_, snapshot, &memo);
  preferences_->reads = 0;
  EngineOptionsSnapshot remembered, fresh;
  SnapshotEngineOptions(*app_, remembered, &memo);
  EXPECT_EQ(preferences_->reads.load(), 0);
  SnapshotEngineOptions(*app_, fresh);
  EXPECT_EQ(remembered, fresh);
  EXPECT_EQ(remembered.at("TheyTransType"), "Any");
}

TEST_F(DocumentsTest, WithoutAChangeCountEverySnapshotReadsAndEveryValueGoesBack) {
  preferences_->counts = false;
  EngineOptionsMemo memo;
  EngineOptionsSnapshot snapshot;
  SnapshotEngineOptions(*app_, snapshot, &memo);
  const int readsOfOne = preferences_->reads.exchange(0);
  SnapshotEngineOptions(*app_, snapshot, &memo);
  EXPECT_EQ(preferences_->reads.load(), readsOfOne);
  WriteBackEngineOptions(*app_, snapshot, &memo);
  EXPECT_EQ(preferences_->writes.load(), static_cast<int>(snapshot.size()));
}

// The bytes a text output gets from the writer.
class OutputFormTest : public BatchTest {
 protected:
  std::string Written(UINT codePage, bool html, const std::vector<std::u16string>& writes) {
    const std::string path = Path("out" + std::to_string(++count_));
    FILE* stream = std::fopen(path.c_str(), "wb");
    FileSpec spec(path);
    TextDoc doc(*app_, &spec, stream, "");
    doc.inputCodePage = codePage;
    doc.htmlOutput = html;
    for (const std::u16string& text : writes) doc.WriteText(text);
    doc.Close();
    return ReadFile(path);
  }
  int count_ = 0;
};

TEST_F(OutputFormTest, EachOutputHasOneFormFixedAtItsFirstWrite) {
  EXPECT_EQ(Written(CP_UTF8, false, {u"日本\n", u"x"}), "日本\r\nx") << "text: UTF-8 without a mark";
  EXPECT_EQ(Written(1200, false, {u"a\n", u"b"}), std::string("\xFF\xFE"
                                                              "a\0\r\0\n\0b\0",
                                                              10))
      << "one mark only";
  EXPECT_EQ(Written(CP_UTF8, true, {u"<p>", u"日"}), "\xEF\xBB\xBF<p>日") << "HTML starts with the UTF-8 mark";
  EXPECT_EQ(Written(CP_UTF8, true, {}), "");
  app_->AddWarning("before the job");
  JobContext job;
  {
    const BatchApp::JobLogScope scope(*app_, &job.log);
    app_->AddWarning("naïve line");
  }
  const std::string path = Path("errors");
  FILE* stream = std::fopen(path.c_str(), "wb");
  FileSpec spec(path);
  TextDoc doc(*app_, &spec, stream, "");
  doc.inputCodePage = 1200;
  doc.WriteText(u"x");
  AppendErrorText(job, doc);
  doc.Close();
  const std::u16string expected = u"\uFEFFx\r\n" + std::u16string(40, u'*') + u"\r\n==>naïve line\r\n";
  std::string bytes;
  for (char16_t c : expected) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  EXPECT_EQ(ReadFile(path), bytes) << "the job's own lines go through the same writer";
}

// A full device ends the job with the error instead of a cut output reported as translated: the
// error surfaces whether the short write happens while writing or when the buffer is flushed.
TEST_F(OutputFormTest, AFullDeviceIsAnErrorNotACutOutput) {
  for (const size_t length : {size_t{10}, size_t{1} << 20}) {
    FILE* stream = std::fopen("/dev/full", "wb");
    ASSERT_NE(stream, nullptr);
    FileSpec spec("/dev/full");
    TextDoc doc(*app_, &spec, stream, "");
    doc.inputCodePage = CP_UTF8;
    EXPECT_THROW(
        {
          doc.WriteText(std::u16string(length, u'a'));
          doc.Close();
        },
        FileNoSpaceError)
        << length << " characters";
  }
}

// The bytes written into a memory stream by a writer.
template <class Write>
std::vector<uint32_t> Numbers(Write write) {
  zr::ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
  write(stream.Get());
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(stream.Get(), &memory);
  LARGE_INTEGER zero{};
  ULARGE_INTEGER end{};
  stream->Seek(zero, STREAM_SEEK_CUR, &end);
  std::vector<uint32_t> numbers(end.QuadPart / 4);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
  for (size_t i = 0; i < numbers.size(); ++i)
    numbers[i] =
        bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | static_cast<uint32_t>(bytes[4 * i + 3]) << 24;
  if (memory) GlobalUnlock(memory);
  return numbers;
}

TranslatedSentence Sentence(std::u16string source, std::u16string translation, bool withItem) {
  TranslatedSentence sentence;
  sentence.source = std::move(source);
  sentence.translation = std::move(translation);
  if (withItem) {
    SharedWordEntry item;
    item.SetDictID(3);
    item.SetDictWordLen(4);
    item.SetSrcPOS(5);
    item.SetTrgPOS(6);
    item.sourceWords = {{0, 2}, {3, 1}};
    item.targetWords = {{1, 2}};
    sentence.entries.push_back(item);
    sentence.entries.push_back(SharedWordEntry());  // no dictionary block: 16 zero bytes
  }
  return sentence;
}

TEST(WorkspaceStreamsTest, BoundariesWordItemsAndNamesAreLaidOutAsReadersExpect) {
  const std::vector<TranslatedSentence> none;
  EXPECT_EQ(Numbers([&](IStream* s) { WriteSentenceBoundaries(s, none); }), std::vector<uint32_t>{0});
  EXPECT_EQ(Numbers([&](IStream* s) { WriteDictionarySourceInfo(s, none); }), std::vector<uint32_t>{0xFFFFFFFF});
  EXPECT_EQ(Numbers([&](IStream* s) { WriteDictionaryNames(s, {}); }), (std::vector<uint32_t>{0, 0}));

  const std::vector<TranslatedSentence> two{Sentence(u"12345", u"abc", false), Sentence(u"1234567", u"de", true)};
  EXPECT_EQ(Numbers([&](IStream* s) { WriteSentenceBoundaries(s, two); }), (std::vector<uint32_t>{2, 5, 13, 3, 6}))
      << "one extra position after each sentence";
  EXPECT_EQ(Numbers([&](IStream* s) { WriteDictionarySourceInfo(s, two); }),
            (std::vector<uint32_t>{1,         2,  // sentence 1 (0 has no items keeps no record), 2 items
                                   2,         0, 2,  3, 1, 1, 1, 2,  // source spans, target spans
                                   16,        3, 4,  5, 6,           // the dictionary block
                                   0,         0, 16, 0, 0, 0, 0,     // the item without spans or block
                                   0xFFFFFFFF}));
  EXPECT_EQ(Numbers([&](IStream* s) { WriteSentenceTexts(s, two, true); }).size(), 6u) << "12 UTF-16 units, no NUL";
  const std::vector<uint32_t> names = Numbers([&](IStream* s) { WriteDictionaryNames(s, {u"ab", u"cd"}); });
  // 2, 2, "ab\0cd\0" in UTF-16, 0, 1
  EXPECT_EQ(names, (std::vector<uint32_t>{2, 2, 'a' | 'b' << 16, 0 | 'c' << 16, 'd', 0, 1}));
}

}  // namespace
