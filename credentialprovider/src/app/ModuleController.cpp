#include "app/ModuleController.h"

#include "logonui/GlobalStyleProviderLifetime.h"
#include "logonui/ResourceTables.h"
#include "platform/WinResources.h"

namespace zandrel {

namespace {

// The module's dialogs, strings and bitmaps, registered under its handle,
// and the pages' style provider: both there before any code of the module
// can show a page, and gone after the controller and its pages.
struct ModuleUserInterface {
  ModuleUserInterface() {
    platform::RegisterModuleResources(ThisModule(), logonui::ModuleResourceTable());
    CreateGlobalStyleProvider();
  }
  ~ModuleUserInterface() {
    DeleteGlobalStyleProvider();
    platform::UnregisterModuleResources(ThisModule());
  }
} moduleUserInterface;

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
