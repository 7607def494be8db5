// The credential-provider module as its hosts load it: by name, from the
// folder the build put it in, for the life of the object.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/WinError.h"
#include "platform/WinModule.h"

namespace cptest {

class LoadedModule {
 public:
  LoadedModule() {
    EXPECT_TRUE(SetDllDirectoryW(Widened(GLIMRA_CREDENTIAL_PROVIDER_FOLDER).c_str()));
    module_ = LoadLibraryW(L"GlimraCredentialProvider");
    EXPECT_NE(module_, nullptr) << "error " << GetLastError();
  }
  ~LoadedModule() {
    if (module_ != nullptr) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
    SetDllDirectoryW(nullptr);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  // An export of the module, by its name, as the type of its declaration.
  template <typename Function>
  Function* Entry(const char* name) const {
    return reinterpret_cast<Function*>(GetProcAddress(module_, name));
  }

 private:
  static std::wstring Widened(const std::string& text) { return {text.begin(), text.end()}; }

  HMODULE module_ = nullptr;
};

}  // namespace cptest
