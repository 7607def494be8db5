// glimra-ui-gallery --out DIR [--faces DIR]: every page of the logon user
// interface in its states and in both languages, run headless on the
// virtual clock with sample data, an engine of fixed answers and a scripted
// camera in the process; one PNG per picture and an index.html with a
// caption for each. Where a page shows a face it shows one of the face
// photos in --faces (the shared data's faces/), else a canned picture.
#include <cstdio>
#include <filesystem>

#include "commandline/Failures.h"
#include "commandline/Options.h"
#include "commandline/Paths.h"
#include "gallery/Gallery.h"
#include "gallery/HeadlessScreen.h"
#include "shots/Shots.h"
#include "stage/GalleryFaces.h"
#include "stage/LanguageModule.h"

namespace {

constexpr char kTool[] = "glimra-ui-gallery";

struct Options {
  std::filesystem::path out;
  std::filesystem::path faces;
};

int Run(const Options& options) {
  const std::filesystem::path& folder = options.out;
  commandline::MakeOutputFolder(folder);
  if (!options.faces.empty()) commandline::CheckInputFolder(options.faces);
  uigallery::HeadlessScreen screen;
  const uigallery::GalleryFaces faces(options.faces);
  if (faces.Real()) {
    std::printf("faces: the photos of %s\n", options.faces.c_str());
  } else if (options.faces.empty()) {
    std::printf("faces: canned pictures, no --faces\n");
  } else {
    throw commandline::InputError(options.faces.string(), "holds no astronaut.png and orl/");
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
  commandline::Options line(kTool,
                            "Every page of the logon user interface in its states and in both languages,\n"
                            "one PNG per picture and an index.html with a caption for each.");
  line.Path("--out", "DIR", "the folder the pictures go to", &options.out).Required();
  line.Path("--faces", "DIR", "the shared data's faces/ (astronaut.png and orl/), shown where a page\n"
                              "shows a face (without it, canned pictures)",
            &options.faces);
  if (const auto exit = line.Parse(argc, argv)) return *exit;
  return commandline::Run(kTool, [&] { return Run(options); });
}
