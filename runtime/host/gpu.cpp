// GPU presentation on SDL's GPU interface with SPIR-V shaders: every frame the
// displayed page and text VRAM go up (and the font image when its generation
// changed), the compose shader builds the 640x400 picture, and the present
// shader draws it letterboxed into the window. A check frame reads the
// picture back and compares it with the CPU render.
#include "runtime/host/gpu.h"

#include <SDL3/SDL.h>
#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/pc98/video.h"

// Generated at build time from the GLSL sources in runtime/host/shaders.
#include "compose.spv.h"
#include "present.spv.h"
#include "vertex.spv.h"

// Holds all GPU objects and settings in one static record, where a non-null device means that the
// GPU path is up. gpu_init fills it, and on any failure gpu_shutdown takes down whatever exists so
// far and zeroes it. Each frame is one command buffer: record_compose uploads video memory and
// draws the picture into an offscreen target, which record_present then samples for the window and
// record_download can copy back. gpu_present_frame does this for the window, with a comparison on
// check frames, while gpu_read_presented runs the same steps into a temporary texture and returns
// its pixels.
struct GpuState {
    SDL_GPUDevice* device;
    SDL_Window* window;  // the claimed window, or none (check only)
    SDL_GPUGraphicsPipeline* compose;
    SDL_GPUGraphicsPipeline* present;
    SDL_GPUTextureFormat present_format;
    SDL_GPUTexture* target;  // 640x400 R8G8B8A8, composed picture
    SDL_GPUBuffer* vram;
    SDL_GPUTransferBuffer* vram_upload;
    SDL_GPUBuffer* font;
    SDL_GPUTransferBuffer* font_upload;
    uint32_t font_bytes;
    SDL_GPUTransferBuffer* download;  // only with the check on
    SDL_GPUSampler* sampler;
    int font_uploaded;
    uint32_t font_generation;
    long frame_counter;
    int filter;
    float aspect;
    long check_interval;
    int reported;  // a failing per-frame call is logged once
};

static GpuState gpu = {};
// Any non-zero value makes gpu_init fail after it has claimed the window, which exercises the path
// that gives the window back.
int gpu_force_failure;

int gpu_filter() { return gpu.filter; }
float gpu_aspect() { return gpu.aspect; }
long gpu_frame_counter() { return gpu.frame_counter; }

// Fits a picture of aspect a into sw x sh: full width first, and full height when that would be
// too tall. For 1920x1080 at 1.6 the full width needs 1200 lines, so the result is 1728x1080 at x
// = 96, y = 0. Only the origin is rounded down to whole pixels; the size can stay fractional.
GpuRect gpu_letterbox(float sw, float sh, float a) {
    float t = sw / a;
    float w = sw, h = t;
    if (t > sh) {
        w = a * sh;
        h = sh;
    }
    return {floorf((sw - w) / 2), floorf((sh - h) / 2), w, h};
}

// The three counts must agree with what the shader declares and with what the record functions
// bind: two storage buffers for compose, one sampler for present, and one uniform block for each.
// Returns null after logging on failure; gpu_create_pipeline accepts that null.
static SDL_GPUShader* make_shader(const unsigned char* code, size_t size, SDL_GPUShaderStage stage,
                                  uint32_t samplers, uint32_t storage_buffers, uint32_t uniform_buffers) {
    SDL_GPUShaderCreateInfo info = {};
    info.code_size = size;
    info.code = code;
    info.entrypoint = "main";
    info.format = SDL_GPU_SHADERFORMAT_SPIRV;
    info.stage = stage;
    info.num_samplers = samplers;
    info.num_storage_buffers = storage_buffers;
    info.num_uniform_buffers = uniform_buffers;
    SDL_GPUShader* s = SDL_CreateGPUShader(gpu.device, &info);
    if (!s) rt_log("gpu: shader: %s", SDL_GetError());
    return s;
}

