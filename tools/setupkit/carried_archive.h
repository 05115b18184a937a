// The product archive of a setup program, written out for one command as
// the setup program writes Setup.zip: "<program>.partial-<process id>.zip"
// beside the program (temporary_files.h), removed when the command ends.
#pragma once

#include <string>

#include "tools/setupkit/setup_program_file.h"

namespace setupkit {

class CarriedArchive {
 public:
  CarriedArchive() = default;
  ~CarriedArchive();
  CarriedArchive(const CarriedArchive&) = delete;
  CarriedArchive& operator=(const CarriedArchive&) = delete;

  // Writes the archive of the setup program at `program`, read as `setup`
  // says. False, with *error, when it cannot be written (nothing is left).
  bool write(const std::string& program, const SetupProgramFile& setup, std::string* error);

  // The archive file; empty before a successful write.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace setupkit
