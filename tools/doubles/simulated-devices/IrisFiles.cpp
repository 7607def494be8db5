/*
 * Builds the list of present iris cameras from their key-and-value files, reading the folder
 * afresh on each call.
 */
#include "simulated-devices/IrisFiles.h"

#include <charconv>

#include "simulated-devices/DeviceFiles.h"

namespace simdevices {

std::vector<IrisFile> FindIrisFiles() {
  std::vector<IrisFile> files;
  for (const DeviceFile& values : ReadDeviceFiles("iris", ".iris")) {
    IrisFile file;
    if (const auto id = values.find("id"); id != values.end()) file.id = id->second;
    if (const auto seed = values.find("seed"); seed != values.end()) {
      // A seed that is not a number, or is too large for 64 bits, stays 0.
      std::from_chars(seed->second.data(), seed->second.data() + seed->second.size(), file.seed);
    }
    if (!file.id.empty()) files.push_back(file);
  }
  return files;
}

}  // namespace simdevices
