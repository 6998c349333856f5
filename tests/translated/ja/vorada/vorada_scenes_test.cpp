// The scene entries and their sequence, the scroll scene with the gliding
// cel and the two rolls, run with the fake main program on the host side.
// Each scene's script calls a plain routine of the image that notes what it
// saw (vorada_note_routine.h).
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <functional>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "tests/translated/ja/vorada/vorada_note_routine.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace vorada_scenes_test {

namespace {

// Register words of KtRegs (CpuState order).
enum { R_AX = 0, R_BX = 1, R_CX = 2, R_DX = 3, R_SI = 4, R_DI = 5, R_BP = 6, R_DS = 9, R_ES = 10 };

struct VoradaScenes : KtVoradaHostTest {
    static constexpr uint16_t cel_seg = free_seg + 0x1000;

    void SetUp() override {
        KtVoradaHostTest::SetUp();
        vorada_note_routine(image, {0x0632, 0x1462, 0x1800, 0x1A0D, 0x1E30, 0x2230, 0x2940});
    }
    // The overlay entered as a routine of a running scene: the host link set
    // (picture buffer 3000h, cel buffer 4000h), DS = ES = CS, the display set
    // up.
    void enter_routine_setup() {
        if (HasFailure()) return;
        link();
        ASSERT_TRUE(call(vorada_3231));
    }
    // A scene's frame above the routine's stack, as the entry leaves it, for
    // the way out through the exit.
    static constexpr uint16_t frame_sp = 0x0F40;
    void scene_frame() {
        const uint16_t words[12] = {0x0A0A, 0x0B0B, 0x0D1, 0x0D2, 0x0D3, 0x0D4, 0x0D5, 0x0D6, 0x0D7, 0x0D8, 0xBEEF, 0x1234};
        for (int i = 0; i < 12; i++) kt_poke16(*cpu, kt_lin(cpu->ss, (uint16_t)(frame_sp + 2 * i)), words[i]);
        put_word(VORADA_HOST_SS, cpu->ss);
        put_word(VORADA_HOST_SP, frame_sp);
    }
};

// ---------------------------------------------------------------------------
// The scene sequence.

// Every scene, entered as the main program does: the script run with the
// registers of its start, after the display set-up, the picture table
// cleared and service 72; the closing wait of 300 frames with a skip test
// each (none in scene 6, which also turns the skip off); the exit's
// services; back at the host with its stack and registers, the vector and
// mask as before, the text controller reset, the palette black.
TEST_F(VoradaScenes, EverySceneRunsTheSequence) {
    const uint16_t scripts[7] = {0x0632, 0x1462, 0x1800, 0x1A0D, 0x1E30, 0x2230, 0x2940};
    for (uint16_t i = 0; i < 10; i++) kt_image_put(image, (uint16_t)(VORADA_PICTURE_TABLE + 2 * i), {0xAB, 0xCD});
    kt_image_put(image, VORADA_TEXT_DELAYS, {1, 0, 2, 0, 3, 0, 4, 0});
    kt_image_put(image, VORADA_SKIP_ENABLED, {1});
    kt_image_put(image, VORADA_PALETTE, std::vector<uint8_t>(48, 0x0F));
    pc98_out8(cpu, 0x02, 0xBD);  // IRQ 2 masked, as the main program leaves it
    for (int scene = 0; scene < 7; scene++) {
        SCOPED_TRACE(scene);
        host.calls.clear();
        story.pcm = {{(uint8_t)(scene == 3 ? 0x00 : 0x50 + scene), false}};
        story.pcm_at = 0;
        kt_host_put_overlay(cpu, image, &vorada_module);
        uint32_t vector = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;
        uint8_t mask = pc98_pic.master_mask;
        pc98_out8(cpu, 0x76, 0x05);  // the smooth scroll raised
        cpu->cx = 0x1111;
        cpu->dx = 0x2222;
        cpu->bp = 0x3333;
        int32_t frame0 = pc98_frame_counter();
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, scene, free_seg, 0x0021, map_seg));
        int32_t frames = pc98_frame_counter() - frame0;
        // Back at the host: ES' and DI's remainder, the rest as passed.
        const KtRegs& a = host.after;
        EXPECT_EQ(a.w[R_AX], host.load);
        EXPECT_EQ(a.w[R_CX], 0x1111);
        EXPECT_EQ(a.w[R_DX], 0x2222);
        EXPECT_EQ(a.w[R_BX], map_seg);
        EXPECT_EQ(a.w[R_BP], 0x3333);
        EXPECT_EQ(a.w[R_SI], KT_HOST_STORY_DISPATCH);
        EXPECT_EQ(a.w[R_DI], 0x0000);  // (21h + 0Fh) AND 0Fh
        EXPECT_EQ(a.w[R_ES], free_seg + 3);  // ES'
        EXPECT_EQ(a.w[R_DS], host.load);
        // The frame saved for the exit: ES', DS, the PUSHA block, the return.
        EXPECT_EQ(word_at(VORADA_HOST_SS), host.stack_seg);
        uint16_t sp = word_at(VORADA_HOST_SP);
        auto stack = [&](int i) { return kt_peek16(*cpu, kt_lin(host.stack_seg, (uint16_t)(sp + 2 * i))); };
        EXPECT_EQ(stack(0), free_seg + 3);
        EXPECT_EQ(stack(1), host.load);
        EXPECT_EQ(stack(2), 0x0000);     // DI after the link
        EXPECT_EQ(stack(3), KT_HOST_STORY_DISPATCH);
        EXPECT_EQ(stack(9), host.load);  // AX
        EXPECT_EQ(stack(10), 0x1170);    // the host's far return
        EXPECT_EQ(stack(11), host.load);
        // Service 72 once, with CX = FFFFh and DS = ES = DX = CS; its CL kept.
        std::vector<KtHostCall> pcm = kt_host_calls_of(72, true);
        ASSERT_EQ(pcm.size(), 1u);
        EXPECT_EQ(pcm[0].regs.w[R_CX], 0xFFFF);
        EXPECT_EQ(pcm[0].regs.w[R_DX], host.overlay);
        EXPECT_EQ(pcm[0].regs.w[R_DS], host.overlay);
        EXPECT_EQ(pcm[0].regs.w[R_ES], host.overlay);
        EXPECT_EQ(byte_at(VORADA_PCM_FLAG), scene == 3 ? 0x00 : 0x50 + scene);
        // The script run from its start (the call its first item), with the
        // pen at 0 and the first tile colour 0Fh.
        EXPECT_EQ(word_at(STAND_TEXT_CALLS), 1);
        EXPECT_EQ(word_at(STAND_TEXT_SI), scripts[scene] + 3);
        EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), 0x0F);
        EXPECT_EQ(word_at(STAND_TEXT_DI), 0x0000);
        EXPECT_EQ(word_at(STAND_TEXT_DS), host.overlay);
        EXPECT_EQ(word_at(STAND_TEXT_ES), host.overlay);
        EXPECT_EQ(word_at(VORADA_PICTURE_FREE), free_seg + 3);
        for (uint16_t i = 0; i < 10; i++) EXPECT_EQ(word_at((uint16_t)(VORADA_PICTURE_TABLE + 2 * i)), 0) << i;
        // The display as set up: page 0 shown, page 1 drawn.
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_vram.access_page, 1);
        // As the exit leaves the machine: the vector and mask as before the
        // scene (scene 6 had hooked the vsync), the smooth scroll at 0, the
        // palette black after its fade of 64 frames.
        EXPECT_EQ(kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16, vector);
        EXPECT_EQ(pc98_pic.master_mask, mask);
        EXPECT_EQ(video_text_scroll(), 0u);
        for (int i = 0; i < 16; i++) EXPECT_EQ(video_palette.palette_rgb[i][1], 0) << i;
        EXPECT_EQ(word_at(VORADA_TOP_OFFSET), 0);
        if (scene < 6) {
            // The interpreter's skip test after the script's one item, then
            // the closing wait's 300.
            EXPECT_EQ(kt_host_calls_of(60, true).size(), 1u + 300u);
            EXPECT_GE(frames, 300 + 64);
            EXPECT_LE(frames, 300 + 64 + 4);
            EXPECT_EQ(word_at(STAND_TEXT_VECTOR + 2), vector >> 16);
            EXPECT_EQ(byte_at(VORADA_NO_CLOSING_WAIT), 0);
            EXPECT_EQ(word_at(VORADA_TEXT_DELAYS), 1);
        } else {
            EXPECT_EQ(kt_host_calls_of(60, true).size(), 0u);
            EXPECT_LE(frames, 64 + 4);
            EXPECT_EQ(byte_at(VORADA_SKIP_ENABLED), 0);
            EXPECT_EQ(byte_at(VORADA_NO_CLOSING_WAIT), 1);
            const uint16_t delays[4] = {10, 12, 40, 80};
            for (int i = 0; i < 4; i++) EXPECT_EQ(word_at((uint16_t)(VORADA_TEXT_DELAYS + 2 * i)), delays[i]) << i;
            EXPECT_EQ(word_at(STAND_TEXT_VECTOR), 0x3148);  // the overlay's handler during the script
            EXPECT_EQ(word_at(STAND_TEXT_VECTOR + 2), host.overlay);
        }
        std::vector<uint16_t> numbers = kt_host_numbers(true);
        numbers.erase(std::remove(numbers.begin(), numbers.end(), 60), numbers.end());
        EXPECT_EQ(numbers, (std::vector<uint16_t>{72, 19, 20}));
    }
}

