// Weak stand-ins for the savers of the key recorder and of god mode until
// those parts land: they hold no state yet, so they transfer nothing.
#include "runtime/host/snapshot.h"

__attribute__((weak)) void replay_save_state(StateStream*) {}
__attribute__((weak)) void replay_god_save_state(StateStream*) {}
