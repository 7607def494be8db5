/*
 * Two decoders read the same AVI file at a camera's pace and fill a DeliveryRun with CPU time,
 * frame count and ages. Each run opens its decoder first, so opening stays out of the measured
 * time, then hands Paced a callable that produces one frame per call. A run succeeds only when all
 * kFramesPerRun frames arrived.
 */
#include "capture/PeerDecoders.h"

#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "capture/DeliveryFrames.h"
#include "capture/FrameAges.h"

namespace capturebench {
namespace {

// Runs `deliver` (which makes frame i available in RGB, false at the end)
// once per frame period, and measures.
template <typename Deliver>
void Paced(DeliveryRun& run, Deliver deliver) {
  run.ages.reserve(kFramesPerRun);
  const double cpuBefore = CpuSeconds();
  const std::chrono::nanoseconds start = Now();
  for (int frame = 0; frame < kFramesPerRun; ++frame) {
    // Due times count from the start, not from the previous frame, so one late frame does not
    // shift the schedule: frame 3 is due 99,999,999 ns after the start. A decoder that is behind
    // gets no wait, and its lag goes into the age.
    const std::chrono::nanoseconds due = start + kPeriod * frame;
    const std::chrono::nanoseconds now = Now();
    if (due > now) platform::PassTime(due - now);
    if (!deliver()) break;
    run.ages.push_back(Now() - due);
    ++run.frames;
  }
  run.cpuSeconds = CpuSeconds() - cpuBefore;
}

struct LibavDecoder {
  AVFormatContext* input = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* scaler = nullptr;
  int stream = -1;
  std::vector<std::uint8_t> rgb;

  ~LibavDecoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&input);
  }

  bool Open(const std::filesystem::path& path) {
    const AVCodec* decoder = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(input, nullptr) < 0 ||
        (stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) < 0 ||
        (codec = avcodec_alloc_context3(decoder)) == nullptr ||
        avcodec_parameters_to_context(codec, input->streams[stream]->codecpar) < 0) {
      return false;
    }
    // Must be set before avcodec_open2, which fixes the threading.
    codec->thread_count = 1;
    rgb.resize(static_cast<std::size_t>(codec->width) * codec->height * 3);
    return avcodec_open2(codec, decoder, nullptr) >= 0;
  }

  // The next frame of the stream, in rgb.
  bool Next() {
    // Packets of other streams and packets that yield no frame are passed over. The packet can be
    // released before the frame is received, as the codec holds its own reference to the data.
    while (av_read_frame(input, packet) >= 0) {
      const bool ours = packet->stream_index == stream;
      const bool sent = ours && avcodec_send_packet(codec, packet) >= 0;
      av_packet_unref(packet);
      if (sent && avcodec_receive_frame(codec, frame) >= 0) return ToRgb();
    }
    return false;
  }

  bool ToRgb() {
    // Reuses the scaler while size and pixel format stay the same; otherwise it frees the old one
    // and returns another, so the result must be stored back.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                  static_cast<AVPixelFormat>(frame->format), frame->width,
                                  frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr,
                                  nullptr);
    if (scaler == nullptr) return false;
    std::uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {frame->width * 3};
    return sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) ==
           frame->height;
  }
};

}  // namespace

bool RunPlainLoop(const std::filesystem::path& avi, DeliveryRun& run) {
  LibavDecoder decoder;
  if (!decoder.Open(avi)) return false;
  Paced(run, [&] { return decoder.Next(); });
  return run.frames == kFramesPerRun;
}

bool RunOpenCvCapture(const std::filesystem::path& avi, DeliveryRun& run) {
  // One decoding thread, as on the other sides.
  setenv("OPENCV_FFMPEG_CAPTURE_OPTIONS", "threads;1", 1);
  cv::setNumThreads(1);
  cv::VideoCapture capture(avi.string(), cv::CAP_FFMPEG);
  if (!capture.isOpened()) return false;
  cv::Mat frame;
  Paced(run, [&] { return capture.read(frame); });
  return run.frames == kFramesPerRun;
}

}  // namespace capturebench
