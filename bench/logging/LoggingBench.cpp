// Writes the record of a throw site (ten pieces) to a log file on tmpfs
// through the logging core, and an equivalent line through spdlog in the same
// run, single-threaded and from four threads; prints ns per record and the
// ratio. Also measures a statement that its severity filters out.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "logging/FileBackEnd.h"
#include "logging/IntegerPiece.h"
#include "logging/LogCore.h"
#include "logging/LogStatements.h"
#include "platform/Environment.h"

namespace {

constexpr char kSourceFile[] = "c:\\work\\unmanaged\\src\\WinRegistry.cpp";
constexpr int kSourceLine = 412;
constexpr char kFunction[] = "zandrel::WinRegistry::ReadString";
constexpr char kExceptionClass[] = "zandrel::ObjectNotFoundException";
constexpr char kExceptionText[] =
    "MsgId = Exception::ObjectNotFound, ${Key} = Software\\Glimra\\LogLevel";

// A folder on tmpfs for both log files and the platform root.
const std::filesystem::path& BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = "/dev/shm/glimra-logging-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    setenv(platform::kRootVariable, pattern.c_str(), 1);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void LogThrowRecord() {
  logging::IntegerPiece line(kSourceLine);
  logging::LogErrorPieces10(-1, kSourceFile, 1, "(", static_cast<int>(line.size()), line.data(), 3,
                            ") [", -1, kFunction, 3, "]: ", 6, "THROW ", -1, kExceptionClass, 1,
                            " ", -1, kExceptionText);
}

// The regional settings decide the time picture: the English one shows an
// AM/PM marker, which is read from the user's regional values for every
// record; the German one has none.
constexpr const char* kLocales[] = {"en-US", "de-DE"};

void BM_CoreThrowRecord(benchmark::State& state) {
  if (state.thread_index() == 0) {
    // The other threads wait for this one at the start of the loop.
    setenv(platform::kLocaleVariable, kLocales[state.range(0)], 1);
    logging::StartUp();
    const std::string path = (BenchFolder() / "core.log").string();
    logging::FileBackEndSetPath(path.c_str(), 0, 0, 0);
  }
  state.SetLabel(kLocales[state.range(0)]);
  for (auto _ : state) LogThrowRecord();
  if (state.thread_index() == 0) logging::ShutDown();
}
BENCHMARK(BM_CoreThrowRecord)
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kNanosecond);

std::shared_ptr<spdlog::logger> PeerLogger() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto sink =
        std::make_shared<spdlog::sinks::basic_file_sink_mt>((BenchFolder() / "peer.log").string());
    auto created = std::make_shared<spdlog::logger>("peer", sink);
    // The same prefix and line end as the core's records, and every record
    // handed to the file at once, as the core does.
    created->set_pattern("[0.%t, %m/%d/%Y %l:%M:%S.%e %p; %l]: %v",
                         spdlog::pattern_time_type::local);
    created->flush_on(spdlog::level::err);
    return created;
  }();
  return logger;
}

void BM_PeerThrowRecord(benchmark::State& state) {
  const std::shared_ptr<spdlog::logger> logger = PeerLogger();
  for (auto _ : state) {
    logger->error("{}({}) [{}]: THROW {} {}", kSourceFile, kSourceLine, kFunction, kExceptionClass,
                  kExceptionText);
  }
}
BENCHMARK(BM_PeerThrowRecord)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kNanosecond);

void BM_CoreFilteredStatement(benchmark::State& state) {
  std::int32_t severity = logging::kDebug;
  for (auto _ : state) {
    // Kept opaque, so that the severity test is made at run time.
    benchmark::DoNotOptimize(severity);
    benchmark::DoNotOptimize(
        logging::LogChecked(severity, kSourceFile, -1, "(", 1, kFunction, -1, kExceptionText, -1));
  }
}
BENCHMARK(BM_CoreFilteredStatement);

// Collects ns per record by benchmark name (with four threads: wall time per
// record of all threads together) and prints the ratio of the core to the
// peer for each thread count.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        nanosecondsPerRecord_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* threads : {"threads:1", "threads:4"}) {
      const std::string suffix = std::string("/real_time/") + threads;
      const auto peer = nanosecondsPerRecord_.find("BM_PeerThrowRecord" + suffix);
      for (int locale = 0; locale < 2; ++locale) {
        const auto core =
            nanosecondsPerRecord_.find("BM_CoreThrowRecord/" + std::to_string(locale) + suffix);
        if (core == nanosecondsPerRecord_.end() || peer == nanosecondsPerRecord_.end()) continue;
        std::printf("throw record, %s, %s: core %.0f ns, spdlog %.0f ns, core/spdlog %.2f\n",
                    threads, kLocales[locale], core->second, peer->second,
                    core->second / peer->second);
      }
    }
  }

 private:
  std::map<std::string, double> nanosecondsPerRecord_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchFolder();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
