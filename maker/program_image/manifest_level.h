// The execution level the setup program's manifest asks Windows for: the
// stub's says requireAdministrator (Windows elevates it before it starts);
// a per-user setup's manifest says asInvoker, so it runs with the user's
// own rights and asks nothing.
#pragma once

#include <string>
#include <vector>

#include "maker/program_image/resource_section.h"

namespace maker {

inline constexpr char kLevelAsInvoker[] = "asInvoker";

// Rewrites the level of requestedExecutionLevel in the manifest resource
// (type 24, ID 1) among `resources` to `level`. False, with *reason, when
// there is no such resource or it names no level.
bool setManifestLevel(std::vector<Resource>* resources, const std::string& level,
                      std::string* reason);

}  // namespace maker
