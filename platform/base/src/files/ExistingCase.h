// Windows finds a file or folder whatever the case of its name; the host's
// file system does not. Host paths made from Windows paths therefore take the
// names of the entries that exist, in their case.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The path with each name after its first anchorLength characters replaced
// by the name of an existing entry that differs from it only in case. Names
// from the first that matches no entry on are kept as given, so that a new
// entry keeps the case it was given. An exact match wins over the others,
// and among several others the first in byte order. A path that exists as
// it is costs one lstat. anchorLength 0 makes a relative path's names
// relative to the current folder.
std::string WithExistingCase(std::string path, std::size_t anchorLength);

}  // namespace platform
