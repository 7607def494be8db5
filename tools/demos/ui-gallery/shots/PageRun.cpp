/*
 * Appends the closing step, sets up the script and runs the page's modal loop.
 */
#include "shots/PageRun.h"

namespace uigallery {

void RunPage(zandrel::LogonUIDialog& page, Steps steps) {
  steps.push_back([&page] { page.Close(); });
  const platform::ui::StepScript script(std::move(steps));
  page.RunModal();
  script.ExpectDone("a page");
}

}  // namespace uigallery
