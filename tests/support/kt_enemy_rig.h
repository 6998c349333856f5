// The rigs of the stage overlays' tests: a synthetic image of an overlay in
// the fake main program's overlay area (kt_host.h), the library's routines
// called as the overlay's code and the main program calls them. The overlay
// is a parameter: a test program's own fixture names it (its module name and
// the descriptor its twin copies) in its constructor through overlay().
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_polls.h"
#include "translated/programs/programs.h"

class KtEnemyTest : public KtProgramTest {
  protected:
    KtHost host;
    KtEnemyImage im;
    const ModuleDescriptor* real = nullptr;  // the descriptor the twin copies
    const ModuleDescriptor* twin = nullptr;
    const ModuleDescriptor* twin_real = nullptr;
    uint8_t twin_head[32] = {0};

    void SetUp() override;
    void TearDown() override;

    // The overlay under test: a fresh image of the overlay named `name` and
    // the descriptor `module` its twin copies (a placeholder without entries
    // for an overlay not translated yet: its name gives the library's
    // values). Another overlay's twin replaces the last one in the module
    // list.
    void overlay(const char* name, const ModuleDescriptor* module);

    // Puts the image into the overlay area with a twin of `real` and points
    // CS, module and load segment at it as a far call into it does; DS =
    // the main program's data segment, SS:SP its stack, ES:DI its enemy
    // dispatcher, BX the table; the saved host registers as the main
    // program's calls leave them, with the camera words of its data.
    void place();
    // The saved host registers written straight into the image in memory.
    void save_regs();
    // Near call of a library routine from the overlay's own code.
    bool call(TranslatedFn fn, uint16_t ret = 0xBEEF) { return kt_near_call(*cpu, fn, ret); }
    // An entry inside a routine: the return offset of the routine's caller
    // is pushed first, then what the code before the entry pushed (the
    // test's setup), then the entry runs; true when it returned to `ret`
    // (SP is the test's to check).
    void push_return(uint16_t ret = 0xBEEF) { rt_push16(cpu, ret); }
    bool run_as_found(TranslatedFn fn, uint16_t ret = 0xBEEF) {
        rt_call(cpu, fn);
        return cpu->ret_ip == ret;
    }

    uint8_t image8(uint16_t off) { return kt_peek8(*cpu, kt_lin(host.overlay, off)); }
    uint16_t image16(uint16_t off) { return kt_peek16(*cpu, kt_lin(host.overlay, off)); }
    void set_image16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(host.overlay, off), v); }
    uint16_t stack16(int i) { return kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2 * i))); }
    void camera(uint16_t x, uint16_t y) {
        kt_host_set_camera(cpu, x, y);
        set_image16(ENEMY_HOST_CX, x);
        set_image16(ENEMY_HOST_DX, y);
    }
    // Fields of the record of slot `obj`, the object under test.
    int obj = 0;
    uint8_t f8(int field) { return kt_host_rec8(cpu, obj, field); }
    uint16_t f16(int field) { return kt_host_rec16(cpu, obj, field); }
    void set8(int field, uint8_t v) { kt_host_set_rec8(cpu, obj, field, v); }
    void set16(int field, uint16_t v) { kt_host_set_rec16(cpu, obj, field, v); }
    // The main program's far call of a behaviour or handler for that record.
    void far(TranslatedFn fn) { kt_host_object_call(cpu, obj, fn); }
    // Slots marked in use (byte +2 = v).
    void use_slots(int from, int to, uint8_t v = 1) {
        for (int s = from; s <= to; s++) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, v);
    }
};

// A descriptor whose every byte differs from every other and from 00h.
KtEnemyType kt_distinct_type();
// A type that a stage routine changes an object into, for the differential
// runs: class t, strength 40h + t, gravity 1, group 50h + t, a box of 6 by
// 7, speed 9, the animation set given, 1090h (the library's empty
// behaviour) for the three call-backs.
KtEnemyType kt_late_type(int t, uint8_t anim_set);

// The schedule tests' stage: types 0-9, a section chosen by service 17, and
// the main program's answers to the schedule's questions (nothing spawned
// yet, no restriction) unless a test says otherwise.
class KtEnemySchedule : public KtEnemyTest {
  protected:
    uint8_t section = 0;

    // The stage of the overlay the fixture named.
    void SetUp() override;
    // The stage's types (0-9) and the host's default answers, for an image
    // of the overlay named `name` (its descriptor `module`).
    void stage(const char* name, const ModuleDescriptor* module);
    // Section s's lists; returns the offset of the marked list (the serial
    // list follows it, 7 bytes a record and the end word).
    uint16_t lists(int s, const std::vector<KtEnemySpawn>& marked, const std::vector<KtEnemySpawn>& serial);
    // Places the image, sets the camera (main program and saved words) and
    // empties the call record.
    void ready(uint16_t cam_x, uint16_t cam_y);
    // Runs a near-called walk or a far-called entry from the overlay.
    bool near(TranslatedFn fn) { return call(fn); }
    bool far(TranslatedFn fn) { return kt_far_call(*cpu, host.overlay, fn); }
    // The slots in use, in slot order.
    std::vector<int> used_slots();
};

