// A whole game of the synthetic "JO.EXE" through the DOS loader in a child
// process, with the files it loads, fake drivers, decoder, story and stage
// overlays and keys scripted through KESTO_KEYS: the title's new game, the
// lives taken by a harmful object's contacts, the game over with its song,
// the retry from the game-over menu, a second game over, "save and title",
// the title's continue choice into the stage saved; ended by the frame
// limit. A second game clears every stage through the story overlay's host
// service, with the tallies, the pictures between stages and the visual
// scenes, back to the title after scene 6. The frames at which the menus read the keys are found by the runs
// themselves: each run is the one before it with one more key, so it runs
// the same up to that key.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include "runtime/host/keyboard.h"
#include "runtime/host/replay.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace {

enum : uint16_t {
    RET_READ_KEYS = 0x1BF4,   // the input read's call of the key read
    RET_MENU_READ = 0x06C0,   // the game-over menu's input read
    RET_TITLE_READ = 0x032E,  // the title menu's input read
    RET_LOOP_HEAD = 0x00D7,   // the frame loop's story tick
};

// The keyboard reads of the menus, one line per menu and frame: "read menu
// F" (game-over menu), "read title F" (title menu).
int32_t last_read[2] = {-1, -1};
void keyboard_watch(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x04 && rt_lo(cpu->ax) == 0x08) {
        for (uint16_t i = 0; i < 16; i += 2) {
            if (rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + i)) != RET_READ_KEYS) continue;
            uint16_t caller = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + i + 2));
            int kind = caller == RET_MENU_READ ? 0 : caller == RET_TITLE_READ ? 1 : -1;
            int32_t f = pc98_frame_counter();
            if (kind >= 0 && f != last_read[kind]) {
                printf("read %s %d\n", kind ? "title" : "menu", (int)f);
                fflush(stdout);
                last_read[kind] = f;
            }
            break;
        }
    }
    kt_int_pass(cpu, 0x18);
}

int shown = 0;             // pages shown (driver service 2)
// At each loop head: a harmful object put where the player stands (while
// harmful_heads is set), then head_extra (when set) with the registers of
// the story overlay's call.
bool harmful_heads = true;
void (*head_extra)(CpuState* cpu) = nullptr;
bool mark_memory = false;  // a word marked at the first service 10 of a run
const uint16_t MARK_AT = 0x3120;

struct Line {
    std::string kind;
    int a, b, c, d, e;
};