// Takes ownership of the fragment shader and releases it on every path, so callers must not use it
// afterwards. A null fragment is allowed and gives a null pipeline, which lets gpu_init pass on
// make_shader's result unchecked. The vertex shader is made anew for each pipeline.
SDL_GPUGraphicsPipeline* gpu_create_pipeline(SDL_GPUShader* fragment, int format) {
    SDL_GPUShader* vertex =
        make_shader(gpu_vertex_shader, gpu_vertex_shader_size, SDL_GPU_SHADERSTAGE_VERTEX, 0, 0, 0);
    if (!vertex || !fragment) {
        if (vertex) SDL_ReleaseGPUShader(gpu.device, vertex);
        if (fragment) SDL_ReleaseGPUShader(gpu.device, fragment);
        return nullptr;
    }
    SDL_GPUColorTargetDescription target = {};
    target.format = (SDL_GPUTextureFormat)format;
    SDL_GPUGraphicsPipelineCreateInfo info = {};
    info.vertex_shader = vertex;
    info.fragment_shader = fragment;
    info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    info.multisample_state.sample_count = SDL_GPU_SAMPLECOUNT_1;
    info.target_info.color_target_descriptions = &target;
    info.target_info.num_color_targets = 1;
    SDL_GPUGraphicsPipeline* p = SDL_CreateGPUGraphicsPipeline(gpu.device, &info);
    if (!p) rt_log("gpu: pipeline: %s", SDL_GetError());
    // A finished pipeline no longer needs its shader objects, so both go here whether or not the
    // creation succeeded.
    SDL_ReleaseGPUShader(gpu.device, vertex);
    SDL_ReleaseGPUShader(gpu.device, fragment);
    return p;
}

// Works on a half-built state, since each object is tested before its release, and does no harm
// when called twice. The device goes last because all the other releases need it.
void gpu_shutdown() {
    SDL_GPUDevice* d = gpu.device;
    if (d) {
        if (gpu.compose) SDL_ReleaseGPUGraphicsPipeline(d, gpu.compose);
        if (gpu.present) SDL_ReleaseGPUGraphicsPipeline(d, gpu.present);
        if (gpu.target) SDL_ReleaseGPUTexture(d, gpu.target);
        if (gpu.vram) SDL_ReleaseGPUBuffer(d, gpu.vram);
        if (gpu.vram_upload) SDL_ReleaseGPUTransferBuffer(d, gpu.vram_upload);
        if (gpu.font) SDL_ReleaseGPUBuffer(d, gpu.font);
        if (gpu.font_upload) SDL_ReleaseGPUTransferBuffer(d, gpu.font_upload);
        if (gpu.download) SDL_ReleaseGPUTransferBuffer(d, gpu.download);
        if (gpu.sampler) SDL_ReleaseGPUSampler(d, gpu.sampler);
        // The window goes back so that the 2D renderer can take it over.
        if (gpu.window) SDL_ReleaseWindowFromGPUDevice(d, gpu.window);
        SDL_DestroyGPUDevice(d);
    }
    // Zeroing the whole record also resets the frame counter, the filter, the aspect and the
    // log-once flag. It makes gpu.device null as well, so a later gpu_init starts over.
    GpuState empty = {};
    gpu = empty;
}

static SDL_GPUBuffer* make_storage(uint32_t size) {
    SDL_GPUBufferCreateInfo info = {};
    info.usage = SDL_GPU_BUFFERUSAGE_GRAPHICS_STORAGE_READ;
    info.size = size;
    return SDL_CreateGPUBuffer(gpu.device, &info);
}

static SDL_GPUTransferBuffer* make_transfer(SDL_GPUTransferBufferUsage usage, uint32_t size) {
    SDL_GPUTransferBufferCreateInfo info = {};
    info.usage = usage;
    info.size = size;
    return SDL_CreateGPUTransferBuffer(gpu.device, &info);
}

// An unknown filter name falls back to sharp, and any aspect other than the exact text "4:3" gives
// 1.6, which is 640/400 and so square pixels.
static void read_settings() {
    const char* filter = settings().filter;
    gpu.filter = GPU_FILTER_SHARP;
    if (filter && strcmp(filter, "nearest") == 0) gpu.filter = GPU_FILTER_NEAREST;
    if (filter && strcmp(filter, "scanlines") == 0) gpu.filter = GPU_FILTER_SCANLINES;
    const char* aspect = settings().aspect;
    gpu.aspect = aspect && strcmp(aspect, "4:3") == 0 ? 4.0f / 3.0f : 1.6f;
    const char* check = settings().gpu_check;
    gpu.check_interval = 0;
    if (check) {
        char* end;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good number. "60" checks every 60th frame; "0" or text without a leading number
        // leaves the check off.
        errno = 0;
        long n = strtol(check, &end, 10);
        if (end != check && (n < 0 || errno == ERANGE))
            rt_log("KESTO_GPU_CHECK=%s is out of range: no check", check);
        else if (end != check)
            gpu.check_interval = n;
    }
}

