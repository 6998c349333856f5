// DOS files and folders: the handle table, reads from the save folder or the
// game data, writes in the save folder with copy-on-open-for-write, and the
// user-data, portable and save folders.
#include "runtime/dos/files.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/core/folders.h"
#include "runtime/pc98/pc98.h"

DosFile dos_files[DOS_FILE_ROWS];
uint8_t dos_read_buffer[DOS_READ_BUFFER_SIZE];

static char dos_user_dir_buf[DOS_PATH_SIZE];
static char dos_user_appdata_buf[DOS_PATH_SIZE];
static char dos_save_dir_buf[DOS_PATH_SIZE];
static int dos_user_chosen;
static int dos_user_portable;
static int dos_save_built;

// ---------------------------------------------------------------------------
// Names.

static inline char fold(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

bool dos_name_equal(const char* a, const char* b) {
    for (;; a++, b++) {
        if (fold(*a) != fold(*b)) return false;
        if (!*a) return true;
    }
}

const char* dos_base_name(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == ':' || *p == '\\') base = p + 1;
    return base;
}

// Device names that no file may carry, with or without an extension.
static bool is_device_name(const char* name) {
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    char stem[9];
    size_t n = 0;
    while (name[n] && name[n] != '.' && n < 8) n++;
    if (name[n] && name[n] != '.') return false;
    // Trailing spaces are ignored in device names.
    size_t end = n;
    while (end > 0 && name[end - 1] == ' ') end--;
    for (size_t i = 0; i < end; i++) stem[i] = fold(name[i]);
    stem[end] = 0;
    for (const char* d : devices)
        if (strcmp(stem, d) == 0) return true;
    return end == 4 && (memcmp(stem, "COM", 3) == 0 || memcmp(stem, "LPT", 3) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

bool dos_name_ok(const char* name) {
    if (!name[0] || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    for (const unsigned char* p = (const unsigned char*)name; *p; p++)
        if (*p < 0x20 || *p == 0x7F || strchr("<>\"|?*", *p)) return false;
    return !is_device_name(name);
}

// ---------------------------------------------------------------------------
// Folders.

int dos_make_dirs(const char* path) {
    char buf[DOS_PATH_SIZE];
    size_t n = strlen(path);
    if (n == 0 || n >= sizeof buf) return -1;
    memcpy(buf, path, n + 1);
    for (size_t i = 1; i < n; i++) {
        if (buf[i] != '/') continue;
        buf[i] = 0;
        host_mkdir(buf);
        buf[i] = '/';
    }
    host_mkdir(buf);
    return host_path_kind(buf) == HOST_PATH_DIR ? 0 : -1;
}

int dos_find_file_in_dir(const char* folder, const char* name, char* out, int out_size) {
    int r = disk_find_in_dir(folder, name, out, out_size);
    if (r != 0) return r;
    int n = snprintf(out, out_size, "%s/%s", folder, name);
    if (n < 0 || n >= out_size) {
        out[0] = 0;
        return -1;
    }
    return 0;
}

static void build_appdata_dir() {
    if (dos_user_appdata_buf[0]) return;
    char app[DOS_PATH_SIZE];
    if (host_appdata_dir(app, sizeof app) != 0) rt_fatal("the application data folder path is too long");
    int n = snprintf(dos_user_appdata_buf, sizeof dos_user_appdata_buf, "%s/kesto/%s", app,
                     rt_language_dir());
    if (n < 0 || n >= (int)sizeof dos_user_appdata_buf)
        rt_fatal("the user data folder path is too long: %s/kesto/%s", app, rt_language_dir());
}

static void choose_user_dir() {
    if (dos_user_chosen) return;
    dos_user_chosen = 1;
    char exe[1024];
    host_exe_dir(exe, sizeof exe);
    char marker[1100];
    if (exe[0] && snprintf(marker, sizeof marker, "%s/portable.txt", exe) < (int)sizeof marker &&
        host_file_exists(marker)) {
        char portable[DOS_PATH_SIZE];
        // A program folder too long for the folder buffer cannot hold the
        // portable folder: it is never cut to a different folder.
        int n = snprintf(portable, sizeof portable, "%s/save/%s", exe, rt_language_dir());
        if (strlen(exe) <= 500 && n > 0 && n < (int)sizeof portable) {
            dos_make_dirs(portable);
            if (host_is_writable(portable)) {
                memcpy(dos_user_dir_buf, portable, (size_t)n + 1);
                dos_user_portable = 1;
                return;
            }
        } else {
            snprintf(portable, sizeof portable, "%.480s...", exe);
        }
        rt_log("portable.txt found, but %s cannot be written: the files go to the user data folder",
               portable);
    }
    build_appdata_dir();
    memcpy(dos_user_dir_buf, dos_user_appdata_buf, sizeof dos_user_dir_buf);
    dos_make_dirs(dos_user_dir_buf);
}

const char* dos_user_dir() {
    choose_user_dir();
    return dos_user_dir_buf;
}

int dos_user_dir_portable() {
    choose_user_dir();
    return dos_user_portable;
}

const char* dos_user_dir_appdata() {
    build_appdata_dir();
    return dos_user_appdata_buf;
}

const char* dos_save_dir() {
    // An empty KESTO_SAVE_DIR would put the files into the root folder; it
    // counts as unset.
    const char* env = settings_get("KESTO_SAVE_DIR");
    if (env && env[0]) return env;
    if (!dos_save_built) {
        const char* user = dos_user_dir();
        int n = snprintf(dos_save_dir_buf, sizeof dos_save_dir_buf, "%s/savedata", user);
        if (n < 0 || n >= (int)sizeof dos_save_dir_buf)
            rt_fatal("the save folder path is too long: %s/savedata", user);
        dos_save_built = 1;
    }
    return dos_save_dir_buf;
}

// ---------------------------------------------------------------------------
// Opening.

static void clear_row(DosFile* row) { memset(row, 0, sizeof *row); }

// Closes a row's host file; a created file goes into place now, only when
// every write and the close were whole. 0 when nothing was lost, -1 when a
// created file was not saved (the previous one is kept).
static int close_row(DosFile* row) {
    int ok = 1;
    if (row->file && fclose(row->file) != 0) ok = 0;
    if (row->final_path[0]) {
        char tmp[DOS_PATH_SIZE + 8];
        snprintf(tmp, sizeof tmp, "%s.new", row->final_path);
        if (ok && !row->write_failed && host_replace_file(tmp, row->final_path) == 0) {
            clear_row(row);
            return 0;
        }
        remove(tmp);
        char shown[4 * DOS_PATH_SIZE + 1];
        rt_log("%s: not saved (a write failed): the previous file is kept",
               con_escape(row->final_path, shown, sizeof shown));
        ok = 0;
    }
    clear_row(row);
    return ok ? 0 : -1;
}

void dos_close_file(DosFile* row) { close_row(row); }

int dos_open_read(const char* name, DosFile* row) {
    clear_row(row);
    name = dos_base_name(name);
    if (!dos_name_ok(name)) return 0;
    char path[DOS_PATH_SIZE];
    int r = disk_find_to_read(dos_save_dir(), name, path, sizeof path);
    if (r < 0) return 0;
    if (r > 0) {
        // The save folder's copy is the file; there is no fallback to the
        // game data when it does not open.
        row->file = fopen(path, "rb");
        return row->file != nullptr;
    }
    return disk_open_game_file(name, row);
}

// Reads at most length bytes of an open row from its position.
static int32_t read_row(DosFile* row, void* buffer, int32_t length) {
    if (length <= 0) return 0;
    if (row->file) return (int32_t)fread(buffer, 1, (size_t)length, row->file);
    int32_t avail = row->size - row->pos;
    int32_t n = length < avail ? length : avail;
    if (n <= 0) return 0;
    memcpy(buffer, row->data + row->pos, (size_t)n);
    row->pos += n;
    return n;
}

// Copies a game file into the save folder: written under "%s.new" and moved
// into place only when the whole copy was written.
static int copy_game_file(DosFile* src, const char* path) {
    char tmp[DOS_PATH_SIZE];
    int n = snprintf(tmp, sizeof tmp, "%s.new", path);
    if (n < 0 || n >= (int)sizeof tmp) return 0;
    FILE* out = fopen(tmp, "wb");
    if (!out) return 0;
    bool ok = true;
    uint8_t chunk[4096];
    for (;;) {
        int32_t got = read_row(src, chunk, sizeof chunk);
        if (got <= 0) break;
        if (fwrite(chunk, 1, (size_t)got, out) != (size_t)got) {
            ok = false;
            break;
        }
    }
    if (src->file && ferror(src->file)) ok = false;
    if (fclose(out) != 0) ok = false;
    if (ok && host_replace_file(tmp, path) == 0) return 1;
    remove(tmp);
    char shown[4 * DOS_PATH_SIZE + 1];
    rt_log("cannot copy %s into the save folder", con_escape(path, shown, sizeof shown));
    return 0;
}

// A writable handle is unbuffered, so that a write reports the bytes that
// reached the file and nothing waits in a buffer.
static int open_writable(const char* path, const char* mode, DosFile* row) {
    row->file = fopen(path, mode);
    if (!row->file) return 0;
    setvbuf(row->file, nullptr, _IONBF, 0);
    return 1;
}

static int open_in_save(const char* name, int create, DosFile* row) {
    const char* save = dos_save_dir();
    dos_make_dirs(save);
    char path[DOS_PATH_SIZE];
    int r = dos_find_file_in_dir(save, name, path, sizeof path);
    if (r < 0) return 0;
    if (create) {
        // The previous file stays untouched until the new one is whole.
        char tmp[DOS_PATH_SIZE];
        int n = snprintf(tmp, sizeof tmp, "%s.new", path);
        if (n < 0 || n >= (int)sizeof tmp || !open_writable(tmp, "w+b", row)) return 0;
        memcpy(row->final_path, path, strlen(path) + 1);
        return 1;
    }
    if (r == 0) {
        DosFile src;
        if (!disk_open_game_file(name, &src)) return 0;
        int copied = copy_game_file(&src, path);
        dos_close_file(&src);
        if (!copied) return 0;
    }
    return open_writable(path, "r+b", row);
}

static int free_handle() {
    for (int h = DOS_FIRST_FILE_HANDLE; h < DOS_FILE_ROWS; h++)
        if (!dos_files[h].in_use) return h;
    return -1;
}

static inline void set_cf(CpuState* cpu, int cf) {
    cpu->flags = (uint16_t)(cf ? cpu->flags | RT_CF : cpu->flags & ~RT_CF);
}

// Base names whose open has failed (FNV-1a of the upper-case name); a full
// table logs every further failure.
enum { FAILED_NAMES = 256 };
static uint64_t failed_names[FAILED_NAMES];
static int failed_count;

// 1 the first time a name fails to open.
static int note_failed_name(const char* name) {
    char folded[128];
    int n = 0;
    for (; name[n] && n < (int)sizeof folded - 1; n++) folded[n] = fold(name[n]);
    uint64_t h = rt_fnv1a(folded, (unsigned long)n);
    for (int i = 0; i < failed_count; i++)
        if (failed_names[i] == h) return 0;
    if (failed_count < FAILED_NAMES) failed_names[failed_count++] = h;
    return 1;
}

void dos_open(CpuState* cpu, int create) {
    const char* kind = create ? "create" : "open";
    // The name: at most 127 characters; a longer one is refused, not cut.
    char full[128];
    bool terminated = false;
    for (int i = 0; i < (int)sizeof full; i++) {
        full[i] = (char)rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + i));
        if (!full[i]) {
            terminated = true;
            break;
        }
    }
    full[sizeof full - 1] = 0;
    const char* name = dos_base_name(full);
    // A free handle is found first, so that a full table never empties a file.
    int handle = free_handle();
    DosFile row;
    clear_row(&row);
    int ok = 0;
    if (terminated && handle >= 0 && dos_name_ok(name)) {
        if (create)
            ok = open_in_save(name, 1, &row);
        else if (cpu->ax & 3)
            ok = open_in_save(name, 0, &row);
        else
            ok = dos_open_read(name, &row);
    }
    // Guest bytes in the log are escaped as the console echo shows them.
    char shown[4 * sizeof full + 1];
    con_escape(full, shown, sizeof shown);
    if (!ok) {
        // A program that searches drive after drive for a file (the opening
        // retries every letter until the user provides it) would fill the log:
        // each name is logged once, with where it was looked for.
        if (note_failed_name(name))
            rt_log("%s \"%s\": not found in the game data or the save folder %s (further failed opens of "
                   "this name are not logged)",
                   kind, shown, dos_save_dir());
        cpu->ax = 2;
        set_cf(cpu, 1);
        return;
    }
    rt_note_opened_file(name);
    row.in_use = 1;
    row.owner_psp = dos_psp;
    dos_files[handle] = row;
    rt_log("%s \"%s\" -> handle %d (frame %ld)", kind, shown, handle, (long)pc98_frame_counter());
    cpu->ax = (uint16_t)handle;
    set_cf(cpu, 0);
}

// ---------------------------------------------------------------------------
// Handle services.

static DosFile* handle_row(CpuState* cpu) {
    uint16_t h = cpu->bx;
    if (h >= DOS_FILE_ROWS || !dos_files[h].in_use) {
        cpu->ax = 6;
        set_cf(cpu, 1);
        return nullptr;
    }
    return &dos_files[h];
}

void dos_close(CpuState* cpu) {
    DosFile* row = handle_row(cpu);
    if (!row) return;
    if (close_row(row) != 0) {
        // Access denied: the created file was not saved.
        cpu->ax = 5;
        set_cf(cpu, 1);
        return;
    }
    set_cf(cpu, 0);
}

void dos_read(CpuState* cpu) {
    DosFile* row = handle_row(cpu);
    if (!row) return;
    int32_t n;
    if (row->file) {
        // A read after a write on the same stream needs a positioning call.
        fseek(row->file, 0, SEEK_CUR);
        n = (int32_t)fread(dos_read_buffer, 1, cpu->cx, row->file);
        if (n > 0) rt_write_bytes(cpu, cpu->ds, cpu->dx, dos_read_buffer, (uint32_t)n);
    } else {
        int32_t avail = row->size - row->pos;
        n = (int32_t)cpu->cx < avail ? (int32_t)cpu->cx : avail;
        if (n < 0) n = 0;
        if (n > 0) rt_write_bytes(cpu, cpu->ds, cpu->dx, row->data + row->pos, (uint32_t)n);
        row->pos += n;
    }
    cpu->ax = (uint16_t)n;
    set_cf(cpu, 0);
}

static int32_t short_next_write = -1;

void dos_write(CpuState* cpu) {
    DosFile* row = handle_row(cpu);
    if (!row) return;
    if (!row->file) {
        cpu->ax = 5;
        set_cf(cpu, 1);
        return;
    }
    uint16_t count = cpu->cx;
    for (uint32_t i = 0; i < count; i++) dos_read_buffer[i] = rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + i));
    fseek(row->file, 0, SEEK_CUR);
    size_t want = count;
    if (short_next_write >= 0 && (size_t)short_next_write < want) want = (size_t)short_next_write;
    short_next_write = -1;
    size_t written = fwrite(dos_read_buffer, 1, want, row->file);
    if (written != count) row->write_failed = 1;
    cpu->ax = (uint16_t)written;  // the bytes actually written
    set_cf(cpu, 0);
}

