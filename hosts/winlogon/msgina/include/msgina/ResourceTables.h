// The fake msgina's resource table: the logon and unlock dialog templates.
#pragma once

#include "platform/WinResources.h"

namespace msgina {

const platform::ModuleResources& EnglishResources();

}  // namespace msgina
