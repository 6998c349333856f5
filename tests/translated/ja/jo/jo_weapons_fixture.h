// What the weapon, shot and drawing tests share: the player tests' fixture
// with a vector table of the test's at CS:1E10h, the special-weapon table
// naming the program's five weapon routines, the per-shot table naming its
// shot routines, the energy spending seen by the status line's mark, the
// shot records read back, and entry into the middle of a routine with its
// saved registers on the stack.
#pragma once
#include <math.h>

#include "tests/translated/ja/jo/jo_player_fixture.h"

#include <ostream>

struct JoShot {
    uint8_t live, dir, damage, hit, xspeed, yspeed, spare, slot, slot2, state;
    uint16_t counter, step_x, step_y, half_width, height, x, x_frac, y, y_frac;
    uint8_t turn;
    uint16_t target;
};

struct JoWeaponsTest : JoPlayerTest {
    enum : uint16_t { VECTORS = 0x1E10 };
    static constexpr double pi = 3.14159265358979323846;  // M_PI is not standard C++

    void SetUp() override {
        // The vectors, the special-weapon table and the per-shot table (the
        // spiral for the burst's shots: its 51 frames are the spiral's).
        kt_jo_put_weapon_tables(image);
        JoPlayerTest::SetUp();
    }
    // Ascending tangent steps of the direction finder at CS:6DE2h
    // (kt_jo_direction_step).
    uint16_t th[64];
    void direction_steps() {
        for (int i = 0; i < 64; i++) {
            th[i] = kt_jo_direction_step(i);
            set_cs16((uint16_t)(JO_DIRECTION_THRESHOLDS + 2 * i), th[i]);
        }
    }
    // The direction of (dx, dy) over those steps as the finder's
    // description computes it (0 up, clockwise; (0, 0) with the carry), the
    // steep vectors, whose quotient does not fit 16 bits, past every step
    // (i = 64).
    int direction(int16_t dx, int16_t dy, bool* cf) {
        *cf = false;
        if (dx == 0) {
            if (dy == 0) *cf = true;
            return dy > 0 ? 0x80 : 0;
        }
        int mask = dx > 0 ? (dy >= 0 ? 0x00 : 0x3F) : (dy >= 0 ? 0x3F : 0x00);
        int base = dx > 0 ? (dy >= 0 ? 0x40 : 0x00) : (dy >= 0 ? 0x80 : 0xC0);
        uint32_t adx = (uint32_t)(dx < 0 ? -(int32_t)dx : dx), ady = (uint32_t)(dy < 0 ? -(int32_t)dy : dy);
        if (dy == -32768) {
            adx >>= 5;
            ady >>= 5;
            if (adx == 0) return base;
        }
        uint32_t q = ady * 32 / adx;
        int i = 0;
        while (i < 64 && (q > 0xFFFF || th[i] < q)) i++;
        return (base + (i ^ mask)) & 0xFF;
    }
    int direction(int16_t dx, int16_t dy) {
        bool cf;
        return direction(dx, dy, &cf);
    }
    // Whether the energy was asked for: the spending marks the energy field
    // of the status line for drawing again (shown FFh, pass 0) whether or
    // not enough was left, so the field is set to something else first.
    void watch_spending() { set({B(JO_HUD_ENERGY_SHOWN, 0x5A), B(JO_HUD_ENERGY_PASS, 1)}); }
    int spends() { return var8(JO_HUD_ENERGY_SHOWN) == 0xFF && var8(JO_HUD_ENERGY_PASS) == 0 ? 1 : 0; }
    int16_t vx(uint8_t a) { return (int16_t)cs16((uint16_t)(VECTORS + 4 * a)); }
    int16_t vy(uint8_t a) { return (int16_t)cs16((uint16_t)(VECTORS + 4 * a + 2)); }
    // The high word of a signed product, as the Parts state it.
    static int16_t hi(int32_t a, int32_t b) { return (int16_t)(((int64_t)a * b) >> 16); }

