/*
 * Joins the names the module search finds with semicolons, cutting the folder prefix off each.
 */
#include "scanner/AvailableModules.h"

#include <string_view>

#include "nbase/NCheck.h"
#include "modules/ModuleNames.h"

namespace sensorhub {

NResult AvailableScannerModules(std::u16string* text) {
  ModuleNames names{};
  N_CHECK(nbase::ListInit(names));
  // A failure is not returned at once, so that names is still freed; text then ends up empty.
  const NResult found = SensorHubFindModules(kScannerFolder, &names);
  const std::size_t prefix = std::wstring_view(kScannerFolder).size();
  text->clear();
  for (NInt i = 0; NSucceeded(found) && i < names.Count; ++i) {
    // No suffix is empty, so non-empty text means a name came before.
    if (!text->empty()) text->push_back(u';');
    // The search keeps only names longer than the prefix.
    for (const wchar_t* c = names.Items[i] + prefix; *c != L'\0'; ++c) {
      text->push_back(static_cast<char16_t>(*c));
    }
  }
  FreeModuleNames(names);
  return found;
}

}  // namespace sensorhub
