// The workbench's application object.
#include "dictworkbench/wx_lexiscope_application.h"

#include "comdata/dictionary_locators.h"
#include "dictworkbench/dictionary_names.h"

namespace {

constexpr DISPID kSelectId = 1;
constexpr DISPID kShowId = 2;

}  // namespace

LexiscopeApplication::LexiscopeApplication(bool madeByProgram) : window_(new MainWindow(this, madeByProgram)) {}

LexiscopeApplication::~LexiscopeApplication() {
  if (window_->IsCreated())
    window_->Destroy();
  else
    delete window_;
}

void LexiscopeApplication::SetParentWindow(wxWindow* parent) {
  if (!window_->IsCreated()) window_->CreateMainWindow(parent);
}

void LexiscopeApplication::SetWindowRect(int left, int top, int width, int height) {
  window_->SetAutomationWindowRect(RECT{left, top, left + width, top + height});
  if (window_->IsCreated()) window_->SetSize(left, top, width, height);
}

void LexiscopeApplication::Select() {
  Show(true);
  if (window_->IsIconized()) window_->Iconize(false);
  window_->Raise();
}

void LexiscopeApplication::Show(bool show) {
  if (window_->IsCreated()) window_->Show(show);
}

void LexiscopeApplication::SetDictionaryPath(const std::u16string& path) {
  window_->SetFileOpenedAlone(IsBuiltinLocator(path) || IsFileLocator(path) ? path : FileLocatorOf(path));
}

HRESULT LexiscopeApplication::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT LexiscopeApplication::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT LexiscopeApplication::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  const std::u16string name(reinterpret_cast<const char16_t*>(names[0]));
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (name == u"Select") ids[0] = kSelectId;
  if (name == u"show") ids[0] = kShowId;
  return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT LexiscopeApplication::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT* argumentError) {
  if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
  const UINT arguments = params ? params->cArgs : 0;
  switch (id) {
    case kSelectId:
      if (arguments != 0) return DISP_E_BADPARAMCOUNT;
      Select();
      return S_OK;
    case kShowId: {
      if (arguments != 1) return DISP_E_BADPARAMCOUNT;
      const VARIANT& shown = params->rgvarg[0];
      if (shown.vt != VT_BOOL) {
        if (argumentError) *argumentError = 0;
        return DISP_E_TYPEMISMATCH;
      }
      Show(shown.boolVal != VARIANT_FALSE);
      return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
  }
}
