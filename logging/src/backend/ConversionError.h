// The failure to convert a log line to UTF-16; the back-end's guard turns it
// into kLogGeneralException.
#pragma once

#include <stdexcept>

namespace stlsoft {

class conversion_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace stlsoft
