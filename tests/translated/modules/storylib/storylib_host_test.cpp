// The story library through the real entry functions on synthetic images in
// the fake main program's story area, and the host protocol: how the main
// program finds, loads and calls a story overlay.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/game.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/ja/story4/story4.h"
#include "translated/programs/programs.h"

namespace storylib_host_test {

namespace {

// The chapter of a program name that the registry's rt_story_chapter asks
// for: the decimal number after "STORY" (either build's name), no chapter
// for a name without it.
TEST(StoryChapter, TheNumberAfterStoryInTheProgramsName) {
    ASSERT_NE(rt_chapter_of, nullptr);
    const struct {
        const char* name;
        int chapter;
    } names[] = {
        {"STORY1.COM", 1},     {"STORY9.COM", 9},  {"STORY10.COM", 10}, {"en/STORY10.COM", 10},
        {"en/STORY4.COM", 4},  {"STORY123.COM", 123}, {"STORY0.COM", 0},
    };
    for (const auto& k : names) EXPECT_EQ(rt_chapter_of(k.name), k.chapter) << k.name;
    for (const char* other : {"JO.EXE", "VORADA.COM", "en/OP.COM", "STOR1.COM", ""})
        EXPECT_LT(rt_chapter_of(other), 0) << other;
}

struct StoryLibHost : KtStoryTest {
    const KtStoryValues& v1 = kt_story_overlay(1);
    KtStoryImage im = kt_story_image(v1, 1, true);
    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_header(im, 0x086E, 0x086E, 0x086E, 0x086E);
        kt_story_camera_events(im, 0, {});
    }
    bool call(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // A far call of the main program: DS:SI its story dispatcher, ES the
    // story segment.
    bool far(TranslatedFn fn) {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        return kt_far_call(*cpu, story.area, fn);
    }
};

TEST_F(StoryLibHost, ServicePointerIsReadAfreshAtEveryCall) {
    place(im, &story1_module);
    cpu->ax = 0x22;
    ASSERT_TRUE(call(story1_0508));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(host.calls[0].story);
    EXPECT_EQ(host.calls[0].return_ip, 0x051F);  // X + 17h
    EXPECT_EQ(host.calls[0].return_cs, story.area);
    // The saved SI now names the enemy dispatcher: the very next call goes there.
    set_word(STORY1_HOST_REGS, KT_HOST_ENEMY_DISPATCH);
    cpu->ax = 0x05;
    ASSERT_TRUE(call(story1_0508));
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_FALSE(host.calls[1].story);
    EXPECT_EQ(host.calls[1].number, 5);
    EXPECT_EQ(word(0x0520), KT_HOST_ENEMY_DISPATCH);  // the far pointer as called
}

TEST_F(StoryLibHost, AHostThatReturnsElsewhereIsFatal) {
    KtChild child = kt_run_child([&] {
        place(im, &story1_module);
        // The far return address lies above the dispatcher's own near return and BP.
        story.script[34] = [](CpuState* c) { kt_poke16(*c, kt_lin(c->ss, (uint16_t)(c->sp + 4)), 0x0520); };
        cpu->ax = 34;
        call(story1_0508);
    });
    EXPECT_EQ(child.exit_code, 3);
    EXPECT_NE(child.err.find("far return to"), std::string::npos) << child.err;
}

TEST_F(StoryLibHost, AServiceNumberBeyondTheTableIsFatal) {
    for (uint16_t n : {77, 78}) {
        KtChild child = kt_run_child([&] {
            place(im, &story1_module);
            cpu->ax = n;
            if (!call(story1_0508)) exit(1);
        });
        EXPECT_EQ(child.exit_code, n == 77 ? 0 : 3) << n;
        EXPECT_EQ(child.err.find("beyond the table") != std::string::npos, n == 78) << child.err;
    }
}

TEST_F(StoryLibHost, SavingTheHostRegistersChangesNoRegisterOrFlag) {
    place(im, &story1_module, 0x1234, 0x0567);
    cpu->si = 0x63FC;
    cpu->bp = 0x3456;
    cpu->flags = 0x0ED7;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(story1_0524));
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ret_ip");
    const uint16_t want[6] = {0x63FC, host.load, 0x3456, story.area, 0x1234, 0x0567};
    for (int i = 0; i < 6; i++) EXPECT_EQ(word((uint16_t)(STORY1_HOST_REGS + 2 * i)), want[i]) << i;
}

TEST_F(StoryLibHost, TheDisarmsWriteTheirRecordAndNothingElse) {
    // The trigger record in another segment (the saved ES), the camera record
    // in the overlay's own; both start as FFh bytes.
    const uint16_t other = 0x6000;
    place(im, &story1_module);
    for (int i = 0; i < 16; i++) kt_poke8(*cpu, kt_lin(other, (uint16_t)(0x0100 + i)), 0xFF);
    for (int i = 0; i < 16; i++) set_byte((uint16_t)(0x3300 + i), 0xFF);
    set_word(STORY1_HOST_REGS + 4, 0x0102);
    set_word(STORY1_HOST_REGS + 6, other);
    cpu->es = 0x7777;
    cpu->bp = 0x8888;
    ASSERT_TRUE(call(story1_0543));
    EXPECT_EQ(cpu->es, 0x7777);
    EXPECT_EQ(cpu->bp, 0x8888);
    const uint8_t trigger[16] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x37, 0x06, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 16; i++) EXPECT_EQ(kt_peek8(*cpu, kt_lin(other, (uint16_t)(0x0100 + i))), trigger[i]) << i;
    for (int i = 0; i < 16; i++) EXPECT_EQ(byte((uint16_t)(0x3300 + i)), 0xFF) << i;
    // The camera disarm: through CS:BP; ES is loaded from the saved word and
    // put back, the record behind the saved ES:BP untouched.
    set_word(STORY1_HOST_REGS + 4, 0x3302);
    ASSERT_TRUE(call(story1_0570));
    EXPECT_EQ(cpu->es, 0x7777);
    EXPECT_EQ(cpu->bp, 0x8888);
    const uint8_t camera[10] = {0xFF, 0xFF, 0, 0, 0, 0, 0x38, 0x06, 0xFF, 0xFF};
    for (int i = 0; i < 10; i++) EXPECT_EQ(byte((uint16_t)(0x3300 + i)), camera[i]) << i;
    for (int i = 12; i < 16; i++) EXPECT_EQ(kt_peek8(*cpu, kt_lin(other, (uint16_t)(0x0100 + i))), 0xFF) << i;
}

