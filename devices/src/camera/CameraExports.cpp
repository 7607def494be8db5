// The Camera exports: identity, video formats, capture and frames.
#include <algorithm>

#include "Camera.h"
#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"
#include "NStrings.h"
#include "camera/CameraType.h"
#include "info/Texts.h"

using sensorhub::AsCamera;
using sensorhub::ModuleFailed;

namespace {

// Runs a callback that takes only the handle. A failure goes through ModuleFailed, so an error
// record exists when the caller sees the code; every other result collapses to N_OK.
NResult CallModule(CameraProc callback, HCamera hCamera) {
  const NResult result = callback(hCamera);
  return NFailed(result) ? ModuleFailed(result) : N_OK;
}

// Compares the raw bytes of the two structs, so everything in VideoFormat counts, not just width,
// height and frameRate. A format copied unchanged from CameraGetVideoFormats matches its list
// entry.
bool SameBytes(const VideoFormat& a, const VideoFormat& b) {
  NInt order = 0;
  NCompare(&a, &b, sizeof(VideoFormat), &order);
  return order == 0;
}

}  // namespace

HNType CameraTypeOf(void) { return &sensorhub::CameraType(); }

NInt CameraGetIdW(HCamera hCamera, NWChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  return NStrCopyW(AsCamera(hCamera).id, szValue);
}

NInt CameraGetIdA(HCamera hCamera, NAChar* szValue) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  return NStrW2ADst(AsCamera(hCamera).id, szValue);
}

// Returns the number of formats, and with a null array does nothing else. Callers ask for the
// count first, then pass an array of at least that many entries, since no capacity is taken and
// the whole list is copied.
NInt CameraGetVideoFormats(HCamera hCamera, VideoFormat* arVideoFormats) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  const NList<VideoFormat>& formats = AsCamera(hCamera).VideoFormats;
  if (arVideoFormats != nullptr && formats.Count > 0) {
    std::copy_n(formats.Items, formats.Count, arVideoFormats);
  }
  return formats.Count;
}

NResult CameraGetVideoFormat(HCamera hCamera, VideoFormat* pVideoFormat) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  N_CHECK_NOT_NULL(pVideoFormat);
  CameraRecord& camera = AsCamera(hCamera);
  // The callback is given only the handle, so a module can report a format only by way of the
  // record; that is why currentFormat is read after the call. Without a callback the stored format
  // is returned as it is.
  if (camera.callbacks.GetVideoFormat != nullptr) {
    N_CHECK(CallModule(camera.callbacks.GetVideoFormat, hCamera));
  }
  *pVideoFormat = camera.currentFormat;
  return N_OK;
}

NResult CameraSetVideoFormat(HCamera hCamera, const VideoFormat* pVideoFormat) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  N_CHECK_NOT_NULL(pVideoFormat);
  CameraRecord& camera = AsCamera(hCamera);
  if (camera.capturing) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kFormatWhileCapturing);
  }
  const NList<VideoFormat>& formats = camera.VideoFormats;
  // On an empty list none_of is true, so a camera that lists no formats refuses every format.
  if (std::none_of(formats.Items, formats.Items + formats.Count,
                   [&](const VideoFormat& format) { return SameBytes(format, *pVideoFormat); })) {
    return nbase::Fail(N_E_NOT_SUPPORTED, sensorhub::text::kFormatNotListed);
  }
  const VideoFormat& current = camera.currentFormat;
  // Selecting the format already in use, say 640 x 480 at the same frame rate, ends here and the
  // module is not called.
  if (current.width == pVideoFormat->width && current.height == pVideoFormat->height &&
      current.frameRate == pVideoFormat->frameRate) {
    return N_OK;
  }
  // Stored before the call because the callback receives only the handle and has to find the
  // requested format in the record.
  camera.currentFormat = *pVideoFormat;
  if (camera.callbacks.SetVideoFormat != nullptr) {
    N_CHECK(CallModule(camera.callbacks.SetVideoFormat, hCamera));
  }
  return N_OK;
}

NResult CameraIsCapturing(HCamera hCamera, NBool* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  N_CHECK_NOT_NULL(pValue);
  *pValue = AsCamera(hCamera).capturing != 0 ? NTrue : NFalse;
  return N_OK;
}

NResult CameraStartCapturing(HCamera hCamera) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  CameraRecord& camera = AsCamera(hCamera);
  if (camera.capturing) return nbase::Fail(N_E_INVALID_OPERATION);
  if (camera.callbacks.StartCapturing == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  N_CHECK(CallModule(camera.callbacks.StartCapturing, hCamera));
  // Set only after the module has started, so a failed start leaves the camera stopped and it can
  // be started again.
  camera.capturing = NTrue;
  return N_OK;
}

NResult CameraStopCapturing(HCamera hCamera) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  CameraRecord& camera = AsCamera(hCamera);
  // Checked before the flag: a module without this callback gives N_E_NOT_IMPLEMENTED even when
  // the camera is idle, while an idle camera with one gives N_OK.
  if (camera.callbacks.StopCapturing == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  if (!camera.capturing) return N_OK;
  // The flag goes first: a camera whose module fails to stop is not used as
  // capturing again.
  camera.capturing = NFalse;
  return CallModule(camera.callbacks.StopCapturing, hCamera);
}

NResult CameraGetCurrentFrame(HCamera hCamera, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hCamera, CameraTypeOf());
  N_CHECK_NOT_NULL(pHImage);
  CameraRecord& camera = AsCamera(hCamera);
  if (camera.callbacks.GetCurrentFrame == nullptr) return nbase::Fail(N_E_NOT_IMPLEMENTED);
  if (!camera.capturing) {
    return nbase::Fail(N_E_INVALID_OPERATION, sensorhub::text::kCapturingNotStarted);
  }
  const NResult result = camera.callbacks.GetCurrentFrame(hCamera, pHImage, NImageCreateFromData);
  if (NFailed(result)) return ModuleFailed(result);
  // A module may succeed without delivering an image. The caller then gets N_OK with a null handle
  // and must test for it.
  if (*pHImage == nullptr) return N_OK;
  // The flips work on the image the module just made. With both flags set they add up to a half
  // turn: in a 640 x 480 frame, pixel (0, 0) ends at (639, 479).
  if (camera.MirrorHorizontal) N_CHECK(NImageFlipHorizontally(*pHImage));
  if (camera.MirrorVertical) N_CHECK(NImageFlipVertically(*pHImage));
  return N_OK;
}
