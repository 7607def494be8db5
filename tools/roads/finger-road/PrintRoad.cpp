/*
 * Takes one print file through reading, grey conversion, the peer's detector, extraction and
 * storing, timing the stages separately. The steps share one grey image, so their order matters:
 * the peer works on a copy of the pixels made before extraction. A step that fails reports to
 * stderr or leaves its field empty, and the result goes back with whatever was filled so far. A
 * caller therefore tells the outcomes apart by loaded, status and stored, not by an exception.
 */
#include "finger-road/PrintRoad.h"

#include <chrono>
#include <cstdio>

#include "rasterlib/ImageLayout.h"
#include "NFRecord.h"
#include "biorecords/NFRecordLayout.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "commandline/ResultText.h"
#include "common/ObjectOwner.h"
#include "finger-road/StatusText.h"

using printsets::PrintFile;

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

PrintResult RunPrint(HNFExtractor hExtractor, const PrintFile& file, float setPpi, bool keepPixels) {
  PrintResult result;
  result.name = file.path.stem().string();
  result.finger = file.finger;
  // The same clock variable is restarted before each stage; this first span covers reading and
  // grey conversion together.
  auto start = std::chrono::steady_clock::now();
  HNImage hSource = nullptr;
  NResult read = NImageCreateFromFileA(file.path.c_str(), nullptr, &hSource);
  if (NFailed(read)) {
    std::fprintf(stderr, "finger_road: %s: cannot be read: %s\n", file.path.c_str(),
                 commandline::ResultText(read).c_str());
    return result;
  }
  const nfeatures::ObjectOwner source(hSource);
  HNImage hGray = nullptr;
  read = NImageCreateFromImage(NPF_GRAY8, 0, hSource, &hGray);
  if (NFailed(read)) {
    std::fprintf(stderr, "finger_road: %s: cannot be made grey: %s\n", file.path.c_str(),
                 commandline::ResultText(read).c_str());
    return result;
  }
  const nfeatures::ObjectOwner gray(hGray);
  NImage& image = nraster::ImageOf(hGray);
  // The set's value only fills a gap: a horizontal resolution in the file wins. When it does
  // apply, it replaces both axes. A setPpi of 0 leaves the image as it is.
  if (setPpi > 0 && image.horzResolution <= 0) image.horzResolution = image.vertResolution = setPpi;
  // Both axes must be positive, since each one later scales its own minutia coordinate.
  if (image.horzResolution <= 0 || image.vertResolution <= 0) {
    std::fprintf(stderr, "finger_road: %s: has no resolution; give the set's with --ppi\n", file.path.c_str());
    return result;
  }
  // Returns above this line leave loaded false; those below leave it true, so a print without a
  // template still counts as loaded.
  result.loaded = true;
  result.ppi = image.horzResolution;
  result.msLoad = MillisecondsSince(start);

  // The peer reads the pixels before extraction writes its returned image
  // over them.
  std::vector<std::uint8_t> pixels(std::size_t{image.width} * image.height);
  for (NUInt y = 0; y < image.height; ++y) {
    // Rows in the image start stride bytes apart, which may be more than width; the copy closes
    // the gap so that the peer gets width bytes per row.
    const auto* row = static_cast<const std::uint8_t*>(image.planes[0]) + std::size_t{y} * image.stride;
    std::copy_n(row, image.width, pixels.data() + std::size_t{y} * image.width);
  }
  start = std::chrono::steady_clock::now();
  result.peerOk = fprintpeer::PeerMinutiae(pixels.data(), static_cast<int>(image.width),
                                               static_cast<int>(image.height), &result.peer);
  result.msPeer = MillisecondsSince(start);
  if (keepPixels) {
    result.pixels = pixels;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
  }

  HNObject hRecord = nullptr;
  start = std::chrono::steady_clock::now();
  const NResult extracted = NfeExtract(hExtractor, hGray, 0, 0, &result.status, &hRecord);
  if (NFailed(extracted)) {
    std::fprintf(stderr, "finger_road: %s: NfeExtract failed: %s\n", file.path.c_str(),
                 commandline::ResultText(extracted).c_str());
    // After a failed call the status goes back to its zero value, so that nothing written before
    // the failure is taken for an outcome.
    result.status = NfeExtractionStatus{};
  }
  result.msExtract = MillisecondsSince(start);
  // A call can succeed and still give no record; the status then says why. The time is already
  // taken, so such prints have an msExtract too.
  if (hRecord == nullptr) {
    std::fprintf(stderr, "finger_road: %s (%.0f x %.0f ppi): no template (%s)\n", file.path.c_str(),
                 image.horzResolution, image.vertResolution, ExtractionStatusText(result.status).c_str());
    return result;
  }
  const nfeatures::ObjectOwner record(hRecord);
  const NFRecord& fields = *reinterpret_cast<const NFRecord*>(hRecord);
  // Record coordinates are at 500 pixels per inch; the peer's are pixels.
  for (NInt i = 0; i < fields.SubRecord.Minutiae.Count; ++i) {
    const NFMinutia& m = fields.SubRecord.Minutiae.Items[i];
    // Adding a half before the cast rounds to the nearest pixel: X = 101 at 750 ppi gives 151.5 +
    // 0.5 = 152. Each axis uses its own resolution.
    result.ours.push_back({static_cast<int>(m.X * image.horzResolution / 500.0f + 0.5f),
                           static_cast<int>(m.Y * image.vertResolution / 500.0f + 0.5f)});
  }
  start = std::chrono::steady_clock::now();
  NSizeType size = 0;
  // The size is asked for first so that the buffer can be allocated. A failure here returns with
  // stored still empty and msStore at 0.
  if (NFailed(NFRecordGetSize(hRecord, 0, &size))) return result;
  result.stored.resize(size);
  // A failed save empties the buffer again, so a non-empty stored always means that the record was
  // written.
  if (NFailed(NFRecordSaveToMemory(hRecord, result.stored.data(), size, 0, &size))) result.stored.clear();
  result.msStore = MillisecondsSince(start);
  return result;
}
