/*
 * Collects what the callback gives by letting it write straight into the tail of the result's
 * string. Each turn grows the string by a piece, calls back, then cuts it to the count reported
 * before deciding whether to go on.
 */
#include "controls/richedit/StreamIn.h"

#include <algorithm>

#include "platform/WinError.h"

namespace platform::user32::richedit {

namespace {

constexpr std::size_t kPiece = 4096;

}  // namespace

StreamedBytes ReadStream(const EDITSTREAM& stream) {
  StreamedBytes read;
  for (;;) {
    // One byte beyond the cap tells a stream that goes on from one that
    // ends exactly there.
    const std::size_t wanted = std::min(kPiece, kMaxStreamBytes + 1 - read.bytes.size());
    const std::size_t held = read.bytes.size();
    // The room must exist before the call, since the callback writes into it. It is at least one
    // byte, as the loop goes on only while the size is within the cap.
    read.bytes.resize(held + wanted);
    LONG given = 0;
    const DWORD result = stream.pfnCallback(
        stream.dwCookie, reinterpret_cast<LPBYTE>(read.bytes.data() + held),
        static_cast<LONG>(wanted), &given);
    const bool sane = given >= 0 && static_cast<std::size_t>(given) <= wanted;
    read.bytes.resize(held + (sane ? static_cast<std::size_t>(given) : 0));
    // Checked after the cut, so bytes given along with a failure are kept.
    if (result != 0) {
      read.error = result;
      break;
    }
    if (!sane) {
      read.error = ERROR_INVALID_PARAMETER;
      break;
    }
    if (given == 0) break;
    if (read.bytes.size() > kMaxStreamBytes) {
      read.bytes.resize(kMaxStreamBytes);
      read.error = ERROR_MORE_DATA;
      break;
    }
  }
  return read;
}

}  // namespace platform::user32::richedit
