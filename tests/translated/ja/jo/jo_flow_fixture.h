// What the stage-flow tests share: the placed program (the player fixture's
// variables, map and effects) with the fake graphics driver in its area, the
// fake story overlay in its own and the fake stage overlay in its, the driver's calls by service, and a
// sheet service that moves CX on by a width of each sprite of its own (so a
// routine that relied on anything but the returned CX would draw elsewhere).
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/translated/ja/jo/jo_player_fixture.h"
#include "translated/ja/jo/jo.h"

// A sprite as the sheet services (15, 16) or the sprite service 4 got it.
struct JoPut {
    int service;
    uint8_t sprite;
    uint16_t x, y;
    bool operator==(const JoPut& o) const {
        return service == o.service && sprite == o.sprite && x == o.x && y == o.y;
    }
};
static inline std::ostream& operator<<(std::ostream& os, const JoPut& p) {
    return os << "{" << p.service << ": " << (int)p.sprite << " at " << p.x << "," << p.y << "}";
}

// The fake sheet's widths in bytes: 1, 2 or 3 by the sprite number.
static inline uint16_t jo_sheet_width(uint8_t sprite) { return (uint16_t)(1 + sprite % 3); }

struct JoFlowTest : JoPlayerTest {
    uint16_t S = 0;  // the story overlay's segment

    void SetUp() override {
        JoPlayerTest::SetUp();
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        S = (uint16_t)(L + JO_SEG_STORY_AREA);
        kt_poke_bytes(*cpu, kt_lin(S, 0), kt_jo_story_file(0));
        kt_jo_add_fakes();
        kt_jo_world_placed(cpu);
        sheet_widths();
    }
    // Services 15 and 16 return CX moved on by the sprite's width.
    void sheet_widths() {
        for (int n : {15, 16})
            kt_jo_answer(kt_jo_grp(0, n), [](CpuState* cpu) {
                cpu->cx = (uint16_t)(cpu->cx + jo_sheet_width(rt_bl(cpu)));
                rt_retf(cpu, 0);
            });
    }
    // The play's and the tally's effect files, named where the main program
    // reads their names and each a pattern of its own.
    void put_effect_files() {
        const struct {
            uint16_t at;
            const char* name;
            uint32_t seed;
        } files[] = {{0x9CFA, "KTEFFSTG", 41}, {0x9D10, "KTEFFTLY", 42}};
        for (const auto& f : files) {
            put_name(f.at, f.name);
            put_game_file(f.name, kt_pattern(0x40, f.seed));
        }
    }
    static int service_of(const KtJoCall& c) { return (c.off - kt_jo_grp(0, 0)) / 4; }
    // The driver's calls, in order.
    std::vector<KtJoCall> grp_calls() { return kt_jo_calls_of("GRPGDC.COM"); }
    // The sprites put by services 4, 15 and 16, in order.
    std::vector<JoPut> puts() {
        std::vector<JoPut> v;
        for (const KtJoCall& c : grp_calls()) {
            int n = service_of(c);
            if (n != 4 && n != 15 && n != 16) continue;
            if (n != 4) {
                EXPECT_EQ(c.regs.si, JO_HUD_SHEET);
            }
            v.push_back(JoPut{n, (uint8_t)c.regs.bx, c.regs.cx, c.regs.dx});
        }
        return v;
    }
    // A row of sprites from x as the sheet service moves CX on.
    static std::vector<JoPut> row(uint16_t x, uint16_t y, const std::vector<int>& sprites, int service = 15) {
        std::vector<JoPut> v;
        for (int s : sprites) {
            v.push_back(JoPut{service, (uint8_t)s, x, y});
            x = (uint16_t)(x + jo_sheet_width((uint8_t)s));
        }
        return v;
    }
    // A number field: n background cells from x, then the digits from x.
    static std::vector<JoPut> number(uint16_t x, const std::vector<int>& digits) {
        std::vector<JoPut> v = row(x, 192, std::vector<int>(digits.size(), 46));
        std::vector<JoPut> d = row(x, 192, digits);
        v.insert(v.end(), d.begin(), d.end());
        return v;
    }
    static std::vector<JoPut> cat(std::vector<JoPut> a, const std::vector<JoPut>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    uint16_t story16(uint16_t off) { return kt_peek16(*cpu, kt_lin(S, off)); }
    void set_story16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(S, off), v); }
    void set_camera(uint16_t x, uint16_t y) {
        set16(JO_CAMERA, x);
        set16(JO_CAMERA + 2, y);
    }
    // The calls that reached one offset.
    std::vector<KtJoCall> calls_at(uint16_t off) {
        std::vector<KtJoCall> v;
        for (const KtJoCall& c : kt_jo_calls)
            if (c.off == off) v.push_back(c);
        return v;
    }
};
