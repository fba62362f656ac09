// The user id of the process at the other end of a loopback TCP connection.
#pragma once

#include <sys/types.h>

#include "platform/net/tcp.h"

namespace zr::net {

// The owner of the peer's socket, asked of the kernel's socket diagnostics (sock_diag), else
// read from /proc/net/tcp. false when the peer is not on a loopback address or its socket cannot
// be found; callers refuse such a peer.
bool LoopbackPeerUid(const TcpStream& stream, uid_t* uid);

// The line of /proc/net/tcp whose local end is `local` and remote end `remote`: its uid column.
// false when no line matches. (Exposed for tests.)
bool FindUidInProcNetTcp(const char* table, const sockaddr_in& local, const sockaddr_in& remote, uid_t* uid);

}  // namespace zr::net
