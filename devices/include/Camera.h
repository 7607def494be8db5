// Cameras: the objects that camera modules serve, and the camera manager
// that lists them.
//
// The manager is initialised and uninitialised with reference counts; the
// cameras exist from the first CameraManInitialize to the last
// CameraManUninitialize and belong to the manager: callers never free them.
//
// Parameters are read and set with the core's object parameter functions
// (NParameters.h) by the ids below, each with the C type of its value, its
// range and its default. AutomaticSettings, Gain and Exposure (and their
// limits) live in the camera's module, which gives their defaults and
// keeps their ranges; the library checks none of them. While a camera
// captures, only the two mirrors, AutomaticSettings, Gain and Exposure may
// be set. The strings are exchanged through an NWChar* variable (a get
// gives a new string to free with NFree, NULL when unset; a set copies the
// string, NULL clears it); the library keeps them for modules that use
// them.
#pragma once

#include "NImage.h"
#include "SensorHubDefs.h"

typedef HNObject HCamera;

#define CAMERA_PARAMETER_MIRROR_HORIZONTAL 10200  // NBool, default 0
#define CAMERA_PARAMETER_MIRROR_VERTICAL 10201  // NBool, default 0
#define CAMERA_PARAMETER_AUTOMATIC_SETTINGS 10301  // NBool, default the module's
#define CAMERA_PARAMETER_GAIN 10410  // NInt GainMin..GainMax as the module keeps them, default the module's
#define CAMERA_PARAMETER_GAIN_MIN 10411  // NInt, read only
#define CAMERA_PARAMETER_GAIN_MAX 10412  // NInt, read only
#define CAMERA_PARAMETER_EXPOSURE 10420  // NInt ExposureMin..ExposureMax as the module keeps them, default the module's
#define CAMERA_PARAMETER_EXPOSURE_MIN 10421  // NInt, read only
#define CAMERA_PARAMETER_EXPOSURE_MAX 10422  // NInt, read only
#define CAMERA_PARAMETER_IP_USER_NAME 10501  // string, default NULL
#define CAMERA_PARAMETER_IP_PASSWORD 10502  // string, default NULL
#define CAMERA_PARAMETER_IP_CHANNEL_ID 10503  // string, default NULL
#define CAMERA_PARAMETER_IP_CHANNEL_NAME 10504  // string, default NULL
#define CAMERA_PARAMETER_VIDEO_FILE_NAME 10601  // string, default NULL
#define CAMERA_PARAMETER_VIDEO_DROP_FRAMES 10602  // NBool, default 1

NSH_API HNType N_STDCALL CameraTypeOf(void);

// The id with its terminator; the result is the id's length in characters.
// The buffer carries no size: query the length first with a NULL buffer and
// pass a buffer of length + 1 characters (for the A form, bytes of UTF-8,
// queried the same way).
NSH_API NInt N_STDCALL CameraGetIdW(HCamera hCamera, NWChar* szValue);
NSH_API NInt N_STDCALL CameraGetIdA(HCamera hCamera, NAChar* szValue);
// The number of formats; with an array, all of them are copied into it
// first. The array carries no size: query the count with NULL first.
NSH_API NInt N_STDCALL CameraGetVideoFormats(HCamera hCamera, VideoFormat* arVideoFormats);
NSH_API NResult N_STDCALL CameraGetVideoFormat(HCamera hCamera, VideoFormat* pVideoFormat);
// Only one of the listed formats, and only while the camera is stopped.
NSH_API NResult N_STDCALL CameraSetVideoFormat(HCamera hCamera, const VideoFormat* pVideoFormat);
NSH_API NResult N_STDCALL CameraIsCapturing(HCamera hCamera, NBool* pValue);
NSH_API NResult N_STDCALL CameraStartCapturing(HCamera hCamera);
NSH_API NResult N_STDCALL CameraStopCapturing(HCamera hCamera);
// A new image of the current frame, which the caller frees; NULL when the
// module had none. Mirrored as the mirror parameters say, left-right first.
// The call waits for a frame newer than the one it last returned: called
// faster than the camera's frame rate, it takes up to a frame's period
// (1 / frame rate) and so paces its caller to the camera; called slower,
// it returns the latest frame at once. The toolkit's camera module tries
// 100 times, 100 ms apart, before it gives up on a camera that sends no
// frame (-1 "Failed to retrieve a frame after 100 tries").
NSH_API NResult N_STDCALL CameraGetCurrentFrame(HCamera hCamera, HNImage* pHImage);

NSH_API NResult N_STDCALL CameraManInitialize(void);
NSH_API void N_STDCALL CameraManUninitialize(void);
NSH_API NResult N_STDCALL CameraManGetCameraCount(NInt* pValue);
NSH_API NResult N_STDCALL CameraManGetCamera(NInt index, HCamera* pHCamera);
// NULL and 0 when no camera has the id (compared case by case).
NSH_API NResult N_STDCALL CameraManGetCameraByIdW(const NWChar* szId, HCamera* pHCamera);
NSH_API NResult N_STDCALL CameraManGetCameraByIdA(const NAChar* szId, HCamera* pHCamera);
