// The batch translator's automation object: another program hands it a file or a text to
// translate with the batch translator's current settings.
#pragma once

#include <string>

#include "idl/millrun.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

// The registration script of the program's class (resource 100), "%MODULE%" the program's path.
extern const char* const kMillrunRegistrationScript;

class Millrun : public zr::ComObject<zr::DualImpl<IMillrunTranslation>, ISupportErrorInfo> {
 public:
  // Each object keeps the program running while it lives.
  Millrun();
  ~Millrun() override;

  // S_FALSE for an empty name. Queues the file and, unless a pass runs already (the call came
  // during a job), runs the queue to its end; E_FAIL with the error log's lines when the job
  // failed.
  HRESULT TranslateFile(BSTR strFileName) override;
  // S_FALSE, the result untouched, while the queue is busy, for an empty text or a null result.
  // Otherwise translates the whole text (len is not used); E_FAIL with the log's lines when the
  // job failed.
  HRESULT TranslateText(BSTR strInputText, LONG len, BSTR* pbstrTranslatedText) override;
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;
  // A failure that left an error object also comes back as an exception of the call, so that a
  // caller in another process reads the log's lines through IDispatch.
  HRESULT Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;
};

// The error log's lines as one text, each line ended by a line break.
std::string JoinedLogLines(const std::vector<std::string>& lines);
