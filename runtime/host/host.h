// Host front end entry points used by the rest of the system.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/core/cpu.h"

// Window, events and presentation: host_init opens the window and the sound
// output (once; again after a replay has gone live), host_frame takes the
// events, keys and gamepads and presents the frame.
int host_init();
void host_frame();
// Fills the front end's record (runtime/core/front_end.h) with the functions
// of this front end; done when the program starts.
void host_install_front_end();
// Shows a message box titled "Kesto" unless running headless or fast, with
// the text in lines of at most HOST_ERROR_BOX_COLUMNS characters
// (host_error_box_text): SDL's box on X11 does not break lines, and one line
// wider than the screen is cut off at both sides.
void host_error_box(const char* text);
enum { HOST_ERROR_BOX_COLUMNS = 80 };
// The text as the error box shows it: host_text_lines at
// HOST_ERROR_BOX_COLUMNS, joined by line feeds.
std::string host_error_box_text(const char* text);

// Queues an on-screen notice shown for the given number of seconds.
void host_osd_message(const char* text, int seconds);

// The whole start-up and run of the kesto program; the exit code (the
// started program's return code).
int host_main(int argc, char** argv);

// Runs one resident driver "NAME[ tail]" (the tail keeps its leading blank):
// the DOS end word. Fatal when the file is missing or has no translation.
int32_t host_load_driver(CpuState* cpu, const char* entry);
// Runs the drivers that KESTO_DRIVERS names ("NAME[ tail];..."; "none" for
// none; unset: the built-in list), in order, as the start-up does.
void host_load_drivers(CpuState* cpu);
