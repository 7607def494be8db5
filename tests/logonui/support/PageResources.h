// One language's resources under a module of their own, with a test's
// changes (strings and "RTF" texts replaced or left out), as the thread's
// resource module while the object lives.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "logonui/resources/RegisteredResources.h"

namespace logonuitest {

struct ResourceChanges {
  std::vector<platform::StringEntry> strings;          // replace or add
  std::vector<platform::ResourceEntry> rtfTexts;       // replace or add
  std::vector<WORD> missingRtfTexts;                   // leave out
};

class PageResources {
 public:
  explicit PageResources(Language language, ResourceChanges changes = {});
  ~PageResources();
  PageResources(const PageResources&) = delete;
  PageResources& operator=(const PageResources&) = delete;

  HMODULE Module() const { return module_; }

 private:
  HMODULE module_;
  HINSTANCE previous_;
  ResourceChanges changes_;
  std::vector<platform::StringEntry> strings_;
  std::vector<platform::ResourceEntry> entries_;
};

// The dialog template `number` of the thread's resource module.
const platform::DialogTemplate* ResourceDialog(WORD number);

}  // namespace logonuitest
