// Opening archives for list and cat, and printing their codes.
#include "tools/setupkit/archive_source.h"

#include <cstdio>
#include <cstring>

#include "maker/files/file_bytes.h"
#include "tools/setupkit/commands.h"

namespace setupkit {

namespace {

// Reads the words of list and cat into ArchiveArguments, then opens the archive by name, through a
// file handle or from memory, as --source chose. OpenedArchive keeps that file handle or block
// beside the reader's handle until its destructor runs. The code that open gives back is one
// resultText can turn into words.
bool parseSourceKind(const char* text, SourceKind* kind) {
  if (std::strcmp(text, "name") == 0) {
    *kind = SourceKind::kName;
  } else if (std::strcmp(text, "handle") == 0) {
    *kind = SourceKind::kHandle;
  } else if (std::strcmp(text, "memory") == 0) {
    *kind = SourceKind::kMemory;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parseArchiveArguments(int argc, char** argv, bool allowPiece, ArchiveArguments* arguments) {
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i];
    const bool isOption = std::strncmp(word, "--", 2) == 0;
    if (!isOption) {
      arguments->positional.push_back(word);
      continue;
    }
    // Each option takes a value, so an option as the last word fails here, before its name is
    // looked at.
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (std::strcmp(word, "--source") == 0) {
      if (!parseSourceKind(value, &arguments->source)) return false;
    } else if (allowPiece && std::strcmp(word, "--piece") == 0) {
      std::int32_t piece = 0;
      // 0 is refused because in ArchiveArguments it means that no --piece was given.
      if (!parseInt32(value, &piece) || piece < 1) return false;
      arguments->piece = static_cast<std::uint32_t>(piece);
    } else {
      return false;
    }
  }
  return true;
}

std::string resultText(unzip::ArchiveResult code) {
  if (const char* name = unzip::archiveResultName(code)) return name;
  char hex[16];
  // "0x", eight digits and the closing null take 11 of the 16 bytes at most.
  std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
  return hex;
}

OpenedArchive::~OpenedArchive() {
  // The reader is closed before the file handle it was given; bytes_ goes last, since members are
  // destroyed after this body.
  if (handle_ != nullptr) unzip::archiveClose(handle_);
  if (file_ != port::kInvalidHandle) port::current().close(file_);
}

bool OpenedArchive::open(const std::string& path, SourceKind kind, unzip::ArchiveResult* code) {
  switch (kind) {
    case SourceKind::kName:
      handle_ = unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
      break;
    case SourceKind::kHandle:
      file_ = port::current().openForRead(path.c_str());
      if (file_ == port::kInvalidHandle) {
        *code = unzip::ARC_FILE_OPEN_FAILED;
        return false;
      }
      handle_ = unzip::archiveOpen(&file_, 0, unzip::KIND_HANDLE);
      break;
    case SourceKind::kMemory: {
      std::string error;
      if (!maker::readFileBytes(path, &bytes_, &error)) {
        *code = unzip::ARC_FILE_OPEN_FAILED;
        return false;
      }
      // The block is a member, not a local, so it is still there when later calls read through
      // handle_.
      handle_ = unzip::archiveOpen(bytes_.data(), static_cast<std::uint32_t>(bytes_.size()),
                                   unzip::KIND_MEMORY);
      break;
    }
  }
  *code = unzip::archiveLastResult();
  // The early returns above set *code themselves, because the reader was not called on those
  // paths.
  return handle_ != nullptr;
}

}  // namespace setupkit
