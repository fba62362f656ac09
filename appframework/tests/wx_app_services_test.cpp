// Tests of the application's services on a display (run under Xvfb): windows repainted while a
// COM call waits, help and the icon of option sheets, the splash window and the wait for a worker.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <thread>

#include "appframework/program_icons.h"
#include "appframework/tests/framework_test_support.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_property_sheet.h"
#include "appframework/wx_worker_wait.h"
#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/marshal.h"
#include "platform/com/tests/invoke_stub.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unique_handle.h"
#include "platform/registry/temporary_registry.h"
#include "platform/ui/wx_paint_pass.h"

namespace {

class TestApp : public AppBase {
 public:
  TestApp() : AppBase(info_) {}
  void InstallFilter() { InstallOleMessageFilter(); }

 protected:
  bool AppInitInstance() override { return true; }

 private:
  TestApplicationInfo info_;
};

class WxServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
  }
};

// A window that counts its paints, shown and painted once.
class PaintedFrame {
 public:
  PaintedFrame() : frame_(new wxFrame(nullptr, wxID_ANY, "painted", wxPoint(30, 30), wxSize(240, 160))) {
    panel_ = new wxPanel(frame_);
    panel_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(panel_);
      ++paints;
      if (onPaint) onPaint();
    });
    frame_->Show();
    for (int i = 0; i < 200 && paints == 0; ++i) {
      wxYield();
      wxMilliSleep(5);
    }
  }
  ~PaintedFrame() { frame_->Destroy(); }
  wxFrame* frame() { return frame_; }
  wxPanel* panel() { return panel_; }

  int paints = 0;
  std::function<void()> onPaint;

 private:
  wxFrame* frame_;
  wxPanel* panel_;
};

// Another program asks for the text this program holds on the clipboard while this program's
// thread only makes the passes of a COM call's wait (as the pad waiting for the workbench it
// called, which asks for the clipboard meanwhile): the passes answer it.
TEST_F(WxServicesTest, APaintPassAnswersAnotherProgramAskingForTheClipboardThisOneHolds) {
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  PaintedFrame window;
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("held by this program"));
  wxTheClipboard->Close();
  std::string read;
  std::atomic<bool> done{false};
  std::thread other([&] {
    if (FILE* xclip = popen("timeout 10 xclip -o -selection clipboard", "r")) {
      char buffer[128];
      while (std::fgets(buffer, sizeof buffer, xclip)) read += buffer;
      pclose(xclip);
    }
    done = true;
  });
  // The wait's passes, a few a second as a COM call's wait makes them, until the other program ends.
  while (!done) {
    zr::ui::RepaintWaitingWindows();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  other.join();
  EXPECT_EQ(read, "held by this program");
}

TEST_F(WxServicesTest, APaintPassRepaintsWhatWaitsAndRunsNoQueuedWorkOfTheProgram) {
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  PaintedFrame window;
  ASSERT_GT(window.paints, 0);
  const int before = window.paints;
  bool queuedRan = false;
  wxTheApp->CallAfter([&] { queuedRan = true; });
  // A request to close the window arrives during the pass (as the window manager's would).
  int closeRequests = 0;
  window.frame()->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    ++closeRequests;
    event.Veto();
  });
  // So does a timer of the program.
  int timed = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++timed; });
  window.onPaint = [&] {
    window.onPaint = nullptr;
    window.frame()->Close();
    timer.StartOnce(1);
    wxMilliSleep(20);
  };
  window.panel()->Refresh();
  // The toolkit paints at its frame clock's pace: a pass may come before the next frame.
  bool painted = false;
  for (int i = 0; i < 400 && !painted; ++i) {
    painted = zr::ui::RepaintWaitingWindows();
    if (!painted) wxMilliSleep(5);
  }
  EXPECT_TRUE(painted);
  EXPECT_GT(window.paints, before);
  EXPECT_FALSE(queuedRan) << "the program's queued work waits for its loop";
  EXPECT_EQ(closeRequests, 0) << "so does the request to close";
  for (int i = 0; i < 10; ++i) zr::ui::RepaintWaitingWindows();  // passes of a longer wait
  EXPECT_EQ(timed, 0) << "and the timer that expired";
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(queuedRan);
  EXPECT_EQ(closeRequests, 1);
  for (int i = 0; i < 200 && timed == 0; ++i) loop.DispatchTimeout(10);
  EXPECT_EQ(timed, 1) << "the timer fires once the loop runs";
}

