/*
 * Lists cameras with their video formats, collects frames from a capturing camera and writes an
 * image as PNG. Text and array values are read with two calls, one with a null buffer for the
 * length and one to fill a buffer of that size. The functions return the first failing result they
 * check, and output or frames produced before it remain.
 */
#include "cameraroad/CameraFrames.h"

#include <iomanip>

#include "NImageFile.h"
#include "NImageFormat.h"

namespace cameraroad {
namespace {

std::string Narrow(const NWChar* text) {
  // Identifiers are the module's "[n] name" texts; anything past ASCII is
  // shown as '?' rather than decoded, which is all a listing needs.
  std::string narrow;
  // Works unit by unit: 'A' stays as it is, 0xE9 becomes '?', and a character stored as two units
  // gives two.
  for (; *text != 0; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
  return narrow;
}

void PrintFormat(std::ostream& out, const VideoFormat& format) {
  // A rate of 30 prints as 30.00; the fixed notation and precision stay set on the stream
  // afterwards.
  out << format.width << " x " << format.height << " at " << std::fixed << std::setprecision(2)
      << format.frameRate;
}

}  // namespace

NResult ListCameras(std::ostream& out) {
  NInt count = 0;
  NResult result = CameraManGetCameraCount(&count);
  if (NFailed(result)) return result;
  out << count << " camera(s)\n";
  for (NInt index = 0; index < count; ++index) {
    HCamera camera = nullptr;
    if (NFailed(result = CameraManGetCamera(index, &camera))) return result;
    const NInt length = CameraGetIdW(camera, nullptr);
    // One more than the length for the terminator; the zeroed buffer reads as an empty text if the
    // length is not positive.
    std::vector<NWChar> id(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
    CameraGetIdW(camera, id.data());
    out << index << ": " << Narrow(id.data()) << "\n";
    const NInt formats = CameraGetVideoFormats(camera, nullptr);
    std::vector<VideoFormat> listed(static_cast<std::size_t>(formats > 0 ? formats : 0));
    CameraGetVideoFormats(camera, listed.data());
    VideoFormat current{};
    CameraGetVideoFormat(camera, &current);
    for (const VideoFormat& format : listed) {
      out << "   ";
      PrintFormat(out, format);
      // All three values must be equal, so a current format that is not in the list leaves no line
      // marked.
      const bool isCurrent = format.width == current.width && format.height == current.height &&
                             format.frameRate == current.frameRate;
      out << (isCurrent ? "  (current)\n" : "\n");
    }
  }
  return N_OK;
}

// Appends to frames without clearing it; after a failure the frames already taken stay there,
// owned by the vector.
NResult GrabFrames(HCamera camera, int count, std::vector<Owned>& frames) {
  for (int frame = 0; frame < count; ++frame) {
    HNImage image = nullptr;
    const NResult result = CameraGetCurrentFrame(camera, &image);
    if (NFailed(result)) return result;
    frames.emplace_back(image);
  }
  return N_OK;
}

NResult SavePng(HNImage image, const std::string& path) {
  HNImageFormat png = nullptr;
  const NResult result = NImageFormatGetPng(&png);
  if (NFailed(result)) return result;
  return NImageSaveToFileA(image, path.c_str(), png);
}

}  // namespace cameraroad
