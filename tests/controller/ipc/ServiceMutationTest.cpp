// The double's answers, damaged on their way to the client: cut short,
// single bits flipped, 8-byte counts replaced by hostile values. Every call
// must end in a result or in one of the system's own exceptions; under the
// sanitizers nothing is read or written outside the buffers.
#include <gtest/gtest.h>

#include <functional>

#include "controller/ServiceTest.h"
#include "controller/IPCLogonClientEngine.h"
#include "controller/IPCLogonClientFaceCaptureControl.h"
#include "servicedouble/BmpFile.h"

namespace {

using namespace zandrel;

using Mutation = std::function<void(std::vector<std::uint8_t>&)>;

// Fixture for calls whose answers are damaged. The service runs from construction on with enough
// content to fill the answers: one account, one profile linked to it by SID, that profile as the
// identified one, and its picture also as the captured one.
class ServiceMutationTest : public ServiceTest {
 protected:
  ServiceMutationTest() {
    service_.emplace();
    service_->Edit([](servicedouble::Store& store, servicedouble::CaptureScript& capture) {
      store.accounts = {{L"S-1-5-21-1-2-3-1001", true, L"PC", L"ann", L"Ann", L"secret"}};
      store.profiles = {{7, L"S-1-5-21-1-2-3-1001",
                         servicedouble::Bmp24(3, 2, [](int x, int) { return 0x10203u * x; })}};
      store.identified = {7};
      capture.picture = store.profiles[0].picture;
    });
  }

  // Runs the call with each mutation of its answer.
  void Survive(const char* name, const std::function<void()>& call,
               const std::vector<Mutation>& mutations) {
    for (std::size_t i = 0; i < mutations.size(); ++i) {
      SCOPED_TRACE(std::string(name) + " mutation " + std::to_string(i));
      // The filter has to be in place before the call, as it works on the answer the call is about
      // to receive. A failed call may leave the client needing a new registration, so a later
      // round can begin with one.
      service_->FilterAnswers(mutations[i]);
      try {
        call();
      } catch (const Exception&) {
        // One of the system's own: fine.
      } catch (const std::exception& other) {
        ADD_FAILURE() << "a foreign exception: " << other.what();
      }
      // Exceptions leave their throw sites on the trace of this thread. Clearing it after each
      // round keeps the rounds independent.
      ClearThrowSiteTrace();
    }
    service_->FilterAnswers(nullptr);
  }

  // Mutations of an answer of about `length` bytes.
  static std::vector<Mutation> MutationsOf(std::size_t length) {
    // For a length of 140 the steps give 8 cuts (every 18 bytes from 0), 16 bit flips (every 71
    // bits) and 4 hostile values at 4 offsets (0, 36, 72, 108), so 40 mutations. The lambdas
    // capture by value because they run long after these loops have ended.
    std::vector<Mutation> mutations;
    for (std::size_t cut = 0; cut < length; cut += 1 + length / 8) {
      mutations.push_back([cut](std::vector<std::uint8_t>& answer) {
        // The minimum keeps resize from growing an answer that is shorter than the cut.
        answer.resize(std::min(cut, answer.size()));
      });
    }
    for (std::size_t bit = 0; bit < length * 8; bit += 1 + length * 8 / 16) {
      mutations.push_back([bit](std::vector<std::uint8_t>& answer) {
        // Bit 71, for example, is bit 7 of byte 8, so that byte is XORed with 0x80. The length is
        // an estimate, so a bit behind the real end is skipped.
        if (bit / 8 < answer.size()) answer[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      });
    }
    for (const std::uint64_t hostile : {0xFFFFFFFFull, 0x7FFFFFFFull, 0x3E8000ull, ~0ull}) {
      for (std::size_t at = 0; at + 8 <= length; at += 1 + length / 4) {
        mutations.push_back([hostile, at](std::vector<std::uint8_t>& answer) {
          for (std::size_t i = 0; i < 8 && at + i < answer.size(); ++i) {
            // Lowest byte first, as counts stand on the wire: 0x7FFFFFFF becomes FF FF FF 7F 00 00
            // 00 00. Near the end of a short answer only the bytes that exist are replaced.
            answer[at + i] = static_cast<std::uint8_t>(hostile >> (8 * i));
          }
        });
      }
    }
    return mutations;
  }

  IPCLogonClientEngine engine_{&client_};
  IPCLogonClientFaceCaptureControl control_{&client_};
};

TEST_F(ServiceMutationTest, DamagedAnswersEndInTheSystemsExceptions) {
  std::vector<std::int32_t> ids;
  std::vector<LogonCredentials> matches;
  std::vector<LogonAccount> accounts;
  WinAccount account;
  Survive("IdentifyCached", [&] { engine_.IdentifyCached(ids, matches); }, MutationsOf(140));
  Survive("GetLoginsForManagement", [&] { engine_.GetLoginsForManagement(accounts); },
          MutationsOf(120));
  Survive("GetLastLockedWinAccount", [&] { engine_.GetLastLockedWinAccount(account); },
          MutationsOf(70));
  Survive("ExportPicture", [&] { engine_.ExportPicture(7); }, MutationsOf(110));
  Survive("CaptureCombined", [&] { control_.CaptureCombined(); }, MutationsOf(190));
  Survive("GetCameraName", [&] { control_.GetCameraName(0); }, MutationsOf(40));
  // A scripted reply serves one request, so the script is part of the call and is queued afresh
  // for every mutation.
  Survive("ServerException", [&] {
    service_->Script(servicedouble::Reply::Exception(
        "ObjectNotFoundException", "Exception::Sent",
        {{L"Exception::Sent", {{L"NotFoundObject", L"x"}}}, {L"Inner", {{L"Reason", L"1"}}}}));
    engine_.GetAppMode();
  }, MutationsOf(200));
}

}  // namespace
