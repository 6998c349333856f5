// The kesto program: SDL runs the start-up in host_main and hands its result
// back as the process exit code.
#define SDL_MAIN_HANDLED 1
#include <SDL3/SDL_main.h>

#include "runtime/host/host.h"

int main(int argc, char** argv) { return SDL_RunApp(argc, argv, host_main, nullptr); }
