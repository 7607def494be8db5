// The inputs the tools' tests hand them, made in a fresh folder: files and
// folders that are wrong in each way a user gets them wrong, and tiny sets
// each road can run over in a moment.
#pragma once

#include <string>

#include "support/TempDirectory.h"

namespace toolstest {

class ToolInputs {
 public:
  ToolInputs();

  // {tmp} in `text` replaced by the folder.
  std::string Expand(const std::string& text) const;
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // A set of two ridge prints of one finger, named as the sets name them.
  std::string RingPrints() const;
  // Two people with three generated photographs each.
  std::string FacePhotos() const;
  // A landmark list of held-out faces and a folder of held-out photographs
  // for the cascade evaluation, and a peer cascade that accepts nothing.
  struct CascadeInputs {
    std::string landmarks;
    std::string negatives;
    std::string peer;
  };
  CascadeInputs Cascades() const;

 private:
  testsupport::TempDirectory folder_;
};

}  // namespace toolstest
