// Round trips of Ready and of CaptureCombined (with a 640 x 480 24-bit BMP,
// 921,654 bytes) through the logon service's transport, against the
// service double in another process; beside them the same request and
// answer bytes over a Unix-domain socket pair, decoded the same way. Prints
// p50 and p99 of every run and our p99 over the peer's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SocketPairPeer.h"
#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "platform/Environment.h"
#include "platform/ProcessToken.h"
#include "servicedouble/BmpFile.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The service double as a child process, driven by lines.
class ServiceProcess {
 public:
  // Two pipes become the child's standard input and output. O_CLOEXEC keeps the original ends out
  // of the child, while the duplicated descriptors lose the flag and stay open there. Waiting for
  // ready at the end means no client call can run before the double has reported itself up.
  ServiceProcess() {
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    char program[] = SERVICE_DOUBLE_PROGRAM;
    char* argv[] = {program, nullptr};
    // Passing environ gives the child the root and token that main sets before the benchmarks run.
    if (::posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_ = ::fdopen(fromChild[0], "r");
    Expect("ready");
  }
  ~ServiceProcess() {
    Command("end");
    ::close(input_);
    std::fclose(output_);
    ::waitpid(pid_, nullptr, 0);
  }

  void Command(const std::string& line) {
    const std::string text = line + '\n';
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    // No answer is awaited after end, so the destructor goes straight on to close the pipes and
    // reap the child.
    if (line != "end") Expect("ok");
  }

 private:
  // Only the start of the line has to match, so ok followed by more text still passes for ok. A
  // closed pipe and a wrong word both end the benchmark.
  void Expect(const char* word) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, output_) == nullptr ||
        std::string(line).rfind(word, 0) != 0) {
      std::fprintf(stderr, "the service double did not answer %s\n", word);
      std::abort();
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  std::FILE* output_ = nullptr;
};

