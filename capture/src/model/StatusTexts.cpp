/*
 * Turns status codes into fixed English texts by searching a small table from front to back. The
 * texts are string literals, so the pointers stay valid for the whole run and are not to be freed.
 */
#include <array>
#include <utility>

#include "capture/BStatus.h"

namespace capture {
namespace {

// The texts are the library's own, misspellings included.
constexpr std::array<std::pair<std::int32_t, const char*>, 12> kStatusTexts{{
    {kStatusTotalFailure, "Total failure or a very serious error that requires immediate actions"},
    {kStatusIgnorableFailure, "Failed, but can be ignored"},
    {kStatusFailure, "General failure"},
    {kStatusOk, "OK"},
    {kStatusOutOfMemory, "Memory allocation failed"},
    {kStatusBadParameter, "Wrong parameter passed to the function"},
    {kStatusNotImplemented, "Requested functionality not implemented"},
    {kStatusWrongState, "This functionality cannot be used in this state"},
    {kStatusOnlyOnce, "This functionality cannot be used more than once"},
    {kStatusTimeout, "Timeout occoured before requested functionality could finish"},
    {kStatusBadPointer, "Tried to access bad(NULL or not valid) pointer"},
    {kStatusNoFrames, "No frames available for retreival"},
}};

}  // namespace

// Never null: a code outside the table gets the general text at the end. A new status code needs
// its own row, and the array's size of 12 has to grow with it.
const char* StatusText(std::int32_t code) {
  for (const auto& [known, text] : kStatusTexts) {
    if (known == code) return text;
  }
  return "Unknown error code";
}

}  // namespace capture
