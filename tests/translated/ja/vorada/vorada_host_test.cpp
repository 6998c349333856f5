// The host link: what vorada_set_host makes of the scene entry's registers;
// with the fake main program, the stub's calls of its story services both
// ways, the scene call as the main program makes it, and the picture
// routines over services 58 and 59.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_host_test {

namespace {

struct VoradaHostLink : KtVoradaTest {};

TEST_F(VoradaHostLink, SetHostRoundsTheFreeMemoryUp) {
    struct Case {
        uint16_t es, di;
        uint16_t es_after, di_after;
    };
    for (const Case& c : std::vector<Case>{{0x5000, 0x0000, 0x5000, 0x000F},
                                           {0x5000, 0x0001, 0x5001, 0x0000},
                                           {0x5000, 0x000F, 0x5001, 0x000E},
                                           {0x5000, 0x0010, 0x5001, 0x000F},
                                           // DI + 0Fh in 16 bits: an offset of FFF1h
                                           // or more loses its carry
                                           {0x4FF0, 0xFFF8, 0x4FF0, 0x0007}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.es << ":" << c.di);
        place();
        for (uint16_t off = VORADA_CALL_OFF; off <= VORADA_CEL_BUF_SEG; off += 2) put_word(off, 0xEEEE);
        cpu->ds = 0x1234;
        cpu->si = 0x63FC;
        cpu->es = c.es;
        cpu->di = c.di;
        cpu->ax = 0x9876;
        cpu->bx = 0x4567;
        cpu->cx = 0x1111;
        cpu->dx = 0x2222;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_0026));
        EXPECT_EQ(cpu->es, c.es_after);
        EXPECT_EQ(cpu->di, c.di_after);
        KtRegs after = kt_regs(*cpu);
        after.w[5] = before.w[5];    // DI
        after.w[10] = before.w[10];  // ES
        EXPECT_EQ(kt_vorada_changed(before, after), "");
        EXPECT_EQ(word_at(VORADA_SERVICE_OFF), 0x63FC);
        EXPECT_EQ(word_at(VORADA_SERVICE_SEG), 0x1234);
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), c.es_after);
        EXPECT_EQ(word_at(VORADA_HOST_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_HOST_BUF_SEG), 0x4567);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), (uint16_t)(c.es_after + 0x1000));
        // vorada_call_host's own words are its own.
        EXPECT_EQ(word_at(VORADA_CALL_OFF), 0xEEEE);
        EXPECT_EQ(word_at(VORADA_CALL_SEG), 0xEEEE);
    }
}

// ---------------------------------------------------------------------------
// With the fake main program: the overlay in its enemy-overlay area, the host
// link pointing at its story dispatcher.

struct VoradaHost : KtVoradaHostTest {
    // Service 40 answers with these registers.
    void answer_with(uint16_t bx, uint16_t es) {
        host.story[40] = [bx, es](CpuState* c) {
            c->ax = 0xA0A0;
            c->bx = bx;
            c->cx = 0xC0C0;
            c->dx = 0xD0D0;
            c->si = 0x5151;
            c->di = 0xD1D1;
            c->es = es;
            rt_stc(c);
        };
    }
};

void set_call_regs(CpuState* cpu) {
    cpu->ax = 40;
    cpu->bx = 0x1B1B;
    cpu->cx = 0x1C1C;
    cpu->dx = 0x1D1D;
    cpu->si = 0x1515;
    cpu->di = 0x1D11;
    cpu->bp = 0x1B0B;
    cpu->es = 0x2345;
    cpu->flags = 0x0A92;
}

// Every register but AX reaches the host as the caller set it, the number in
// AX; the host's results come back; its far return lands at CS:0025h.
TEST_F(VoradaHost, CallHostPassesRegistersBothWays) {
    link();
    answer_with(0x0B0B, 0x3456);
    set_call_regs(cpu);
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_000e, 0x1234));
    ASSERT_EQ(kt_host_calls_of(40, true).size(), 1u);
    const KtHostCall c = kt_host_calls_of(40, true)[0];
    EXPECT_EQ(c.number, 40);
    EXPECT_EQ(c.return_ip, VORADA_CALL_HOST_RETURN);
    EXPECT_EQ(c.return_cs, seg);
    for (int w : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}) EXPECT_EQ(c.regs.w[w], before.w[w]) << "word " << w;
    EXPECT_EQ(c.regs.w[8], host.load);  // CS: the host's
    EXPECT_EQ(c.regs.w[7], (uint16_t)(before.w[7] - 6));  // the near and the far return
    EXPECT_EQ(cpu->ax, 0xA0A0);
    EXPECT_EQ(cpu->bx, 0x0B0B);
    EXPECT_EQ(cpu->cx, 0xC0C0);
    EXPECT_EQ(cpu->dx, 0xD0D0);
    EXPECT_EQ(cpu->si, 0x5151);
    EXPECT_EQ(cpu->di, 0xD1D1);
    EXPECT_EQ(cpu->es, 0x3456);
    EXPECT_EQ(cpu->bp, 0x1B0B);
    EXPECT_EQ(cpu->cs, seg);
    EXPECT_EQ(cpu->sp, before.w[7]);
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(word_at(VORADA_CALL_OFF), KT_HOST_STORY_DISPATCH);
    EXPECT_EQ(word_at(VORADA_CALL_SEG), host.load);
}

