// The one style provider of the module, between its creation and deletion
// (logonui/GlobalStyleProviderLifetime.h).
#pragma once

#include "logonui/GlobalStyleProviderLifetime.h"
#include "style/StyleProvider.h"

namespace zandrel {

// The provider between the two calls that make and delete it.
StyleProvider& GlobalStyleProvider();

}  // namespace zandrel
