// The module's one controller, over the real page factory, made when the
// module is loaded and destroyed when it is unloaded; and the module's own
// handle, under which its resources and settings are found.
#pragma once

#include "credentialprovider/GlimraClientAppController.h"
#include "logonui/LogonUIMFC_Provider.h"

namespace zandrel {

using ModuleController = GlimraClientAppController<LogonUIMFC_Provider>;

ModuleController& TheController();
HMODULE ThisModule();

// Initialises the controller's settings for the company "zandrel".
void InitializeModuleSettings(const wchar_t* product, const wchar_t* application);

}  // namespace zandrel
