// The document object of the file analyzer: finds the document type of an SGML text.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/server/character_stream_sources.h"
#include "engine/stream/token_id_allocator.h"
#include "idl/engine.idl.h"
#include "platform/com/com_object.h"

// Reads the caller's source (never a file) on the first GetDocType, from the thread of that
// call, and caches the identifier; every call answers a new BSTR of it. Calls may come from any
// thread; they are serialised.
class ZorvanderSGMLDocument : public zr::ComObject<zr::DualImpl<IZorvanderSGMLDocument>> {
 public:
  // `source` may be null or lack ITranslationSource: GetDocType then fails with E_FAIL.
  explicit ZorvanderSGMLDocument(IUnknown* source);

  HRESULT GetDocType(BSTR* publicDocTypeID) override;

 private:
  std::mutex lock_;
  TokenIdAllocator ids_;
  zr::ComPtr<ITranslationSource> source_;
  bool computed_ = false;
  std::u16string docType_;
};

// Whether a file name ends in ".sgm" or ".sgml", in any letter case.
bool IsSGMLFileName(std::u16string_view fileName);
