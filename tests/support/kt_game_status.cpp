#include "tests/support/kt_game_status.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "translated/ja/jo/jo.h"

namespace {

enum { HUD_LINE = 192, HUD_LINES = 8 };

// The status-line sheet's cell whose rows column `col` (two bytes) of lines
// 192-199 of `page` holds in every plane (-1: none).
int hud_cell(const uint8_t* page, int col) {
    auto at = [&](int p, int r, int k) { return page[0x8000 * p + 80 * (HUD_LINE + r) + 2 * col + k]; };
    int n = (int)(uint8_t)(at(0, 0, 0) - 1);  // byte 0 of plane 0's first row tells the cell
    if (n >= KT_GAME_HUD_CELLS) return -1;
    for (int p = 0; p < 4; p++)
        for (int r = 0; r < HUD_LINES; r++)
            for (int k = 0; k < 2; k++)
                if (at(p, r, k) != kt_game_hud_byte(n, p, r, k)) return -1;
    return n;
}

// The lines of a run's output that begin with `tag`, each after the tag.
std::vector<const char*> tagged(const std::string& out, const char* tag) {
    std::vector<const char*> v;
    std::string t = std::string("\n") + tag;
    for (size_t at = out.find(t); at != std::string::npos; at = out.find(t, at + 1))
        v.push_back(out.c_str() + at + t.size());
    return v;
}

// The sprites of the status line's fields.
enum { HUD_FULL = 47, HUD_EMPTY = 48, HUD_WEAPON = 54 };

// What the status line shows.
struct Shown {
    unsigned lives, health, weapon, energy, time, keys[4], score;
};

// One field of the status line: its name and its cells (byte column, cell).
struct Field {
    const char* name;
    std::vector<std::pair<int, int>> cells;
};
void digits(Field& f, int x, unsigned v, int n) {
    for (int k = n - 1; k >= 0; k--, v /= 10) f.cells.insert(f.cells.begin(), {x + 2 * k, (int)(v % 10)});
}
std::vector<Field> fields(const Shown& s) {
    std::vector<Field> v(7);
    v[0].name = "stock";
    digits(v[0], 2, s.lives, 2);
    v[1].name = "health";
    for (int i = 0; i < 6; i++) v[1].cells.push_back({8 + 2 * i, i < (int)s.health ? HUD_FULL : HUD_EMPTY});
    v[2].name = "weapon";
    v[2].cells.push_back({22, HUD_WEAPON + (int)s.weapon});
    v[3].name = "energy";
    digits(v[3], 24, s.energy, 2);
    v[4].name = "time";
    digits(v[4], 32, s.time, 3);
    v[5].name = "keys";
    for (int k = 0; k < 4; k++) v[5].cells.push_back({42 + 4 * k, (int)s.keys[k]});
    v[6].name = "score";
    v[6].cells.push_back({66, (int)(s.score / 10000 % 10)});
    digits(v[6], 68, s.score % 10000, 4);
    return v;
}

// A field of which some cell holds none of the sheet's cells: another
// picture lies over it (a story overlay draws after the status line).
bool covered(const KtGameStatusLine& l, const Field& f) {
    for (const auto& c : f.cells)
        if (l.cells[c.first / 2] < 0) return true;
    return false;
}

// A field of `l` that shows `v` in its `n` digits at byte column x.
bool shows(const KtGameStatusLine& l, int x, unsigned v, int n) {
    Field f;
    digits(f, x, v, n);
    for (const auto& c : f.cells)
        if (l.cells[c.first / 2] != c.second) return false;
    return true;
}

std::string cells_text(const KtGameStatusLine& l, const Field& f) {
    std::string s;
    for (const auto& c : f.cells) s += (s.empty() ? "" : " ") + std::to_string(l.cells[c.first / 2]);
    return s;
}
std::string cells_text(const Field& f) {
    std::string s;
    for (const auto& c : f.cells) s += (s.empty() ? "" : " ") + std::to_string(c.second);
    return s;
}

// Each field of `l` against the model's `want` but those another picture
// covers; a failure names the field. Fewer than four fields to compare
// fail too.
void expect_shown(const KtGameStatusLine& l, const Shown& want, const std::string& what) {
    int seen = 0;
    for (const Field& f : fields(want)) {
        if (covered(l, f)) continue;
        seen++;
        bool same = true;
        for (const auto& c : f.cells) same &= l.cells[c.first / 2] == c.second;
        EXPECT_TRUE(same) << what << " (frame " << l.frame << "): the " << f.name << " field shows cells "
                          << cells_text(l, f) << ", the model's " << cells_text(f);
    }
    EXPECT_GE(seen, 4) << what << " (frame " << l.frame << "): the status line covered";
}

// One stage of a run from the counters: the frame it begins (the advance;
// the new game for the first), the frame it is cleared and the time left
// then, the frame the next begins (0: not seen).
struct Span {
    int begun = 0, cleared = 0, next = 0;
    unsigned gauge = 0;
};
std::vector<Span> spans(const std::vector<KtGameCounters>& c) {
    std::vector<Span> v;
    bool cleared = false;
    for (const KtGameCounters& s : c) {
        if (s.frame < 600) continue;
        if (v.empty()) {
            if (s.stage == 0 && !s.cleared) v.push_back({s.frame, 0, 0, 0});
            continue;
        }
        if (!cleared && s.cleared) {
            v.back().cleared = s.frame, v.back().gauge = s.gauge;
            cleared = true;
        } else if (cleared && !s.cleared) {
            v.back().next = s.frame;
            cleared = false;
            if (v.size() == 10) break;
            v.push_back({s.frame, 0, 0, 0});
        }
    }
    return v;
}

}  // namespace

