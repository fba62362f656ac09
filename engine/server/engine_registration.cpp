// The engine program's registry scripts and its RegServer and UnregServer steps.
#include "engine/server/engine_registration.h"

#include <string_view>

#include "engine/userdict/dictionary_file_types.h"
#include "platform/registry/registrar.h"

namespace {

// The values of the engine's entry in the list of installed translation engines, the same in
// both hives.
constexpr std::string_view kEngineEntryValues = R"(
      val SourceLanguage = s 'English'
      val TranslationLanguage = s 'Japanese'
      val TranslationEngine = s 'Verbatrix.TranslationEngine.8'
      val PreferencesEditor = s 'ZREJOptionsEditor.OptionsEditor.8'
      val Lexiscope = s 'ZRLexiscope.Application'
      val UDEditor = s 'ZRLexiscope.Application'
      val TMAEditor = s 'ZREJTMAEditor.Application'
      val FuzzyEditor = s 'ZREJFuzzyEditor.Application'
)";

// The server's keys: its AppID and its entries in the list of installed translation engines
// (the classes root's entry also names the engine in each user-interface language).
std::string ServerScript() {
  std::string script = R"(
HKCR
{
  NoRemove AppID
  {
    '{21D3AF69-CA99-11D2-8CAB-00104B88629E}' = s 'Verbatrix'
    'Verbatrix.exe'
    {
      val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
    }
  }
  NoRemove TranslationEngines
  {
    ForceRemove 'Verbatrix 4.2'
    {)";
  script += kEngineEntryValues;
  script += R"(
      UINames
      {
        val English = s 'Verbatrix 4.2'
        val Japanese = s 'Verbatrix 4.2'
        val Spanish = s 'El Verbatrix 4.2'
      }
    }
  }
}
HKLM
{
  NoRemove Software
  {
    NoRemove TranslationEngines
    {
      ForceRemove 'Verbatrix 4.2'
      {)";
  script += kEngineEntryValues;
  script += R"(
      }
    }
  }
}
)";
  return script;
}

// The translation engine class. It is not entered in the "safe for scripting" and "safe for
// initialisation" component categories: its callers can make it create folders and files at
// paths they name.
constexpr std::string_view kClassScript = R"(
HKCR
{
  Verbatrix.TranslationEngine.8 = s 'Verbatrix Class'
  {
    CLSID = s '{04A87F3E-7C95-4d60-9E56-27EC673175FF}'
  }
  Verbatrix.TranslationEngine = s 'Verbatrix Class'
  {
    CLSID = s '{04A87F3E-7C95-4d60-9E56-27EC673175FF}'
  }
  NoRemove CLSID
  {
    ForceRemove {04A87F3E-7C95-4D60-9E56-27EC673175FF} = s 'Verbatrix Class'
    {
      ProgID = s 'Verbatrix.TranslationEngine.8'
      VersionIndependentProgID = s 'Verbatrix.TranslationEngine'
      val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
      LocalServer32 = s '%SERVER%'
    }
  }
}
)";

// The class of the engine locator that this program serves in place of the platform's own
// component (front ends create it by its CLSID).
constexpr std::string_view kLocatorClassScript = R"(
HKCR
{
  Zorvander.TranslationEngineLocator = s 'Translation Engine Locator (platform stand-in)'
  {
    CLSID = s '{FB8E0121-6853-11D2-B610-00104B2FD67C}'
  }
  NoRemove CLSID
  {
    ForceRemove {FB8E0121-6853-11D2-B610-00104B2FD67C} = s 'Translation Engine Locator (platform stand-in)'
    {
      ProgID = s 'Zorvander.TranslationEngineLocator'
      val AppID = s '{21D3AF69-CA99-11d2-8CAB-00104B88629E}'
      LocalServer32 = s '%SERVER%'
    }
  }
}
)";

// The keys that name the type library; its type information is compiled into the program.
constexpr std::string_view kTypeLibraryScript = R"(
HKCR
{
  NoRemove TypeLib
  {
    {5E88C1F6-2CC8-4176-A6AD-B3C023D5EF98}
    {
      ForceRemove 1.0 = s 'Verbatrix Type Library'
      {
        0
        {
          win32 = s '%MODULE%'
        }
        FLAGS = s '0'
        HELPDIR = s '%MODULEDIR%'
      }
    }
  }
}
)";

// The LocalServer32 command: the program path, in double quotes when it holds a blank or a tab so
// that the activator reads it as one word.
std::string ServerCommand(const std::string& programPath) {
  if (programPath.find_first_of(" \t") == std::string::npos) return programPath;
  return '"' + programPath + '"';
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

zr::Registrar MakeServerRegistrar(const std::string& programPath) {
  zr::Registrar registrar(programPath);
  registrar.SetReplacement("SERVER", ServerCommand(programPath));
  registrar.SetReplacement("MODULEDIR", FolderOf(programPath));
  return registrar;
}

HRESULT RegistrationResult(LONG error) { return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error); }

HRESULT RegisterServer(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  registrar.Register(ServerScript(), &error);
  HRESULT result = RegistrationResult(registrar.Register(kClassScript, &error));
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Register(kLocatorClassScript, &error));
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Register(kTypeLibraryScript, &error));
  RegisterDictionaryFileTypes(kEngineName);
  return result;
}

HRESULT UnregisterServer(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  registrar.Unregister(ServerScript(), &error);
  HRESULT result = RegistrationResult(registrar.Unregister(kClassScript, &error));
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Unregister(kLocatorClassScript, &error));
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Unregister(kTypeLibraryScript, &error));
  return result;
}
