// The commented product file that `setupkit product-template` prints: every
// key with its default, the stub's own value. product_file.cc reads it for
// the defaults, so a key is known exactly when the template lists it.
#pragma once

namespace maker {

extern const char kProductTemplate[];

}  // namespace maker
