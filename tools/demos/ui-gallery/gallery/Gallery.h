// The pictures of one gallery run: each a PNG of the whole screen in the
// output folder, with a caption, and an index.html that shows them all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>


namespace platform {
struct ModuleResources;
}

namespace uigallery {

// One language variant of the pages: its resources, the suffix of its file
// names and the word its captions end with.
struct Variant {
  const platform::ModuleResources& (*resources)();
  const char* suffix;
  const char* label;
};

class Gallery {
 public:
  explicit Gallery(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Writes the screen as it is now as "<name>_<suffix>.png" with the
  // caption; a picture that cannot be written is counted as failed.
  void Shoot(const Variant& variant, std::string_view name, std::string_view caption);
  // The same as "<name>.png", for pictures of one language only.
  void Shoot(std::string_view name, std::string_view caption);

  // Writes index.html naming every picture taken; false when it could not.
  bool WriteIndex() const;

  std::size_t Written() const { return pictures_.size(); }
  const std::vector<std::string>& Failed() const { return failed_; }

 private:
  struct Picture {
    std::string file;
    std::string caption;
  };

  std::filesystem::path folder_;
  std::vector<Picture> pictures_;
  std::vector<std::string> failed_;
};

}  // namespace uigallery
