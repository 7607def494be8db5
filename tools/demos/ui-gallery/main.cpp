// glimra-ui-gallery --out DIR: every page of the logon user interface in
// its states and in both languages, run headless on the virtual clock with
// canned data, an engine of fixed answers and a scripted camera in the
// process; one PNG per picture and an index.html with a caption for each.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "gallery/Gallery.h"
#include "gallery/HeadlessScreen.h"
#include "shots/Shots.h"
#include "stage/LanguageModule.h"

namespace {

int Usage() {
  std::fputs("usage: glimra-ui-gallery --out DIR\n", stderr);
  return 2;
}

int Run(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "glimra-ui-gallery: cannot make %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  uigallery::HeadlessScreen screen;
  uigallery::Gallery gallery(folder);
  for (const uigallery::Variant& variant : uigallery::kVariants) {
    const uigallery::LanguageModule resources(variant.resources());
    uigallery::ShootTile(gallery, variant, screen);
    uigallery::ShootCapturePages(gallery, variant);
    uigallery::ShootManagerPages(gallery, variant);
    uigallery::ShootLogonPages(gallery, variant);
    uigallery::ShootMessagePages(gallery, variant);
    uigallery::ShootXPWrap(gallery, variant, screen);
  }
  if (!gallery.WriteIndex()) {
    std::fprintf(stderr, "glimra-ui-gallery: cannot write %s/index.html\n", folder.c_str());
    return 1;
  }
  for (const std::string& file : gallery.Failed()) {
    std::fprintf(stderr, "glimra-ui-gallery: cannot write %s\n", file.c_str());
  }
  std::printf("%zu pictures and index.html written to %s\n", gallery.Written(), folder.c_str());
  return gallery.Failed().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "--out") return Usage();
  try {
    return Run(argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "glimra-ui-gallery: %s\n", failure.what());
    return 1;
  }
}
