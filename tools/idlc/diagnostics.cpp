// Formats and collects idlc's error messages.
#include "tools/idlc/diagnostics.h"

namespace zr::idlc {

void Diagnostics::Error(const Location& where, const std::string& message) {
  messages_.push_back(where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
                      ": error: " + message);
}

}  // namespace zr::idlc