TEST_F(WxServicesTest, TheApplicationsFilterRepaintsItsWindowsWhileACallWaits) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  auto& app = static_cast<TestApp&>(*wxTheApp);
  app.InstallFilter();
  ASSERT_NE(app.MessageFilter(), nullptr);
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  PaintedFrame window;
  zr::UniqueHandle painted(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  window.onPaint = [&] { SetEvent(painted.Get()); };

  // The callee lives on a thread of its own apartment.
  std::atomic<IStream*> stream{nullptr};
  std::atomic<DWORD> owner{0};
  std::thread callee([&] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IStream* marshalled = nullptr;
    // Its method waits until the caller's window has repainted (or gives up after a while).
    auto waits = zr::MakeObject<zr::testing::InvokeStub>([&](VARIANT* result) {
      const bool seen = WaitForSingleObject(painted.Get(), 10000) == WAIT_OBJECT_0;
      result->vt = VT_BOOL;
      result->boolVal = seen ? VARIANT_TRUE : VARIANT_FALSE;
    });
    CoMarshalInterThreadInterfaceInStream(IID_IDispatch, waits->Identity(), &marshalled);
    stream = marshalled;
    owner = GetCurrentThreadId();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) zr::DispatchApartmentMessage(msg);
    CoUninitialize();
  });
  while (!owner) Sleep(1);
  zr::ComPtr<IDispatch> proxy;
  ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, proxy.ReleaseAndGetVoidAddress()), S_OK);

  window.panel()->Refresh();  // waits for a paint that only the filter can give it now
  VARIANT seen;
  VariantInit(&seen);
  DISPPARAMS none{};
  EXPECT_EQ(proxy->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &seen, nullptr, nullptr), S_OK);
  EXPECT_EQ(seen.vt, VT_BOOL);
  EXPECT_EQ(seen.boolVal, VARIANT_TRUE) << "the window repainted while the call waited";

  proxy = nullptr;
  PostThreadMessageW(owner, WM_QUIT, 0, 0);
  callee.join();
  app.MessageFilter()->Revoke();
  CoUninitialize();
}

// A sheet of two pages, each with a text control.
class HelpSheet : public PropertySheetBase {
 public:
  explicit HelpSheet(int icon) : PropertySheetBase(nullptr, "Settings", 0, icon) {
    for (const char* title : {"One", "Two"}) {
      auto* page = new TextPage(Book(), title);
      AddPage(page);
      pages.push_back(page);
    }
  }
  int Run(std::function<void()> whileOpen) {
    Bind(wxEVT_INIT_DIALOG, [whileOpen, this](wxInitDialogEvent& event) {
      event.Skip();
      CallAfter(whileOpen);
    });
    return DoModal();
  }

  class TextPage : public PropertyPageBase {
   public:
    TextPage(wxWindow* book, const std::string& title) : PropertyPageBase(book, title) {}
    wxWindow* text = nullptr;

   protected:
    void CreateControls() override { text = new wxStaticText(this, wxID_ANY, "text"); }
    void LoadPageSettings() override {}
    void SavePageSettings() override {}
  };
  std::vector<TextPage*> pages;
};

// Presses a key in `window` as the toolkit reports it before the focused control sees it.
void PressKey(wxWindow* window, int key, int modifiers = wxMOD_NONE) {
  wxKeyEvent press(wxEVT_CHAR_HOOK);
  press.m_keyCode = key;
  press.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
  press.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
  press.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(press);
}

TEST_F(WxServicesTest, F1AnywhereInASheetAsksTheApplicationForHelp) {
  zr::TemporaryRegistry registry;
  RecordedAlerts names;
  int asked = 0;
  auto recordHelp = [&](wxCommandEvent&) { ++asked; };  // bound last, so it answers first
  wxTheApp->Bind(wxEVT_MENU, recordHelp, wxID_HELP);
  HelpSheet sheet(0);
  struct Press {
    const char* where;
    int key;
    int modifiers;
    bool help;
  };
  sheet.Run([&] {
    sheet.SelectPage(1);
    for (const Press& p : {Press{"page", WXK_F1, wxMOD_NONE, true}, Press{"page", WXK_F2, wxMOD_NONE, false},
                           Press{"page", WXK_F1, wxMOD_SHIFT, false}, Press{"sheet", WXK_F1, wxMOD_NONE, true}}) {
      const int before = asked;
      PressKey(std::string(p.where) == "page" ? sheet.pages[1]->text : static_cast<wxWindow*>(&sheet), p.key,
               p.modifiers);
      EXPECT_EQ(asked - before, p.help ? 1 : 0) << p.where << " key " << p.key << " modifiers " << p.modifiers;
    }
    wxHelpEvent request(wxEVT_HELP, sheet.pages[0]->GetId());
    request.SetEventObject(&sheet);
    const int before = asked;
    sheet.GetEventHandler()->ProcessEvent(request);
    EXPECT_EQ(asked - before, 1) << "the toolkit's help request";
    sheet.PressCancel();
  });
  wxTheApp->Unbind(wxEVT_MENU, recordHelp, wxID_HELP);
}