TEST_F(StoryLibHost, ADisarmedCameraRecordRunsTheLoneReturnInTheInterpreter) {
    // One disarmed record; a camera cell inside (0-3, 0-15) runs X + 130h,
    // which STORY1 does not list, a cell outside runs nothing.
    kt_story_camera_events(im, 0, {{0, 0, 0x0638}});
    struct Case {
        uint16_t x, y;
        bool runs;
    };
    for (const Case& c : {Case{0, 0, true}, Case{3, 15, true}, Case{4, 0, false}, Case{0, 16, false}}) {
        SCOPED_TRACE(c.x * 100 + c.y);
        KtChild child = kt_run_child([&] {
            place(im, &story1_module, c.x, c.y);
            if (!call(story1_0591)) exit(1);
            printf("si %04x bp %04x\n", cpu->si, cpu->bp);
        });
        EXPECT_EQ(child.exit_code, 0);
        size_t lines = 0;
        for (size_t at = child.err.find("indirect call to"); at != std::string::npos;
             at = child.err.find("indirect call to", at + 1))
            lines++;
        EXPECT_EQ(lines, c.runs ? 1u : 0u) << child.err;
        EXPECT_NE(child.out.find(c.runs ? "bp 3402" : "si 3408"), std::string::npos) << child.out;
    }
}

TEST_F(StoryLibHost, ServiceZeroRunsWithTheOverlaysDataSegment) {
    place(im, &story1_module);
    story.script[0] = [](CpuState* c) { c->ds = 0x0BAD; };
    cpu->ds = 0x4444;
    cpu->si = 0x06CC;
    ASSERT_TRUE(call(story1_05e6));
    ASSERT_EQ(story.calls.size(), 1u);
    EXPECT_EQ(story.calls[0].in.w[9], story.area);  // DS
    EXPECT_EQ(story.calls[0].in.w[4], 0x06CC);      // SI
    EXPECT_EQ(cpu->ds, 0x4444);
}

TEST_F(StoryLibHost, PollingKeysOfTheWalkAndTheIntroWait) {
    kt_story_camera_events(im, 0, {{1, 1, 0x0742}, {2, 2, 0x0742}, {3, 3, 0x0742}});
    place(im, &story1_module, 0x40, 0x40);
    story.script[48] = [](CpuState*) {};
    {
        KtPollRecorder rec;
        ASSERT_TRUE(call(story1_0591));
        EXPECT_EQ(kt_poll_count(0x0508 + 0xDB), 3u);  // three records passed over
    }
    {
        KtPollRecorder rec;
        ASSERT_TRUE(far(story1_05f3));
        EXPECT_EQ(kt_poll_count(0x0508 + 0x12C), 60u);
    }
    EXPECT_EQ(kt_host_story_calls_of(story, 48).size(), 60u);
}