// The descriptor of a stage overlay by name (a placeholder without entries
// for the overlays not translated yet: only its name matters here).
const ModuleDescriptor* kt_stage_module(const char* name);

// The stage's own routines under test: one object in use at a known place,
// the host's answers scripted per case, the routine far-called as the main
// program calls it, and what the case expects of the record, the services
// and the movement checked against the routine's description.
// What a spawn request leaves in a record: its slot, type (AL), parent
// (AH), place (CX, DX), direction (BH) and carried kind (BL).
struct KtStageRecord {
    int slot;
    uint8_t type, parent;
    uint16_t x, y;
    uint8_t direction, carried;
};
bool operator==(const KtStageRecord& a, const KtStageRecord& b);
std::ostream& operator<<(std::ostream& o, const KtStageRecord& s);
KtStageRecord kt_stage_record(CpuState* cpu, int slot);

// A record field in a case: a byte, or a word when marked with W().
enum : int { KT_STAGE_WORD = 0x100 };
constexpr int W(int field) { return field | KT_STAGE_WORD; }
using KtFields = std::vector<std::pair<int, int>>;

class KtEnemyStage : public KtEnemyTest {
  public:
    enum { SLOT = 3 };
    enum : uint16_t { OX = 200, OY = 100 };
    // One step of enemylib_step_x at speed s in direction d: s x 2000h, to
    // the right below 128, to the left above, none at 0 and 128.
    static int32_t step_x(int s, int d) { return d == 0 || d == 128 ? 0 : (d < 128 ? 1 : -1) * s * 0x2000; }

  protected:
    // The first offset of the overlay's own routines: call_polled keeps the
    // polling points from there on.
    uint16_t stage_code = 0;

    void SetUp() override;
    // The object fresh: in use at (OX, OY), fractions 0, direction 64,
    // horizontal speed 8 (one pixel per step), vertical speed 4, no parent,
    // gravity and ground flags 0; the other records free; no scripts, no
    // calls noted; the player at (px, py) for service 0.
    void fresh(uint16_t px = 0, uint16_t py = 0);
    void player(uint16_t px, uint16_t py);
    void put(const KtFields& fields);
    // Service 23 (a draw) answering DL from `draws` in order, the last one
    // repeated (00h when there are none); `drawn` counts its calls.
    std::vector<uint8_t> draws;
    size_t drawn = 0;
    void script_draws(const std::vector<uint8_t>& answers);
    // The records of `type` in use other than the object's, in slot order.
    std::vector<int> slots_of_type(uint8_t type);
    // BX of each service-12 call (an effect), in order; DH is 0 in each.
    std::vector<uint16_t> effects();
    int field(int f) { return (f & KT_STAGE_WORD) ? f16(f & 0xFF) : f8(f); }
    // The registers of the main program's far call of a closing routine,
    // distinct: the image placed, the camera at (300, 20) and in CX and DX,
    // DS:SI the object, AX 1357h, BP 7777h, FLAGS 0202h.
    void closing_entry_regs() {
        place();
        camera(300, 20);
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        cpu->ax = 0x1357;
        cpu->cx = 300;
        cpu->dx = 20;
        cpu->bp = 0x7777;
        cpu->flags = 0x0202;
    }
    // The main program's far call of `fn` for the object; the polling points
    // passed on the way, by offset.
    std::vector<uint16_t> call_polled(TranslatedFn fn);
    // The horizontal movement of this frame in 1/65536 pixel, as words +34
    // (pixels) and +44 (fraction) hold it from a fresh start.
    int32_t moved_x() { return (int32_t)(((uint32_t)f16(ENEMY_OBJ_DX) << 16) | f16(ENEMY_OBJ_X_FRACTION)); }
    int32_t moved_y() { return (int32_t)(((uint32_t)f16(ENEMY_OBJ_DY) << 16) | f16(ENEMY_OBJ_Y_FRACTION)); }
    // The checks of one case: every field of `after` (the others as they
    // were put), the services asked in order, and the one polling point of
    // the routine's end at `end_jump` (none when 0).
    void expect(const KtFields& after, const std::vector<uint16_t>& services, uint16_t end_jump,
                const std::vector<uint16_t>& polls);
    // One case of a routine's table, the object fresh and the services
    // answered: `before` put, `fn` far-called (call_polled), then expect().
    void run_case(const KtFields& before, TranslatedFn fn, const KtFields& after,
                  const std::vector<uint16_t>& services, uint16_t end_jump) {
        put(before);
        std::vector<uint16_t> polls = call_polled(fn);
        expect(after, services, end_jump, polls);
    }
};