// The inner entries, started with the stack and registers as the stub has
// them at each.
TEST_F(VoradaHost, CallHostInnerEntries) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        bool ax_pushed;         // the stub's PUSH AX is on the stack
        bool segment_copied;    // 30C8h already written
        bool offset_copied;     // 30C6h already written
        uint16_t ax;            // AX at the entry
    };
    for (const Case& k : std::vector<Case>{{"000Fh", vorada_000f, true, false, false, 0x7777},
                                           {"0013h", vorada_0013, true, false, false, 0x1000},
                                           {"0017h", vorada_0017, true, true, false, 0x7777},
                                           {"0020h", vorada_0020, false, true, true, 40}}) {
        SCOPED_TRACE(k.name);
        link();
        host.calls.clear();
        answer_with(0x0B0B, 0x3456);
        put_word(VORADA_CALL_SEG, k.segment_copied ? host.load : 0xEEEE);
        put_word(VORADA_CALL_OFF, k.offset_copied ? KT_HOST_STORY_DISPATCH : 0xEEEE);
        set_call_regs(cpu);
        uint16_t sp = cpu->sp;
        if (k.ax_pushed) {
            // CALL pushed the return, then PUSH AX (the service number)
            rt_push16(cpu, 0x1234);
            rt_push16(cpu, 40);
        }
        cpu->ax = k.ax;
        if (k.ax_pushed) {
            rt_call(cpu, k.fn);
            EXPECT_EQ(cpu->ret_ip, 0x1234);
        } else {
            ASSERT_TRUE(call(k.fn, 0x1234));
        }
        EXPECT_EQ(cpu->sp, sp);
        ASSERT_EQ(kt_host_calls_of(40, true).size(), 1u);
        EXPECT_EQ(kt_host_calls_of(40, true)[0].return_ip, VORADA_CALL_HOST_RETURN);
        EXPECT_EQ(cpu->bx, 0x0B0B);
        EXPECT_EQ(word_at(VORADA_CALL_SEG), host.load);
    }
    // 0025h: the near return where the host's far return lands.
    link();
    uint16_t sp = cpu->sp;
    ASSERT_TRUE(call(vorada_0025, 0x4321));
    EXPECT_EQ(cpu->sp, sp);
}

TEST_F(VoradaHost, HostReturningElsewhereIsFatal) {
    KtChild child = kt_run_child([&] {
        link();
        // The service moves its caller's far return address on.
        host.story[40] = [](CpuState* c) { rt_write16(c, c->ss, (uint16_t)(c->sp + 4), 0x0030); };
        set_call_regs(cpu);
        call(vorada_000e);
        printf("returned\n");
    });
    EXPECT_NE(child.exit_code, 0);
    EXPECT_EQ(child.out, "");
    char want[96];
    snprintf(want, sizeof want, "VORADA.COM: far return to %04x:0030, expected %04x:0025", seg, seg);
    EXPECT_NE(child.err.find(want), std::string::npos) << child.err;
}

// Pictures of these sizes read by service 59 give these paragraph counts:
// the main program's loader returns AX = the bytes of the last 32 KB piece
// and DX = the whole pieces.
TEST_F(VoradaHost, LoadPictureCountsParagraphs) {
    struct Case {
        uint32_t size;
        uint16_t paragraphs;
    };
    for (const Case& c : std::vector<Case>{{1000, 63}, {40000, 2500}, {65520, 4095}, {65535, 4096},
                                           {70000, 4375}, {32768, 2048}}) {
        SCOPED_TRACE(c.size);
        KtBytes file = kt_vorada_mag(0, 0, 7, 0, 20, c.size - 32);
        file.back() = 0xEE;
        put_game_file("PIC.MAG", file);
        link();
        story.files.clear();
        host.calls.clear();
        kt_poke_str(*cpu, kt_lin(data_seg, 0x0100), "PIC.MAG");
        const uint16_t at = 0x3100;
        put_word(VORADA_PICTURE_FREE, at);
        cpu->ds = data_seg;
        cpu->dx = 0x0100;
        cpu->bx = cpu->cx = 0xFFFF;
        cpu->si = 0x5151;
        cpu->di = 0xD1D1;
        cpu->es = 0x2345;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3804));
        EXPECT_EQ(cpu->ax, at);
        EXPECT_EQ(word_at(VORADA_PICTURE_FREE), (uint16_t)(at + c.paragraphs));
        KtRegs after = kt_regs(*cpu);
        after.w[0] = before.w[0];
        EXPECT_EQ(kt_vorada_changed(before, after), "");
        EXPECT_EQ(story.files, std::vector<std::string>{"PIC.MAG"});
        ASSERT_EQ(kt_host_calls_of(59, true).size(), 1u);
        const KtHostCall call59 = kt_host_calls_of(59, true)[0];
        EXPECT_EQ(call59.regs.w[2], 0xFFFF);  // CX
        EXPECT_EQ(call59.regs.w[1], 0);       // BX
        EXPECT_EQ(call59.regs.w[10], at);     // ES
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(at, 0) + c.size - 1), 0xEE);
        EXPECT_GE(16u * c.paragraphs, c.size);
        EXPECT_LT(16u * c.paragraphs, c.size + 16);
    }
}

