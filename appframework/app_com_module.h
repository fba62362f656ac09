// The COM local server every windowed program also is: its command line, registration and
// removal of its registry entries on "RegServer" and "UnregServer", and its class objects.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/kernel/types.h"

// The program's command-line switches: whole arguments starting with '-' or '/' (a path is
// never a switch), compared without regard to case.
class AppTemplateCommandLine {
 public:
  // The process's own arguments.
  AppTemplateCommandLine();
  explicit AppTemplateCommandLine(std::vector<std::string> arguments);
  virtual ~AppTemplateCommandLine() = default;

  bool HasSwitch(const std::string& name) const;
  // Whether COM started the program ("Embedding" or "Automation").
  bool StartedByCom() const { return HasSwitch("Embedding") || HasSwitch("Automation"); }
  const std::vector<std::string>& Arguments() const { return arguments_; }
  const std::vector<std::string>& Switches() const { return switches_; }

 private:
  std::vector<std::string> arguments_;
  std::vector<std::string> switches_;
};

// One class the program serves: its id and what makes its class object.
struct ObjectMapEntry {
  CLSID clsid;
  std::function<zr::ComPtr<IUnknown>()> createClassObject;
  DWORD cookie = 0;  // set while registered
};

// The program's server module. Set up once on the user-interface thread at start-up; its class
// objects are revoked by Terminate, which the program's exit calls (never a static destructor,
// which would run after the apartment is gone).
class AppComModule {
 public:
  // Enters the thread into its apartment and starts the local-server transport. With
  // "UnregServer" removes what the registration script wrote, with "RegServer" (and no
  // "UnregServer") writes it, and then leaves the apartment and answers false: the program ends.
  // Otherwise answers true. The script's %MODULE% is `modulePath`, the program's canonical path
  // (the LocalServer32 of its classes). Registry failures are not reported.
  bool SetUp(std::vector<ObjectMapEntry> objectMap, std::string_view registrationScript,
             const AppTemplateCommandLine& commandLine, const std::string& modulePath);
  // Registers each class object in map order (local server, multiple use), stopping silently at
  // the first failure.
  void RegisterClassObjects();
  // Revokes the registered class objects in map order and leaves the apartment; once.
  void Terminate();

  bool ClassObjectsRegistered() const { return registered_; }
  const std::vector<ObjectMapEntry>& ObjectMap() const { return objectMap_; }

 private:
  std::vector<ObjectMapEntry> objectMap_;
  bool initialized_ = false;
  bool registered_ = false;
  bool terminated_ = false;
};

// The program's registration-script resource ("REGISTRY", number) from its resource table;
// empty when it has none.
std::string RegistrationScriptResource(int number);

// The names a program serving one automation class registers: its AppID ("{...}") and the
// AppID's name, the program's file name filed under AppID, the class's ProgID without its version
// (the versioned one adds ".1"), the class's description and its class id.
struct LocalServerClass {
  std::string appId;
  std::string appName;
  std::string fileName;
  std::string progId;
  std::string description;
  std::string clsid;
};

// The registration script of such a program: the AppID under its id and the program's file name,
// both ProgIDs naming the class, and the class with its ProgIDs, its AppID and the program
// (%MODULE%) as its local server.
std::string LocalServerScript(const LocalServerClass& server);
