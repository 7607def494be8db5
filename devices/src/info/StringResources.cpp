/*
 * Finds a fixed text by its number with a linear search of a small table, and gives null for an
 * unknown number.
 */
#include "info/StringResources.h"

namespace sensorhub {
namespace {

struct Resource {
  unsigned id;
  const char* text;
};

// Parameter names sit at the base plus their number: 4096 + 2 = 4098 gives "MajorVersion".
constexpr Resource kResources[] = {
    {0x004, "No fingerprint scanner is connected."},
    {0x00C, "The fingerprint scanner is not in the list of connected devices."},
    {0x00D, "A fingerprint scanner module failed to load or lacks a required entry point."},
    {kParameterNameBase + 1, "Description"},
    {kParameterNameBase + 2, "MajorVersion"},
    {kParameterNameBase + 3, "MinorVersion"},
    {kLibraryDescription, "Tavrel SensorHub fingerprint scanner support"},
};

}  // namespace

const char* StringResource(unsigned id) {
  for (const Resource& resource : kResources) {
    if (resource.id == id) return resource.text;
  }
  return nullptr;
}

}  // namespace sensorhub
