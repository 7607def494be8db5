#include "stage/LanguageModule.h"

#include <stdexcept>

#include "platform/mfc/ModuleState.h"

namespace uigallery {

namespace {

// A handle no loaded object stands behind: registration needs none, and one
// language is registered at a time.
HMODULE const kLanguageModule = reinterpret_cast<HMODULE>(0x5900'0000);

}  // namespace

LanguageModule::LanguageModule(const platform::ModuleResources& table)
    : module_(kLanguageModule), previous_(AfxGetResourceHandle()) {
  if (!platform::RegisterModuleResources(module_, table)) {
    throw std::runtime_error("the language's resources cannot be registered");
  }
  AfxSetResourceHandle(module_);
}

LanguageModule::~LanguageModule() {
  AfxSetResourceHandle(previous_);
  platform::UnregisterModuleResources(module_);
}

}  // namespace uigallery
