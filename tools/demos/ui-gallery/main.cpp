// glimra-ui-gallery --out DIR [--faces DIR]: every page of the logon user
// interface in its states and in both languages, run headless on the
// virtual clock with sample data, an engine of fixed answers and a scripted
// camera in the process; one PNG per picture and an index.html with a
// caption for each. Where a page shows a face it shows one of the face
// photos in --faces (the shared data's faces/), else a canned picture.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "gallery/Gallery.h"
#include "gallery/HeadlessScreen.h"
#include "shots/Shots.h"
#include "stage/GalleryFaces.h"
#include "stage/LanguageModule.h"

namespace {

struct Options {
  std::filesystem::path out;
  std::filesystem::path faces;
};

int Usage() {
  std::fputs("usage: glimra-ui-gallery --out DIR [--faces DIR]\n", stderr);
  return 2;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--out") {
      options.out = argv[i + 1];
    } else if (option == "--faces") {
      options.faces = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.out.empty();
}

int Run(const Options& options) {
  const std::filesystem::path& folder = options.out;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "glimra-ui-gallery: cannot make %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  uigallery::HeadlessScreen screen;
  const uigallery::GalleryFaces faces(options.faces);
  if (faces.Real()) {
    std::printf("faces: the photos of %s\n", options.faces.c_str());
  } else {
    std::printf("faces: canned pictures, no astronaut.png and orl/ in '%s'\n",
                options.faces.c_str());
  }
  std::fflush(stdout);
  uigallery::Gallery gallery(folder);
  for (const uigallery::Variant& variant : uigallery::kVariants) {
    const uigallery::LanguageModule resources(variant.resources());
    uigallery::ShootTile(gallery, variant, screen);
    uigallery::ShootCapturePages(gallery, variant, faces);
    uigallery::ShootManagerPages(gallery, variant, faces);
    uigallery::ShootLogonPages(gallery, variant, faces);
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
  Options options;
  if (!Parse(argc, argv, options)) return Usage();
  try {
    return Run(options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "glimra-ui-gallery: %s\n", failure.what());
    return 1;
  }
}
