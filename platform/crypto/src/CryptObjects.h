// The objects behind the CryptoAPI handles and the tables that name them.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/WinCrypt.h"

namespace platform::crypto {

// An ephemeral context holds nothing: it only has to be there.
struct Provider {};

struct DigestContextFree {
  void operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }
};

struct Hash {
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> context;
  // Set once the value was taken: the hash takes no more data then.
  bool finished = false;
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> value{};
  unsigned int valueLength = 0;

  ~Hash();
  // Takes the value on first use; false when the digest fails.
  bool Finish() noexcept;
};

struct Key {
  static constexpr std::size_t kTripleDesBytes = 24;
  std::array<std::uint8_t, kTripleDesBytes> material{};

  ~Key();
};

// Handles of every kind come from one counter, so that a handle of one kind
// never names an object of another.
ULONG_PTR NextHandle() noexcept;

template <typename Object>
class HandleTable {
 public:
  ULONG_PTR Add(std::shared_ptr<Object> object) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const ULONG_PTR handle = NextHandle();
    objects_.emplace(handle, std::move(object));
    return handle;
  }

  // Null for a handle the table does not hold.
  std::shared_ptr<Object> Find(ULONG_PTR handle) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = objects_.find(handle);
    return found != objects_.end() ? found->second : nullptr;
  }

  // False for a handle the table does not hold.
  bool Remove(ULONG_PTR handle) {
    std::shared_ptr<Object> removed;  // released outside the lock
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = objects_.find(handle);
    if (found == objects_.end()) return false;
    removed = std::move(found->second);
    objects_.erase(found);
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Object>> objects_;
};

HandleTable<Provider>& Providers();
HandleTable<Hash>& Hashes();
HandleTable<Key>& Keys();

// Sets the last error to the provider's code and returns FALSE.
BOOL Fail(HRESULT code) noexcept;
BOOL FailWin32(DWORD error) noexcept;

// Runs the body of an exported function: nothing is thrown across the
// interface, and the only thing the bodies can throw is a lack of memory.
template <typename Body>
BOOL Guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return Fail(NTE_NO_MEMORY);
  }
}

}  // namespace platform::crypto
