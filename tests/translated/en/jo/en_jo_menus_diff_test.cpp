// The English build's title menu, game-over menu and continue file against
// their instructions rebuilt at their offsets and run by the interpreter:
// both runs must agree in registers, memory, instruction counts and
// polling points. The input words of the frames are handed out at the
// menus' loop jumps, the same to both runs; what the routines did (effects,
// stage, choice, the continue file) is checked against the menus' rules.
#include <gtest/gtest.h>
#include <stddef.h>

#include "runtime/dos/files.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_menus_listing.h"
#include "tests/translated/ja/jo/jo_continue_fixture.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_menus_diff_test {

namespace {

// The input words of one run's frames: words[0] from the start, the next
// one after each visit of a loop's jump (`g_loop_key`, or the options'
// loop at 0630h); the release waits (04CCh, 063Eh) let every key go. A run
// begins again when the instruction count goes back (the second run starts
// from the same snapshot).
std::vector<uint16_t> g_words;
uint16_t g_loop_key = 0;
size_t g_frame = 0;
uint64_t g_last = 0;
uint16_t cpu_seg = 0;  // the program's CS
void frame_input(CpuState*, const KtPoll& p) {
    if (p.cycles < g_last || g_last == 0) {
        g_frame = 0;
        JoMenusTest::hold(g_words.empty() ? 0 : g_words[0]);
    }
    g_last = p.cycles;
    uint16_t key = (uint16_t)p.key;
    if (p.key >> 16 == (uint32_t)cpu_seg && (key == 0x04CC || key == 0x063E)) JoMenusTest::hold(0);
    if (p.key >> 16 == (uint32_t)cpu_seg && (key == g_loop_key || (g_loop_key == 0x0402 && key == 0x0630)) &&
        !g_words.empty()) {
        g_frame++;
        JoMenusTest::hold(g_words[g_frame < g_words.size() ? g_frame : g_words.size() - 1]);
    }
}

struct EnJoMenusDiff : JoMenusTest {
    EnJoMenusDiff() {
        program = &en_jo_module;
        kt_jo_put_english_texts(image);
    }
    KtBytes title, game_over, reader, writer, lose;

    void SetUp() override {
        JoMenusTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_title_listing(), &title, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_game_over_listing(), &game_over, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_continue_listing(data_seg()), &reader, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_file_writer_listing(), &writer, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_lose_count_listing(), &lose, &error)) << error;
        put_name(JO_CONTINUE_NAME, NAME);
        // The tunes' music files and names; every tune's text empty.
        for (int n = 0; n < 27; n++) {
            uint16_t at = (uint16_t)(0x5000 + 12 * n);
            char name[12];
            snprintf(name, sizeof name, "KTSONG%02d", n + 1);
            put_name(at, name);
            set16((uint16_t)(JO_TITLE_MUSIC_NAMES + 2 * n), at);
            put_game_file(name, kt_pattern(0x30, (uint32_t)(40 + n)));
            put_game_file(std::string(name) + "2", kt_pattern(0x30, (uint32_t)(40 + n)));
        }
        for (int n = 0; n < 28; n++) set16((uint16_t)(JO_TITLE_MUSIC_TEXTS + 2 * n), 0);
        cpu_seg = L;
        KtBytes r = continue_reference();
        for (int i = 0; i < 16; i++) set8((uint16_t)(JO_CONTINUE_REFERENCE + i), r[i]);
    }
    std::string save_file() { return save_dir + "/" + NAME; }

    // Both runs of a routine of the listings from the machine as it stands,
    // with these input words, stopped at the stop_count-th visit of
    // stop_key (0: by its return).
    KtDiffResult diff(uint16_t entry, TranslatedFn fn, const char* name, std::vector<uint16_t> words,
                      uint16_t loop_key, uint16_t stop_key = 0, int stop_count = 0,
                      std::function<void(CpuState*)> more = {}) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x02A9, title);
        kt_image_put(now, 0x06A0, game_over);
        kt_image_put(now, 0x07D5, reader);
        kt_image_put(now, 0x1387, writer);
        kt_image_put(now, 0x5B7A, lose);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call},         {0x1BDB, jo_read_input},       {0x1DF5, jo_flush_keys},
                     {0x69AC, jo_play_effect},      {0x15A0, jo_wait_vsync},       {0x15AE, jo_get_vsync_counter},
                     {0x15B3, jo_reset_vsync_counter}, {0x08A4, jo_draw_string_27}, {0x08CB, jo_draw_string},
                     {0x69EF, jo_load_effects},     {0x1680, jo_load_slots},       {0x198A, jo_load_magload},
                     {0x19A6, jo_load_picture},     {0x1A4C, jo_decode_mag},       {0x17E4, jo_load_driver},
                     {0x0F68, jo_load_file},        {0x55D3, jo_draw_back_layer},  {0x54C9, jo_draw_main_layer},
                     {0x5688, jo_draw_doors},       {0x5571, jo_draw_front_layer}, {0x3B34, jo_new_game_state},
                     {0x68A8, jo_load_music},       {0x68D3, jo_music_start},      {0x696D, jo_music_stop},
                     {0x581A, jo_draw_hud_text_16}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA)};
        s.stop_key = stop_key;
        s.stop_count = stop_count;
        s.on_poll = frame_input;
        s.max_instructions = 100000000;
        s.max_polls = 100000000;  // the menus wait many frames for their keys
        g_words = std::move(words);
        g_loop_key = loop_key;
        g_last = 0;
        kt_int_calls.clear();
        kt_jo_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, 0x3333);
                                                   c->ds = c->es = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   c->flags |= RT_IF;  // the vertical syncs arrive
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, stop_key ? "stop" : "return") << name;
        return r;
    }
    // One run's half of the effects both runs played.
    static std::vector<int> run_effects() {
        std::vector<int> all = effects();
        EXPECT_EQ(all.size() % 2, 0u);
        std::vector<int> first(all.begin(), all.begin() + (long)(all.size() / 2));
        std::vector<int> second(all.begin() + (long)(all.size() / 2), all.end());
        EXPECT_EQ(first, second);
        return second;
    }
    static size_t visits(const KtDiffRun& run, uint16_t key) {
        size_t n = 0;
        for (const KtPoll& p : run.polls) n += (uint16_t)p.key == key;
        return n;
    }
};

