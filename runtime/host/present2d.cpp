// The SDL 2D renderer path and the drawing of the on-screen notices.
#include "runtime/host/present2d.h"

#include <SDL3/SDL.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/host/notices.h"
#include "runtime/pc98/video.h"

// Puts the CPU-composed frame and the queued notices on the window through one SDL renderer and
// one texture. Initialisation must come first: it leaves both set on success and the renderer null
// on failure, which turns the later draw and show calls into no-ops. Each frame, drawing uploads
// the pixels, clears, copies the texture and overlays the notices, after expiring old ones; a
// separate show call then presents the result.
static SDL_Renderer* renderer;
static SDL_Texture* texture;

SDL_Renderer* host_present2d_renderer() { return renderer; }

int host_present2d_init(SDL_Window* window) {
    renderer = SDL_CreateRenderer(window, nullptr);
    if (!renderer) {
        rt_log("SDL renderer: %s", SDL_GetError());
        return 0;
    }
    SDL_SetRenderVSync(renderer, 1);
    SDL_SetRenderLogicalPresentation(renderer, VIDEO_WIDTH, VIDEO_HEIGHT, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, VIDEO_WIDTH,
                                VIDEO_HEIGHT);
    if (!texture) {
        // The window stays, with nothing drawn into it.
        rt_log("SDL texture: %s", SDL_GetError());
        // A null renderer is what draw and show test, so a non-null one implies a usable texture.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return 0;
    }
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    rt_log("display: CPU frame with SDL renderer %s", SDL_GetRendererName(renderer));
    return 1;
}

int host_notice_lines(const char* text, HostNoticeLine* out, int max) {
    return host_text_lines(text, HOST_NOTICE_COLUMNS, out, max);
}

void host_notices_expire(uint64_t tick) {
    int kept = 0;
    // The clamp keeps the loop inside the queue, and the count written back at the end is
    // therefore in range for draw_notices.
    int count = host_osd_count < 0 ? 0 : host_osd_count > HOST_OSD_MAX ? HOST_OSD_MAX : host_osd_count;
    for (int i = 0; i < count; i++) {
        OsdMessage& m = host_osd_queue[i];
        // Zero marks a notice not yet timed. With 3 seconds first seen at tick 5000, expiry
        // becomes 8000: kept at 7999, dropped at 8000.
        if (m.expiry == 0) m.expiry = tick + (m.seconds > 0 ? (uint64_t)m.seconds * 1000 : 0);
        if (tick < m.expiry) {
            if (kept != i) host_osd_queue[kept] = m;
            kept++;
        }
    }
    host_osd_count = kept;
}

// The kept notices from the top, each line on a translucent black box.
static void draw_notices() {
    host_notices_expire(SDL_GetTicks());
    if (!host_osd_count) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    static HostNoticeLine lines[HOST_NOTICE_MAX_LINES];
    float y = 6;
    for (int i = 0; i < host_osd_count; i++) {
        const char* text = host_osd_queue[i].text;
        int n = host_notice_lines(text, lines, HOST_NOTICE_MAX_LINES);
        for (int k = 0; k < n; k++) {
            char line[4 * HOST_NOTICE_COLUMNS + 1];  // a character is at most 4 bytes
            // Lines are offsets into the shared text, so each is copied out to get its own
            // terminator.
            memcpy(line, text + lines[k].start, (size_t)lines[k].length);
            line[lines[k].length] = 0;
            // Ten columns give a width of 88, leaving 4 pixels either side of the text.
            SDL_FRect box = {4, y - 1, 8.0f * (float)lines[k].columns + 8, 10};
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 200);
            SDL_RenderFillRect(renderer, &box);
            SDL_SetRenderDrawColor(renderer, 255, 255, 160, 255);
            SDL_RenderDebugText(renderer, 8, y, line);
            y += 10;
        }
        y += 4;
    }
}

void host_present2d_draw() {
    if (!renderer) return;
    CpuFrame* frame = video_render_cpu_frame();
    SDL_UpdateTexture(texture, nullptr, frame->rgb, VIDEO_WIDTH * 3);
    // Drawing notices changes the draw colour, so black is set again before clearing.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderTexture(renderer, texture, nullptr, nullptr);
    draw_notices();
}

void host_present2d_show() {
    if (renderer) SDL_RenderPresent(renderer);
}
