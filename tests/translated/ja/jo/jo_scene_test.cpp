// The picture after a cleared stage, the visual scene and the text box, over
// the fake graphics driver, decoder and sound drivers and a fake visual-scene
// overlay: what is loaded, drawn and played against models written here from
// what the routines do (the picture's calls, the scene's registers, the
// frame's pieces, the text's characters and pages), the button waits, the
// typing hurry, and the title reached after scene 6 at one native depth over
// any number of finished games.
#include <string.h>

#include <functional>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_scene_fixture.h"

namespace jo_scene_test {

namespace {

// ---------------------------------------------------------------------------
// The picture after a cleared stage.

// Input words handed out at the picture's button wait: words[k] is held for
// the read after the k-th visit of its polling point.
std::vector<uint16_t> wait_words;
void wait_script(CpuState*, const KtPoll& p) {
    static size_t k;
    if ((uint16_t)p.key != 0x6314) return;
    k = kt_poll_count(0x6314);
    JoMenusTest::hold(wait_words[k < wait_words.size() ? k : wait_words.size() - 1]);
}

TEST_F(JoScene, PictureOfTheClearedStageWithItsSongUntilAButton) {
    const KtBytes picture = kt_pattern(0x300, 41), song = kt_pattern(0x180, 42), fx = kt_pattern(0x90, 43);
    kt_sound.status = 0;  // the song's name as it stands
    put_game_file("KTPIC.MAG", picture);
    put_game_file("KTPIC.M", song);
    put_game_file("KTPIC.EFC", fx);
    put_name(0xA400, "KTPIC.MAG");
    put_name(0x9CEE, "KTPIC.M");
    put_name(0x9D1B, "KTPIC.EFC");
    for (int i = 0; i < 48; i++) kt_jo_decoder_palette[i] = (uint8_t)(0x50 + i);
    struct Case {
        const char* name;
        std::vector<uint16_t> words;  // held from the start, then after each pass of the wait
        size_t passes;
    } cases[] = {
        {"button 1 at once", {0x10}, 1},
        {"button 2 after directions", {0, 0x01, 0x0F, 0x20}, 4},
        {"both buttons after a while", {0, 0, 0, 0, 0, 0x30}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        kt_int_calls.clear();
        // Stage 5 just cleared (the advance has run): entry 4.
        set8(JO_STAGE, 5);
        set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 4), 0xA400);
        set16(JO_SLOT_LOAD_AT + 12, 0x0000);  // slot 3 behind the three others
        set16(JO_SLOT_LOAD_AT + 14, (uint16_t)(L + 0x1400));
        kt_sound.song_length = song.size();
        kt_sound.song_at_start.clear();
        pc98_out8(cpu, 0xA4, 1);
        pc98_out8(cpu, 0xA6, 1);
        wait_words = c.words;
        hold(c.words[0]);
        KtRegs before = kt_jo_mark_registers(cpu, data_seg());
        {
            KtPollRecorder polls;
            kt_polls_set_hook(wait_script);
            ASSERT_TRUE(call(jo_show_picture));
            kt_polls_set_hook(nullptr);
            EXPECT_EQ(kt_poll_count(0x6314), c.passes);
        }
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(video_vram.access_page, 0);
        // The decoder replaced the driver for the picture (slot 3, decoded
        // with its palette to 85BFh), the driver came back, then service 23,
        // the song with its effects, the fade-in, the wait, the fade-out and
        // services 22 and 2.
        EXPECT_EQ(kt_jo_calls_of("MAGLOAD.COM").size(), 1u);
        EXPECT_EQ(services(), (std::vector<int>{23, 13, 14, 22, 2}));
        for (const KtJoCall& k : kt_jo_calls_of("GRPGDC.COM"))
            if (k.off == kt_jo_grp(0, 13) || k.off == kt_jo_grp(0, 14)) {
                EXPECT_EQ(k.regs.si, JO_PICTURE_PALETTE);
            }
        // The decoder's palette with the first two bytes of each entry
        // swapped.
        for (int i = 0; i < 48; i++) {
            int j = i % 3 == 0 ? i + 1 : i % 3 == 1 ? i - 1 : i;
            ASSERT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + i)), 0x50 + j) << i;
        }
        EXPECT_EQ(kt_sound.song_at_start, song);
        for (size_t i = 0; i < fx.size(); i++)
            ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, (uint16_t)(kt_sound.effect_off + i))), fx[i]) << i;
        // The slot's words: the picture file at slot 3's place.
        uint16_t off = var16(JO_SLOT_LOAD_AT + 12), seg = var16(JO_SLOT_LOAD_AT + 14);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(seg, off)), picture[0]);
        hold(0);
    }
}

