// Keyglint's application.
#include "popuptranslator/wx_keyglint_app.h"

#include <dlfcn.h>

#include <wx/clipbrd.h>

#include "platform/com/class_factory.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/x11_text_injector.h"
#include "popuptranslator/wx_keyglint_application.h"

namespace keyglint {

namespace {

// Starts, wires up and ends the resident program. AppInitInstance sets up the COM module from the
// command line, registers the class objects and lets SetUpDesktop fill the shared Desktop() table
// with functions that show the window and type or paste text. Unless COM started the process, it
// then makes the program's own KeyglintApplication, which the hot key and a second start reach
// through ProgramObject(). When the last such object goes the main loop ends, and AppExitInstance
// clears the table and terminates the module.
class KeyglintInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return kKeyglintProductName; }
};

KeyglintInfo& Info() {
  static KeyglintInfo info;
  return info;
}

constexpr int kRegistrationScript = 100;

// The automation class "ZRKeyglint.Application", served by this program as a local server.
const LocalServerClass kServer{"{F0E819B0-DD45-11d2-8FCB-000000000000}",
                               "ZRKeyglint",
                               "Zorvander Keyglint.exe",
                               "ZRKeyglint.Application",
                               "Zorvander Keyglint Application Class",
                               "{DA4D46A0-DD45-11d2-8FCB-000000000000}"};

// The toolkit's requests sent and done (the toolkit's own call, found in the process).
void FlushToolkit() {
  using Flush = void (*)();
  // Looked up once; if the process has no such symbol the pointer stays null and the flush is
  // skipped.
  static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "gdk_flush"));
  if (flush) flush();
}

// Shows the window and hands it the focus with the X time of the request, which the window
// manager's focus-stealing prevention weighs (the toolkit's own call, found in the process).
void PresentWithTime(wxWindow* window, unsigned long time) {
  using Present = void (*)(void*, unsigned int);
  static const auto present = reinterpret_cast<Present>(dlsym(RTLD_DEFAULT, "gtk_window_present_with_time"));
  window->Show();
  // A time of 0 means that none is known, and the window is then shown without being presented. X
  // times are 32 bits wide, so the narrower type loses nothing.
  if (present && time) present(window->GetHandle(), static_cast<unsigned int>(time));
  FlushToolkit();
}

// The text on the clipboard (and the primary selection) in one UTF-8 flavour.
bool PutOnClipboard(const std::u16string& text, bool primaryToo) {
  const wxString value = wxString::FromUTF8(zr::Utf16ToUtf8(text));
  bool placed = false;
  for (bool primary : {false, true}) {
    if (primary && !primaryToo) break;
    wxTheClipboard->UsePrimarySelection(primary);
    if (wxTheClipboard->Open()) {
      // The call stands left of `|| placed` so that it runs on both passes; the other way round, a
      // success on the clipboard would skip the primary selection. One success is enough for true.
      // The clipboard takes ownership of the data object.
      placed = wxTheClipboard->SetData(new wxTextDataObject(value)) || placed;
      wxTheClipboard->Close();
    }
  }
  // The choice of selection stays set on the shared clipboard object, so it is put back for later
  // users.
  wxTheClipboard->UsePrimarySelection(false);
  return placed;
}

}  // namespace

KeyglintApp::KeyglintApp() : AppBase(Info()) {}

KeyglintApp::~KeyglintApp() = default;

void KeyglintApp::SetUpDesktop() {
  const bool onDisplay = desktop_.SetUp({.textInjector = true}, [](int, unsigned long time) {
    // Looked up at each press, because the program's object may be gone or, in a process started
    // by COM, never made.
    if (KeyglintApplication* program = KeyglintApplication::ProgramObject()) program->Window().OnHotKey(time);
  });
  if (!onDisplay) return;
  KeyglintDesktop& desktop = Desktop();
  // Copies only the ResidentServices part of the table; Keyglint's own entries are filled in
  // below.
  static_cast<ResidentServices&>(desktop) = desktop_.Services();
  desktop.present = PresentWithTime;
  desktop.flush = FlushToolkit;
  zr::ui::TextInjector& injector = *desktop_.Injector();
  desktop.typeText = [&injector](const std::u16string& text) { return injector.TypeText(text); };
  desktop.pasteText = [&injector](const std::u16string& text, const std::string& chord, bool primaryToo) {
    // The chord is sent only once the text is placed, else the target would paste whatever was
    // there before.
    return PutOnClipboard(text, primaryToo) && injector.SendChord(chord);
  };
}

bool KeyglintApp::AppInitInstance() {
  // The script must be in the table before SetUp, which is given it by this number.
  zr::ui::ResourceTable::Program().Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript),
                                       LocalServerScript(kServer));
  AddKeyglintIcons();

  std::vector<std::string> arguments;
  bool startup = false;
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(argv[i].utf8_string());
    startup = startup || IsStartupParameter(arguments.back());
  }
  const AppTemplateCommandLine commandLine(arguments);
  std::vector<ObjectMapEntry> objects;
  objects.push_back(
      {IID_NULL, [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<KeyglintApplication>>()); }});
  objects.back().clsid = CLSID_KeyglintApplication;
  if (!module_.SetUp(std::move(objects), RegistrationScriptResource(kRegistrationScript), commandLine,
                     zr::ModulePath()))
    return false;
  module_.RegisterClassObjects();
  SetUpDesktop();
  // Set before the program's own object exists, since it is the destructor of the last object that
  // uses it.
  KeyglintApplication::SetOnLastObjectGone([this] { ExitMainLoop(); });
  // Clients get their objects from the class factory, so no program object or window is made here.
  if (commandLine.StartedByCom()) return true;

  auto* program = new KeyglintApplication(true);
  // Makes the frame, which SetTopWindow needs on the next line.
  program->SetParentWindow(nullptr);
  SetTopWindow(program->Window().Frame());
  if (!startup) {
    program->Window().SetPinned(true);
    program->Select();
  }
  // The window holds the object from here; closing it for good ends the program.
  program->Release();
  return true;
}

int KeyglintApp::AppExitInstance() {
  // Drops the lambdas that refer to the text injector while desktop_, which supplied it, still
  // exists.
  Desktop() = KeyglintDesktop();
  module_.Terminate();
  return 0;
}

void KeyglintApp::ActivateRunningInstance(const std::vector<std::string>&) {
  // Written even when there is no program object; only the window calls below need one.
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 1);
  KeyglintApplication* program = KeyglintApplication::ProgramObject();
  if (!program) return;
  program->Window().SetPinned(true);
  program->Window().Select();
}

}  // namespace keyglint
