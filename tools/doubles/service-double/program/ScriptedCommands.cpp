/*
 * Carries out the command lines that script the double's replies, fill its store and print its
 * state. Each branch takes its words before it touches the service, so a malformed line throws
 * with nothing changed. Changes to the store and the capture script go through Edit, and so do the
 * commands that print a value from the store. What one line stores, later ones use: profile takes
 * the picture set by capture, while locked and password look up what account added.
 */
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/WinAccounts.h"
#include "program/ProgramCommands.h"
#include "servicedouble/BmpFile.h"

namespace servicedouble {

namespace {

void CheckPictureSize(std::int32_t width, std::int32_t height) {
  if (!PictureFitsAMessage(width, height)) {
    throw std::invalid_argument("a capture picture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " does not fit in a message");
  }
}

// Reads only the words its kind needs and leaves the check for leftovers to the caller.
Reply ScriptedReply(CommandWords& words) {
  const std::string kind = words.Next<std::string>();
  if (kind == "reregister") return Reply::Reregister();
  if (kind == "silence") return Reply::Silence();
  if (kind == "wrongtag") return Reply::WrongTag(words.Next<std::string>());
  if (kind == "exception") {
    // Read in a statement of its own because the order in which function arguments are evaluated
    // is not fixed; two Next calls in one argument list could swap class name and message.
    std::string className = words.Next<std::string>();
    return Reply::Exception(std::move(className), words.Next<std::string>());
  }
  throw std::invalid_argument("unknown script " + kind);
}

// The account with that sid; throws when the store has none.
const Account& AccountOf(const Store& store, const std::string& sid) {
  // The first match wins. The account command adds without looking for the sid, so after a second
  // line with the same sid, locked and password still find the earlier account.
  for (const Account& account : store.accounts) {
    if (account.sid == Wide(sid)) return account;
  }
  throw std::invalid_argument("no account " + sid);
}

}  // namespace

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  // The cast keeps what fits in a char, so only text within the ASCII promise comes back
  // unchanged.
  for (const wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

bool ScriptedCommand(const std::string& command, CommandWords& words,
                     LogonServiceDouble& service) {
  if (command == "script") {
    const Reply reply = ScriptedReply(words);
    // Checked before the reply is handed over, so a line with a word too many queues nothing.
    words.End();
    service.Script(reply);
  } else if (command == "confirm") {
    const int confirm = words.Next<int>();
    words.End();
    // Read as a number and held to 0 or 1, so that 2 is refused instead of counting as true.
    if (confirm != 0 && confirm != 1) throw std::invalid_argument("bad arguments");
    service.ConfirmRegistrations(confirm != 0);
  } else if (command == "capture") {
    const int polls = words.Next<int>();
    const std::int32_t width = words.Next<std::int32_t>();
    const std::int32_t height = words.Next<std::int32_t>();
    const std::optional<std::string> timeOut = words.Optional();
    words.End();
    // The fourth word may be absent, but if present it must be exactly "timeout"; its presence
    // alone sets the flag below.
    if (polls < 0 || (timeOut && *timeOut != "timeout")) {
      throw std::invalid_argument("bad arguments");
    }
    // Has to precede Edit: a picture that is too large is refused before polls or the flag change.
    CheckPictureSize(width, height);
    service.Edit([&](Store&, CaptureScript& capture) {
      capture.polls = polls;
      capture.timesOutUnmatched = timeOut.has_value();
      // The colour follows from the position, so neighbouring pixels differ and a shifted or
      // flipped picture shows. Pixel (2, 1) gets 0x020406 + 0x030201 = 0x050607.
      capture.picture = Bmp24(width, height, [](int x, int y) {
        return static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201);
      });
    });
  } else if (command == "camera") {
    const std::string name = words.Next<std::string>();
    words.End();
    service.Edit([&](Store& store, CaptureScript&) { store.cameras.push_back(Wide(name)); });
  } else if (command == "account") {
    const std::string sid = words.Next<std::string>();
    const std::string user = words.Next<std::string>();
    const std::string password = words.Next<std::string>();
    // Without a fourth word the last field of the account becomes an empty string.
    const std::string changed = words.Optional().value_or("");
    words.End();
    service.Edit([&](Store& store, CaptureScript&) {
      store.accounts.push_back(
          {Wide(sid), true, L"PC", Wide(user), Wide(user), Wide(password), Wide(changed)});
    });
  } else if (command == "profile") {
    const std::int32_t id = words.Next<std::int32_t>();
    const std::string sid = words.Next<std::string>();
    words.End();
    // The picture is the one in the capture script at this moment, so a capture line must come
    // first for the profile to have that picture.
    service.Edit([&](Store& store, CaptureScript& capture) {
      store.profiles.push_back({id, Wide(sid), capture.picture});
    });
  } else if (command == "identify") {
    // A bare command gives an empty list, which replaces the earlier ids; the same holds for
    // verify.
    const std::vector<std::int32_t> ids = words.Rest<std::int32_t>();
    service.Edit([&](Store& store, CaptureScript&) { store.identified = ids; });
  } else if (command == "verify") {
    const std::vector<std::int32_t> ids = words.Rest<std::int32_t>();
    service.Edit([&](Store& store, CaptureScript&) { store.verified = ids; });
  } else if (command == "locked") {
    const std::string sid = words.Next<std::string>();
    words.End();
    service.Edit([&](Store& store, CaptureScript&) {
      // Throws for an unknown sid before the assignment, leaving the last locked account as it
      // was.
      const Account& account = AccountOf(store, sid);
      store.lastLocked = {account.domain, account.userName, account.sid, SidTypeUser};
    });
  } else if (command == "reason") {
    const std::int32_t reason = words.Next<std::int32_t>();
    words.End();
    service.Edit([&](Store& store, CaptureScript&) { store.refusalReason = reason; });
  } else if (command == "requests") {
    words.End();
    std::cout << service.Requests().size() << '\n';
  } else if (command == "acquired") {
    words.End();
    service.Edit([](Store& store, CaptureScript&) {
      std::cout << (store.captureAcquired ? 1 : 0) << '\n';
    });
  } else if (command == "appmode") {
    words.End();
    service.Edit([](Store& store, CaptureScript&) { std::cout << store.appMode << '\n'; });
  } else if (command == "password") {
    const std::string sid = words.Next<std::string>();
    words.End();
    service.Edit([&](Store& store, CaptureScript&) {
      std::cout << Narrow(AccountOf(store, sid).password) << '\n';
    });
  } else {
    // Reached with no word consumed, so the caller can offer the same words to another handler.
    return false;
  }
  return true;
}

}  // namespace servicedouble
