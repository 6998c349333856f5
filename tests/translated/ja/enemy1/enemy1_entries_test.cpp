// Every entry point of the schedule code, in an overlay that has it, started
// with the registers, flags and stack that the code before it would leave
// (or a variation of one of them) and checked by what follows: the host
// calls, the record written, the return.
#include <functional>

#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_entries_test {

namespace {

using V = std::vector<uint16_t>;

// The stage of every row: camera (100, 200); in section 0 a marked record at
// (150, 300) of type 3 and a serial record at (150, 457) of type 83h (in the
// full walk's window and in the edge pass's band, outside its inner box).
struct Ctx {
    // Offsets of the one marked record and the one serial record, ready to load into BP. build()
    // refills them for each row, since the setups may only use addresses of the overlay staged
    // last.
    uint16_t m, s;      // the two lists
    // The entry of section 0 holds two words: the rows of the marked walk start with BX at the
    // table itself, those of the serial walks with BX two bytes further on.
    uint16_t sections;  // the overlay's section table
};

// Both records share one x, so a row can tell the two walks apart only by y and by the calls that
// follow. With the camera at x 100 the filter sees 150 - 100 = 50, which is below 80, and lets
// either record through.
enum : uint16_t { X = 150, MY = 300, SY = 457 };

// One start of one entry point. Several rows may share an entry, usually one on each side of a
// condition, so that both the taken and the refused path are pinned down.
struct Row {
    // Serves only to name the row in a failure message; what runs is fn, so the two have to be
    // kept in step by hand.
    uint16_t off;
    TranslatedFn fn;
    const char* overlay;
    bool far;  // inside a far entry: left by its RETF
    // Called without a test for null, so a row that needs nothing special has to pass no_setup. It
    // runs after the return address is pushed, and whatever it pushes lies on top of that.
    std::function<void(CpuState*, const Ctx&)> setup;
    // The service numbers in the order of the calls. The whole sequence has to match, so an extra,
    // missing or swapped call fails the row.
    V services;
    // May be nullptr; then the services, the return and the stack pointer are all that is checked.
    std::function<void(CpuState*, const Ctx&)> check;
};

void set_flags(CpuState* c, uint16_t on, uint16_t off = 0) {
    // The bits in off are cleared last, so a bit named in both arguments ends up clear. Flags
    // named in neither keep their value.
    c->flags = (uint16_t)((c->flags | on) & ~off);
}
// The serial record under examination: BP at it, its y in DX, its x in CX.
void at_serial(CpuState* c, const Ctx& k) {
    c->bp = k.s, c->dx = SY, c->cx = X;
}
void at_marked(CpuState* c, const Ctx& k) {
    // Same register layout as at_serial, but BP points into the other list and y is 300, so a
    // setup for one walk can't stand in for the other.
    c->bp = k.m, c->dx = MY, c->cx = X;
}
// At the serial spawn with the whole type byte pushed.
void serial_spawn(CpuState* c, const Ctx& k) {
    at_serial(c, k);
    // The code that follows has to pop this word again, or the stack check at the end of the row
    // fails. Its bit 80h matters later: in the rows for 0x0156 a pushed 0x0083 leads to services
    // 26 and 53, a pushed 0x0003 to 26 alone.
    rt_push16(c, 0x0083);
    // The type with bit 80h already removed: 83h and 7Fh give 3. The row for 0x012A puts 0x0083
    // back, because that entry still does the masking itself and has to store type 3.
    c->ax = 0x0003;
}
// Inside the serial walks' step 7: DI a record (slot 5), AL the type byte.
void serial_step7(CpuState* c, const Ctx& k) {
    at_serial(c, k);
    // Unlike in serial_spawn the type byte is not on the stack yet. Rows that enter after the
    // push, such as 0x0156, add it themselves.
    c->ax = 0x0083;
    // The spawn_id check reads the same slot, so a change of this number has to be made there too.
    // Rows for the case that no record was found overwrite DI with 0xFFFF.
    c->di = kt_host_record(5);
}
// Meant for the off argument of set_flags. To get "not above" a row sets just one of the two bits,
// as the rows for 0x0207 and 0x0221 do with ZF, which is the case of equal operands.
const uint16_t ABOVE_OFF = RT_CF | RT_ZF;  // flags "above": CF and ZF clear

// Joins the parts in the order given, which is the order the calls must have. cat({{38, 17}, E,
// M}) gives 38, 17, 27, 44, 26, 53, 17, 31, 44, 30. A part written {17} is a list with the single
// element 17, not seventeen zeros.
V cat(std::initializer_list<V> parts) {
    V out;
    for (const V& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// 44 is the call made by the filter, so it is missing where a row enters after the filter: 0x011F
// expects just 26 and 53. A refused record leaves out everything from the point of refusal on.
const V F = {44, 26, 53};       // the full walk with the serial record
// The same as F with 27 in front. Entries past that call, such as 0x0266, therefore list 26 and 53
// directly.
const V E = {27, 44, 26, 53};   // the edge pass with it
// Here 31 comes before the filter's 44, so a record that 31 rules out never gets to the filter:
// 0x030E with DL = 1 expects no call, with DX = 0x0100 it expects 44 and 30.
const V MR = {31, 44, 30};      // the marked walk with the marked record
// The leading 17 belongs to the start of a walk. Entries behind it, which take over with BX or BP
// already set, expect MR instead.
const V M = {17, 31, 44, 30};   // the whole marked walk
// Expected when the record is refused before any call or the walk has reached its end. The row
// then still has to return properly with a balanced stack.
const V NONE = {};

// Leaves the registers as build() set them, with the camera in CX and DX. It exists because setup
// must not be empty.
void no_setup(CpuState*, const Ctx&) {}

// A check that the first call of a service had DX = dx.
std::function<void(CpuState*, const Ctx&)> dx_of(uint16_t service, uint16_t dx) {
    // The two numbers are captured by value, since the returned function outlives this call. Its
    // own arguments go unused, which is why other checks can simply pass theirs along.
    return [service, dx](CpuState*, const Ctx&) {
        std::vector<KtHostCall> c = kt_host_calls_of(service);
        // Guards the index below. A failure leaves only this lambda, so the loop over the rows
        // goes on with the next one.
        ASSERT_FALSE(c.empty());
        // The words of regs are in the order AX, BX, CX, DX; the checks below use 1 for BX and 2
        // for CX in the same way.
        EXPECT_EQ(c[0].regs.w[3], dx) << "DX of service " << service;
    };
}

// The table in order of offset. Many pairs sit right at a limit: at 0x02FF the record's x of 150
// passes against AX = 150 and is refused against 149, and at 0x02FC AX = 100 passes while 37
// fails, because 112 is still added there (212 and 149).
std::vector<Row> rows() {
    // Step 7 from its start: +18 and the spawn id; entered after the +18
    // store: the spawn id alone.
    auto spawn_id = [](uint16_t want, bool whole = true) {
        return [want, whole](CpuState* c, const Ctx&) {
            // The id of a serial record is its number with bit 8000h set: number 0 gives 0x8000,
            // number 2 gives 0x8002. Ids from the marked walk lack the bit, so the two kinds can't
            // be confused.
            EXPECT_EQ(kt_host_rec16(c, 5, ENEMY_OBJ_SPAWN_ID), want);
            // With whole = false the byte must still be 0, which proves that the entry really lies
            // behind the store and does not repeat it.
            EXPECT_EQ(kt_host_rec8(c, 5, ENEMY_OBJ_OFF_SCREEN), whole ? 1 : 0);
        };
    };
    auto bl_of_53 = [](uint8_t bl) {
        return [bl](CpuState*, const Ctx&) {
            std::vector<KtHostCall> c = kt_host_calls_of(53);
            ASSERT_FALSE(c.empty());
            // Only the low byte is compared, because BH may keep what the row put there. 0x015F
            // starts with BX = 0x0707 and has to load BL with 20 itself, while 0x0166 lies behind
            // that load and has to hand on the 7 it was given.
            EXPECT_EQ(rt_lo(c[0].regs.w[1]), bl);
        };
    };
    // The default slot 0 is where the marked walk's new record is looked for; the serial spawn
    // rows pass 7. The field offsets are the same for both.
    auto record = [](int field, uint16_t v, int slot = 0, bool word = false) {
        return [=](CpuState* c, const Ctx&) {
            // The width matters for values above 255: a y of 333 read as a byte would give 77, and
            // a spawn id of 0x8000 would give 0.
            EXPECT_EQ(word ? kt_host_rec16(c, slot, field) : kt_host_rec8(c, slot, field), v) << "field " << field;
        };
    };
    // A string literal lives as long as the program, so the rows may keep this pointer after the
    // function has returned.
    const char* E1 = "ENEMY1.COM";
    // The fields follow the order of Row. The rows marked far belong to the two tick routines and
    // all end with M, since the marked walk closes each of them; near rows stop at the end of
    // their own walk.
    return {
        // enemylib_schedule_tick
        {0x00AB, enemylib_00ab, E1, true, no_setup, M, nullptr},
        {0x00AE, enemylib_00ae, "ENEMY4.COM", true, no_setup, M, nullptr},
        // the full serial walk
        {0x00B2, enemylib_00b2, E1, false, no_setup, cat({{17}, F}), nullptr},
        {0x00B8, enemylib_00b8, "ENEMY8.COM", false, [](CpuState* c, const Ctx&) { c->dx = 0; }, F, nullptr},
        {0x00BF, enemylib_00bf, E1, false, [](CpuState* c, const Ctx& k) { c->ax = 0, c->bx = k.sections + 2; }, F,
         nullptr},
        {0x00C2, enemylib_00c2, "ENEMY2.COM", false,
         [](CpuState* c, const Ctx& k) { c->ax = 0, c->bx = k.sections + 2; }, F, nullptr},
        {0x00C7, enemylib_00c7, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { c->bp = k.s; }, F, nullptr},
        {0x00CE, enemylib_00ce, "ENEMY8.COM", false, [](CpuState* c, const Ctx& k) { c->bp = k.s; }, F, nullptr},
        {0x00EB, enemylib_00eb, "ENEMY7.COM", false, at_serial, NONE,
         [](CpuState* c, const Ctx&) { EXPECT_EQ(kt_peek16(*c, kt_lin(c->cs, ENEMY_SERIAL_RECORD_NO)), 1); }},
        {0x00F6, enemylib_00f6, "ENEMY4.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); }, F,
         nullptr},
        {0x00F6, enemylib_00f6, "ENEMY4.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         NONE, nullptr},
        {0x00F8, enemylib_00f8, "ENEMY2.COM", false, at_serial, NONE, nullptr},
        {0x00FA, enemylib_00fa, "ENEMY2.COM", false, at_serial, F, nullptr},
        {0x00FE, enemylib_00fe, "ENEMY4.COM", false, at_serial, F, nullptr},
        {0x00FE, enemylib_00fe, "ENEMY4.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->cx = 300; },
         NONE, nullptr},
        {0x0102, enemylib_0102, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 100; }, F, nullptr},
        {0x0102, enemylib_0102, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 200; }, NONE,
         nullptr},
        {0x0105, enemylib_0105, E1, false,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 0x9999; set_flags(c, RT_SF); }, F, nullptr},
        {0x0105, enemylib_0105, E1, false,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 0x9999; set_flags(c, 0, RT_SF); }, NONE, nullptr},
        {0x0107, enemylib_0107, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 0x9999; }, F,
         nullptr},
        // Camera x 50, CX = 10: AX becomes 0, the lower test passes and so
        // does the upper one (162 >= 10); the filter then refuses the
        // record's own x (150 - 50 >= 80).
        {0x0107, enemylib_0107, E1, false,
         [](CpuState* c, const Ctx& k) {
             at_serial(c, k);
             // Only the register changes. The record in memory keeps x 150, and that difference is
             // what separates the window test, which uses CX, from the later refusal by the
             // filter.
             c->cx = 10;
             // Changes the stored camera x, not the register. It has to be done in the setup,
             // after build() has set the camera to 100, or it would be overwritten.
             kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_CX), 50);
         },
         V{44}, nullptr},
        {0x010D, enemylib_010d, "ENEMY4.COM", false, at_serial, F, nullptr},
        {0x010D, enemylib_010d, "ENEMY4.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->cx = 213; },
         NONE, nullptr},
        {0x0116, enemylib_0116, "ENEMY5.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         NONE, nullptr},
        {0x0116, enemylib_0116, "ENEMY5.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); },
         F, nullptr},
        {0x011F, enemylib_011f, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); },
         V{26, 53}, nullptr},
        {0x011F, enemylib_011f, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         NONE, nullptr},
        {0x012A, enemylib_012a, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0x0083; },
         V{26, 53}, record(ENEMY_OBJ_TYPE, 3, 7)},
        {0x012C, enemylib_012c, E1, false, [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0x0004; },
         V{26, 53}, record(ENEMY_OBJ_TYPE, 4, 7)},
        {0x012E, enemylib_012e, "ENEMY3.COM", false, [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0xFF03; },
         V{26, 53}, record(ENEMY_OBJ_DIRECTION, 0x41, 7)},
        {0x0132, enemylib_0132, "ENEMY3.COM", false,
         [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0xFF03; c->bx = 0x5500; }, V{26, 53},
         record(ENEMY_OBJ_DIRECTION, 0x55, 7)},
        {0x0136, enemylib_0136, "ENEMY2.COM", false,
         [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0xFF03; c->bx = 0x4101; }, V{26, 53},
         record(ENEMY_OBJ_CARRIED, 1, 7)},
        {0x0137, enemylib_0137, "ENEMY5.COM", false,
         [](CpuState* c, const Ctx& k) { serial_spawn(c, k); c->ax = 0xFF03; c->bx = 0x4101; rt_push16(c, c->bp); },
         V{26, 53}, record(ENEMY_OBJ_SPAWN_ID, 0x8000, 7, true)},
        {0x013C, enemylib_013c, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->di = 0xFFFF; }, NONE,
         nullptr},
        {0x013C, enemylib_013c, E1, false, serial_step7, V{26, 53}, spawn_id(0x8000)},
        {0x013F, enemylib_013f, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); set_flags(c, RT_ZF); },
         NONE, nullptr},
        {0x013F, enemylib_013f, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); set_flags(c, 0, RT_ZF); },
         V{26, 53}, spawn_id(0x8000)},
        {0x0141, enemylib_0141, "ENEMY10.COM", false, serial_step7, V{26, 53}, spawn_id(0x8000)},
        {0x014A, enemylib_014a, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 2; }, V{26, 53},
         [](CpuState* c, const Ctx& k) {
             // The entry is given the plain number 2 and has to set bit 8000h before it stores the
             // id.
             EXPECT_EQ(kt_host_rec16(c, 5, ENEMY_OBJ_SPAWN_ID), 0x8002);
             // The bit must be gone again before the call: the record holds 0x8002, but service 26
             // gets 2.
             dx_of(26, 2)(c, k);
         }},
        {0x014E, enemylib_014e, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 0x8002; },
         V{26, 53},
         [](CpuState* c, const Ctx& k) {
             // This entry lies behind the setting of the bit, so the row supplies 0x8002 and the
             // value has to be stored as it stands. At 0x0151, one step later, the store is past
             // as well and only the clearing for service 26 is left.
             EXPECT_EQ(kt_host_rec16(c, 5, ENEMY_OBJ_SPAWN_ID), 0x8002);
             dx_of(26, 2)(c, k);
         }},
        {0x0151, enemylib_0151, E1, false, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 0x8004; },
         V{26, 53}, dx_of(26, 4)},
        {0x0156, enemylib_0156, "ENEMY6.COM", false,
         [](CpuState* c, const Ctx& k) { serial_step7(c, k); rt_push16(c, 0x0083); c->dx = 2; }, V{26, 53}, dx_of(26, 2)},
        {0x0156, enemylib_0156, "ENEMY6.COM", false,
         [](CpuState* c, const Ctx& k) { serial_step7(c, k); rt_push16(c, 0x0003); c->dx = 2; }, V{26}, nullptr},
        {0x015F, enemylib_015f, E1, false, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); }, NONE,
         nullptr},
        {0x015F, enemylib_015f, E1, false,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->bx = 0x0707; set_flags(c, 0, RT_CF); }, V{53},
         bl_of_53(20)},
        {0x0166, enemylib_0166, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 53; c->bx = 7; },
         V{53}, bl_of_53(7)},
        {0x0171, enemylib_0171, "ENEMY5.COM", false, [](CpuState* c, const Ctx& k) { c->bp = (uint16_t)(k.s + 7); }, NONE,
         nullptr},
        {0x0174, enemylib_0174, "ENEMY5.COM", false, no_setup, NONE, nullptr},

        // enemylib_schedule_tick_serial and the edge pass (each ends with the marked walk)
        {0x0175, enemylib_0175, E1, true, no_setup, cat({{38, 17}, E, M}), nullptr},
        {0x0180, enemylib_0180, "ENEMY2.COM", true, [](CpuState* c, const Ctx&) { set_flags(c, RT_ZF); },
         cat({{17}, E, M}), nullptr},
        {0x0180, enemylib_0180, "ENEMY2.COM", true, [](CpuState* c, const Ctx&) { set_flags(c, 0, RT_ZF); },
         cat({{39, 17}, F, {17}, E, M}), nullptr},
        {0x0182, enemylib_0182, "ENEMY6.COM", true, [](CpuState* c, const Ctx&) { c->dx = 0x3301; },
         cat({{39, 17}, F, {17}, E, M}), dx_of(39, 0x3300)},
        {0x018A, enemylib_018a, "ENEMY3.COM", true, no_setup, cat({{17}, F, {17}, E, M}), nullptr},
        {0x0196, enemylib_0196, "ENEMY5.COM", true, [](CpuState* c, const Ctx& k) { c->dx = 0; c->bx = k.sections + 2; },
         cat({E, M}), nullptr},
        {0x019F, enemylib_019f, "ENEMY3.COM", true, [](CpuState* c, const Ctx& k) { c->bx = k.sections + 2; },
         cat({E, M}), nullptr},
        {0x01A2, enemylib_01a2, "ENEMY2.COM", true, [](CpuState* c, const Ctx& k) { c->bp = k.s; }, cat({E, M}), nullptr},
        {0x01AE, enemylib_01ae, "ENEMY2.COM", true, [](CpuState* c, const Ctx& k) { c->bp = k.s; set_flags(c, 0, RT_ZF); },
         cat({E, M}), nullptr},
        {0x01AE, enemylib_01ae, "ENEMY2.COM", true, [](CpuState* c, const Ctx& k) { c->bp = k.s; set_flags(c, RT_ZF); },
         M, nullptr},
        {0x01B0, enemylib_01b0, E1, true, at_serial, M, nullptr},
        {0x01BB, enemylib_01bb, "en/ENEMY10.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 200; },
         cat({E, M}), nullptr},
        {0x01C2, enemylib_01c2, "ENEMY3.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 136; },
         cat({E, M}), nullptr},
        {0x01C2, enemylib_01c2, "ENEMY3.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 458; }, M,
         nullptr},
        {0x01D2, enemylib_01d2, "ENEMY2.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); },
         cat({E, M}), nullptr},
        {0x01D2, enemylib_01d2, "ENEMY2.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         M, nullptr},
        {0x01DF, enemylib_01df, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 100; },
         cat({E, M}), nullptr},
        {0x01DF, enemylib_01df, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 181; }, M,
         nullptr},
        {0x01E2, enemylib_01e2, E1, true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 0x9999; set_flags(c, RT_SF); }, cat({E, M}), nullptr},
        {0x01E2, enemylib_01e2, E1, true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 0x9999; set_flags(c, 0, RT_SF); }, M, nullptr},
        {0x01E6, enemylib_01e6, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 150; }, cat({E, M}),
         nullptr},
        {0x01E6, enemylib_01e6, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 151; }, M, nullptr},
        {0x01F4, enemylib_01f4, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 150; }, cat({E, M}),
         nullptr},
        {0x01F4, enemylib_01f4, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 149; }, M, nullptr},
        {0x01F6, enemylib_01f6, "ENEMY9.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); },
         cat({E, M}), nullptr},
        {0x01F6, enemylib_01f6, "ENEMY9.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         M, nullptr},
        {0x01FF, enemylib_01ff, E1, true, at_serial, cat({E, M}), nullptr},
        {0x01FF, enemylib_01ff, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->dx = 300; }, M, nullptr},
        {0x0203, enemylib_0203, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 200; }, cat({E, M}),
         [](CpuState*, const Ctx&) { EXPECT_EQ(kt_host_calls_of(27)[0].regs.w[1], 200); }},
        {0x0203, enemylib_0203, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 300; }, M, nullptr},
        {0x0207, enemylib_0207, "ENEMY8.COM", true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->dx = 300; c->ax = 200; set_flags(c, 0, ABOVE_OFF); },
         cat({E, M}), nullptr},
        {0x0207, enemylib_0207, "ENEMY8.COM", true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->dx = 300; c->ax = 200; set_flags(c, RT_ZF); }, M, nullptr},
        {0x020E, enemylib_020e, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_CF); },
         cat({E, M}), nullptr},
        {0x020E, enemylib_020e, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, RT_CF); },
         M, nullptr},
        {0x021F, enemylib_021f, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 84; }, M,
         nullptr},
        {0x021F, enemylib_021f, "ENEMY6.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 151; },
         cat({E, M}), nullptr},
        {0x0221, enemylib_0221, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, 0, ABOVE_OFF); },
         cat({E, M}), nullptr},
        {0x0221, enemylib_0221, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); set_flags(c, RT_ZF); }, M,
         nullptr},
        {0x0223, enemylib_0223, E1, true, at_serial, M, nullptr},
        {0x0223, enemylib_0223, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->cx = 197; }, cat({E, M}),
         [](CpuState*, const Ctx&) { EXPECT_EQ(kt_host_calls_of(27)[0].regs.w[2], 197); }},
        {0x022A, enemylib_022a, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 196; }, M, nullptr},
        {0x022A, enemylib_022a, E1, true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->ax = 149; }, cat({E, M}),
         nullptr},
        {0x0233, enemylib_0233, E1, true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); c->bx = 0x1111; c->dx = 6; }, cat({E, M}),
         [](CpuState*, const Ctx&) {
             // E contains 27 once and M does not contain it, so the first call is the only one.
             KtHostCall q = kt_host_calls_of(27)[0];
             // 0x1111 is no coordinate of this stage. It can only arrive if the entry passes BX on
             // unchanged, whereas the row for 0x0203 expects the y to be moved from AX into BX.
             EXPECT_EQ(q.regs.w[1], 0x1111);
             // Likewise 6 is not the number of the record, which is 0; seeing it shows that DX is
             // not loaded again after this entry.
             EXPECT_EQ(q.regs.w[3], 6);
         }},
        {0x025F, enemylib_025f, "ENEMY5.COM", true,
         [](CpuState* c, const Ctx& k) { at_serial(c, k); rt_push16(c, 0x0083); rt_push16(c, k.s); c->di = 0xFFFF; }, M,
         nullptr},
        {0x025F, enemylib_025f, "ENEMY5.COM", true,
         [](CpuState* c, const Ctx& k) {
             at_serial(c, k);
             // The type word goes down first and the record's offset on top of it, so the offset
             // is popped first. In the opposite order the two would change places when they are
             // taken back.
             rt_push16(c, 0x0083);
             rt_push16(c, k.s);
             // A real record makes the entry go on to 26 and 53. The row above has 0xFFFF here,
             // still has to clear both words off the stack, and goes straight to the marked walk.
             c->di = kt_host_record(5);
         },
         cat({{26, 53}, M}), spawn_id(0x8000)},
        {0x0266, enemylib_0266, E1, true, serial_step7, cat({{26, 53}, M}), spawn_id(0x8000)},
        {0x026F, enemylib_026f, "ENEMY5.COM", true, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 2; },
         cat({{26, 53}, M}), spawn_id(0x8002, false)},
        {0x0273, enemylib_0273, "ENEMY5.COM", true, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 0x8002; },
         cat({{26, 53}, M}), spawn_id(0x8002, false)},
        {0x0276, enemylib_0276, "ENEMY5.COM", true, [](CpuState* c, const Ctx& k) { serial_step7(c, k); c->dx = 0x8003; },
         cat({{26, 53}, M}), dx_of(26, 3)},
        {0x027E, enemylib_027e, "ENEMY5.COM", true,
         [](CpuState* c, const Ctx& k) { serial_step7(c, k); rt_push16(c, 0x0083); c->ax = 26; c->dx = 1; },
         cat({{26, 53}, M}), dx_of(26, 1)},
        {0x0286, enemylib_0286, "ENEMY6.COM", true, at_serial, cat({{53}, M}), bl_of_53(200)},
        {0x0288, enemylib_0288, "ENEMY5.COM", true, [](CpuState* c, const Ctx& k) { at_serial(c, k); c->bx = 7; },
         cat({{53}, M}), bl_of_53(7)},
        {0x028E, enemylib_028e, E1, true, at_serial, M, nullptr},

        // the marked walk
        {0x029D, enemylib_029d, E1, false, no_setup, M, nullptr},
        {0x02A6, enemylib_02a6, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { c->dx = 0; c->bx = k.sections; }, MR,
         nullptr},
        {0x02AF, enemylib_02af, "ENEMY2.COM", false, [](CpuState* c, const Ctx& k) { c->bx = k.sections; }, MR, nullptr},
        {0x02B2, enemylib_02b2, E1, false, [](CpuState* c, const Ctx& k) { c->bp = k.m; }, MR, nullptr},
        {0x02CE, enemylib_02ce, "ENEMY6.COM", false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x9999; set_flags(c, RT_SF); }, MR, nullptr},
        {0x02CE, enemylib_02ce, "ENEMY6.COM", false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x9999; set_flags(c, 0, RT_SF); }, NONE, nullptr},
        {0x02D8, enemylib_02d8, E1, false, at_marked, MR, nullptr},
        {0x02D8, enemylib_02d8, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->dx = 521; }, NONE, nullptr},
        {0x02DF, enemylib_02df, "ENEMY3.COM", false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 300; }, MR,
         nullptr},
        {0x02DF, enemylib_02df, "ENEMY3.COM", false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 299; },
         NONE, nullptr},
        {0x02F0, enemylib_02f0, E1, false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x9999; set_flags(c, RT_SF); }, MR, nullptr},
        {0x02F0, enemylib_02f0, E1, false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x9999; set_flags(c, 0, RT_SF); }, NONE, nullptr},
        {0x02F2, enemylib_02f2, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x9999; }, MR, nullptr},
        {0x02F4, enemylib_02f4, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 150; }, MR, nullptr},
        {0x02F4, enemylib_02f4, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 151; }, NONE, nullptr},
        // Above: the next record without a look at CX.
        {0x02F6, enemylib_02f6, E1, false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->cx = 0xFFFF; set_flags(c, 0, ABOVE_OFF); }, NONE, nullptr},
        {0x02F6, enemylib_02f6, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); set_flags(c, RT_ZF); }, MR,
         nullptr},
        {0x02F8, enemylib_02f8, E1, false, at_marked, MR, nullptr},
        {0x02F8, enemylib_02f8, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->cx = 213; }, NONE, nullptr},
        {0x02FC, enemylib_02fc, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 100; }, MR, nullptr},
        {0x02FC, enemylib_02fc, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 37; }, NONE, nullptr},
        {0x02FF, enemylib_02ff, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 150; }, MR, nullptr},
        {0x02FF, enemylib_02ff, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 149; }, NONE, nullptr},
        {0x0301, enemylib_0301, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); set_flags(c, RT_CF); }, NONE,
         nullptr},
        {0x0301, enemylib_0301, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); set_flags(c, 0, RT_CF); }, MR,
         nullptr},
        {0x0303, enemylib_0303, "ENEMY3.COM", false, at_marked, MR, dx_of(31, 0)},
        {0x0308, enemylib_0308, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->dx = 7; }, MR,
         [](CpuState* c, const Ctx& k) {
             // The 7 reaches service 31 because the entry lies behind the loading of DX.
             dx_of(31, 7)(c, k);
             // For service 30 the number is fetched anew, so the 7 must not show up here; the
             // record's own number is 0.
             dx_of(30, 0)(c, k);
         }},
        {0x030B, enemylib_030b, "ENEMY10.COM", false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 31; c->dx = 7; },
         MR, dx_of(31, 7)},
        {0x030E, enemylib_030e, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->dx = 1; }, NONE, nullptr},
        {0x030E, enemylib_030e, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->dx = 0x0100; }, V{44, 30},
         nullptr},
        {0x0312, enemylib_0312, "ENEMY5.COM", false, at_marked, V{44, 30}, nullptr},
        {0x0316, enemylib_0316, "ENEMY5.COM", false, at_marked, V{44, 30}, nullptr},
        {0x031F, enemylib_031f, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->dx = 333; },
         V{30}, record(ENEMY_OBJ_Y, 333, 0, true)},
        {0x0323, enemylib_0323, "ENEMY6.COM", false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x0087; },
         V{30}, record(ENEMY_OBJ_TYPE, 7)},
        {0x0325, enemylib_0325, E1, false, [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0x0004; }, V{30},
         record(ENEMY_OBJ_PARENT, 0xFF)},
        {0x032B, enemylib_032b, "ENEMY5.COM", false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0xFF03; c->bx = 0x5500; }, V{30},
         record(ENEMY_OBJ_DIRECTION, 0x55)},
        {0x032F, enemylib_032f, "ENEMY5.COM", false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0xFF03; c->bx = 0x5502; }, V{30},
         record(ENEMY_OBJ_CARRIED, 2)},
        {0x0330, enemylib_0330, E1, false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->ax = 0xFF03; c->bx = 0x5502; rt_push16(c, c->bp); }, V{30},
         record(ENEMY_OBJ_SPAWN_ID, 0, 0, true)},
        {0x033E, enemylib_033e, E1, false,
         [](CpuState* c, const Ctx& k) { at_marked(c, k); c->di = kt_host_record(5); c->dx = 6; }, V{30},
         [](CpuState* c, const Ctx& k) {
             // The number is stored without bit 8000h, unlike in the serial walks, and goes to
             // service 30 with the same value.
             EXPECT_EQ(kt_host_rec16(c, 5, ENEMY_OBJ_SPAWN_ID), 6);
             dx_of(30, 6)(c, k);
         }},
        {0x034C, enemylib_034c, E1, false,
         [](CpuState* c, const Ctx& k) {
             c->bp = k.m;
             // The entry lies behind the raising of the number. Had it been raised once more, the
             // check would find 6.
             kt_poke16(*c, kt_lin(c->cs, ENEMY_MARKED_RECORD_NO), 5);
         },
         NONE,
         [](CpuState* c, const Ctx&) {
             EXPECT_EQ(kt_peek16(*c, kt_lin(c->cs, ENEMY_MARKED_RECORD_NO)), 5) << "not raised again";
         }},
    };
}