// The next picture loads after the end of a long one and the position is
// placed in the loaded copy.
TEST_F(VoradaHost, LoadPicturePacksAndPlaces) {
    KtBytes big = kt_vorada_mag(0, 10, 99, 59, 20, 70000 - 32);
    big.back() = 0xEE;
    put_game_file("BIG.MAG", big);
    put_game_file("SMALL.MAG", kt_vorada_mag(16, 0, 31, 9, 5, 100));
    link();
    kt_poke_str(*cpu, kt_lin(data_seg, 0x0100), "BIG.MAG");
    kt_poke_str(*cpu, kt_lin(data_seg, 0x0110), "SMALL.MAG");
    put_word(VORADA_PICTURE_FREE, 0x3100);
    cpu->ds = data_seg;
    cpu->dx = 0x0100;
    cpu->bx = 8;
    cpu->cx = 50;
    ASSERT_TRUE(call(vorada_3804));
    EXPECT_EQ(cpu->ax, 0x3100);
    uint32_t h = kt_lin(0x3100, 20);
    EXPECT_EQ(kt_peek16(*cpu, h + 4), 8);
    EXPECT_EQ(kt_peek16(*cpu, h + 6), 50);
    EXPECT_EQ(kt_peek16(*cpu, h + 8), 107);
    EXPECT_EQ(kt_peek16(*cpu, h + 10), 99);
    cpu->ds = data_seg;
    cpu->dx = 0x0110;
    cpu->bx = cpu->cx = 0xFFFF;
    ASSERT_TRUE(call(vorada_3804));
    EXPECT_EQ(cpu->ax, 0x3100 + 4375);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x3100, 0) + 70000 - 1), 0xEE);
}

// Service 58's drawing of the picture at `pic` into the snapshot's `page`.
void mag_model(KtVram& v, int page, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; y++)
        for (int c = x1 / 8; c <= x2 / 8; c++)
            for (int p = 0; p < 4; p++) v.at(page, p, (uint32_t)(y * 80 + c)) = kt_host_mag_byte(p, y, c);
}

struct VoradaPictures : VoradaHost {
    static constexpr uint16_t pic_seg = 0x3400;
    void set_up(int shown) {
        link();
        ASSERT_TRUE(call(vorada_3231));
        if (shown) {
            ASSERT_TRUE(call(vorada_33c6));
        }
        kt_vram_restore_random(5 + shown);
        kt_poke_bytes(*cpu, kt_lin(pic_seg, 0), kt_vorada_mag(83, 100, 250, 140, 13));
        put_word(VORADA_PICTURE_TABLE + 2 * 3, pic_seg);
        host.calls.clear();
        cpu->es = seg;
        cpu->di = VORADA_PALETTE;
    }
    void expect_58(size_t n) {
        std::vector<KtHostCall> calls = kt_host_calls_of(58, true);
        ASSERT_EQ(calls.size(), n);
        for (const KtHostCall& c : calls) {
            EXPECT_EQ(c.regs.w[9], pic_seg);  // DS
            EXPECT_EQ(c.regs.w[3], 0);        // DX
            EXPECT_EQ(c.regs.w[2], 0x0F00);   // CX
            EXPECT_EQ(c.regs.w[10], seg);     // ES
            EXPECT_EQ(c.regs.w[5], VORADA_PALETTE);
        }
        for (int i = 0; i < 48; i++) EXPECT_EQ(byte_at((uint16_t)(VORADA_PALETTE + i)), kt_host_mag_palette(i));
        EXPECT_EQ(word_at(VORADA_ORIGIN), 100 * 80 + 10);
    }
};

