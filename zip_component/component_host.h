// The ZIP component as the extract operation sees its host: a non-visual
// component placed on a window, named by (window id, component id), with one
// event, extractProgress. The component platform is such a host for its real
// windows (platform::Platform derives from ComponentHost); setupkit is one
// for the console.
//
// Sections: references and instances; events; the host interface.
#pragma once

#include <cstdint>
#include <optional>

namespace zip_component {

// ---- References and instances ---------------------------------------------------

// How a handler names a component: the identifier of its window and its own.
struct ComponentReference {
  std::uint32_t windowId;     // the window the component sits on
  std::uint32_t componentId;  // the component within that window
};

// A resolved component: its reference and the window that the instance owns,
// which the operation only tests for existence.
struct ComponentInstance {
  ComponentReference reference;
  std::uintptr_t window;  // an HWND on Windows; opaque to the operation
};

// ---- Events ---------------------------------------------------------------------------

// extractProgress, event index 1 of the ZIP component: one integer argument,
// the percentage of entries done. A handler that returns false asks the
// operation to stop after the entry just reported.
inline constexpr std::int32_t kExtractProgressEvent = 1;

// What firing an event found out.
struct EventOutcome {
  bool handlerRan;      // a handler is bound to the event and was run
  bool returnedValue;   // that handler returned a value (the setup's handlers return none)
  bool value;           // the logical value it returned (meaningful when returnedValue)
};

// ---- The host ----------------------------------------------------------------------------

// The services of the component platform that extractArchive needs. Called on
// the thread that runs extractArchive.
class ComponentHost {
 public:
  virtual ~ComponentHost() = default;

  // Resolves a reference to its instance; none when nothing answers to it (a
  // platform may instead report the run-time error and end the program).
  virtual std::optional<ComponentInstance> resolveComponent(ComponentReference reference) = 0;

  // Runs the handler bound to (component, event index) synchronously with one
  // integer argument, when there is one, and reports what happened.
  virtual EventOutcome fireEvent(ComponentReference component, std::int32_t eventIndex,
                                 std::int32_t argument) = 0;

  // True while the instance's window exists (IsWindow).
  virtual bool windowExists(std::uintptr_t window) = 0;

  // True once the host has been asked to stop the work under way (its window
  // was closed while the extraction ran on another thread): the operation
  // then stops after the entry it is on, as when a handler asks it to. May
  // be called from the thread that runs extractArchive.
  virtual bool stopRequested() { return false; }
};

}  // namespace zip_component
