// Whether a name read from an undo folder's lists may be acted on. The
// lists are files inside the install directory, which another user may
// have planted there, and the setup that reads them runs elevated; so a
// name is taken only when it is one that this setup's own install could
// have written: a relative name that an archive entry could have, by the
// extraction's own name rules, that resolves to a path inside the install
// directory.
#pragma once

#include <string>

namespace platform {

// True when `name` (relative to `base`, the install directory ending with
// '\') keeps every rule: well-formed code page 936 text, read by characters
// (a trail byte 0x5C is part of its character); '\' the only separator, no
// '/', no control character, no ':' or other character Windows refuses in
// names; no empty or "." component; the extraction's name rules
// (zip_component::nameRefusal: no leading '\', no drive, no "..", no
// device, no trailing dot or space); not in the undo folder; base + name
// shorter than MAX_PATH; and base + name, resolved by the system
// (port/full_path.h), strictly inside the resolved base.
bool isTrustedUndoName(const std::string& base, const std::string& name);

}  // namespace platform
