// The module functions' view of the registered system names.
#pragma once

#include <optional>
#include <string_view>

#include "platform/SystemModules.h"

namespace platform {

// The layer registered under the file name (a bare name; ".dll" may be
// left out), or null.
HMODULE FindSystemModule(std::string_view fileName);
// Whether the module is a registered layer.
bool IsSystemModule(HMODULE module);
// The export of a registered layer; nullopt when `module` is no registered
// layer, a null address when the layer has no such export.
std::optional<FARPROC> FindSystemExport(HMODULE module, std::string_view name);

}  // namespace platform
