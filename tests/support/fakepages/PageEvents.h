// What a test's page factory was asked, in order: "create <kind>",
// "destroy <kind>", "message <name>", and whatever its pages add. The
// scripted factory and the real factory's recorder both keep one.
#pragma once

#include <string>
#include <vector>

namespace fakepages {

class PageEvents {
 public:
  const std::vector<std::string>& Events() const { return events_; }
  // How often `event` was recorded.
  int Count(const std::string& event) const;
  // The names of the messages shown, in order.
  std::vector<std::string> Messages() const;

  void Record(std::string event) { events_.push_back(std::move(event)); }

 private:
  std::vector<std::string> events_;
};

}  // namespace fakepages
