// The game file source: folder mode (a host folder with "BOOT.COM") or image
// mode (the files of up to 16 disk images, the first of equal names wins).
#include "runtime/dos/gamesrc.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/dos/disk.h"
#include "runtime/core/folders.h"

// Finds the game as a host folder or as disk images, and opens its files by name without regard to
// ASCII case. disk_default_game only proposes a path; disk_locate_game settles on one, either
// through disk_set_game_dir or by loading images and checking that disk_files then holds the boot
// file. From then on disk_open_game_file serves a row from disk_files or from a host file, as
// disk_image_mode says. disk_reset frees the table and forgets both paths.
int disk_image_mode;
DiskFile disk_files[DISK_MAX_FILES];
int disk_file_count;

static char disk_game_path_buf[DOS_PATH_SIZE];
static char disk_game_dir_buf[DOS_PATH_SIZE];

static const char BOOT_NAME[] = "BOOT.COM";

// ext must be four characters long, dot included. A name that is nothing but the extension does
// not match: "a.hdi" (n = 5) passes, ".hdi" (n = 4) fails.
static bool ends_with_ci(const char* name, size_t n, const char* ext) {
    return n > 4 && dos_name_equal(name + n - 4, ext);
}

bool disk_is_image_name(const char* name) {
    size_t n = strlen(name);
    return ends_with_ci(name, n, ".hdi") || ends_with_ci(name, n, ".d88") || ends_with_ci(name, n, ".hdm");
}

// Copies text into out when it fits whole; -1 and "" otherwise.
static int copy_path(char* out, int size, const char* text) {
    size_t n = strlen(text);
    if (size <= 0) return -1;
    if (n >= (size_t)size) {
        out[0] = 0;
        return -1;
    }
    memcpy(out, text, n + 1);
    return 0;
}

// ---------------------------------------------------------------------------
// Folder lookups.

// Names that every system resolves as spelt: printable ASCII without a '~'
// (which a short-name alias of a longer name carries), not ending in a dot.
static bool resolves_as_spelt(const char* name) {
    // Unsigned, so that bytes from 0x80 up compare as greater than '~' and are refused rather than
    // turning negative.
    const unsigned char* p = (const unsigned char*)name;
    for (; *p; p++)
        if (*p <= ' ' || *p >= '~') return false;
    return p > (const unsigned char*)name && p[-1] != '.';
}

// Whether "folder/name" (written to out) names a regular file as spelt;
// SPELT_UNKNOWN for a name that not every system resolves as spelt, or a
// path that does not fit.
enum { SPELT_UNKNOWN, SPELT_FILE, SPELT_NO_FILE };
// After SPELT_UNKNOWN, out may be untouched or hold a cut path, so callers go by the result and
// not by the text.
static int kind_as_spelt(const char* folder, const char* name, char* out, int size) {
    if (!resolves_as_spelt(name)) return SPELT_UNKNOWN;
    int n = snprintf(out, size, "%s/%s", folder, name);
    if (n < 0 || n >= size) return SPELT_UNKNOWN;
    return host_path_kind(out) == HOST_PATH_FILE ? SPELT_FILE : SPELT_NO_FILE;
}

struct FindCtx {
    const char* name;
    char hit[256];
    int found;  // 0 none, 1 a match in another case, 2 the exact spelling
};

static int find_entry(void* p, const char* entry, int is_file) {
    FindCtx* c = (FindCtx*)p;
    if (!is_file || !dos_name_equal(entry, c->name) || strlen(entry) >= sizeof c->hit) return 0;
    int exact = strcmp(entry, c->name) == 0;
    // The first entry that differs only in case is kept until an exact one replaces it. Looking
    // for "Save.dat" among "SAVE.DAT", "save.dat", "Save.dat": found becomes 1, the second entry
    // is passed over, the third sets 2.
    if (c->found == 0 || exact) {
        strcpy(c->hit, entry);
        c->found = exact ? 2 : 1;
    }
    return exact;
}

// Returns 1 with the path in the entry's own spelling, 0 when there is no such file, -1 when the
// entry exists but its path does not fit. An empty folder finds nothing, since "/name" would point
// into the root folder.
int disk_find_in_dir(const char* folder, const char* name, char* out, int size) {
    if (!folder[0]) return 0;
    // Where the system folds case, a name that it does not find as spelt has
    // no entry in another case either: the folder is not listed.
    if (host_names_fold_case() && kind_as_spelt(folder, name, out, size) == SPELT_NO_FILE) {
        out[0] = 0;
        return 0;
    }
    // A file found as spelt is still looked up in the listing, because only the listing gives the
    // entry's real spelling.
    FindCtx c;
    c.name = name;
    c.found = 0;
    if (host_list_dir(folder, find_entry, &c) != 0 || !c.found) return 0;
    int n = snprintf(out, size, "%s/%s", folder, c.hit);
    if (n < 0 || n >= size) {
        if (size > 0) out[0] = 0;
        return -1;
    }
    return 1;
}

