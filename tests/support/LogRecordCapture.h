// Sends the log records of one test to a file and reads them back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "logging/FileBackEnd.h"
#include "logging/LogCore.h"

namespace testsupport {

class LogRecordCapture {
 public:
  // `path` is a host path, usually in the test's platform root.
  explicit LogRecordCapture(std::string path) : path_(std::move(path)) {
    EXPECT_EQ(logging::StartUp(), 0);
    EXPECT_EQ(logging::FileBackEndSetPath(path_.c_str(), 0, 0, 0), 0);
  }
  ~LogRecordCapture() {
    logging::FileBackEndSetPath(nullptr, 0, 0, 0);
    logging::ShutDown();
  }
  LogRecordCapture(const LogRecordCapture&) = delete;
  LogRecordCapture& operator=(const LogRecordCapture&) = delete;

  // The records of the log file in order, each without its prefix and its
  // CR LF. A record may hold line breaks of its own, so records are told
  // apart by the prefix that begins each of them.
  std::vector<std::string> Records() const {
    std::ifstream file(path_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> records;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find("\r\n[0.", start);
      if (end == std::string::npos) end = text.size() - 2;
      const std::string line = text.substr(start, end - start);
      const std::size_t entry = line.find("; Error]: ");
      EXPECT_EQ(line.rfind("[0.", 0), 0u) << line;
      EXPECT_NE(entry, std::string::npos) << line;
      records.push_back(line.substr(entry + 10));
      start = end + 2;
    }
    return records;
  }

 private:
  std::string path_;
};

}  // namespace testsupport