// ---------------------------------------------------------------------------
// The title's menu.

TEST_F(EnJoMenusDiff, TitleMenuAgainstItsInstructions) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        std::vector<int> effects;
        uint8_t stage;  // jo_stage at the end
        size_t frames;  // visits of the menu loop's jump
    } cases[] = {
        // Equal-input compares: a direction with a button, two buttons, do
        // nothing; then 20h confirms choice 0, which sets stage 0.
        {"new game after held pairs", {0x11, 0x21, 0x30, 0x03, 0x20}, {0x2E}, 0, 4},
        // The cursor stops at 2 and at 0 without a sound.
        {"stops at both ends", {0x02, 0x02, 0x02, 0x01, 0x01, 0x01, 0x10}, {0x23, 0x23, 0x23, 0x23, 0x2E}, 0, 6},
        // Choice 1 reads the continue file: stage 4.
        {"continue", {0x02, 0x10}, {0x23, 0x2E}, 4, 1},
    };
    kt_write_file(save_file(), continue_record(4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set8(JO_STAGE, 7);  // the command tail's stage, replaced
        KtDiffResult r = diff(0x02A9, jo_title, c.name, c.words, 0x0402);
        EXPECT_EQ(run_effects(), c.effects);
        EXPECT_EQ(var8(JO_STAGE), c.stage);
        EXPECT_EQ(visits(r.translation, 0x0402), c.frames);
        EXPECT_EQ(visits(r.translation, 0x03F7), visits(r.listing, 0x03F7));
    }
}