// Quicker than disk_find_in_dir, for callers that only open the file: a hit as spelt returns at
// once, with the spelling of name in out. Where case matters to the system, a miss still needs the
// listing: "SAVE.DAT" may be stored as "save.dat".
int disk_find_to_read(const char* folder, const char* name, char* out, int size) {
    if (folder[0]) {
        int kind = kind_as_spelt(folder, name, out, size);
        if (kind == SPELT_FILE) return 1;
        if (kind == SPELT_NO_FILE && host_names_fold_case()) {
            out[0] = 0;
            return 0;
        }
    }
    return disk_find_in_dir(folder, name, out, size);
}

struct ScanCtx {
    const char* folder;
    char (*paths)[DOS_PATH_SIZE];
    int count;
    int ignored;
};

static int scan_entry(void* p, const char* entry, int is_file) {
    ScanCtx* c = (ScanCtx*)p;
    if (!is_file || !disk_is_image_name(entry)) return 0;
    // The limit applies in listing order, before disk_scan_images sorts.
    if (c->count == DISK_MAX_IMAGES) {
        c->ignored++;
        return 0;
    }
    int n = snprintf(c->paths[c->count], DOS_PATH_SIZE, "%s/%s", c->folder, entry);
    if (n < 0 || n >= DOS_PATH_SIZE) {
        rt_log("disk: %s/%s: the path is too long, image skipped", c->folder, entry);
        return 0;
    }
    // Counted only once the path fits, so a skipped image leaves its slot for the next one.
    c->count++;
    return 0;
}

static int compare_paths(const void* a, const void* b) { return disk_name_compare((const char*)a, (const char*)b); }

int disk_scan_images(const char* folder, char paths[DISK_MAX_IMAGES][DOS_PATH_SIZE]) {
    ScanCtx c = {folder, paths, 0, 0};
    if (host_list_dir(folder, scan_entry, &c) != 0) return 0;
    if (c.ignored) rt_log("disk: %s: more than %d disk images, %d ignored", folder, DISK_MAX_IMAGES, c.ignored);
    // Each element is a whole DOS_PATH_SIZE row, so compare_paths receives the strings themselves.
    // Sorting makes the load order independent of the listing order, which matters because
    // disk_add_file keeps the first of equal names.
    qsort(paths, (size_t)c.count, DOS_PATH_SIZE, compare_paths);
    return c.count;
}

// ---------------------------------------------------------------------------
// Choosing and mounting the game.

void disk_set_game_dir(const char* folder) {
    if (copy_path(disk_game_dir_buf, sizeof disk_game_dir_buf, folder) != 0)
        rt_fatal("the game folder path is too long: %s", folder);
    memcpy(disk_game_path_buf, disk_game_dir_buf, sizeof disk_game_path_buf);
    disk_image_mode = 0;
}

// Returns 1 with the path to start in out, 0 when the folder offers no game or the path does not
// fit. The boot file wins over images; then a single .hdi is chosen by itself, even beside .d88 or
// .hdm images. With no .hdi the folder is returned, and disk_locate_game loads all the images it
// scans there.
int disk_default_game(const char* folder, char* out, int size) {
    char probe[DOS_PATH_SIZE];
    if (disk_find_in_dir(folder, BOOT_NAME, probe, sizeof probe) != 0) return copy_path(out, size, folder) == 0;
    static char paths[DISK_MAX_IMAGES][DOS_PATH_SIZE];
    int n = disk_scan_images(folder, paths);
    if (n == 0) return 0;
    char list[512] = "";
    size_t used = 0;
    int hdi = 0, first = -1;
    for (int i = 0; i < n; i++) {
        size_t len = strlen(paths[i]);
        if (!ends_with_ci(paths[i], len, ".hdi")) continue;
        if (hdi++ == 0) first = i;
        const char* base = strrchr(paths[i], '/');
        base = base ? base + 1 : paths[i];
        int w = snprintf(list + used, sizeof list - used, "\n%s", base);
        // snprintf returns the untruncated length, so used is held at 511: from 500, a
        // 30-character name would give 530, and sizeof list - used would wrap. At 511 later names
        // add nothing.
        if (w > 0) used = used + (size_t)w < sizeof list ? used + (size_t)w : sizeof list - 1;
    }
    if (hdi > 1)
        rt_fatal("%s has several disk images:%s\n\nKeep one, or start the program with the image as argument "
                 "(drag the image onto the program).",
                 folder, list);
    return copy_path(out, size, hdi == 1 ? paths[first] : folder) == 0;
}

