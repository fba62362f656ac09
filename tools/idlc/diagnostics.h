// Source locations and the collected error messages of one idlc run.
#pragma once

#include <string>
#include <vector>

namespace zr::idlc {

struct Location {
  std::string file;
  int line = 0;
  int column = 0;
};

// Collects "file:line:col: error: message" lines in the order they are reported; compilation goes
// on after an error so that one run reports as many mistakes as it can.
class Diagnostics {
 public:
  void Error(const Location& where, const std::string& message);
  bool HasErrors() const { return !messages_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

}  // namespace zr::idlc
