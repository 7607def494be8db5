// One language's resources of the logon user interface as the thread's
// resource module while the object lives, as the module that carries them
// is on Windows.
#pragma once

#include "platform/WinResources.h"

namespace uigallery {

class LanguageModule {
 public:
  // Throws std::runtime_error when the table cannot be registered.
  explicit LanguageModule(const platform::ModuleResources& table);
  ~LanguageModule();
  LanguageModule(const LanguageModule&) = delete;
  LanguageModule& operator=(const LanguageModule&) = delete;

 private:
  HMODULE module_;
  HINSTANCE previous_;
};

}  // namespace uigallery
