// Fixture of the whole game runs: the synthetic "JO.EXE" through the DOS
// loader in a child process, with the files it loads, fake drivers, decoder,
// story and stage overlays and keys scripted through KESTO_KEYS; the lines
// the runs print at the menus' key reads and at the frame loop's heads (and
// a test's own, "line KIND a b c d e"), and the keys of a whole game found
// run by run. The sound drivers are fakes
// unless a fixture of its own sets `drivers_resident` in its constructor:
// then the machine has the sound board and each run's child starts the
// drivers itself (in_child).
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "runtime/host/replay.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_objects.h"

enum : uint16_t {
    RET_READ_KEYS = 0x1BF4,   // the input read's call of the key read
    RET_MENU_READ = 0x06C0,   // the game-over menu's input read
    RET_TITLE_READ = 0x032E,  // the title menu's input read
    RET_LOOP_HEAD = 0x00D7,   // the frame loop's story tick
};

// The keyboard reads of the menus, one line per menu and frame: "read menu
// F" (game-over menu), "read title F" (title menu).
inline int32_t last_read[2] = {-1, -1};
inline void keyboard_watch(CpuState* cpu) {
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

inline int shown = 0;             // pages shown (driver service 2)
// At each loop head: a harmful object put where the player stands (while
// harmful_heads is set), then head_extra (when set) with the registers of
// the story overlay's call.
inline bool harmful_heads = true;
inline void (*head_extra)(CpuState* cpu) = nullptr;
inline bool mark_memory = false;  // a word marked at the first service 10 of a run
inline const uint16_t MARK_AT = 0x3120;

struct Line {
    std::string kind;
    int a, b, c, d, e;
};

struct JoGameRun : KtJoTest {
    bool drivers_resident = false;  // the machine with the board, the drivers started by in_child
    int32_t frame_limit = 900;      // the runs' frame limit
    // What a run's child does last before it starts the program.
    virtual void in_child() {}
    void SetUp() override {
        KtJoTest::SetUp();
        harmful_heads = true;
        head_extra = nullptr;
        // A folder of each test's own, as the other whole runs keep.
        std::string states = kt_temp_dir() + "/jo-game-run-states-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(states.c_str(), 0755);
        kt_setenv("KESTO_STATE_DIR", states.c_str());
        start_machine(drivers_resident ? "86" : "none");
        if (!drivers_resident) {
            kt_sound_install_apart(cpu);
            kt_sound.song_state = 0xFF;  // the music driver's song at its end: the game-over wait ends
        }
        put_world();
        put_play_files();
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
            in_child();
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
            KtChild c = run_with(keys, frame_limit, &lines);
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
    // What the whole game with these keys shows: the exit at the frame
    // limit, every loop head at one native depth, two games of three lives
    // of two contacts each on the one stage, the continue into the stage
    // saved, pages shown over the play, the game-over song twice, the
    // continue file of stage 0, and no address of the main program
    // interpreted.
    void check_whole_game(const KtChild& c, const std::vector<Line>& lines) {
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
        ASSERT_EQ(saved.size(), 16u) << c.err;
        for (int k = 0; k < 16; k++) EXPECT_EQ(saved[k], (uint8_t)(0x52 + 9 * k)) << k;
        EXPECT_NE(c.err.find("GAMEDATA.CFG"), std::string::npos);
        expect_nothing_interpreted(c);
    }
    // Every line of the log that names an address of the main program
    // handed to the interpreter: none (all of it is translated).
    static void expect_nothing_interpreted(const KtChild& c) {
        for (size_t at = c.err.find("JO.EXE: "); at != std::string::npos; at = c.err.find("JO.EXE: ", at + 1)) {
            std::string line = c.err.substr(at, c.err.find('\n', at) - at);
            if (line.find("not recompiled") != std::string::npos) ADD_FAILURE() << line;
        }
    }
    // The state hash of the frame-limit line in the log.
    static std::string end_state(const KtChild& c) {
        size_t at = c.err.find("frame limit");
        size_t s = at == std::string::npos ? at : c.err.find("state ", at);
        return s == std::string::npos ? std::string("(none)") : c.err.substr(s + 6, 16);
    }
    // A key held over the frame of a read and the one before it.
    static std::string key_at(int frame, const char* code) {
        return "," + std::to_string(frame - 1) + ":" + code + ":2";
    }
};