    static uint16_t shot_at(int n) { return (uint16_t)(JO_SHOT_TABLE + 0x20 * n); }
    JoShot shot(int n) {
        uint16_t s = shot_at(n);
        JoShot r;
        r.live = var8(s);
        r.dir = var8(s + 1);
        r.damage = var8(s + 2);
        r.hit = var8(s + 3);
        r.xspeed = var8(s + 4);
        r.yspeed = var8(s + 5);
        r.spare = var8(s + 6);
        r.slot = var8(s + 7);
        r.slot2 = var8(s + 8);
        r.state = var8(s + 9);
        r.counter = var16(s + 10);
        r.step_x = var16(s + 12);
        r.step_y = var16(s + 14);
        r.half_width = var16(s + 16);
        r.height = var16(s + 18);
        r.x = var16(s + 20);
        r.x_frac = var16(s + 22);
        r.y = var16(s + 24);
        r.y_frac = var16(s + 26);
        r.turn = var8(s + 28);
        r.target = var16(s + 30);
        return r;
    }
    // Every byte of record n set to v.
    void fill_shot(int n, uint8_t v) {
        for (int i = 0; i < 0x20; i++) set8((uint16_t)(shot_at(n) + i), v);
    }

    // A routine entered in its middle: its return address and what it
    // saved (PUSHA, DS, ES) on the stack, and `extra` words pushed after.
    bool call_inside(TranslatedFn fn, std::initializer_list<uint16_t> extra = {}, bool saved_all = true) {
        uint16_t sp = cpu->sp;
        rt_push16(cpu, 0xBEEF);
        if (saved_all) {
            rt_pusha(cpu);
            rt_push16(cpu, cpu->ds);
            rt_push16(cpu, cpu->es);
        }
        for (uint16_t w : extra) rt_push16(cpu, w);
        rt_call(cpu, fn);
        return cpu->ret_ip == 0xBEEF && cpu->sp == sp;
    }

    // The fake graphics driver in the driver area; its calls read back as
    // (service, BX, CX, DX, SI, DI).
    struct Put {
        int service;
        uint16_t bx, cx, dx, si, di;
        bool operator==(const Put& o) const {
            return service == o.service && bx == o.bx && cx == o.cx && dx == o.dx && si == o.si && di == o.di;
        }
    };
    void driver() {
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        kt_jo_add_fakes();
    }
    std::vector<Put> puts() {
        std::vector<Put> v;
        for (const KtJoCall& c : kt_jo_calls_of("GRPGDC.COM"))
            v.push_back(Put{(c.off - kt_jo_grp(0, 0)) / 4, c.regs.bx, c.regs.cx, c.regs.dx, c.regs.si, c.regs.di});
        return v;
    }
    // A sprite put with the slot tables in SI and DI.
    static Put sprite(int service, uint16_t bx, uint16_t cx, uint16_t dx) {
        return Put{service, bx, cx, dx, JO_SLOT_TABLES, JO_SLOT_SHEETS};
    }

    // The INT 60h requests (AH) and the effects asked of the effect
    // driver (INT 64h AH=03h, AL), in order.
    std::vector<int> music_requests() {
        std::vector<int> v;
        for (const KtIntCall& c : kt_int_calls_of(0x60)) v.push_back(c.ax >> 8);
        return v;
    }
    std::vector<int> pcm_effects() {
        std::vector<int> v;
        for (const KtIntCall& c : kt_int_calls_of(0x64))
            if ((c.ax >> 8) == 0x03) v.push_back(c.ax & 0xFF);
        return v;
    }
};

static inline std::ostream& operator<<(std::ostream& o, const JoWeaponsTest::Put& p) {
    char buf[96];
    snprintf(buf, sizeof buf, "{service %d bx %04X cx %04X dx %04X si %04X di %04X}", p.service, p.bx, p.cx, p.dx,
             p.si, p.di);
    return o << buf;
}
