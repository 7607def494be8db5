// A camera frame scaled to the view's width, cut or centred vertically, with
// the detected face framed and the eyes joined in green when the face is
// usable for enrolment and red otherwise, and a text under the frame.
#pragma once

#include <string>

#include "controller/FaceCaptureControl.h"
#include "platform/WinGdi.h"

namespace zandrel {

// Draws nothing for a handle that is no bitmap or a frame without pixels.
// The record comes from another process: its positions are scaled in double
// precision and held near the view before they become pixels.
void DrawFacePicture(const FaceDetectionData& face, HDC dc, HBITMAP picture, int left, int top,
                     int right, int bottom, const std::wstring& text);

}  // namespace zandrel
