// Writes the record of a throw site (ten pieces) to a log file on tmpfs
// through the logging core, and an equivalent line through spdlog in the same
// run, single-threaded and from four threads, with English and with German
// regional settings; prints ns per record and the ratio of the core to the
// peer. Also measures a statement that its severity filters out.
//
// The ratios use the fastest of the repetitions of each benchmark, which is
// stable on a shared machine:
//   logging_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A folder on tmpfs for the log files and the platform root.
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

// The regional settings decide the record's date and time: the English time
// shows the user's AM/PM marker, which the core takes from the registry; the
// German one has none. The peer writes the same date and time.
struct Locale {
  const char* name;
  const char* peerPattern;
};
constexpr Locale kLocales[] = {
    {"en-US", "[0.%t, %m/%d/%Y %I:%M:%S.%e %p; %l]: %v"},
    {"de-DE", "[0.%t, %d.%m.%Y %H:%M:%S.%e; %l]: %v"},
};

// The fastest repetition decides the ratio.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// Both sides: each locale, on one thread and on four, with the fastest
// repetition kept as the "min" aggregate.
void ThrowRecordRuns(benchmark::internal::Benchmark* runs) {
  runs->Arg(0)->Arg(1)->Threads(1)->Threads(4)->UseRealTime();
  runs->ComputeStatistics("min", Fastest)->Unit(benchmark::kNanosecond);
}

void BM_CoreThrowRecord(benchmark::State& state) {
  const Locale& locale = kLocales[state.range(0)];
  if (state.thread_index() == 0) {
    // The other threads wait for this one at the start of the loop.
    setenv(platform::kLocaleVariable, locale.name, 1);
    logging::StartUp();
    const std::string path = (BenchFolder() / "core.log").string();
    logging::FileBackEndSetPath(path.c_str(), 0, 0, 0);
  }
  state.SetLabel(locale.name);
  for (auto _ : state) LogThrowRecord();
  if (state.thread_index() == 0) logging::ShutDown();
}
BENCHMARK(BM_CoreThrowRecord)->Apply(ThrowRecordRuns);

std::shared_ptr<spdlog::logger> PeerLogger(const Locale& locale) {
  auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
      (BenchFolder() / (std::string("peer-") + locale.name + ".log")).string());
  auto logger = std::make_shared<spdlog::logger>(locale.name, sink);
  // The same prefix and line end as the core's records, and every record
  // handed to the file at once, as the core does.
  logger->set_pattern(locale.peerPattern, spdlog::pattern_time_type::local);
  logger->flush_on(spdlog::level::err);
  return logger;
}

void BM_PeerThrowRecord(benchmark::State& state) {
  static const std::shared_ptr<spdlog::logger> loggers[] = {PeerLogger(kLocales[0]),
                                                            PeerLogger(kLocales[1])};
  const std::shared_ptr<spdlog::logger>& logger = loggers[state.range(0)];
  state.SetLabel(kLocales[state.range(0)].name);
  for (auto _ : state) {
    logger->error("{}({}) [{}]: THROW {} {}", kSourceFile, kSourceLine, kFunction, kExceptionClass,
                  kExceptionText);
  }
}
BENCHMARK(BM_PeerThrowRecord)->Apply(ThrowRecordRuns);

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

// Collects ns per record by benchmark (with four threads: wall time per
// record of all threads together): the "min" aggregate when the runs are
// repeated, else the single run. Then prints the ratio of the core to the
// peer for each locale and thread count.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool repeated = run.repetitions > 1;
      const bool wanted = repeated
                              ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "min"
                              : run.run_type == Run::RT_Iteration;
      if (wanted && run.iterations > 0) {
        nanosecondsPerRecord_[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nThrow record, ns per record (fastest repetition), core / spdlog:\n");
    for (const char* threads : {"threads:1", "threads:4"}) {
      for (int locale = 0; locale < 2; ++locale) {
        const std::string suffix = "/" + std::to_string(locale) + "/real_time/" + threads;
        const auto core = nanosecondsPerRecord_.find("BM_CoreThrowRecord" + suffix);
        const auto peer = nanosecondsPerRecord_.find("BM_PeerThrowRecord" + suffix);
        if (core == nanosecondsPerRecord_.end() || peer == nanosecondsPerRecord_.end()) continue;
        std::printf("  %s, %s: core %6.0f, spdlog %6.0f, ratio %.2f\n", kLocales[locale].name,
                    threads, core->second, peer->second, core->second / peer->second);
      }
    }
  }

 private:
  std::map<std::string, double> nanosecondsPerRecord_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchFolder();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
