/*
 * Turns the picture file held in an element's property into pixels for drawing, with an empty
 * picture standing for every failure.
 */
#include "app/controls/stored_picture.h"

namespace app::controls {

pictures::Picture decodeStoredPicture(const platform::ElementState& element, std::int32_t number) {
  pictures::Picture picture;
  std::optional<platform::Value> file = element.property(number);
  if (!file || file->type != platform::ValueType::kBytes || file->bytes.empty()) return picture;
  // Returns a new empty picture, so nothing the decoder wrote before failing gets out.
  if (pictures::decodePicture(file->bytes, picture) != pictures::PICTURE_OK) return {};
  return picture;
}

platform::PixelView pixelsOf(const pictures::Picture& picture) {
  if (picture.empty()) return {};
  return {picture.width, picture.height, picture.pixels};
}

}  // namespace app::controls
