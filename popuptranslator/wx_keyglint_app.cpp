// Keyglint's application.
#include "popuptranslator/wx_keyglint_app.h"

#include <dlfcn.h>

#include <wx/clipbrd.h>

#include "platform/com/class_factory.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_tray_icon.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_hot_key_service.h"
#include "platform/ui/atspi_caret_locator.h"
#include "platform/ui/x11_text_injector.h"
#include "platform/ui/x11_window_stack.h"
#include "popuptranslator/wx_keyglint_application.h"

namespace {

class KeyglintInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return kKeyglintProductName; }
};

KeyglintInfo& Info() {
  static KeyglintInfo info;
  return info;
}

constexpr int kRegistrationScript = 100;

constexpr const char* kScript = R"(HKCR
{
  NoRemove AppID
  {
    {F0E819B0-DD45-11d2-8FCB-000000000000} = s 'ZRKeyglint'
    'Zorvander Keyglint.exe'
    {
      val AppID = s '{F0E819B0-DD45-11d2-8FCB-000000000000}'
    }
  }
  ZRKeyglint.Application.1 = s 'Zorvander Keyglint Application Class'
  {
    CLSID = s '{DA4D46A0-DD45-11d2-8FCB-000000000000}'
  }
  ZRKeyglint.Application = s 'Zorvander Keyglint Application Class'
  {
    CLSID = s '{DA4D46A0-DD45-11d2-8FCB-000000000000}'
  }
  NoRemove CLSID
  {
    ForceRemove {DA4D46A0-DD45-11d2-8FCB-000000000000} = s 'Zorvander Keyglint Application Class'
    {
      ProgID = s 'ZRKeyglint.Application.1'
      VersionIndependentProgID = s 'ZRKeyglint.Application'
      val AppID = s '{F0E819B0-DD45-11d2-8FCB-000000000000}'
      LocalServer32 = s '%MODULE%'
    }
  }
})";

// The toolkit's requests sent and done (the toolkit's own call, found in the process).
void FlushToolkit() {
  using Flush = void (*)();
  static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "gdk_flush"));
  if (flush) flush();
}

// Shows the window and hands it the focus with the X time of the request, which the window
// manager's focus-stealing prevention weighs (the toolkit's own call, found in the process).
void PresentWithTime(wxWindow* window, unsigned long time) {
  using Present = void (*)(void*, unsigned int);
  static const auto present = reinterpret_cast<Present>(dlsym(RTLD_DEFAULT, "gtk_window_present_with_time"));
  window->Show();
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
      placed = wxTheClipboard->SetData(new wxTextDataObject(value)) || placed;
      wxTheClipboard->Close();
    }
  }
  wxTheClipboard->UsePrimarySelection(false);
  return placed;
}

}  // namespace

KeyglintApp::KeyglintApp() : AppBase(Info()) {}

KeyglintApp::~KeyglintApp() = default;

void KeyglintApp::SetUpDesktop() {
  KeyglintDesktop& desktop = Desktop();
  connection_ = zr::ui::X11Connection::Open();
  if (!connection_) return;
  hotKeys_ = std::make_unique<zr::ui::X11HotKeyService>(connection_, [this](int, unsigned long time) {
    if (KeyglintApplication* program = KeyglintApplication::ProgramObject()) program->Window().OnHotKey(time);
  });
  tray_ = std::make_unique<zr::ui::WxTrayIcon>(connection_);
  windows_ = std::make_unique<zr::ui::X11WindowStack>(connection_);
  injector_ = std::make_unique<zr::ui::TextInjector>(connection_);
  caret_ = std::make_unique<zr::ui::AtspiCaretLocator>(*windows_);
  desktop.hotKeys = hotKeys_.get();
  desktop.caret = caret_.get();
  desktop.tray = tray_.get();
  desktop.windows = windows_.get();
  desktop.windowIdOf = [](wxWindow* window) { return zr::ui::X11WindowOf(window); };
  desktop.present = PresentWithTime;
  desktop.flush = FlushToolkit;
  desktop.typeText = [this](const std::u16string& text) { return injector_->TypeText(text); };
  desktop.pasteText = [this](const std::u16string& text, const std::string& chord, bool primaryToo) {
    return PutOnClipboard(text, primaryToo) && injector_->SendChord(chord);
  };
}

bool KeyglintApp::AppInitInstance() {
  zr::ui::ResourceTable::Program().Add("REGISTRY", zr::ui::NumberedResourceName(kRegistrationScript), kScript);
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
  KeyglintApplication::SetOnLastObjectGone([this] { ExitMainLoop(); });
  if (commandLine.StartedByCom()) return true;

  auto* program = new KeyglintApplication(true);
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
  Desktop() = KeyglintDesktop();
  module_.Terminate();
  return 0;
}

void KeyglintApp::ActivateRunningInstance(const std::vector<std::string>&) {
  KeyglintPrefFile().SetDWORDValue("WindowPinned", 1);
  KeyglintApplication* program = KeyglintApplication::ProgramObject();
  if (!program) return;
  program->Window().SetPinned(true);
  program->Window().Select();
}
