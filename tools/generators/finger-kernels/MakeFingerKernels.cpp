// Writes the oriented kernel tables of the fingerprint extractor:
//   make_finger_kernels OUTPUT_DIR
// writes LongKernels.cpp, ShortKernels.cpp and OrientedKernels.manifest.
// Fails when a listed row of the long set lies further from the
// construction than its stated bound, which shows a construction error.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "KernelConstruction.h"
#include "KernelSource.h"
#include "PinnedRows.h"
#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"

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

void Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw commandline::InputError(path, "cannot be written");
}

constexpr char kTool[] = "make_finger_kernels";

int Run(const std::string& folder) {
  commandline::MakeOutputFolder(folder);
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
  if (!ok) return commandline::kExitFailed;
  Write(folder + "/LongKernels.cpp", TableSource(longSet));
  Write(folder + "/ShortKernels.cpp", TableSource(shortSet));
  Write(folder + "/OrientedKernels.manifest", Manifest({longSet, shortSet}));
  return commandline::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> folders;
  commandline::Options line(kTool, "Writes the oriented filters' kernel tables of the fingerprint extractor");
  line.Operands("OUTPUT_DIR", "the folder of LongKernels.cpp, ShortKernels.cpp and OrientedKernels.manifest",
                &folders, 1);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  if (folders.size() > 1) {
    commandline::Complain(kTool, folders[1], "unexpected argument (see --help)");
    return commandline::kExitWrongUse;
  }
  return commandline::Run(kTool, [&] { return Run(folders.front()); });
}
