// Loopback TCP: binding, accepting and stopping, streams, connecting and the peer's user id.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/net/peer_uid.h"
#include "platform/net/tcp.h"

namespace zr::net {
namespace {

// A listener on a free port with one connection made to it.
struct ConnectedPair {
  TcpListener listener;
  TcpStream client, server;
  // One thread is enough here: the kernel completes the handshake into the listener's queue, so
  // the connect returns before Accept has been called.
  ConnectedPair() {
    EXPECT_TRUE(listener.Bind(0, 1, 5));
    client = ConnectTcp(LoopbackAddress(), listener.Port(), 5000);
    server = listener.Accept();
  }
};

TEST(TcpListenerTest, TakesTheNextPortWhenOneIsTaken) {
  TcpListener first;
  ASSERT_TRUE(first.Bind(0, 1, 5));
  TcpListener second;
  // The search starts at the port that first holds, so the bind has to move at least one port up
  // and has 20 ports to find a free one.
  ASSERT_TRUE(second.Bind(first.Port(), 20, 5));
  EXPECT_GT(second.Port(), first.Port());
  TcpListener third;
  EXPECT_FALSE(third.Bind(first.Port(), 1, 5)) << "one attempt at a taken port fails";
  EXPECT_EQ(errno, EADDRINUSE);
}

TEST(TcpListenerTest, StopWakesABlockedAcceptAndLaterAcceptsReturnAtOnce) {
  TcpListener listener;
  ASSERT_TRUE(listener.Bind(0, 1, 5));
  bool acceptedNothing = false;
  // The flag is written in the thread and read only after join, so it needs no lock of its own.
  std::thread acceptor([&] { acceptedNothing = !listener.Accept().IsOpen(); });
  // Gives the thread time to block in Accept. Should Stop come first, the late Accept still
  // returns a closed stream and the test holds.
  usleep(20000);
  listener.Stop();
  acceptor.join();
  EXPECT_TRUE(acceptedNothing);
  EXPECT_FALSE(listener.Accept().IsOpen());
  EXPECT_FALSE(ConnectTcp(LoopbackAddress(), listener.Port(), 2000).IsOpen())
      << "a stopped listener takes no connection";
}

TEST(TcpStreamTest, SendsAndReceivesEveryByteInOrder) {
  ConnectedPair pair;
  ASSERT_TRUE(pair.client.IsOpen() && pair.server.IsOpen());
  std::string data(3 << 20, '\0');
  // The pattern repeats only every 256 bytes (byte 37 is 259 mod 256 = 3), so lost, doubled or
  // swapped pieces show up in the comparison unless they shift it by a multiple of 256.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  // Sending needs its own thread: 3 MiB can outgrow the socket buffers, and SendAll would then
  // block for ever with nobody reading.
  std::thread sender([&] {
    EXPECT_TRUE(pair.client.SendAll(data));
    // Without this end of data the receive loop below would never get its 0.
    pair.client.ShutdownSend();
  });
  std::string received;
  char buffer[65536];
  for (ssize_t n; (n = pair.server.Receive(buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<size_t>(n));
  sender.join();
  EXPECT_EQ(received, data);
}

TEST(TcpStreamTest, ReceiveTimeLimitAndShutdownEndAWaitingReceive) {
  ConnectedPair pair;
  ASSERT_TRUE(pair.server.SetTimeouts(50, 50));
  char byte;
  EXPECT_EQ(pair.server.Receive(&byte, 1), -1);
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

  // With the limits removed, only Shutdown can end the next Receive, so a timeout cannot pass for
  // it.
  ASSERT_TRUE(pair.server.SetTimeouts(0, 0));
  // Starts at a value the test does not expect, so the 0 checked below must come from Receive.
  ssize_t result = 1;
  std::thread reader([&] { result = pair.server.Receive(&byte, 1); });
  usleep(20000);
  pair.server.Shutdown();
  reader.join();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(pair.server.SendAll("x", 1));
}

TEST(ConnectTcpTest, APortNobodyListensOnIsRefused) {
  uint16_t closedPort;
  {
    // The inner block destroys the listener, which leaves a port number that was free a moment ago
    // and has no listener now.
    TcpListener listener;
    ASSERT_TRUE(listener.Bind(0, 1, 5));
    closedPort = listener.Port();
  }
  TcpStream stream = ConnectTcp(LoopbackAddress(), closedPort, 2000);
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(errno, ECONNREFUSED);
}

TEST(AddressTest, ResolvesAndClassifiesAddresses) {
  struct Case {
    const char* host;
    bool resolves;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true, true},
      {"127.9.8.7", true, true},
      {"0.0.0.0", true, true},
      {"localhost", true, true},
      {"10.1.2.3", true, false},
      {"", false, false},
      {"no such host.invalid", false, false},
  };
  for (const Case& c : cases) {
    in_addr address{};
    EXPECT_EQ(ResolveIPv4(c.host, &address), c.resolves) << c.host;
    if (c.resolves) {
      EXPECT_EQ(IsLoopbackOrAny(address), c.loopback) << c.host;
    }
  }
}

TEST(PeerUidTest, BothEndsOfALoopbackConnectionBelongToThisUser) {
  ConnectedPair pair;
  uid_t uid = 12345;
  ASSERT_TRUE(LoopbackPeerUid(pair.server, &uid));
  EXPECT_EQ(uid, getuid());
  // Reset so that the second lookup must write the id itself instead of passing on the first one's
  // result.
  uid = 12345;
  ASSERT_TRUE(LoopbackPeerUid(pair.client, &uid));
  EXPECT_EQ(uid, getuid());
}

TEST(PeerUidTest, ProcTableLineIsFoundByBothEnds) {
  const char* table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 1 1\n"
      "   1: 0100007F:D431 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  4242        0 2 1\n";
  sockaddr_in client{}, server{};
  client.sin_family = server.sin_family = AF_INET;
  client.sin_addr = server.sin_addr = LoopbackAddress();
  // The table writes ports in hexadecimal: D431 is 54321 and 1F90 is 8080. Row 1 runs from the
  // first to the second and carries user id 4242.
  client.sin_port = htons(0xD431);
  server.sin_port = htons(0x1F90);
  uid_t uid = 0;
  ASSERT_TRUE(FindUidInProcNetTcp(table, client, server, &uid));
  EXPECT_EQ(uid, 4242u);
  // Swapped, the local end is port 8080. Row 0 has that local port too, but its remote end is all
  // zeros, so neither row matches.
  EXPECT_FALSE(FindUidInProcNetTcp(table, server, client, &uid)) << "the ends must match in their order";
  client.sin_port = htons(0xD432);
  EXPECT_FALSE(FindUidInProcNetTcp(table, client, server, &uid));
}

}  // namespace
}  // namespace zr::net
