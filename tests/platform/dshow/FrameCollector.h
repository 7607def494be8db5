// A pass-through filter on CTransInPlaceFilter that takes only bottom-up
// or top-down 24-bit RGB, as the capture module's own filter does, and
// records what each sample shows: its time, the pattern's counter and the
// colours at the centres of its four corners.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/Clock.h"
#include "platform/StreamBase.h"
#include "sources/synthetic/PatternLayout.h"

struct SeenFrame {
  REFERENCE_TIME start;
  int counter;  // -1 when a cell was neither black nor white
  platform::dshow::sources::synthetic::Bgr corners[4];  // top left, top right, bottom left, bottom right
  platform::dshow::sources::synthetic::Bgr centre;
};

// Transform appends to frames_ as samples are delivered, while a test reads from its own thread.
// lock_ guards the list, and both readers return copies, so a caller can go through its frames
// while more arrive.
class FrameCollector final : public CTransInPlaceFilter {
 public:
  static constexpr CLSID kClass = {
      0x5D2A0C11, 0x41F2, 0x4B7E, {0x8C, 0x10, 0x2A, 0x6B, 0x39, 0x04, 0x71, 0x5E}};

  // The last argument tells the base class that Transform leaves the sample's data unchanged.
  FrameCollector() : CTransInPlaceFilter(L"frame collector", nullptr, kClass, nullptr, false) {}

  // The sign of biHeight is not checked here, because Read handles both row orders.
  HRESULT CheckInputType(const CMediaType* type) override {
    const VIDEOINFOHEADER* info = VideoInfoOf(*type);
    return info != nullptr && info->bmiHeader.biBitCount == 24 &&
                   info->bmiHeader.biCompression == BI_RGB
               ? S_OK
               : E_INVALIDARG;
  }

  HRESULT Transform(IMediaSample* sample) override {
    const VIDEOINFOHEADER* info = VideoInfoOf(m_pInput->CurrentMediaType());
    BYTE* bytes = nullptr;
    sample->GetPointer(&bytes);
    SeenFrame seen{};
    REFERENCE_TIME end = 0;
    sample->GetTime(&seen.start, &end);
    // The pixels are read before the lock is taken, so it is held only for the append.
    Read(info->bmiHeader, bytes, seen);
    {
      std::lock_guard guard(lock_);
      frames_.push_back(seen);
    }
    arrived_.notify_all();
    return S_OK;
  }

  // Waits (host time, bounded) until `count` frames came.
  std::vector<SeenFrame> WaitFor(std::size_t count) {
    std::unique_lock guard(lock_);
    // When the 30 seconds run out, the frames that did come are still returned, so a caller must
    // check the size before it indexes.
    arrived_.wait_for(guard, std::chrono::seconds(30), [&] { return frames_.size() >= count; });
    return frames_;
  }
  std::vector<SeenFrame> Frames() {
    std::lock_guard guard(lock_);
    return frames_;
  }

 private:
  static void Read(const BITMAPINFOHEADER& header, const BYTE* bytes, SeenFrame& seen) {
    using platform::dshow::sources::synthetic::PatternLayout;
    const std::int64_t width = header.biWidth;
    const std::int64_t height = std::llabs(header.biHeight);
    // Rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a
    // stride of 18 / 4 * 4 = 16.
    const std::int64_t stride = (width * 3 + 3) / 4 * 4;
    const auto pixel = [&](std::int64_t x, std::int64_t y) {
      // y counts from the top of the picture. A positive biHeight means that the bottom row comes
      // first in memory: at height 48, y 0 is row 47.
      const std::int64_t row = header.biHeight > 0 ? height - 1 - y : y;
      const BYTE* at = bytes + row * stride + x * 3;
      return platform::dshow::sources::synthetic::Bgr{at[0], at[1], at[2]};
    };
    const PatternLayout layout = PatternLayout::For(width, height);
    const std::int64_t middle = layout.corner / 2;
    seen.corners[0] = pixel(middle, middle);
    seen.corners[1] = pixel(width - 1 - middle, middle);
    seen.corners[2] = pixel(middle, height - 1 - middle);
    seen.corners[3] = pixel(width - 1 - middle, height - 1 - middle);
    seen.centre = pixel(width / 2, height / 2);
    seen.counter = 0;
    for (int bit = 0; bit < platform::dshow::sources::synthetic::kCounterBits; ++bit) {
      const BYTE green = pixel(layout.counterLeft + bit * layout.cell + layout.cell / 2,
                               layout.counterTop + layout.cell / 2)
                             .green;
      // Green up to 64 is a 0 and from 192 a 1, most significant bit first: white, black, white
      // makes 1, 2, 5. A value in between sets -1, and the next check then skips every later bit,
      // so that the mark stays.
      if (green > 64 && green < 192) seen.counter = -1;
      if (seen.counter >= 0) seen.counter = seen.counter << 1 | (green >= 192 ? 1 : 0);
    }
  }

  std::mutex lock_;
  std::condition_variable arrived_;
  std::vector<SeenFrame> frames_;
};
