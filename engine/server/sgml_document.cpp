// ZorvanderSGMLDocument.
#include "engine/server/sgml_document.h"

#include "engine/markup/sgml_doc_type.h"
#include "platform/com/com_error.h"
#include "platform/kernel/char_types.h"

ZorvanderSGMLDocument::ZorvanderSGMLDocument(IUnknown* source) : source_(zr::QueryAs<ITranslationSource>(source)) {}

HRESULT ZorvanderSGMLDocument::GetDocType(BSTR* publicDocTypeID) {
  if (!publicDocTypeID) return E_POINTER;
  *publicDocTypeID = nullptr;
  try {
    std::lock_guard<std::mutex> hold(lock_);
    // computed_ is set only after detection returns, so an exception leaves it false and the next
    // call tries again with a new stream over the same source.
    if (!computed_) {
      MyStreamSrc stream(source_.Get());
      docType_ = DetectDocType(stream, &ids_);
      computed_ = true;
    }
    *publicDocTypeID = SysAllocStringLen(docType_.data(), static_cast<UINT>(docType_.size()));
    // An empty identifier still gives a non-null BSTR of length 0, so null here means that the
    // allocation failed.
    return *publicDocTypeID ? S_OK : E_OUTOFMEMORY;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

bool IsSGMLFileName(std::u16string_view fileName) {
  size_t dot = fileName.rfind(u'.');
  size_t slash = fileName.find_last_of(u"/\\");
  // A dot before the last separator belongs to a directory: in "dir.sgm/file" the dot is at 3 and
  // the slash at 7, so the answer is false.
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && slash > dot)) return false;
  std::u16string extension(fileName.substr(dot));
  for (char16_t& unit : extension) unit = static_cast<char16_t>(zr::towlower(unit));
  return extension == u".sgm" || extension == u".sgml";
}
