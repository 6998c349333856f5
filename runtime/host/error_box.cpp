// The message box shown before a fatal exit, over the window when there is one.
#include <SDL3/SDL.h>
#include <stdlib.h>

#include "runtime/host/host.h"

#include "runtime/core/settings.h"

void host_error_box(const char* text) {
    if (settings().headless || settings().fast) return;
    SDL_Window* parent = nullptr;
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    if (windows && count > 0) parent = windows[0];
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kesto", text, parent);
    SDL_free(windows);
}
