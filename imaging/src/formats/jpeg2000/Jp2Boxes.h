// The parts of the JP2 file format that the codec reads and writes itself
// around OpenJPEG: the header facts the library does not hand out, or would
// apply on its own (colour space, palette, channel definitions, capture
// resolution; OpenJPEG reports no colour space once it is told to leave
// palettes and channel definitions alone), the codestream box, and the
// resolution box added to a file the library wrote. All bytes are read
// through the bounded cursor, big-endian as JP2 stores them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "NDefs.h"
#include "formats/jpeg2000/J2kCodestream.h"

namespace nraster {

// Components the reader turns into image channels at most.
constexpr NUInt kJp2MaxChannelCount = 4;

// The enumerated colour spaces of the colour ("colr") box that the
// reader tells apart; any other, and a colour space given by an ICC
// profile, is unspecified.
enum class Jp2ColourSpace { kUnspecified, kSrgb, kGreyscale, kSycc };

struct Jp2HeaderFacts {
  // Of the first colour box.
  Jp2ColourSpace colourSpace = Jp2ColourSpace::kUnspecified;
  bool hasPalette = false;
  bool hasChannelDefinitions = false;
  // False when the channel definitions do not give every component a colour
  // of its own.
  bool channelDefinitionsUsable = true;
  // With usable channel definitions, the component that fills each image
  // channel.
  std::array<NUInt, kJp2MaxChannelCount> channelComponents{};
  // Pixels per inch of the capture resolution box; 0 without one.
  float horzResolution = 0;
  float vertResolution = 0;
};

struct Jp2FileFacts {
  J2kCodestreamSize size;
  Jp2HeaderFacts header;
};

// False when the boxes, the header box or the codestream's size segment
// break the format. Channel definitions are checked against the component
// count only when it is at most kJp2MaxChannelCount.
bool ReadJp2FileFacts(std::span<const std::uint8_t> file, Jp2FileFacts& facts);

// Adds a resolution box holding the capture resolutions to the header box
// of a file OpenJPEG wrote. False when the file has no header box of a
// 32-bit length that can grow, or memory runs out.
bool AddCaptureResolution(std::vector<std::uint8_t>& file, float horzResolution,
                          float vertResolution) noexcept;

}  // namespace nraster
