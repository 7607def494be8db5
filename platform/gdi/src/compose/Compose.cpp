// Composing top-level windows' pixels onto the screen.
#include <cstring>
#include <vector>

#include "objects/Bitmap.h"
#include "objects/PixelsHeld.h"
#include "exports/Guarded.h"
#include "compose/BlendRows.h"
#include "platform/GdiCompose.h"
#include "regions/RegionObject.h"

namespace platform::gdi {
namespace {

// The alpha byte of a 32-bit pixel, set where the layer's own alpha must not count.
constexpr std::uint32_t kOpaque = 0xFF000000;

// Resolve fills one for each request. The shared_ptr keeps the bitmap alive until composing ends,
// while request points into the caller's array. An empty region lets the whole bitmap show.
struct Layer {
  const ComposeLayer* request;
  std::shared_ptr<Bitmap> bitmap;
  std::optional<Region> region;
};

// memcpy asks neither for an aligned row nor for one that really holds uint32_t objects.
std::uint32_t Load(const BYTE* row, LONG x) {
  std::uint32_t value;
  std::memcpy(&value, row + 4 * static_cast<std::size_t>(x), 4);
  return value;
}

void Store(BYTE* row, LONG x, std::uint32_t value) {
  std::memcpy(row + 4 * static_cast<std::size_t>(x), &value, 4);
}

// One row of the layer onto one row of the screen, `count` pixels.
void ComposeRow(const ComposeLayer& layer, const BYTE* from, BYTE* to, LONG count) {
  const std::uint32_t constant = layer.constantAlpha;
  switch (layer.blend) {
    case LayerBlend::kOpaque:
      if (constant == 255) {
        for (LONG x = 0; x < count; ++x) Store(to, x, Load(from, x) | kOpaque);
      } else {
        // A constant of 128 brings the filled alpha of 255 down to 128, so the screen pixel weighs
        // 127 / 255: white over opaque black gives 128 in each colour, and the alpha returns to
        // 128 + 127 = 255.
        blend::BlendRowSse2(from, to, count, constant, kOpaque);
      }
      return;
    case LayerBlend::kColorKey: {
      const Rgb key = RgbOf(layer.key);
      for (LONG x = 0; x < count; ++x) {
        // The key is compared without the alpha byte; a matching pixel leaves the screen as it
        // was.
        if ((Load(from, x) & 0x00FFFFFF) == key) continue;
        blend::BlendRowScalar(from + 4 * x, to + 4 * x, 1, constant, kOpaque);
      }
      return;
    }
    case LayerBlend::kPerPixelAlpha:
      // Without a fill the pixel's own alpha counts, so its colours must already be multiplied by
      // it.
      blend::BlendRowSse2(from, to, count, constant, 0);
      return;
  }
}

// The handles of every layer, checked before anything is drawn.
std::optional<std::vector<Layer>> Resolve(const ComposeLayer* layers, std::size_t count) {
  std::vector<Layer> resolved;
  resolved.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Layer layer = {&layers[i], FindObjectOf<Bitmap>(layers[i].pixels), std::nullopt};
    if (layer.bitmap == nullptr) return std::nullopt;
    if (layer.bitmap->Pixels().Format().BitsPerPixel() != 32) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return std::nullopt;
    }
    if (layers[i].region != nullptr) {
      const auto region = FindObjectOf<RegionObject>(layers[i].region);
      if (region == nullptr) return std::nullopt;
      // The lock covers only the reading of the region and is released before the next layer is
      // looked up.
      std::lock_guard lock(RegionMutex());
      layer.region = region->Get();
    }
    resolved.push_back(std::move(layer));
  }
  return resolved;
}

}  // namespace

// Layers are drawn in array order, so a later one covers an earlier one. Every handle and format
// is checked first, and a bad layer fails the call with the screen untouched. No layers at all is
// a success.
BOOL ComposeLayers(HBITMAP screen, const ComposeLayer* layers, std::size_t count) {
  return Guarded<BOOL>(FALSE, [&]() -> BOOL {
    const std::shared_ptr<Bitmap> target = FindObjectOf<Bitmap>(screen);
    if (target == nullptr) return FALSE;
    Surface& pixels = target->Pixels();
    if (pixels.Format().BitsPerPixel() != 32 || (layers == nullptr && count != 0)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const std::optional<std::vector<Layer>> resolved = Resolve(layers, count);
    if (!resolved) return FALSE;
    const Region whole(Box{0, 0, pixels.Width(), pixels.Height()});
    for (const Layer& layer : *resolved) {
      const ComposeLayer& request = *layer.request;
      const PixelsHeld held(*target, layer.bitmap.get());
      const Surface& source = layer.bitmap->Pixels();
      Region shown(Box{0, 0, source.Width(), source.Height()});
      // The layer's region is in the bitmap's own coordinates, so it must be applied before the
      // offset to the screen position.
      if (layer.region) shown = Region::Combine(shown, *layer.region, RegionOp::kAnd);
      // Off the coordinate range is off the screen.
      if (!shown.Offset(request.x, request.y)) continue;
      shown = Region::Combine(shown, whole, RegionOp::kAnd);
      shown.ForEachPiece(whole.Bounds(), [&](const Box& piece) {
        for (LONG y = piece.top; y < piece.bottom; ++y) {
          // Screen coordinates go back to bitmap ones here: with request.x = -10 and a bitmap 100
          // wide, the piece spans 0 to 90 on the screen and reading starts at column 10.
          const BYTE* from =
              source.Row(y - request.y) + 4 * static_cast<std::size_t>(piece.left - request.x);
          BYTE* to = pixels.Row(y) + 4 * static_cast<std::size_t>(piece.left);
          ComposeRow(request, from, to, piece.right - piece.left);
        }
      });
    }
    return TRUE;
  });
}

}  // namespace platform::gdi
