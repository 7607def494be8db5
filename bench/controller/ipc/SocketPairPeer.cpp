/*
 * A forked child answers requests with the same bytes each time, and both sides frame a message as
 * an 8-byte length followed by its payload. RoundTrip sends one request and blocks until the whole
 * answer is in. Closing the parent's socket is what stops the child: its next receive fails and
 * its loop ends.
 */
#include "SocketPairPeer.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace ipcbench {

namespace {

void SendAll(int socket, const void* bytes, std::uint64_t length) {
  const auto* next = static_cast<const std::uint8_t*>(bytes);
  while (length > 0) {
    const ssize_t sent = ::send(socket, next, length, 0);
    if (sent <= 0) throw std::runtime_error("send failed");
    next += sent;
    length -= static_cast<std::uint64_t>(sent);
  }
}

// One recv may bring only part of a message, so this loops; an error and a closed connection both
// give false.
bool ReceiveAll(int socket, void* bytes, std::uint64_t length) {
  auto* next = static_cast<std::uint8_t*>(bytes);
  while (length > 0) {
    const ssize_t received = ::recv(socket, next, length, 0);
    if (received <= 0) return false;
    next += received;
    length -= static_cast<std::uint64_t>(received);
  }
  return true;
}

void Send(int socket, std::span<const std::uint8_t> message) {
  const std::uint64_t length = message.size();
  SendAll(socket, &length, sizeof length);
  SendAll(socket, message.data(), length);
}

// The length, or none when the other side closed.
bool ReceiveLength(int socket, std::uint64_t& length) {
  return ReceiveAll(socket, &length, sizeof length);
}

[[noreturn]] void Answer(int socket, const std::vector<std::uint8_t>& answer) {
  std::vector<std::uint8_t> request(4096);
  std::uint64_t length = 0;
  while (ReceiveLength(socket, length) && length <= request.size() &&
         ReceiveAll(socket, request.data(), length)) {
    Send(socket, answer);
  }
  // _Exit skips the exit handlers and stdio buffers copied from the parent, whose pending output
  // could otherwise appear twice.
  std::_Exit(0);
}

}  // namespace

SocketPairPeer::SocketPairPeer(std::vector<std::uint8_t> answer) {
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) {
    throw std::runtime_error("socketpair failed");
  }
  child_ = ::fork();
  // The child drops its copy of the parent's end; with it open, it would never see the parent
  // close.
  if (child_ == 0) {
    ::close(sockets[0]);
    Answer(sockets[1], answer);
  }
  ::close(sockets[1]);
  socket_ = sockets[0];
}

// Closing comes first, or waitpid would block on a child still waiting for a request.
SocketPairPeer::~SocketPairPeer() {
  ::close(socket_);
  ::waitpid(child_, nullptr, 0);
}

std::uint64_t SocketPairPeer::RoundTrip(std::span<const std::uint8_t> request,
                                        std::span<std::uint8_t> answer) {
  Send(socket_, request);
  std::uint64_t length = 0;
  if (!ReceiveLength(socket_, length) || length > answer.size() ||
      !ReceiveAll(socket_, answer.data(), length)) {
    throw std::runtime_error("the peer gave no answer");
  }
  return length;
}

}  // namespace ipcbench
