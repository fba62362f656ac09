// Tests that compare what the display shows with what a window drew off the screen. They run on a
// desktop of their own: on the shared test display other tests' windows may cover theirs.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_framework_test_app.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_big_list_box.h"
#include "platform/ui/window_dump.h"

namespace {

// The number of pixels in which two images of one size differ.
int DifferingPixels(const wxImage& a, const wxImage& b) {
  int differing = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
          a.GetBlue(x, y) != b.GetBlue(x, y))
        ++differing;
  return differing;
}

TEST(ScreenTest, TheBigListBoxShowsItsOffScreenPictureWithTheSelectionInverted) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs a display";
  wxFrame frame(nullptr, wxID_ANY, "list", wxPoint(30, 30), wxSize(300, 220));
  auto* list = new TextBigListBox(&frame, 1, wxPoint(0, 0), wxSize(260, 180));
  std::vector<std::u16string> texts;
  for (int i = 0; i < 5; ++i)
    for (const char16_t* text : {u"apple", u"りんご", u"manzana", u"pear", u"梨", u"pera"}) texts.push_back(text);
  list->SetTexts(texts);
  frame.Show();
  WaitForAPaint(list);
  const RECT row1 = list->GetItemRect(1);
  list->ClickAt(5, (row1.top + row1.bottom) / 2, 0, false);
  ASSERT_EQ(list->GetSelectedItem(), 1);
  WaitForAPaint(list);

  const std::string shot = ::testing::TempDir() + "big-list-box.png";
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  ASSERT_TRUE(zr::ui::SaveWindowScreenshot(list, shot));
  wxImage screen(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
  std::remove(shot.c_str());
  ASSERT_TRUE(screen.IsOk());
  const wxImage painted = list->PaintedPicture().ConvertToImage();
  ASSERT_EQ(screen.GetSize(), painted.GetSize());
  EXPECT_EQ(DifferingPixels(screen, painted), 0) << "pixels of the window that differ from its off-screen picture";
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new FrameworkTestApp; });
}