TEST_F(VoradaPictures, ShowPictureOnBothPages) {
    for (int framed : {0, 1})
        for (int shown : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "frame " << framed << ", page " << shown << " shown");
            set_up(shown);
            KtVram v = kt_vram_snapshot();
            mag_model(v, 0, 83, 100, 250, 140);
            mag_model(v, 1, 83, 100, 250, 140);
            KtPixels want = kt_pixels_of(v);
            if (framed)
                for (int page = 0; page < 2; page++) kt_vorada_frame_model(want, page, 83, 100, 250, 140, 0, 15);
            cpu->ax = (uint16_t)(framed << 8 | 3);
            KtRegs before = kt_regs(*cpu);
            ASSERT_TRUE(call(vorada_385a));
            EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
            expect_58(2);
            EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
            EXPECT_EQ(video_vram.display_page, shown);
            EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), shown);
            EXPECT_EQ(byte_at(VORADA_FRAME_FLAG), framed);
        }
}

TEST_F(VoradaPictures, DrawPictureOnTheDrawingPageOnly) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        set_up(shown);
        KtVram want = kt_vram_snapshot();
        mag_model(want, shown ^ 1, 83, 100, 250, 140);
        cpu->ax = 0x0103;  // AH is no frame flag here
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_389e));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        expect_58(1);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(video_vram.display_page, shown);
    }
}

// A scene entry of the test's own that does what every scene entry begins
// with (the host link) and calls one service.
void scene_entry(CpuState* cpu) {
    RT_NEAR_CALL(cpu, vorada_0026, 0x0074);
    uint16_t ax = cpu->ax;
    cpu->ax = 60;
    RT_NEAR_CALL(cpu, vorada_000e, 0x007A);
    cpu->ax = ax;
    rt_retf(cpu, 0);
}

TEST_F(VoradaHost, SceneCallAsTheMainProgramMakesIt) {
    place();
    host.overlay_module = twin;
    story.skip_dx = {0x0030};
    ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 3, 0x3000, 0x0011, map_seg, scene_entry));
    EXPECT_EQ(word_at(VORADA_SERVICE_OFF), KT_HOST_STORY_DISPATCH);
    EXPECT_EQ(word_at(VORADA_SERVICE_SEG), host.load);
    EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), 0x3002);
    EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), 0x4002);
    EXPECT_EQ(word_at(VORADA_HOST_BUF_SEG), map_seg);
    ASSERT_EQ(kt_host_calls_of(60, true).size(), 1u);
    EXPECT_EQ(kt_host_calls_of(60, true)[0].return_cs, seg);
    EXPECT_EQ(host.after.w[3], 0x0030);  // DX from the script
    EXPECT_EQ(host.after.w[0], host.load);  // AX: the code segment, as the host passed it
}

// The story services' scripts as the overlay's stub reaches them: texts noted,
// the skip and PCM answers in order (the last repeating), the others noted
// with their registers.
TEST_F(VoradaHost, StoryServiceScripts) {
    link();
    host.calls.clear();
    story.skip_dx = {0x0000, 0x0010};
    story.pcm = {{3, false}, {3, true}};
    kt_poke_str(*cpu, kt_lin(seg, 0x1000), "TEXT ONE");
    auto service = [this](uint16_t n, uint16_t dx, uint16_t cx = 0) {
        cpu->ax = n;
        cpu->ds = seg;
        cpu->dx = dx;
        cpu->cx = cx;
        cpu->bx = 0x0007;
        EXPECT_TRUE(call(vorada_000e));
    };
    for (uint16_t n : {21, 17, 18}) service(n, 0x1000);
    ASSERT_EQ(story.texts.size(), 3u);
    EXPECT_EQ(story.texts[0].number, 21);
    EXPECT_EQ(story.texts[2].number, 18);
    EXPECT_EQ(story.texts[1].text, "TEXT ONE");
    const uint16_t skips[3] = {0x0000, 0x0010, 0x0010};
    for (uint16_t want : skips) {
        service(60, 0x5555);
        EXPECT_EQ(cpu->dx, want);
    }
    service(72, 0x1234, 0xFFFF);
    EXPECT_EQ(cpu->cx, 0xFF03);
    EXPECT_FALSE(cpu->flags & RT_CF);
    service(72, 0x0000, 0x0005);
    EXPECT_EQ(cpu->cx, 0x0003);
    EXPECT_EQ(cpu->dx, 0x0000);  // ES:DX left for the PCM driver
    EXPECT_TRUE(cpu->flags & RT_CF);
    service(22, 0x0000);
    ASSERT_EQ(kt_host_calls_of(22, true).size(), 1u);
    EXPECT_EQ(kt_host_calls_of(22, true)[0].regs.w[1], 0x0007);  // BX: the effect
    EXPECT_EQ(kt_host_numbers(true), (std::vector<uint16_t>{21, 17, 18, 60, 60, 60, 72, 72, 22}));
}

}  // namespace

}  // namespace vorada_host_test