// The options screen: the switch written (and sounding) even when it holds
// the value, the tune's bounds (silent at 0 and 1Bh), tune 0 confirmed
// stops the music without a release wait, tune 27 loads and starts its
// music and waits for the release, the cursor's bounds, a pair of inputs
// doing nothing; leaving keeps the menu on choice 2, which a move then
// leaves for the continue.
TEST_F(EnJoMenusDiff, TitleOptionsAgainstTheirInstructions) {
    kt_write_file(save_file(), continue_record(4));
    std::vector<uint16_t> w = {0x02, 0x02, 0x10,  // the menu: choice 2
                               0x10,              // the options' first frame: cursor 0, nothing
                               0x04, 0x04, 0x08, 0x02, 0x04, 0x10};
    for (int i = 0; i < 28; i++) w.push_back(0x08);
    for (uint16_t v : {0x10, 0x01, 0x01, 0x02, 0x02, 0x02, 0x12, 0x20,  // leaving
                       0x01, 0x10})                                      // the menu again
        w.push_back(v);
    std::vector<int> want = {0x23, 0x23, 0x2E, 0x23, 0x23, 0x23, 0x23};
    for (int i = 0; i < 27; i++) want.push_back(0x23);
    for (int v : {0x23, 0x23, 0x23, 0x23, 0x2E}) want.push_back(v);
    set8(JO_STAGE, 7);
    KtDiffResult r = diff(0x02A9, jo_title, "options", w, 0x0402);
    EXPECT_EQ(run_effects(), want);
    EXPECT_EQ(var8(JO_TITLE_MUSIC_CHOICE), 27);
    EXPECT_EQ(var8(JO_EXT_MEMORY_OPTION), 0);
    EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), 1);
    EXPECT_EQ(var8(JO_STAGE), 4);
    // Only tune 27's confirmation waits for the release: two reads.
    EXPECT_EQ(visits(r.translation, 0x04CC), 2u);
    EXPECT_EQ(visits(r.translation, 0x067E), 1u);
    // The music after the confirmation that opened the options (effect
    // 2Eh): stopped for tune 0, loaded (the load stops the song first) and
    // started for tune 27, stopped on leaving.
    std::string music;
    bool in = false;
    for (size_t i = kt_int_calls.size() / 2; i < kt_int_calls.size(); i++) {
        const KtIntCall& c = kt_int_calls[i];
        if (c.vector == 0x60 && c.ax == 0x032E) in = true;
        if (in && c.vector == 0x60 && (c.ax >> 8 == 0x00 || c.ax >> 8 == 0x01 || c.ax >> 8 == 0x06)) {
            char b[4];
            snprintf(b, sizeof b, "%02x ", c.ax >> 8);
            music += b;
        }
    }
    EXPECT_EQ(music, "01 01 06 00 01 ");
}

// ---------------------------------------------------------------------------
// The game-over menu.

TEST_F(EnJoMenusDiff, GameOverMenuAgainstItsInstructions) {
    for (int i = 0; i < 8; i++) set8((uint16_t)(0x00A8 + i), (uint8_t)(0xB0 + i));
    kt_write_file(save_file(), continue_record(2));
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        uint16_t stop_key;
        int stop_count;
        std::vector<int> effects;
        uint16_t choice;  // en_jo_menu_choice at the end
    } cases[] = {
        // Eight frames of moves: up at 0 silent, a direction with a button
        // nothing, down twice, down at 2 silent; the service-30 byte runs
        // through the table and stays at 00AFh.
        {"moves and the step table", {0x01, 0x12, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00}, 0x079C, 9,
         {0x23, 0x23}, 2},
        // Choice 2: back to the title without saving (the jump at 07BBh).
        {"choice 2", {0x02, 0x02, 0x20}, 0x07BB, 1, {0x23, 0x23, 0x2E}, 2},
        // Choice 1: the continue file written, then the jump at 07C3h.
        {"choice 1", {0x02, 0x10}, 0x07C3, 1, {0x23, 0x2E}, 1},
        // Choice 0: faded out, the new game's state, the jump at 07D2h.
        {"choice 0", {0x20}, 0x07D2, 1, {0x2E}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set8(JO_STAGE, 6);
        set8(JO_COUNT_99, 0xFF);
        KtDiffResult r = diff(0x06A0, jo_game_over_menu, c.name, c.words, 0x079C, c.stop_key, c.stop_count);
        EXPECT_EQ(run_effects(), c.effects);
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.choice);
        if (c.stop_key == 0x079C) {
            // The service-30 byte of each frame: 00A9h on, staying at 00AFh.
            std::vector<uint8_t> bytes;
            for (const KtJoCall& k : grp_calls(30)) bytes.push_back((uint8_t)k.regs.dx);
            std::vector<uint8_t> want = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB7, 0xB7};
            ASSERT_EQ(bytes.size(), 2 * want.size());
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + (long)want.size(), bytes.end()), want);
        }
        if (c.stop_key == 0x07C3) {
            EXPECT_EQ(kt_read_file(save_file()), continue_record(6));
            // The title's continue then starts the same stage.
            set8(JO_STAGE, 0);
            diff(0x07D5, jo_read_continue, "continue after the save", {}, 0);
            EXPECT_EQ(var8(JO_STAGE), 6);
            kt_write_file(save_file(), continue_record(2));
        }
        if (c.stop_key == 0x07BB) {
            EXPECT_EQ(kt_read_file(save_file()), continue_record(2));
        }
        if (c.stop_key == 0x07D2) {
            EXPECT_NE(var8(JO_COUNT_99), 0xFF);
        }
        EXPECT_EQ(visits(r.translation, c.stop_key), (size_t)c.stop_count);
    }
}

