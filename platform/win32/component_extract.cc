// The ZIP component's extract operation on a component of a built window,
// with the platform itself as the operation's host.
#include "platform/win32/win32_platform.h"
#include "port/port.h"
#include "unzip/archive.h"
#include "zip_component/extract_operation.h"

namespace platform::win32 {

ExtractOutcome Win32Platform::extractArchive(ComponentReference component, const char* archivePath,
                                             const char* destination) {
  std::int32_t result = zip_component::extractArchive(*this, component, archivePath, destination);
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
