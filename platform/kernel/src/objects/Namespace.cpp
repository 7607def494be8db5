#include "objects/Namespace.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "sync/Futex.h"
#include "objects/Liveness.h"
#include "objects/TableFile.h"
#include "platform/ObjectNamespace.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"

namespace platform::kernel {

namespace {

std::string NamespaceFolder() {
  const char* configured = std::getenv(kObjectsVariable);
  if (configured != nullptr && *configured != '\0') return configured;
  return PlatformRoot() + "/objects";
}

// Every namespace the process has attached, kept until it exits.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Namespace>> spaces;
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

// The thread that ended the process and let go of its namespaces; 0 before.
std::atomic<pid_t> exitingThread{0};

// Run as the library is finalised, after every exit handler and static
// destructor of the process: until then a static's destructor may still
// signal a thread and wait for its end.
__attribute__((destructor)) void DetachAll() {
  exitingThread = ::gettid();
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  for (auto& [folder, space] : registry.spaces) space->Detach();
}

// A forked child starts without namespaces: the parent's slots and handles
// are not its own.
void LockRegistryForFork() { TheRegistry().mutex.lock(); }
void UnlockRegistryInParent() { TheRegistry().mutex.unlock(); }
void ForgetNamespacesInChild() {
  Registry& registry = TheRegistry();
  for (auto& [folder, space] : registry.spaces) space->Forget();
  registry.spaces.clear();
  ForgetCurrentThread();
  registry.mutex.unlock();
}

void InstallProcessHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    ::pthread_atfork(LockRegistryForFork, UnlockRegistryInParent, ForgetNamespacesInChild);
  });
}

// Takes a free process slot for the calling process; kNoSlot when there is
// none, even after releasing the slots of processes that ended.
std::uint32_t TakeProcessSlot(SharedTable& table, Namespace& space, Namespace::Lock& lock) {
  const std::int32_t pid = CurrentThread().pid;
  const std::uint64_t startTime = StartTimeOf(pid, pid).value_or(0);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t slot = 0; slot < kProcessSlots; ++slot) {
      if (table.processes[slot].pid == 0) {
        table.processes[slot] = {pid, 0, startTime};
        return slot;
      }
    }
    space.ReleaseEndedProcesses(lock);
  }
  return kNoSlot;
}

std::shared_ptr<Namespace> Attach(const std::string& folder) {
  SharedTable* table = MapTable(folder);
  if (table == nullptr) return nullptr;
  // The process joins with a slot it has yet to take; the lock is taken
  // through a namespace that owns no slot.
  auto joining = std::make_shared<Namespace>(folder, table, kNoSlot);
  std::uint32_t process = kNoSlot;
  {
    Namespace::Lock lock(*joining);
    joining->ReleaseEndedProcesses(lock);
    process = TakeProcessSlot(*table, *joining, lock);
  }
  if (process == kNoSlot) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return nullptr;
  }
  return std::make_shared<Namespace>(folder, table, process);
}

}  // namespace

std::shared_ptr<Namespace> Namespace::Current() {
  InstallProcessHooks();
  const std::string folder = NamespaceFolder();
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::shared_ptr<Namespace>& space = registry.spaces[folder];
  if (space == nullptr) space = Attach(folder);
  return space;
}

Namespace::Namespace(std::string folder, SharedTable* table, std::uint32_t process)
    : folder_(std::move(folder)), table_(table), process_(process) {}

// --- Lock ---

Namespace::Lock::Lock(Namespace& space) : space_(space) { Acquire(); }

Namespace::Lock::~Lock() {
  if (locked_) Release();
}

void Namespace::Lock::Acquire() {
  if (!space_.attached_) return StayIfTheProcessEnds();
  const int result = ::pthread_mutex_lock(&Table().lock);
  // The exit let go of the namespace while this thread waited for its lock.
  if (result == 0 && !space_.attached_) {
    ::pthread_mutex_unlock(&Table().lock);
    return StayIfTheProcessEnds();
  }
  if (result == EOWNERDEAD) {
    // A process died holding the lock, perhaps halfway through a change;
    // what it held is released now.
    ::pthread_mutex_consistent(&Table().lock);
    locked_ = true;
    space_.ReleaseEndedProcesses(*this);
    return;
  }
  if (result != 0) {
    std::fprintf(stderr, "kernel object namespace: the table's lock failed (%d)\n", result);
    std::abort();
  }
  locked_ = true;
}

