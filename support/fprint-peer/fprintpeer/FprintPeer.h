// The peer's minutia count on the same print: libfprint's detector, run on
// the grey pixels as given. Only tools and benchmarks link the peer.
#pragma once

#include <cstdint>
#include <vector>

namespace fprintpeer {

struct PeerMinutia {
  int x;
  int y;
};

// The peer's minutia positions (its public interface gives no more); false
// when it fails on the print.
bool PeerMinutiae(const std::uint8_t* gray, int width, int height, std::vector<PeerMinutia>* minutiae);

// -1 when the peer is not built in or fails on the print.
int PeerMinutiaCount(const std::uint8_t* gray, int width, int height);

}  // namespace fprintpeer