TEST_F(StoryLibHost, PatternCyclePlaysFourFramesForwardsAndBackwards) {
    place(im, &story1_module);
    for (uint8_t p : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(p);
        for (uint8_t due : {0, 1}) {
            story.calls.clear();
            story.dl_44 = {due};
            story.at_44 = 0;
            set_byte(STORY1_PHASE, p);
            cpu->ds = story.area;
            cpu->dx = 0x5500;
            ASSERT_TRUE(call(story1_0646));
            if (!due) {
                EXPECT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{44}));
                EXPECT_EQ(byte(STORY1_PHASE), p);
                continue;
            }
            ASSERT_EQ(story.calls.size(), 7u);
            for (int k = 0; k < 6; k++) {
                const KtStoryCall& c = story.calls[1 + k];
                EXPECT_EQ(c.number, 37);
                uint16_t want_si = k < 3 ? (uint16_t)(0x0C8E + p * 0x3C0 + k * 0x140)
                                         : (uint16_t)(0x0C8E + 0x0B40 - p * 0x3C0 + (k - 3) * 0x140);
                EXPECT_EQ(c.in.w[4], want_si) << k;
                EXPECT_EQ(c.in.w[3], k < 3 ? 0xFD + k : 0xF7 + k - 3) << k;  // DL, DH = 0
                EXPECT_EQ(c.in.w[9], story.area) << k;
            }
            EXPECT_EQ(byte(STORY1_PHASE), (p + 1) & 3);
        }
    }
}

// ---------------------------------------------------------------------------
// Protocol.

struct StoryProtocol : StoryLibHost {
    // The module that a far call to the story area at `off` resolves to.
    const ModuleDescriptor* found(uint16_t off) {
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        rt_resolve(cpu, story.area, off, &m, &base);
        return m;
    }
};

TEST_F(StoryProtocol, TheOverlayIsFoundByItsSignatureWhateverItsEntryWords) {
    // Offset 3000h has no entry, so only the signature can find the module.
    place(im, &story1_module);
    const ModuleDescriptor* twin = host.overlay_module;
    ASSERT_EQ(found(0x3000), twin);
    set_word(0, 0x0865);
    set_word(2, 0x0A6A);
    EXPECT_EQ(found(0x3000), twin);
    set_byte(5, (uint8_t)(byte(5) ^ 1));  // a byte that counts
    EXPECT_EQ(found(0x3000), nullptr);
    set_byte(5, (uint8_t)(byte(5) ^ 1));
    set_byte(31, (uint8_t)(byte(31) ^ 0x40));
    EXPECT_EQ(found(0x3000), nullptr);
    // STORY4's signature leaves out only word 0.
    KtStoryImage im4 = kt_story_image(kt_story_overlay(4), 4);
    kt_host_put_story(cpu, im4.image, &story4_module);
    const ModuleDescriptor* twin4 = host.overlay_module;
    ASSERT_EQ(found(0x3000), twin4);
    set_word(0, 0x08A3);
    EXPECT_EQ(found(0x3000), twin4);
    set_word(2, 0x1234);
    EXPECT_EQ(found(0x3000), nullptr);
}

