/*
 * Keeps the run's settings in one process-wide copy that setRunSettings replaces whole; the log
 * pointer in it is borrowed.
 */
#include "app/flow/run_settings.h"

#include "app/flow/exit_codes.h"

namespace app::flow {
namespace {

RunSettings settings_;

}  // namespace

const RunSettings& runSettings() { return settings_; }

void setRunSettings(const RunSettings& settings) { settings_ = settings; }

std::int32_t cancelledExitCode() {
  return settings_.options.unattended ? kExitCancelled : kExitInstalled;
}

}  // namespace app::flow