// The closing wait ends at the first skip the host reports (bit 4 or 5 of
// DX; the first answer goes to the skip test after the script's item),
// straight through the exit; with the file's skip byte 0 it runs its
// 300 frames whatever the host answers; the file's 013Fh set leaves it out.
TEST_F(VoradaScenes, ClosingWaitEndsOnASkip) {
    struct Case {
        const char* name;
        uint8_t skip_enabled, no_wait;
        uint16_t dx;
        int wait_frames, host_60_calls;
    };
    const Case cases[] = {
        {"bit 4 at the wait's fourth test", 1, 0, 0x0010, 3, 5},
        {"bit 5 at the wait's fourth test", 1, 0, 0x0020, 3, 5},
        {"other bits are no skip", 1, 0, 0x00CF, 300, 301},
        {"skip byte clear", 0, 0, 0x0030, 300, 0},
        {"no closing wait", 1, 1, 0x0030, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        story.skip_dx = {0, 0, 0, 0, c.dx};
        story.skip_at = 0;
        kt_image_put(image, VORADA_SKIP_ENABLED, {c.skip_enabled});
        kt_image_put(image, VORADA_NO_CLOSING_WAIT, {c.no_wait});
        kt_host_put_overlay(cpu, image, &vorada_module);
        int32_t frame0 = pc98_frame_counter();
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 2, free_seg, 0, map_seg));
        int32_t frames = pc98_frame_counter() - frame0;
        EXPECT_EQ(kt_host_calls_of(60, true).size(), (size_t)c.host_60_calls);
        EXPECT_EQ(kt_host_calls_of(20, true).size(), 1u);  // the exit's
        // The wait's frames, then the exit's fade of 64.
        EXPECT_GE(frames, c.wait_frames + 64);
        EXPECT_LE(frames, c.wait_frames + 64 + 4);
    }
}

