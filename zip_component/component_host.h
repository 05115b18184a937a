// The ZIP unit as the extract operation sees its host: a non-visual component
// placed on a window, named by (window id, unit id), with one event,
// extractProgress. The component platform implements UnitHost for its real
// windows; setupkit implements it for the console.
//
// Sections: references and instances; the event; the host interface.
#pragma once

#include <cstdint>

namespace zip_component {

// ---- References and instances ---------------------------------------------------

// How a handler names a unit: the identifier of its window and its own.
struct UnitReference {
  std::uint32_t windowId;  // the window the unit sits on
  std::uint32_t unitId;    // the unit within that window
};

// A resolved unit: its reference and the window that the instance owns,
// which the operation only tests for existence.
struct UnitInstance {
  UnitReference reference;
  std::uintptr_t window;  // an HWND on Windows; opaque to the operation
};

// ---- The event ------------------------------------------------------------------------

// extractProgress, event index 1 of the ZIP unit: one integer argument, the
// percentage of entries done. A handler that returns false asks the
// operation to stop after the entry just reported.
inline constexpr std::int32_t kExtractProgressEvent = 1;

// What firing an event found out.
struct EventOutcome {
  bool handlerRan;      // a handler is bound to the event and was run
  bool returnedValue;   // that handler returned a value
  bool value;           // the logical value it returned (meaningful when returnedValue)
};

// ---- The host ----------------------------------------------------------------------------

// The services of the component platform that extractArchive needs. Called on
// the thread that runs extractArchive.
class UnitHost {
 public:
  virtual ~UnitHost() = default;

  // Resolves a reference to its instance: true with *instance filled, or
  // false when nothing answers to it (a platform may instead report the
  // run-time error and end the program).
  virtual bool resolveUnit(UnitReference reference, UnitInstance* instance) = 0;

  // Runs the handler bound to (unit, event) synchronously with one integer
  // argument, when there is one, and reports what happened.
  virtual EventOutcome fireEvent(UnitReference unit, std::int32_t eventIndex,
                                 std::int32_t argument) = 0;

  // True while the instance's window exists (IsWindow).
  virtual bool windowExists(std::uintptr_t window) = 0;
};

}  // namespace zip_component