void dos_test_short_next_write(int32_t bytes) { short_next_write = bytes; }

void dos_seek(CpuState* cpu) {
    DosFile* row = handle_row(cpu);
    if (!row) return;
    int32_t offset = (int32_t)((uint32_t)cpu->cx << 16 | cpu->dx);
    uint8_t mode = (uint8_t)cpu->ax;
    uint32_t pos;
    if (row->file) {
        int whence = mode == 1 ? SEEK_CUR : mode == 2 ? SEEK_END : SEEK_SET;
        fseek(row->file, offset, whence);
        pos = (uint32_t)ftell(row->file);
    } else {
        int64_t base = mode == 1 ? row->pos : mode == 2 ? row->size : 0;
        int64_t np = base + offset;
        if (np < 0) np = 0;
        if (np > INT32_MAX) np = INT32_MAX;
        row->pos = (int32_t)np;
        pos = (uint32_t)np;
    }
    cpu->dx = (uint16_t)(pos >> 16);
    cpu->ax = (uint16_t)pos;
    set_cf(cpu, 0);
}

void dos_close_files_of(uint16_t psp) {
    for (int h = DOS_FIRST_FILE_HANDLE; h < DOS_FILE_ROWS; h++) {
        DosFile* row = &dos_files[h];
        if (!row->in_use || row->owner_psp != psp) continue;
        rt_log("handle %d closed at the end of its program (PSP %04x)", h, psp);
        close_row(row);
    }
}