// The tries: one left costs it and returns; none left wraps to FFh and
// leaves for the game-over path by the jump at 5B8Ah; the count field's
// cache and toggle forced to a redraw either way.
TEST_F(EnJoMenusDiff, LoseCountAgainstItsInstructions) {
    struct Case {
        uint8_t count, al, after;
        bool game_over;
    } cases[] = {{1, 1, 0, false}, {0, 1, 0xFF, true}, {99, 1, 98, false}, {2, 3, 0xFF, true}, {5, 0, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << (int)c.count << " al " << (int)c.al);
        set8(JO_COUNT_99, c.count);
        set8(0x2965, 0x12);
        set8(0x2966, 1);
        KtDiffResult r = diff(0x5B7A, jo_5b7a, "lose", {}, 0, c.game_over ? 0x5B8A : 0, c.game_over ? 1 : 0,
                              [&](CpuState* cp) { rt_set_al(cp, c.al); });
        EXPECT_EQ(var8(JO_COUNT_99), c.after);
        EXPECT_EQ(var8(0x2965), 0xFF);
        EXPECT_EQ(var8(0x2966), 0);
        EXPECT_EQ(visits(r.translation, 0x5B8A), c.game_over ? 1u : 0u);
    }
}

// ---------------------------------------------------------------------------
// The continue file.

TEST_F(EnJoMenusDiff, ContinueReaderAndWriterAgainstTheirInstructions) {
    // Records of stages 0, 5 and 9, and a file of 18 bytes whose first 16
    // are a valid record (the two after it land behind the work copy).
    struct Case {
        const char* name;
        KtBytes file;
        uint8_t stage;
    } cases[] = {
        {"stage 0", continue_record(0), 0},
        {"stage 5", continue_record(5), 5},
        {"stage 9", continue_record(9), 9},
        {"18 bytes", continue_record(3), 3},
    };
    cases[3].file.push_back(0xAA);
    cases[3].file.push_back(0xBB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_write_file(save_file(), c.file);
        set8(JO_STAGE, 0x77);
        KtDiffResult r = diff(0x07D5, jo_read_continue, c.name, {}, 0);
        EXPECT_EQ(var8(JO_STAGE), c.stage);
        EXPECT_EQ(visits(r.translation, 0x0831), 16u);
        if (c.file.size() == 18) {
            EXPECT_EQ(var8(JO_CONTINUE_WORK + 16), 0xAA);
            EXPECT_EQ(var8(JO_CONTINUE_WORK + 17), 0xBB);
        }
    }
    // The writer: the record of each stage, twice over leaving the last.
    for (int stage : {0, 7, 9, 7}) {
        SCOPED_TRACE(stage);
        set8(JO_STAGE, (uint8_t)stage);
        diff(0x0841, jo_save_continue, "save", {}, 0);
        EXPECT_EQ(kt_read_file(save_file()), continue_record(stage));
    }
}

TEST_F(EnJoMenusDiff, FileWriterPiecesAndAFailedCreate) {
    // One whole 32 KB piece and 10h bytes after it, from ES:BX; DX one on.
    put_name(0xA320, "BIG.DAT");
    for (int i = 0; i < 0x8010; i++) kt_poke8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), (uint16_t)i), (uint8_t)(i * 7));
    KtDiffResult r = diff(0x1387, jo_write_continue, "a piece and a rest", {}, 0, 0, 0, [&](CpuState* c) {
        c->ax = 1;
        c->cx = 0x10;
        c->dx = 0xA320;
        c->es = (uint16_t)(L + JO_SEG_MAP);
        c->bx = 0;
    });
    EXPECT_EQ(visits(r.translation, 0x13EC), 1u);
    EXPECT_EQ(r.translation.regs.w[offsetof(CpuState, dx) / 2], 0xA321);
    KtBytes big = kt_read_file(save_dir + "/BIG.DAT");
    ASSERT_EQ(big.size(), 0x8010u);
    EXPECT_EQ(big[0x8005], (uint8_t)(0x8005 * 7));
    // A name DOS refuses: the create fails, nothing is written, the carry
    // comes back.
    put_name(0xA320, "BAD?.DAT");
    r = diff(0x1387, jo_write_continue, "create fails", {}, 0, 0, 0, [&](CpuState* c) {
        c->ax = 0;
        c->cx = 0x10;
        c->dx = 0xA320;
        c->bx = JO_CONTINUE_WORK;
    });
    EXPECT_TRUE(r.translation.regs.w[offsetof(CpuState, flags) / 2] & RT_CF);
    EXPECT_EQ(visits(r.translation, 0x13EC), 0u);
}

}  // namespace

}  // namespace en_jo_menus_diff_test