struct JoGameRun : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        harmful_heads = true;
        head_extra = nullptr;
        // A folder of each test's own, as the other whole runs keep.
        std::string states = kt_temp_dir() + "/jo-game-run-states-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(states.c_str(), 0755);
        kt_setenv("KESTO_STATE_DIR", states.c_str());
        start_machine("none");
        kt_sound_install_apart(cpu);
        kt_sound.song_state = 0xFF;  // the music driver's song at its end: the game-over wait ends
        put_world();
        // The stage effects, the game-over song, the continue file's name
        // and the program's reference record.
        const struct {
            uint16_t at;
            const char* name;
            uint32_t seed;
        } files[] = {{0x9D10, "KTEFFTLY", 42}, {0x9CD8, "KTSONGGO", 43}};
        for (const auto& f : files) {
            put_name(f.at, f.name);
            put_game_file(f.name, kt_pattern(0x40, f.seed));
            put_game_file(std::string(f.name) + "2", kt_pattern(0x40, f.seed));  // the board's form
        }
        put_name(JO_CONTINUE_NAME, "GAMEDATA.CFG");
        for (int i = 0; i < 16; i++) put8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(0x52 + 9 * i));
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
            kt_jo_world_placed_at_driver(cpu);
            if (mark_memory) {  // once: DS:SI is the palette in the data segment
                jo_put16(cpu, MARK_AT, 0x7777);
                mark_memory = false;
            }
            kt_jo_retf(cpu);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [](CpuState* cpu) {
            shown++;
            kt_jo_retf(cpu);
        });
        // At each loop head: a line with the native depth, the stage, the
        // health, the lives and the pages shown; a harmful object (3 points
        // a contact) put where the player stands.
        kt_jo_answer(KT_JO_STORY_MAIN, [](CpuState* cpu) {
            if (cpu->bp == cpu->es && rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == RET_LOOP_HEAD) {
                uint16_t d = kt_jo_story_data;
                printf("head %d %d %d %d %d\n", rt_call_depth, rt_read8(cpu, d, JO_STAGE),
                       rt_read8(cpu, d, JO_HEALTH), rt_read8(cpu, d, JO_COUNT_99), shown);
                fflush(stdout);
                if (head_extra) head_extra(cpu);
            }
            if (harmful_heads && cpu->bp == cpu->es &&
                rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == RET_LOOP_HEAD) {
                uint16_t d = kt_jo_story_data;
                uint16_t r = JO_OBJECT_TABLE;
                rt_write8(cpu, d, r + JO_OBJ_IN_VIEW, 1);
                rt_write8(cpu, d, r + JO_OBJ_ACTIVE, 1);
                rt_write8(cpu, d, r + JO_OBJ_CLASS, 0x84);  // harmful, never drawn
                rt_write8(cpu, d, r + JO_OBJ_HIT_POINTS, 0xFF);
                rt_write8(cpu, d, r + JO_OBJ_TOUCH_ENABLED, 1);
                rt_write8(cpu, d, r + JO_OBJ_CONTACT_DAMAGE, 3);
                rt_write8(cpu, d, r + JO_OBJ_CULL_MODE, 0xFF);
                rt_write8(cpu, d, r + JO_OBJ_PARENT, JO_OBJ_NONE);
                rt_write16(cpu, d, r + JO_OBJ_HALF_WIDTH, 4);
                rt_write16(cpu, d, r + JO_OBJ_HEIGHT, 40);
                rt_write16(cpu, d, r + JO_OBJ_X, rt_read16(cpu, d, JO_PLAYER_X));
                rt_write16(cpu, d, r + JO_OBJ_Y, rt_read16(cpu, d, JO_PLAYER_Y));
                rt_write16(cpu, d, r + JO_OBJ_CONTACT_SEG, (uint16_t)(d - JO_SEG_DATA + JO_SEG_ENEMY_AREA));
                rt_write16(cpu, d, r + JO_OBJ_CONTACT_OFF, kt_jo_enemy(9));
            }
            kt_jo_story_main_part(cpu);
        });
        kt_int_hook(cpu, 0x18, keyboard_watch);
    }
    void TearDown() override {
        kt_setenv("KESTO_STATE_DIR", nullptr);
        kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
        kt_setenv("KESTO_STATE_LOAD", nullptr);
        KtJoTest::TearDown();
    }
    std::string child_save_dir;  // the save folder of the last run's child
    // A run with these keys up to the frame limit; its lines.
    KtChild run_with(const std::string& keys, int32_t frames, std::vector<Line>* lines) {
        KtChild c = run_jo("", [this, frames, keys] {
            // The child's own save folder, emptied (the Windows child, a
            // fresh process, makes folders of its own).
            remove((save_dir + "/GAMEDATA.CFG").c_str());
            printf("save %s\n", save_dir.c_str());
            // The keys of this run, in KESTO_KEYS' form, into the list that
            // KESTO_KEYS fills when the machine starts (the fixture's machine
            // started before).
            for (const char* p = keys.c_str(); *p == ',';) {
                int f = 0, n = 0;
                unsigned code = 0;
                int used = 0;
                if (sscanf(p, ",%d:%x:%d%n", &f, &code, &n, &used) != 3) break;
                replay_add_scripted_key(f, (uint8_t)code, n);
                p += used;
            }
            pc98_clock.max_frames = frames;
            last_read[0] = last_read[1] = -1;
            shown = 0;
        });
        lines->clear();
        child_save_dir = save_dir;
        for (const char* p = c.out.c_str(); *p;) {
            char kind[16];
            Line l{};
            if (sscanf(p, "read %15s %d", kind, &l.a) == 2) {
                l.kind = std::string("read ") + kind;
                lines->push_back(l);
            } else if (sscanf(p, "line %15s %d %d %d %d %d", kind, &l.a, &l.b, &l.c, &l.d, &l.e) == 6) {
                l.kind = kind;
                lines->push_back(l);
            } else if (strncmp(p, "save ", 5) == 0) {
                child_save_dir.assign(p + 5, strcspn(p + 5, "\r\n"));
            } else if (sscanf(p, "head %d %d %d %d %d", &l.a, &l.b, &l.c, &l.d, &l.e) == 5) {
                l.kind = "head";
                lines->push_back(l);
            }
            const char* e = strchr(p, '\n');
            if (!e) break;
            p = e + 1;
        }
        return c;
    }
    // The frame of the n-th line of a kind (from 0); -1 when there is none.
    static int frame_of(const std::vector<Line>& lines, const std::string& kind, size_t n) {
        for (const Line& l : lines)
            if (l.kind == kind && n-- == 0) return l.a;
        return -1;
    }
    enum { FRAMES = 900 };
    // The keys of the whole game, found run by run: each step's read (kind,
    // n-th) takes the next key. The title's first read comes right behind
    // its set-up, before the key changes of its frame: the keys go to its
    // second and third reads.
    std::string find_keys() {
        std::vector<Line> lines;
        std::string keys;
        const struct {
            const char* read;
            size_t nth;
            const char* key;
            const char* what;
        } steps[] = {
            {"read title", 1, "29", "new game"},
            {"read menu", 0, "29", "retry at the first game over"},
            {"read menu", 1, "4b", "down at the second game over"},
            {"read menu", 2, "29", "save and title"},
            {"read title", 3, "4b", "down on the title again"},
            {"read title", 4, "29", "continue"},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            KtChild c = run_with(keys, FRAMES, &lines);
            EXPECT_EQ(c.exit_code, 0) << c.err;
            int f = frame_of(lines, s.read, s.nth);
            if (f <= 1) {
                ADD_FAILURE() << "no such read with the keys " << keys << "\n" << c.out << c.err;
                return keys;
            }
            keys += key_at(f, s.key);
        }
        return keys;
    }
    // The state hash of the frame-limit line in the log.
    static std::string end_state(const KtChild& c) {
        size_t at = c.err.find("frame limit");
        size_t s = at == std::string::npos ? at : c.err.find("state ", at);
        return s == std::string::npos ? std::string("(none)") : c.err.substr(s + 6, 16);
    }
    // Every line of the log that names an address of the main program
    // handed to the interpreter: none (all of it is translated).
    static void expect_nothing_interpreted(const KtChild& c) {
        for (size_t at = c.err.find("JO.EXE: "); at != std::string::npos; at = c.err.find("JO.EXE: ", at + 1)) {
            std::string line = c.err.substr(at, c.err.find('\n', at) - at);
            if (line.find("not recompiled") != std::string::npos) ADD_FAILURE() << line;
        }
    }
    // A key held over the frame of a read and the one before it.
    static std::string key_at(int frame, const char* code) {
        return "," + std::to_string(frame - 1) + ":" + code + ":2";
    }
};