// The filter's entries.
struct FilterRow {
    uint16_t off;
    TranslatedFn fn;
    const char* overlay;
    // AX matters for entries behind the load of the service number: 0x0356 calls whatever it is
    // given, 44 or 45. CX is the x under test, and the two masks go to set_flags.
    uint16_t ax, cx, flags_on, flags_off;
    V services;
    // The filter's answer: carry set refuses the record. The rows for 0x011F and 0x0301 show the
    // walks acting on it, with no call to follow when it is set.
    bool cf;
};
// With the camera at x 100 the limit lies between 179 and 180: 79 is below 80 and passes, 80 is
// refused. The x test only counts when ZF is set at 0x035C; with ZF clear even 180 passes.
const FilterRow filter_rows[] = {
    {0x0353, enemylib_0353, "ENEMY1.COM", 0, 179, 0, 0, V{44}, false},
    {0x0353, enemylib_0353, "ENEMY1.COM", 0, 180, 0, 0, V{44}, true},
    {0x0356, enemylib_0356, "ENEMY1.COM", 44, 180, 0, 0, V{44}, true},
    {0x0356, enemylib_0356, "ENEMY3.COM", 45, 180, 0, 0, V{45}, true},  // DL stays 1
    {0x035C, enemylib_035c, "ENEMY1.COM", 0, 180, 0, RT_ZF, V{}, false},
    {0x035C, enemylib_035c, "ENEMY1.COM", 0, 180, RT_ZF, 0, V{}, true},
    {0x035C, enemylib_035c, "ENEMY1.COM", 0, 179, RT_ZF, 0, V{}, false},
    {0x0368, enemylib_0368, "ENEMY1.COM", 0, 0, RT_CF, 0, V{}, false},
    {0x0368, enemylib_0368, "ENEMY1.COM", 0, 0, 0, RT_CF, V{}, true},
    {0x036E, enemylib_036e, "ENEMY1.COM", 0, 0, RT_CF, 0, V{}, true},
};

