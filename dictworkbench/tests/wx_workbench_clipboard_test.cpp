// The workbench's clipboard on a display, with another X client (xclip) on the other side: both
// formats offered together after a copy, a newer copy of another program left alone, and hostile
// data of the private format cut to what it holds.
#include "dictworkbench/wx_workbench_clipboard.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/utils.h>

#include <cstdio>
#include <fstream>

#include "appframework/tests/wx_test_support.h"

namespace {

// Runs a shell command, serving the display meanwhile (the other side may ask this program for
// the clipboard), and answers its output.
std::string RunShell(const std::string& command) {
  wxArrayString output, errors;
  wxExecute(wxString::FromUTF8("sh -c '" + command + "'"), output, errors, wxEXEC_SYNC);
  std::string text;
  for (const wxString& line : output) text += line.utf8_string() + "\n";
  return text;
}

bool HaveXclip() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

class WorkbenchClipboardTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    if (!HaveXclip()) GTEST_SKIP() << "needs xclip";
  }
  void PutText(const wxString& text) {
    wxClipboardLocker locker;
    ASSERT_TRUE(!!locker);
    wxTheClipboard->SetData(new wxTextDataObject(text));
  }
  // Puts bytes on the clipboard under the private format from another program.
  void OfferFromXclip(const std::string& bytes) {
    const std::string path = testing::TempDir() + "/private-format.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    // xclip stays to serve the selection: its output goes elsewhere, so that the wait ends.
    RunShell("xclip -selection clipboard -t DictionaryBrowsing_ExportImport -i " + path + " >/dev/null 2>&1");
    wxMilliSleep(200);
  }
};

TEST_F(WorkbenchClipboardTest, CopyOffersTextAndPrivateFormatTogether) {
  WorkbenchClipboard clipboard;
  PutText("walk (v)");
  clipboard.NoteOwnText();
  ASSERT_TRUE(clipboard.AddPrivateFormat(u"<DictEntryExportData/>"));
  const std::string targets = RunShell("xclip -selection clipboard -t TARGETS -o");
  EXPECT_NE(targets.find("DictionaryBrowsing_ExportImport"), std::string::npos) << targets;
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  EXPECT_EQ(RunShell("xclip -selection clipboard -o"), "walk (v)\n");
  EXPECT_EQ(clipboard.ReadPrivateFormat(), std::u16string(u"<DictEntryExportData/>"));
}

TEST_F(WorkbenchClipboardTest, ANewerCopyOfAnotherProgramIsLeftAlone) {
  WorkbenchClipboard clipboard;
  PutText("walk (v)");
  clipboard.NoteOwnText();
  RunShell("printf newer | xclip -selection clipboard -i >/dev/null 2>&1");
  wxMilliSleep(200);
  EXPECT_FALSE(clipboard.AddPrivateFormat(u"<DictEntryExportData/>"));
  EXPECT_EQ(RunShell("xclip -selection clipboard -o"), "newer\n");
  EXPECT_FALSE(clipboard.ReadPrivateFormat().has_value());
}

TEST_F(WorkbenchClipboardTest, HostileDataIsCutOrRefused) {
  WorkbenchClipboard clipboard;
  // Odd length, no zero: the last byte is dropped, the block's end ends the text.
  OfferFromXclip(std::string("<\0D\0/\0>\0x", 9));
  EXPECT_EQ(clipboard.ReadPrivateFormat(), std::u16string(u"<D/>"));
  // A large block without a zero comes in pieces and is taken whole, up to the cap (the cap itself
  // is tested on the decoding alone: a block past it takes minutes through the X server).
  OfferFromXclip(std::string(size_t{8} << 20, 'a'));
  const std::optional<std::u16string> big = clipboard.ReadPrivateFormat();
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(big->size(), size_t{4} << 20);
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new wxApp(); });
}