// Entered inside the sequence with the registers they find: at 010Eh the
// service 72 call and what follows; at 013Ch the exit at once.
TEST_F(VoradaScenes, InnerEntriesOfTheSequence) {
    kt_image_put(image, VORADA_NO_CLOSING_WAIT, {1});
    vorada_note_routine(image, {0x1234});
    enter_routine_setup();
    scene_frame();
    story.pcm = {{0x77, false}};
    cpu->si = 0x1234;
    EXPECT_FALSE(call(vorada_010e));
    EXPECT_EQ(byte_at(VORADA_PCM_FLAG), 0x77);
    EXPECT_EQ(word_at(STAND_TEXT_SI), 0x1234 + 3);
    EXPECT_EQ(kt_host_calls_of(20, true).size(), 1u);
    EXPECT_EQ(cpu->ds, 0x0B0B);  // the frame's
    EXPECT_EQ(cpu->ax, 0x0D8);
    enter_routine_setup();
    scene_frame();
    EXPECT_FALSE(call(vorada_013c));
    EXPECT_EQ(word_at(STAND_TEXT_CALLS), 0);
    EXPECT_EQ(kt_host_calls_of(20, true).size(), 2u);
}


// ---------------------------------------------------------------------------
// The scroll scene with the gliding cel, against a model of the pages written
// from the scene's description: picture 4 (byte columns 20-59, lines 0-63)
// drawn by service 58 with a palette of 15s, so that green of colour 1 shows
// the level (15 + level); two cels of 4 x 146 lines of 8 bytes.