// Returns 0 only for a file without an image extension; other failures are fatal.
int disk_locate_game(const char* path) {
    int kind = host_path_kind(path);
    if (kind == HOST_PATH_NONE) rt_fatal("cannot open %s", path);
    if (strlen(path) >= DOS_PATH_SIZE) rt_fatal("the game path is too long: %s", path);
    if (kind == HOST_PATH_DIR) {
        char probe[DOS_PATH_SIZE];
        if (disk_find_in_dir(path, BOOT_NAME, probe, sizeof probe) != 0) {
            disk_set_game_dir(path);
            return 1;
        }
        static char paths[DISK_MAX_IMAGES][DOS_PATH_SIZE];
        int n = disk_scan_images(path, paths);
        if (n == 0) rt_fatal("%s: no %s and no disk images (.hdi, .d88, .hdm) in this folder", path, BOOT_NAME);
        for (int i = 0; i < n; i++) disk_load_image(paths[i]);
    } else {
        if (!disk_is_image_name(path)) return 0;
        disk_load_image(path);
    }
    // Checked before disk_image_mode is set, so image mode implies a boot file in the table.
    if (disk_find_file(BOOT_NAME) < 0) rt_fatal("%s: %s not found in the disk images", path, BOOT_NAME);
    disk_image_mode = 1;
    copy_path(disk_game_path_buf, sizeof disk_game_path_buf, path);
    return 1;
}

const char* disk_game_path() { return disk_game_path_buf; }

// Gives the folder that holds the game: for a single image "/games/a.hdi" it is "/games", for a
// bare "a.hdi" it is ".". out becomes "" when the result does not fit.
void disk_game_dir(char* out, int size) {
    if (!disk_image_mode) {
        copy_path(out, size, disk_game_dir_buf);
        return;
    }
    if (host_path_kind(disk_game_path_buf) == HOST_PATH_DIR) {
        copy_path(out, size, disk_game_path_buf);
        return;
    }
    const char* slash = strrchr(disk_game_path_buf, '/');
    if (!slash) {
        copy_path(out, size, ".");
        return;
    }
    // An image in the root folder lies in "/".
    size_t n = slash == disk_game_path_buf ? 1 : (size_t)(slash - disk_game_path_buf);
    if (size <= 0) return;
    if (n >= (size_t)size) {
        out[0] = 0;
        return;
    }
    memcpy(out, disk_game_path_buf, n);
    out[n] = 0;
}

// ---------------------------------------------------------------------------
// Files.

int disk_find_file(const char* name) {
    for (int i = 0; i < disk_file_count; i++)
        if (dos_name_equal(disk_files[i].name, name)) return i;
    return -1;
}

// Takes ownership of data, which must come from malloc: it is freed here when the file is refused
// (name too long, table full, or name already present), so the caller must not touch it after a 0.
int disk_add_file(const char* name, uint8_t* data, int32_t size) {
    if (strlen(name) >= sizeof disk_files[0].name || disk_file_count >= DISK_MAX_FILES || disk_find_file(name) >= 0) {
        free(data);
        return 0;
    }
    DiskFile* f = &disk_files[disk_file_count++];
    strcpy(f->name, name);
    f->data = data;
    f->size = size;
    return 1;
}

int disk_open_game_file(const char* name, DosFile* row) {
    memset(row, 0, sizeof *row);
    name = dos_base_name(name);
    if (!dos_name_ok(name)) return 0;
    if (disk_image_mode) {
        int i = disk_find_file(name);
        if (i < 0) return 0;
        // Borrowed from the table, not copied: closing the row does not free it, and the row must
        // not be read after disk_reset.
        row->data = disk_files[i].data;
        row->size = disk_files[i].size;
        return 1;
    }
    char path[DOS_PATH_SIZE];
    if (disk_find_to_read(disk_game_dir_buf, name, path, sizeof path) != 1) return 0;
    row->file = fopen(path, "rb");
    return row->file != nullptr;
}

// Close rows opened from images first, as their data pointers lead into the memory freed here.
void disk_reset() {
    for (int i = 0; i < disk_file_count; i++) free(disk_files[i].data);
    memset(disk_files, 0, sizeof disk_files);
    disk_file_count = 0;
    disk_image_mode = 0;
    disk_game_path_buf[0] = disk_game_dir_buf[0] = 0;
}