void Namespace::Lock::StayIfTheProcessEnds() {
  // As the system ends a process's other threads when one exits: a thread
  // that comes here after the exit let go would act on objects that are no
  // longer the process's, and run on amid what the exit tore down.
  const pid_t exiting = exitingThread.load();
  if (exiting == 0 || exiting == ::gettid()) return;
  for (;;) ::pause();
}

void Namespace::Lock::Release() {
  ::pthread_mutex_unlock(&Table().lock);
  locked_ = false;
  if (changed_ && Table().sleepers.load() != 0) FutexWakeAll(Table().changes);
  changed_ = false;
}

void Namespace::Lock::MarkChanged() {
  Table().changes.fetch_add(1);
  changed_ = true;
}

void Namespace::Lock::AwaitChange(std::chrono::nanoseconds limit) {
  SharedTable& table = Table();
  const std::uint32_t seen = table.changes.load();
  table.sleepers.fetch_add(1);
  Release();
  FutexWait(table.changes, seen, limit);
  table.sleepers.fetch_sub(1);
  Acquire();
}

// --- Objects ---

namespace {

// The first free slot among those ever taken, else the next one never taken;
// kNoSlot when every slot is taken.
template <typename Slot, std::size_t kCapacity, typename IsFree>
std::uint32_t TakeSlot(Slot (&slots)[kCapacity], std::uint32_t& end, IsFree isFree) {
  for (std::uint32_t slot = 0; slot < std::min<std::size_t>(end, kCapacity); ++slot) {
    if (isFree(slots[slot])) return slot;
  }
  return end < kCapacity ? end++ : kNoSlot;
}

}  // namespace

std::uint32_t Namespace::FindObject(Lock& lock, Scope scope, std::u16string_view name) const {
  const std::span<const ObjectSlot> objects = lock.Table().UsedObjects();
  for (std::uint32_t slot = 0; slot < objects.size(); ++slot) {
    const ObjectSlot& object = objects[slot];
    if (object.kind != ObjectKind::kFree && object.scope == scope &&
        std::u16string_view(object.name, object.nameLength) == name) {
      return slot;
    }
  }
  return kNoSlot;
}

std::uint32_t Namespace::AddObject(Lock& lock, ObjectKind kind, Scope scope,
                                   std::u16string_view name, const AccessList& access) {
  SharedTable& table = lock.Table();
  const auto isFree = [](const ObjectSlot& object) { return object.kind == ObjectKind::kFree; };
  std::uint32_t slot = TakeSlot(table.objects, table.objectsEnd, isFree);
  if (slot == kNoSlot) {
    ReleaseEndedProcesses(lock);
    slot = TakeSlot(table.objects, table.objectsEnd, isFree);
  }
  if (slot == kNoSlot) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return kNoSlot;
  }
  ObjectSlot& object = table.objects[slot];
  object = ObjectSlot{};
  object.kind = kind;
  object.serial = table.nextSerial++;
  object.scope = scope;
  object.nameLength = static_cast<std::uint32_t>(name.size());
  std::ranges::copy(name, object.name);
  object.access = access;
  return slot;
}

void Namespace::RemoveObject(Lock& lock, std::uint32_t object) {
  ObjectSlot& slot = lock.Table().objects[object];
  if (slot.kind == ObjectKind::kSection) ::unlink(SectionPath(slot.serial).c_str());
  // A mutex that goes while a thread owns it wakes nobody: it has no waiter.
  slot.kind = ObjectKind::kFree;
}

// --- References ---

std::uint32_t Namespace::AddReference(Lock& lock, std::uint32_t object, ReferenceKind kind,
                                      ACCESS_MASK access, std::uint64_t value) {
  SharedTable& table = lock.Table();
  const std::uint32_t slot = TakeSlot(
      table.references, table.referencesEnd,
      [](const ReferenceSlot& reference) { return reference.kind == ReferenceKind::kFree; });
  if (slot == kNoSlot) {
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return kNoSlot;
  }
  table.references[slot] = {kind, process_, object, access, table.objects[object].serial, value};
  ++table.objects[object].references;
  return slot;
}

