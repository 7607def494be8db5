// The registry hives of the machine, one file each under the platform root
// ("registry/<name>.hive"), shared by every process that uses the root.
//
// Every access takes the hive's lock file: shared for reading, exclusive for
// changing. A change is written to a new file that then replaces the hive by
// rename, so that a crash leaves either the old or the new hive, never a
// half-written one. Within a process the hive is kept in memory and read
// again only when its file has changed. Writers also raise a change count
// kept in the lock file (HiveChangeCounter.h), which lets a cache see an
// unchanged hive without a system call.
#pragma once

#include <cstdint>
#include <functional>

#include "registry/RegistryTree.h"
#include "platform/WinTypes.h"

namespace platform::registry {

enum class HiveId { LocalMachine, CurrentUser, Users };

// Runs `read` on the hive's root key and returns its result, or the error
// that kept the hive from being read (ERROR_BADDB for a damaged file).
DWORD ReadHive(HiveId hive, const std::function<DWORD(const Key& root)>& read);

// Runs `modify` on the hive's root key; when it succeeds and sets `changed`,
// the hive is written before the lock is released. Returns modify's result
// or the error of reading or writing the hive.
DWORD ModifyHive(HiveId hive, const std::function<DWORD(Key& root, bool& changed)>& modify);

// A number that changes with every change of the hive that any process makes
// through the registry functions (told by the shared change count, without a
// system call) and with every other change a read of this process finds on
// disk; 0 when the hive cannot be read.
std::uint64_t HiveVersion(HiveId hive);

}  // namespace platform::registry
