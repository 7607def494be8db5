// The file that holds a namespace's shared table, mapped into the process.
#pragma once

#include <string>

#include "objects/SharedTable.h"

namespace platform::kernel {

// Maps the table of the namespace folder, which the first process to come
// makes and initialises; NULL with the thread's last error set.
SharedTable* MapTable(const std::string& folder);

}  // namespace platform::kernel
