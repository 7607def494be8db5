// The one style provider of the module that carries the pages: created when
// the module is loaded, before any page, and deleted when it is unloaded,
// after the last.
#pragma once

namespace zandrel {

void CreateGlobalStyleProvider();
void DeleteGlobalStyleProvider();

}  // namespace zandrel
