// The batch translator's automation object and its registration script.
#include "millrun/millrun_automation.h"

#include "millrun/millrun_core.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"

// Registers the program as a COM local server and carries out its clients' translation calls. Each
// call becomes a job in the queue of the process's one MillrunCore and, unless a pass already
// runs, the queue is run to its end before the call returns. The outcome is therefore read from
// the queue only after ProcessQueue. A failed job leaves the log's lines in the thread's COM error
// object, and Invoke copies them into the exception record for IDispatch callers.
const char* const kMillrunRegistrationScript = R"(HKCR
{
  NoRemove AppID
  {
    '{A31CFBB1-24A2-11D1-9DCA-00A024D1F806}' = s 'Zorvander Millrun'
    'Zorvander Millrun.EXE'
    {
      val AppID = s '{A31CFBB1-24A2-11D1-9DCA-00A024D1F806}'
    }
  }
  ZRMillrun.Application.1 = s 'Zorvander Millrun Application Class'
  {
    CLSID = s '{E3B53DF0-2AB4-11D1-9DD0-00A024D1F806}'
  }
  ZRMillrun.Application = s 'Zorvander Millrun Application Class'
  {
    CLSID = s '{E3B53DF0-2AB4-11D1-9DD0-00A024D1F806}'
    CurVer = s 'ZRMillrun.Application.1'
  }
  NoRemove CLSID
  {
    ForceRemove {E3B53DF0-2AB4-11D1-9DD0-00A024D1F806} = s 'Zorvander Millrun Application Class'
    {
      ProgID = s 'ZRMillrun.Application.1'
      VersionIndependentProgID = s 'ZRMillrun.Application'
      val AppID = s '{A31CFBB1-24A2-11D1-9DCA-00A024D1F806}'
      LocalServer32 = s '%MODULE%'
    }
  }
}
)";

namespace {

// The text of a BSTR up to its first NUL, as UTF-8.
std::string TextOf(BSTR text) {
  std::u16string wide = zr::BstrText(text);
  const size_t nul = wide.find(u'\0');
  // A BSTR carries its own length and may hold NULs: five characters "ab", NUL, "cd" become "ab".
  // A text that begins with NUL becomes empty, which both translate methods answer with S_FALSE.
  if (nul != std::u16string::npos) wide.resize(nul);
  return zr::Utf16ToUtf8(wide);
}

// E_FAIL with the lines logged since the queue was idle as the error object's description, when
// the job failed. (The error window may have taken the error log's own lines meanwhile.)
HRESULT ResultOfJob(MillrunCore& core) {
  if (core.Queue().FailedCount() == 0) return S_OK;
  const std::vector<std::string> lines = core.App().RunLog();
  zr::ComPtr<ICreateErrorInfo> create;
  // The error object is an extra: when it cannot be created, the caller still gets E_FAIL, only
  // without a description.
  if (SUCCEEDED(CreateErrorInfo(create.GetAddressOf()))) {
    const std::u16string text = zr::Utf8ToUtf16(JoinedLogLines(lines));
    create->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(text.c_str())));
    create->SetGUID(IID_IMillrunTranslation);
    zr::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
  }
  return E_FAIL;
}

}  // namespace

std::string JoinedLogLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Millrun::Millrun() {
  // Paired with the destructor's UnlockServer: the count of live objects keeps a program that COM
  // started from ending under a client.
  if (MillrunCore* core = MillrunCore::Instance()) core->LockServer();
}

Millrun::~Millrun() {
  if (MillrunCore* core = MillrunCore::Instance()) core->UnlockServer();
}

HRESULT Millrun::TranslateFile(BSTR strFileName) {
  const std::string name = TextOf(strFileName);
  MillrunCore* core = MillrunCore::Instance();
  if (name.empty() || !core) return S_FALSE;
  try {
    // A call served during a job only queues: the running pass takes the file.
    const bool nested = core->Processing();
    core->AddFileJob(name, "");
    // ProcessQueue would return at once here, so the file's outcome is not known yet; S_OK only
    // says that it is queued.
    if (nested) return S_OK;
    core->ProcessQueue();
    return ResultOfJob(*core);
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT Millrun::TranslateText(BSTR strInputText, LONG, BSTR* pbstrTranslatedText) {
  MillrunCore* core = MillrunCore::Instance();
  if (!core) return S_FALSE;
  const std::string text = TextOf(strInputText);
  // The job writes into a local string of this call, so it must end before the call returns. An
  // idle, empty queue ensures that this call can run it itself.
  if (core->Queue().HasWork() || core->Processing() || text.empty() || !pbstrTranslatedText) return S_FALSE;
  try {
    std::string result;
    core->Queue().AddMemoryBufferJobForResult(text.data(), text.size(), &result);
    core->ProcessQueue();
    const HRESULT hr = ResultOfJob(*core);
    if (FAILED(hr)) return hr;
    const std::u16string wide = zr::Utf8ToUtf16(result);
    *pbstrTranslatedText =
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
    // An empty translation still gives a zero-length BSTR, so null can only mean that the
    // allocation failed. The caller frees the string.
    return *pbstrTranslatedText ? S_OK : E_OUTOFMEMORY;
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT Millrun::InterfaceSupportsErrorInfo(REFIID riid) {
  return IsEqualGUID(riid, IID_IMillrunTranslation) ? S_OK : S_FALSE;
}

HRESULT Millrun::Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excepInfo, UINT* argErr) {
  const HRESULT hr = DualImpl::Invoke(dispid, riid, lcid, flags, params, result, excepInfo, argErr);
  if (hr != E_FAIL || !excepInfo) return hr;
  zr::ComPtr<IErrorInfo> info;
  // GetErrorInfo also takes the error object off the thread, and answers S_FALSE when there is
  // none; the plain E_FAIL then stands.
  if (GetErrorInfo(0, info.GetAddressOf()) != S_OK) return hr;
  BSTR description = nullptr;
  info->GetDescription(&description);
  *excepInfo = EXCEPINFO{};
  excepInfo->bstrSource = SysAllocString(u"ZRMillrun.Application");
  // The description's ownership passes to the caller with the record, so it is not freed here.
  excepInfo->bstrDescription = description;
  excepInfo->scode = hr;
  // Puts the object back for a client that asks for it with GetErrorInfo.
  SetErrorInfo(0, info.Get());
  return DISP_E_EXCEPTION;
}
