// A key of many values listed and read as a caller reads a whole key: every
// value's name by its index, then the value by that name. The hive is read
// into memory before the loop, so the loop measures the look-ups alone;
// "per_value" is the time of one name and one read, which stays flat as the
// key grows when a look-up by name does not scan the key.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Environment.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platformroot/TemporaryPlatformRoot.h"
#include "registry/HiveBytes.h"
#include "support/BoundedWork.h"

namespace {

constexpr std::uint32_t kValueCounts[] = {10000, 100000};

// The current user's hive: the key "Many" holding `values` REG_DWORD
// values "Value<i>" of data i, in that order.
std::string HiveOfManyValues(std::uint32_t values) {
  registrytest::HiveBytes hive;
  hive.Key(u"").Count(0).Count(1).Key(u"Many").Count(values);
  for (std::uint32_t i = 0; i < values; ++i) hive.Value(registrytest::Numbered(u"Value", i), i);
  return hive.Count(0).Bytes();
}

// Lists the key and reads each value by the name listed; false when a name
// or a value is not the one the hive holds.
bool ListAndReadEvery(HKEY key, std::uint32_t values) {
  WCHAR name[32];
  for (DWORD index = 0;; ++index) {
    DWORD length = 32;
    const LSTATUS listed = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (listed == ERROR_NO_MORE_ITEMS) return index == values;
    DWORD data = 0, size = sizeof(data);
    if (listed != ERROR_SUCCESS ||
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        data != index) {
      return false;
    }
  }
}

void ListAndRead(benchmark::State& state, std::uint32_t values) {
  const platformroot::TemporaryPlatformRoot root("key-listing-bench");
  std::filesystem::create_directories(root.Path() / "registry");
  std::ofstream(root.Path() / "registry" / "HKCU.hive", std::ios::binary) << HiveOfManyValues(values);
  setenv(platform::kRootVariable, root.Path().c_str(), 1);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Many", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return state.SkipWithError("the hive did not read");
  }

  const bench::HeapPeak peak;
  bool right = true;
  for (auto _ : state) right = ListAndReadEvery(key, values) && right;
  peak.Report(state);
  RegCloseKey(key);
  if (!right) return state.SkipWithError("a value was listed or read wrong");
  state.counters["per_value"] =
      benchmark::Counter(values, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBoundedWork(argc, argv, [] {
    for (const std::uint32_t values : kValueCounts) {
      bench::AddCase("KeyListing/" + std::to_string(values) + "-values",
                     [values](benchmark::State& state) { ListAndRead(state, values); });
    }
  });
}
