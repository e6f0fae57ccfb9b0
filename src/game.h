// The game's entry into the runtime: its component types and its start-up call.
#pragma once

namespace tov {

class Runtime;

// Registers every component type (the runtime's and the game's) and makes the session's
// start-up call the runtime's once-per-run call. Call before Boot.
void RegisterGame(Runtime& runtime);
// Registers the component types only (tests that build scenes without a session).
void RegisterGameComponents();

}  // namespace tov
