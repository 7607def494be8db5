// The peer of the transport benchmark: the same request and answer bytes
// carried over a Unix-domain socket pair to a child process, each message
// framed by its u64 length.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ipcbench {

class SocketPairPeer {
 public:
  // Forks a child that answers every request with `answer`.
  explicit SocketPairPeer(std::vector<std::uint8_t> answer);
  ~SocketPairPeer();
  SocketPairPeer(const SocketPairPeer&) = delete;
  SocketPairPeer& operator=(const SocketPairPeer&) = delete;

  // Sends the request and receives the answer into `answer`, which must
  // hold it; returns the answer's length.
  std::uint64_t RoundTrip(std::span<const std::uint8_t> request, std::span<std::uint8_t> answer);

 private:
  int socket_ = -1;
  pid_t child_ = -1;
};

}  // namespace ipcbench
