/*
 * Builds the list of present scanners from their key-and-value files, converting ids to wide text;
 * nothing is cached, so each call reads the folder afresh.
 */
#include "ScannerFiles.h"

#include <charconv>

#include "simulated-devices/DeviceFiles.h"
#include "platform/WinText.h"

namespace simdevices {
namespace {

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1,
                                         static_cast<LPWSTR>(nullptr), 0);
  // With -1 the length includes the terminating null: "ab" gives 3, empty text 1 and a failure 0.
  // The null is written by the second call and then dropped.
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

}  // namespace

std::vector<ScannerFile> FindScannerFiles() {
  std::vector<ScannerFile> files;
  for (const DeviceFile& values : ReadDeviceFiles("fingerprint", ".scanner")) {
    ScannerFile file;
    if (const auto id = values.find("id"); id != values.end()) file.id = Wide(id->second);
    if (const auto delay = values.find("delay"); delay != values.end()) {
      // Text that does not start with a number leaves the delay at 0, while "250ms" gives 250.
      std::from_chars(delay->second.data(), delay->second.data() + delay->second.size(),
                      file.delayMs);
    }
    if (const auto prints = values.find("prints"); prints != values.end()) {
      file.prints = prints->second;
    }
    if (!file.id.empty()) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace simdevices