TEST_F(JoGameRun, TitleGameOversRetrySaveAndContinue) {
    std::vector<Line> lines;
    std::string keys = find_keys();
    if (HasFailure()) return;
    KtChild c = run_with(keys, FRAMES, &lines);
    ASSERT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.err.find("frame limit"), std::string::npos) << c.err;

    // The heads by game: each game's heads run from the new game's (or the
    // continue's) stage start; every one at the same native depth.
    std::vector<Line> heads;
    for (const Line& l : lines)
        if (l.kind == "head") heads.push_back(l);
    ASSERT_GT(heads.size(), 10u) << c.out;
    for (size_t i = 1; i < heads.size(); i++) EXPECT_EQ(heads[i].a, heads[0].a) << "loop head " << i;
    // The heads after the continue choice.
    int cont = frame_of(lines, "read title", 4);
    size_t first_after = lines.size();
    for (size_t k = 0; k < lines.size(); k++)
        if (lines[k].kind == "read title" && lines[k].a == cont) first_after = k;
    std::vector<Line> before, after;
    for (size_t k = 0; k < lines.size(); k++)
        if (lines[k].kind == "head") (k < first_after ? before : after).push_back(lines[k]);
    // Before it, two games: in each the contacts take 3 points at a time,
    // so two contacts a life, three lives to the game over (health and
    // lives as each run of equal heads shows them).
    std::vector<std::pair<int, int>> seen;
    for (const Line& h : before) {
        EXPECT_EQ(h.b, 0);  // the one stage played
        std::pair<int, int> hl(h.c, h.d);
        if (seen.empty() || seen.back() != hl) seen.push_back(hl);
    }
    std::vector<std::pair<int, int>> game = {{6, 2}, {3, 2}, {0, 2}, {6, 1}, {3, 1}, {0, 1}, {6, 0}, {3, 0}, {0, 0}};
    std::vector<std::pair<int, int>> two = game;
    two.insert(two.end(), game.begin(), game.end());
    EXPECT_EQ(seen, two);
    // After it, the stage saved (0) with a new game's health and lives.
    ASSERT_GT(after.size(), 2u) << c.out;
    EXPECT_EQ(after[0].b, 0);
    EXPECT_EQ(after[0].c, 6);
    EXPECT_EQ(after[0].d, 2);
    // The pages shown grow over the play.
    EXPECT_GT(heads.back().e, heads[0].e + (int)heads.size() / 2);
    // Two game overs with their song; the continue file of stage 0 (the
    // program's reference record) read back by the continue.
    size_t songs = 0;
    for (size_t at = c.err.find("KTSONGGO"); at != std::string::npos; at = c.err.find("KTSONGGO", at + 1)) songs++;
    EXPECT_GE(songs, 2u) << c.err;
    KtBytes saved = kt_read_file(child_save_dir + "/GAMEDATA.CFG");
    ASSERT_EQ(saved.size(), 16u);
    for (int k = 0; k < 16; k++) EXPECT_EQ(saved[k], (uint8_t)(0x52 + 9 * k)) << k;
    EXPECT_NE(c.err.find("GAMEDATA.CFG"), std::string::npos);
    // No address of the main program interpreted.
    expect_nothing_interpreted(c);
}

