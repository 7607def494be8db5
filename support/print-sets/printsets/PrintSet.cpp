/*
 * Lists a folder's prints with the finger each belongs to, and reads the sets named in a
 * tab-separated manifest. ListPrints filters by extension, takes the finger from the file name,
 * then sorts so that files sharing a stem stand together and the extra ones can be dropped.
 * ReadManifest works apart from it and only builds the folder paths, without looking inside them.
 */
#include "printsets/PrintSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace printsets {

std::vector<PrintFile> ListPrints(const std::filesystem::path& folder) {
  std::vector<PrintFile> prints;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    // The comparison is case-sensitive, so a file ending in .TIF is skipped.
    if (extension != ".tif" && extension != ".wsq" && extension != ".png") continue;
    const std::string stem = entry.path().stem().string();
    const auto underscore = stem.find('_');
    // 012_3 gives finger 012, and a stem without an underscore is its own finger.
    prints.push_back({entry.path(), underscore == std::string::npos ? stem : stem.substr(0, underscore)});
  }
  // A folder holding one print in two formats (fp-1.wsq and its decoded
  // fp-1.png) keeps the original, so that a finger is not counted twice.
  const auto rank = [](const PrintFile& p) {
    const std::string extension = p.path.extension().string();
    return extension == ".png" ? 1 : 0;
  };
  std::sort(prints.begin(), prints.end(), [&](const PrintFile& a, const PrintFile& b) {
    // std::unique keeps the first of equal neighbours, so equal stems must be adjacent with the
    // PNG last.
    return a.path.stem() != b.path.stem() ? a.path.stem() < b.path.stem() : rank(a) < rank(b);
  });
  prints.erase(std::unique(prints.begin(), prints.end(),
                           [](const PrintFile& a, const PrintFile& b) { return a.path.stem() == b.path.stem(); }),
               prints.end());
  return prints;
}

std::vector<PrintSet> ReadManifest(const std::filesystem::path& manifest) {
  std::vector<PrintSet> sets;
  std::ifstream in(manifest);
  std::string line;
  std::getline(in, line);  // the header
  for (int number = 2; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string folder, kind, sensor, ppi;
    // Lines with fewer than four fields, blank ones included, are passed over but still counted in
    // number.
    if (!std::getline(fields, folder, '\t') || !std::getline(fields, kind, '\t') ||
        !std::getline(fields, sensor, '\t') || !std::getline(fields, ppi, '\t'))
      continue;
    char* end = nullptr;
    const float resolution = std::strtof(ppi.c_str(), &end);
    // strtof stops at the first character it cannot use, so "500x" fails on *end; the negated
    // comparison also rejects NaN.
    if (ppi.empty() || *end != '\0' || !(resolution > 0) || !std::isfinite(resolution)) {
      throw std::invalid_argument("line " + std::to_string(number) + ": the ppi '" + ppi +
                                  "' is not a number above 0");
    }
    sets.push_back({folder, manifest.parent_path() / folder, resolution});
  }
  return sets;
}

}  // namespace printsets
