// The resource tables of the logon user interface: dialog templates, string
// tables, bitmaps and "RTF" help texts, one table per language under the
// same numbers. A module registers one of them under its handle with
// platform::RegisterModuleResources; the tables are constant data that live
// as long as the program.
#pragma once

#include "platform/WinResources.h"

namespace logonui {

const platform::ModuleResources& EnglishResources();
const platform::ModuleResources& GermanResources();

// The table of the language this build chose for the module
// (GLIMRA_UI_LANGUAGE); only the LogonUiResources target defines it.
const platform::ModuleResources& ModuleResourceTable();

}  // namespace logonui
