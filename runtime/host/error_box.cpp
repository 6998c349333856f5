// The message box shown before a fatal exit, over the window when there is one.
#include <SDL3/SDL.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/host/host.h"
#include "runtime/host/text_lines.h"

#include "runtime/core/settings.h"

std::string host_error_box_text(const char* text) {
    // Every line takes at least one byte of the text.
    std::vector<HostTextLine> lines(strlen(text) + 1);
    int n = host_text_lines(text, HOST_ERROR_BOX_COLUMNS, lines.data(), (int)lines.size());
    std::string shown;
    for (int i = 0; i < n; i++) {
        if (i) shown += '\n';
        shown.append(text + lines[i].start, (size_t)lines[i].length);
    }
    return shown;
}

void host_error_box(const char* text) {
    if (settings().headless || settings().fast) return;
    SDL_Window* parent = nullptr;
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    if (windows && count > 0) parent = windows[0];
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kesto", host_error_box_text(text).c_str(), parent);
    SDL_free(windows);
}
