// Entries turned into the engine's export text in one call.
#include "dictworkbench/panes/export_entries.h"

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"

// The elements are written straight into the array's locked storage, so the reference counting
// that SafeArrayPutElement would do is done by hand here.
void MakeDispatchArrayVariant(IDispatch* const* pointers, size_t count, VARIANT* out) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(count));
  if (!array) throw zr::ComError(E_OUTOFMEMORY);
  void* data = nullptr;
  if (HRESULT hr = SafeArrayAccessData(array, &data); FAILED(hr)) {
    // No VARIANT owns the array yet, so it has to be destroyed before the throw.
    SafeArrayDestroy(array);
    throw zr::ComError(hr);
  }
  auto* elements = static_cast<IDispatch**>(data);
  for (size_t i = 0; i < count; ++i) {
    elements[i] = pointers[i];
    // Destroying the array releases each element that is not null, so each needs a reference of
    // its own; a null pointer stays a null element.
    if (elements[i]) elements[i]->AddRef();
  }
  SafeArrayUnaccessData(array);
  VariantInit(out);
  out->vt = VT_ARRAY | VT_DISPATCH;
  out->parray = array;
}

std::u16string ExportEntriesToText(const zr::ComPtr<IDictionaryBrowsing_ExportImport>& exporter,
                                   const std::vector<IDispatch*>& entries, IDispatch* progress) {
  // Declared before the exporter check, so that a throw from there or from Export still frees the
  // array.
  zr::Variant array;
  MakeDispatchArrayVariant(entries.data(), entries.size(), array.ReleaseAndGetAddressOf());
  if (!exporter) throw zr::ComError(E_NOINTERFACE);
  zr::Bstr text;
  zr::ThrowIfFailed(exporter->Export(*array.Get(), progress, text.ReleaseAndGetAddressOf()));
  return text.Text();
}
