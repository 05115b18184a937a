// The order of two product versions as a maker writes them ("2.3.0.417"):
// dot-separated numbers compared one by one, a missing number counting as
// 0 ("2.3" is "2.3.0.0"); a part that is no number is compared as text.
#pragma once

#include <string>

namespace app::flow {

// Below 0 when `a` is older than `b`, 0 when they are the same, above 0
// when `a` is newer.
int compareVersions(const std::string& a, const std::string& b);

}  // namespace app::flow
