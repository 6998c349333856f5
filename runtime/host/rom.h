// Where the user's ROM images are taken from.
#pragma once
#include <stddef.h>

#include "runtime/core/front_end.h"

// Finds a ROM file: the path in the environment variable when it is set,
// else the first folder of the search list that holds the file (name matched
// without regard to case). 1: found, out = the path. 0: not found, out = the
// folders searched, joined by ", ". -1: the variable is set but empty (the
// ROM is switched off), out unchanged.
int host_find_rom(const char* variable, const char* file_name, const char* extra_dir, char* out, size_t size);

// The search itself over explicit folders (rom_dir, game_dir, exe_dir and
// extra_dir may be null or empty; the two folders of the program are left
// out when exe_dir is empty).
int host_rom_search(const char* file_name, const char* rom_dir, const char* game_dir, const char* exe_dir,
                    const char* extra_dir, char* out, size_t size);

// Reads a ROM image that must be exactly `size` bytes long into buffer
// (which is partly overwritten when the file is too short).
// (HOST_ROM_READ, HOST_ROM_CANNOT_READ, HOST_ROM_WRONG_SIZE: runtime/core/front_end.h.)
int host_read_rom(const char* path, void* buffer, size_t size);
