// resgen: checks a resource source folder and writes its C++ resource tables.
//
//   resgen --source <folder> --output <folder> --prefix <Name> --header <include>
//          --language <code>=<function> [--language <code>=<function>]...
//
// writes <output>/<Name>Bitmaps.cpp and <output>/<Name>_<code>.cpp for each
// language; the first language is the reference the others are checked
// against. Every error is printed as file:line: message, and then nothing is
// written: the previous outputs stay as they were, whole.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resgen/SourceTree.h"
#include "resgen/TableWriter.h"

namespace {

struct Options {
  std::filesystem::path source;
  std::filesystem::path output;
  std::string prefix;
  std::string header;
  std::vector<std::pair<std::string, std::string>> languages;  // code, function
};

constexpr const char* kUsage =
    "usage: resgen --source <folder> --output <folder> --prefix <Name> --header <include>\n"
    "              --language <code>=<function> [--language <code>=<function>]...\n";

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--source") {
      options.source = value;
    } else if (name == "--output") {
      options.output = value;
    } else if (name == "--prefix") {
      options.prefix = value;
    } else if (name == "--header") {
      options.header = value;
    } else if (name == "--language" && value.find('=') != std::string::npos) {
      options.languages.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.source.empty() && !options.output.empty() &&
         !options.prefix.empty() && !options.header.empty() && !options.languages.empty();
}

struct Output {
  std::filesystem::path path;
  std::string text;
};

// Writes every output beside its final name, then renames them into place;
// a failure removes what was written, so no output is ever half there.
bool WriteAll(const std::vector<Output>& outputs) {
  std::vector<std::filesystem::path> written;
  bool ok = true;
  for (const Output& output : outputs) {
    std::filesystem::path temporary = output.path;
    temporary += ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << output.text;
    out.close();
    written.push_back(temporary);
    if (!out) {
      std::cerr << "resgen: cannot write " << temporary.string() << "\n";
      ok = false;
      break;
    }
  }
  std::error_code error;
  for (std::size_t i = 0; ok && i < outputs.size(); ++i) {
    std::filesystem::rename(written[i], outputs[i].path, error);
    if (error) {
      std::cerr << "resgen: cannot write " << outputs[i].path.string() << ": " << error.message() << "\n";
      ok = false;
    }
  }
  for (const std::filesystem::path& temporary : written) std::filesystem::remove(temporary, error);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<std::string> codes;
  for (const auto& [code, function] : options.languages) codes.push_back(code);
  resgen::Diagnostics diagnostics;
  const resgen::ResourceSource tree = resgen::LoadSourceTree(options.source, codes, diagnostics);
  if (!diagnostics.Empty()) {
    for (const resgen::Diagnostic& diagnostic : diagnostics.Errors()) {
      std::cerr << (options.source / resgen::FormatDiagnostic(diagnostic)).string() << "\n";
    }
    std::cerr << "resgen: " << diagnostics.Errors().size() << " error(s); nothing written\n";
    return 1;
  }
  std::vector<Output> outputs;
  outputs.push_back({options.output / (options.prefix + "Bitmaps.cpp"),
                     resgen::WriteBitmapSource(tree, options.prefix)});
  for (const auto& [code, function] : options.languages) {
    outputs.push_back({options.output / (options.prefix + "_" + code + ".cpp"),
                       resgen::WriteLanguageSource(tree, code, {options.prefix, options.header, function})});
  }
  std::error_code error;
  std::filesystem::create_directories(options.output, error);
  return WriteAll(outputs) ? 0 : 1;
}