// Returns 1 when the GPU path is up, else 0 with everything released. A null window is accepted:
// then there is no present pipeline, and frames are composed only for the check.
int gpu_init(SDL_Window* window) {
    if (gpu.device) return 1;  // already up (a second start of the front end)
    GpuState fresh = {};
    gpu = fresh;
    read_settings();
    int filter = gpu.filter;
    float aspect = gpu.aspect;
    long interval = gpu.check_interval;

    // Debug mode depends on the setting being present, not on its text, so even "0" turns it on.
    gpu.device = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, settings().gpu_debug != nullptr, nullptr);
    if (!gpu.device) {
        rt_log("gpu: no device: %s", SDL_GetError());
        gpu = fresh;
        return 0;
    }
    if (window) {
        if (!SDL_ClaimWindowForGPUDevice(gpu.device, window)) {
            rt_log("gpu: claim window: %s", SDL_GetError());
            gpu_shutdown();
            return 0;
        }
        // Recorded only after the claim succeeded, so that gpu_shutdown does not release a window
        // the device never held.
        gpu.window = window;
        // SDL requires this query before a mode other than vsync is set. Without mailbox support
        // the swapchain keeps SDL's default, vsync.
        if (SDL_WindowSupportsGPUPresentMode(gpu.device, window, SDL_GPU_PRESENTMODE_MAILBOX))
            SDL_SetGPUSwapchainParameters(gpu.device, window, SDL_GPU_SWAPCHAINCOMPOSITION_SDR,
                                          SDL_GPU_PRESENTMODE_MAILBOX);
    }

    // Every failure from here on gives the window back and destroys the
    // device, so that the 2D renderer can take the window over.
    if (gpu_force_failure) {
        // Gives the log line below an error text, since no SDL call has failed here.
        SDL_SetError("forced failure");
        rt_log("gpu: pipeline: %s", SDL_GetError());
        gpu_shutdown();
        return 0;
    }
    SDL_GPUShader* compose =
        make_shader(gpu_compose_shader, gpu_compose_shader_size, SDL_GPU_SHADERSTAGE_FRAGMENT, 0, 2, 1);
    gpu.compose = gpu_create_pipeline(compose, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM);
    if (window) {
        // The swapchain format exists only for a claimed window, and the present pipeline must be
        // built for exactly the format it draws into.
        gpu.present_format = SDL_GetGPUSwapchainTextureFormat(gpu.device, window);
        SDL_GPUShader* present =
            make_shader(gpu_present_shader, gpu_present_shader_size, SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 0, 1);
        gpu.present = gpu_create_pipeline(present, gpu.present_format);
    }
    if (!gpu.compose || (window && !gpu.present)) {
        gpu_shutdown();
        return 0;
    }

    SDL_GPUTextureCreateInfo tex = {};
    tex.type = SDL_GPU_TEXTURETYPE_2D;
    tex.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    // Both uses are needed: the compose pass draws into this texture and the present pass samples
    // it.
    tex.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
    tex.width = VIDEO_WIDTH;
    tex.height = VIDEO_HEIGHT;
    tex.layer_count_or_depth = 1;
    tex.num_levels = 1;
    gpu.target = SDL_CreateGPUTexture(gpu.device, &tex);
    gpu.vram = make_storage(GPU_VRAM_BYTES);
    gpu.vram_upload = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD, GPU_VRAM_BYTES);
    GpuFrameInfo info;
    video_get_frame_info(&info);
    // The font buffers get the size reported now and keep it; record_compose cuts or pads later
    // images to fit.
    gpu.font_bytes = info.font_size;
    gpu.font = make_storage(gpu.font_bytes);
    gpu.font_upload = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD, gpu.font_bytes);
    // Starts as 1 so that a missing download buffer counts as a failure only when the check is on.
    int download_ok = 1;
    if (interval > 0) {
        gpu.download = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD, GPU_DOWNLOAD_BYTES);
        download_ok = gpu.download != nullptr;
    }
    SDL_GPUSamplerCreateInfo s = {};
    s.min_filter = SDL_GPU_FILTER_LINEAR;
    s.mag_filter = SDL_GPU_FILTER_LINEAR;
    s.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
    s.address_mode_u = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    s.address_mode_v = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    s.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    gpu.sampler = SDL_CreateGPUSampler(gpu.device, &s);
    if (!gpu.target || !gpu.vram || !gpu.vram_upload || !gpu.font || !gpu.font_upload || !download_ok ||
        !gpu.sampler) {
        rt_log("gpu: resources: %s", SDL_GetError());
        gpu_shutdown();
        return 0;
    }
    gpu.filter = filter;
    gpu.aspect = aspect;
    gpu.check_interval = interval;
    rt_log("gpu: %s, %s", SDL_GetGPUDeviceDriver(gpu.device), window ? "window" : "no window (check only)");
    return 1;
}

