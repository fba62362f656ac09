// Starting the system's companions.
#include "appframework/companions.h"

#include <filesystem>

#include "appframework/application_info.h"
#include "idl/morninghint.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/paths.h"
#include "platform/ui/run_program.h"
#include "platform/com/com_error.h"

// Finds and starts the settings applet, and drives the tip-of-the-day component over COM. The two
// jobs share no state: the applet's side reports failure by an empty path or false, the
// component's side by exceptions.
std::string SharedOptionsAppletPath() {
  const std::string program = zr::ModulePath();
  if (program.empty()) return std::string();
  return (std::filesystem::path(program).parent_path() / "prefdeck").string();
}

bool OpenSharedOptionsApplet(const std::string& applet) {
  // An empty path, which SharedOptionsAppletPath gives when the module path is unknown, answers
  // false before any start is tried.
  return !applet.empty() && zr::ui::StartProgramDetached({applet});
}

void StartMorninghint(const std::u16string& programName) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(kMorninghintProgID, &clsid))) throw AppletCreationError_CannotBeFound{};
  zr::ComPtr<IUnknown> object;
  const HRESULT created =
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                       object.ReleaseAndGetVoidAddress());
  if (FAILED(created) || !object) throw AppletCreationError_CannotBeStarted{};
  // An object without the interface cannot serve as the component either.
  zr::ComPtr<IMorninghint> hints;
  if (FAILED(object->QueryInterface(IID_IMorninghint, hints.ReleaseAndGetVoidAddress())) || !hints)
    throw AppletCreationError_CannotBeStarted{};
  const zr::Bstr name(programName);
  // The name is handed over before the tips are shown; if that fails, the throw leaves ShowTips
  // uncalled.
  zr::ThrowIfFailed(hints->SetProgramName(name.Get()));
  zr::ThrowIfFailed(hints->ShowTips());
}
