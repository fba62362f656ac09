// The settings applet's application information: its title, the profile key it keeps its window
// position and page under, and the engine error texts its error loggers show.
#pragma once

#include <string>

#include "appframework/application_info.h"
#include "platform/com/oleauto.h"

namespace prefdeck {

// "Prefdeck Control Panel", or in the Japanese interface "Zorvander プレフデックコントロールパネル".
std::string AppletTitle();

class ECInfo : public ApplicationInfo {
 public:
  // The title in the interface language: the "%s" of alert captions.
  std::string GetApplicationName() override { return AppletTitle(); }
  // Always "Prefdeck Control Panel", so the sheet keeps one place and page in every language.
  std::string GetProductName() override;
};

// The text of an engine error in the interface language (English for 0, Japanese otherwise), in
// UTF-8: the client library's texts, with the applet's own Japanese wording where it
// has one. A failing call on a user-dictionary details argument throws its HRESULT.
std::string DescribeEngineError(LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                                const VARIANT* arg4, BSTR text);

}  // namespace prefdeck
