/*
 * Composes windows onto a plain background in a memory bitmap and stores bitmaps as PNG files.
 * SaveScreenshot chains the steps: ComposeScreen hands it a bitmap it must delete, and WritePng
 * makes the folder and passes the file path to WritePngFile. Failures come back as null, false or
 * an empty path.
 */
#include "support/Screenshot.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "Bmp.h"
#include "NObject.h"
#include "Png.h"
#include "platform/WinUserLayered.h"
#include "support/DesktopColour.h"

namespace platform::ui {

HBITMAP ComposeScreen(HWND only) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so the first pixel in memory is the top left one.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP screen = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (screen == nullptr) return nullptr;
  auto* pixel = static_cast<DWORD*>(bits);
  // Rows of 32-bit pixels need no padding, so the whole bitmap fills as one run of width * height
  // values.
  std::fill_n(pixel, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kDesktopColour);
  if (platform::ComposeWindows(screen, only) == FALSE) {
    DeleteObject(screen);
    return nullptr;
  }
  return screen;
}

bool WritePngFile(HBITMAP bitmap, const std::filesystem::path& file) {
  HNImage image = nullptr;
  if (NFailed(BmpLoadImageFromHBitmap(bitmap, &image))) return false;
  // The result is kept so that the image is freed whether or not saving succeeded.
  const bool written = NSucceeded(PngSaveImageToFileA(image, 6, file.c_str()));
  NObjectFree(image);
  return written;
}

std::filesystem::path WritePng(HBITMAP bitmap, std::string_view suite, std::string_view name) {
  const std::filesystem::path folder =
      std::filesystem::path(GLIMRA_SCREENSHOT_ROOT) / std::string(suite);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists sets no error, so repeated runs pass here.
  if (error) return {};
  const std::filesystem::path file = folder / (std::string(name) + ".png");
  return WritePngFile(bitmap, file) ? file : std::filesystem::path{};
}

std::filesystem::path SaveScreenshot(std::string_view suite, std::string_view name, HWND only) {
  HBITMAP screen = ComposeScreen(only);
  if (screen == nullptr) return {};
  std::filesystem::path file = WritePng(screen, suite, name);
  DeleteObject(screen);
  return file;
}

}  // namespace platform::ui
