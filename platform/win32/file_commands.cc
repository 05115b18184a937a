// The platform's file commands for the install: directories, writing the
// archive, deleting a file, the free space of a drive, the check of the
// program's own file against its recorded checksum, the install
// transaction around the write and the unpacking, and the ZIP
// component's extract operation with the platform itself as its host,
// inflating on every processor. The check, the transaction's steps, the
// write and the extraction run off the window's thread (answering_work.cc),
// so the window answers while they last.
#include "image/image_file_check.h"
#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "platform/undo_leftovers.h"
#include "platform/write_file.h"
#include "port/own_program_file.h"
#include "port/port.h"
#include "segment/byte_block.h"
#include "unzip/archive.h"
#include "zip_component/extract_operation.h"
#include "zip_component/target_paths.h"

namespace platform::win32 {

bool Win32Platform::createDirectory(const char* path) {
  return port::current().createDirectory(path == nullptr ? "" : path);
}

bool Win32Platform::pathExists(const char* path) {
  return port::current().pathExists(path == nullptr ? "" : path);
}

bool Win32Platform::isLink(const char* path) {
  return port::current().isLink(path == nullptr ? "" : path);
}

WriteOutcome Win32Platform::writeToFile(const char* path, const std::uint8_t* byteBlock) {
  WriteOutcome outcome{};
  runAnswering([&] { outcome = writeToFileHere(path, byteBlock); });
  return outcome;
}

WriteOutcome Win32Platform::writeToFileHere(const char* path, const std::uint8_t* byteBlock) {
  std::uint32_t error = 0;
  const std::uint8_t* blocks[] = {byteBlock};
  const WriteStage stage = writeToFileStaged(path, blocks, 1, &error);
  std::string reason = describeSystemError(error);
  if (stage == WriteStage::kNotFinished && reason.empty()) {
    reason = describeSystemError(port::kErrorDiskFull);  // a short write
  }
  return {stage == WriteStage::kWritten, stage != WriteStage::kNotCreated, reason};
}

bool Win32Platform::deleteFile(const char* path) {
  return port::current().deleteFile(path == nullptr ? "" : path);
}

std::optional<std::uint64_t> Win32Platform::freeSpace(const char* directory) {
  ULARGE_INTEGER available;
  const std::wstring folder = wideText(directory);
  if (folder.empty() || !GetDiskFreeSpaceExW(folder.c_str(), &available, /*lpTotalNumberOfBytes=*/nullptr,
                           /*lpTotalNumberOfFreeBytes=*/nullptr)) {
    return std::nullopt;
  }
  return available.QuadPart;
}

InstallBegin Win32Platform::beginInstall(const char* destination, const char* archiveFile,
                                        const std::uint8_t* byteBlock) {
  segment::ByteBlockView archive{};
  if (!segment::readByteBlock(byteBlock, &archive)) archive = {byteBlock, 0, nullptr};
  InstallBegin begun{};
  runAnswering([&] {
    begun = install_.begin(destination, archiveFile, archive, uninstall_ ? extras_ : InstallExtras{});
    archiveFile_ = archiveFile;
    if (begun.systemError != 0) begun.reason = describeSystemError(begun.systemError);
  });
  return begun;
}

InstallBegin Win32Platform::putBackLeftovers(const char* directory) {
  std::string base = directory == nullptr ? "" : directory;
  zip_component::appendSeparator(&base);
  InstallBegin put{};
  runAnswering([&] {
    put = platform::putBackLeftovers(base);
    if (put.systemError != 0) put.reason = describeSystemError(put.systemError);
  });
  return put;
}

bool Win32Platform::commitInstall() {
  bool committed = false;
  runAnswering([&] { committed = install_.commit(); });
  if (committed) entryChange_.keep();
  return committed;
}

std::vector<std::string> Win32Platform::rollBackInstall() {
  std::vector<std::string> left;
  runAnswering([&] { left = install_.rollBack(); });
  entryChange_.undo();
  return left;
}

ProgramFileCheck Win32Platform::checkProgramFile() {
  ProgramFileCheck check = ProgramFileCheck::kDamaged;
  runAnswering([&] { check = checkProgramFileHere(); });
  return check;
}

ProgramFileCheck Win32Platform::checkProgramFileHere() {
  const std::string path = port::programPath();
  if (path.empty()) return ProgramFileCheck::kDamaged;  // its path does not fit
  switch (image::checkImageFile(path.c_str())) {
    case image::ImageFileCheck::kMatches:
      return ProgramFileCheck::kMatches;
    case image::ImageFileCheck::kNotRecorded:
      return ProgramFileCheck::kNotRecorded;
    case image::ImageFileCheck::kDiffers:
    case image::ImageFileCheck::kUnreadable:
      break;
  }
  return ProgramFileCheck::kDamaged;  // a file that cannot be read whole is damaged too
}

ExtractOutcome Win32Platform::extractArchive(ComponentReference component, const char* archivePath,
                                             const char* destination) {
  ExtractOutcome outcome{};
  runAnswering([&] { outcome = extractArchiveHere(component, archivePath, destination); });
  return outcome;
}

namespace {

// The address space still free in this process, region by region
// (VirtualQuery). GlobalMemoryStatusEx is no help: Wine's ullAvailVirtual
// stays the same whatever the process reserves.
std::uint64_t freeAddressSpace() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const auto* at = static_cast<const char*>(system.lpMinimumApplicationAddress);
  const auto* end = static_cast<const char*>(system.lpMaximumApplicationAddress);
  std::uint64_t free = 0;
  MEMORY_BASIC_INFORMATION region;
  while (at < end && VirtualQuery(at, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_FREE) free += region.RegionSize;
    at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return free;
}

// The unpack inflates on every processor, within a quarter of the address
// space the process has left: a setup program near the largest that
// installs has only megabytes of it, and then unpacks on its work thread
// alone (below the pipeline's smallest block).
zip_component::ExtractThreads unpackThreads() {
  zip_component::ExtractThreads threads = zip_component::extractThreadsPerProcessor();
  const std::uint64_t quarter = freeAddressSpace() / 4;
  if (quarter < threads.inFlightLimit) threads.inFlightLimit = static_cast<std::uint32_t>(quarter);
  return threads;
}

}  // namespace

// Run on the work's thread: the reasons come from that thread's last error.
ExtractOutcome Win32Platform::extractArchiveHere(ComponentReference component,
                                                 const char* archivePath, const char* destination) {
  zip_component::ExtractReport report;
  std::int32_t result = zip_component::extractArchive(*this, component, archivePath, destination,
                                                      &report, unpackThreads());
  if (result == zip_component::kExtractDone) return {result, std::string(), std::string()};
  if (report.failure == zip_component::ExtractFailure::kLinkInTheWay) {
    return {result, std::string(), report.path};
  }
  // The system's words for the last failing file call, and the reader's code
  // when the reader failed.
  std::string reason = describeSystemError(port::current().lastError());
  const char* code = unzip::archiveResultName(report.readerResult);
  if (report.readerResult != unzip::ARC_OK && code != nullptr) {
    if (!reason.empty()) reason.push_back(' ');
    reason.append("(").append(code).append(")");
  }
  return {result, reason, std::string()};
}

}  // namespace platform::win32
