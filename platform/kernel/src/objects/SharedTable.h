// The shared segment of a namespace: one table of objects, of the
// references that processes hold on them (handles and views) and of the
// processes themselves, mapped by every process of the namespace and guarded
// by one robust process-shared mutex. Waiters sleep on a futex word that
// every change advances.
//
// Only processes of this build map it: the layout version is part of the
// segment's file name.
#pragma once

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <type_traits>

#include "security/AccessList.h"
#include "platform/WinTypes.h"

namespace platform::kernel {

inline constexpr std::uint32_t kLayoutVersion = 2;
inline constexpr std::uint32_t kObjectSlots = 1024;
inline constexpr std::uint32_t kReferenceSlots = 8192;
inline constexpr std::uint32_t kProcessSlots = 256;
inline constexpr std::uint32_t kMaxNameUnits = MAX_PATH;
inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

enum class ObjectKind : std::uint32_t { kFree, kEvent, kMutex, kSection, kSemaphore };
enum class Scope : std::uint32_t { kUnnamed, kSession, kGlobal };

// A thread, told apart from a later one with the same id by its start time
// (clock ticks since boot). pid 0 stands for no thread.
struct ThreadIdentity {
  std::int32_t pid;
  std::int32_t tid;
  std::uint64_t startTime;

  bool operator==(const ThreadIdentity&) const = default;
};

struct EventState {
  std::uint32_t manualReset;
  std::uint32_t signalled;
};

struct MutexState {
  ThreadIdentity owner;
  std::uint32_t recursion;
  // Set when the owner ended without releasing it; the next wait that
  // acquires it reports it and clears the flag.
  std::uint32_t abandoned;
};

// Signalled while count is above 0; each wait it satisfies takes one.
struct SemaphoreState {
  std::int32_t count;
  std::int32_t maximum;
};

struct SectionState {
  std::uint64_t size;
  DWORD protection;
};

struct ObjectSlot {
  ObjectKind kind;
  // Handles and views of every process.
  std::uint32_t references;
  // Unique in the namespace's life: tells a reused slot from the object a
  // handle was made for, and names a section's page file.
  std::uint64_t serial;
  Scope scope;
  std::uint32_t nameLength;
  char16_t name[kMaxNameUnits];
  AccessList access;
  EventState event;
  MutexState mutex;
  SectionState section;
  SemaphoreState semaphore;
};

enum class ReferenceKind : std::uint32_t { kFree, kHandle, kView };

struct ReferenceSlot {
  ReferenceKind kind;
  std::uint32_t process;
  std::uint32_t object;
  ACCESS_MASK access;
  std::uint64_t serial;
  // The handle's value in its process, or the view's address.
  std::uint64_t value;
};

struct ProcessSlot {
  std::int32_t pid;  // 0: free
  std::uint32_t reserved;
  std::uint64_t startTime;
};

struct SharedTable {
  std::uint64_t magic;
  pthread_mutex_t lock;
  // Advanced by every change that may end a wait; waiters sleep on it.
  std::atomic<std::uint32_t> changes;
  // Waiters asleep on `changes`, so that a change wakes only when someone
  // sleeps. A waiter that dies asleep leaves it too high, which costs a
  // needless wake-up and nothing else.
  std::atomic<std::uint32_t> sleepers;
  std::uint64_t nextSerial;
  // One past the highest object and reference slot ever taken: the slots
  // above were never touched, and neither searches nor their pages reach them.
  std::uint32_t objectsEnd;
  std::uint32_t referencesEnd;
  ProcessSlot processes[kProcessSlots];
  ObjectSlot objects[kObjectSlots];
  ReferenceSlot references[kReferenceSlots];

  std::span<ObjectSlot> UsedObjects() { return {objects, std::min(objectsEnd, kObjectSlots)}; }
  std::span<ReferenceSlot> UsedReferences() {
    return {references, std::min(referencesEnd, kReferenceSlots)};
  }
};

inline constexpr std::uint64_t kTableMagic = 0x31534a424f4b4c47;  // "GLKOBJS1"

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
static_assert(std::is_trivially_copyable_v<ObjectSlot>);

}  // namespace platform::kernel
