// How the gallery shows a page: modally, its steps run one per timer tick
// inside its loop (so it has painted before a picture is taken), and closed
// after the last step.
#pragma once

#include <vector>

#include "controller/pages/LogonUIWindow.h"
#include "logonui/support/ModalScript.h"

namespace uigallery {

using Steps = std::vector<logonuitest::ModalScript::Step>;

void RunPage(zandrel::LogonUIDialog& page, Steps steps);

}  // namespace uigallery