TEST_F(WxServicesTest, ASheetShowsTheProgramsIconWhenTheProgramHasIt) {
  constexpr int kIcon = 4128;
  AddProgramIcon(zr::ui::ResourceTable::Program(), kIcon, "#1F3A93");
  HelpSheet withIcon(kIcon);
  wxIcon icon = withIcon.GetIcon();
  ASSERT_TRUE(icon.IsOk());
  EXPECT_EQ(icon.GetWidth(), kProgramIconSize);
  wxBitmap drawn;
  drawn.CopyFromIcon(icon);
  wxImage image = drawn.ConvertToImage();
  EXPECT_TRUE(image.HasMask() || image.HasAlpha());
  EXPECT_TRUE(image.IsTransparent(0, 0)) << "a transparent corner";
  EXPECT_EQ(wxColour(image.GetRed(3, 16), image.GetGreen(3, 16), image.GetBlue(3, 16)), wxColour(0x1F, 0x3A, 0x93))
      << "the program's colour";

  HelpSheet without(kIcon + 1);
  EXPECT_FALSE(without.GetIcon().IsOk());
}

TEST_F(WxServicesTest, TheSplashBoxIsTheAboutPictureAloneAndGoesByItself) {
  struct Case {
    const char* how;
    int shownForMs;
    std::function<void(SplashBox*)> dismiss;
  } cases[] = {
      {"its time", 50, [](SplashBox*) {}},
      {"a key", 60000, [](SplashBox* splash) { PressKey(splash, 'A'); }},
      {"a click on the picture", 60000,
       [](SplashBox* splash) {
         wxMouseEvent click(wxEVT_LEFT_DOWN);
         splash->FindWindow(kAboutPictureId)->GetEventHandler()->ProcessEvent(click);
       }},
      {"the program", 60000, [](SplashBox* splash) { splash->Dismiss(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    SplashBox* splash = SplashBox::Show(nullptr, "Millrun", "8.0.2.1076", c.shownForMs);
    wxWeakRef<wxWindow> alive(splash);
    EXPECT_TRUE(splash->IsShown());
    EXPECT_FALSE(splash->IsModal());
    EXPECT_EQ(splash->GetClientSize(), wxSize(kAboutPictureWidth, kAboutPictureHeight));
    EXPECT_EQ(splash->GetTitle(), "");
    EXPECT_EQ(splash->FindWindow(wxID_OK), nullptr) << "no OK button";
    ASSERT_NE(splash->FindWindow(kAboutVersionId), nullptr);
    EXPECT_EQ(splash->FindWindow(kAboutVersionId)->GetLabel(), "8.0.2.1076");
    c.dismiss(splash);
    for (int i = 0; i < 2000 && alive; ++i) {
      wxTheApp->ProcessPendingEvents();
      loop.DispatchTimeout(10);
      wxTheApp->ProcessIdle();  // deletes the windows that destroyed themselves
    }
    EXPECT_FALSE(alive) << "the splash box destroyed itself";
  }
}

// A worker that waits for the test to let it end.
class HeldWorker : public SimpleOLECallThread {
 public:
  std::atomic<bool> release{false};

 private:
  void ThreadBody() override {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
};

TEST_F(WxServicesTest, TheWaitForAWorkerRunsEventsAndIdlePassesUntilItEndsOrTheProgramQuits) {
  struct Case {
    const char* label;
    bool quit;
    int quietMilliseconds;  // no event comes for this long before the posted work
  };
  for (const Case& c : {Case{"the worker ends", false, 0}, Case{"the worker ends after a quiet spell", false, 300},
                        Case{"the program is asked to quit", true, 0}}) {
    SCOPED_TRACE(c.label);
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    auto worker = std::make_shared<HeldWorker>();
    worker->Start();
    int posted = 0;
    int idlePasses = 0;
    auto countIdle = [&](wxIdleEvent&) { ++idlePasses; };
    wxTheApp->Bind(wxEVT_IDLE, countIdle);
    // Work another thread posts runs during the wait; then the worker ends, or a quit comes.
    std::thread poster([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(c.quietMilliseconds));
      WxInterfaceThreadPoster()([&] {
        ++posted;
        if (c.quit)
          wxTheApp->ExitMainLoop();
        else
          worker->release = true;
      });
    });
    const bool ended = WaitForWorkerInEventLoop(*worker);
    poster.join();
    wxTheApp->Unbind(wxEVT_IDLE, countIdle);
    EXPECT_EQ(posted, 1);
    EXPECT_GT(idlePasses, 0);
    EXPECT_EQ(ended, !c.quit);
    EXPECT_EQ(worker->Ended(), !c.quit);
    worker->release = true;
    EXPECT_TRUE(worker->WaitPumping(10000));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunTestsOnDisplay(argc, argv, [] { return new TestApp; });
}
