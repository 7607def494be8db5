// Both capture pages as the scripted camera feeds them: first without a
// frame, then a 640 x 480 frame with a face whose quality is good (green)
// or poor (red), with liveness detection off and on.
#include <string>

#include "controller/FaceCaptureControl.h"
#include "controller/ServicePictures.h"
#include "fakepages/ScriptedCapture.h"
#include "shots/PageRun.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"

namespace uigallery {

void ShootCapturePages(Gallery& gallery, const Variant& variant) {
  const zandrel::SharedBitmap frame =
      zandrel::BitmapOfPicture(fakepages::CameraFrameBytes(640, 480));
  const struct {
    const char* name;
    const char* caption;
    zandrel::FaceDetectionData face;
    bool liveness;
  } shots[] = {
      {"green", "a good face (green), liveness off", fakepages::FaceAt(220, 100, 200, 240, 60, 60), false},
      {"red", "a poor face (red), liveness off", fakepages::FaceAt(220, 100, 200, 240, 60, 80), false},
      {"green_liveness", "a good face (green), liveness on", fakepages::FaceAt(220, 100, 200, 240, 60, 60), true},
      {"red_liveness", "a poor face (red), liveness on", fakepages::FaceAt(220, 100, 200, 240, 60, 80), true},
  };
  const struct {
    const char* name;
    const char* caption;
    bool enrolment;
  } kinds[] = {{"capture_identification", "Face logon capture", false},
               {"capture_enrolment", "Face registration capture", true}};

  for (const auto& kind : kinds) {
    GalleryController app;
    zandrel::LogonUIProvider& pages = *app.GetLogonUIProvider();
    const auto page = app.HoldPage(kind.enrolment ? pages.CreateFaceEnrollment(&app)
                                                  : pages.CreateFaceIdentification(&app));
    // The pictures are set by hand, so the page's own capture timer must not
    // replace them with the camera's next frame.
    Steps steps{[&] {
                  page->StopCaptureTimer();
                  page->ResetCameraList();
                  page->AddCameraNames(2);
                  page->SelectCamera(0);
                  page->EnableCameraList();
                },
                [&] {
                  gallery.Shoot(variant, std::string(kind.name) + "_no_frame",
                                std::string(kind.caption) + ": no frame yet");
                }};
    for (const auto& shot : shots) {
      steps.push_back([&] {
        page->SetPicture(shot.face, frame, shot.liveness);
        // What the controller's capture tick does beside the picture, by
        // the controller's own rule.
        if (!kind.enrolment) return;
        if (zandrel::EnrolmentStartAllowed(shot.face)) {
          page->EnableOK();
        } else {
          page->DisableOK();
        }
      });
      steps.push_back([&] {
        gallery.Shoot(variant, std::string(kind.name) + "_" + shot.name,
                      std::string(kind.caption) + ": " + shot.caption);
      });
    }
    RunPage(*page, std::move(steps));
  }
}

}  // namespace uigallery
