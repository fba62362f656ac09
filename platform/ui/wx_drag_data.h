// Data offered to other windows by dragging, in one private format, made only when a drop
// target asks for it; and dragging it out with copy as the only effect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dataobj.h>

class wxWindow;

namespace zr::ui {

// The bytes of one format, produced by `make` on the first request and kept for later ones.
class OnRequestDataObject : public wxDataObjectSimple {
 public:
  OnRequestDataObject(const wxDataFormat& format, std::function<std::vector<uint8_t>()> make);

  size_t GetDataSize() const override;
  bool GetDataHere(void* buffer) const override;
  bool SetData(size_t size, const void* buffer) override;
  // Whether the bytes were made (a drop target asked for them).
  bool Made() const { return made_; }

 private:
  const std::vector<uint8_t>& Bytes() const;

  std::function<std::vector<uint8_t>()> make_;
  mutable std::vector<uint8_t> bytes_;
  mutable bool made_ = false;
};

// Drags the data out of `source`, allowing copy only; returns whether a target took a copy.
// The bytes are made while the drag runs, if a target asks; a failure to make them (an
// exception of `make`) ends the request with no data.
bool DragOutCopy(wxWindow* source, const wxDataFormat& format, std::function<std::vector<uint8_t>()> make);

// A text as UTF-16 little-endian bytes, ended by a zero character.
std::vector<uint8_t> Utf16LeWithTerminator(const std::u16string& text);

}  // namespace zr::ui
