// Both capture pages as the camera feeds them: first without a frame, then
// a 640 x 480 frame with the face at a good distance (green) or too near
// (red), with liveness detection off and on.
#include <string>

#include "controller/FaceCaptureControl.h"
#include "shots/PageRun.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"

namespace uigallery {

void ShootCapturePages(Gallery& gallery, const Variant& variant, const GalleryFaces& faces) {
  const struct {
    const char* name;
    const char* caption;
    const CameraShot& camera;
    bool liveness;
  } shots[] = {
      {"green", "a face at a good distance (green), liveness off", faces.GoodDistance(), false},
      {"red", "a face too near (red), liveness off", faces.TooNear(), false},
      {"green_liveness", "a face at a good distance (green), liveness on", faces.GoodDistance(), true},
      {"red_liveness", "a face too near (red), liveness on", faces.TooNear(), true},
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
        page->SetPicture(shot.camera.face, shot.camera.frame, shot.liveness);
        // What the controller's capture tick does beside the picture, by
        // the controller's own rule.
        if (!kind.enrolment) return;
        if (zandrel::EnrolmentStartAllowed(shot.camera.face)) {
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
