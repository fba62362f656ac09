// The registrar's document: which office add-ins exist and are registered, and their
// registration and removal.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "addinregistrar/registrar_messages.h"
#include "addinregistrar/running_programs.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace zr::addinregistrar {

enum class OfficeProgram { kWord, kExcel, kOutlook, kPowerPoint };

// One office program in one version, and what the registrar keeps of its add-in.
struct AddinVersion {
  const char* name;        // "Word2003": names its values in the configuration and the profile
  const char* installKey;  // under the local machine: present when that office version is installed
  const char* addinKey;    // under the current user: the office program's add-ins
  OfficeProgram program;
  bool office2000;
  long removalDispid;  // the removal object's method for the program
  ProgramCheck check;  // how the program is seen running
};

constexpr int kVersionCount = 12;
// In the order they are always handled: the 2003, then the 2002, then the 2000 versions.
extern const std::array<AddinVersion, kVersionCount> kAddinVersions;

// The machine configuration under SOFTWARE\Zorvander\Plugwarden; missing values stay empty.
struct AddinConfiguration {
  std::array<std::string, kVersionCount> progId;       // the add-in library's class
  std::array<std::string, kVersionCount> addinProgId;  // the add-in as the office program knows it
  std::array<std::string, kVersionCount> fileName;     // the add-in library
  std::string addinFolder;
  DWORD waitTime = 5;
  bool officeCall = true;
  std::string stopDllProgId;

  static AddinConfiguration ReadFromRegistry();
};

// Bits of an add-in's state.
constexpr int kAvailable = 1;   // its library's class is registered and the office version installed
constexpr int kRegistered = 2;  // recorded and present in the office program's add-in key
constexpr int kRecorded = 4;    // the registrar recorded its registration and the add-in class exists

constexpr const char* kRemovalLibraryName = "ZrxDelOfficeAddin.dll";
constexpr const char* kRemovalProgId = "ZrxDelOfficeAddin.DelOfficeAddinClass";
constexpr const char* kMachineKey = "SOFTWARE\\Zorvander\\Plugwarden";
constexpr const char* kProfileKey = "Software\\Zorvander\\Plugwarden";

class PlugwardenDoc {
 public:
  // Reads the configuration, and, when any add-in is available or registered, registers the
  // removal library found in `programFolder` and creates its object. `screenShot` makes every
  // add-in show as available.
  PlugwardenDoc(std::string programFolder, bool screenShot, RegistrarMessages& messages, RunningProgramCheck& running);
  ~PlugwardenDoc();
  PlugwardenDoc(const PlugwardenDoc&) = delete;
  PlugwardenDoc& operator=(const PlugwardenDoc&) = delete;

  int GetAddinState(int version) const;
  // The OR of the program's three versions.
  int GetApplicationState(OfficeProgram program) const;
  // kAvailable when any program's state holds it, plus kRegistered when any holds that.
  int GetAnyAddinState() const;

  bool RegisterApplicationAddins(OfficeProgram program);
  // Removes each registered version of the program through `removingAddin`, which shows the
  // removal dialog and, unless RemovalBlocked, runs UnregisterAddinVersion (library left
  // registered, office called) inside it.
  bool UnregisterApplicationAddins(OfficeProgram program, const std::function<void(int version)>& removingAddin);
  // Whether the removal dialog closes at once: the version is an Office 2000 one and its program
  // runs (the user has been told).
  bool RemovalBlocked(int version);
  bool UnregisterAddinVersion(int version, bool unregisterLibrary, bool callOffice);
  bool UnregisterAll(bool messages, bool unregisterLibraries, bool callOffice);
  // Whether the machine part of the registry can be written (a value written under
  // SOFTWARE\Zorvander and deleted again); the warning with string `messageId` when not.
  bool CheckRegistryWritePermission(int messageId);

  // The add-in folder, a '/' when the folder does not end with one, and the file name.
  std::string AddinPath(const std::string& fileName) const;

  const AddinConfiguration& configuration() const { return configuration_; }
  RegistrarMessages& messages() { return messages_; }
  RunningProgramCheck& running() { return running_; }
  bool screenShot() const { return screenShot_; }

 private:
  bool RegisterAddinVersion(int version);
  void CallRemovalObject(int version);

  std::string removalLibrary_;
  bool screenShot_;
  RegistrarMessages& messages_;
  RunningProgramCheck& running_;
  AddinConfiguration configuration_;
  ComPtr<IDispatch> removal_;
  bool comStarted_ = false;
};

// The profile's record of the registrar's registration of the version.
DWORD InstalledRecord(int version);
void SetInstalledRecord(int version, DWORD value);

}  // namespace zr::addinregistrar
