// The English build's main program: the Japanese program's signature and
// entry table (the same code at the same offsets; every code hash is taken
// from the user's file, so each build checks its own bytes), its own name
// and build record.
#include "translated/en/jo/en_jo.h"
#include "translated/programs/programs.h"

const ModuleDescriptor en_jo_module = {"en/JO.EXE", JO_IMAGE, jo_entries, 0x61d728af376f686aull,
                                       &jo_module, &jo_english_build};

// The enemy area holds 10h bytes less of a file; the stage-cleared sprite
// stands 2 bytes right of the screen position; a character of the strings
// and the text box is one byte, the pen 2 bytes on.
const JoBuild jo_english_build = {0x47D0, 2, 2, jo_en_string_code};
