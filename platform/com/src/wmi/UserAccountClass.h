// Win32_UserAccount: the local users of the account database.
#pragma once

#include "wmi/WmiClass.h"

namespace platform::com::wmi {

extern const WmiClass kUserAccountClass;

}  // namespace platform::com::wmi
