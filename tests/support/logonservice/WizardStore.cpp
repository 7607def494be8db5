/*
 * Fills the service double's store and reads it back, through Edit for accounts and profiles and
 * through the recorded requests for operation names.
 */
#include "logonservice/WizardStore.h"

namespace servicedouble {

Account WizardAccount(const std::wstring& sid, const std::wstring& userName) {
  Account account;
  account.sid = sid;
  account.userName = userName;
  account.displayName = userName;
  account.password = L"pw-" + userName;
  return account;
}

void KeepBobAndAnn(LogonServiceDouble& service) {
  service.Edit([](Store& store, CaptureScript&) {
    store.accounts = {WizardAccount(kBobSid, L"bob"), WizardAccount(kAnnSid, L"ann")};
  });
}

void SetFaces(LogonServiceDouble& service, const std::vector<std::wstring>& owners,
              const std::vector<std::uint8_t>& picture) {
  service.Edit([&](Store& store, CaptureScript&) {
    // Clearing first restarts the ids: each takes the size before its own insertion plus one, so
    // three owners get 1, 2 and 3.
    store.profiles.clear();
    for (const std::wstring& owner : owners) {
      store.profiles.push_back(
          {static_cast<std::int32_t>(store.profiles.size()) + 1, owner, picture});
    }
  });
}

std::vector<std::int32_t> FaceIds(LogonServiceDouble& service) {
  std::vector<std::int32_t> ids;
  service.Edit([&](Store& store, CaptureScript&) {
    for (const Profile& profile : store.profiles) ids.push_back(profile.id);
  });
  return ids;
}

std::vector<std::string> Operations(const LogonServiceDouble& service) {
  std::vector<std::string> operations;
  for (const RecordedRequest& request : service.Requests()) {
    // The tag ends with the operation's name after the interface's.
    const std::size_t cut = request.tag.rfind('_');
    // A tag without an underscore gives npos, and npos + 1 wraps to 0, so the whole tag is kept.
    operations.push_back(request.tag.substr(cut + 1));
  }
  return operations;
}

// Filters the full list in place, so order and repeats survive and an empty `kept` gives an empty
// list.
std::vector<std::string> OperationsAmong(const LogonServiceDouble& service,
                                         const std::set<std::string>& kept) {
  std::vector<std::string> operations = Operations(service);
  std::erase_if(operations, [&](const std::string& each) { return !kept.contains(each); });
  return operations;
}

}  // namespace servicedouble
