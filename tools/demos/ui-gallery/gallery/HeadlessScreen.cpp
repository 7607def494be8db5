/*
 * Makes the platform root first, then switches to the virtual clock and creates the style
 * provider; the destructor undoes this in reverse order.
 */
#include "gallery/HeadlessScreen.h"

#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "style/GlobalStyleProvider.h"

namespace uigallery {

HeadlessScreen::HeadlessScreen() : root_("glimra-ui-gallery") {
  platform::UseVirtualClock();
  platform::SetIdleClockAdvance(true);
  zandrel::CreateGlobalStyleProvider();
}

HeadlessScreen::~HeadlessScreen() {
  zandrel::DeleteGlobalStyleProvider();
  platform::UseRealClock();
}

}  // namespace uigallery
