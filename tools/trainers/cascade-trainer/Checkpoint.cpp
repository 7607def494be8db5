/*
 * Stores a cascade as whitespace-separated text and reads it back. The writer emits a header line,
 * then a line per stage followed by a line per weak classifier; the reader takes the same fields
 * in the same order, so the two must change together. A stage line carries its number of weak
 * classifiers, which tells the reader where the next stage begins. The values alpha and faceShare
 * travel as hexadecimal text, the rest through plain stream formatting.
 */
#include "cascade-trainer/Checkpoint.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cascadetrain {

namespace {

constexpr const char* kMagic = "cascade-trainer-checkpoint";
// Version 4: the samples a checkpoint implies include the mining's views at
// other contrasts, so an older checkpoint cannot be resumed.
constexpr int kVersion = 4;

// Hexadecimal keeps a weight exact, so a resumed run replays the same sample
// weights bit for bit.
std::string Exact(double value) {
  // For example 0.1 becomes 0x1.999999999999ap-4, which strtod turns back into the same double.
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

}  // namespace

void SaveCheckpoint(const std::string& path, const CheckpointHeader& header,
                    const TrainedCascade& cascade) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kMagic << ' ' << kVersion << ' ' << header.base << ' ' << header.seed << '\n';
    for (const TrainedStage& stage : cascade.stages) {
      out << "stage " << stage.complete << ' ' << stage.threshold << ' ' << stage.totalError << ' '
          << stage.weaks.size() << ' ' << Exact(stage.faceShare) << '\n';
      for (const TrainedWeak& weak : stage.weaks) {
        const std::string alpha = Exact(weak.alpha);
        // The unary plus promotes a byte to int, so 65 is written as the number and not as the
        // letter A.
        out << +weak.calc.Type << ' ' << +weak.calc.X << ' ' << +weak.calc.Y;
        for (const NByte size : weak.calc.Sizes) out << ' ' << +size;
        out << ' ' << weak.split.low << ' ' << weak.split.width << ' ' << weak.split.votesInside
            << ' ' << alpha << ' ' << weak.leaf << '\n';
      }
    }
    // Pushes buffered text out before the test below, so a failed write throws while the old
    // checkpoint is still in place.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, path);
}

bool LoadCheckpoint(const std::string& path, CheckpointHeader& header, TrainedCascade& cascade) {
  std::ifstream in(path);
  if (!in) return false;
  std::string magic;
  int version = 0;
  in >> magic >> version >> header.base >> header.seed;
  if (magic != kMagic || version != kVersion) throw std::runtime_error("not a checkpoint: " + path);
  cascade = TrainedCascade{};
  std::string word;
  while (in >> word) {
    if (word != "stage") throw std::runtime_error("damaged checkpoint: " + path);
    TrainedStage stage;
    std::size_t count = 0;
    std::string share;
    in >> stage.complete >> stage.threshold >> stage.totalError >> count >> share;
    // Taken as a word first, because stream extraction of a double does not reliably accept
    // hexadecimal.
    stage.faceShare = std::strtod(share.c_str(), nullptr);
    for (std::size_t i = 0; i < count && in; ++i) {
      TrainedWeak weak{};
      // The feature's type, place and sizes are bytes: a larger value is
      // damage, not a value to wrap.
      unsigned fields[9];
      for (unsigned& field : fields) {
        in >> field;
        if (field > 0xFF) throw std::runtime_error("damaged checkpoint: " + path);
      }
      weak.calc.Type = static_cast<NByte>(fields[0]);
      weak.calc.X = static_cast<NByte>(fields[1]);
      weak.calc.Y = static_cast<NByte>(fields[2]);
      for (int k = 0; k < 6; ++k) weak.calc.Sizes[k] = static_cast<NByte>(fields[3 + k]);
      std::string alpha;
      in >> weak.split.low >> weak.split.width >> weak.split.votesInside >> alpha >> weak.leaf;
      weak.alpha = std::strtod(alpha.c_str(), nullptr);
      stage.weaks.push_back(weak);
    }
    // Tested before the stage is added, so a stage with missing fields never joins the cascade.
    if (!in) throw std::runtime_error("damaged checkpoint: " + path);
    cascade.stages.push_back(stage);
  }
  return true;
}

}  // namespace cascadetrain
