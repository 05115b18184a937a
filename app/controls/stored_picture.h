// The pictures controls store as files (JPEG or PNG bytes in a property),
// decoded once when the control is made.
#pragma once

#include <cstdint>

#include "app/pictures/picture.h"
#include "platform/canvas.h"
#include "platform/window_state.h"

namespace app::controls {

// The picture in property `number` of `element`, decoded; empty when the
// property holds no file or one that cannot be decoded (nothing is reported:
// the control then draws without it).
pictures::Picture decodeStoredPicture(const platform::ElementState& element, std::int32_t number);

// `picture`'s pixels as a canvas takes them (an empty view for an empty picture).
platform::PixelView pixelsOf(const pictures::Picture& picture);

}  // namespace app::controls