uint8_t cel_byte(int cel, int plane, int line, int col) {
    return (uint8_t)(1 + cel * 0x80 + plane * 0x1F + line * 7 + col * 3);
}
uint8_t pic_byte(int plane, int line, int col) { return (uint8_t)(0x40 + plane * 0x21 + line * 5 + col * 11); }

struct VoradaSpriteScroll : VoradaScenes {
    // The middle column (byte columns 36-43) of each page, by page line.
    uint8_t mid[2][4][400][8];
    int draw = 0, shown = 1;  // the model's pages in the frame loop
    bool cel_on = false;
    int cel_line = 0, cel_left = 0;
    int frames = 0;           // skip tests seen
    int skip_at = -1;         // the skip test that reports a key
    std::vector<int> levels;  // green of colour 1 minus 15 at each skip test
    bool bands_checked = false;

    void SetUp() override {
        VoradaScenes::SetUp();
        kt_image_put(image, VORADA_SKIP_ENABLED, {1});
        host.story[58] = [](CpuState* c) {
            uint8_t* page = video_vram.vram_bytes + (size_t)video_vram.access_page * VIDEO_PAGE_BYTES;
            for (int y = 0; y < 64; y++)
                for (int col = 20; col < 60; col++)
                    for (int p = 0; p < 4; p++) page[p * VIDEO_PLANE_BYTES + y * 80 + col] = pic_byte(p, y, col);
            for (int i = 0; i < 48; i++) rt_write8(c, c->es, (uint16_t)(c->di + i), 0x0F);
        };
        host.story[60] = [this](CpuState* c) { frame_check(c); };
        enter_routine_setup();
        // Picture 4 (its data is the fake service's own) and the cel file.
        put_word(VORADA_PICTURE_TABLE + 8, 0x3456);
        kt_poke16(*cpu, kt_lin(cel_seg, 0), 0x0010);
        kt_poke16(*cpu, kt_lin(cel_seg, 2), 0x2000);
        const uint16_t at[2] = {0x0016, 0x2006};
        for (int cel = 0; cel < 2; cel++)
            for (int p = 0; p < 4; p++)
                for (int y = 0; y < 146; y++)
                    for (int col = 0; col < 8; col++)
                        kt_poke8(*cpu, kt_lin(cel_seg, (uint16_t)(at[cel] + p * 1168 + y * 8 + col)), cel_byte(cel, p, y, col));
        // The model after the set-up: the picture on the drawing page (1),
        // the page shown once the set-up flips; the middle column is not
        // copied to the other page.
        memset(mid, 0, sizeof mid);
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < 64; y++)
                for (int col = 0; col < 8; col++) mid[1][p][y][col] = pic_byte(p, y, 36 + col);
    }

    // One frame of the model, up to the flip.
    void model_frame(int k) {
        int top_before = (k * 8) % 400;  // in lines
        if (cel_on)
            for (int i = 0; i < 16; i++) {
                int line = ((top_before - 8 + i) % 400 + 400) % 400;
                for (int p = 0; p < 4; p++) memset(mid[draw][p][line], 0, 8);
            }
        int top = (top_before + 8) % 400;
        if (k == 150) {
            cel_on = true;
            cel_left = 546;
            cel_line = -146;
        }
        if (cel_on) {
            int cel = (k & 4) ? 1 : 0;
            for (int r = 0; r < 146; r++) {
                int y = cel_line + r;
                if (y < 0 || y >= 400) continue;
                for (int p = 0; p < 4; p++)
                    for (int col = 0; col < 8; col++) mid[draw][p][(y + top) % 400][col] = cel_byte(cel, p, r, col);
            }
            cel_line++;
            if (--cel_left == 0) cel_on = false;
        }
        std::swap(draw, shown);
    }

    void frame_check(CpuState* c) {
        int k = frames++;
        model_frame(k);
        levels.push_back(video_palette.palette_rgb[1][1] - 15);
        int top = ((k + 1) * 8) % 400;
        if (!HasFailure()) {
            EXPECT_EQ(video_vram.display_page, shown) << "frame " << k;
            EXPECT_EQ(kt_peek16(*c, kt_lin(host.overlay, VORADA_TOP_OFFSET)), top * 80) << "frame " << k;
            const uint8_t* page = video_vram.vram_bytes + (size_t)video_vram.display_page * VIDEO_PAGE_BYTES;
            for (int p = 0; p < 4 && !HasFailure(); p++)
                for (int y = 0; y < 400 && !HasFailure(); y++)
                    for (int col = 0; col < 8; col++)
                        ASSERT_EQ(page[p * VIDEO_PLANE_BYTES + y * 80 + 36 + col], mid[shown][p][y][col])
                            << "frame " << k << " plane " << p << " page line " << y << " column " << 36 + col;
            // The cel's last line at screen line 0 in frame 151, its first at
            // line 399 in frame 695 (both frames show cel 1: bit 2 set).
            if (k == 151) {
                EXPECT_EQ(page[(top * 80) + 36], cel_byte(1, 0, 145, 0));
            }
            if (k == 695) {
                EXPECT_EQ(page[((top + 399) % 400) * 80 + 36], cel_byte(1, 0, 0, 0));
            }
        }
        if (k == 0) {
            // The side bands tiled down both pages: line y holds line y mod 64.
            bands_checked = true;
            for (int pg = 0; pg < 2; pg++) {
                const uint8_t* page = video_vram.vram_bytes + (size_t)pg * VIDEO_PAGE_BYTES;
                for (int p = 0; p < 4; p++)
                    for (int y = 0; y < 400; y++)
                        for (int col : {20, 27, 35, 44, 51, 59})
                            ASSERT_EQ(page[p * VIDEO_PLANE_BYTES + y * 80 + col], pic_byte(p, y % 64, col))
                                << "page " << pg << " plane " << p << " line " << y << " column " << col;
            }
        }
        c->dx = (k == skip_at) ? 0x0010 : 0;
    }
};

