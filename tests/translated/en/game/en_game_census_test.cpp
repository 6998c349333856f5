// The whole synthetic English game (the table of en_game_test.cpp, the
// front end's start-up path in a child) under the polling recorder's watch
// and two entry probes: every polling key met in the English main
// program's segment is one its routines are known to have; every loop head
// of the main program is reached, at the native call depth the program's
// own calls give it and at one native stack depth; and each stage's
// English story overlay's start routine calls the main program's story
// services in the order of that overlay's steps.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_program.h"
#include "tests/translated/en/jo/en_jo_census.h"

namespace en_game_census_test {

namespace {

// ---------------------------------------------------------------------------
// The child's side: lines "census key OOOO" at the first visit of each key
// of the main program's segment, "census head OOOO C B F" at the first visit
// of a loop head with C native calls above the main routine and B bytes of
// native stack below the main program's entry (F the frame), "census heads
// OOOO N" at the end (the visits of each head), "census start N" / "census
// started N" around the start routine of en/STORYn and "census service S L"
// for each story service S it calls (L the nesting: 0 its own call).

// The main program's loop heads, each with the calls of the program that are
// pending there above the main routine (its frame loop and the stage-clear
// path it jumps to) and the visits the runs make at least. Every way back
// into play or to the title loads a fresh stack (0099h, 0022h), where the
// native chain is unwound to the main routine's base frame: a call written
// in place of a jump shows as one call too many at the heads up to the next
// such load.
const struct Head {
    uint16_t key;
    int calls;
    long visits;
} HEADS[] = {
    {0x010D, 0, 500},  // the frame loop's jump back
    {0x0238, 0, 1},    // the stage-clear path's jump to the stage start, jumped to from the frame loop
    {0x0402, 1, 13},   // the title's menu loop, called at 003Dh
    {0x5E92, 1, 1},    // the late stages' title's word loop, the stage title called at 00B9h
    {0x444B, 1, 1},    // the tally's first wait, called from the stage-clear path at 01D4h
    {0x6314, 1, 1},    // the picture's wait, called from the stage-clear path at 0229h
    {0x011D, 2, 2 * 40},  // the game-over sequence's first wait: the state check (called at 00F1h)
                          // calls jo_take_life (3AE3h), which jumps to it at no life left
    {0x079C, 2, 2},       // the game-over menu's loop, jumped to from the sequence
};
struct Watch {
    const ModuleDescriptor* jo;
    bool met[0x10000];
    uintptr_t main_stack;  // the native stack at the main program's entry
    std::map<uint16_t, std::set<std::pair<int, long>>> depths;
    std::map<uint16_t, long> visits;
} watch;

uint16_t jo_segment() {
    for (int i = rt_loaded_count - 1; i >= 0; i--)
        if (rt_loaded_modules[i].module == watch.jo) return rt_loaded_modules[i].base;
    return 0;
}

void visit(CpuState*, const KtPoll& p) {
    uint16_t seg = (uint16_t)(p.key >> 16), off = (uint16_t)p.key;
    if (seg != jo_segment()) return;
    if (!watch.met[off]) {
        watch.met[off] = true;
        printf("census key %04x\n", off);
    }
    for (const Head& h : HEADS)
        if (h.key == off) {
            watch.visits[off]++;
            // The calls above the main routine; the native stack below the
            // program's entry as an address difference (it grows down on
            // every host built for), which also sees frames that no rt_call
            // counts.
            int calls = kt_game_calls_above_main();
            volatile char here = 0;
            long bytes = watch.main_stack ? (long)(watch.main_stack - (uintptr_t)&here) : 0;
            if (watch.depths[off].insert({calls, bytes}).second)
                printf("census head %04x %d %ld %d\n", off, calls, bytes, (int)pc98_frame_counter());
        }
}

// The main program's entry: where its native stack begins.
TranslatedFn real_main;
void main_probe(CpuState* cpu) {
    volatile char here = 0;
    watch.main_stack = (uintptr_t)&here;
    real_main(cpu);
}

void report_heads() {
    for (const auto& v : watch.visits) printf("census heads %04x %ld\n", v.first, v.second);
}

// The story services the start routine of the overlay loaded calls.
TranslatedFn real_dispatch;
TranslatedFn real_start[11];
int starting, service_level;
void dispatch_probe(CpuState* cpu) {
    if (starting) printf("census service %u %d\n", cpu->ax, service_level);
    service_level++;
    real_dispatch(cpu);
    service_level--;
}
template <int N>
void start_probe(CpuState* cpu) {
    printf("census start %d\n", N);
    starting = N;
    real_start[N](cpu);
    starting = 0;
    printf("census started %d\n", N);
}
typedef void (*StartProbe)(CpuState*);
const StartProbe START_PROBES[11] = {nullptr,         start_probe<1>, start_probe<2>, start_probe<3>,
                                     start_probe<4>,  start_probe<5>, start_probe<6>, start_probe<7>,
                                     start_probe<8>,  start_probe<9>, start_probe<10>};
// The start routines of en/STORY1 to en/STORY10 (word 0 of each image).
const uint16_t STARTS[11] = {0, 0x07E6, 0x095A, 0x0802, 0x0823, 0x091F, 0x08E9, 0x07DB, 0x09C1, 0x0BCC, 0x0AEA};
// The main program's story service dispatcher.
enum : uint16_t { STORY_DISPATCH = 0x63FC };

void in_child() {
    memset(watch.met, 0, sizeof watch.met);
    watch.main_stack = 0;
    kt_polls_watch(visit);
    atexit(report_heads);
    real_dispatch = kt_game_wrap_entry("JO.EXE", STORY_DISPATCH, dispatch_probe, KT_GAME_ENGLISH);
    for (int n = 1; n <= 10; n++) {
        char name[16];
        snprintf(name, sizeof name, "STORY%d.COM", n);
        real_start[n] = kt_game_wrap_entry(name, STARTS[n], START_PROBES[n], KT_GAME_ENGLISH);
    }
    real_main = kt_game_wrap_entry("JO.EXE", 0x0000, main_probe, KT_GAME_ENGLISH);
    if (!real_dispatch || !real_main) printf("census no probe entry\n");
    watch.jo = kt_game_twin("JO.EXE", KT_GAME_ENGLISH);
}

// ---------------------------------------------------------------------------
// The parent's side.

struct Census {
    std::set<uint16_t> keys;
    std::map<uint16_t, std::set<int>> calls;
    std::map<uint16_t, std::set<long>> stack_bytes;
    std::map<uint16_t, long> visits;
    std::map<int, std::vector<unsigned>> starts;  // stage: the services of its start routine
};

// The census lines of a run added to `c`.
void add_census(Census& c, const std::string& out) {
    for (size_t at = out.find("census "); at != std::string::npos; at = out.find("census ", at + 1)) {
        const char* p = out.c_str() + at;
        unsigned off, n;
        int d, f;
        long v;
        if (sscanf(p, "census key %x", &off) == 1) {
            c.keys.insert((uint16_t)off);
        } else if (sscanf(p, "census head %x %d %ld %d", &off, &d, &v, &f) == 4) {
            c.calls[(uint16_t)off].insert(d);
            c.stack_bytes[(uint16_t)off].insert(v);
        } else if (sscanf(p, "census heads %x %ld", &off, &v) == 2) {
            c.visits[(uint16_t)off] += v;
        } else if (sscanf(p, "census start %d", &f) == 1) {
            std::vector<unsigned>& s = c.starts[f];
            s.clear();
            size_t end = out.find("census started", at);
            for (size_t k = out.find("census service ", at); k < end; k = out.find("census service ", k + 1))
                if (sscanf(out.c_str() + k, "census service %u %d", &n, &d) == 2 && d == 0) s.push_back(n);
            if (end == std::string::npos) s.push_back(~0u);  // the run ended inside the start
        }
    }
}

// The story services each English start routine calls, in order, as its
// overlay's steps give them on the synthetic game: the camera-event dispatch
// first (service 38; the lists are empty, but for en/STORY10's record of any
// camera, whose handler 09AEh acts only at camera 0, 0 and calls nothing
// here), the animation steps (service 44 answers DL = 0 at a stage start,
// no step due, so the gated animations make no call), then the start
// sequence.
std::vector<unsigned> start_model(int n) {
    std::vector<unsigned> m = {38};
    auto add = [&](std::initializer_list<unsigned> v) { m.insert(m.end(), v); };
    auto times = [&](unsigned s, int k) { m.insert(m.end(), (size_t)k, s); };
    const std::initializer_list<unsigned> files = {13, 24, 17, 18, 0};
    switch (n) {
    case 1:  // 0990h's service 44; 77, 43, 39, 4, 2, the files, service 0
        add({44, 77, 43, 39, 4, 2}), add(files);
        break;
    case 2:  // 77, 43, 39, 0C01h's service 44, the files, 0, then 4 and 2
        add({77, 43, 39, 44}), add(files), add({4, 2});
        break;
    case 3:  // 088Bh: twelve strip blocks and three cells (service 37)
        times(37, 15), add({39, 77, 43, 4, 2}), add(files);
        break;
    case 4:  // 08ADh: 44, 08C1h's one block, 08F8h's three cells
        add({44}), times(37, 4), add({39, 77, 43, 4, 2}), add(files);
        break;
    case 5:  // 77, 43, 39, 10; 0C25h in scene mode 0: 0C39h's one service 54
        add({77, 43, 39, 10, 54}), add(files), add({4, 2});
        break;
    case 6:  // 10, 77, 43, 39; 0A0Dh: 0A24h's sweep of 30 and the toggle
        add({10, 77, 43, 39}), times(54, 30), add({10}), add(files), add({4, 2});
        break;
    case 7:  // 089Dh: 08BAh's three blocks and the toggle; 39, 10, 77, 43, 49 twice, 4, 2, 9, 7
        times(37, 3), add({10, 39, 10, 77, 43, 49, 49, 4, 2, 9, 7}), add(files);
        break;
    case 8: {  // 0A9Ch: one service 54 for each of the 31 slot words at 0AF8h that is not FFFFh
        const KtGameFile* f = kt_game_file("STORY8.COM", KT_GAME_ENGLISH);
        for (int k = 0; f && k < 31; k++)
            if ((size_t)0x0AF8 + 2 * k + 1 < f->data.size() &&
                (f->data[0x0AF8 + 2 * k] | f->data[0x0AF8 + 2 * k + 1] << 8) != 0xFFFF)
                m.push_back(54);
        add({39, 77, 43, 50, 4, 2, 7}), add(files);
        break;
    }
    case 9:  // 77, 43, 39; 0C55h: 44, 0C69h's four blocks, 0CA0h's three
        add({77, 43, 39, 44}), times(37, 7), add(files), add({4, 2});
        break;
    case 10:  // 77, 43, 39 (the lone RET of step 5), the files, 0, 4, 2
        add({77, 43, 39}), add(files), add({4, 2});
        break;
    }
    return m;
}

std::string services_text(const std::vector<unsigned>& v) {
    std::string t;
    for (unsigned n : v) t += " " + (n == ~0u ? std::string("(run ended)") : std::to_string(n));
    return t;
}

class EnGameCensus : public KtProgramTest {
  public:
    std::string dir, missing_path;
    void SetUp() override {
        KtProgramTest::SetUp();
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = kt_new_dir("en-game-census-" + name);
        kt_game_write_folder(dir, KT_GAME_ENGLISH);
        missing_path = kt_temp_dir() + "/en-game-census-" + name + ".missing";
    }
    Census census;
    KtGameRun run(const char* keys, int frames, const std::string& stage = "", const std::string& game = "") {
        KtGameRunSettings s;
        s.build = KT_GAME_ENGLISH;
        s.missing_path = missing_path;
        s.stage = stage;
        s.in_child = in_child;
        KtGameRun r = kt_game_run(game.empty() ? dir : game, keys, frames, s);
        EXPECT_NE(r.at("frame limit " + std::to_string(frames) + " reached"), std::string::npos) << r.child.err;
        EXPECT_EQ(r.child.out.find("census no probe entry"), std::string::npos);
        kt_game_expect_no_disagreement(r, "en/JO.EXE");
        add_census(census, r.child.out);
        return r;
    }
};

// Run 1's keys (en_game_test's run 1): the opening's key, the title's new
// game, the walk through the first stage to its clear, the tally, the
// picture and its button, the visual scene, the second stage's title.
const char RUN1_KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100";
// Continue into the stage of KESTO_STAGE, button 2 over the stage title.
const char CONTINUE_KEYS[] = "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140";
enum { RUN3_FRAMES = 800 };

TEST_F(EnGameCensus, TheWholeRunsKnownKeysHeadsAndStartServices) {
    // Run 1; run 2's game-over path (a state saved in the fourth stage,
    // loaded with a new game: the player falls out of the map with every
    // life, game over, Try again, the fall again, game over, Save & title);
    // run 3's stages.
    run(RUN1_KEYS, 2110);
    std::string saves = kt_temp_dir() + "/en-game-census-saves";
    mkdir(saves.c_str(), 0755);
    kt_setenv("KESTO_SAVE_DIR", saves.c_str());
    std::string fall = kt_new_dir("en-game-census-fall");
    kt_game_write_fall_folder(fall);
    kt_game_state_runs([&] { return run(CONTINUE_KEYS, 710, "4", fall); },
                       [&] {
                           return run("400:1C,560:29:4,580:29:4,590:2a:60,900:29:4,910:2a:140,1240:4b:4,1270:29:4",
                                      1300, "", fall);
                       },
                       "700:1", "en-game-census-states");
    remove((saves + "/GAMEDATA.CFG").c_str());
    rmdir(saves.c_str());
    kt_setenv("KESTO_SAVE_DIR", save_dir.c_str());
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE("stage " + std::to_string(n));
        run(CONTINUE_KEYS, RUN3_FRAMES, std::to_string(n));
    }

