// Where the library answers a failure with a status or a null object, this
// runs the work and swallows whatever it throws: a failed allocation, or an
// exception of a grabber, processor or callback.
#pragma once

namespace capture {

// True when work ran through, false when it threw.
template <typename Work>
bool RunWithoutThrowing(Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace capture
