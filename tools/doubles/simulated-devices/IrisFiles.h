// The simulated iris cameras that are present: one file devices/iris/*.iris
// under the platform root each, with the lines "id=<text>" and
// "seed=<number>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simdevices {

struct IrisFile {
  std::string id;  // UTF-8
  std::uint64_t seed = 0;
};

// The readable files in name order; a file without an id, or larger than a
// few kilobytes, is passed over.
std::vector<IrisFile> FindIrisFiles();

}  // namespace simdevices
