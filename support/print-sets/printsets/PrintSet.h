// The prints of one set as a user reads them: files named NNN_K (finger
// NNN, impression K) in any format RasterLib reads, each a grey image with
// the set's resolution where the file carries none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace printsets {

struct PrintFile {
  std::filesystem::path path;
  std::string finger;  // NNN, or the whole stem for prints without an impression number
};

struct PrintSet {
  std::string name;
  std::filesystem::path folder;
  float ppi;  // 0: every file must carry its own resolution
};

// The prints of the folder (.tif, .wsq and .png files), sorted by name; of
// a print in two formats, the one that is not PNG.
std::vector<PrintFile> ListPrints(const std::filesystem::path& folder);

// The sets of a manifest.tsv (folder, kind, sensor, ppi, ...), folders
// relative to the manifest. A resolution that is not a number above 0
// throws std::invalid_argument naming the line.
std::vector<PrintSet> ReadManifest(const std::filesystem::path& manifest);

}  // namespace printsets