TEST_F(VoradaSpriteScroll, FramesAgainstTheModel) {
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666,
    cpu->bp = 0x7777;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_0140));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_TRUE(bands_checked);
    // 764 frames with a skip test; frame 764 returns after its palette.
    EXPECT_EQ(frames, 764);
    ASSERT_EQ(levels.size(), 764u);
    for (int k = 0; k < 764; k++) {
        int want = k <= 60 ? -15 + k / 4 : k < 704 ? 0 : -((k - 704) / 4);
        ASSERT_EQ(levels[k], want) << "frame " << k;
    }
    EXPECT_EQ(video_palette.palette_rgb[1][1], 0);  // F1h set last
    // Picture 4 drawn once, with the registers of the call.
    std::vector<KtHostCall> draws = kt_host_calls_of(58, true);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].regs.w[R_DS], 0x3456);
    EXPECT_EQ(draws[0].regs.w[R_DX], 0x0000);
    EXPECT_EQ(draws[0].regs.w[R_CX], 0x0F00);
    EXPECT_EQ(draws[0].regs.w[R_BX], 0x0008);
    EXPECT_EQ(draws[0].regs.w[R_ES], host.overlay);
    EXPECT_EQ(draws[0].regs.w[R_DI], VORADA_PALETTE);
    // Both pages cleared, the scroll at its origin.
    for (size_t i = 0; i < 2 * VIDEO_PAGE_BYTES; i++)
        if ((i % VIDEO_PAGE_BYTES) % VIDEO_PLANE_BYTES < 32000) {
            ASSERT_EQ(video_vram.vram_bytes[i], 0) << i;
        }
    EXPECT_EQ(word_at(VORADA_TOP_OFFSET), 0);
}

