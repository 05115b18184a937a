// Gives a stub new resources: its resource section, which the stub has as
// its last section (app/ links it so), is laid out anew at the same address
// and replaces the old one whole, so no copy of the old resources stays in
// the image. The header fields that follow the section's size change with
// it: its section header, the resource directory's size, the size of the
// image and of the initialised data; the checksum is cleared (adding the
// payload section sets it).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/program_image/resource_section.h"

namespace maker {

// The stub's resources. False, with *reason, when the stub is no PE32
// image or its resources are not its last section.
bool stubResources(std::span<const std::uint8_t> stub, std::vector<Resource>* resources,
                   std::string* reason);

// Writes to *image the stub with its resource section holding `resources`.
// False, with *reason, as stubResources, or when the image would not fit in
// 32 bits.
bool replaceStubResources(std::span<const std::uint8_t> stub, const std::vector<Resource>& resources,
                          std::string* image, std::string* reason);

}  // namespace maker
