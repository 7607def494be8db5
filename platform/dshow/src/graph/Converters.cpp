/*
 * Returns a span over a table of names and factory functions, whose static storage keeps the span
 * valid after the call.
 */
#include "src/graph/Converters.h"

#include "src/filters/RgbConverter.h"

namespace platform::dshow {

std::span<const ConverterClass> Converters() {
  static constexpr ConverterClass kConverters[] = {
      {L"YUY2 converter", &CreateYuy2Converter},
      {L"RGB32 converter", &CreateRgb32Converter},
      {L"MJPG converter", &CreateMjpgConverter},
  };
  return kConverters;
}

}  // namespace platform::dshow
