/*
 * Turns a font description into an open face. OpenFace picks a family by face name and a file by
 * weight and slant, looks the file up in a shared index of the font folder, and tries the fallback
 * family next. When neither opens it returns the built-in face, so a caller never gets null.
 */
#include "text/FontFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include "platform/WinDiagnostics.h"

namespace platform::gdi {
namespace {

constexpr char kFontFolderVariable[] = "GLIMRA_FONT_DIR";
constexpr char kSystemFontFolder[] = "/usr/share/fonts";
// The folders of a font directory are few and shallow; a deeper tree is not
// one, and is not searched past this.
constexpr int kMaxFolderDepth = 4;

// File names of a family: regular, bold, italic, bold italic.
struct Family {
  // Indexed by the style OpenFace computes, where bold adds 1 and italic 2, so the order is fixed.
  const char* files[4];
};

constexpr Family kSans = {{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                           "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}};
constexpr Family kMono = {{"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                           "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"}};
constexpr Family kCarlito = {
    {"Carlito-Regular.ttf", "Carlito-Bold.ttf", "Carlito-Italic.ttf", "Carlito-BoldItalic.ttf"}};
constexpr Family kFallback = {{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                               "DejaVuSans-BoldOblique.ttf"}};

// Only ASCII letters are compared without case. A name that ends early differs at its terminator,
// so nothing past it is read; a longer one fails the last check.
bool SameName(const WCHAR* name, const char* wanted) {
  for (; *wanted != '\0'; ++name, ++wanted) {
    const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (lower(static_cast<unsigned>(*name)) != lower(static_cast<unsigned char>(*wanted))) {
      return false;
    }
  }
  return *name == 0;
}

const Family& FamilyOf(const WCHAR* face) {
  if (SameName(face, "Courier") || SameName(face, "Courier New")) return kMono;
  if (SameName(face, "Calibri")) return kCarlito;
  return kSans;
}

std::string FontFolder() {
  const char* folder = std::getenv(kFontFolderVariable);
  // An empty variable counts as unset.
  return folder != nullptr && *folder != '\0' ? folder : kSystemFontFolder;
}

// Font files by name under each folder searched so far.
class FileIndex {
 public:
  std::string Find(const std::string& folder, const std::string& name) {
    std::lock_guard lock(mutex_);
    // A folder is scanned only when first asked for, even if nothing was found, so files added
    // later are not seen. The lock is held meanwhile, and other threads wait for the finished
    // list.
    auto [files, added] = folders_.try_emplace(folder);
    if (added) Scan(folder, files->second);
    const auto file = files->second.find(name);
    return file != files->second.end() ? file->second : std::string();
  }

  // True the first time a file is named: a bad file is reported once.
  bool FirstReport(const std::string& file) {
    std::lock_guard lock(mutex_);
    return reported_.insert(file).second;
  }

 private:
  static void Scan(const std::string& folder, std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    // With an error code a folder that cannot be opened does not throw; it leaves the list empty,
    // and every name in it is then not found.
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied,
                                           error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
      // Entries directly in the folder have depth 0, so files up to four folders down are listed
      // and deeper folders are not entered.
      if (entry.depth() >= kMaxFolderDepth) entry.disable_recursion_pending();
      if (entry->is_regular_file(error)) {
        // When two subfolders hold the same file name, the first one met stays.
        files.try_emplace(entry->path().filename().string(), entry->path().string());
      }
    }
  }

  std::mutex mutex_;
  std::map<std::string, std::map<std::string, std::string>> folders_;
  std::set<std::string> reported_;
};

FileIndex& Files() {
  static FileIndex* const index = new FileIndex;
  return *index;
}

std::unique_ptr<FontFace> OpenFile(const std::string& folder, const char* name, LONG height) {
  const std::string path = Files().Find(folder, name);
  std::unique_ptr<FontFace> face = path.empty() ? nullptr : OpenFreeTypeFace(path, height);
  // The key joins folder and name, so a missing file is also reported once per folder, not each
  // time a font is made.
  if (face == nullptr && Files().FirstReport(folder + "/" + name)) {
    const std::string message = std::string("GDI: font file ") + name +
                                (path.empty() ? " not found under " + folder : " cannot be read") +
                                "; the next face is used\n";
    OutputDebugStringA(message.c_str());
  }
  return face;
}

}  // namespace

std::unique_ptr<FontFace> OpenFace(const LOGFONTW& description) {
  // A height of 0 asks for the default. The sign survives the clamp, as it tells cell height from
  // em size.
  LONG height = description.lfHeight != 0 ? description.lfHeight : kDefaultFontHeight;
  height = std::clamp(height, -kMaxFontHeight, kMaxFontHeight);
  // A weight of 700 with italic gives 3, bold italic; 599 still counts as regular.
  const std::size_t style =
      (description.lfWeight >= 600 ? 1 : 0) + (description.lfItalic != 0 ? 2 : 0);
  const std::string folder = FontFolder();
  // The fallback is tried in the same style, so a bold request stays bold there.
  for (const Family* family : {&FamilyOf(description.lfFaceName), &kFallback}) {
    if (auto face = OpenFile(folder, family->files[style], height)) return face;
  }
  return NewBuiltinFace();
}

}  // namespace platform::gdi
