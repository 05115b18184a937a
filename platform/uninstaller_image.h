// The uninstaller a setup leaves in the install folder: this same program
// in its removal role, made from the running setup without its product.
// The stub part of the program file (the code, the maker's version block
// and icon) is kept byte for byte; the payload section keeps the segment's
// texts, the window look and the options, with an empty archive in place
// of the product and the removal role set in the options, so the
// uninstaller has the setup's look and words at a fraction of its size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The uninstaller's file. `stubPart` is the program file up to its payload
// section's raw data (the section must be the image's last); `section` the
// payload section's bytes as mapped (its virtual size). The payload
// section's headers, the image size and the checksum are set for the new
// section; a signature is dropped (it would no longer match). False, with
// *reason, when the headers or the section do not parse.
bool uninstallerImage(std::span<const std::uint8_t> stubPart, std::span<const std::uint8_t> section,
                      std::string* image, std::string* reason);

}  // namespace platform
