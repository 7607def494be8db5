// The parameter blocks of the pages: records that the caller owns, hands to
// the page factory by pointer and keeps alive until the page is given back.
// The page reads a block when it opens and writes its outcome into it before
// its modal run ends. Blocks whose pages come with the profile manager are
// only declared here.
#pragma once

#include <cstdint>

namespace zandrel {

struct OperationChoice;
struct ProfileMgrConfirmData;
struct ProfileMgrLogonData;
struct ProfileMgrSelectAccountData;
struct SelectAccountForLogonData;
struct ProfileMgrManageData;

// The welcome page of the start-up flow.
struct StartUpData {
  // Set from the DisableStartUp value before the page runs; the page's check
  // box writes it.
  std::uint8_t doNotShowAgain = 0;
};

}  // namespace zandrel
