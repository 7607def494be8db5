// The simulated fingerprint scanners that are present: one file
// devices/fingerprint/*.scanner under the platform root each, with the lines
// "id=<text>", "delay=<milliseconds before each finger is placed>" and
// "prints=<host folder of the WSQ prints it plays>".
#pragma once

#include <string>
#include <vector>

namespace simdevices {

struct ScannerFile {
  std::wstring id;
  unsigned delayMs = 0;
  std::string prints;
};

// The files with an id, in name order.
std::vector<ScannerFile> FindScannerFiles();

}  // namespace simdevices