void Namespace::ReleaseReference(Lock& lock, ReferenceSlot& reference) {
  reference.kind = ReferenceKind::kFree;
  ObjectSlot& object = lock.Table().objects[reference.object];
  if (object.kind != ObjectKind::kFree && object.serial == reference.serial &&
      --object.references == 0) {
    RemoveObject(lock, reference.object);
  }
}

void Namespace::DropReference(Lock& lock, std::uint32_t reference) {
  ReferenceSlot& slot = lock.Table().references[reference];
  if (slot.kind != ReferenceKind::kFree && slot.process == process_) ReleaseReference(lock, slot);
}

std::uint32_t Namespace::FindHandle(Lock& lock, std::uint32_t process, std::uint64_t value) const {
  const std::span<const ReferenceSlot> references = lock.Table().UsedReferences();
  for (std::uint32_t slot = 0; slot < references.size(); ++slot) {
    const ReferenceSlot& reference = references[slot];
    if (reference.kind == ReferenceKind::kHandle && reference.process == process &&
        reference.value == value) {
      return slot;
    }
  }
  return kNoSlot;
}

std::uint32_t Namespace::FindProcess(Lock& lock, std::int32_t pid, std::uint64_t startTime) const {
  const SharedTable& table = lock.Table();
  for (std::uint32_t slot = 0; slot < kProcessSlots; ++slot) {
    if (table.processes[slot].pid == pid && table.processes[slot].startTime == startTime) {
      return slot;
    }
  }
  return kNoSlot;
}

// --- Processes that end ---

template <typename Predicate>
void Namespace::AbandonMutexes(Lock& lock, Predicate ownedByEndedThread) {
  for (ObjectSlot& object : lock.Table().UsedObjects()) {
    if (object.kind != ObjectKind::kMutex || object.mutex.owner.pid == 0) continue;
    if (!ownedByEndedThread(object.mutex.owner)) continue;
    object.mutex = MutexState{ThreadIdentity{}, 0, 1};
    lock.MarkChanged();
  }
}

void Namespace::AbandonMutexesOf(Lock& lock, const ThreadIdentity& thread) {
  AbandonMutexes(lock, [&](const ThreadIdentity& owner) { return owner == thread; });
}

void Namespace::ReleaseProcess(Lock& lock, std::uint32_t process) {
  SharedTable& table = lock.Table();
  const std::int32_t pid = table.processes[process].pid;
  AbandonMutexes(lock, [pid](const ThreadIdentity& owner) { return owner.pid == pid; });
  for (ReferenceSlot& reference : table.UsedReferences()) {
    if (reference.kind != ReferenceKind::kFree && reference.process == process) {
      ReleaseReference(lock, reference);
    }
  }
  table.processes[process] = ProcessSlot{};
  lock.MarkChanged();
}

void Namespace::ReleaseEndedProcesses(Lock& lock) {
  SharedTable& table = lock.Table();
  for (std::uint32_t slot = 0; slot < kProcessSlots; ++slot) {
    const ProcessSlot& process = table.processes[slot];
    if (process.pid == 0 || slot == process_) continue;
    const ThreadIdentity mainThread{process.pid, process.pid, process.startTime};
    if (!IsRunning(mainThread)) ReleaseProcess(lock, slot);
  }
}

void Namespace::Detach() {
  Lock lock(*this);
  if (!lock.Attached()) return;
  ReleaseProcess(lock, process_);
  attached_ = false;
}

std::string Namespace::SectionPath(std::uint64_t serial) const {
  return folder_ + "/section-" + std::to_string(serial);
}

}  // namespace platform::kernel

std::size_t platform::LiveObjectCount() {
  const auto space = kernel::Namespace::Current();
  if (space == nullptr) return 0;
  kernel::Namespace::Lock lock(*space);
  if (!lock.Attached()) return 0;
  space->ReleaseEndedProcesses(lock);
  return static_cast<std::size_t>(std::ranges::count_if(
      lock.Table().UsedObjects(),
      [](const auto& object) { return object.kind != kernel::ObjectKind::kFree; }));
}
