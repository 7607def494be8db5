/*
 * Maps a stock severity to its name, using the value as the index into a constant table.
 */
#include <array>
#include <string_view>

#include "logging/LogSeverity.h"

namespace logging {
namespace {

constexpr std::array<std::string_view, 8> kSeverityNames{
    "Emergency", "Alert", "Critical", "Error", "Warning", "Notice", "Informational", "Debug",
};

}  // namespace

const char* SeverityName(std::int32_t stockSeverity, std::uint32_t* length) {
  std::string_view name = "";
  // Values outside 0 to 7 keep the fallback; they are not masked as in BailOut, so 8 does not
  // become 0.
  if (stockSeverity >= 0 && static_cast<std::size_t>(stockSeverity) < kSeverityNames.size()) {
    name = kSeverityNames[static_cast<std::size_t>(stockSeverity)];
  }
  if (length != nullptr) *length = static_cast<std::uint32_t>(name.size());
  return name.data();
}

}  // namespace logging
