// How the library and its objects describe themselves: the name, version
// and entries of their enumerators.
#pragma once

#include <array>

namespace capture {

inline constexpr const char* kLibraryVersion = "2.0";

inline constexpr const char* kLibraryName = "framepump2.dll";
inline constexpr std::array<const char*, 2> kLibraryClasses{"Capturer2", "VideoGrabber2"};

inline constexpr const char* kCapturerName = "ICapturer2";
inline constexpr std::array<const char*, 1> kCapturerInterfaces{"ICapturer2"};

}  // namespace capture
