// The Grabwatch object and the registration of the grabwatch program.
#include "selectioncapture/grabwatch_object.h"

#include <string_view>

#include "engine/server/engine_registration.h"
#include "platform/com/com_values.h"
#include "platform/registry/registrar.h"
#include "selectioncapture/capture.h"

namespace grabwatch {

// Each object takes one lock on the server module for as long as it lives; the destructor gives it
// back. The two must stay paired, or the module's count no longer matches the living objects.
Grabwatch::Grabwatch() { ServerModule::Instance().Lock(); }

Grabwatch::~Grabwatch() { ServerModule::Instance().Unlock(); }

// The only error answered is E_POINTER for a null out pointer. A capture that throws, finds no
// window or finds no text gives S_OK with an empty string, so the caller cannot tell these cases
// apart. The string is a new BSTR, which the caller must free with SysFreeString. The call blocks
// while the capture waits for the other program.
HRESULT Grabwatch::GetFrontmostWindowSelection(BSTR* theSelection) {
  if (!theSelection) return E_POINTER;
  std::u16string text;
  try {
    text = CaptureFrontmostWindowSelection();
  } catch (...) {
    // The exception stops here because none may cross a COM method boundary.
    text.clear();
  }
  *theSelection = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // The string was made from pointer and length, not up to a terminator, so a zero character
  // inside the captured text does not cut it short.
  return S_OK;
}

namespace {

// The class with its ProgIDs and AppID, and the copy tables: the menu-command tables as the
// server has always registered them, and the key chords of X11 programs.
constexpr std::string_view kGrabwatchScript = R"(
HKCR
{
  ZRGrabwatch.Application.1 = s 'Grabwatch'
  {
    CLSID = s '{D31CDA10-65D1-11D1-AFE4-0000C0913D81}'
  }
  ZRGrabwatch.Application = s 'Grabwatch'
  {
    CLSID = s '{D31CDA10-65D1-11D1-AFE4-0000C0913D81}'
    CurVer = s 'ZRGrabwatch.Application.1'
  }
  NoRemove CLSID
  {
    ForceRemove {D31CDA10-65D1-11D1-AFE4-0000C0913D81} = s 'Grabwatch Class'
    {
      ProgID = s 'ZRGrabwatch.Application.1'
      VersionIndependentProgID = s 'ZRGrabwatch.Application'
      LocalServer32 = s '%SERVER%'
      val AppID = s '{6D6DD001-65CF-11D1-AFE4-0000C0913D81}'
    }
  }
  NoRemove AppID
  {
    {6D6DD001-65CF-11D1-AFE4-0000C0913D81} = s 'Grabwatch'
    'Grabwatch.EXE'
    {
      val AppID = s '{6D6DD001-65CF-11D1-AFE4-0000C0913D81}'
    }
  }
  NoRemove Software
  {
    NoRemove Zorvander
    {
      Grabwatch
      {
        WindowClassCopyCommands
        {
          val CopyCommand0 = s 'Outlook Express Browser Class:40124'
          val CopyCommand1 = s 'XLMAIN:50'
          val CopyCommand2 = s 'FMPRO3APP:772'
          val CopyCommand3 = s 'IEFrame:264'
          val CopyCommand4 = s 'EudoraMainWindow:57634'
          val CopyCommand5 = s 'ATH_Note:40124'
          val CopyCommand6 = s 'rctrl_renwnd32:12289'
        }
        WindowNameCopyCommands
        {
          val CopyCommand0 = s 'Microsoft PowerPoint:33'
          val CopyCommand1 = s 'Netscape:57634'
        }
        WindowClassCopyChords
        {
          val CopyChord0 = s 'gnome-terminal-server:ctrl+shift+c'
          val CopyChord1 = s 'konsole:ctrl+shift+c'
          val CopyChord2 = s 'xfce4-terminal:ctrl+shift+c'
          val CopyChord3 = s 'kitty:ctrl+shift+c'
          val CopyChord4 = s 'Alacritty:ctrl+shift+c'
          val CopyChord5 = s 'XTerm:none'
          val CopyChord6 = s 'UXTerm:none'
          val CopyChord7 = s 'URxvt:none'
          val CopyChord8 = s 'Emacs:none'
        }
        WindowNameCopyChords
        {
        }
      }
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
    {6D6DD000-65CF-11D1-AFE4-0000C0913D81}
    {
      ForceRemove 1.0 = s 'Grabwatch Type Library'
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

}  // namespace

// Registers the class script first and the type library only when that succeeded, so the result is
// that of the first step that failed. The program's path enters through the registrar alone; the
// scripts name it by placeholders such as %SERVER% and %MODULE%.
HRESULT RegisterGrabwatch(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  // The registrar's message in `error` goes no further than this function; callers get only the
  // HRESULT.
  HRESULT result = RegistrationResult(registrar.Register(kGrabwatchScript, &error));
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Register(kTypeLibraryScript, &error));
  return result;
}

// Runs the same two scripts as registration, in the same order, so a key added to a script is
// covered by both directions without a second list to keep in step. NoRemove marks the keys shared
// with other programs, such as CLSID and Software, which must outlive this one's registration.
HRESULT UnregisterGrabwatch(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  HRESULT result = RegistrationResult(registrar.Unregister(kGrabwatchScript, &error));
  // Skipped when the class script could not be removed, so that the first failure is the one
  // returned.
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Unregister(kTypeLibraryScript, &error));
  return result;
}

}  // namespace grabwatch
