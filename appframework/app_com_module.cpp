// The program's COM server module and command line.
#include "appframework/app_com_module.h"

#include <utility>

#include "platform/com/activation.h"
#include "platform/registry/registrar.h"
#include "platform/rpc/local_server.h"
#include "platform/ui/command_line.h"
#include "platform/ui/resource_table.h"

// Carries the program through its life as a COM local server. The switches decide in SetUp whether
// it only writes or removes its registry entries and ends, or stays to serve. A serving program
// then calls RegisterClassObjects, and Terminate undoes both steps in reverse order at exit. The
// object map links the two, since a nonzero cookie marks an entry still to be revoked.
// LocalServerScript fills a template to make a registration script of the kind SetUp hands to the
// registrar.
AppTemplateCommandLine::AppTemplateCommandLine() : AppTemplateCommandLine(zr::ui::GetCommandLineArguments()) {}

// switches_ is computed from the member, not from the moved-from parameter, so arguments_ has to
// stay declared before switches_.
AppTemplateCommandLine::AppTemplateCommandLine(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), switches_(zr::ui::SwitchesOfArguments(arguments_)) {}

bool AppTemplateCommandLine::HasSwitch(const std::string& name) const { return zr::ui::HasSwitch(switches_, name); }

bool AppComModule::SetUp(std::vector<ObjectMapEntry> objectMap, std::string_view registrationScript,
                         const AppTemplateCommandLine& commandLine, const std::string& modulePath) {
  objectMap_ = std::move(objectMap);
  // S_FALSE, for a thread already in such an apartment, counts as success too and needs its own
  // CoUninitialize.
  initialized_ = SUCCEEDED(CoInitialize(nullptr));
  bool unregister = commandLine.HasSwitch("UnregServer");
  if (unregister || commandLine.HasSwitch("RegServer")) {
    zr::Registrar registrar(modulePath);
    std::string error;
    if (unregister)
      registrar.Unregister(registrationScript, &error);
    else
      registrar.Register(registrationScript, &error);
    // Clearing initialized_ keeps a later Terminate from leaving the apartment a second time.
    if (initialized_) CoUninitialize();
    initialized_ = false;
    return false;
  }
  if (initialized_) zr::InitializeLocalServers();
  return true;
}

void AppComModule::RegisterClassObjects() {
  for (ObjectMapEntry& entry : objectMap_) {
    if (!entry.createClassObject) continue;
    zr::ComPtr<IUnknown> object = entry.createClassObject();
    if (!object || FAILED(CoRegisterClassObject(entry.clsid, object.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                                &entry.cookie)))
      break;
  }
  // Set even when the loop broke off early, so that Terminate still revokes the entries registered
  // before the failure.
  registered_ = true;
}

void AppComModule::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  if (registered_) {
    for (ObjectMapEntry& entry : objectMap_) {
      if (entry.cookie == 0) continue;
      if (FAILED(CoRevokeClassObject(entry.cookie))) break;
      entry.cookie = 0;
    }
    registered_ = false;
  }
  if (initialized_) {
    zr::ShutdownLocalServers();
    CoUninitialize();
    initialized_ = false;
  }
}

std::string RegistrationScriptResource(int number) {
  const std::string* script = zr::ui::ResourceTable::Program().Find("REGISTRY", zr::ui::NumberedResourceName(number));
  return script ? *script : std::string();
}

namespace {

// The script of a local server's class, its names in angle brackets.
constexpr std::string_view kLocalServerTemplate = R"(HKCR
{
  NoRemove AppID
  {
    <appId> = s <appName>
    <fileName>
    {
      val AppID = s <appId>
    }
  }
  <versionedProgId> = s <description>
  {
    CLSID = s <clsid>
  }
  <progId> = s <description>
  {
    CLSID = s <clsid>
  }
  NoRemove CLSID
  {
    ForceRemove <clsid> = s <description>
    {
      ProgID = s <versionedProgId>
      VersionIndependentProgID = s <progId>
      LocalServer32 = s '%MODULE%'
      val AppID = s <appId>
    }
  }
}
)";

// A name or string of a script in single quotes, a quote inside doubled.
std::string Quoted(std::string_view text) {
  // For example, it's becomes 'it''s'.
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += c;
  }
  return quoted + "'";
}

}  // namespace

std::string LocalServerScript(const LocalServerClass& server) {
  // The values are owned strings because the versioned ProgID is a temporary that a view would
  // outlive.
  const std::pair<std::string_view, std::string> names[] = {{"appId", server.appId},
                                                            {"appName", server.appName},
                                                            {"fileName", server.fileName},
                                                            {"progId", server.progId},
                                                            {"versionedProgId", server.progId + ".1"},
                                                            {"description", server.description},
                                                            {"clsid", server.clsid}};
  std::string script;
  std::string_view rest = kLocalServerTemplate;
  // Each '<' of the template needs a '>' after it: without one, close + 1 wraps to 0 and the loop
  // never advances. Values go into script, not rest, so a '<' inside a value is not read as a
  // marker.
  for (size_t open = rest.find('<'); open != std::string_view::npos; open = rest.find('<')) {
    const size_t close = rest.find('>', open);
    // In "CLSID = s <clsid>" open is 10 and close 16, which gives the 5 characters of clsid.
    const std::string_view name = rest.substr(open + 1, close - open - 1);
    script += rest.substr(0, open);
    for (const auto& [marker, value] : names)
      if (marker == name) script += Quoted(value);
    rest.remove_prefix(close + 1);
  }
  return script + std::string(rest);
}
