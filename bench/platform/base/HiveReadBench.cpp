// Registry hives whose root key holds many names, read as the registry
// reads the current user's hive from its file, with their time and peak
// heap (support/BoundedWork.h): the hostile 64 KB hive of 4,600 values,
// and hives made afresh with more values, with as many sub-keys, and with a
// name given twice (refused as damaged). Each read is a fresh one: the
// cases read the same hive in two platform roots by turns, as a hive read
// in memory is read again only when it is another file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platformroot/TemporaryPlatformRoot.h"
#include "registry/HiveBytes.h"
#include "support/BoundedWork.h"

namespace {

constexpr char kHostileHive[] = "hostile/hive-4600-values-64k.hive";

struct HiveCase {
  const char* name;
  // The hive file of the shared data; null for a hive made of the counts.
  const char* sharedFile;
  // What the root key holds.
  std::uint32_t values;
  std::uint32_t subkeys;
  // Whether a made hive gives the first value's name again, in capitals,
  // last: the hive is then refused as damaged.
  bool repeated;
};

const HiveCase kHives[] = {
    {"hostile-4600-values-64k", kHostileHive, 4600, 0, false},
    {"4600-values", nullptr, 4600, 0, false},
    {"20000-values", nullptr, 20000, 0, false},
    {"100000-values", nullptr, 100000, 0, false},
    {"5000-subkeys", nullptr, 0, 5000, false},
    {"20000-subkeys", nullptr, 0, 20000, false},
    {"100000-subkeys", nullptr, 0, 100000, false},
    {"100000-values-one-twice", nullptr, 100000, 0, true},
};

std::string MadeHive(const HiveCase& c) {
  registrytest::HiveBytes hive;
  hive.Key(u"").Count(c.values + (c.repeated ? 1 : 0));
  for (std::uint32_t i = 0; i < c.values; ++i) hive.Value(registrytest::Numbered(u"Value", i), i);
  if (c.repeated) hive.Value(u"VALUE0", 0);
  hive.Count(c.subkeys);
  for (std::uint32_t i = 0; i < c.subkeys; ++i) hive.EmptySubkey(registrytest::Numbered(u"Key", i));
  return hive.Bytes();
}

// The root key's value or sub-key at `index`: asking for either reads the
// hive when it is not the one in memory.
LSTATUS ValueAt(DWORD index) {
  WCHAR name[32];
  DWORD length = 32;
  return RegEnumValueW(HKEY_CURRENT_USER, index, name, &length, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS SubkeyAt(DWORD index) {
  WCHAR name[32];
  DWORD length = 32;
  return RegEnumKeyExW(HKEY_CURRENT_USER, index, name, &length, nullptr, nullptr, nullptr, nullptr);
}

// Whether `count` entries are there, and no more.
bool HoldsExactly(LSTATUS (*entryAt)(DWORD), std::uint32_t count) {
  return (count == 0 || entryAt(count - 1) == ERROR_SUCCESS) && entryAt(count) == ERROR_NO_MORE_ITEMS;
}

// Whether the hive reads whole, or is refused as damaged when a name comes
// twice.
bool ReadsAsExpected(const HiveCase& c) {
  if (c.repeated) return ValueAt(0) == ERROR_BADDB;
  return HoldsExactly(ValueAt, c.values) && HoldsExactly(SubkeyAt, c.subkeys);
}

void ReadHive(benchmark::State& state, const HiveCase& c) {
  std::string bytes;
  if (c.sharedFile != nullptr) {
    const std::vector<std::uint8_t> file = bench::SharedFileOrSkip(state, c.sharedFile);
    if (file.empty()) return;
    bytes.assign(file.begin(), file.end());
  } else {
    bytes = MadeHive(c);
  }
  const platformroot::TemporaryPlatformRoot root("hive-read-bench");
  const std::filesystem::path roots[] = {root.Path() / "a", root.Path() / "b"};
  for (const std::filesystem::path& folder : roots) {
    std::filesystem::create_directories(folder / "registry");
    std::ofstream(folder / "registry" / "HKCU.hive", std::ios::binary) << bytes;
    setenv(platform::kRootVariable, folder.c_str(), 1);
    if (!ReadsAsExpected(c)) return state.SkipWithError("the hive was judged otherwise");
  }

  const bench::HeapPeak peak;
  std::size_t turn = 1;  // the one read last
  for (auto _ : state) {
    state.PauseTiming();
    turn ^= 1;
    setenv(platform::kRootVariable, roots[turn].c_str(), 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ValueAt(0));
  }
  peak.Report(state);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // The time a name costs, which stays flat as the key grows while reading
  // is linear in the hive.
  state.counters["per_name"] = benchmark::Counter(c.values + c.subkeys, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBoundedWork(argc, argv, [] {
    for (const HiveCase& c : kHives) {
      bench::AddCase(std::string("HiveRead/") + c.name, [&c](benchmark::State& state) { ReadHive(state, c); });
    }
  });
}
