// Fixture of the stage-title tests: fake pictures (a decoder that draws a
// picture of its own for each file into the VRAM planes or into the plane
// buffers), the stage tables naming them, no visual scene, and patterns to
// fill and read the graphics planes with.
#pragma once
#include <string.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"

// Byte (page, plane, offset) of the graphics VRAM.
static inline uint8_t& vram(int page, int plane, uint32_t off) {
    return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + off];
}

// A sparse pattern: a quarter of the bits set.
static inline uint8_t sparse(uint32_t seed, uint32_t i) {
    uint32_t x = (seed * 0x9E3779B1u) ^ (i * 0x85EBCA77u);
    x ^= x >> 13;
    x *= 0xC2B2AE3Du;
    x ^= x >> 16;
    return (uint8_t)(x & (x >> 8));
}

// Both pages, all four planes, as patterns of their own.
static inline void fill_vram(uint32_t seed) {
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t o = 0; o < VIDEO_PLANE_BYTES; o++)
                vram(page, plane, o) = (uint8_t)sparse(seed + 8 * page + plane, o);
}

// The picture files: each holds its number in its first byte, and the fake
// decoder draws picture n from it.
enum { PIC_PAGE0 = 1, PIC_PAGE1, PIC_LATE, PIC_OVERLAY, PIC_DISSOLVE, PIC_LATE_OVERLAY, PIC_LATE_DISSOLVE };
static const uint16_t NAME_OVERLAY = 0x3100, NAME_DISSOLVE = 0x310C, NAME_LATE_OVERLAY = 0x3118, NAME_LATE_DISSOLVE = 0x3124;

// Byte i of a picture on the screen (plane p) or in the buffers.
static inline uint8_t screen_byte(int pic, int plane, uint32_t i) { return sparse((uint32_t)(pic * 16 + plane), i); }
static inline uint8_t buffer_byte(int pic, uint32_t i) { return sparse((uint32_t)(pic * 16 + 9), i); }

struct JoStageTitleTest : JoMenusTest {
    struct Decode {
        int pic;
        bool buffered;
        int page;
    };
    std::vector<Decode> decodes;

    void SetUp() override {
        JoMenusTest::SetUp();
        kt_jo_quick_stage_titles = false;
        memset(video_vram.vram_bytes, 0, sizeof video_vram.vram_bytes);
        // No visual scene for any stage; picture slot 3 above the program.
        for (int s = 0; s < 10; s++) kt_poke8(*cpu, kt_lin(L, (uint16_t)(JO_VORADA_SCENE_TABLE + s)), 0xFF);
        set16(JO_SLOT_LOAD_AT + 12, 0);
        set16(JO_SLOT_LOAD_AT + 14, (uint16_t)(L + JO_OWN_PARAGRAPHS));
        const struct {
            uint16_t name;
            const char* file;
            int pic;
        } files[] = {
            {KT_JO_TITLE_PAGE0, "KTTTL0.MAG", PIC_PAGE0},
            {KT_JO_TITLE_PAGE1, "KTTTL1.MAG", PIC_PAGE1},
            {KT_JO_TITLE_LATE, "KTTTL2.MAG", PIC_LATE},
            {NAME_OVERLAY, "KTOVER.MAG", PIC_OVERLAY},
            {NAME_DISSOLVE, "KTDISS.MAG", PIC_DISSOLVE},
            {NAME_LATE_OVERLAY, "KTLOVER.MAG", PIC_LATE_OVERLAY},
            {NAME_LATE_DISSOLVE, "KTLDISS.MAG", PIC_LATE_DISSOLVE},
        };
        for (const auto& f : files) {
            put_name(f.name, f.file);
            KtBytes b = kt_pattern(0x30, (uint32_t)f.pic);
            b[0] = (uint8_t)f.pic;
            put_game_file(f.file, b);
        }
        for (int s = 0; s < 8; s++) {
            set16((uint16_t)(JO_STAGE_TITLE_OVERLAY_NAMES + 2 * s), NAME_OVERLAY);
            set16((uint16_t)(JO_STAGE_TITLE_DISSOLVE_NAMES + 2 * s), NAME_DISSOLVE);
        }
        for (int s = 0; s < 3; s++) {
            set16((uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * s), NAME_LATE_OVERLAY);
            set16((uint16_t)(JO_LATE_TITLE_DISSOLVE_NAMES + 2 * s), NAME_LATE_DISSOLVE);
        }
        // The fake decoder: the picture of the file's first byte onto the
        // page selected for drawing (AX = 0F00h), else into the buffers at BX.
        kt_jo_answer(0, [this](CpuState* c) {
            int pic = rt_read8(c, c->ds, c->dx);
            bool buffered = c->ax != 0x0F00;
            decodes.push_back(Decode{pic, buffered, video_vram.access_page});
            if (buffered) {
                EXPECT_EQ(c->ax, 0x0101);  // AH = the plane argument 1, AL = 1
                for (uint32_t i = 0; i < 0xFA00; i++) rt_write8(c, c->bx, (uint16_t)i, buffer_byte(pic, i));
            } else {
                for (int plane = 0; plane < 4; plane++)
                    for (uint32_t i = 0; i < 0x7D00; i++)
                        vram(video_vram.access_page, plane, i) = screen_byte(pic, plane, i);
            }
            kt_jo_retf(c);
        });
    }
    void scroll_ends(uint16_t v) {
        for (int s = 0; s < 8; s++) set16((uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * s), v);
    }
};
