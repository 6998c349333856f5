// The music driver of INT 60h is this program: registered when the program
// starts, so that the BIOS leaves the song and effect buffers to it.
#include "runtime/core/game.h"

[[maybe_unused]] static const bool pmdb2_music_registered = (rt_music_driver_name = "PMDB2.COM", true);