// The flag is shared by all callers: after one failed upload, a later command buffer failure is
// not logged either. It is reset with the rest of the state.
static void report_once(const char* what) {
    if (gpu.reported) return;
    gpu.reported = 1;
    rt_log("gpu: %s: %s", what, SDL_GetError());
}

// Uploads the frame's video state and composes the picture into the target.
static void record_compose(SDL_GPUCommandBuffer* cmd, const GpuFrameInfo& info) {
    // Cycling lets SDL hand out fresh memory when an earlier frame still reads the old contents.
    // That is sound only because the whole buffer is rewritten here: four planes first, then the
    // text part from GPU_TEXT_OFFSET, zeroed when there is no text VRAM.
    uint8_t* up = (uint8_t*)SDL_MapGPUTransferBuffer(gpu.device, gpu.vram_upload, true);
    if (up) {
        memcpy(up, info.page_planes, 4 * VIDEO_PLANE_BYTES);
        if (info.text_vram)
            memcpy(up + GPU_TEXT_OFFSET, info.text_vram, GPU_VRAM_BYTES - GPU_TEXT_OFFSET);
        else
            memset(up + GPU_TEXT_OFFSET, 0, GPU_VRAM_BYTES - GPU_TEXT_OFFSET);
        SDL_UnmapGPUTransferBuffer(gpu.device, gpu.vram_upload);
    } else {
        report_once("upload");
    }
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTransferBufferLocation from = {gpu.vram_upload, 0};
    SDL_GPUBufferRegion to = {gpu.vram, 0, GPU_VRAM_BYTES};
    SDL_UploadToGPUBuffer(copy, &from, &to, true);
    // The font goes up only when the game changed a glyph (or a state was loaded).
    if (!gpu.font_uploaded || gpu.font_generation != info.font_generation) {
        uint8_t* f = (uint8_t*)SDL_MapGPUTransferBuffer(gpu.device, gpu.font_upload, true);
        if (f) {
            // Copies no more than both sides hold and zeroes the rest, so that a shorter image
            // leaves no undefined bytes in the cycled buffer.
            uint32_t n = info.font_size < gpu.font_bytes ? info.font_size : gpu.font_bytes;
            memcpy(f, info.font_image, n);
            if (n < gpu.font_bytes) memset(f + n, 0, gpu.font_bytes - n);
            SDL_UnmapGPUTransferBuffer(gpu.device, gpu.font_upload);
            SDL_GPUTransferBufferLocation ffrom = {gpu.font_upload, 0};
            SDL_GPUBufferRegion fto = {gpu.font, 0, gpu.font_bytes};
            SDL_UploadToGPUBuffer(copy, &ffrom, &fto, true);
            // Set only after the upload is recorded. If the mapping fails, flag and generation
            // stay as they were and the next frame tries again.
            gpu.font_uploaded = 1;
            gpu.font_generation = info.font_generation;
        } else {
            report_once("font upload");
        }
    }
    SDL_EndGPUCopyPass(copy);

    GpuComposeUniform u;
    for (int i = 0; i < 16; i++) {
        // Spreads 4-bit levels over 0 to 1: 15 * 17 = 255 gives 1.0, and 8 * 17 = 136 gives about
        // 0.533.
        for (int c = 0; c < 3; c++) u.palette[i][c] = (float)(info.palette_rgb[i][c] * 17) / 255.0f;
        u.palette[i][3] = 1.0f;
    }
    u.area1_start = info.area1_start;
    u.area2_start = info.area2_start;
    u.area1_lines = info.area1_lines;
    // Bit 0 is 400-line mode, bit 1 graphics, bit 2 text, and bits 3 to 6 the low four bits of the
    // text scroll. With all three on and a scroll of 5 the value is 7 + 40 = 47. The compose
    // shader has to unpack the same layout.
    u.flags = (info.lines_400 ? 1u : 0u) | (info.graphics_on ? 2u : 0u) | (info.text_on ? 4u : 0u) |
              (info.text_scroll & 0x0Fu) << 3;
    SDL_PushGPUFragmentUniformData(cmd, 0, &u, sizeof u);

    SDL_GPUColorTargetInfo ct = {};
    ct.texture = gpu.target;
    // The old picture is not needed, as the draw replaces it. This also permits the cycling below,
    // which may switch to a texture with undefined contents.
    ct.load_op = SDL_GPU_LOADOP_DONT_CARE;
    ct.store_op = SDL_GPU_STOREOP_STORE;
    ct.cycle = true;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &ct, 1, nullptr);
    SDL_BindGPUGraphicsPipeline(pass, gpu.compose);
    SDL_GPUBuffer* buffers[2] = {gpu.vram, gpu.font};
    SDL_BindGPUFragmentStorageBuffers(pass, 0, buffers, 2);
    // No vertex buffer is bound: the vertex shader has to produce the positions of the three
    // vertices itself.
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
    SDL_EndGPURenderPass(pass);
}