TEST_F(JoScene, AStageWithoutAPictureShowsNothingAndStartsNoSong) {
    set8(JO_STAGE, 3);
    set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 2), 0xFFFF);
    set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 3), 0xA400);  // the next stage's: not taken
    pc98_out8(cpu, 0xA4, 1);
    pc98_out8(cpu, 0xA6, 1);
    KtRegs before = kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(call(jo_show_picture));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_TRUE(kt_jo_calls.empty());
    EXPECT_TRUE(kt_int_calls_of(0x60).empty());
}

// ---------------------------------------------------------------------------
// The visual scene.

TEST_F(JoScene, AStageWithoutASceneLoadsNoOverlay) {
    set8(JO_STAGE, 2);
    put_scene_byte(2, 0xFF);
    put_scene_byte(3, 1);  // the next stage's: not taken
    kt_poke_bytes(*cpu, kt_lin(E, 0), kt_pattern(0x80, 5));
    KtRegs before = kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(call(jo_run_vorada_scene));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_TRUE(kt_jo_scene_calls.empty());
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(E, 0)), kt_pattern(0x80, 5)[0]);
}

TEST_F(JoScene, ASceneIsEnteredWithTheDispatcherItsWorkAreaAndTheMap) {
    struct Case {
        int stage, scene;
    } cases[] = {{0, 0}, {4, 3}, {9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        kt_jo_scene_calls.clear();
        set8(JO_STAGE, (uint8_t)c.stage);
        put_scene_byte(c.stage, (uint8_t)c.scene);
        // The free memory after the picture slots, as slot 3's load address.
        set16(JO_SLOT_LOAD_AT + 12, (uint16_t)(0x0130 + c.stage));
        set16(JO_SLOT_LOAD_AT + 14, (uint16_t)(L + 0x2345));
        kt_poke_bytes(*cpu, kt_lin(E, 0), kt_pattern(0x80, 5));
        cpu->ds = 0x4321;  // the routine sets its own
        KtRegs before = kt_jo_mark_registers(cpu, 0x1234);
        ASSERT_TRUE(call(jo_run_vorada_scene));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        ASSERT_EQ(kt_jo_scene_calls.size(), 1u);
        const KtJoSceneCall& s = kt_jo_scene_calls[0];
        EXPECT_EQ(s.scene, c.scene);
        EXPECT_EQ(s.regs.cs, E);
        EXPECT_EQ(s.regs.ds, L);
        EXPECT_EQ(s.regs.si, 0x63FC);
        EXPECT_EQ(s.regs.es, L + 0x2345);
        EXPECT_EQ(s.regs.di, 0x0130 + c.stage);
        EXPECT_EQ(s.regs.bx, L + JO_SEG_MAP);
        EXPECT_EQ(s.regs.ax, L);
        EXPECT_EQ(s.regs.cx, 0x3333);  // the caller's
        EXPECT_EQ(s.regs.dx, 0x4444);
        EXPECT_EQ(s.regs.bp, 0x7777);
        EXPECT_EQ(s.ret_cs, L);
        EXPECT_EQ(s.ret_ip, 0x60EA);
        // The far call went through the program's far pointer.
        EXPECT_EQ(cs16(JO_FAR_TARGET), kt_jo_scene(c.scene));
        EXPECT_EQ(cs16(JO_FAR_TARGET + 2), E);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(E, 0)), kt_jo_scene_file()[0]);
    }
}

