// One running copy per program and user: the first copy claims the program's slot and listens;
// a later copy hands its arguments over to it and ends.
#pragma once

#include <functional>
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
  // Answers the later copies that handed their arguments over since the last call, without
  // waiting for new ones: while `accepting`, each is told its arguments were taken and `take` is
  // called with them; otherwise each is told to do its work itself.
  void ServeHandOvers(bool accepting, const std::function<void(const std::vector<std::string>&)>& take);
  // The program is ending: every copy waiting for an answer is told to do its work itself and no
  // later copy can hand over to this one any more (the slot stays held until the channel goes).
  void StopListening();

  // Sends the arguments to the program's first copy and waits for its answer (at most 30 s):
  // true when it took them; false when no copy listens, the copy refused them (it is ending) or
  // did not answer, and the caller then does the work itself. A first copy that holds the slot
  // but is not listening yet is given a moment to start.
  static bool HandOver(const std::string& program, const std::vector<std::string>& arguments);

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
};

}  // namespace zr::ui
