// The ZIP unit's extract operation on a unit of a built window: the
// platform's unit services seen as the operation's host.
#include "platform/win32/win32_platform.h"
#include "port/port.h"
#include "unzip/archive.h"
#include "zip_component/extract_operation.h"

namespace platform::win32 {
namespace {

// Adapts the platform to the host interface that the ZIP extract operation calls, so the operation
// never names Win32Platform. extractArchive builds one on its stack around itself, runs the
// operation to its end, and only on a result other than kExtractDone gathers a reason text. The
// adapter holds a plain reference, so it must not outlive the platform.
class PlatformUnits final : public zip_component::UnitHost {
 public:
  explicit PlatformUnits(Platform& platform) : platform_(platform) {}

  // On false, `*instance` is left unwritten, so the caller may read it only after true.
  bool resolveUnit(zip_component::UnitReference reference, zip_component::UnitInstance* instance) override {
    std::optional<UnitInstance> found = platform_.resolveUnit(reference.windowId, reference.unitId);
    if (!found) return false;
    *instance = {reference, found->window};
    return true;
  }

  zip_component::EventOutcome fireEvent(zip_component::UnitReference unit, std::int32_t eventIndex,
                                std::int32_t argument) override {
    EventOutcome outcome = platform_.fireEvent(unit.windowId, unit.unitId, eventIndex, argument);
    return {outcome.handlerRan, outcome.returnedValue, outcome.value};
  }

  bool windowExists(std::uintptr_t window) override { return platform_.windowExists(window); }

 private:
  Platform& platform_;
};

}  // namespace

ExtractOutcome Win32Platform::extractArchive(std::uint32_t windowId, std::uint32_t unitId,
                                             const char* archivePath, const char* destination) {
  PlatformUnits units(*this);
  std::int32_t result = zip_component::extractArchive(units, {windowId, unitId}, archivePath, destination);
  if (result == zip_component::kExtractDone) return {result, std::string()};
  // The system's words for the last failing file call, and the reader's code.
  std::string reason = describeSystemError(port::current().lastError());
  const unzip::ArchiveResult last = unzip::archiveLastResult();
  const char* code = unzip::archiveResultName(last);
  if (last != unzip::ARC_OK && code != nullptr) {
    if (!reason.empty()) reason.push_back(' ');
    reason.append("(").append(code).append(")");
  }
  return {result, reason};
}

}  // namespace platform::win32
