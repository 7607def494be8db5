// A signal-and-wait round trip between two processes: this one signals
// "ping" and waits for "pong", a partner process (this program again) waits
// for "ping" and signals "pong". Once over two auto-reset events of the
// kernel layer, once over two POSIX semaphores in shared memory. Every round
// trip is timed; each run reports the median and the 99th percentile in
// microseconds, and the summary gives ours against the semaphores' from the
// minimum over the repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <semaphore.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/WinFileMapping.h"
#include "platform/WinSynch.h"

extern char** environ;

namespace {

constexpr int kRoundTrips = 20'000;
constexpr char kEventsPartner[] = "--events-partner";
constexpr char kSemaphoresPartner[] = "--semaphores-partner";
// The partner opens these objects by name, so both processes must use the same names under the
// same platform root.
constexpr wchar_t kPing[] = L"Local\\bench-ping";
constexpr wchar_t kPong[] = L"Local\\bench-pong";
constexpr wchar_t kControl[] = L"Local\\bench-control";

// What both sides of the semaphore pair share; the stop flag ends either
// partner at its next ping.
struct SemaphorePair {
  sem_t ping;
  sem_t pong;
  // Nothing stores the initial 0: the segment is fresh from ftruncate, which fills it with zeros.
  std::atomic<int> stop;
};

// The process id keeps the segments of two simultaneous runs apart.
std::string SemaphoreSegment() { return "/glimra-event-pair-bench-" + std::to_string(getpid()); }

// Starts this same executable with the role as its first argument. The strings are copied because
// argv needs writable characters, and environ hands on the platform root that UseBenchRoot() has
// set, without which the events partner would not look in the same namespace.
pid_t StartPartner(const char* role, const std::string& argument) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string roleText = role;
  std::string argumentText = argument;
  char* argv[] = {self.data(), roleText.data(), argumentText.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) std::abort();
  return pid;
}

void StopPartner(pid_t pid, std::atomic<int>& stop, auto ping) {
  // The flag must be set before the ping. In the other order the partner could wake, still read 0,
  // answer, and wait again for a ping that never comes, leaving waitpid blocked.
  stop = 1;
  ping();
  waitpid(pid, nullptr, 0);
}

// The platform root, and with it the object namespace, on tmpfs.
void UseBenchRoot() {
  std::string pattern = "/dev/shm/glimra-event-pair-bench-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  setenv(platform::kRootVariable, pattern.c_str(), 1);
}

class EventPair {
 public:
  EventPair() {
    // Both events are auto-reset and start unsignalled. A ping set before the partner waits is not
    // lost: the event stays signalled until one wait consumes it.
    ping_ = CreateEventW(nullptr, FALSE, FALSE, kPing);
    pong_ = CreateEventW(nullptr, FALSE, FALSE, kPong);
    control_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kControl);
    stop_ = static_cast<std::atomic<int>*>(MapViewOfFile(control_, FILE_MAP_WRITE, 0, 0, 0));
    if (stop_ == nullptr) std::abort();
    // The partner starts last because it only opens the objects and gives up if one does not exist
    // yet.
    partner_ = StartPartner(kEventsPartner, "");
  }
  ~EventPair() {
    StopPartner(partner_, *stop_, [this] { SetEvent(ping_); });
  }

  void RoundTrip() {
    SetEvent(ping_);
    WaitForSingleObject(pong_, INFINITE);
  }

  // Runs in the partner process and returns its exit code. The stop flag is read after each ping,
  // so the final ping ends the loop without a pong.
  static int Partner() {
    HANDLE ping = OpenEventW(SYNCHRONIZE, FALSE, kPing);
    HANDLE pong = OpenEventW(EVENT_MODIFY_STATE, FALSE, kPong);
    HANDLE control = OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, kControl);
    auto* stop = static_cast<std::atomic<int>*>(MapViewOfFile(control, FILE_MAP_WRITE, 0, 0, 0));
    if (ping == nullptr || pong == nullptr || stop == nullptr) return 1;
    while (WaitForSingleObject(ping, INFINITE) == WAIT_OBJECT_0 && *stop == 0) SetEvent(pong);
    return 0;
  }

 private:
  HANDLE ping_;
  HANDLE pong_;
  HANDLE control_;
  std::atomic<int>* stop_;
  pid_t partner_;
};

