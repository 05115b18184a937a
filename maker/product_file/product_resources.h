// The resources of a maker's setup program: the stub's own, with the
// version block made from the product file and, when it names an icon, the
// icon group DEFAULT_ICON (the program's icon and its window's) and its
// images replaced by the icon file's, and for a per-user product the
// manifest asking for no elevation (asInvoker). Everything else stays as
// the stub has them.
#pragma once

#include <string>
#include <vector>

#include "maker/product_file/product_file.h"
#include "maker/program_image/resource_section.h"

namespace maker {

// The icon group's name in the image.
inline constexpr char16_t kDefaultIconName[] = u"DEFAULT_ICON";

// Replaces in *resources what `product` sets. False, with *reason, when the
// version block cannot be made.
bool applyProductResources(const ProductFile& product, std::vector<Resource>* resources,
                           std::string* reason);

}  // namespace maker
