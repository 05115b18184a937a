// Each visual kind's factory: the table that tells the platform which
// behaviour (label.cc, hyperlinker.cc, ...) each kind has.
#include "app/controls/controls.h"

namespace app::controls {

std::span<const platform::KindBehaviour> controlKinds() {
  static constexpr platform::KindBehaviour kKinds[] = {
      {platform::Kind::kLabel, makeLabel},   {platform::Kind::kHyperLinker, makeHyperLinker},
      {platform::Kind::kPicBtn, makePicBtn}, {platform::Kind::kPicBox, makePicBox},
      {platform::Kind::kSuperBtn, makeSuperBtn},
  };
  return kKinds;
}

}  // namespace app::controls
