// The one style provider of the module: created when the module is loaded,
// before any page, and deleted when it is unloaded, after the last.
#pragma once

#include "style/StyleProvider.h"

namespace zandrel {

void CreateGlobalStyleProvider();
void DeleteGlobalStyleProvider();
// The provider between the two calls above.
StyleProvider& GlobalStyleProvider();

}  // namespace zandrel