// Draws the composed picture letterboxed into a texture of w x h pixels of the
// present format: the window's swapchain texture, or a test's offscreen one.
static void record_present(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* texture, uint32_t w, uint32_t h) {
    GpuRect r = gpu_letterbox((float)w, (float)h, gpu.aspect);
    GpuPresentUniform u = {{r.x, r.y, r.w, r.h}, {(float)VIDEO_WIDTH, (float)VIDEO_HEIGHT, (float)gpu.filter, 0.0f}};
    SDL_PushGPUFragmentUniformData(cmd, 0, &u, sizeof u);
    SDL_GPUColorTargetInfo ct = {};
    ct.texture = texture;
    ct.clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
    // The clear covers the whole texture while the viewport limits the draw to the letterbox,
    // which is what makes the bars black.
    ct.load_op = SDL_GPU_LOADOP_CLEAR;
    ct.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &ct, 1, nullptr);
    SDL_BindGPUGraphicsPipeline(pass, gpu.present);
    SDL_GPUViewport vp = {r.x, r.y, r.w, r.h, 0.0f, 1.0f};
    SDL_SetGPUViewport(pass, &vp);
    SDL_GPUTextureSamplerBinding bind = {gpu.target, gpu.sampler};
    SDL_BindGPUFragmentSamplers(pass, 0, &bind, 1);
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
    SDL_EndGPURenderPass(pass);
}

static void record_download(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* texture, uint32_t w, uint32_t h,
                            SDL_GPUTransferBuffer* into) {
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureRegion region = {};
    region.texture = texture;
    region.w = w;
    region.h = h;
    region.d = 1;
    // Zero row and layer lengths mean tightly packed, so pixel (x, y) starts at byte 4 * (y * w +
    // x). Both readers index the data that way.
    SDL_GPUTextureTransferInfo dst = {into, 0, 0, 0};
    SDL_DownloadFromGPUTexture(copy, &region, &dst);
    SDL_EndGPUCopyPass(copy);
}

// Submits and waits until the GPU has finished.
static int submit_and_wait(SDL_GPUCommandBuffer* cmd) {
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    if (!fence) return 0;
    int ok = SDL_WaitForGPUFences(gpu.device, true, &fence, 1);
    SDL_ReleaseGPUFence(gpu.device, fence);
    return ok;
}

// Compares the downloaded picture with the CPU render of the same state.
static void compare_with_cpu() {
    // No cycling here: the mapping must show the very memory that the GPU has just filled.
    const uint8_t* g = (const uint8_t*)SDL_MapGPUTransferBuffer(gpu.device, gpu.download, false);
    if (!g) {
        rt_log("gpu check frame %ld: %s", gpu.frame_counter, SDL_GetError());
        return;
    }
    const uint8_t* c = &video_render_cpu_frame()->rgb[0][0][0];
    long differ = 0;
    int first = -1;
    // The GPU picture has 4 bytes a pixel and the CPU one 3, so the two are indexed apart and
    // alpha is ignored. The index of the first difference becomes a position for the log: 1285 in
    // a picture 640 wide is 5,2.
    for (int i = 0; i < VIDEO_WIDTH * VIDEO_HEIGHT; i++) {
        if (g[4 * i] != c[3 * i] || g[4 * i + 1] != c[3 * i + 1] || g[4 * i + 2] != c[3 * i + 2]) {
            if (first < 0) first = i;
            differ++;
        }
    }
    SDL_UnmapGPUTransferBuffer(gpu.device, gpu.download);
    if (differ)
        rt_log("gpu check frame %ld: %ld pixels differ (first at %d,%d)", gpu.frame_counter, differ,
               first % VIDEO_WIDTH, first / VIDEO_WIDTH);
    else
        rt_log("gpu check frame %ld: same as the CPU render", gpu.frame_counter);
}