TEST_F(JoScene, ASceneCallsStoryServicesThroughTheDispatcher) {
    set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * SERVICE_EXTENDED), 0x1511);
    set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * SERVICE_FRAME), 0x6BE7);
    set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * SERVICE_INPUT), 0x6CE3);
    set8(JO_EXTENDED_READY, 1);
    set8(JO_STAGE, 1);
    put_scene_byte(1, 2);
    struct Answer {
        uint16_t cx_extended, dx_input, vsyncs;
        uint64_t frames;
    } got = {};
    kt_jo_scene_answer = [&](CpuState* c, int) {
        uint16_t ds = c->ds, si = c->si, cs = c->cs;
        auto serve = [&](uint16_t n) {
            c->ds = ds;
            c->si = si;
            c->ax = n;
            rt_far_call_checked(c, ds, si, 0x0ABC);
            EXPECT_EQ(c->cs, cs);
        };
        c->cx = 0xFFFF;
        serve(SERVICE_EXTENDED);
        got.cx_extended = c->cx;
        hold(0x20);
        serve(SERVICE_INPUT);
        got.dx_input = c->dx;
        hold(0);
        uint64_t f0 = pc98_frame_counter();
        serve(SERVICE_FRAME);
        got.frames = pc98_frame_counter() - f0;
        got.vsyncs = jo_read16(c, L, JO_VSYNC_COUNTER);
        rt_retf(c, 0);
    };
    ASSERT_TRUE(call(jo_run_vorada_scene));
    ASSERT_EQ(kt_jo_scene_calls.size(), 1u);
    EXPECT_EQ(got.cx_extended, 1);
    EXPECT_EQ(got.dx_input, 0x20);
    EXPECT_EQ(got.vsyncs, 4);
    EXPECT_GE(got.frames, 4u);
}

// After scene 6 the game starts again at the title with stage 0, through
// the restart point's fresh stack: every title is reached at one native
// depth, however many games end so.
TEST_F(JoScene, AfterSceneSixTheTitleComesAtOneDepthOverManyGames) { games_after_scene_six(12); }

// ---------------------------------------------------------------------------
// The text box.

// A driver call as the text box tests read it: a frame piece (15), a page
// flip (2), a character (26) with its code, pen and colour, and the click.
struct Ev {
    int what;  // 15, 2, 26; 19 the click
    uint16_t code, x, y;
    uint8_t colour;
    bool operator==(const Ev& o) const {
        return what == o.what && code == o.code && x == o.x && y == o.y && colour == o.colour;
    }
};
std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{" << e.what << " " << std::hex << e.code << " at " << std::dec << e.x << "," << e.y << "}";
}

struct Box {
    uint16_t x, y;
    uint8_t bl, bh, delay, colour;
};

// The frame of a box: rows of 8 lines, each piece where the sheet service
// left CX after the one before.
void model_frame(std::vector<Ev>& v, const Box& b) {
    int w = (uint8_t)(2 * b.bl + 2), h = (uint8_t)(2 * b.bh + 1);
    int inner_w = (uint8_t)(w - 2) ? (uint8_t)(w - 2) : 256, inner_h = (uint8_t)(h - 2) ? (uint8_t)(h - 2) : 256;
    uint16_t y = b.y;
    auto row = [&](int first) {
        uint16_t x = b.x;
        auto put = [&](int piece) {
            v.push_back(Ev{15, (uint16_t)piece, x, y, 0});
            x = (uint16_t)(x + JoScene::width((uint8_t)piece));
        };
        put(first);
        for (int i = 0; i < inner_w; i++) put(first + 1);
        put(first + 2);
        y = (uint16_t)(y + 8);
    };
    row(0x3F);
    for (int r = 0; r < inner_h; r++) row(0x42);
    row(0x45);
}

// The whole text: per page the box twice, each with its flip, then the
// characters from the text edge; 09h flips and starts the next page, 00h
// ends without a flip.
std::vector<Ev> model_text(const Box& b, const std::vector<uint8_t>& t) {
    std::vector<Ev> v;
    size_t i = 0;
    for (;;) {
        if (t[i] == 0) return v;
        for (int k = 0; k < 2; k++) {
            model_frame(v, b);
            v.push_back(Ev{2, 0, 0, 0, 0});
        }
        uint16_t x = (uint16_t)(b.x + 2), y = (uint16_t)(b.y + 4);
        for (;;) {
            uint8_t c = t[i];
            if (c == 0) return v;
            if (c == 0x09) break;
            if (c == 0x0D) {
                x = (uint16_t)(b.x + 2);
                y = (uint16_t)(y + 16);
                i++;
                continue;
            }
            uint16_t code = c > 0x80 ? (uint16_t)(c << 8 | t[i + 1]) : c;
            i += 2;
            if (code != 0x8140) {
                v.push_back(Ev{26, code, x, y, b.colour});
                v.push_back(Ev{19, 0, 0, 0, 0});
            }
            x = (uint16_t)(x + 4);
        }
        v.push_back(Ev{2, 0, 0, 0, 0});
        i++;
    }
}