void kt_game_report_counters(CpuState* cpu, KtGameBuild b) {
    static int32_t counted = -1;
    static int last[KT_GAME_HUD_COLUMNS];
    static bool printed = false;
    int32_t f = pc98_frame_counter();
    uint16_t base = 0;
    if (f == counted || !rt_module_find_base(b == KT_GAME_ENGLISH ? "en/JO.EXE" : "JO.EXE", &base)) return;
    counted = f;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    auto w = [&](uint16_t o) { return (unsigned)rt_read16(cpu, d, o); };
    auto by = [&](uint16_t o) { return (unsigned)rt_read8(cpu, d, o); };
    printf("\ncounters %d %u %u %u %u %u %u %u %u %u %u %u %u %u\n", (int)f, by(JO_STAGE), by(JO_STAGE_CLEARED),
           by(JO_HEALTH), by(JO_COUNT_99), w(JO_SCORE), by(JO_SCORE_HIGH), w(JO_GAUGE), by(JO_SPECIAL_ENERGY),
           by(JO_SPECIAL_WEAPON), by(JO_ITEM_COUNTS), by(JO_ITEM_COUNTS + 1), by(JO_ITEM_COUNTS + 2),
           by(JO_ITEM_COUNTS + 3));
    const uint8_t* page = video_vram.vram_bytes + 0x20000 * (video_vram.display_page & 1);
    int cells[KT_GAME_HUD_COLUMNS];
    for (int col = 0; col < KT_GAME_HUD_COLUMNS; col++) cells[col] = hud_cell(page, col);
    if (printed && memcmp(cells, last, sizeof cells) == 0) return;
    memcpy(last, cells, sizeof cells);
    printed = true;
    printf("hud %d", (int)f);
    for (int c : cells) printf(" %d", c);
    printf("\n");
}

void kt_game_dump_frames(const std::vector<int>& frames) {
    static int32_t dumped = -1;
    int32_t f = pc98_frame_counter();
    if (f == dumped) return;
    dumped = f;
    bool wanted = false;
    for (int w : frames) wanted |= w == f;
    const char* dir = getenv("KESTO_DUMP_DIR");
    if (!wanted || !dir) return;
    char name[64];
    snprintf(name, sizeof name, "/frame_%06d.ppm", (int)f);
    CpuFrame* frame = video_render_cpu_frame();
    FILE* out = fopen((std::string(dir) + name).c_str(), "wb");
    if (!out) return;
    fwrite("P6\n640 400\n255\n", 1, 15, out);
    fwrite(frame, 1, sizeof *frame, out);
    fclose(out);
}

void kt_game_print_vram_block(const char* tag, int x, int y, int lines, int bytes) {
    for (int page = 0; page < 2; page++) {
        printf("%s %d ", tag, page);
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < lines; l++)
                for (int b = 0; b < bytes; b++)
                    printf("%02x", video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES +
                                                         80 * (y + l) + x + b]);
        printf("\n");
    }
}