int dos_open_file_count() {
    int n = 0;
    for (int h = DOS_FIRST_FILE_HANDLE; h < DOS_FILE_ROWS; h++) n += dos_files[h].in_use != 0;
    return n;
}

// ---------------------------------------------------------------------------
// Whole files.

int32_t dos_read_file(const char* name, void* buffer, int32_t length) {
    DosFile row;
    if (!dos_open_read(name, &row)) return -1;
    int32_t n = read_row(&row, buffer, length);
    dos_close_file(&row);
    return n;
}

int32_t dos_read_game_file(const char* name, void* buffer, int32_t length) {
    DosFile row;
    if (!disk_open_game_file(name, &row)) return -1;
    row.pos = 0;
    int32_t n = read_row(&row, buffer, length);
    dos_close_file(&row);
    return n;
}

int dos_write_save_file(const char* name, const void* data, int32_t length) {
    name = dos_base_name(name);
    const char* save = dos_save_dir();
    char path[DOS_PATH_SIZE];
    if (!dos_name_ok(name)) rt_fatal("cannot write %s/%s", save, name);
    dos_make_dirs(save);
    if (dos_find_file_in_dir(save, name, path, sizeof path) < 0) rt_fatal("cannot write %s/%s", save, name);
    if (length < 0) return remove(path) == 0 ? 0 : -1;
    char tmp[DOS_PATH_SIZE];
    int n = snprintf(tmp, sizeof tmp, "%s.new", path);
    if (n < 0 || n >= (int)sizeof tmp) rt_fatal("cannot write %s", path);
    FILE* f = fopen(tmp, "wb");
    if (!f) rt_fatal("cannot write %s", path);
    bool ok = fwrite(data, 1, (size_t)length, f) == (size_t)length;
    if (fclose(f) != 0) ok = false;
    if (!ok || host_replace_file(tmp, path) != 0) {
        remove(tmp);
        rt_fatal("cannot write %s", path);
    }
    return 0;
}