// A key at frame 200 ends the scene there, through the exit.
TEST_F(VoradaSpriteScroll, KeyEndsTheScene) {
    skip_at = 200;
    scene_frame();
    EXPECT_FALSE(call(vorada_0140));
    EXPECT_EQ(frames, 201);
    EXPECT_EQ(kt_host_calls_of(20, true).size(), 1u);  // the exit's
    EXPECT_EQ(cpu->ds, 0x0B0B);
    EXPECT_EQ(cpu->ax, 0x0D8);
    EXPECT_EQ(cpu->sp, frame_sp + 24);
}


// The entries of the scene's end, each with the stack as the routine has it
// there: 0300h clears both pages to the colour in CL (5 here: planes 0 and
// 2 set) and resets the scroll, then pops ES, DS and the eight registers; 0303h leaves the pages; 0308h pops the registers only;
// 0309h only returns.
TEST_F(VoradaSpriteScroll, EndEntries) {
    struct Case {
        uint16_t at;
        TranslatedFn fn;
        bool clears, pops_segments, pops_registers;
    };
    const Case cases[] = {
        {0x0300, vorada_0300, true, true, true},
        {0x0303, vorada_0303, false, true, true},
        {0x0308, vorada_0308, false, false, true},
        {0x0309, vorada_0309, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        memset(video_vram.vram_bytes, 0x5A, 2 * VIDEO_PAGE_BYTES);
        put_word(VORADA_TOP_OFFSET, 640);
        const uint16_t regs[8] = {0x0D1, 0x0D2, 0x0D3, 0x0D4, 0x0D5, 0x0D6, 0x0D7, 0x0D8};  // DI ... AX
        cpu->sp = 0x0F00;
        rt_push16(cpu, 0xBEEF);
        if (c.pops_registers)
            for (int i = 7; i >= 0; i--) rt_push16(cpu, regs[i]);
        if (c.pops_segments) {
            rt_push16(cpu, 0x0B0B);
            rt_push16(cpu, 0x0A0A);
        }
        cpu->ax = cpu->bx = cpu->dx = cpu->si = cpu->di = cpu->bp = 0x7777;
        rt_set_cl(cpu, 0x05);
        uint16_t ds = cpu->ds, es = cpu->es;
        rt_call(cpu, c.fn);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        EXPECT_EQ(cpu->sp, 0x0F00);
        EXPECT_EQ(cpu->ds, c.pops_segments ? 0x0B0B : ds);
        EXPECT_EQ(cpu->es, c.pops_segments ? 0x0A0A : es);
        EXPECT_EQ(cpu->di, c.pops_registers ? 0x0D1 : 0x7777);
        EXPECT_EQ(cpu->ax, c.pops_registers ? 0x0D8 : 0x7777);
        EXPECT_EQ(video_vram.vram_bytes[100], c.clears ? 0xFF : 0x5A);
        EXPECT_EQ(video_vram.vram_bytes[VIDEO_PAGE_BYTES + 2 * VIDEO_PLANE_BYTES + 100], c.clears ? 0xFF : 0x5A);
        EXPECT_EQ(video_vram.vram_bytes[VIDEO_PAGE_BYTES + 3 * VIDEO_PLANE_BYTES + 31999], c.clears ? 0x00 : 0x5A);
        EXPECT_EQ(word_at(VORADA_TOP_OFFSET), c.at <= 0x0303 ? 0 : 640);
    }
}

// ---------------------------------------------------------------------------
// The two rolls in a scene-6 set-up: the vsync hook installed, a palette of
// 15s (green of colour 1 shows 15 + the level).

struct VoradaRolls : VoradaScenes {
    struct Step {
        uint16_t count;  // the vsync count
        int green;       // green of colour 1
        int32_t frame;
        uint8_t skip_enabled;
    };
    std::vector<Step> steps;  // at every skip test that asks the host
    std::function<void(CpuState*)> at_skip;

    void SetUp() override {
        VoradaScenes::SetUp();
        std::vector<uint8_t> fifteen(48, 0x0F);
        kt_image_put(image, VORADA_PALETTE, fifteen);
        kt_image_put(image, VORADA_VSYNC_COUNT, {0x34, 0x12});
        host.story[60] = [this](CpuState* c) {
            steps.push_back({kt_peek16(*c, kt_lin(host.overlay, VORADA_VSYNC_COUNT)), video_palette.palette_rgb[1][1],
                             pc98_frame_counter(), kt_peek8(*c, kt_lin(host.overlay, VORADA_SKIP_ENABLED))});
            if (at_skip) at_skip(c);
            const uint16_t* dx = story.skip_dx.empty() ? nullptr : &story.skip_dx[std::min(story.skip_at, story.skip_dx.size() - 1)];
            story.skip_at++;
            c->dx = dx ? *dx : 0;
        };
    }
    void hooked(uint8_t skip_enabled) {
        kt_image_put(image, VORADA_SKIP_ENABLED, {skip_enabled});
        enter_routine_setup();
        ASSERT_TRUE(call(vorada_30da));
    }
};

// The text roll: dimmed to F8h (nine settings, four frames each), the first
// text rolled, the second once 5120 syncs have passed since the hook (at
// once when they have), then dimmed to F1h.
TEST_F(VoradaRolls, TextRoll) {
    struct Case {
        const char* name;
        uint16_t count_after_hook;  // the count set right after the hook, or FFFFh to leave it
        bool waits;
    };
    const Case cases[] = {{"5120 syncs ahead", 0xFFFF, true}, {"5120 syncs passed", 6000, false}};
    kt_image_put(image, VORADA_TEXT_ROLL_FIRST, {'A', 0x0D, 0x00});
    kt_image_put(image, VORADA_TEXT_ROLL_SECOND, {'B', 0x0D, 0x00});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        hooked(1);
        if (c.count_after_hook != 0xFFFF) put_word(VORADA_VSYNC_COUNT, c.count_after_hook);
        // The text plane marked: the reset fills it with spaces of E1h.
        for (int row = 0; row < 26; row++) {
            kt_poke16(*cpu, kt_lin(0xA000, (uint16_t)(row * 160)), 0x3041);
            kt_poke8(*cpu, kt_lin(0xA000, (uint16_t)(0x2000 + row * 160)), 0x00);
        }
        int32_t frame0 = pc98_frame_counter();
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_03ca));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        for (int row = 0; row < 23; row++) {
            EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, (uint16_t)(row * 160))), 0x0020) << row;
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(0xA000, (uint16_t)(0x2000 + row * 160))), 0xE1) << row;
        }
        // 15 steps a line, one line a text.
        ASSERT_EQ(steps.size(), 30u);
        EXPECT_GE(steps[0].frame - frame0, 36);
        EXPECT_LE(steps[0].frame - frame0, 40);
        for (const Step& st : steps) EXPECT_EQ(st.green, 15 - 8);
        if (c.waits) {
            EXPECT_LT(steps[14].count, 5120);
            EXPECT_GE(steps[15].count, 5120);
            EXPECT_LE(steps[15].count, 5124);
        } else {
            EXPECT_LE(steps[15].frame - steps[14].frame, 4);
        }
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, 23 * 160)), 'A');  // both texts rolled up
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, 24 * 160)), 'B');
        EXPECT_EQ(video_palette.palette_rgb[1][1], 0);
        EXPECT_EQ(video_palette.palette_rgb[15][0], 0);
        ASSERT_TRUE(call(vorada_3122));  // the hook off again, as the exit takes it
    }
}

