/*
 * Builds the tree from a folder: first the shared layouts and bitmaps, then each language's texts
 * and help texts, and last the checks across all of them. A file that fails is reported and left
 * out while the loading goes on, so the tree returned may have gaps.
 */
#include "resgen/SourceTree.h"

#include "resgen/SourceFile.h"
#include "resgen/SourceReaders.h"

namespace resgen {
namespace {

// The number a help text's file name gives, as in "rtf/en/224.rtf".
std::optional<int> RtfNumber(const std::string& name) {
  const std::string stem = std::filesystem::path(name).stem().string();
  // The digits-only test comes first, so names such as "-5" or "0x10" never reach ParseNumber.
  const std::optional<long long> number =
      stem.find_first_not_of("0123456789") == std::string::npos ? ParseNumber(stem) : std::nullopt;
  // Resource numbers are 16 bits wide, and 0 is not accepted.
  if (!number || *number < 1 || *number > 65535) return std::nullopt;
  return static_cast<int>(*number);
}

}  // namespace

ResourceSource LoadSourceTree(const std::filesystem::path& root,
                              const std::vector<std::string>& languages,
                              Diagnostics& diagnostics) {
  ResourceSource tree;
  tree.languages = languages;
  for (const std::string& name : ListSourceFiles(root, "layouts", ".dlg")) {
    if (const auto file = ReadSourceFile(root, name, diagnostics)) ReadLayout(*file, tree, diagnostics);
  }
  if (std::filesystem::exists(root / "bitmaps.txt")) {
    if (const auto file = ReadSourceFile(root, "bitmaps.txt", diagnostics)) {
      ReadBitmaps(*file, tree, diagnostics);
    }
  }
  for (const std::string& language : languages) {
    // Creates the language's entry even when its file cannot be read; CheckSourceTree looks it up
    // with at().
    LanguageTexts& texts = tree.texts[language];
    if (const auto file = ReadSourceFile(root, language + "/texts.txt", diagnostics)) {
      ReadTexts(*file, texts, diagnostics);
    }
    std::map<int, RtfText>& rtf = tree.rtf[language];
    for (const std::string& name : ListSourceFiles(root, "rtf/" + language, ".rtf")) {
      const std::optional<int> number = RtfNumber(name);
      if (!number) {
        // Lines count from 1, so 0 blames the file as a whole.
        diagnostics.Error({name, 0}, "a help text's file name is its resource number");
        continue;
      }
      if (const auto file = ReadSourceFile(root, name, diagnostics)) {
        ReadRtf(*file, *number, rtf, diagnostics);
      }
    }
  }
  // Runs after read errors too, so one unreadable layout also brings a message for each text that
  // names its dialog.
  CheckSourceTree(tree, diagnostics);
  return tree;
}

}  // namespace resgen
