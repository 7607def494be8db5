// The keys and fixed values of NISTCOM comments.
#pragma once

#include <string_view>

namespace nraster::nistcom {

// FetListSet matches names exactly, case included. The builders set this key first as 0 and
// overwrite it in place with the final count, which therefore includes this entry.
constexpr std::string_view kNistCom = "NIST_COM";
constexpr std::string_view kPixWidth = "PIX_WIDTH";
constexpr std::string_view kPixHeight = "PIX_HEIGHT";
constexpr std::string_view kPixDepth = "PIX_DEPTH";
constexpr std::string_view kPpi = "PPI";
constexpr std::string_view kLossy = "LOSSY";
constexpr std::string_view kColorSpace = "COLORSPACE";
// A JPEGL list holds this, HV_FACTORS and INTERLEAVE for several components, or COLORSPACE instead
// for one.
constexpr std::string_view kNumComponents = "NUM_COMPONENTS";
constexpr std::string_view kHvFactors = "HV_FACTORS";
constexpr std::string_view kInterleave = "INTERLEAVE";
constexpr std::string_view kCompression = "COMPRESSION";
constexpr std::string_view kJpeglPredict = "JPEGL_PREDICT";
constexpr std::string_view kWsqBitRate = "WSQ_BITRATE";

constexpr std::string_view kGray = "GRAY";
constexpr std::string_view kJpegl = "JPEGL";
constexpr std::string_view kWsq = "WSQ";

}  // namespace nraster::nistcom
