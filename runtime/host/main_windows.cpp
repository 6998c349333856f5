// The kesto program on Windows, a GUI program: SDL builds the argument vector
// from the process command line, runs the start-up in host_main and hands its
// result back as the process exit code.
#define SDL_MAIN_HANDLED 1
#include <SDL3/SDL_main.h>
#include <windows.h>

#include "runtime/host/host.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return SDL_RunApp(0, nullptr, host_main, nullptr); }
