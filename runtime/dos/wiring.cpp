// DOS's entries of the core's machine record, filled when the program
// starts, before main: every program linked with DOS has them whatever it
// starts first.
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"

void dos_wire_core() {
    rt_machine.interrupt = dos_int;
    rt_machine.read_game_file = dos_read_game_file;
    rt_machine.game_path = disk_game_path;
}

[[maybe_unused]] static const bool wired = (dos_wire_core(), true);
