// Data offered to other windows by dragging, made only when a drop target asks for it.
#include "platform/ui/wx_drag_data.h"

#include <cstring>

#include <wx/dnd.h>

namespace zr::ui {

// Neither `make` nor any conversion runs here: the callable is only stored, and `Bytes` calls it
// when the size or the content is first asked for.
OnRequestDataObject::OnRequestDataObject(const wxDataFormat& format, std::function<std::vector<uint8_t>()> make)
    : wxDataObjectSimple(format), make_(std::move(make)) {}

const std::vector<uint8_t>& OnRequestDataObject::Bytes() const {
  if (!made_) {
    // Set before the call, so a producer that throws is not run again: later requests get the same
    // empty result, and `Made` still answers true.
    made_ = true;
    try {
      bytes_ = make_();
    } catch (...) {
      // The drag goes on; the target gets no data.
      bytes_.clear();
    }
  }
  return bytes_;
}

size_t OnRequestDataObject::GetDataSize() const { return Bytes().size(); }

bool OnRequestDataObject::GetDataHere(void* buffer) const {
  // Size and copy come from the same cached bytes, so a buffer of `GetDataSize()` bytes is exactly
  // large enough.
  const std::vector<uint8_t>& bytes = Bytes();
  if (bytes.empty()) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return true;
}

bool OnRequestDataObject::SetData(size_t size, const void* buffer) {
  const auto* begin = static_cast<const uint8_t*>(buffer);
  bytes_.assign(begin, begin + size);
  // Marks the given bytes as final, so a later request does not overwrite them by calling `make_`.
  made_ = true;
  return true;
}

bool DragOutCopy(wxWindow* source, const wxDataFormat& format, std::function<std::vector<uint8_t>()> make) {
  OnRequestDataObject data(format, std::move(make));
  wxDropSource drag(data, source);
  return drag.DoDragDrop(wxDrag_CopyOnly) == wxDragCopy;
}

std::vector<uint8_t> Utf16LeWithTerminator(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t c : text) {
    // Low byte first whatever the host's byte order: "A" (U+0041) gives 41 00, then the terminator
    // 00 00.
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace zr::ui