TEST_F(JoGameRun, StateSavedInTheRetrysLoopLoadsInAFreshRun) {
    std::vector<Line> lines;
    std::string keys = find_keys();
    if (HasFailure()) return;
    // The save asked for 40 frames after the first game-over menu took its
    // retry: a checkpoint of the retry's loop.
    KtChild probe = run_with(keys, FRAMES, &lines);
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    int retry = frame_of(lines, "read menu", 0);
    ASSERT_GT(retry, 0) << probe.out;
    int save_frame = retry + 40;
    std::string at = std::to_string(save_frame) + ":4";
    kt_setenv("KESTO_STATE_SAVE_AT", at.c_str());
    KtChild first = run_with(keys, FRAMES, &lines);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_NE(first.err.find("Saved to slot 4"), std::string::npos) << first.err;
    // Taken in the retry's game: after the first game over's song, before
    // the second's.
    size_t saved_at = first.err.find("Saved to slot 4");
    size_t song1 = first.err.find("KTSONGGO");
    size_t song2 = song1 == std::string::npos ? song1 : first.err.find("KTSONGGO", song1 + 1);
    EXPECT_LT(song1, saved_at);
    EXPECT_LT(saved_at, song2);
    // The fresh run marks its memory before its first checkpoint, where it
    // loads the state: both end in the same state, which the mark alone
    // changes.
    kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
    mark_memory = true;
    KtChild marked = run_with(keys, FRAMES, &lines);
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    EXPECT_NE(end_state(marked), end_state(first));
    kt_setenv("KESTO_STATE_LOAD", "4");
    KtChild second = run_with(keys, FRAMES, &lines);
    mark_memory = false;
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("Loaded slot 4"), std::string::npos) << second.err;
    EXPECT_NE(end_state(first), "(none)");
    EXPECT_EQ(end_state(second), end_state(first));
    // The loaded run plays on from there: its heads after the load are
    // those of the second game on.
    std::vector<Line> heads;
    for (const Line& l : lines)
        if (l.kind == "head") heads.push_back(l);
    ASSERT_GT(heads.size(), 2u);
    for (size_t i = 1; i < heads.size(); i++) EXPECT_EQ(heads[i].a, heads[0].a) << "loop head " << i;
}

