#include "gallery/HeadlessScreen.h"

#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "style/GlobalStyleProvider.h"

namespace uigallery {

HeadlessScreen::HeadlessScreen() {
  platform::UseVirtualClock();
  platform::SetScreenSize(1024, 768);
  platform::SetIdleClockAdvance(true);
  zandrel::CreateGlobalStyleProvider();
}

HeadlessScreen::~HeadlessScreen() {
  zandrel::DeleteGlobalStyleProvider();
  platform::UseRealClock();
}

}  // namespace uigallery
