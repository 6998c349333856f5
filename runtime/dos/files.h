// DOS files: the handle table behind INT 21h AH=3Ch-3Fh, 40h and 42h, the
// user-data, portable and save folders, and the whole-file helpers that the
// host parts use. DOS programs see one flat drive: every name is reduced to
// the part after its last '/', ':' or '\'. Reads look in the save folder
// first, then in the game data; every write goes to the save folder.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "runtime/core/cpu.h"

// Size of every folder and file path buffer of the DOS part (511 characters
// and the terminating 0). A path that would not fit is an error, never cut.
enum { DOS_PATH_SIZE = 512 };

// One row of the handle table.
struct DosFile {
    FILE* file;           // the open host file, or null when the data lies in memory
    const uint8_t* data;  // bytes of a disk-image file when there is no host file
    int32_t size;         // length of the in-memory data
    int32_t pos;          // current position in the in-memory data
    int32_t in_use;       // 1 while the handle is open
    uint16_t owner_psp;   // PSP of the program that opened it
    // A file created in the save folder is written under "%s.new" and moved
    // over `final_path` when it is closed, only when every write was whole
    // (`write_failed` 0); else it is removed and the previous file is kept.
    int32_t write_failed;           // 1 after a write that failed or came up short
    char final_path[DOS_PATH_SIZE];  // "" for every other row
};

enum { DOS_FILE_ROWS = 20, DOS_FIRST_FILE_HANDLE = 5 };
extern DosFile dos_files[DOS_FILE_ROWS];

// Closes the handles that the program with this PSP opened: DOS closes a
// program's files when it ends (not when it stays resident), so a handle a
// program forgot cannot stay open into the programs after it.
void dos_close_files_of(uint16_t psp);

// Bytes through which AH=3Fh reads from a host file.
enum { DOS_READ_BUFFER_SIZE = 0x10000 };
extern uint8_t dos_read_buffer[DOS_READ_BUFFER_SIZE];

// Creates every folder along a '/'-separated path, then the path itself;
// existing folders are no error. 0 when the path is a folder at the end.
int dos_make_dirs(const char* path);

// Looks `name` up among the regular files of `folder` without regard to case.
// out = "folder/entry" with the entry's own spelling when found (1), else
// "folder/name" (0). -1 when the result does not fit in out_size (out = "").
int dos_find_file_in_dir(const char* folder, const char* name, char* out, int out_size);

// The part of a guest path after its last '/', ':' or '\'.
const char* dos_base_name(const char* path);
// Equality of two names without regard to ASCII case.
bool dos_name_equal(const char* a, const char* b);
// True when a base name may name a file: not "", "." or "..", no control
// bytes or <>"|?*, not a device name (CON, NUL, COM1 ...).
bool dos_name_ok(const char* name);

// User data folder (portable or APPDATA form), chosen and created on first use.
const char* dos_user_dir();
int dos_user_dir_portable();  // 1 when the portable folder was chosen
const char* dos_user_dir_appdata();  // the APPDATA form "%s/kesto/%s"
// The save folder: KESTO_SAVE_DIR when set (read at every call), else
// "savedata" in the user data folder.
const char* dos_save_dir();

// Fills a row for reading: the save folder's copy first, else the game data.
int dos_open_read(const char* name, DosFile* row);
// Closes the host file of a row and clears it.
void dos_close_file(DosFile* row);

// INT 21h AH=3Ch (create = 1) and AH=3Dh (create = 0): ASCIIZ name at DS:DX.
void dos_open(CpuState* cpu, int create);
// AH=3Eh close, AH=3Fh read, AH=40h write (handles other than 1 and 2),
// AH=42h seek. Handle in BX.
void dos_close(CpuState* cpu);
void dos_read(CpuState* cpu);
void dos_write(CpuState* cpu);
void dos_seek(CpuState* cpu);

// Whole-file reads of at most `length` bytes: bytes read, or -1 when absent.
int32_t dos_read_file(const char* name, void* buffer, int32_t length);
// Whole-file reads of at most `length` bytes from the game: bytes read, or -1
// when absent.
int32_t dos_read_game_file(const char* name, void* buffer, int32_t length);
// Writes a whole file into the save folder ("%s.new", then replaced), or
// removes it when length < 0 (returns the removal's result).
int dos_write_save_file(const char* name, const void* data, int32_t length);

// A game program waits for a file that no drive letter gave it: the log
// names the file and the save folder once per program and name, so the
// user sees why the game waits (the file can be put there and the wait
// ended by a button). Names are compared without regard to case.
void dos_log_missing_file(const char* program, const char* name);

// Test seam: the next host write of AH=40h writes at most `bytes` bytes
// (as a full disk would); -1 (the start) for none.
void dos_test_short_next_write(int32_t bytes);

// Handles 5-19 in use.
int dos_open_file_count();

// Forgets the chosen folders and closes every handle (tests).
void dos_files_reset();
