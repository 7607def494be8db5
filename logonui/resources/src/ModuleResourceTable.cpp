/*
 * Picks the module's resource table at compile time, English unless GLIMRA_UI_GERMAN is nonzero.
 */
#include "logonui/ResourceTables.h"

namespace logonui {

const platform::ModuleResources& ModuleResourceTable() {
#if GLIMRA_UI_GERMAN
  return GermanResources();
#else
  return EnglishResources();
#endif
}

}  // namespace logonui
