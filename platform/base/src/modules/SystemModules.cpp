/*
 * Keeps the process-wide list of names under which layers stand in for system libraries, and
 * answers lookups by name, by module and by export. Names are stored and compared in the single
 * form that UpperDllName makes, so registration and lookup must both go through it. One mutex
 * guards the list in each function that reads or changes it. A layer may hold several names, each
 * with its own entry and exports.
 */
#include "platform/SystemModules.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "modules/SystemModuleTable.h"
#include "platform/FaultSeams.h"

namespace platform {

namespace {

struct Registration {
  std::string upperName;  // "USER32.DLL"
  HMODULE layer;
  // A view, not a copy: the array given at registration must outlive this entry.
  std::span<const SystemExport> exports;
};

struct Registry {
  std::mutex mutex;
  std::vector<Registration> names;
};

// Never destroyed: threads still look layers up while the process's
// statics go.
Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

// Folds only a to z, so the locale has no influence. "user32" becomes "USER32.DLL", while a name
// with a dot anywhere keeps its ending: "winspool.drv" becomes "WINSPOOL.DRV".
std::string UpperDllName(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  if (upper.find('.') == std::string::npos) upper += ".DLL";
  return upper;
}

}  // namespace

void RegisterSystemModule(std::string_view name, HMODULE layer, std::span<const SystemExport> exports) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::string upper = UpperDllName(name);
  // Registering a name again replaces its entry, so a name leads to one layer at most.
  std::erase_if(registry.names, [&](const Registration& entry) { return entry.upperName == upper; });
  registry.names.push_back(Registration{std::move(upper), layer, exports});
}

void UnregisterSystemModules(HMODULE layer) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.names, [&](const Registration& entry) { return entry.layer == layer; });
}

HMODULE FindSystemModule(std::string_view fileName) {
  const std::string upper = UpperDllName(fileName);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (const Registration& entry : registry.names) {
    if (entry.upperName == upper) return entry.layer;
  }
  return nullptr;
}

bool IsSystemModule(HMODULE module) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return std::any_of(registry.names.begin(), registry.names.end(),
                     [&](const Registration& entry) { return entry.layer == module; });
}

std::optional<FARPROC> FindSystemExport(HMODULE module, std::string_view name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  bool registered = false;
  for (const Registration& entry : registry.names) {
    // The search goes on past a layer's first entry, since the export may be listed under another
    // of its names.
    if (entry.layer != module) continue;
    registered = true;
    for (const SystemExport& candidate : entry.exports) {
      if (name == candidate.name) {
        // A test hides an export to see how the caller copes with a system
        // that lacks it.
        if (FaultSeamHit(FaultSeam::kSystemExportMissing)) return FARPROC{nullptr};
        return candidate.address;
      }
    }
  }
  return registered ? std::optional<FARPROC>(FARPROC{nullptr}) : std::nullopt;
}

}  // namespace platform