// Latencies of every run, in microseconds.
std::map<std::string, std::vector<double>>& Samples() {
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

// Works on its own sorted copy and rounds the rank down: with 2000 samples and a share of 0.99,
// 0.99 * 1999 = 1979.01 picks index 1979, which leaves 20 samples ranked above it. The values must
// not be empty, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

template <typename Call>
void Measure(benchmark::State& state, const char* name, Call call) {
  std::vector<double>& samples = Samples()[name];
  for (auto _ : state) {
    const auto start = Clock::now();
    call();
    const auto end = Clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
}

// Member order matters: the engine and the control are given the client's address, so the client
// comes before them, and the child process comes first so that it is up before they are built and
// ends only after they are destroyed.
struct Service {
  Service() {
    service.Command("capture 1000000000 640 480");
    control.StartOperation();
  }
  ServiceProcess service;
  zandrel::IPCLogonClient client;
  zandrel::IPCLogonClientEngine engine{&client};
  zandrel::IPCLogonClientFaceCaptureControl control{&client};
};

// Built on first use, which is after main has set the environment and before the calling benchmark
// starts timing; both transport benchmarks share the one child.
Service& SharedService() {
  static Service service;
  return service;
}

// Calls the writer twice: the first pass only adds up the size, the second fills a vector of
// exactly that size. The writer must therefore produce the same values both times.
template <typename Write>
std::vector<std::uint8_t> Bytes(Write write) {
  std::uint64_t size = 0;
  write(zandrel::WireBuffer::SizingPass(), size);
  std::vector<std::uint8_t> bytes(size);
  std::uint64_t cursor = 0;
  write(bytes, cursor);
  return bytes;
}

// The peer's side of a call: the request out, the answer in, its values
// read as the proxy reads them.
struct PeerCall {
  // Members are initialised in the order they are declared, so tag has to stay ahead of peer,
  // whose answer bytes start with it.
  PeerCall(const char* operation, const std::vector<std::uint8_t>& answerValues)
      : request(Bytes([&](zandrel::WireBuffer buffer, std::uint64_t& cursor) {
          zandrel::WriteString(zandrel::RequestTag("FaceCaptCtrl", operation), buffer, cursor);
          zandrel::WriteByte(0, buffer, cursor);
        })),
        tag(zandrel::AnswerTag("FaceCaptCtrl", operation)),
        peer(Bytes([&](zandrel::WireBuffer buffer, std::uint64_t& cursor) {
          zandrel::WriteString(tag, buffer, cursor);
          zandrel::WriteRaw(answerValues, buffer, cursor);
        })),
        answer(zandrel::kMessageBufferSize) {}

  // Returns the cursor behind the tag.
  std::uint64_t Exchange() {
    peer.RoundTrip(request, answer);
    std::uint64_t cursor = 0;
    std::string received;
    zandrel::ReadString(zandrel::WireView(answer), cursor, received);
    if (received != tag) std::abort();
    return cursor;
  }

  std::vector<std::uint8_t> request;
  std::string tag;
  ipcbench::SocketPairPeer peer;
  std::vector<std::uint8_t> answer;
};

void BM_Ready_Transport(benchmark::State& state) {
  Service& service = SharedService();
  Measure(state, "Ready transport", [&] { benchmark::DoNotOptimize(service.engine.Ready()); });
}

void BM_Ready_SocketPair(benchmark::State& state) {
  PeerCall call("Ready", {1});
  Measure(state, "Ready socket pair", [&] {
    std::uint64_t cursor = call.Exchange();
    bool ready = false;
    zandrel::ReadBool(zandrel::WireView(call.answer), cursor, ready);
    benchmark::DoNotOptimize(ready);
  });
}

void BM_CaptureCombined_Transport(benchmark::State& state) {
  Service& service = SharedService();
  Measure(state, "CaptureCombined transport", [&] {
    benchmark::DoNotOptimize(service.control.CaptureCombined());
  });
}

void BM_CaptureCombined_SocketPair(benchmark::State& state) {
  const std::vector<std::uint8_t> picture =
      servicedouble::Bmp24(kWidth, kHeight, [](int x, int y) {
        return static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201);
      });
  // The order and widths here must match the reads in the timed call below: a byte, a 32-bit
  // integer, the picture, then 60 raw bytes.
  PeerCall call("CaptureCombined", Bytes([&](zandrel::WireBuffer buffer, std::uint64_t& cursor) {
                  zandrel::WriteByte(1, buffer, cursor);
                  zandrel::WriteInt32(1, buffer, cursor);
                  zandrel::WriteByteVector(picture, buffer, cursor);
                  zandrel::WriteRaw(std::vector<std::uint8_t>(60), buffer, cursor);
                }));
  Measure(state, "CaptureCombined socket pair", [&] {
    std::uint64_t cursor = call.Exchange();
    const zandrel::WireView answer(call.answer);
    zandrel::CaptureCombinedResult result;
    // ReadByteVector writes through this pointer, so it has to be set first; the allocation is
    // part of the measured time, once per call.
    result.picture = zandrel::MakePictureBytes();
    zandrel::ReadByte(answer, cursor, result.flag);
    zandrel::ReadInt32(answer, cursor, result.status);
    zandrel::ReadByteVector(answer, cursor, *result.picture);
    std::array<std::uint8_t, 60> face{};
    zandrel::ReadRaw(answer, cursor, face);
    result.face = zandrel::FaceDetectionData::FromWire(face);
    benchmark::DoNotOptimize(result);
  });
}

// The fixed counts set the number of samples per run: 20000 leave about 200 above p99, 2000 about
// 20.
BENCHMARK(BM_Ready_Transport)->UseRealTime()->Iterations(20000);
BENCHMARK(BM_Ready_SocketPair)->UseRealTime()->Iterations(20000);
BENCHMARK(BM_CaptureCombined_Transport)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_CaptureCombined_SocketPair)->UseRealTime()->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  // A namespace of objects of its own, and a token that may create the
  // service's global objects.
  char root[] = "/tmp/ipc_bench_XXXXXX";
  // mkdtemp replaces the X's in place, so root then holds the real path for the environment and
  // for the removal at the end.
  if (::mkdtemp(root) == nullptr) return 1;
  ::setenv(platform::kRootVariable, root, 1);
  ::setenv(platform::kTokenVariable,
           "user=S-1-5-21-1-2-3-500;group=WD;group=BA;group=S-1-5-5-0-42:0xC0000007;"
           "privilege=SeCreateGlobalPrivilege",
           1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%-30s %10s %10s\n", "round trip", "p50 us", "p99 us");
  for (const auto& [name, samples] : Samples()) {
    std::printf("%-30s %10.1f %10.1f\n", name.c_str(), Percentile(samples, 0.5),
                Percentile(samples, 0.99));
  }
  for (const char* call : {"Ready", "CaptureCombined"}) {
    // Indexing adds an empty entry for a run that a filter left out, hence the check below; the
    // table above is already printed, so no such entry reaches Percentile.
    const auto& ours = Samples()[std::string(call) + " transport"];
    const auto& peer = Samples()[std::string(call) + " socket pair"];
    if (ours.empty() || peer.empty()) continue;
    std::printf("%s: transport / socket pair = %.2f (p50), %.2f (p99)\n", call,
                Percentile(ours, 0.5) / Percentile(peer, 0.5),
                Percentile(ours, 0.99) / Percentile(peer, 0.99));
  }
  std::filesystem::remove_all(root);
  return 0;
}
