// Finding the owner of a loopback peer's socket: sock_diag first, /proc/net/tcp second.
#include "platform/net/peer_uid.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace zr::net {
namespace {

// Asks sock_diag for the TCP socket whose source is `source` and destination `destination`.
bool QuerySockDiag(const sockaddr_in& source, const sockaddr_in& destination, uid_t* uid) {
  int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return false;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // Without a dump flag this asks for one socket by its exact addresses and ports, not for a
  // listing.
  message.header.nlmsg_flags = NLM_F_REQUEST;
  message.request.sdiag_family = AF_INET;
  message.request.sdiag_protocol = IPPROTO_TCP;
  message.request.idiag_states = ~0u;
  // Ports and addresses are in network byte order on both sides, so they are copied without
  // conversion.
  message.request.id.idiag_sport = source.sin_port;
  message.request.id.idiag_dport = destination.sin_port;
  message.request.id.idiag_src[0] = source.sin_addr.s_addr;
  message.request.id.idiag_dst[0] = destination.sin_addr.s_addr;
  // The socket's cookie is not known here; this value tells the kernel not to compare it.
  message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  bool found = false;
  // Bounds the wait for an answer to two seconds; after that the caller falls back to the /proc
  // table.
  timeval limit{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof message)) {
    // Aligned because the bytes are read in place as netlink headers.
    alignas(nlmsghdr) char buffer[8192];
    ssize_t received = recv(fd, buffer, sizeof buffer, 0);
    if (received > 0) {
      auto* header = reinterpret_cast<nlmsghdr*>(buffer);
      size_t left = static_cast<size_t>(received);
      for (; NLMSG_OK(header, left); header = NLMSG_NEXT(header, left)) {
        // An error reply has another type and ends the search with nothing found.
        if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY) break;
        if (header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) break;
        auto* answer = static_cast<inet_diag_msg*>(NLMSG_DATA(header));
        // Both ends must match before the uid is taken. A listening socket on the same port has no
        // remote end and so is not mistaken for the peer's.
        if (answer->id.idiag_sport == source.sin_port && answer->id.idiag_dport == destination.sin_port &&
            answer->id.idiag_src[0] == source.sin_addr.s_addr &&
            answer->id.idiag_dst[0] == destination.sin_addr.s_addr) {
          *uid = answer->idiag_uid;
          found = true;
          break;
        }
      }
    }
  }
  close(fd);
  return found;
}

// "0100007F:1F90": the address as the kernel prints it (the 32-bit value in host order, hex) and
// the port.
std::string ProcAddress(const sockaddr_in& address) {
  char text[32];
  std::snprintf(text, sizeof text, "%08X:%04X", static_cast<unsigned>(address.sin_addr.s_addr),
                static_cast<unsigned>(ntohs(address.sin_port)));
  return text;
}

}  // namespace

bool FindUidInProcNetTcp(const char* table, const sockaddr_in& local, const sockaddr_in& remote, uid_t* uid) {
  std::istringstream lines(table);
  std::string line;
  std::string wantLocal = ProcAddress(local), wantRemote = ProcAddress(remote);
  std::getline(lines, line);  // the column titles
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string slot, localField, remoteField, state, queues, timer, retransmits;
    unsigned long owner;
    // The uid is the eighth field, as each queue pair and timer pair is joined by a colon into one
    // field. Lines too short or without a number there are skipped.
    if (!(fields >> slot >> localField >> remoteField >> state >> queues >> timer >> retransmits >> owner)) continue;
    // Ignoring case keeps the match independent of how the hex digits are written.
    if (strcasecmp(localField.c_str(), wantLocal.c_str()) == 0 &&
        strcasecmp(remoteField.c_str(), wantRemote.c_str()) == 0) {
      *uid = static_cast<uid_t>(owner);
      return true;
    }
  }
  return false;
}

bool LoopbackPeerUid(const TcpStream& stream, uid_t* uid) {
  sockaddr_in local{}, peer{};
  if (!stream.LocalAddress(&local) || !stream.PeerAddress(&peer)) return false;
  if ((ntohl(peer.sin_addr.s_addr) >> 24) != 127) return false;
  // The peer's socket has the peer's address as its source.
  if (QuerySockDiag(peer, local, uid)) return true;
  std::ifstream file("/proc/net/tcp");
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  // A connection within this machine can appear in the table once for each end. Passing the peer
  // as the local side selects its socket; swapping the arguments would select our own and yield
  // our own uid.
  return FindUidInProcNetTcp(text.str().c_str(), peer, local, uid);
}

}  // namespace zr::net
