// Where the diagnostic stream goes: the console or pipe the program was
// started with, else the console of its parent process (Windows), else
// "kesto.log" in the program's folder, or in "kesto" in the application-data
// folder when the program's folder cannot be written.
#pragma once

// Once, first thing at start-up.
void host_open_log();

// True when the error stream leads somewhere the user can read. Linux: a
// terminal, a pipe, a socket or a file the parent opened for writing (not
// /dev/null, not closed). Windows: a standard error handle that is neither
// null nor invalid (a console or a redirection).
bool host_stderr_usable();

// The folder host_open_log writes "kesto.log" into (created when it is the
// application-data one); -1 and "" when it does not fit.
int host_log_dir(char* out, int size);
