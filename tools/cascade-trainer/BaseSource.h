// Writes a trained base as the C++ source the detector's cascades are
// compiled from (one constexpr CascadeArrays object in namespace nle, one weak
// classifier per line), and the manifest beside it.
#pragma once

#include <ostream>
#include <string_view>

#include "TrainedCascade.h"

namespace cascadetrain {

void WriteBaseSource(std::ostream& out, std::string_view objectName, std::string_view description,
                     const ModelArrays& model);

}  // namespace cascadetrain
