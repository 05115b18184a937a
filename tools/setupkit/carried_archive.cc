// A setup program's archive written out beside it (see carried_archive.h).
#include "tools/setupkit/carried_archive.h"

#include "tools/setupkit/temporary_files.h"

namespace setupkit {

// Holds a setup program's archive as a temporary file for as long as the object lives.
CarriedArchive::~CarriedArchive() {
  if (!path_.empty()) removeTemporary(path_);
}

bool CarriedArchive::write(const std::string& program, const SetupProgramFile& setup,
                           std::string* error) {
  const std::string target = temporaryFileFor(program, ".zip");
  if (target.empty()) {
    *error = "too many temporary files in this run";
    return false;
  }
  if (!writeCarriedArchive(program, setup, target, error)) {
    // A failed write may leave part of the file behind.
    removeTemporary(target);
    return false;
  }
  // Set only after success, so path() never names a partial file.
  path_ = target;
  return true;
}

}  // namespace setupkit