void gpu_present_frame() {
    if (!gpu.device) return;
    // Counted before the test, so an interval of 60 checks frames 60, 120 and so on. A frame that
    // gets no command buffer is counted too.
    gpu.frame_counter++;
    int check = gpu.check_interval > 0 && gpu.frame_counter % gpu.check_interval == 0;
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu.device);
    if (!cmd) {
        report_once("command buffer");
        return;
    }
    GpuFrameInfo info;
    video_get_frame_info(&info);
    record_compose(cmd, info);
    // Has to follow record_compose, which draws the target, and reads the picture before filter
    // and scaling, so the comparison does not depend on the window.
    if (check) record_download(cmd, gpu.target, VIDEO_WIDTH, VIDEO_HEIGHT, gpu.download);
    if (gpu.window) {
        SDL_GPUTexture* swap = nullptr;
        uint32_t sw = 0, sh = 0;
        // SDL can succeed and still give no texture, as with a minimized window. The frame is then
        // not presented, but the command buffer is submitted all the same, so uploads and checks
        // go on.
        if (SDL_WaitAndAcquireGPUSwapchainTexture(cmd, gpu.window, &swap, &sw, &sh) && swap)
            record_present(cmd, swap, sw, sh);
    }
    if (!check) {
        SDL_SubmitGPUCommandBuffer(cmd);
        return;
    }
    if (!submit_and_wait(cmd)) {
        rt_log("gpu check frame %ld: %s", gpu.frame_counter, SDL_GetError());
        return;
    }
    compare_with_cpu();
}

// Shows what a window of w x h would display, without touching the window or the frame counter.
// Needs the present pipeline, so it returns 0 when gpu_init had no window. The caller's rgb must
// hold w * h * 3 bytes, and it is written only on success.
int gpu_read_presented(int w, int h, uint8_t* rgb) {
    if (!gpu.device || !gpu.present || w <= 0 || h <= 0) return 0;
    SDL_GPUTextureCreateInfo tex = {};
    tex.type = SDL_GPU_TEXTURETYPE_2D;
    tex.format = gpu.present_format;
    tex.usage = SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
    tex.width = (uint32_t)w;
    tex.height = (uint32_t)h;
    tex.layer_count_or_depth = 1;
    tex.num_levels = 1;
    SDL_GPUTexture* t = SDL_CreateGPUTexture(gpu.device, &tex);
    uint32_t bytes = (uint32_t)w * (uint32_t)h * 4;
    SDL_GPUTransferBuffer* down = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD, bytes);
    // With either resource missing no command buffer is acquired, so control falls through to the
    // releases at the end with ok still 0.
    SDL_GPUCommandBuffer* cmd = t && down ? SDL_AcquireGPUCommandBuffer(gpu.device) : nullptr;
    int ok = 0;
    if (cmd) {
        GpuFrameInfo info;
        video_get_frame_info(&info);
        record_compose(cmd, info);
        record_present(cmd, t, (uint32_t)w, (uint32_t)h);
        record_download(cmd, t, (uint32_t)w, (uint32_t)h, down);
        const uint8_t* p = submit_and_wait(cmd) ? (const uint8_t*)SDL_MapGPUTransferBuffer(gpu.device, down, false)
                                                : nullptr;
        if (p) {
            // The texture has the window's format, which may store blue first. Red then comes from
            // byte 2 and blue from byte 0, so the caller gets RGB order either way.
            int bgra = gpu.present_format == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM ||
                       gpu.present_format == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM_SRGB;
            for (uint32_t i = 0; i < (uint32_t)w * (uint32_t)h; i++) {
                rgb[3 * i] = p[4 * i + (bgra ? 2 : 0)];
                rgb[3 * i + 1] = p[4 * i + 1];
                rgb[3 * i + 2] = p[4 * i + (bgra ? 0 : 2)];
            }
            SDL_UnmapGPUTransferBuffer(gpu.device, down);
            ok = 1;
        }
    }
    if (down) SDL_ReleaseGPUTransferBuffer(gpu.device, down);
    if (t) SDL_ReleaseGPUTexture(gpu.device, t);
    return ok;
}
