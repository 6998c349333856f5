// The SDL 2D renderer path: the CPU-composed frame in a 640x400 streaming
// texture, letterboxed into the window, with the on-screen notices over it.
#pragma once
#include <stdint.h>

#include "runtime/host/text_lines.h"

struct SDL_Window;
struct SDL_Renderer;

// Renderer (VSync on), 640x400 letterboxed logical size and the RGB24
// streaming texture with nearest scaling. 0 when there is no renderer.
int host_present2d_init(SDL_Window* window);
SDL_Renderer* host_present2d_renderer();
// Uploads the CPU frame and draws it with the notices into the back buffer.
void host_present2d_draw();
// Shows the back buffer.
void host_present2d_show();

// One line of a notice (runtime/host/text_lines.h).
typedef HostTextLine HostNoticeLine;
enum { HOST_NOTICE_COLUMNS = 78, HOST_NOTICE_MAX_LINES = 256 };
// Breaks a notice into lines of at most 78 characters (host_text_lines); the
// number of lines (at most max).
int host_notice_lines(const char* text, HostNoticeLine* out, int max);
// Notice expiry at host tick tick (ms): a notice is timed from its first
// draw and dropped once its time is up; the kept ones close up.
void host_notices_expire(uint64_t tick);
