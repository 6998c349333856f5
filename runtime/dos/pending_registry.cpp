// Weak stand-ins for the registry services that the file open uses, until
// the registry of translated programs provides them.
#include "runtime/dos/files.h"

__attribute__((weak)) void rt_note_opened_file(const char*) {}
__attribute__((weak)) const char* rt_language_dir() { return "ja"; }
