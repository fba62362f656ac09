// The learning slider on a display: thumbs painted where their weights stand, the default mark,
// a drag that moves a thumb with its sounds, a drag whose capture is taken away, and a
// double-click.
#include "dictworkbench/panes/wx_learning_slider.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/tests/pane_window_support.h"
#include "platform/ui/tests/wx_timed_steps.h"

namespace {

using pane_testing::RunSteps;

// The columns of a 220 x 20 picture with a slider from x = 10 to 210 that hold a pixel of
// `colour`.
std::vector<int> ColumnsOf(const LearningValues& values, float defaultValue, const wxColour& colour,
                           int highlighted = -1, bool disabled = false) {
  wxBitmap bitmap(220, 20);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawLearningScale(dc, wxRect(10, 0, 200, 20), values, defaultValue, highlighted, disabled);
  }
  const wxImage image = bitmap.ConvertToImage();
  std::vector<int> columns;
  for (int x = 0; x < 220; ++x)
    for (int y = 0; y < 20; ++y)
      if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour) {
        columns.push_back(x);
        break;
      }
  return columns;
}

const wxColour kPlainFace(0x3C, 0x78, 0xC8), kHighlightedFace(0xF0, 0xA0, 0x28), kMinimumFace(0xC8, 0x3C, 0x3C),
    kDisabledFace(0xC0, 0xC0, 0xC0), kBlue(0, 0, 255);

class LearningSliderPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
  }
};

TEST_F(LearningSliderPaneTest, ThumbsStandAtTheirWeightsInTheirPictures) {
  // Track 14..206: a thumb's face is centred on 14 + trunc(192 * (v + 1) / 2).
  const struct {
    float value;
    wxColour face;
    int centre;
  } cases[] = {{-1.0f, kMinimumFace, 14}, {0.0f, kPlainFace, 110}, {1.0f, kPlainFace, 206}};
  for (const auto& c : cases) {
    const std::vector<int> columns = ColumnsOf({{u"Past", c.value}}, kUnknownLearning, c.face);
    ASSERT_FALSE(columns.empty()) << c.value;
    EXPECT_EQ((columns.front() + columns.back()) / 2, c.centre) << c.value;
  }
  EXPECT_FALSE(ColumnsOf({{u"Past", 0.0f}}, kUnknownLearning, kHighlightedFace, 0).empty());
  EXPECT_TRUE(ColumnsOf({{u"Past", 0.0f}}, kUnknownLearning, kPlainFace, 0).empty());
  EXPECT_FALSE(ColumnsOf({{u"Past", 0.0f}}, kUnknownLearning, kDisabledFace, -1, true).empty());
  // The default mark: one blue column.
  EXPECT_EQ(ColumnsOf({}, 0.5f, kBlue), std::vector<int>{158});
  // Nothing known: no track, no thumbs.
  const wxColour track = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
  EXPECT_TRUE(ColumnsOf({{u"Past", kUnknownLearning}}, kUnknownLearning, track).empty());
  EXPECT_FALSE(ColumnsOf({{u"Past", 0.0f}}, kUnknownLearning, track).empty());
}

class SliderWindowTest : public LearningSliderPaneTest {
 protected:
  void SetUp() override {
    LearningSliderPaneTest::SetUp();
    if (IsSkipped()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "Slider", wxPoint(30, 30), wxSize(300, 80));
    // On a panel, so that the frame does not stretch the slider over its client area.
    slider = new LearningControl(new wxPanel(frame), wxID_ANY, wxPoint(0, 0), wxSize(200, 24));
    slider->SetSoundPlayer(&sounds);
    slider->soundOn = true;
    frame->Show();
    frame->Raise();
    zr::ui::SettleUntil(zr::ui::DrawnAgain(slider), std::chrono::seconds(10), "the slider drawn");
  }
  void TearDown() override {
    if (!frame) return;
    frame->Destroy();
    zr::ui::SettleUntil([gone = frame] { return wxTopLevelWindows.Find(gone) == nullptr; }, std::chrono::seconds(10),
                        "the window to go");
  }
  wxPoint ThumbAt(float value) { return slider->ClientToScreen(wxPoint(LearningScaleX(2, 199, value), 12)); }
  // The pointer moved to `at`, once it is there.
  void PointAt(const wxPoint& at) {
    mouse.MouseMove(at);
    zr::ui::SettleUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(10), "the pointer moved");
  }

  wxFrame* frame = nullptr;
  LearningControl* slider = nullptr;
  zr::ui::RecordingSoundPlayer sounds;
  wxUIActionSimulator mouse;
};