struct JoTextBox : JoScene {
    std::vector<Ev> got;
    std::vector<int> redraw_flag_at_events;  // jo_redraw_only at the stage redraws' story events
    std::vector<int> redraw_flag_at_chars;
    bool in_stage = false;  // between a redraw's story events 0 and 1 (the status line)
    uint16_t T = 0;         // the text's segment (an overlay's)

    void SetUp() override {
        JoScene::SetUp();
        T = (uint16_t)(L + JO_SEG_STORY_AREA);
        kt_jo_answer(kt_jo_grp(0, 15), [this](CpuState* c) {
            if (!in_stage && c->si == JO_HUD_SHEET) got.push_back(Ev{15, rt_bl(c), c->cx, c->dx, 0});
            c->cx = (uint16_t)(c->cx + width(rt_bl(c)));
            kt_jo_retf(c);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [this](CpuState* c) {
            got.push_back(Ev{2, 0, 0, 0, 0});
            kt_jo_retf(c);
        });
        kt_jo_answer(kt_jo_grp(0, 26), [this](CpuState* c) {
            got.push_back(Ev{26, c->bx, c->cx, c->di, rt_dl(c)});
            redraw_flag_at_chars.push_back(jo_read8(c, data_seg(), JO_REDRAW_ONLY));
            kt_jo_retf(c);
        });
        kt_jo_answer(KT_JO_STORY_EVENT, [this](CpuState* c) {
            in_stage = rt_al(c) == 0;
            redraw_flag_at_events.push_back(jo_read8(c, data_seg(), JO_REDRAW_ONLY));
            kt_jo_retf(c);
        });
    }
    // Clicks (effect 19) between the characters, from the music driver's
    // effect calls, merged in order after each character.
    std::vector<Ev> with_clicks() {
        std::vector<Ev> v;
        size_t clicks = 0;
        for (const Ev& e : got) {
            v.push_back(e);
            if (e.what == 26) v.push_back(Ev{19, 0, 0, 0, 0});
        }
        for (int n : effects()) {
            EXPECT_EQ(n, 19);
            clicks++;
        }
        size_t chars = 0;
        for (const Ev& e : got) chars += e.what == 26;
        EXPECT_EQ(clicks, chars);
        return v;
    }
    // The text box called as the overlays' service calls it: the text at
    // T:0100h, the box's registers.
    void show(const Box& b, const std::vector<uint8_t>& text) {
        kt_poke_bytes(*cpu, kt_lin(T, 0x0100), KtBytes(text.begin(), text.end()));
        got.clear();
        redraw_flag_at_events.clear();
        redraw_flag_at_chars.clear();
        kt_int_calls.clear();
        cpu->ds = T;
        cpu->si = 0x0100;
        cpu->cx = b.x;
        cpu->di = b.y;
        cpu->bx = (uint16_t)(b.bh << 8 | b.bl);
        cpu->dx = (uint16_t)(b.colour << 8 | b.delay);
        cpu->bp = 0x7777;
        cpu->es = 0x1234;
        cpu->ax = 0x1111;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_text_box));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(var8(JO_REDRAW_ONLY), 0);
    }
};

// Button words at the page ends: words[k] is held for the read after the
// k-th visit of the three waits' polling points together (over again at
// each page end when cycled).
std::vector<uint16_t> page_words;
bool page_words_cycle;
size_t page_visits;
void page_script(CpuState*, const KtPoll& p) {
    uint16_t off = (uint16_t)p.key;
    if (off != 0x6209 && off != 0x6214 && off != 0x621F) return;
    size_t k = ++page_visits, n = page_words.size();
    JoMenusTest::hold(page_words[page_words_cycle ? k % n : k < n ? k : n - 1]);
}

