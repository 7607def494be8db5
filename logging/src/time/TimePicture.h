// Expands a regional time picture ("h:mm:ss tt", "HH:mm:ss", ...) with the
// milliseconds after the seconds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/WinTime.h"

namespace logging {

struct TimeMarkers {
  std::string_view am;
  std::string_view pm;
};

// Field letters: H (24-hour hour), h (12-hour hour), m (minute), s (second,
// then "." and three digits of milliseconds) and t (the first character of
// the AM/PM marker; tt the whole marker; nothing when showMarker is false).
// A doubled letter gives two digits. Other characters are copied; a field
// letter directly followed by a different one is dropped. The text grows with
// the picture, so a picture of any length is expanded safely.
std::string ExpandTimePicture(std::string_view picture, const SYSTEMTIME& time,
                              const TimeMarkers& markers, bool showMarker);

// The same text written into a caller's buffer, as much of it as fits, with
// no terminator; returns the length of the whole text. The record path uses
// it so that a record allocates nothing.
std::size_t ExpandTimePictureInto(std::string_view picture, const SYSTEMTIME& time,
                                  const TimeMarkers& markers, bool showMarker, char* buffer,
                                  std::size_t capacity);

}  // namespace logging
