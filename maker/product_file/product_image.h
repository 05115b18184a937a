// A maker's setup program from the stub, the product archive and the
// product file: the stub's resources with the maker's version block and
// icon (product_resources.h), then the payload section holding the
// constants segment with the maker's flow texts and, after it, the window
// look record (product_payload.h). Planned as setup_program_writer.h plans
// a program, so it is written in pieces the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "maker/product_file/product_file.h"
#include "maker/program_image/setup_program_writer.h"

namespace maker {

// Plans the program carrying an archive of `archiveSize` bytes. False, with
// *reason, when the stub cannot take the resources or the payload, or the
// archive is too large.
bool planProductProgram(std::span<const std::uint8_t> stub, std::uint64_t archiveSize,
                        const ProductFile& product, SetupProgramPlan* plan, std::string* reason);

}  // namespace maker