// The second whole run: the title's new game, then every stage cleared
// through the story overlay's host service (at its third loop head), each
// clear's tally, the picture of each stage cleared, the visual scenes of the
// stages that have one and, after stage 9, scene 6 of stage 10: the title
// again.
enum { SERVICE_END_STAGE = 40 };  // the test's own number in the story table
const uint16_t PICTURE_NAMES_AT = 0x3200;
const uint16_t RET_PICTURE_FADE_IN = 0x6306, RET_PICTURE_FADE_OUT = 0x631F;
const uint8_t KEY_X = 0x2A;  // button 2
// The scenes of the stages (the others have none).
const struct {
    int stage, scene;
} stage_scenes[] = {{2, 1}, {5, 3}, {10, 6}};

int heads_of_stage = 0, head_stage = -1;
void clear_at_third_head(CpuState* cpu) {
    uint16_t d = kt_jo_story_data;
    int stage = rt_read8(cpu, d, JO_STAGE);
    if (stage != head_stage) heads_of_stage = 0;
    head_stage = stage;
    if (++heads_of_stage != 3 || rt_read8(cpu, d, JO_STAGE_CLEARED) != 0) return;
    // Time, energy and health of the test's own for the tally, different by
    // stage (time below and above steps of 112 frames, energy 0-3, health
    // 4-6).
    rt_write16(cpu, d, JO_GAUGE, (uint16_t)(0x6F + 0x2B1 * stage));
    rt_write8(cpu, d, JO_SPECIAL_ENERGY, (uint8_t)(stage % 4));
    rt_write8(cpu, d, JO_HEALTH, (uint8_t)(6 - stage % 3));
    // The host service through DS:SI, as the overlay calls it; its
    // registers as they were for the rest of the fake's part.
    uint16_t ax = cpu->ax, bx = cpu->bx, cx = cpu->cx, dx = cpu->dx, si = cpu->si, di = cpu->di, bp = cpu->bp,
             ds = cpu->ds, es = cpu->es;
    cpu->ax = SERVICE_END_STAGE;
    rt_far_call_checked(cpu, ds, si, 0x0ABC);
    printf("line ended %d %d 0 0 0\n", stage, rt_read8(cpu, d, JO_STAGE_CLEARED));
    fflush(stdout);
    cpu->ax = ax, cpu->bx = bx, cpu->cx = cx, cpu->dx = dx, cpu->si = si, cpu->di = di, cpu->bp = bp;
    cpu->ds = ds, cpu->es = es;
}

// The tally's figures at the clear entry and the finish entry: the stage,
// the score, the time, the energy and the health.
void print_tally(CpuState* cpu, const char* kind) {
    uint16_t d = kt_jo_story_data;
    printf("line %s %d %d %d %d %d\n", kind, rt_read8(cpu, d, JO_STAGE), rt_read16(cpu, d, JO_SCORE),
           rt_read16(cpu, d, JO_GAUGE), rt_read8(cpu, d, JO_SPECIAL_ENERGY), rt_read8(cpu, d, JO_HEALTH));
    fflush(stdout);
}