TEST_F(SliderWindowTest, DraggingMovesTheThumbAndPlaysTheSounds) {
  slider->SetValues({{u"Past", 0.0f}});
  EXPECT_FALSE(slider->changed);
  PointAt(ThumbAt(0.0f));
  // Inside the drag's loop: right past the end of the track, then left above the control (no
  // change), then the button goes up.
  const wxPoint end = slider->ClientToScreen(wxPoint(230, 12));
  bool released = false;
  RunSteps({[&] { mouse.MouseMove(end); }, [&] { mouse.MouseMove(end - wxPoint(150, 40)); },
            [&] {
              mouse.MouseUp();
              released = true;
            }});
  mouse.MouseDown();
  // Checked between the outer loop's turns, so once the drag's own loop has ended.
  zr::ui::SettleUntil([&] { return released && !wxGetMouseState().LeftIsDown() && sounds.calls.size() == 2; },
                      std::chrono::seconds(10), "the drag ended");
  EXPECT_EQ(slider->GetValue(u"Past"), 1.0f);
  EXPECT_TRUE(slider->changed);
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"loop MoveWeightSound", "play MoveWeightDoneSound"}));
  // Setting values again clears the change.
  slider->SetValues(slider->GetValues());
  EXPECT_FALSE(slider->changed);
}

TEST_F(SliderWindowTest, ADragWhoseCaptureIsTakenAwayEnds) {
  slider->SetValues({{u"Past", 0.0f}});
  PointAt(ThumbAt(0.0f));
  bool taken = false, stillDown = false;
  RunSteps({[&] {
    stillDown = wxGetMouseState().LeftIsDown();
    // The capture goes as another program's grab takes it, and the window is told.
    slider->ReleaseMouse();
    wxMouseCaptureLostEvent lost(slider->GetId());
    slider->GetEventHandler()->ProcessEvent(lost);
    taken = true;
  }});
  mouse.MouseDown();
  zr::ui::SettleUntil([&] { return taken && !slider->HasCapture() && sounds.calls.size() == 2; },
                      std::chrono::seconds(10), "the drag ended with its capture");
  ASSERT_TRUE(taken);
  EXPECT_TRUE(stillDown);
  EXPECT_FALSE(slider->HasCapture());
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"loop MoveWeightSound", "play MoveWeightDoneSound"}))
      << "the drag ended, and with it the looping sound";
  mouse.MouseUp();
  zr::ui::SettleUntil([] { return !wxGetMouseState().LeftIsDown(); }, std::chrono::seconds(10), "the button up");
}

TEST_F(SliderWindowTest, ADoubleClickSetsEveryKnownThumb) {
  slider->SetValues({{u"Past", -0.5f}, {u"Plural", kUnknownLearning}, {u"Singular", 0.25f}});
  wxMouseEvent click(wxEVT_LEFT_DCLICK);
  click.SetPosition(wxPoint(4, 12));
  slider->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(slider->GetValues(),
            (LearningValues{{u"Past", -1.0f}, {u"Plural", kUnknownLearning}, {u"Singular", -1.0f}}));
  EXPECT_TRUE(slider->changed);
  EXPECT_EQ(sounds.calls, std::vector<std::string>{"play MoveWeightDoneSound"});
}

TEST_F(SliderWindowTest, HoverTextsOverTheThumbs) {
  slider->SetValues({{u"Past", 0.0f}});
  wxPoint point = ThumbAt(0.0f);
  wxRect rect;
  wxFont font;
  std::vector<std::u16string> texts;
  ASSERT_TRUE(slider->GetHoverInfo(point, rect, font, texts));
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Learning = 0.00"});
  EXPECT_EQ(rect.GetWidth(), LearningThumbBitmap(kThumbBitmap).GetWidth());
  EXPECT_LT(point.y, rect.y) << "raised above the thumb by the font's height";
  point = slider->ClientToScreen(wxPoint(30, 12));
  EXPECT_FALSE(slider->GetHoverInfo(point, rect, font, texts));
}

}  // namespace
