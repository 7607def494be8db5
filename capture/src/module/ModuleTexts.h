// The camera module's failure texts.
#pragma once

#include "NDefs.h"

namespace capture::module::texts {

inline constexpr const NWChar* kNoDefaultFormat = u"Failed to select default video format";
inline constexpr const NWChar* kCouldNotCreateCapturer = u"Could not create capturer";
inline constexpr const NWChar* kCouldNotStartCapturer = u"Could not start capturer";
// The 100 repeats kFrameTries in CameraCallbacks.cpp, so change both together. The text is also
// used when waiting ends early on another status.
inline constexpr const NWChar* kNoFrameAfterTries = u"Failed to retrieve a frame after 100 tries";
inline constexpr const NWChar* kFatalFrameError = u"Some fatal error retrieving captured frame";
inline constexpr const NWChar* kCouldNotGetQuality = u"Could not get quality props";
inline constexpr const NWChar* kCouldNotSetQuality = u"Could not set quality props";
inline constexpr const NWChar* kMustBeCapturing =
    u"Camera must be capturing in order to perform this operation";
// "Camera file <file> left out: <what is wrong>".
inline constexpr const NWChar* kCameraFile = u"Camera file ";
// The spaces at both ends are part of the message, because ReportUnusableCameraFiles joins the
// pieces without adding separators.
inline constexpr const NWChar* kLeftOut = u" left out: ";

}  // namespace capture::module::texts