// Adds the fixed stage of this test to the schedule fixture. Both tests loop over their rows
// inside a single test body, so each row has to call build() itself to get a fresh stage.
class KtEnemyEntries : public KtEnemy1Schedule {
  protected:
    Ctx ctx{};
    void build(const char* overlay) {
        // Comes first, because the lists and the section table below belong to the overlay that is
        // staged here.
        stage(overlay, kt_stage_module(overlay));
        ctx.m = lists(0, {{X, MY, 3, 0x40, 2}}, {{X, SY, 0x83, 0x41, 1}});
        // The serial list follows directly on the marked one: seven bytes for its single record
        // and two for the end mark. Each further marked record would move it by seven. The row for
        // 0x0171 relies on the same length when it sets BP to k.s + 7, the end of the serial list.
        ctx.s = (uint16_t)(ctx.m + 9);
        ctx.sections = im.layout->section_table;
        ready(100, 200);
        // Without this answer the rows would not show whether the x limit is applied. Service 45
        // gets no such answer, so the filter row that calls it depends on the DL it starts with.
        host.enemy[44] = kt_host_answer_dl(1);  // the filter's x test runs
        cpu->cx = 100, cpu->dx = 200;           // the camera, as the far entries get it
    }
};

// Each row is run as if the code before the entry had just finished: the return frame first, then
// the row's registers, flags and pushes, then a jump into the middle of the routine. All the
// expectations are non-fatal, so one bad row does not hide the others.
TEST_F(KtEnemyEntries, ScheduleEntriesJoinTheirRoutines) {
    for (const Row& r : rows()) {
        SCOPED_TRACE(testing::Message() << std::hex << r.off << " in " << r.overlay);
        build(r.overlay);
        // RETF takes the offset first and then the segment, so the segment has to be pushed before
        // the near part of the return address.
        if (r.far) rt_push16(cpu, 0x1234);
        push_return();
        // Has to follow the return address, since words such as the saved type byte lie above it
        // on the stack and are popped before the return.
        r.setup(cpu, ctx);
        rt_call(cpu, r.fn);
        // A wrong number of pops inside the routine would make it return to one of the row's own
        // words instead of this value.
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        if (r.far) {
            EXPECT_EQ(cpu->ret_cs, 0x1234);
        }
        // Also catches a near return from a far entry, or the reverse, which would leave SP two
        // bytes off.
        EXPECT_EQ(cpu->sp, host.stack_top) << "the return popped what was pushed";
        EXPECT_EQ(kt_host_numbers(), r.services);
        // Runs last and even if the services differ, so a failing row reports the record or
        // registers as well.
        if (r.check) r.check(cpu, ctx);
    }
}

TEST_F(KtEnemyEntries, FilterEntries) {
    for (const FilterRow& r : filter_rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.off << " cx " << std::dec << r.cx);
        build(r.overlay);
        // Replaces the camera that build() left in CX and DX. DL = 1 stands for the answer of the
        // service in those rows that enter after the call.
        cpu->ax = r.ax, cpu->cx = r.cx, cpu->dx = 0x0001;
        set_flags(cpu, r.flags_on, r.flags_off);
        // Being an ASSERT, this ends the whole test at the first entry that does not return
        // properly, unlike the loop over the schedule rows.
        ASSERT_TRUE(near(r.fn));
        EXPECT_EQ(kt_host_numbers(), r.services);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, r.cf);
        // The filter must leave CX alone: the setups for entries right behind it, such as 0x011F,
        // start with the record's x still there.
        EXPECT_EQ(cpu->cx, r.cx);
    }
}

}  // namespace

}  // namespace enemy1_entries_test
