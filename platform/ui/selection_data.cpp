// Copy chords by name and the assembly of selection transfers.
#include "platform/ui/selection_data.h"

#include <algorithm>
#include <cctype>

namespace zr::ui {
namespace {

// Recognises copy chord names and assembles a selection's text from the properties its owner
// writes. SelectionDataReader is a state machine: Take moves it from kFirst straight to an end
// state, or through kIncremental for an INCR transfer. Append guards format and size, and Text
// decodes the bytes once the state is kDone.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<CopyChord> ParseCopyChord(std::string_view text) {
  if (SameLetters(text, "ctrl+c")) return CopyChord::kCtrlC;
  if (SameLetters(text, "ctrl+shift+c")) return CopyChord::kCtrlShiftC;
  if (SameLetters(text, "none")) return CopyChord::kNone;
  return std::nullopt;
}

bool SelectionDataReader::Append(const PropertyValue& value) {
  if (value.format != 8 || (value.count && !value.data)) return false;
  // bytes_ never grows past cap_, so this subtraction cannot wrap, while adding the two sizes
  // could. With a cap of 10 and 7 bytes held, a chunk of 4 is refused because 4 > 3.
  if (value.count > cap_ - bytes_.size()) return false;
  bytes_.insert(bytes_.end(), value.data, value.data + value.count);
  return true;
}

SelectionDataReader::State SelectionDataReader::Take(const PropertyValue& value) {
  const bool text = value.type == types_.utf8 || value.type == types_.latin1;
  switch (state_) {
    case State::kFirst:
      if (value.type != 0 && value.type == types_.incr) {
        // The announcement holds a lower bound of the size; one beyond the cap is refused now.
        const auto bound = PropertyItems(value, types_.incr);
        // An announcement that does not hold exactly one number is still accepted; Append enforces
        // the cap on the chunks themselves.
        state_ = bound.size() == 1 && bound[0] > cap_ ? State::kFailed : State::kIncremental;
      } else {
        type_ = value.type;
        state_ = value.type != 0 && text && Append(value) ? State::kDone : State::kFailed;
      }
      break;
    case State::kIncremental:
      if (value.count == 0) {
        // The empty chunk ends the transfer; it carries the type when no chunk came before.
        if (type_ == 0 && text) type_ = value.type;
        // A transfer whose only chunk is empty but has a text type therefore succeeds with empty
        // text.
        state_ = type_ != 0 ? State::kDone : State::kFailed;
      } else if (value.type == 0 || !text || (type_ != 0 && value.type != type_)) {
        state_ = State::kFailed;
      } else {
        type_ = value.type;
        if (!Append(value)) state_ = State::kFailed;
      }
      break;
    case State::kDone:
    case State::kFailed: break;
  }
  // A failed transfer keeps none of the bytes gathered so far.
  if (state_ == State::kFailed) bytes_.clear();
  return state_;
}

std::string SelectionDataReader::Text() const {
  if (state_ != State::kDone) return {};
  return PropertyText(PropertyValue{type_, 8, bytes_.size(), bytes_.data()}, types_.utf8, types_.latin1);
}

}  // namespace zr::ui
