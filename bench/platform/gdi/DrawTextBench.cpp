// DrawTextW of a 40-character line in Liberation Sans 16 (the pages' label
// font), its glyphs cached in the font, against raw FreeType doing the same
// work without a cache: every glyph loaded, rendered and blended into the
// same 32-bit bitmap with the same rounding. Skipped when the font is not
// installed (fonts-liberation2).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/GdiDrawing.h"
#include "platform/GdiText.h"
#include "support/PeerComparison.h"

namespace {

// Times drawing one line of text into a 400 x 24 bitmap, through DrawTextW and through a
// hand-written FreeType loop that renders each glyph anew and blends it with Mix. The text, cell
// height, colour and vertical centring are the same on both sides. FontFile decides whether
// anything runs: without the font neither side is registered. Neither side clears its bitmap, so
// each pass draws over the last.
constexpr int kWidth = 400;
constexpr int kHeight = 24;
constexpr int kCellHeight = 16;
constexpr wchar_t kLine[] = L"Please look into the camera to log on...";
// The array's size includes the terminating null, which is not drawn, hence the minus one.
constexpr int kLength = sizeof(kLine) / sizeof(kLine[0]) - 1;
static_assert(kLength == 40);

constexpr bench::RateUnit kCharacters = {"characters", "Mchar/s", 1e6};

std::string FontFile() {
  namespace fs = std::filesystem;
  std::error_code error;
  // The error code overloads keep an unreadable or absent directory from throwing; the search then
  // ends and the result is empty, which the caller takes as not installed.
  for (fs::recursive_directory_iterator it("/usr/share/fonts", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename() == "LiberationSans-Regular.ttf") return it->path().string();
  }
  return {};
}

void Ours(benchmark::State& state) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  // A positive height asks for the cell height, ascent plus descent, and not the em height; the
  // FreeType side requests its size the same way.
  const HFONT font =
      CreateFontW(kCellHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(44, 44, 88));
  for (auto _ : state) {
    // DrawTextW takes the rectangle through a writable pointer, so each pass starts from a fresh
    // one.
    RECT rect = {0, 0, kWidth, kHeight};
    bench::Check(DrawTextW(dc, kLine, kLength, &rect, DT_SINGLELINE | DT_VCENTER) != 0,
                 "DrawTextW");
    benchmark::ClobberMemory();
  }
  // The font and then the bitmap are swapped out of the context before they are deleted, as GDI
  // objects must not be deleted while selected.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  DeleteObject(bitmap);
  bench::CountUnits(state, kCharacters, kLength);
}

// The text colour over the pixel by coverage, as the GDI layer blends.
std::uint32_t Mix(std::uint32_t color, std::uint32_t under, unsigned coverage) {
  std::uint32_t result = 0;
  for (unsigned shift = 0; shift <= 16; shift += 8) {
    const unsigned top = color >> shift & 0xFF;
    const unsigned below = under >> shift & 0xFF;
    // Adding 127 rounds to nearest: 44 over 0 at coverage 90 is 3960 / 255, about 15.5, and gives
    // 16 where plain division gives 15. The top byte is left zero.
    result |= ((top * coverage + below * (255 - coverage) + 127) / 255) << shift;
  }
  return result;
}

void PeerFreeType(benchmark::State& state, const std::string& file) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bench::Check(FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.c_str(), 0, &face) == 0,
               "FreeType");
  // FreeType sizes are in 64ths of a pixel, so 16 pixels are 1024; a zero width follows the
  // height.
  FT_Size_RequestRec request = {FT_SIZE_REQUEST_TYPE_CELL, 0, kCellHeight * 64, 0, 0};
  bench::Check(FT_Request_Size(face, &request) == 0, "FT_Request_Size");
  std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
  // The same colour as RGB(44, 44, 88), written with red in the high byte as the pixels hold it; a
  // COLORREF has red in the low byte.
  const std::uint32_t color = 0x2C2C58;
  // The ascender is rounded up to whole pixels.
  const int ascent = int((face->size->metrics.ascender + 63) >> 6);
  for (auto _ : state) {
    int pen = 0;
    const int baseline = (kHeight - kCellHeight) / 2 + ascent;
    for (int i = 0; i < kLength; ++i) {
      if (FT_Load_Char(face, FT_ULong(kLine[i]), FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& glyph = slot->bitmap;
      for (unsigned row = 0; row < glyph.rows; ++row) {
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int y = baseline - slot->bitmap_top + int(row);
        if (y < 0 || y >= kHeight) continue;
        for (unsigned column = 0; column < glyph.width; ++column) {
          const int x = pen + slot->bitmap_left + int(column);
          const unsigned coverage = glyph.buffer[int(row) * glyph.pitch + int(column)];
          // Pixels outside the bitmap are dropped before the index is formed, as a negative x
          // would otherwise land in the row above.
          if (x < 0 || x >= kWidth || coverage == 0) continue;
          std::uint32_t& pixel = pixels[std::size_t(y) * kWidth + std::size_t(x)];
          pixel = Mix(color, pixel, coverage);
        }
      }
      // The advance is rounded to the nearest pixel: 570 / 64 is about 8.9 and moves the pen by 9.
      pen += int((slot->advance.x + 32) >> 6);
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  // The face belongs to the library, so it is closed first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  bench::CountUnits(state, kCharacters, kLength);
}

void RegisterBenchmarks(bench::PeerRatioReporter& reporter) {
  static const std::string file = FontFile();
  if (file.empty()) {
    std::printf("LiberationSans-Regular.ttf is not installed (fonts-liberation2): skipped\n");
    return;
  }
  benchmark::RegisterBenchmark("DrawText/ours", Ours);
  benchmark::RegisterBenchmark("DrawText/freetype", PeerFreeType, file);
  reporter.Compare(
      {"DrawTextW, 40 characters (raw FreeType, no cache)", "DrawText/ours", "DrawText/freetype"});
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunComparisons(argc, argv, RegisterBenchmarks, kCharacters);
}
