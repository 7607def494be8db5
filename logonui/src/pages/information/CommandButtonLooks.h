// The information pages give all three standard buttons of the wizard the
// plain command button's looks instead of the back and next looks.
#pragma once

#include "controls/CCmdButtonEx.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

inline void GiveCommandButtonLooks(CCmdButtonEx& back, CCmdButtonEx& next, CCmdButtonEx& exit) {
  StyleProvider& styles = GlobalStyleProvider();
  back.SetStyle(styles.GetCommandButtonStyle());
  next.SetStyle(styles.GetCommandButtonStyle());
  exit.SetStyle(styles.GetCommandButtonStyle());
}

}  // namespace zandrel
