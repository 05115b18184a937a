// What a program's handlers call: the component platform's interface.
// Handlers address a property by (window id, control id, property number)
// and call the platform's commands; they never see an OS window. The Win32
// platform (platform/win32/) is the real implementation; tests drive
// handlers with a recording fake.
//
// Every operation reports failure through its result and shows no message;
// only fatal conditions (a window that cannot be built, memory that cannot
// be had) are reported by the platform, which then ends the program.
//
// Sections: addresses; the interface (properties, file commands, the shell,
// units, ending).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/value.h"

namespace platform {

// ---- Addresses ------------------------------------------------------------------------

struct ControlAddress {
  std::uint32_t windowId;
  std::uint32_t controlId;  // a control id, or the window's element id
  std::int32_t property;
};

// A resolved non-visual unit (such as a ZIP unit) on a built window.
struct UnitInstance {
  std::uint32_t windowId;
  std::uint32_t unitId;
  std::uintptr_t window;  // the OS window the instance belongs to (an HWND on Windows)
};

// What firing an event found out.
struct EventOutcome {
  bool handlerRan;     // a handler is bound to the event and ran
  bool returnedValue;  // it returned a value (the program's handlers return none)
  bool value;          // that value, when returnedValue
};

// ---- The interface ----------------------------------------------------------------------

class Platform {
 public:
  virtual ~Platform() = default;

  // Properties.
  // The property's current value: an integer for geometry, a copy of a text.
  // None when no element or property answers to the address.
  virtual Value getProperty(const ControlAddress& address) = 0;
  // Writes a property with immediate effect: `visible` hides or shows the
  // control (a hidden one is neither drawn nor given input), `width` resizes
  // it keeping its left edge and height (clamped to 0..32627), a text
  // changes what is drawn; an absent text counts as empty. The screen is
  // repainted when messages are next dispatched. Unknown addresses and
  // values of the wrong type change nothing.
  virtual void setProperty(const ControlAddress& address, const Value& value) = 0;

  // File commands (through the OS port).
  // Creates one directory whose parent exists (CreateDirectoryA); false when
  // anything exists at the path or the parent is missing.
  virtual bool createDirectory(const char* path) = 0;
  // True when a file or a directory exists at the path (FindFirstFileA finds
  // an entry); false otherwise, also for a missing drive or medium.
  virtual bool pathExists(const char* path) = 0;

  // The shell.
  // Shows the shell's folder browser (SHBrowseForFolderA: `title` as the
  // instruction, an edit box, folders only, the whole namespace, nothing
  // preselected), owned by the active window, with every top-level window
  // of the program disabled while it is open. Returns the chosen item's
  // file-system path (a drive root ends in '\'), or none when the user
  // cancels or the item has no file-system path.
  virtual std::optional<std::string> browseForFolder(const char* title) = 0;

  // Units.
  // Resolves (window id, unit id) to the instance; none when nothing
  // answers to it.
  virtual std::optional<UnitInstance> resolveUnit(std::uint32_t windowId, std::uint32_t unitId) = 0;
  // Runs the handler bound to (unit, event index), when there is one, and
  // reports what happened. `argument` is the event's one integer argument.
  virtual EventOutcome fireEvent(std::uint32_t windowId, std::uint32_t unitId,
                                 std::int32_t eventIndex, std::int32_t argument) = 0;
  // True while the OS window of an instance exists (IsWindow).
  virtual bool windowExists(std::uintptr_t window) = 0;

  // Ending.
  // Releases the windows and ends the process with `exitCode`. The real
  // platform does not return; a test double may, so a caller does nothing
  // after it.
  virtual void endProgram(std::int32_t exitCode) = 0;
};

}  // namespace platform
