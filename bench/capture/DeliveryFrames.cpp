/*
 * Makes the photos, AVI files and cost figures the delivery runs rest on, and reads a photo's
 * number back out of a delivered frame. WriteMarkedPhotos unpacks lit faces and stamps a flat grey
 * square into the corner of each, its level standing for the photo's number. WriteCameraFrames
 * then renders and encodes those photos as the synthetic camera does, timing that work and storing
 * the frames through AviWriter, so the photos must be written first. MarkedPhoto finds the square
 * again in a scaled RGB frame. Writing and reading share the photo size, mark side and level step.
 */
#include "capture/DeliveryFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "capture/FrameAges.h"
#include "NImageFile.h"
#include "NImageFormat.h"
#include "NImageOperations.h"
#include "NPixelFormat.h"
#include "sources/synthetic/FrameEncoder.h"
#include "sources/synthetic/Scene.h"

namespace capturebench {
namespace {

namespace synthetic = platform::dshow::sources::synthetic;
using platform::dshow::sources::CaptureFormat;
using platform::dshow::sources::Subtype;

// The lit faces of one person in the shared data; every photo is 168 x 192.
constexpr char kArchive[] = GLIMRA_SHARED_DATA_DIR "/faces/croppedyale.tar";
constexpr const char* kLights[] = {"A+000E+00", "A+020E+10", "A-020E+10", "A+010E-20",
                                   "A-010E-20", "A+025E+00", "A-025E+00", "A+000E+20",
                                   "A+015E+20", "A-015E+20", "A+020E-10", "A-020E-10"};
constexpr int kPhotoWidth = 168;
constexpr int kPhotoHeight = 192;
constexpr int kMarkSide = 24;
// Photo k carries the level 8 (k + 1); decoders keep a flat grey within 3.
constexpr int kMarkStep = 8;
// Must stay below half of kMarkStep, so that the ranges accepted for neighbouring photos, such as
// 5 to 11 and 13 to 19, never meet.
constexpr int kMarkTolerance = 3;

// Lets WriteMarked return early at any step without leaking an image.
struct ObjectFree {
  void operator()(HNObject object) const { NObjectFree(object); }
};
using Owned = std::unique_ptr<std::remove_pointer_t<HNObject>, ObjectFree>;

// The path inside the archive, and also the path below the folder once tar has unpacked it.
std::string Member(const char* light) {
  return std::string("croppedyale/yaleB01/yaleB01_P00") + light + ".png";
}

// Turns the photo into 8-bit gray, overwrites its top left 24 x 24 pixels and saves it as PNG.
// Photos of another size are refused, because MarkedPhoto computes the mark's place from 168 x
// 192.
bool WriteMarked(const std::filesystem::path& from, int photo, const std::filesystem::path& to) {
  HNImage hFile = nullptr, hGray = nullptr;
  if (NImageCreateFromFileA(from.string().c_str(), nullptr, &hFile) != N_OK) return false;
  const Owned file(hFile);
  if (NImageCreateFromImage(NPF_GRAY8, 0, hFile, &hGray) != N_OK) return false;
  const Owned gray(hGray);
  NUInt width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(hGray, &width);
  NImageGetHeight(hGray, &height);
  NImageGetStride(hGray, &stride);
  NImageGetPixels(hGray, &pixels);
  if (width != kPhotoWidth || height != kPhotoHeight) return false;
  for (int row = 0; row < kMarkSide; ++row) {
    // Photo 0 gets level 8 and photo 11 gets 96. The level must fit a byte: photo 30 gets 248, and
    // photo 31 would wrap to 0.
    std::fill_n(static_cast<std::uint8_t*>(pixels) + row * stride, kMarkSide,
                static_cast<std::uint8_t>(kMarkStep * (photo + 1)));
  }
  HNImageFormat png = nullptr;
  return NImageFormatGetPng(&png) == N_OK &&
         NImageSaveToFileA(hGray, to.string().c_str(), png) == N_OK;
}

// An AVI file of one video stream whose packets are the camera's frames.
class AviWriter {
 public:
  // The stream must be fully described before the header is written. After a failure at any step
  // the destructor releases whatever was made so far.
  bool Open(const std::filesystem::path& path, const CaptureFormat& format) {
    if (avformat_alloc_output_context2(&context_, nullptr, "avi", path.c_str()) < 0) return false;
    stream_ = avformat_new_stream(context_, nullptr);
    if (stream_ == nullptr) return false;
    stream_->time_base = kFrameTime;
    AVCodecParameters& parameters = *stream_->codecpar;
    const bool mjpg = format.subtype == Subtype::kMjpg;
    parameters.codec_type = AVMEDIA_TYPE_VIDEO;
    parameters.codec_id = mjpg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_RAWVIDEO;
    parameters.codec_tag = mjpg ? MKTAG('M', 'J', 'P', 'G') : MKTAG('Y', 'U', 'Y', '2');
    parameters.format = mjpg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUYV422;
    parameters.width = format.width;
    parameters.height = format.height;
    return avio_open(&context_->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
           avformat_write_header(context_, nullptr) >= 0 && (packet_ = av_packet_alloc()) != nullptr;
  }

  // Copies one encoded frame into a new payload, with its frame number as the time stamp. The
  // muxer takes over the payload and leaves the packet blank, so the same packet serves the next
  // frame.
  bool Write(const BYTE* bytes, std::int64_t length, std::int64_t index) {
    if (av_new_packet(packet_, static_cast<int>(length)) < 0) return false;
    std::copy_n(bytes, length, packet_->data);
    packet_->pts = packet_->dts = index;
    packet_->stream_index = stream_->index;
    // Each MJPG or YUY2 frame decodes without the others.
    packet_->flags |= AV_PKT_FLAG_KEY;
    // The muxer may replace the stream's time base when the header is written, so stamps counted
    // in 1/30 s are converted to the one in force.
    av_packet_rescale_ts(packet_, kFrameTime, stream_->time_base);
    return av_interleaved_write_frame(context_, packet_) >= 0;
  }

  bool Close() {
    // Kept aside so that the file is closed even when the trailer fails, while the failure is
    // still returned. Closing also nulls pb, which keeps the destructor from closing it again.
    const bool written = av_write_trailer(context_) >= 0;
    return avio_closep(&context_->pb) >= 0 && written;
  }

  ~AviWriter() {
    av_packet_free(&packet_);
    if (context_ != nullptr && context_->pb != nullptr) avio_closep(&context_->pb);
    // Frees the stream along with the context, but not the open file, which is why pb is closed
    // first.
    avformat_free_context(context_);
  }

 private:
  static constexpr AVRational kFrameTime = {1, 30};
  AVFormatContext* context_ = nullptr;
  AVStream* stream_ = nullptr;
  AVPacket* packet_ = nullptr;
};

}  // namespace

bool WriteMarkedPhotos(const std::filesystem::path& folder) {
  // The folder must already exist, since tar's -C does not create it.
  std::string command = std::string("tar -xf '") + kArchive + "' -C '" + folder.string() + "'";
  for (const char* light : kLights) command += " '" + Member(light) + "'";
  if (std::system(command.c_str()) != 0) return false;
  for (int photo = 0; photo < kMarkedPhotos; ++photo) {
    char name[32];
    // Two digits keep the names in number order when sorted.
    std::snprintf(name, sizeof name, "marked-%02d.png", photo);
    // With more photos than lights the faces repeat, and only the mark tells them apart.
    if (!WriteMarked(folder / Member(kLights[photo % std::size(kLights)]), photo, folder / name)) {
      return false;
    }
  }
  // Leaves only the marked photos in the folder.
  std::filesystem::remove_all(folder / "croppedyale");
  return true;
}

std::string FormatText(const CaptureFormat& format) {
  return std::string(format.subtype == Subtype::kMjpg ? "MJPG " : "YUY2 ") +
         std::to_string(format.width) + "x" + std::to_string(format.height) + "@30";
}

bool WriteCameraFrames(const std::filesystem::path& photos, const CaptureFormat& format,
                       const std::filesystem::path& avi, CameraCost& cost) {
  synthetic::Scene scene;
  scene.kind = synthetic::Scene::Kind::kPhotos;
  scene.folder = photos.string();
  // The scene must match the one in the camera file that RunOurs writes, or the cost measured here
  // would not be the cost to subtract there.
  scene.hold = 1;
  std::string error;
  // Counts the CPU time of this thread alone.
  const double openedFrom = CpuSeconds(RUSAGE_THREAD);
  const std::unique_ptr<synthetic::SceneRenderer> renderer =
      synthetic::MakePhotoScene(scene, format.width, format.height, error);
  cost.openSeconds = CpuSeconds(RUSAGE_THREAD) - openedFrom;
  AviWriter writer;
  if (renderer == nullptr || !writer.Open(avi, format)) return false;
  synthetic::Canvas canvas(format.width, format.height);
  synthetic::FrameEncoder encoder(format);
  // Three bytes per pixel plus 65,536 spare: 987,136 bytes at 640 x 480.
  std::vector<BYTE> encoded(static_cast<std::size_t>(format.width) * format.height * 3 + 65536);
  cost.framesSeconds = 0;
  for (int frame = 0; frame < kFramesPerRun; ++frame) {
    const double before = CpuSeconds(RUSAGE_THREAD);
    renderer->Draw(static_cast<std::uint64_t>(frame), canvas);
    const std::int64_t length = encoder.Encode(canvas, encoded);
    // Read before the write below, so storing the frame is not charged to the camera.
    cost.framesSeconds += CpuSeconds(RUSAGE_THREAD) - before;
    if (length < 0 || !writer.Write(encoded.data(), length, frame)) return false;
  }
  return writer.Close();
}

int MarkedPhoto(const std::uint8_t* rgb, std::int64_t stride, std::int64_t width,
                std::int64_t height) {
  // The photo is scaled to fit the frame and centred; the mark's centre
  // follows it.
  const double scale = std::min(static_cast<double>(width) / kPhotoWidth,
                                static_cast<double>(height) / kPhotoHeight);
  // At 640 x 480 the scale is min(3.81, 2.5) = 2.5 and the photo is 420 wide, so left is 110 and
  // the mark's centre lies at x = 140, y = 30. The height sets the scale in such wide frames, so y
  // needs no top margin.
  const double left = (static_cast<double>(width) - kPhotoWidth * scale) / 2;
  const auto x = static_cast<std::int64_t>(left + kMarkSide / 2 * scale);
  const auto y = static_cast<std::int64_t>(kMarkSide / 2 * scale);
  // The middle byte of the pixel; the mark is grey, so one channel is enough.
  const int level = rgb[y * stride + x * 3 + 1];
  // Rounds to the nearest step. Level 26 gives 30 / 8 - 1 = 2, whose exact level 24 is within 3,
  // so it is photo 2. Level 28 gives photo 3 with exact level 32, which is 4 away, so the answer
  // is -1.
  const int photo = (level + kMarkStep / 2) / kMarkStep - 1;
  if (photo < 0 || photo >= kMarkedPhotos ||
      std::abs(level - kMarkStep * (photo + 1)) > kMarkTolerance) {
    return -1;
  }
  return photo;
}

}  // namespace capturebench
