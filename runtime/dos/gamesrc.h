// The game file source: a host folder that holds "BOOT.COM", or the files
// of one or more FAT disk images read into memory at start. Every read of
// the game data goes through disk_open_game_file; nothing is written here.
#pragma once
#include <stdint.h>

#include "runtime/dos/files.h"

// One file copied out of a disk image.
struct DiskFile {
    char name[16];  // 8.3 name with its dot, at most 12 characters
    uint8_t* data;  // whole clusters, at least size bytes
    int32_t size;   // from the directory entry
};

enum { DISK_MAX_FILES = 1024, DISK_MAX_IMAGES = 16 };

extern int disk_image_mode;  // 1: game data from disk images, 0: host folder
extern DiskFile disk_files[DISK_MAX_FILES];
extern int disk_file_count;

// Longer than 4 characters and ending ".hdi", ".d88" or ".hdm", any case.
bool disk_is_image_name(const char* name);
// Full paths "folder/entry" of the disk images in a folder, at most 16,
// sorted by byte order; 0 when the folder cannot be read.
int disk_scan_images(const char* folder, char paths[DISK_MAX_IMAGES][DOS_PATH_SIZE]);
// Looks `name` up among the regular files of a folder without regard to
// case; on a hit out = "folder/entry" in the entry's own spelling. 1 found,
// 0 not found, -1 found but the path does not fit in `size` (out = "").
int disk_find_in_dir(const char* folder, const char* name, char* out, int size);
// The same lookup for opening the file to read. When the name as spelt
// names a regular file, that file is taken without listing the folder: it
// is the entry the listing gives (an exact spelling wins) or, where the
// system itself matches names without regard to case, the one entry so
// matched, and out then spells it as asked. Otherwise as above.
int disk_find_to_read(const char* folder, const char* name, char* out, int size);

// Folder mode with that folder.
void disk_set_game_dir(const char* folder);
// The game beside the program when no argument names one: the folder when
// it holds "BOOT.COM", else its one ".hdi" image, else the folder of its
// other images. 1 with out filled when found.
int disk_default_game(const char* folder, char* out, int size);
// Finds and mounts the game at a path (folder or disk image): 1 when
// mounted, 0 when the path is neither (then it is a program file).
int disk_locate_game(const char* path);
// The host folder of the game (the game folder, or the folder of the image).
void disk_game_dir(char* out, int size);
// The path of the mounted game (folder or disk image).
const char* disk_game_path();

// Fills a row for reading a game file: in-memory bytes in image mode, the
// opened host file in folder mode. 1 when found.
int disk_open_game_file(const char* name, DosFile* row);

// Adds a file to disk_files unless its name is there already (the first
// wins). Takes the buffer over; 1 when added, 0 when dropped (and freed).
int disk_add_file(const char* name, uint8_t* data, int32_t size);
// Index of the first row named `name` without regard to case, or -1.
int disk_find_file(const char* name);

// Releases every loaded file and forgets the game (tests).
void disk_reset();
