// The setup window's ZIP unit as the benchmarks stand it in: it exists and
// has no handler bound to extractProgress, as in the setup program.
#pragma once

#include <cstdint>

#include "unzip/zip_unit.h"

namespace bench {

// zipComponent's reference: the setup window and the unit's own identifier.
inline constexpr unzip::UnitReference kZipComponent{0x52010001, 0x160117e3};

class UnitWithoutHandler final : public unzip::UnitHost {
 public:
  bool resolveUnit(unzip::UnitReference reference, unzip::UnitInstance* instance) override {
    instance->reference = reference;
    instance->window = kWindow;
    return true;
  }
  unzip::EventOutcome fireEvent(unzip::UnitReference, std::int32_t, std::int32_t) override {
    return {false, false, false};
  }
  bool windowExists(std::uintptr_t window) override { return window == kWindow; }

 private:
  static constexpr std::uintptr_t kWindow = 1;
};

}  // namespace bench