TEST_F(StoryProtocol, TriggerWalkBoxesEdgesAndOrder) {
    // Handlers: STORY1's reset-then-7 (0639h) notes service 7; 099Eh is not
    // wanted here, so the boxes name the lone far return (0637h) or 0639h.
    struct Row {
        const char* name;
        uint16_t x, y, w, h, px, py;  // box, then the scroll position
        bool hit;
    };
    const Row rows[] = {
        {"inside", 10, 10, 5, 5, 12 << 2, 12 << 4, true},
        {"right and bottom edge", 10, 10, 5, 5, 15 << 2, 15 << 4, true},
        {"left and top edge", 10, 10, 5, 5, 10 << 2, 10 << 4, true},
        {"one beyond the right", 10, 10, 5, 5, 16 << 2, 12 << 4, false},
        {"one beyond the bottom", 10, 10, 5, 5, 12 << 2, 16 << 4, false},
        {"low bits of the scroll dropped", 10, 10, 5, 5, (15 << 2) | 3, (15 << 4) | 15, true},
        {"x + width wraps: nothing", 0xFFF0, 0, 0x20, 5, 0x0008 << 2, 2 << 4, false},
        {"x + width wraps, at x: nothing", 0xFFF0, 0, 0x20, 5, 0xFFF8u << 2 & 0xFFFF, 2 << 4, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtStoryImage t = im;
        kt_story_triggers(t, 0, {{r.x, r.y, r.w, r.h, 0x0639}});
        place(t, &story1_module);
        story.calls.clear();
        kt_host_set_player(cpu, r.px, r.py);
        kt_host_story_tick(cpu);
        EXPECT_EQ(kt_host_story_calls_of(story, 7).size(), r.hit ? 1u : 0u);
    }
}

TEST_F(StoryProtocol, OverlappingBoxesRunInListOrderAndWordZeroIsReadAfterThem) {
    // Both boxes hold the position; the first is STORY1's 06F2h, which
    // disarms it and sets word 0 to 08ACh; the second is reset-then-7. The
    // same frame's main entry is then 08ACh.
    kt_story_triggers(im, 0, {{0, 0, 20, 20, 0x06F2}, {5, 5, 20, 20, 0x0639}, {30, 30, 1, 1, 0x0639}});
    kt_story_word(im, 0x31D2, 0xFFFF);  // 08ACh's step table: ends at once
    kt_story_word(im, 0x329F, 0xFFFF);
    place(im, &story1_module);
    kt_host_set_player(cpu, 6 << 2, 6 << 4);
    kt_host_story_tick(cpu);
    std::vector<std::string> calls;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("trigger", 0) == 0 || e.what.rfind("main", 0) == 0) calls.push_back(e.what);
    EXPECT_EQ(calls, (std::vector<std::string>{"trigger 06F2", "trigger 0639", "main 08AC"}));
    // The trigger handler got BP = its record, the main entry BP = the story segment.
    for (const KtStoryEvent& e : story.events) {
        if (e.what == "trigger 0639") {
            EXPECT_EQ(e.regs.w[6], word(8) + 10);
        }
        if (e.what == "main 08AC") {
            EXPECT_EQ(e.regs.w[6], story.area);
        }
    }
    // Both records are disarmed (the next frame runs their lone returns).
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(word((uint16_t)(word(8) + i)), 0);
    EXPECT_EQ(word((uint16_t)(word(8) + 8)), 0x0637);
    EXPECT_EQ(word((uint16_t)(word(8) + 18)), 0x0637);
}

TEST_F(StoryProtocol, LoadAndReloadStartFromTheFile) {
    kt_story_header(im, 0x07E6, 0x086E, 0x05F3, 0x099E);
    kt_story_triggers(im, 0, {{0, 0, 100, 100, 0x0639}});
    place(im, &story1_module);
    kt_host_story_load(cpu, im.image);
    ASSERT_GE(story.events.size(), 3u);
    EXPECT_EQ(story.events[0].what, "load 07E6");
    const KtRegs& r = story.events[0].regs;
    EXPECT_EQ(r.w[0], host.load);                     // AX
    EXPECT_EQ(r.w[9], host.load);                     // DS
    EXPECT_EQ(r.w[4], KT_HOST_STORY_DISPATCH);        // SI
    EXPECT_EQ(r.w[10], story.area);                   // ES
    EXPECT_EQ(r.w[2], KT_HOST_STORY_AREA_BYTES);      // CX
    EXPECT_EQ(story.events[story.events.size() - 2].what, "driver 18");
    EXPECT_EQ(story.events.back().what, "driver 8");
    EXPECT_EQ(word(0), 0x0865);
    kt_host_story_tick(cpu);  // the trigger fires and disarms its record
    EXPECT_EQ(word((uint16_t)(word(8) + 8)), 0x0637);
    // A reload: entry words and records as the file holds them.
    kt_host_story_load(cpu, im.image);
    EXPECT_EQ(word((uint16_t)(word(8) + 8)), 0x0639);
    EXPECT_EQ(word((uint16_t)(word(8) + 4)), 100);
    EXPECT_EQ(word(0), 0x0865);  // set again by the start routine
}

