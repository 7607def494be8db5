/*
 * Adds a closing step after the caller's, so that the modal run ends.
 */
#include "shots/PageRun.h"

namespace uigallery {

void RunPage(zandrel::LogonUIDialog& page, Steps steps) {
  steps.push_back([&page] { page.Close(); });
  const logonuitest::ModalScript script(std::move(steps));
  page.RunModal();
}

}  // namespace uigallery