class SemaphorePeer {
 public:
  SemaphorePeer() : name_(SemaphoreSegment()) {
    // O_EXCL makes a leftover segment of the same name an error, so the pair always begins in
    // newly created memory.
    const int descriptor = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0 || ftruncate(descriptor, sizeof(SemaphorePair)) != 0) std::abort();
    pair_ = Map(descriptor);
    // The second argument, 1, lets the semaphores work between processes. Both must be initialised
    // before the partner is started, as it waits on ping at once.
    sem_init(&pair_->ping, 1, 0);
    sem_init(&pair_->pong, 1, 0);
    partner_ = StartPartner(kSemaphoresPartner, name_);
  }
  ~SemaphorePeer() {
    StopPartner(partner_, pair_->stop, [this] { sem_post(&pair_->ping); });
    shm_unlink(name_.c_str());
  }

  void RoundTrip() {
    sem_post(&pair_->ping);
    // sem_wait also returns when a signal handler interrupts it, so it is repeated until a pong
    // has really been taken.
    while (sem_wait(&pair_->pong) != 0) {
    }
  }

  static int Partner(const char* name) {
    const int descriptor = shm_open(name, O_RDWR, 0);
    if (descriptor < 0) return 1;
    SemaphorePair* pair = Map(descriptor);
    while (sem_wait(&pair->ping) == 0 && pair->stop == 0) sem_post(&pair->pong);
    return 0;
  }

 private:
  static SemaphorePair* Map(int descriptor) {
    void* memory =
        mmap(nullptr, sizeof(SemaphorePair), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    // The mapping stays valid without the descriptor, which is therefore closed here whether or
    // not mmap succeeded.
    close(descriptor);
    if (memory == MAP_FAILED) std::abort();
    return static_cast<SemaphorePair*>(memory);
  }

  std::string name_;
  SemaphorePair* pair_;
  pid_t partner_;
};

// Times every round trip of the run and reports the percentiles.
template <typename Pair>
void MeasureRoundTrips(benchmark::State& state) {
  // Static, so each Pair type starts one partner at its first run and keeps it for all
  // repetitions. Process start-up thus stays out of the timings.
  static Pair pair;
  std::vector<double> microseconds;
  // Room for every sample is reserved up front, so the vector does not reallocate between round
  // trips.
  microseconds.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pair.RoundTrip();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    microseconds.push_back(took.count());
  }
  std::sort(microseconds.begin(), microseconds.end());
  // Picks a sample from the sorted times by rounding the position down. With 20000 samples, 0.50
  // gives 9999.5 and so index 9999, and 0.99 gives 19799.01 and so index 19799.
  const auto at = [&](double share) {
    return microseconds[static_cast<std::size_t>(share *
                                                 static_cast<double>(microseconds.size() - 1))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

void BM_EventPair(benchmark::State& state) { MeasureRoundTrips<EventPair>(state); }
void BM_SemaphorePair(benchmark::State& state) { MeasureRoundTrips<SemaphorePeer>(state); }
// The iteration count is fixed so that the percentiles rest on equally many samples on both sides.
// Real time is used because most of a round trip is spent waiting, which CPU time would not show.
BENCHMARK(BM_EventPair)->Iterations(kRoundTrips)->UseRealTime();
BENCHMARK(BM_SemaphorePair)->Iterations(kRoundTrips)->UseRealTime();

// Keeps the lowest percentiles of each benchmark over its repetitions and
// prints ours against the semaphores'.
class PercentileReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as the mean and standard
      // deviation. These must not enter the minimum, where a small deviation would pass for the
      // fastest time.
      if (run.run_type != Run::RT_Iteration) continue;
      // The function name alone is the key, without the suffixes for iterations and real time, so
      // PrintSummary() can look up the plain names. The two minima may come from different
      // repetitions.
      Percentiles& kept = lowest_[run.run_name.function_name];
      kept.p50 = std::min(kept.p50, run.counters.at("p50_us").value);
      kept.p99 = std::min(kept.p99, run.counters.at("p99_us").value);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    const auto ours = lowest_.find("BM_EventPair");
    const auto peer = lowest_.find("BM_SemaphorePair");
    // A filter on the command line may leave out either benchmark, and then there is no ratio to
    // print.
    if (ours == lowest_.end() || peer == lowest_.end()) return;
    std::printf("\nRound trip, lowest over the repetitions (microseconds):\n");
    std::printf("  events     p50 %8.2f  p99 %8.2f\n", ours->second.p50, ours->second.p99);
    std::printf("  semaphores p50 %8.2f  p99 %8.2f\n", peer->second.p50, peer->second.p99);
    std::printf("  ours / peer: p50 %.2f, p99 %.2f\n", ours->second.p50 / peer->second.p50,
                ours->second.p99 / peer->second.p99);
  }

 private:
  struct Percentiles {
    double p50 = 1e300;
    double p99 = 1e300;
  };
  std::map<std::string, Percentiles> lowest_;
};

}  // namespace

int main(int argc, char** argv) {
  // The partner roles are handled before anything else: a partner must keep the inherited root
  // instead of making its own, and must not run the benchmarks.
  if (argc >= 2 && std::string(argv[1]) == kEventsPartner) return EventPair::Partner();
  if (argc >= 3 && std::string(argv[1]) == kSemaphoresPartner)
    return SemaphorePeer::Partner(argv[2]);

  UseBenchRoot();
  // Interleaved repetitions unless the command line asks otherwise.
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  // The defaults go right after the program name, ahead of the user's arguments, so a flag given
  // on the command line is parsed later and wins.
  arguments.insert(arguments.begin() + 1, {repetitions.data(), interleaving.data()});
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  PercentileReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  std::filesystem::remove_all(std::getenv(platform::kRootVariable));
  return 0;
}
