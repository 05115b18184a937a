// The behaviour of one kind of visual control, as the program supplies it:
// how it paints itself and how it reacts to the pointer and the keyboard.
// The platform owns the OS windows and the properties; it calls paint() on
// every redraw and react() on every input, and carries out the reaction
// (redraw, mouse capture, the click event).
//
// Sections: input; reactions; the behaviour; the table of kinds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/canvas.h"
#include "platform/window_state.h"

namespace platform {

// ---- Input ------------------------------------------------------------------------------

enum class InputType : std::uint8_t {
  kPointerMove,   // the pointer moved (over the control, or anywhere while it has the capture)
  kPointerLeave,  // the pointer left the control (leftHeld and anyHeld say what is held)
  kLeftDown,      // the left mouse button went down (over the control, or anywhere while captured)
  kLeftUp,        // the left mouse button went up (over it, or anywhere while captured)
  kKeyDown,
  kKeyUp,
  kFocusGained,   // the control got the keyboard focus
  kFocusLost,
  kCaptureLost,   // another window took the mouse capture
  kAddressOpened, // the system's handler took the address the last reaction asked to open
};

enum class Key : std::uint8_t { kSpace, kOther };

struct InputEvent {
  InputType type;
  bool inside = false;      // the pointer lies over the control's client area
  bool leftHeld = false;    // the left mouse button is down
  bool anyHeld = false;     // any mouse button is down
  Key key = Key::kOther;    // kKeyDown, kKeyUp
};

// ---- Reactions ---------------------------------------------------------------------------

enum class Capture : std::uint8_t { kKeep, kTake, kRelease };

struct Reaction {
  bool redraw = false;           // paint the control again, at once
  Capture capture = Capture::kKeep;
  bool click = false;            // fire the control's click event (after the redraw)
  std::string open{};            // an address for the system's default handler, or none
};

// ---- The behaviour ------------------------------------------------------------------------

enum class PointerShape : std::uint8_t { kArrow, kHand };

class ControlBehaviour {
 public:
  virtual ~ControlBehaviour() = default;

  // Paints the whole client area from the element's properties and the
  // behaviour's own state.
  virtual void paint(Canvas& canvas, const ElementState& element) = 0;

  // Reacts to one input; by default nothing happens.
  virtual Reaction react(const InputEvent& event, const ElementState& element);

  // The pointer shape over the control.
  virtual PointerShape pointer(const ElementState& element) const;
};

// ---- The table of kinds ------------------------------------------------------------------

// Makes the behaviour of one control when the window is built; pictures are
// decoded here, once.
using BehaviourFactory = std::unique_ptr<ControlBehaviour> (*)(const ElementState& element);

struct KindBehaviour {
  Kind kind;
  BehaviourFactory make;
};

}  // namespace platform