// The picture on the drawing page: a pattern per plane, line and column.
uint8_t roll_src(int plane, int line, int col) { return (uint8_t)(plane * 0x40 + line * 3 + col * 7 + (line >> 6) + 1); }

// The plane roll: the shown page cleared, 3200 lines one per three syncs,
// each the next 40 bytes of the eight strips (plane 0-3, left then right
// half) in plane 0 of the shown page at byte columns 20-59 of its bottom
// line; then the key wait with the skip set, the palette darkest and the
// display set up again.
TEST_F(VoradaRolls, PlaneRoll) {
    hooked(0);
    uint8_t* shown = video_vram.vram_bytes;
    uint8_t* drawn = video_vram.vram_bytes + VIDEO_PAGE_BYTES;
    for (int p = 0; p < 4; p++)
        for (int y = 0; y < 400; y++)
            for (int col = 0; col < 80; col++) {
                drawn[p * VIDEO_PLANE_BYTES + y * 80 + col] = roll_src(p, y, col);
                shown[p * VIDEO_PLANE_BYTES + y * 80 + col] = 0x5A;
            }
    story.skip_dx = {0x00, 0x00, 0x10};
    bool looked = false;
    at_skip = [&](CpuState* c) {
        if (looked) return;
        looked = true;
        // The last 400 lines are on the screen: the eighth strip (plane 3's
        // right half), line j at page line j with the scroll back at 0.
        EXPECT_EQ(kt_peek16(*c, kt_lin(host.overlay, VORADA_TOP_OFFSET)), 0);
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_palette.palette_rgb[1][1], 15);
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < 400; y++)
                for (int col = 0; col < 80; col++) {
                    uint8_t want = (p == 0 && col >= 20 && col < 60) ? roll_src(3, y, col + 20) : 0;
                    ASSERT_EQ(shown[p * VIDEO_PLANE_BYTES + y * 80 + col], want)
                        << "plane " << p << " line " << y << " column " << col;
                }
    };
    int32_t frame0 = pc98_frame_counter();
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_0406));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_TRUE(looked);
    // No skip test during the roll: the three of the final wait only.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].skip_enabled, 1);
    EXPECT_GE(steps[0].frame - frame0, 3 * 3200);
    EXPECT_LE(steps[0].frame - frame0, 3 * 3200 + 4);
    EXPECT_EQ(steps[2].frame, steps[0].frame);  // no frame wait in the key wait
    EXPECT_EQ(word_at(VORADA_ROLL_PLANE), 0xE800);
    EXPECT_EQ(word_at(VORADA_ROLL_LINES), 0);
    EXPECT_EQ(video_palette.palette_rgb[1][1], 0);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    for (size_t i = 0; i < 2 * VIDEO_PAGE_BYTES; i++)
        if ((i % VIDEO_PAGE_BYTES) % VIDEO_PLANE_BYTES < 32000) {
            ASSERT_EQ(video_vram.vram_bytes[i], 0) << i;
        }
}