    {
        SCOPED_TRACE("the polling keys of the main program");
        ASSERT_FALSE(census.keys.empty());
        std::string unknown;
        char b[8];
        for (uint16_t k : census.keys)
            if (!en_jo_known_key(k) && k != KT_JO_STAND_IN_DL0) snprintf(b, sizeof b, " %04X", k), unknown += b;
        EXPECT_EQ(unknown, "") << "keys no routine of the main program has";
    }
    {
        SCOPED_TRACE("the loop heads");
        // Each run's heads: the frame loop in every run; the title; the
        // game-over sequence's 40 frames twice, the game-over menu and the
        // title after Save & title in run 2; the stage-clear path's jump,
        // the tally and the picture after the first stage's clear; the
        // late stages' title in run 3.
        EXPECT_EQ(census.visits[0x011D], 2 * 40);
        for (const Head& h : HEADS) {
            SCOPED_TRACE(testing::Message() << "loop head " << std::hex << h.key);
            EXPECT_GE(census.visits[h.key], h.visits);
            std::string calls, bytes;
            for (int x : census.calls[h.key]) calls += " " + (x == KT_GAME_NO_BASE ? "(no base)" : std::to_string(x));
            for (long x : census.stack_bytes[h.key]) bytes += " " + std::to_string(x);
            EXPECT_EQ(calls, " " + std::to_string(h.calls)) << "native calls above the main routine";
            EXPECT_EQ(census.stack_bytes[h.key].size(), 1u) << "at the native stack depths (bytes)" << bytes;
        }
    }
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE("en/STORY" + std::to_string(n) + "'s start routine");
        ASSERT_TRUE(census.starts.count(n)) << "it did not run";
        const std::vector<unsigned>& got = census.starts[n];
        std::vector<unsigned> want = start_model(n);
        size_t i = 0;
        while (i < got.size() && i < want.size() && got[i] == want[i]) i++;
        if (i < got.size() || i < want.size())
            ADD_FAILURE() << "story service " << (i < got.size() ? services_text({got[i]}) : " (none)") << " at call "
                          << i << " where the overlay's steps call"
                          << (i < want.size() ? services_text({want[i]}) : " none") << "\n  called:"
                          << services_text(got) << "\n  steps: " << services_text(want);
    }
}

}  // namespace

}  // namespace en_game_census_test
