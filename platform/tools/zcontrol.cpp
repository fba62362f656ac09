// The Control Panel stand-in.
#include "platform/tools/zcontrol.h"

#include <dlfcn.h>

#include <cstdio>

namespace zr::tools {

// Loads an applet library and drives it by sending messages to its CPlApplet function.
// RunControlPanel resolves the path, then calls Load, Init and ItemNames, and Open when not
// listing. ItemNames must come before Open, because it fills data_ with the per-item values that
// Open hands back to the applet.
std::string ResolveAppletPath(const std::string& given, const std::string& hostFolder) {
  if (given.empty()) return {};
  if (given.front() == '/') return given;
  if (given.find('/') != std::string::npos) return {};
  std::string folder = hostFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + given;
}

ControlPanelApplet::~ControlPanelApplet() { Exit(); }

bool ControlPanelApplet::Load(const std::string& path, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here, with a message, rather than in the middle of
  // a later call.
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    *error = "cannot load " + path + ": " + dlerror();
    return false;
  }
  entry_ = reinterpret_cast<APPLET_PROC>(dlsym(library_, "CPlApplet"));
  // This export is optional: without it LoadString returns empty names, and the items can still be
  // opened.
  strings_ = reinterpret_cast<ZR_LOAD_STRING_PROC>(dlsym(library_, "ZrModuleLoadString"));
  if (!entry_) {
    *error = path + " is not a Control Panel applet (no CPlApplet)";
    dlclose(library_);
    library_ = nullptr;
    return false;
  }
  return true;
}

// Answers 0 when no applet is loaded, which Init reads as a refusal and ItemNames as no items.
LONG ControlPanelApplet::Send(UINT message, LPARAM first, LPARAM second) {
  return entry_ ? entry_(nullptr, message, first, second) : 0;
}

bool ControlPanelApplet::Init() {
  started_ = Send(CPL_INIT, 0, 0) != 0;
  if (!started_ && library_) {
    dlclose(library_);
    library_ = nullptr;
    entry_ = nullptr;
  }
  return started_;
}

std::string ControlPanelApplet::LoadString(int number) {
  if (!strings_) return {};
  char buffer[256] = {};
  const int length = strings_(static_cast<UINT>(number), buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, length) : std::string();
}

std::vector<std::string> ControlPanelApplet::ItemNames() {
  std::vector<std::string> names;
  const LONG count = Send(CPL_GETCOUNT, 0, 0);
  data_.assign(count > 0 ? count : 0, 0);
  for (LONG i = 0; i < count; ++i) {
    CPLINFO info{};
    Send(CPL_INQUIRE, i, reinterpret_cast<LPARAM>(&info));
    data_[i] = info.lData;
    names.push_back(LoadString(info.idName));
  }
  return names;
}

void ControlPanelApplet::Open(int item) {
  // An item outside the range seen by ItemNames is still sent, with 0 as its data.
  const LPARAM data = item >= 0 && static_cast<size_t>(item) < data_.size() ? data_[item] : 0;
  Send(CPL_DBLCLK, item, data);
  Send(CPL_STOP, item, data);
}

// Can be called repeatedly, since it clears what it releases; the destructor runs it again after
// RunControlPanel has. CPL_EXIT must precede dlclose, because the code that handles it lives in
// the library.
void ControlPanelApplet::Exit() {
  if (started_) Send(CPL_EXIT, 0, 0);
  started_ = false;
  if (library_) dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
  strings_ = nullptr;
}

int RunControlPanel(const std::vector<std::string>& args, const std::string& hostFolder) {
  const bool list = !args.empty() && args[0] == "--list";
  // A lone --list counts as a listing without a file: one argument where two are needed, so the
  // usage is printed.
  if (args.size() != (list ? 2u : 1u)) {
    std::fputs(kControlPanelUsage, stderr);
    return 2;
  }
  const std::string path = ResolveAppletPath(args.back(), hostFolder);
  if (path.empty()) {
    std::fprintf(stderr, "zcontrol: give the applet by absolute path or by a bare name from %s\n", hostFolder.c_str());
    return 2;
  }
  ControlPanelApplet applet;
  std::string error;
  if (!applet.Load(path, &error)) {
    std::fprintf(stderr, "zcontrol: %s\n", error.c_str());
    return 1;
  }
  if (!applet.Init()) {
    std::fprintf(stderr, "zcontrol: the applet did not start\n");
    return 1;
  }
  const std::vector<std::string> names = applet.ItemNames();
  if (list) {
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
  } else if (!names.empty()) {
    applet.Open(0);
  }
  applet.Exit();
  return 0;
}

}  // namespace zr::tools
