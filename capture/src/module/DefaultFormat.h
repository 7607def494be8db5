// The rule that picks a camera's default video format while its formats are
// listed: 640 x 480 wins outright; until it comes, the largest area wins,
// and an equal area with a higher rate takes the whole format.
#pragma once

#include "SensorHubDefs.h"

namespace capture::module {

class DefaultFormatChooser {
 public:
  // Offers one listed format, in list order.
  void Offer(const VideoFormat& format);
  bool Chosen() const { return chosen_; }
  const VideoFormat& Current() const { return current_; }

 private:
  VideoFormat current_{-1, -1, -1.0f};
  bool chosen_ = false;
};

}  // namespace capture::module
