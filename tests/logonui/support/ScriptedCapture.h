// The page tests' controller with the scripted camera (fakepages/ScriptedCapture.h).
#pragma once

#include "fakepages/MockEngine.h"
#include "fakepages/ScriptedCapture.h"
#include "logonui/support/CatalogueAppController.h"

namespace logonuitest {

using fakepages::CameraFailure;
using fakepages::CameraFrameBytes;
using fakepages::FaceAt;
using fakepages::ScriptedCapture;
using fakepages::ServiceFailure;

// The catalogue controller with the scripted camera and an engine whose
// answers a test sets (it recognises nobody unless told).
class CaptureAppController : public CatalogueAppController {
 public:
  zandrel::FaceCaptureControl* GetFaceCaptureControl() override { return &capture; }
  zandrel::WinLogonEngine* GetEngine() override { return &engine; }

  ScriptedCapture capture;
  ::testing::NiceMock<fakepages::MockEngine> engine;
};

}  // namespace logonuitest
