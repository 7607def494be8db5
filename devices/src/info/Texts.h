// Every message text of the device library, in one table.
#pragma once

#include "NDefs.h"

namespace sensorhub::text {

// Module search and loading.
inline constexpr const NWChar* kSplitModulesPath = u"Failed to split modules path";
inline constexpr const NWChar* kAppendModulesPath = u"Failed to append modules path";
inline constexpr const NWChar* kAppendSearchPattern = u"Failed to append search pattern";
inline constexpr const NWChar* kMakeModulesPath = u"Failed to make modules path";
// GetCurrentDirectory reports a short buffer by returning the size it needs, terminator included,
// and not by returning zero. A path of 10 characters needs 11, so a result larger than the buffer
// means this case.
inline constexpr const NWChar* kCurrentDirectoryBuffer =
    u"Buffer is too small for GetCurrentDirectory";
// GetFullPathName signals a short buffer in the same way, so a nonzero result alone does not mean
// success.
inline constexpr const NWChar* kFullPathNameBuffer = u"Buffer is too small for GetFullPathName";
inline constexpr const NWChar* kChangeToModulesDirectory =
    u"Failed to change path to modules directory";
inline constexpr const NWChar* kMakeModulePath = u"Failed to make module path";
inline constexpr const NWChar* kLoadModule = u"Failed to load module";
inline constexpr const NWChar* kInitializeModule = u"Failed to initialize module";

// Managers.
inline constexpr const NWChar* kCameraManNotInitialized = u"CameraMan is not initialized";
inline constexpr const NWChar* kIrisCameraManNotInitialized = u"IrisCameraMan is not initialized";
inline constexpr const NWChar* kFPScannerManNotInitialized = u"FPScannerMan is not initialized";

// Scanners.
inline constexpr const NWChar* kRetrieveDeviceCount = u"Failed to retrieve device count";
inline constexpr const NWChar* kEnumerateDeviceIds = u"Failed to enumerate device ids";
inline constexpr const NWChar* kSetSystemCallback = u"Failed to set system callback";
inline constexpr const NWChar* kUninitializeInCallback =
    u"FPScannerMan cannot be uninitialized from within its callbacks";
inline constexpr const NWChar* kManagerInTransition =
    u"FPScannerMan is being initialized or uninitialized on another thread";
inline constexpr const NWChar* kStopInScannerCallback =
    u"Cannot stop capturing from within a scanner's callback";
inline constexpr const NWChar* kScannerOfEarlierRound =
    u"hScanner belongs to an earlier initialization of FPScannerMan";
// Debugger output: a format with the numbers of FPScanners, scanner objects
// and modules kept.
inline constexpr const char* kCallsStillInFlight =
    "SensorHub: scanner calls still in flight when the wait ran out; uninitialising all "
    "the same, but keeping %zu FPScanners, %zu scanner objects and %zu modules (never freed) "
    "for them\n";

// Cameras.
inline constexpr const NWChar* kFormatWhileCapturing =
    u"Cannot change camera video format while capturing";
// Given with N_E_NOT_SUPPORTED when no listed format equals the requested one byte for byte, which
// includes a camera with an empty list.
inline constexpr const NWChar* kFormatNotListed =
    u"Selecting a video format that is not present in available video formats is not supported";
// Given when a frame is requested from an idle camera whose module does have a frame callback;
// without the callback the error is N_E_NOT_IMPLEMENTED.
inline constexpr const NWChar* kCapturingNotStarted = u"Capturing is not started";
// Does not apply to the mirrors, automatic settings, gain and exposure, which CameraCanModify lets
// through during capture.
inline constexpr const NWChar* kCameraSetWhileCapturing =
    u"Cannot set parameter while camera is capturing";
// Refers to the destination camera; a capturing source does not cause it.
inline constexpr const NWChar* kCameraCopyWhileCapturing =
    u"Cannot copy parameters while camera is capturing";

// Iris cameras.
inline constexpr const NWChar* kCallbackNotSet = u"IrisesAcquiredCallback is not set";
// Given when IrisCameraStartCapturing is called on a camera that is already capturing.
inline constexpr const NWChar* kDeviceAlreadyCapturing = u"Device is already capturing";
// Given by IrisCameraGetImages, not by a second start: a synchronous request is refused while
// capture is running.
inline constexpr const NWChar* kIrisCameraAlreadyCapturing = u"Iris camera is already capturing";
inline constexpr const NWChar* kIrisSetWhileCapturing =
    u"Cannot set parameter while iris camera is capturing";
inline constexpr const NWChar* kIrisCopyWhileCapturing =
    u"Cannot copy parameters while iris camera is capturing";

}  // namespace sensorhub::text
