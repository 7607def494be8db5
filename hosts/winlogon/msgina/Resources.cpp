// Registers the dialog templates under this module's handle while it is
// loaded, the logon template also under the text "1500", which the
// string-template switch asks for (a text never finds a number).
#include <array>
#include <vector>

#include "msgina/FakeMsginaSwitches.h"
#include "msgina/ResourceTables.h"
#include "platform/WinResources.h"

namespace msgina {

namespace {

class RegisteredResources {
 public:
  RegisteredResources() : module_(platform::ModuleFromAddress(this)) {
    const platform::ModuleResources& generated = EnglishResources();
    entries_.assign(generated.resources.begin(), generated.resources.end());
    for (const platform::ResourceEntry& entry : generated.resources) {
      if (entry.type.text.empty() && entry.type.number == kResourceTypeDialog &&
          entry.name.text.empty() && entry.name.number == kLogonDialog) {
        entries_.push_back({kResourceTypeDialog, L"1500", entry.data, entry.size});
      }
    }
    platform::RegisterModuleResources(module_, {generated.strings, entries_});
  }
  ~RegisteredResources() { platform::UnregisterModuleResources(module_); }

 private:
  HMODULE module_;
  std::vector<platform::ResourceEntry> entries_;
};

const RegisteredResources registered;

}  // namespace

}  // namespace msgina
