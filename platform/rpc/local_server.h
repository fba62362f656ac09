// COM between the processes of one user: local-server activation, serving other processes, and
// the connections to them.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>

#include "platform/com/activation.h"

namespace zr {

// Makes this process part of the user's COM: it listens on its endpoint in the runtime folder
// (see platform/rpc/README.md), so that other processes can reach the class objects it registers
// for CLSCTX_LOCAL_SERVER and the objects it enters in the running object table, and installs the
// activator through which CoCreateInstance/CoGetClassObject reach local servers. Call it once
// after CoInitializeEx; later calls do nothing. E_ACCESSDENIED when the runtime folder is not
// private to the user; RPC_E_OUT_OF_RESOURCES when the endpoint cannot be opened.
HRESULT InitializeLocalServers();
// Closes the endpoint and every connection (references other processes held are released) and
// removes the activator.
void ShutdownLocalServers();
// Runs `handler` (empty: none) each time a connection to another process closes, on that
// connection's own thread, after every reference and server lock its peer held has been given
// back. A local server uses it to end when its last client has gone, also one that went without
// ever holding an object.
void SetConnectionClosedHandler(std::function<void()> handler);
// How long activation waits for a started server to register its class (30 s by default).
void SetLocalServerStartTimeout(DWORD milliseconds);
// How many connections the user's processes together may hold to this one (kMaxIncomingConnections
// by default); past it a new one is refused.
void SetIncomingConnectionCap(long connections);
// How long a call to another process waits while that process sends nothing (120 s by default):
// any frame from it (its answer, a progress or other callback) starts the wait again. When it
// runs out the peer is taken for hung: its connection is closed, the call fails with
// RPC_E_TIMEOUT and the references it held are released. Activation waits at most 5 s (or this
// limit, when shorter) for a running process to say whether it serves a class.
void SetCallTimeout(DWORD milliseconds);

}  // namespace zr

namespace zr::rpc {

class Connection;
class CallPool;

// The pool that runs calls arriving from other processes.
CallPool& IncomingCallPool();
// A connection to the endpoint of process pid, made or reused: null with *error set when the
// process does not answer (its stale endpoint is then removed) or is not this user's.
std::shared_ptr<Connection> ConnectToProcess(pid_t pid, HRESULT* error);

}  // namespace zr::rpc
