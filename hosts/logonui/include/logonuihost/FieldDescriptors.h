// LogonUI's reading of a provider's field descriptors after Advise: the
// count, then each descriptor in turn, freed as soon as it is read.
#pragma once

#include "platform/CredentialProvider.h"

namespace logonuihost {

// S_OK when every descriptor could be read; else the first failure.
HRESULT ReadFieldDescriptors(ICredentialProvider& provider);

}  // namespace logonuihost
