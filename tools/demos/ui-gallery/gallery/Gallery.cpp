/*
 * Composes the screen into a bitmap, writes it as a PNG into the folder and records the outcome:
 * file and caption of a picture that was written, the file name alone of one that was not.
 * WriteIndex lists the written ones in the order they were taken, so it belongs after the last
 * Shoot. A picture that fails throws nothing here; the run goes on, and the caller learns of it
 * from Failed().
 */
#include "gallery/Gallery.h"

#include <fstream>

#include "platform/WinGdi.h"
#include "support/Screenshot.h"

namespace uigallery {

namespace {

// Captions are our own, but a page's name may hold "<" or "&" one day.
std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void Gallery::Shoot(const Variant& variant, std::string_view name, std::string_view caption) {
  // With the suffix "en", "welcome" becomes "welcome_en", to which the other overload adds ".png",
  // and the caption "Welcome page" becomes "Welcome page (English)".
  Shoot(std::string(name) + "_" + variant.suffix,
        std::string(caption) + " (" + variant.label + ")");
}

void Gallery::Shoot(std::string_view name, std::string_view caption) {
  const std::string file = std::string(name) + ".png";
  const HBITMAP screen = platform::ui::ComposeScreen();
  const bool written = screen != nullptr && platform::ui::WritePngFile(screen, folder_ / file);
  // Freed before the early return below, or each picture that cannot be written would leak its
  // bitmap.
  if (screen != nullptr) DeleteObject(screen);
  if (!written) {
    failed_.push_back(file);
    return;
  }
  pictures_.push_back({file, std::string(caption)});
}

bool Gallery::WriteIndex() const {
  std::ofstream index(folder_ / "index.html", std::ios::binary);
  index << "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\">"
           "<title>Glimra logon pages</title>\n"
           "<style>figure{display:inline-block;margin:8px;vertical-align:top}"
           "img{width:512px;border:1px solid #888}</style></head>\n<body>\n"
           "<h1>Glimra logon pages</h1>\n";
  for (const Picture& picture : pictures_) {
    index << "<figure><a href=\"" << picture.file << "\"><img src=\"" << picture.file
          << "\" alt=\"" << EscapeHtml(picture.caption) << "\"></a><figcaption>"
          << EscapeHtml(picture.caption) << " &mdash; " << picture.file
          << "</figcaption></figure>\n";
  }
  index << "</body>\n</html>\n";
  // The stream stays in its failed state after a failed open or write, so this one test covers
  // every step above.
  return static_cast<bool>(index.flush());
}

}  // namespace uigallery