TEST_F(StoryProtocol, StageClearCallsWordsFourAndSix) {
    kt_story_header(im, 0x086E, 0x086E, 0x05F3, 0x099E);
    place(im, &story1_module);
    story.script[48] = [](CpuState*) {};
    kt_host_set_camera(cpu, 0x0123, 0x0045);
    kt_host_story_clear(cpu);
    std::vector<const KtStoryEvent*> far;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("clear", 0) == 0 || e.what.rfind("finish", 0) == 0) far.push_back(&e);
    ASSERT_EQ(far.size(), 2u);
    EXPECT_EQ(far[0]->what, "clear 05F3");
    EXPECT_EQ(far[1]->what, "finish 099E");
    for (const KtStoryEvent* e : far) {
        EXPECT_EQ(e->regs.w[9], host.load);               // DS
        EXPECT_EQ(e->regs.w[4], KT_HOST_STORY_DISPATCH);  // SI
        EXPECT_EQ(e->regs.w[10], story.area);             // ES
        EXPECT_EQ(e->regs.w[2], 0x0123);                  // CX
        EXPECT_EQ(e->regs.w[3], 0x0045);                  // DX
        EXPECT_EQ(e->regs.w[0], host.load);               // AX
    }
    // The scene intro ran first (its 60 waits), the text scene after it.
    std::vector<uint16_t> n = kt_host_story_numbers(story);
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0], 14);
    EXPECT_EQ(n[64], 32);  // 14, 24, 17, 57, 60 x 48, then 099Eh's first service
}

// ---------------------------------------------------------------------------
// Nesting: the main program's frame services run the overlay's entries while
// a scene routine waits inside a service.

TEST_F(StoryProtocol, WaitsRunFramesInsideTheScene) {
    // The scene intro's 60 waits each run a frame; the event entry is the
    // ring routine, which saves the host registers.
    kt_story_header(im, 0x0865, 0x0A6A);
    kt_story_triggers(im, 0, {{0, 0, 100, 100, 0x0639}});
    place(im, &story1_module);
    // Each frame the camera moves, so each nested call saves other registers.
    int n = 0;
    story.script[48] = [&](CpuState* c) {
        n++;
        kt_host_set_camera(c, (uint16_t)(0x100 + n), (uint16_t)(0x200 + n));
        kt_host_story_frame(c, false);
        // After the nested event calls the saved camera is the latest entry's.
        EXPECT_EQ(word(STORY1_HOST_CX), 0x100 + n);
        EXPECT_EQ(word(STORY1_HOST_DX), 0x200 + n);
    };
    ASSERT_TRUE(far(story1_05f3));
    EXPECT_EQ(n, 60);
    int events = 0;
    for (const KtStoryEvent& e : story.events) events += e.what.rfind("event", 0) == 0;
    EXPECT_EQ(events, 120);
    // The native depth of every wait call is the same.
    std::vector<KtStoryCall> waits = kt_host_story_calls_of(story, 48);
    ASSERT_EQ(waits.size(), 60u);
    for (const KtStoryCall& w : waits) EXPECT_EQ(w.native_depth, waits[0].native_depth);
    // A service pointer saved by a nested call is the one the scene's next
    // call goes through: the nested entry saves SI = 45B0h.
    story.calls.clear();
    story.script[48] = [&](CpuState* c) {
        kt_host_story_frame(c, false);
        kt_poke16(*c, kt_lin(story.area, STORY1_HOST_REGS), KT_HOST_ENEMY_DISPATCH);
    };
    host.calls.clear();
    ASSERT_TRUE(far(story1_05f3));
    // The first call through the other dispatcher is the second wait, right
    // after the first wait's frame.
    int story_waits = 0;
    const KtHostCall* other = nullptr;
    for (const KtHostCall& c : host.calls) {
        if (!c.story) {
            other = &c;
            break;
        }
        story_waits += c.number == 0x30;
    }
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->number, 0x30);
    EXPECT_EQ(story_waits, 1);
}

TEST_F(StoryProtocol, TheFrameServiceWithTheWalkRunsTheMainEntryAndHandlersInsideTheWait) {
    kt_story_header(im, 0x086E, 0x086E);
    kt_story_triggers(im, 0, {{0, 0, 100, 100, 0x0639}});
    place(im, &story1_module);
    story.walk_service = 48;
    story.script[48] = nullptr;
    ASSERT_TRUE(far(story1_05f3));
    std::vector<std::string> first;
    for (const KtStoryEvent& e : story.events)
        if (e.what.rfind("service", 0) != 0) first.push_back(e.what);
    ASSERT_GE(first.size(), 5u);
    // The first wait's frame: the trigger (disarmed by it), the main entry,
    // the two event calls; the second frame finds the lone far return.
    EXPECT_EQ(first[0], "trigger 0639");
    EXPECT_EQ(first[1], "main 086E");
    EXPECT_EQ(first[2], "event 0 086E");
    EXPECT_EQ(first[3], "event 1 086E");
    EXPECT_EQ(first[4], "trigger 0637");
    std::vector<KtStoryCall> sevens = kt_host_story_calls_of(story, 7);
    ASSERT_EQ(sevens.size(), 1u);
    EXPECT_EQ(sevens[0].depth, 1);  // inside the intro's wait
}

}  // namespace

}  // namespace storylib_host_test
