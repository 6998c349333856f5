// Shared set-up of the video tests: a machine with its memory and the video
// part in its start-up state, plus helpers for ports and plane bytes.
#pragma once
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/pc98/video.h"
#include "tests/support/kt.h"

// Puts every video record back to its start-up state, with the memory of m
// kept for the text layer and no font loaded.
inline void kv_reset_video(KtMachine& m) {
    kt_setenv("KESTO_FONT_ROM", "");
    kt_setenv("KESTO_DUMP_EVERY", nullptr);
    kt_setenv("KESTO_DUMP_DIR", nullptr);
    kt_setenv("KESTO_TRACE_SCROLL", nullptr);
    memset(&video_vram, 0, sizeof video_vram);
    video_grcg = Grcg{};
    video_egc = Egc{};
    video_gdc = GraphicsGdc{};
    video_flags = VideoFlags{1, 1, 1};
    video_palette = AnalogPalette{};
    memset(&video_kanji, 0, sizeof video_kanji);
    video_init(m.cpu.mem);
}

struct VideoTest : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        kv_reset_video(m);
    }
};

inline void kv_out(uint16_t port, uint8_t v) { ASSERT_TRUE(video_port_out(port, v)) << std::hex << port; }
// A word OUT: the low byte to the port, then the high byte to the next one.
inline void kv_out16(uint16_t port, uint16_t v) {
    kv_out(port, (uint8_t)v);
    kv_out((uint16_t)(port + 1), (uint8_t)(v >> 8));
}

// The EGC's registers as a program sets them: the mask first, while no
// colour is the source (it takes a value only then), then the planes
// (4A0h), the read and source setting, the mode, the foreground and
// background colours, the bit address and the length.
inline void kv_egc_registers(uint16_t mask, uint16_t planes, uint16_t read, uint16_t mode, uint16_t fg,
                             uint16_t bg, uint16_t bitaddr, uint16_t length) {
    kv_out16(0x4A2, 0);
    kv_out16(0x4A8, mask);
    kv_out16(0x4A0, planes);
    kv_out16(0x4A2, read);
    kv_out16(0x4A4, mode);
    kv_out16(0x4A6, fg);
    kv_out16(0x4AA, bg);
    kv_out16(0x4AC, bitaddr);
    kv_out16(0x4AE, length);
}

inline uint8_t& kv_plane(int page, int plane, uint32_t offset) {
    return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + (offset & 0x7FFF)];
}

// Window address of a plane offset.
inline uint32_t kv_window(int plane, uint32_t offset) {
    static const uint32_t base[4] = {0xA8000, 0xB0000, 0xB8000, 0xE0000};
    return base[plane] + offset;
}

// Deterministic pseudo-random numbers for the tables of cases.
struct KvRandom {
    uint64_t s;
    explicit KvRandom(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (uint32_t)(s >> 16);
    }
    uint8_t byte() { return (uint8_t)next(); }
    uint16_t word() { return (uint16_t)next(); }
};

inline void kv_fill_random(int page, uint64_t seed) {
    KvRandom r(seed);
    for (int i = 0; i < VIDEO_PAGE_BYTES; i++) video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + i] = r.byte();
}

// The synthetic font ROM of the tests: every byte a function of its index.
inline uint8_t kv_font_byte(uint32_t i) { return (uint8_t)((i * 37u) ^ (i >> 7) ^ 0x5Au); }
inline std::vector<uint8_t> kv_font_image(size_t size = VIDEO_FONT_SIZE) {
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; i++) v[i] = kv_font_byte((uint32_t)i);
    return v;
}
inline std::string kv_write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = kt_temp_dir() + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}