struct JoGameRun2 : JoGameRun {
    void SetUp() override {
        JoGameRun::SetUp();
        harmful_heads = false;
        head_extra = clear_at_third_head;
        heads_of_stage = 0;
        head_stage = -1;
        // The service in the story table; the pictures of stages 0-9 (one
        // file each) with their song and effects; the scenes.
        kt_jo_put16(image, (uint32_t)(JO_STORY_SERVICE_TABLE + 2 * SERVICE_END_STAGE), 0x5042);
        for (int s = 0; s < 10; s++) {
            char name[16];
            snprintf(name, sizeof name, "KTPIC%d.MAG", s);
            uint16_t at = (uint16_t)(PICTURE_NAMES_AT + 12 * s);
            put_name(at, name);
            put8((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * s), (uint8_t)at);
            put8((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * s + 1), (uint8_t)(at >> 8));
            put_game_file(name, kt_pattern(0x200, (uint32_t)(60 + s)));
        }
        put_name(0x9CEE, "KTPICSNG");
        put_name(0x9D1B, "KTPFX");
        put_game_file("KTPICSNG", kt_pattern(0x80, 70));
        put_game_file("KTPICSNG2", kt_pattern(0x80, 70));  // the board's form
        put_game_file("KTPFX", kt_pattern(0x40, 71));
        for (const auto& sc : stage_scenes)
            kt_jo_put8(image, (uint32_t)(JO_VORADA_SCENE_TABLE + sc.stage), (uint8_t)sc.scene);
        put_game_file("VORADA.COM", kt_jo_scene_file());
        kt_jo_add_scene();
        // Each scene notes itself, then puts the fake stage overlay back
        // into the area it was loaded into (as the story overlay's start
        // would load the stage's own).
        kt_jo_scene_answer = [](CpuState* c, int n) {
            printf("line scene %d %d %d 0 0\n", n, rt_read8(c, kt_jo_story_data, JO_STAGE), rt_call_depth);
            fflush(stdout);
            kt_jo_world_placed_at_driver(c);
            rt_retf(c, 0);
        };
        // The title's set-up (its driver's set-up with the base palette,
        // called from the title): the native depth, the stage and the stack.
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* c) {
            kt_jo_world_placed_at_driver(c);
            uint16_t caller = rt_read16(c, c->ss, (uint16_t)(c->sp + 6));
            if (c->si == JO_BASE_PALETTE && caller >= 0x02A9 && caller < 0x0365) {
                printf("line title %d %d %d %d 0\n", rt_call_depth, rt_read8(c, kt_jo_story_data, JO_STAGE), c->sp,
                       (int)pc98_frame_counter());
                fflush(stdout);
            }
            kt_jo_retf(c);
        });
        // Each picture: button 2 held from its fade-in to its fade-out.
        kt_jo_answer(kt_jo_grp(0, 13), [](CpuState* c) {
            if (rt_read16(c, c->ss, (uint16_t)(c->sp + 6)) == RET_PICTURE_FADE_IN) {
                printf("line picture %d %d 0 0 0\n", rt_read8(c, kt_jo_story_data, JO_STAGE), rt_call_depth);
                fflush(stdout);
                host_key_set_held(KEY_X, 1);
            }
            kt_jo_retf(c);
        });
        kt_jo_answer(kt_jo_grp(0, 14), [](CpuState* c) {
            if (rt_read16(c, c->ss, (uint16_t)(c->sp + 6)) == RET_PICTURE_FADE_OUT) host_key_set_held(KEY_X, 0);
            kt_jo_retf(c);
        });
        kt_jo_answer(KT_JO_STORY_CLEAR, [](CpuState* c) {
            print_tally(c, "clear");
            kt_jo_retf(c);
        });
        kt_jo_answer(KT_JO_STORY_FINISH, [](CpuState* c) {
            print_tally(c, "finish");
            kt_jo_retf(c);
        });
    }
    void TearDown() override {
        kt_jo_scene_answer = nullptr;
        harmful_heads = true;
        head_extra = nullptr;
        JoGameRun::TearDown();
    }
    static std::vector<Line> of_kind(const std::vector<Line>& lines, const char* kind) {
        std::vector<Line> r;
        for (const Line& l : lines)
            if (l.kind == kind) r.push_back(l);
        return r;
    }
};

