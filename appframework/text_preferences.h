// Preferences held in memory as named texts, with a counter of every write as an engine's
// preferences object keeps: what a program's options editor edits when no engine is at hand.
#pragma once

#include <map>
#include <string>

#include "idl/preferences.idl.h"
#include "platform/com/com_object.h"

class TextPreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences2>> {
 public:
  explicit TextPreferences(std::map<std::u16string, std::u16string> values) : values_(std::move(values)) {}
  // A missing name reads as "".
  HRESULT get_Preference(BSTR name, BSTR* value) override;
  HRESULT put_Preference(BSTR name, BSTR value) override;
  HRESULT get_ChangeCount(LONG* count) override;
  std::u16string Get(const std::u16string& name) const;
  LONG Changes() const { return changes_; }

 private:
  std::map<std::u16string, std::u16string> values_;
  LONG changes_ = 0;
};
