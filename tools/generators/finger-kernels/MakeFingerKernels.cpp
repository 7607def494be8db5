// Writes the oriented kernel tables of the fingerprint extractor:
//   make_finger_kernels <output folder>
// writes LongKernels.cpp, ShortKernels.cpp and OrientedKernels.manifest.
// Fails when a listed row of the long set lies further from the
// construction than its stated bound, which shows a construction error.
#include <cstdio>
#include <fstream>
#include <string>

#include "KernelConstruction.h"
#include "KernelSource.h"
#include "PinnedRows.h"

using namespace finger_kernels;

namespace {

GeneratedSet Generate(const SetSettings& settings, int deviationBound) {
  std::vector<Row> firstRows;
  for (int o = 0; o <= 32; ++o) firstRows.push_back(ConstructRow(settings, o));
  GeneratedSet set{&settings, {}, {}, deviationBound};
  for (const PinnedRow& pinned : PinnedRows(settings)) {
    set.deviations.emplace_back(pinned.orientation, LargestDeviation(pinned.row, firstRows[pinned.orientation]));
    firstRows[pinned.orientation] = pinned.row;
  }
  set.rows = CompleteTable(firstRows);
  return set;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_finger_kernels <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  // The long set's listed rows are the construction within 1 % of a
  // sample's weight; the short set's listed rows follow another rule, so
  // their distance is reported without a bound.
  const GeneratedSet longSet = Generate(LongSet(), LongSet().sampleWeight / 100);
  const GeneratedSet shortSet = Generate(ShortSet(), -1);

  bool ok = true;
  for (const GeneratedSet& set : {longSet, shortSet}) {
    for (const auto& [orientation, deviation] : set.deviations) {
      std::printf("%s set, row %d: construction within %d of the listed weights\n",
                  set.settings->name.c_str(), orientation, deviation);
      if (set.deviationBound >= 0 && deviation > set.deviationBound) {
        std::fprintf(stderr, "%s set, row %d: %d exceeds the bound %d\n", set.settings->name.c_str(),
                     orientation, deviation, set.deviationBound);
        ok = false;
      }
    }
    for (const Row& row : set.rows) {
      if (RowSum(row) != set.settings->length * set.settings->sampleWeight ||
          RowReach(row) > set.settings->reach || static_cast<int>(row.taps.size()) > set.settings->slots) {
        std::fprintf(stderr, "%s set: a row breaks its sum, reach or slots\n", set.settings->name.c_str());
        ok = false;
      }
    }
  }
  if (!ok) return 1;
  ok = Write(folder + "/LongKernels.cpp", TableSource(longSet)) &&
       Write(folder + "/ShortKernels.cpp", TableSource(shortSet)) &&
       Write(folder + "/OrientedKernels.manifest", Manifest({longSet, shortSet}));
  return ok ? 0 : 1;
}