TEST_F(JoTextBox, TextsAgainstTheModel) {
    const Box box = {0x10, 0x32, 2, 1, 0, 0x05};
    struct Case {
        const char* name;
        std::vector<uint8_t> text;
        int page_ends;
    } cases[] = {
        {"nothing", {0x00}, 0},
        {"ends right after its last character", {0x82, 0xA0, 0x88, 0x9F, 0x00}, 0},
        {"a new line at the text edge", {0x82, 0xA0, 0x82, 0xA1, 0x0D, 0x82, 0xA2, 0x00}, 0},
        {"two new lines in a row", {0x82, 0xA0, 0x0D, 0x0D, 0x82, 0xA2, 0x00}, 0},
        {"the space takes its place undrawn", {0x82, 0xA0, 0x81, 0x40, 0x82, 0xA1, 0x00}, 0},
        {"one-byte codes skip the byte after them",
         {0x01, 0x00, 0x80, 0x09, 0x0E, 0x0D, 0x08, 0x81, 0x0A, 0x00, 0x41, 0x42, 0x00}, 0},
        {"a one-byte code passes the byte after it over", {0x82, 0x60, 0x41, 0x42, 0x00}, 0},
        {"two pages", {0x82, 0xA0, 0x09, 0x82, 0xA1, 0x0D, 0x82, 0xA2, 0x00}, 1},
        {"a page end before the end", {0x82, 0xA0, 0x09, 0x00}, 1},
        {"three pages, one empty line", {0x82, 0xA0, 0x09, 0x0D, 0x09, 0x41, 0x00, 0x00}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_words = {0, 0x10, 0};  // released, pressed, released at each end
        page_words_cycle = true;
        page_visits = 0;
        hold(0);
        KtPollRecorder polls;
        kt_polls_set_hook(page_script);
        show(box, c.text);
        kt_polls_set_hook(nullptr);
        EXPECT_EQ(with_clicks(), model_text(box, c.text));
        EXPECT_EQ(kt_poll_count(0x6223), (size_t)c.page_ends);
        // The stage redrawn twice per page, the redraw flag set for both,
        // clear for the characters.
        size_t pages = 0;
        for (const Ev& e : model_text(box, c.text)) pages += e.what == 2;
        pages = (pages - (size_t)c.page_ends) / 2;
        EXPECT_EQ(redraw_flag_at_events, std::vector<int>(4 * pages, 1));
        for (int f : redraw_flag_at_chars) EXPECT_EQ(f, 0);
        hold(0);
    }
}

// The player walking: a stage drawing moves the walk cycle on, the text
// box's two redraws per page do not.
TEST_F(JoTextBox, TheRedrawsAdvanceNoAnimation) {
    auto walking = [&] {
        set8(JO_HEALTH, 3);
        set8(JO_NO_DIRECTION, 0);
        set16(JO_PLAYER_MOVE_X, 1);
        set8(JO_PLAYER_POSE, 3);
    };
    walking();
    cpu->ds = data_seg();
    ASSERT_TRUE(call(jo_draw_frame));
    EXPECT_EQ(var8(JO_PLAYER_POSE), 4);
    walking();
    page_words = {0, 0x10, 0};
    page_words_cycle = true;
    page_visits = 0;
    hold(0);
    KtPollRecorder polls;
    kt_polls_set_hook(page_script);
    show({0x10, 0x32, 2, 1, 0, 0x05}, {0x82, 0xA0, 0x09, 0x82, 0xA1, 0x00});
    kt_polls_set_hook(nullptr);
    EXPECT_EQ(redraw_flag_at_events.size(), 8u);
    EXPECT_EQ(var8(JO_PLAYER_POSE), 3);
}

TEST_F(JoTextBox, FramesOfEachSize) {
    struct Case {
        uint16_t x, y;
        uint8_t bl, bh;
    } cases[] = {{0x06, 0x14, 1, 1}, {0x1E, 0x32, 4, 2}, {0x00, 0x00, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.bl << "x" << (int)c.bh);
        Box b = {c.x, c.y, c.bl, c.bh, 0, 1};
        show(b, {0x82, 0xA0, 0x00});
        std::vector<Ev> frame;
        model_frame(frame, b);
        ASSERT_GE(got.size(), frame.size());
        EXPECT_EQ(std::vector<Ev>(got.begin(), got.begin() + (long)frame.size()), frame);
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(L, JO_TEXT_BOX_STATE)), c.x);
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 2)), c.y);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 4)), 2 * c.bl + 2);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 5)), 2 * c.bh + 1);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 7)), 1);
    }
}

