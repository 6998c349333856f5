// GPU presentation: the picture composed by a shader from the raw video
// state, drawn letterboxed into the window with one of three filters; on
// request every Nth composed frame is read back and compared with the CPU
// render.
#pragma once
#include <stdint.h>

struct SDL_Window;
struct SDL_GPUShader;
struct SDL_GPUGraphicsPipeline;

enum FilterMode { GPU_FILTER_NEAREST = 0, GPU_FILTER_SHARP = 1, GPU_FILTER_SCANLINES = 2 };

// Composed-frame uniform (fragment slot 0): the palette as floats, then the
// scroll areas and the flags (1: 400 lines, 2: graphics, 4: text).
struct GpuComposeUniform {
    float palette[16][4];
    uint32_t area1_start, area2_start, area1_lines, flags;
};
static_assert(sizeof(GpuComposeUniform) == 272, "compose uniform layout");

// Present uniform (fragment slot 0): the picture rectangle in window pixels,
// then (640, 400, filter, 0).
struct GpuPresentUniform {
    float rect[4];
    float source[4];
};
static_assert(sizeof(GpuPresentUniform) == 32, "present uniform layout");

enum {
    GPU_VRAM_BYTES = 0x24000,   // four planes, then 16 KB of text VRAM
    GPU_TEXT_OFFSET = 0x20000,
    GPU_DOWNLOAD_BYTES = 640 * 400 * 4,
};

// The picture's rectangle in a window of sw x sh pixels at aspect a
// (width / height); the rest of the window is black.
struct GpuRect {
    float x, y, w, h;
};
GpuRect gpu_letterbox(float sw, float sh, float aspect);

// 1 when the GPU path is ready. With a window it presents there; without one
// it only composes (and checks) frames.
int gpu_init(SDL_Window* window);
// One frame: upload, compose, present; a check frame also compares.
void gpu_present_frame();
// Vertex shader + the given fragment shader into a pipeline for one colour
// target of the format (an SDL_GPUTextureFormat); both shaders are released.
SDL_GPUGraphicsPipeline* gpu_create_pipeline(SDL_GPUShader* fragment, int format);

// Settings and counters.
int gpu_filter();
float gpu_aspect();
long gpu_frame_counter();

// Test seams. When set, gpu_init fails right after claiming the window, as a
// pipeline failure would.
extern int gpu_force_failure;
// Composes the current frame and presents it into an offscreen texture of
// w x h pixels in the window's format, exactly as into the window, then reads
// it back as 3-byte RGB pixels (w * h * 3 bytes). 0 on failure.
int gpu_read_presented(int w, int h, uint8_t* rgb);
// Releases everything and gives the window back (also the failure path).
void gpu_shutdown();
