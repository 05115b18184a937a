// The line setupkit extract prints on standard error when a run fails.
#pragma once

#include <string>

#include "zip_component/extract_failure.h"

namespace setupkit {

// "setupkit extract: " followed by where the run failed (entry N "name", the
// archive path or the destination) and why (the reader's code by its name,
// the refusal, the directory that could not be had with the system's
// reason); no newline. Empty for a report without a failure.
std::string extractFailureLine(const zip_component::ExtractReport& report,
                               const std::string& archivePath, const std::string& destination);

}  // namespace setupkit
