// libFuzzer target: whole requests as a peer process could send them, served by a connection this
// process accepted. The input is a list of frames, each a selector byte (request operation, or a
// release frame), a 16-bit body length and the body; the target adds the headers and call ids, so
// that the bodies reach the decoding and serving of every operation. A class object is registered
// for the peer to find, make objects of and call. Whatever comes, the connection ends cleanly and
// gives back what the peer held.
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/tests/invoke_stub.h"
#include "platform/rpc/call_pool.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/wire_format.h"

namespace {

using namespace zr::rpc;

// The class the seeds ask for: {5B0E7C30-3A4D-4F60-9B12-7D8E9FA0B1C2}.
constexpr CLSID kFuzzClass = zr::MakeGuid("5B0E7C30-3A4D-4F60-9B12-7D8E9FA0B1C2");

CallPool& Pool() {
  static CallPool* pool = [] {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) abort();
    auto factory = zr::MakeObject<zr::ClassFactory<zr::testing::InvokeStub>>();
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(kFuzzClass, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
      abort();
    return new CallPool;  // its threads live as long as the process
  }();
  return *pool;
}

// The frames the input describes, headers included.
std::vector<uint8_t> FramesOf(const uint8_t* data, size_t size) {
  std::vector<uint8_t> frames;
  uint64_t callId = 1;
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t selector = data[at];
    size_t length = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
    at += 3;
    length = std::min(length, size - at);
    WireWriter frame;
    frame.Raw(data + at, length);
    at += length;
    // Operations 1 to 8, the last one unknown to the server.
    const bool release = (selector & 0x80) != 0;
    frame.Finish(release ? FrameKind::kRelease : FrameKind::kRequest, static_cast<Op>(1 + (selector & 7)),
                 release ? 0 : callId++);
    frames.insert(frames.end(), frame.Bytes().begin(), frame.Bytes().end());
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CallPool& pool = Pool();
  const std::vector<uint8_t> frames = FramesOf(data, size);
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) abort();
  std::weak_ptr<Connection> server = Connection::Start(fds[0], pool, true);
  // The replies are read while the frames go, so that neither side waits for the other.
  std::thread replies([peer = fds[1]] {
    char buffer[65536];
    while (::recv(peer, buffer, sizeof buffer, 0) > 0) {
    }
  });
  for (size_t at = 0; at < frames.size();) {
    ssize_t sent = ::send(fds[1], frames.data() + at, frames.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) break;  // the server closed the connection (a malformed frame)
    at += static_cast<size_t>(sent);
  }
  ::shutdown(fds[1], SHUT_WR);
  replies.join();  // the server has torn the connection down
  // Calls still being served hold the connection; they end soon.
  while (!server.expired()) std::this_thread::sleep_for(std::chrono::microseconds(100));
  ::close(fds[1]);
  return 0;
}
