// The translation context: the open-element state at the end of one piece of a marked-up
// document, handed back to start the translation of the next piece.
#pragma once

#include <string>
#include <vector>

#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// An ordered list of texts; not creatable from outside. Holds one server-module lock while it
// lives. Calls may come from any thread; the list never changes after construction.
class TranslationContext : public zr::ComObject<zr::DualImpl<IStringArrayTranslationContext>> {
 public:
  explicit TranslationContext(std::vector<std::u16string> strings);

  HRESULT GetStringCount(LONG* count) override;
  // E_INVALIDARG for an index outside 0 .. count - 1.
  HRESULT GetString(LONG index, BSTR* text) override;

 protected:
  ~TranslationContext() override;

 private:
  const std::vector<std::u16string> strings_;
};

// The texts of a context object; empty when it is null or does not answer
// IStringArrayTranslationContext. Failures of its calls are thrown as their HRESULT.
std::vector<std::u16string> ReadTranslationContext(IUnknown* context);
