// Keeps the program from loading DLLs out of its own folder or the current
// directory (a setup program is often started from a downloads folder where
// anyone can drop a DLL named like a system one).
#pragma once

namespace app {

// Restricts the DLL search of every later LoadLibrary, the system's own
// included, to the System32 folder: SetDefaultDllDirectories(
// LOAD_LIBRARY_SEARCH_SYSTEM32) where kernel32 has it (Windows 8 and later,
// Windows 7 with its update); elsewhere does nothing, so the program still
// starts there. Call it first thing in WinMain. Returns true when the search
// order was changed.
bool restrictDllSearchToSystem32();

}  // namespace app
