#pragma once

#include <thread>

namespace accountstest {

// Runs `body` on a thread of its own, whose COM apartment starts empty.
template <typename Body>
void OnNewThread(Body body) {
  std::thread thread(body);
  thread.join();
}

}  // namespace accountstest
