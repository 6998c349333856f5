// Host folder services: the program's own folder, the application-data
// folder, folder creation, existence and writability tests, directory
// listing and replacing a file safely.
#pragma once

// The folder of the running program, '/'-separated, without a trailing '/'.
// Returns its length; "" and 0 when it cannot be determined or would not fit.
int host_exe_dir(char* out, int size);

// The application-data folder: APPDATA when set and not empty (every '\'
// turned into '/'), else on Linux XDG_DATA_HOME, else "$HOME/.local/share";
// else ".".
// 0 on success; -1 and "" when the folder would not fit in the buffer.
int host_appdata_dir(char* out, int size);

// Creates one folder: 0 on success, -1 on failure (also when it exists).
int host_mkdir(const char* path);
// True when the path exists.
bool host_file_exists(const char* path);
// True when the path may be written.
bool host_is_writable(const char* path);

// Moves "from" over "to": its data is flushed to the disk first, the rename
// is atomic and the folder entry is flushed after it. 0 on success, -1 on
// failure (both files left as they were).
int host_replace_file(const char* from, const char* to);

// What a path names.
enum HostPathKind { HOST_PATH_NONE = -1, HOST_PATH_FILE = 0, HOST_PATH_DIR = 1, HOST_PATH_OTHER = 2 };
int host_path_kind(const char* path);
// True where the system finds a file name in any letter case (ASCII), so
// that a name that host_path_kind does not find as spelt has no entry in the
// folder in another case either: Windows.
bool host_names_fold_case();

// Calls fn for every entry of a folder except "." and "..", in the order the
// system lists them; is_file is 1 for regular files (links followed). fn
// returns nonzero to stop. 0 when the folder was read, -1 when it cannot be.
typedef int (*HostDirFn)(void* ctx, const char* name, int is_file);
int host_list_dir(const char* folder, HostDirFn fn, void* ctx);