// The frame routines on their own: the row returns DX + 8 and BL its right
// piece, AL its spent count (0) and AH kept; a width of two pieces wraps the
// edge count to 256.
TEST_F(JoTextBox, FrameRowsAndTheWrappedWidth) {
    kt_poke16(*cpu, kt_lin(L, JO_TEXT_BOX_STATE), 0x0008);
    kt_poke8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 4), 5);
    cpu->ds = data_seg();
    cpu->si = JO_HUD_SHEET;
    cpu->bx = 0x7742;
    cpu->dx = 0x0050;
    cpu->ax = 0x9876;
    ASSERT_TRUE(call(jo_text_box_row));
    EXPECT_EQ(cpu->dx, 0x0058);
    EXPECT_EQ(cpu->bx, 0x7744);
    EXPECT_EQ(cpu->ax, 0x9800);
    EXPECT_EQ(cpu->cx, 0x0008 + width(0x42) + 3 * width(0x43) + width(0x44));
    EXPECT_EQ(got, (std::vector<Ev>{{15, 0x42, 8, 0x50, 0},
                                    {15, 0x43, (uint16_t)(8 + width(0x42)), 0x50, 0},
                                    {15, 0x43, (uint16_t)(8 + width(0x42) + width(0x43)), 0x50, 0},
                                    {15, 0x43, (uint16_t)(8 + width(0x42) + 2 * width(0x43)), 0x50, 0},
                                    {15, 0x44, (uint16_t)(8 + width(0x42) + 3 * width(0x43)), 0x50, 0}}));
    // Width 2 (BL = 0) and height 3: 258 pieces per row.
    got.clear();
    Box b = {0, 0x10, 0, 1, 0, 0};
    kt_poke16(*cpu, kt_lin(L, JO_TEXT_BOX_STATE), b.x);
    kt_poke16(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 2), b.y);
    kt_poke8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 4), 2);
    kt_poke8(*cpu, kt_lin(L, JO_TEXT_BOX_STATE + 5), 3);
    KtRegs before = kt_jo_mark_registers(cpu, 0x1234);
    ASSERT_TRUE(call(jo_text_box_frame));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    std::vector<Ev> frame;
    model_frame(frame, b);
    EXPECT_EQ(frame.size(), 3u * 258u);
    EXPECT_EQ(got, frame);
}

TEST_F(JoTextBox, EachPageEndsOnlyAfterReleasePressAndRelease) {
    const Box box = {0x10, 0x32, 2, 1, 0, 0x05};
    struct Case {
        const char* name;
        std::vector<uint16_t> words;  // held at the page end, then after each read
        size_t released, pressed, released_again;  // reads in each wait
    } cases[] = {
        {"a press", {0, 0x10, 0}, 1, 1, 1},
        {"still held from before", {0x10, 0x10, 0, 0, 0x20, 0x30, 0x20, 0}, 3, 2, 3},
        {"other keys do not count", {0x0F, 0x01, 0x20, 0x21, 0x01}, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page_words = c.words;
        page_words_cycle = false;
        page_visits = 0;
        // The text's own hurry reads come before: none (no delay, fewer
        // than ten vsyncs).
        hold(c.words[0]);
        KtPollRecorder polls;
        kt_polls_set_hook(page_script);
        show(box, {0x82, 0xA0, 0x09, 0x82, 0xA1, 0x00});
        kt_polls_set_hook(nullptr);
        EXPECT_EQ(kt_poll_count(0x6209), c.released);
        EXPECT_EQ(kt_poll_count(0x6214), c.pressed);
        EXPECT_EQ(kt_poll_count(0x621F), c.released_again);
        // The second page only after the last release.
        EXPECT_EQ(with_clicks(), model_text(box, {0x82, 0xA0, 0x09, 0x82, 0xA1, 0x00}));
        hold(0);
    }
}

TEST_F(JoTextBox, ButtonOneHurriesOnlyAfterTenVsyncs) {
    // Twelve characters, three vsyncs each: the waits (one visit of the
    // delay loop's polling point per vsync) with button 1 held stop once
    // the counter has reached 10 (after four text bytes); button 2 and no
    // button wait for every byte, the final 00h included.
    std::vector<uint8_t> text;
    for (int i = 0; i < 12; i++) {
        text.push_back(0x82);
        text.push_back((uint8_t)(0xA0 + i));
    }
    text.push_back(0x00);
    struct Case {
        const char* name;
        uint16_t held;
        size_t waits;
    } cases[] = {{"no button", 0, 13 * 3}, {"button 2", 0x20, 13 * 3}, {"button 1", 0x10, 4 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.held);
        KtPollRecorder polls;
        show({0x10, 0x32, 3, 1, 3, 0x07}, text);
        EXPECT_EQ(kt_poll_count(0x61A4), c.waits);
        EXPECT_EQ(with_clicks(), model_text({0x10, 0x32, 3, 1, 3, 0x07}, text));
        hold(0);
    }
}

}  // namespace

}  // namespace jo_scene_test
