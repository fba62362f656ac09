// One running copy per program and user: the first copy claims the program's slot and listens;
// a later copy hands its arguments over to it and ends.
#pragma once

#include <string>
#include <vector>

namespace zr::ui {

class InstanceChannel {
 public:
  InstanceChannel() = default;
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // True when this process is the program's first copy (it then holds the slot and listens in
  // the per-user runtime folder until the channel goes); false when another copy holds it or the
  // folder is unusable.
  bool Claim(const std::string& program);
  // The argument lists later copies handed over since the last call; never blocks.
  std::vector<std::vector<std::string>> TakeHandOvers();

  // Sends the arguments to the program's first copy; false when no copy answers. A first copy
  // that holds the slot but is not listening yet is given a moment to start.
  static bool HandOver(const std::string& program, const std::vector<std::string>& arguments);

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
};

}  // namespace zr::ui