TEST_F(JoGameRun2, EveryStageClearedPicturesTallyAndSceneSixBackToTheTitle) {
    enum { RUN_FRAMES = 1400 };
    std::vector<Line> lines;
    KtChild probe = run_with("", 400, &lines);
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    int f = frame_of(lines, "read title", 1);
    ASSERT_GT(f, 1) << probe.out << probe.err;
    KtChild c = run_with(key_at(f, "29"), RUN_FRAMES, &lines);
    ASSERT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.err.find("frame limit"), std::string::npos) << c.err;

    // The stages in order, each cleared by the service at its third head,
    // every head at one native depth; the pages shown (the fake driver's
    // service 2) grow from head to head.
    std::vector<Line> heads = of_kind(lines, "head"), ended = of_kind(lines, "ended");
    ASSERT_EQ(heads.size(), 30u) << c.out;
    for (size_t i = 0; i < heads.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heads[i].a, heads[0].a);
        EXPECT_EQ(heads[i].b, (int)i / 3);
        if (i) EXPECT_GT(heads[i].e, heads[i - 1].e);
    }
    ASSERT_EQ(ended.size(), 10u) << c.out;
    for (int s = 0; s < 10; s++) {
        EXPECT_EQ(ended[s].a, s);
        EXPECT_EQ(ended[s].b, 1);  // cleared
    }
    // The tally of each stage from what its clear entry saw: a point for
    // each 112 frames of the time (its low four bits dropped), 10 for each
    // point of energy, the health filled to 6; the score carried on.
    std::vector<Line> clears = of_kind(lines, "clear"), finishes = of_kind(lines, "finish");
    ASSERT_EQ(clears.size(), 10u) << c.out;
    ASSERT_EQ(finishes.size(), 10u) << c.out;
    int score = 0;
    for (int s = 0; s < 10; s++) {
        SCOPED_TRACE(s);
        const Line &in = clears[s], &out = finishes[s];
        EXPECT_EQ(in.a, s);
        EXPECT_EQ(in.b, score);
        EXPECT_EQ(in.c, 0x6F + 0x2B1 * s);
        EXPECT_EQ(in.d, s % 4);
        EXPECT_EQ(in.e, 6 - s % 3);
        score = in.b + (in.c & 0xFFF0) / 0x70 + 10 * in.d;
        EXPECT_EQ(out.a, s);
        EXPECT_EQ(out.b, score);
        EXPECT_EQ(out.c, 0);
        EXPECT_EQ(out.d, 0);
        EXPECT_EQ(out.e, 6);
    }
    // The ten pictures, of stages 0-9, each after its stage's advance; the
    // tally's effect file loaded for each clear.
    std::vector<Line> pictures = of_kind(lines, "picture");
    ASSERT_EQ(pictures.size(), 10u) << c.out;
    size_t at = 0;
    for (int s = 0; s < 10; s++) {
        EXPECT_EQ(pictures[s].a, s + 1);
        at = c.err.find("KTPIC" + std::to_string(s) + ".MAG", at);
        EXPECT_NE(at, std::string::npos) << s;
    }
    size_t tallies = 0;
    for (size_t k = c.err.find("KTEFFTLY"); k != std::string::npos; k = c.err.find("KTEFFTLY", k + 1)) tallies++;
    EXPECT_EQ(tallies, 10u);
    // The scenes of the stages that have one, at one native depth; after
    // scene 6 (stage 10) the title again, with stage 0 at the first title's
    // native depth and stack, and no head after it.
    std::vector<Line> scenes = of_kind(lines, "scene"), titles = of_kind(lines, "title");
    ASSERT_EQ(scenes.size(), sizeof stage_scenes / sizeof stage_scenes[0]) << c.out;
    for (size_t k = 0; k < scenes.size(); k++) {
        EXPECT_EQ(scenes[k].a, stage_scenes[k].scene);
        EXPECT_EQ(scenes[k].b, stage_scenes[k].stage);
        EXPECT_EQ(scenes[k].c, scenes[0].c);
    }
    ASSERT_EQ(titles.size(), 2u) << c.out;
    EXPECT_EQ(titles[1].a, titles[0].a);
    EXPECT_EQ(titles[1].b, 0);
    EXPECT_EQ(titles[1].c, titles[0].c);
    // Behind it only the title menu's reads, up to the frame limit.
    size_t second = 0;
    for (size_t k = 0; k < lines.size(); k++)
        if (lines[k].kind == "title") second = k;
    ASSERT_LT(second + 1, lines.size());
    for (size_t k = second + 1; k < lines.size(); k++) EXPECT_EQ(lines[k].kind, "read title") << k;
    expect_nothing_interpreted(c);
}

}  // namespace
