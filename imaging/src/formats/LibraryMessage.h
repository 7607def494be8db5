// A codec library's own message (seven-bit text) as wide text for the error
// record, where it says what was wrong with the data.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nraster {

class LibraryMessage {
 public:
  // Longer messages are cut; a byte above seven bits shows as '?'.
  static constexpr std::size_t kMaxLength = 255;

  explicit LibraryMessage(const char* message) {
    std::size_t length = 0;
    for (; message[length] != '\0' && length < kMaxLength; ++length) {
      const auto byte = static_cast<unsigned char>(message[length]);
      text_[length] = byte < 0x80 ? byte : u'?';
    }
    text_[length] = u'\0';
  }

  const NWChar* get() const { return text_; }
  bool empty() const { return text_[0] == u'\0'; }

 private:
  NWChar text_[kMaxLength + 1];
};

}  // namespace nraster
