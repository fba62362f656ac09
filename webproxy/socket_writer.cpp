// The buffered socket writer.
#include "webproxy/socket_writer.h"

#include "webproxy/proxy_errors.h"

// Gathers outgoing bytes and passes them on in blocks: header lines and raw writes both go through
// Write, which flushes at the threshold, and Flush gives the block to the derived class's
// SendBlock, which for a socket ends in SendAllBytes.
void SendAllBytes(zr::net::TcpStream& stream, const char* bytes, size_t length) {
  if (!stream.IsOpen() || !stream.SendAll(bytes, length)) throw SocketFailure();
}

void AbstractBufferedWriteSocketWrapper::Write(const char* bytes, size_t length) {
  buffer_.append(bytes, length);
  if (threshold_ != 0 && buffer_.size() >= threshold_) Flush();
}

void AbstractBufferedWriteSocketWrapper::Flush() {
  std::string block;
  // The buffer is emptied before the send, so a block whose send throws is not sent again by a
  // later Flush.
  block.swap(buffer_);
  if (!block.empty()) SendBlock(block.data(), block.size());
}

std::string CapitalizeHeaderName(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    if ((i == 0 || out[i - 1] == '-') && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

void AbstractBufferedWriteSocketWrapper::WriteHeader(std::string_view name, std::string_view value) {
  std::string line = CapitalizeHeaderName(name);
  line += ": ";
  line += value;
  line += "\r\n";
  if (line.size() > kMaxHeaderLine) throw HeaderLineTooLong();
  Write(line);
}

BufferedWriteSocketWrapper::~BufferedWriteSocketWrapper() {
  try {
    // Flushing has to happen here: by the time the base destructor runs, this class's SendBlock
    // can no longer be reached.
    Flush();
  } catch (...) {
  }
}
