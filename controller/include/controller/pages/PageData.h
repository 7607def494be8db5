// The parameter blocks of the pages: records that the caller owns, hands to
// the page factory by pointer and keeps alive until the page is given back.
// The page reads a block when it opens and writes its outcome into it before
// its modal run ends. Blocks whose pages come with the profile manager are
// only declared here.
#pragma once

#include <cstdint>
#include <vector>

#include "controller/LogonRecords.h"
#include "controller/ServicePictures.h"
#include "unmanaged/text/StringSecured.h"

namespace zandrel {

struct OperationChoice;
struct ProfileMgrSelectAccountData;
struct ProfileMgrManageData;

// The choice among the accounts that one face matched.
struct SelectAccountForLogonData {
  // One face picture per account, in match order.
  std::vector<SharedBitmap> pictures;
  std::vector<LogonAccount> accounts;
  // Written by the page: the index of the chosen account.
  std::int32_t selected = 0;
};

// The profile manager's logon page: the user proves who he is by password
// or by face before managing faces (kind 0) or the face settings (kind 1).
struct ProfileMgrLogonData {
  std::int32_t kind = 0;
  std::vector<LogonAccount> accounts;
  // Written by the page.
  std::int32_t selected = 0;
  // Written by the page: non-zero when the user asked for face
  // verification, 0 when a password was typed.
  std::uint8_t byFace = 0;
  StringSecured password;
};

// The confirmation of a new face profile (kind 0) or of a profile's
// deletion (kind 2).
struct ProfileMgrConfirmData {
  SharedBitmap picture;
  LogonAccount account;
  std::int32_t kind = 0;
};

// The welcome page of the start-up flow.
struct StartUpData {
  // Set from the DisableStartUp value before the page runs; the page's check
  // box writes it.
  std::uint8_t doNotShowAgain = 0;
};

}  // namespace zandrel
