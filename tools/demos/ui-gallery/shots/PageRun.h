// How the gallery shows a page: modally, its steps run one per timer tick
// inside its loop (so it has painted before a picture is taken), and closed
// after the last step. Throws std::runtime_error when the page closed before
// every step ran.
#pragma once

#include <vector>

#include "controller/pages/LogonUIWindow.h"
#include "ui/StepScript.h"

namespace uigallery {

using Steps = std::vector<platform::ui::StepScript::Step>;

void RunPage(zandrel::LogonUIDialog& page, Steps steps);

}  // namespace uigallery
