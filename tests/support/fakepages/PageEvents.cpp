/*
 * Answers questions about the recorded events by scanning the whole list, matching exact text or a
 * prefix.
 */
#include "fakepages/PageEvents.h"

#include <algorithm>
#include <string_view>

namespace fakepages {

int PageEvents::Count(const std::string& event) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

std::vector<std::string> PageEvents::Messages() const {
  constexpr std::string_view kMessage = "message ";
  std::vector<std::string> names;
  for (const std::string& event : events_) {
    // "message Foo" gives "Foo"; events without the prefix are skipped.
    if (event.starts_with(kMessage)) names.push_back(event.substr(kMessage.size()));
  }
  return names;
}

}  // namespace fakepages
