#include "app/ModuleController.h"

#include "logonui/ResourceTables.h"
#include "platform/WinResources.h"

namespace zandrel {

namespace {

// The module's dialogs, strings and bitmaps, registered under its handle
// before any code of the module can show a page.
struct ModuleResourcesRegistration {
  ModuleResourcesRegistration() {
    platform::RegisterModuleResources(ThisModule(), logonui::ModuleResourceTable());
  }
  ~ModuleResourcesRegistration() { platform::UnregisterModuleResources(ThisModule()); }
} moduleResources;

ModuleController theController;

}  // namespace

ModuleController& TheController() { return theController; }

HMODULE ThisModule() {
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(&ThisModule));
}

void InitializeModuleSettings(const wchar_t* product, const wchar_t* application) {
  theController.GetGlimraSettingsProfiler().Initialize(L"zandrel", product, application,
                                                       ThisModule());
}

}  // namespace zandrel