// Names already reported by dos_log_missing_file; past the table's end
// every further name is still reported (once more than needed, never less).
enum { MISSING_ROWS = 64, MISSING_NAME = 24 };
static char missing_logged[MISSING_ROWS][2][MISSING_NAME];
static int missing_count;

void dos_log_missing_file(const char* program, const char* name) {
    char base[MISSING_NAME], prog[MISSING_NAME];
    snprintf(base, sizeof base, "%s", dos_base_name(name));
    snprintf(prog, sizeof prog, "%s", program);
    for (int i = 0; i < missing_count; i++)
        if (dos_name_equal(missing_logged[i][0], prog) && dos_name_equal(missing_logged[i][1], base)) return;
    if (missing_count < MISSING_ROWS) {
        memcpy(missing_logged[missing_count][0], prog, sizeof prog);
        memcpy(missing_logged[missing_count][1], base, sizeof base);
        missing_count++;
    }
    rt_log("%s: %s is on no drive: the game waits for it; put the file into the save folder %s "
           "and press a button", prog, base, dos_save_dir());
}

void dos_files_reset() {
    missing_count = 0;
    short_next_write = -1;
    for (DosFile& row : dos_files) dos_close_file(&row);
    failed_count = 0;
    dos_user_chosen = dos_user_portable = dos_save_built = 0;
    dos_user_dir_buf[0] = dos_user_appdata_buf[0] = dos_save_dir_buf[0] = 0;
}