// The source of each of the 3200 lines, step by step from the roll's start
// values: strip s = n / 400 is plane s / 2's left (even s) or right half.
TEST_F(VoradaRolls, PlaneRollAdvance) {
    enter_routine_setup();
    put_word(VORADA_ROLL_LINES, 3200);
    put_word(VORADA_ROLL_PLANE, 0xA800);
    put_word(VORADA_ROLL_SOURCE, 0);
    put_word(VORADA_ROLL_HALF_LINES, 400);
    put_byte(VORADA_ROLL_LEFT_HALF, 1);
    const uint16_t segs[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    for (int n = 0; n < 3200; n++) {
        int strip = n / 400;
        ASSERT_EQ(word_at(VORADA_ROLL_PLANE), segs[strip / 2]) << "line " << n;
        ASSERT_EQ(word_at(VORADA_ROLL_SOURCE), (strip % 2) * 40 + (n % 400) * 80) << "line " << n;
        ASSERT_EQ(byte_at(VORADA_ROLL_LEFT_HALF), strip % 2 == 0 ? 1 : 0) << "line " << n;
        cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->si = 0x5555;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_04d6));
        KtRegs after = kt_regs(*cpu);
        after.w[R_AX] = before.w[R_AX];
        ASSERT_EQ(kt_vorada_changed(before, after), "");
    }
    EXPECT_EQ(word_at(VORADA_ROLL_PLANE), 0xE800);
}

}  // namespace

}  // namespace vorada_scenes_test
