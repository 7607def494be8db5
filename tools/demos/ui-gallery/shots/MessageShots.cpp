// The information pages as the controller shows its messages: the message
// pages 181, 182, 183 and 221, the error page (218) for a failure the
// catalogue does not know, the help opened over a message page (and its
// text scrolled to the end), and the not-recognised page with each of its
// help topics.
#include <string>
#include <vector>

#include "messages/ShowCatalogueMessage.h"
#include "platform/WinUserControls.h"
#include "shots/Shots.h"
#include "stage/GalleryController.h"
#include "ui/StepScript.h"
#include "ui/UiDriver.h"

namespace uigallery {

namespace {

using platform::ui::ClickControl;
using platform::ui::NewestPage;
using platform::ui::StepScript;

// The button on message page 183 that opens the help page.
constexpr int kHelpButton = 1057;
// The help page's rich edit.
constexpr int kHelpText = 4677;
// Far more wheel than any help text needs to reach its end.
constexpr int kNotchesToTheEnd = 100;

// Runs the steps inside the loop of the page that ShowCatalogueMessage opens. The script has to
// exist before that call, which comes back only when the page is done; ExpectDone then checks that
// every step had its turn. Unlike RunPage, this adds no closing step, so the steps themselves must
// end the page.
void Show(GalleryController& app, const zandrel::Message& message,
          std::vector<StepScript::Step> steps) {
  const StepScript script(std::move(steps));
  zandrel::ShowCatalogueMessage(message, &app);
  script.ExpectDone("a message page");
}

void ShootMessages(Gallery& gallery, const Variant& variant,
                   GalleryController& app) {
  const struct {
    const char* name;
    const char* picture;
    const char* caption;
  } messages[] = {
      {"LogonInfo_CongratulateFaceProfileEnrolled", "message_181",
       "Message page 181: the face profile is registered"},
      {"Exception::LogonException::TemplateStoreCorruptedAndReset", "message_182",
       "Message page 182: the template store was reset"},
      {"Exception::LogonException::FaceEnrollmentCaptureTimeout", "message_183",
       "Message page 183 with its help button: the registration timed out"},
      {"LogonInfo_RunManagerFromStartMenu", "message_221",
       "Message page 221: run the manager from the start menu"},
      {"Exception::LogonException::SomethingNew", "error_218",
       "Error page 218: a failure the catalogue does not know, with its text"},
  };
  for (const auto& shown : messages) {
    zandrel::Message message{std::string_view(shown.name)};
    // Each of the five messages gets the text, though only the caption of the error page promises
    // to show it.
    message.SetValue(L"Text", L"The camera stopped.");
    Show(app, message, {[&] {
                          gallery.Shoot(variant, shown.picture, shown.caption);
                          // Ends the page, so that Show returns and the loop can go on to the next
                          // message.
                          ClickControl(NewestPage(), IDOK);
                        }});
  }
}

void ShootHelpOverAPage(Gallery& gallery, const Variant& variant,
                        GalleryController& app) {
  // Each step asks for NewestPage again because the answer changes: the first step finds the
  // message page, the later ones the help page that its click opened.
  Show(app, zandrel::Message("Exception::LogonException::FaceEnrollmentCaptureTimeout"),
       {[] { ClickControl(NewestPage(), kHelpButton); },
        [&] {
          // Taken before the wheel turns, so it shows the start of the text; the scrolled text
          // waits for the next step, when it has been painted. The wheel's distance travels as a
          // signed 16-bit value: -100 * 120 = -12000 fits, and 273 notches would be the limit.
          gallery.Shoot(variant, "help_over_message_183",
                        "Help page 212 opened from message page 183, at its corner");
          // The wheel turned over the help text.
          SendMessageW(platform::ui::FindById(NewestPage(), kHelpText), WM_MOUSEWHEEL,
                       MAKEWPARAM(0, -kNotchesToTheEnd * WHEEL_DELTA), 0);
        },
        [&] {
          gallery.Shoot(variant, "help_over_message_183_end",
                        "Help page 212 with its text scrolled to the end");
          ClickControl(NewestPage(), IDOK);
        }});
}

void ShootNotRecognised(Gallery& gallery, const Variant& variant,
                        GalleryController& app) {
  const struct {
    int button;
    const char* name;
    const char* topic;
    const char* note;
  } topics[] = {{1022, "registered", "not registered", ""},
                {1023, "light", "light", ""},
                {1024, "sharpness", "sharpness", ""},
                {1025, "keep_still", "keep still", ", the longest text in both languages"},
                {1026, "sensitivity", "sensitivity", ""}};
  // One page stays open for all the topics: the opening picture, a click and a picture for each of
  // the five, and the closing click make 1 + 10 + 1 = 12 steps.
  std::vector<StepScript::Step> steps{[&] {
    gallery.Shoot(variant, "not_recognised", "Not recognised: the page as it opens");
  }};
  // The steps run only in Show, after this loop has ended. They may still use topic because it
  // refers to an element of topics, which lives until the function returns; a copy made for each
  // pass would be gone by then. Click and picture are separate steps so that the page can paint
  // the topic in between.
  for (const auto& topic : topics) {
    steps.push_back([&] { ClickControl(NewestPage(), topic.button); });
    steps.push_back([&] {
      gallery.Shoot(variant, std::string("not_recognised_") + topic.name,
                    std::string("Not recognised: the help topic \"") + topic.topic + "\"" +
                        topic.note);
    });
  }
  // Has to be the last step, since the topics before it need the page open.
  steps.push_back([] { ClickControl(NewestPage(), IDOK); });
  Show(app, zandrel::Message("Exception::LogonException::FaceRecognitionCaptureTimeout"),
       std::move(steps));
}

}  // namespace

void ShootMessagePages(Gallery& gallery, const Variant& variant) {
  GalleryController app;
  ShootMessages(gallery, variant, app);
  ShootHelpOverAPage(gallery, variant, app);
  ShootNotRecognised(gallery, variant, app);
}

}  // namespace uigallery