std::vector<KtGameCounters> kt_game_counters(const std::string& out) {
    std::vector<KtGameCounters> v;
    for (const char* p : tagged(out, "counters ")) {
        KtGameCounters c;
        if (sscanf(p, "%d %u %u %u %u %u %u %u %u %u %u %u %u %u", &c.frame, &c.stage, &c.cleared, &c.health, &c.lives,
                   &c.score, &c.score_high, &c.gauge, &c.energy, &c.weapon, &c.keys[0], &c.keys[1], &c.keys[2],
                   &c.keys[3]) == 14)
            v.push_back(c);
    }
    return v;
}

std::vector<KtGameStatusLine> kt_game_status_lines(const std::string& out) {
    std::vector<KtGameStatusLine> v;
    for (const char* p : tagged(out, "hud ")) {
        KtGameStatusLine l;
        int n = 0;
        if (sscanf(p, "%d%n", &l.frame, &n) != 1) continue;
        p += n;
        int got = 0;
        for (; got < KT_GAME_HUD_COLUMNS && sscanf(p, " %d%n", &l.cells[got], &n) == 1; got++) p += n;
        if (got == KT_GAME_HUD_COLUMNS) v.push_back(l);
    }
    return v;
}

void kt_game_expect_stage_order(const std::vector<KtGameCounters>& c) {
    SCOPED_TRACE("the stages in their order");
    ASSERT_FALSE(c.empty());
    int stage = 0;         // the stage under way (1-10), 0 before the first
    bool cleared = false;  // the stage under way cleared
    int ended = 0;         // the stages cleared, in order
    unsigned score = 0;
    for (const KtGameCounters& s : c) {
        if (s.frame < 600) continue;
        if (stage == 0 && s.stage == 0 && !s.cleared) stage = 1;
        if (stage == 0) continue;
        unsigned total = 10000 * s.score_high + s.score;
        EXPECT_GE(total, score) << "frame " << s.frame;
        score = total;
        if (!cleared && s.cleared) {
            EXPECT_EQ(s.stage, (unsigned)stage - 1) << "frame " << s.frame << ": the clear of another stage";
            cleared = true;
            ended = stage;
            continue;
        }
        if (cleared && !s.cleared) {
            // The advance: the next stage's number (after the tenth, 10, on
            // the way to the title).
            EXPECT_EQ(s.stage, (unsigned)stage) << "frame " << s.frame << ": after stage " << stage;
            stage++, cleared = false;
            if (stage == 11) break;
            EXPECT_EQ(s.health, 6u) << "stage " << stage << " at frame " << s.frame;
            EXPECT_EQ(s.gauge, 7999u) << "stage " << stage << " at frame " << s.frame;
            if (stage > 2) {
                EXPECT_EQ(s.lives, 9u) << "stage " << stage << " at frame " << s.frame;
            }
            continue;
        }
        EXPECT_EQ(s.stage, (unsigned)stage - 1) << "frame " << s.frame << " while stage " << stage << " runs";
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(ended, 10) << "the stages cleared in order: 1 to " << ended;
    EXPECT_EQ(stage, 11) << "no advance after the tenth stage's clear";
    // Then the title: the main program's new-game state, stage 0.
    EXPECT_EQ(c.back().stage, 0u);
    EXPECT_EQ(c.back().cleared, 0u);
}

int kt_game_expect_status_lines(const std::vector<KtGameCounters>& c, const std::vector<KtGameStatusLine>& hud,
                                const KtGameScript& script) {
    std::vector<Span> st = spans(c);
    EXPECT_FALSE(st.empty()) << "no stage begun";
    auto god = [&](int frame) { return script.god_frame > 0 && frame > script.god_frame; };
    unsigned lives = 2, score = 0;
    int compared = 0;
    for (size_t i = 0; i < st.size(); i++) {
        const Span& s = st[i];
        const std::string stage = "stage " + std::to_string(i + 1);
        // The start: the first status line from the advance on that shows
        // the stage's full time.
        const KtGameStatusLine* start = nullptr;
        for (const KtGameStatusLine& l : hud)
            if (l.frame >= s.begun && (!s.next || l.frame < s.next) && shows(l, 32, 500, 3)) {
                start = &l;
                break;
            }
        EXPECT_NE(start, nullptr) << stage << ": no status line from frame " << s.begun;
        if (start) {
            Shown want = {god(start->frame) ? 9 : lives, 6, 0, 10, 500, {0, 0, 0, 0}, score};
            expect_shown(*start, want, stage + "'s start");
            compared++;
        }
        if (i == 0) lives--;  // the marked walker's contact
        if (!s.cleared || !s.next) break;
        // The tally: a step of score for each 112 frames of the time left
        // (god mode's full time up to the clear), then one of 10 for each
        // energy point. Each step draws a frame (god mode's values written
        // at its end), then adds its points, which may grant a life.
        const bool g = god(s.cleared);
        unsigned left = g ? 7999 : s.gauge;
        std::vector<unsigned> steps((left & 0xFFF0) / 112, 1);
        steps.insert(steps.end(), 10, 10);
        bool granted = false;  // the step before granted a life
        Shown last = {};       // what the last step's frame draws
        for (unsigned p : steps) {
            last = {g ? 9 + (granted ? 1u : 0u) : lives, 6, 0, 0, 0, {0, 0, 0, 0}, score};
            unsigned before = score % 10000;
            score += p;
            granted = score % 10000 / 1000 != before / 1000;
            if (granted) lives = lives < 99 ? lives + 1 : 99;
        }
        if (g) lives = 9;
        // The end: the first status line after the clear that shows the
        // last energy point spent, the frame of the tally's last step.
        const KtGameStatusLine* end = nullptr;
        for (const KtGameStatusLine& l : hud)
            if (l.frame >= s.cleared && l.frame < s.next && shows(l, 24, 0, 2)) {
                end = &l;
                break;
            }
        EXPECT_NE(end, nullptr) << stage << ": no status line of the tally's end after its clear at frame "
                                << s.cleared;
        if (end) {
            expect_shown(*end, last, stage + "'s tally");
            compared++;
        }
    }
    return compared;
}

int kt_game_expect_stage_songs(const std::vector<KtGameCounters>& c, const std::string& out) {
    std::vector<Span> st = spans(c);
    EXPECT_FALSE(st.empty()) << "no stage begun";
    auto ns = [](int frame) { return (long long)frame * PC98_FRAME_PERIOD_NS; };
    int checked = 0;
    for (size_t i = 0; i < st.size(); i++) {
        // From the advance (the previous stage's song has ended in its
        // tally; the first stage's from the run's start, whose logo and
        // opening songs play neither part) to the stage's clear.
        long long from = i ? ns(st[i].begun) : 0, to = st[i].cleared ? ns(st[i].cleared) : 0;
        kt_game_expect_song_start(out, from, to, "stage " + std::to_string(i + 1) + "'s song");
        checked++;
    }
    return checked;
}

void kt_game_expect_start_to_end(const std::string& out, const KtGameScript& script) {
    std::vector<KtGameCounters> c = kt_game_counters(out);
    kt_game_expect_stage_order(c);
    {
        SCOPED_TRACE("the status line at every stage boundary");
        EXPECT_EQ(kt_game_expect_status_lines(c, kt_game_status_lines(out), script), 20);
    }
    SCOPED_TRACE("the stage song at every stage start");
    EXPECT_EQ(kt_game_expect_stage_songs(c, out), 10);
}

std::vector<std::string> kt_game_start_to_end_files(KtGameBuild b) {
    std::vector<std::string> v;
    for (int n = 1; n <= 10; n++) {
        std::string stage = std::to_string(n);
        for (const std::string& f : {"STORY" + stage + ".COM", std::string(kt_game_stage_map(n, b)),
                                     "ENEMY" + stage + ".COM", std::string("EFFTLY")})
            v.push_back(f);
        v.push_back(kt_game_picture(n));
        if (n == 1) v.insert(v.end(), {"VORADA.COM", KT_GAME_SCENE_PICTURE});
        if (n == 10) v.insert(v.end(), {"VORADA.COM", KT_GAME_LAST_SCENE_PICTURE, "TITLE.MAG"});
    }
    return v;
}

void kt_game_expect_start_to_end_files(const KtGameRun& r, KtGameBuild b, const std::string& last) {
    size_t at = r.at("open \"A:TITLE.MAG\"");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& f : kt_game_start_to_end_files(b)) {
        size_t next = r.at("open \"A:" + f + "\"", at);
        EXPECT_NE(next, std::string::npos) << "no " << f << " after log byte " << at;
        if (next != std::string::npos) at = next;
        if (f == last) break;
    }
}

void kt_game_expect_failure_naming(const std::function<void()>& checks, const std::string& what) {
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        checks();
    }
    EXPECT_GT(failures.size(), 0);
    bool named = false;
    for (int i = 0; i < failures.size(); i++)
        if (strstr(failures.GetTestPartResult(i).message(), what.c_str())) named = true;
    EXPECT_TRUE(named) << "no failure names " << what;
}
