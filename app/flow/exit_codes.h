// The setup program's exit codes. A setup built without unattended runs
// ends with 0 whatever happens (the window's close included); one built
// with them tells a script what happened.
#pragma once

#include <cstdint>

namespace app::flow {

inline constexpr std::int32_t kExitInstalled = 0;       // the product is installed
inline constexpr std::int32_t kExitCancelled = 1;       // closed before the install ended
inline constexpr std::int32_t kExitBadCommandLine = 2;  // a switch unknown or unusable
inline constexpr std::int32_t kExitDamaged = 3;         // the setup program's file is damaged
inline constexpr std::int32_t kExitNoRoom = 4;          // the install folder's drive is too full
inline constexpr std::int32_t kExitFailed = 5;          // the install failed and changed nothing

}  // namespace app::flow
