// The peer's minutia count on the same print: libfprint's detector, run on
// the grey pixels as given. Only the tool links the peer.
#pragma once

#include <cstdint>

namespace fingerminutiae {

// -1 when the peer is not built in or fails on the print.
int PeerMinutiaCount(const std::uint8_t* gray, int width, int height);

}  // namespace fingerminutiae
