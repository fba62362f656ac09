// Creating the engine's entry editor by ProgID.
#include "dictworkbench/editors/engine_editor.h"

#include "platform/com/activation.h"
#include "platform/com/com_error.h"

// Turns a ProgID into a running COM object by class look-up and then activation, throwing the
// HRESULT of whichever step fails, so that a caller never receives a null pointer.
zr::ComPtr<IUnknown> CreateEngineEditor(const std::u16string& progId) {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
  if (FAILED(hr)) throw zr::ComError(hr);
  zr::ComPtr<IUnknown> editor;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, editor.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) throw zr::ComError(hr);
  if (!editor) throw zr::ComError(E_FAIL);
  return editor;
}
