// The enemy library's translation against its listing: the listing
// assembled at an overlay's values, run by the interpreter, against the
// translated entry from the same image, registers and host answers; the
// fake main program's services native in both runs, both runs' service
// calls compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_polls.h"
#include "translated/modules/enemylib/enemylib.h"
#include "translated/programs/programs.h"

#include "tests/translated/modules/enemylib/enemylib_diff.h"

namespace enemylib_diff_test {

namespace {

// The object's gravity, blocked and ground bytes and fall speed.
std::function<void(CpuState*)> fall(uint8_t gravity, uint8_t blocked, uint8_t ground, uint8_t speed,
                                    std::function<void(CpuState*)> more = nullptr) {
    // The closures capture by value because the case outlives the call to fall: regs stores the
    // function and kt_diff_case runs it later.
    return [=](CpuState* c) {
        rec8(c, OBJ, ENEMY_OBJ_GRAVITY, gravity);
        rec8(c, OBJ, ENEMY_OBJ_BLOCKED, blocked);
        rec8(c, OBJ, ENEMY_OBJ_ON_GROUND, ground);
        rec8(c, OBJ, ENEMY_OBJ_FALL_SPEED, speed);
        // DY starts at a value other than zero, so an entry that stores 0 in the word leaves a
        // visible change in the record.
        kt_host_set_rec16(c, OBJ, ENEMY_OBJ_DY, 0x0100);
        // The caller's hook runs last, so it can override the fields above or load the registers
        // an inner entry expects.
        if (more) more(c);
    };
}

// Whole routines are entered with just the record set up. Entries in the middle of a routine also
// get the AL or ZF that the code before them would have left. Each case goes through expect, which
// compares both runs' end states and service calls and requires the listing to end in a return.
TEST_F(EnemyLibDiff, FallsAndTheTail) {
    // ENEMY1 lists 0051h, 005Fh, 0062h, 0070h, 007Ah, 0081h, 009Fh; ENEMY5
    // 0055h and 0057h; ENEMY4 00A6h; ENEMY7 0579h.
    const int e1 = index_of("ENEMY1.COM"), e4 = index_of("ENEMY4.COM"), e5 = index_of("ENEMY5.COM"),
              e7 = index_of("ENEMY7.COM");
    KtEnemyImage im1 = image(e1), im4 = image(e4), im5 = image(e5), im7 = image(e7);
    // Only the low byte changes: regs leaves AX at 1357h, so al(12) enters with AX 130Ch and an
    // entry that disturbs AH shows up in the comparison.
    auto al = [](uint8_t v) { return [v](CpuState* c) { rt_set_lo(&c->ax, v); }; };
    // The hook replaces the whole flags word. ZF is bit 6, which 0A93h already has clear, so the
    // clear variant enters with regs' usual flags and the set variant with 0AD3h; nothing but ZF
    // differs between the two.
    auto zf = [](bool set) { return [set](CpuState* c) { c->flags = (uint16_t)(set ? 0x0A93 | RT_ZF : 0x0A93 & ~RT_ZF); }; };
    // The speeds lie on both sides of 12 and at 7Fh and FFh, the largest positive signed byte and
    // -1, so a signed comparison and an unsigned one part ways. The names print in decimal: FFh is
    // "falling at 255".
    std::vector<KtDiffCase> step;
    for (uint8_t v : {0, 11, 12, 13, 0x7F, 0xFF})
        step.push_back({"falling at " + std::to_string(v), regs(fall(1, 0, 0, v))});
    // This case and the next each change one byte, gravity or blocked, so each early way out of
    // the step is taken for its own reason.
    step.push_back({"no gravity", regs(fall(0, 0, 0, 3))});
    step.push_back({"blocked", regs(fall(1, 1, 0, 3))});
    expect(diff(im1, e1, 0x0051, enemylib_0051), step);
    expect(diff(im1, e1, 0x005F, enemylib_005f), {{"speed 5", regs(fall(1, 0, 0, 5))}});
    // The record holds speed 5 while AL holds 12 or F0h, so taking the speed from the record where
    // the listing uses AL, or the reverse, gives a different result.
    expect(diff(im1, e1, 0x0062, enemylib_0062), {{"AL 12", regs(fall(1, 0, 0, 5, al(12)))}, {"AL F0h", regs(fall(1, 0, 0, 5, al(0xF0)))}});
    // The flags are handed in because 0055h is entered after the test that set them. Gravity
    // agrees with the flag in both cases: 0 with ZF set, 1 with ZF clear.
    expect(diff(im5, e5, 0x0055, enemylib_0055),
           {{"ZF set: on to the +6 test", regs(fall(0, 0, 0, 3, zf(true)))}, {"ZF clear: returns", regs(fall(1, 0, 0, 3, zf(false)))}});
    expect(diff(im5, e5, 0x0057, enemylib_0057),
           {{"not blocked", regs(fall(0, 0, 0, 3))}, {"blocked", regs(fall(0, 1, 0, 3))}});

    // Two bytes with two values each give four cases, all at fall speed 7, so a difference between
    // them comes from the gravity or the ground byte alone.
    std::vector<KtDiffCase> land;
    for (uint8_t ground : {0, 1})
        for (uint8_t gravity : {0, 1})
            land.push_back({"gravity " + std::to_string(gravity) + " ground " + std::to_string(ground),
                            regs(fall(gravity, 0, ground, 7))});
    expect(diff(im1, e1, 0x0070, enemylib_0070), land);
    expect(diff(im1, e1, 0x007A, enemylib_007a), {{"ZF set", regs(fall(1, 0, 1, 7, zf(true)))}, {"ZF clear", regs(fall(1, 0, 1, 7, zf(false)))}});
    // The rebound runs the four landing cases again and adds six speeds on the ground. 4 and 5 are
    // neighbours, FBh is -5 and 80h is -128, so small, positive and negative speeds are all put
    // through the same arithmetic.
    std::vector<KtDiffCase> rebound = land;
    for (uint8_t v : {0, 4, 5, 12, 0xFB, 0x80})
        rebound.push_back({"landing from " + std::to_string(v), regs(fall(1, 0, 1, v))});
    expect(diff(im1, e1, 0x0081, enemylib_0081), rebound);
    // AL differs from the record's fall speed of 3, so the result shows which of the two the code
    // from here on works with.
    expect(diff(im1, e1, 0x009F, enemylib_009f), {{"AL 9", regs(fall(1, 0, 1, 3, al(9)))}, {"AL 80h", regs(fall(1, 0, 1, 3, al(0x80)))}});
    expect(diff(im4, e4, 0x00A6, enemylib_00a6), {{"on the ground", regs(fall(1, 0, 1, 9))}});
    // The landing's and the rebound's RETs, entries of their own.
    expect(diff(im1, e1, 0x0080, enemylib_0080), {{"the lone RET", regs(fall(1, 0, 1, 7))}});
    // An entry that is just a RET still goes through the full comparison: the translated function
    // has to return with registers, flags and memory untouched.
    expect(diff(im1, e1, 0x00AA, enemylib_00aa), {{"the lone RET", regs(fall(1, 0, 1, 7))}});

    // DI is the input that decides the path, FFFFh for no record or the address of record 5. BX
    // and AL carry values of their own, so that stores into the record can be told from what was
    // there before.
    auto tail = [](uint16_t di) {
        return [di](CpuState* c) {
            c->di = di;
            c->bx = 64;
            rt_set_lo(&c->ax, 0x5A);
        };
    };
    expect(diff(im7, e7, 0x0579, enemylib_0579),
           {{"no record", regs(tail(0xFFFF))}, {"a record", regs(tail(kt_host_record(5)))}});
    // Called without arguments, regs picks the overload with the camera at (200, 100) and no hook.
    expect(diff(im7, e7, 0x0580, enemylib_0580), {{"the lone RET", regs()}});
}

}  // namespace

namespace {

// The host call is entered at its start and then at each later step, with the stack and registers
// the steps before would have left; the register saves after it are treated the same way. expect
// also compares the registers at the moment a service is reached, which is how a register lost on
// the way to the dispatcher is noticed.
TEST_F(EnemyLibDiff, HostLinkAndRegisterSave) {
    const int e1 = index_of("ENEMY1.COM"), e5 = index_of("ENEMY5.COM");
    KtEnemyImage im = image(e1);
    auto ax = [](uint16_t v) { return [v](CpuState* c) { c->ax = v; }; };
    // A service reaches the dispatcher with every register and flag as the
    // caller left them; BP comes back.
    expect(diff(im, e1, 0x0016, enemylib_0016),
           {{"service 17", regs(ax(17))}, {"service 38, no pointer yet", regs([](CpuState* c) {
                 // The hook runs after regs has filled in the far pointer, so both of its words
                 // are 0 on entry. The call can reach the dispatcher only if the pointer is built
                 // again from the saved DI and ES.
                 c->ax = 38;
                 kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_POINTER), 0);
                 kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_POINTER_SEG), 0);
             })}, {"service 26", regs([](CpuState* c) {
                 // Service 26 changes nothing, so what differs at the end comes from the call
                 // path. Against regs' 0A93h, flags 0CD7h turn on PF, ZF and DF and turn off IF,
                 // which shows flags being passed through rather than rebuilt.
                 c->ax = 26;
                 c->flags = 0x0CD7;
             })}});
    // The entry lies behind the push of AX, so the word has to be supplied. AX itself is 7777h: if
    // the number were taken from AX instead of the stack, the run would ask for another service
    // than 17.
    KtDiffRoutine from_17 = diff(im, e1, 0x0017, enemylib_0017);
    from_17.pushed = {17};  // the service number PUSH AX kept
    expect(from_17, {{"word 17 pushed", regs(ax(0x7777))}});
    // Here 38 is the pushed word and AX is again a value that is no service number, so the call
    // has to be made with what the stack holds.
    KtDiffRoutine from_27 = diff(im, e1, 0x0027, enemylib_0027);
    from_27.pushed = {38};
    expect(from_27, {{"word 38 pushed", regs(ax(0x7777))}});
    // These three entries lie between the push and the pop, so the service number 17 is on the
    // stack and AX is in use for building the far pointer. What AX must hold depends on which half
    // is about to be stored.
    for (uint16_t at : {0x001B, 0x001F, 0x0023}) {
        KtDiffRoutine s = diff(im, e1, at, at == 0x001B ? enemylib_001b : at == 0x001F ? enemylib_001f : enemylib_0023);
        s.pushed = {17};
        // 001Bh stores AX as the segment, 0023h as the offset.
        expect(s, {{"AX as found", regs(ax(at == 0x0023 ? (uint16_t)KT_HOST_ENEMY_DISPATCH : host.load))}});
    }
    // No word is pushed for this entry: the number is already back in AX, so 17 is given there
    // directly.
    expect(diff(im, e1, 0x0028, enemylib_0028), {{"AX 17 as found", regs(ax(17))}});
    expect(diff(im, e1, 0x002D, enemylib_002d), {{"the RET", regs()}});
    // The saves, from each entry; 0046h stores only the camera.
    auto other = [](CpuState* c) {
        // Each register gets a value of its own, none of them equal to what regs stored in the
        // save slots, so a register saved to the wrong slot or not saved at all is visible in the
        // overlay's memory.
        c->di = 0x1111, c->es = 0x2222, c->bx = 0x3333, c->cx = 0x5555, c->dx = 0x6666;
    };
    // A later entry skips the stores before it, and the slots it skips keep what regs put there.
    // The table therefore also checks that an inner entry saves no more than the listing does from
    // that point.
    struct At {
        uint16_t off;
        TranslatedFn fn;
    } saves[] = {{0x0032, enemylib_0032}, {0x0037, enemylib_0037}, {0x003C, enemylib_003c},
                 {0x0046, enemylib_0046}, {0x0050, enemylib_0050}};
    // The temporary image lives until the end of the full expression, so it is still there while
    // expect runs the case.
    for (const At& a : saves) expect(diff(image(e5), e5, a.off, a.fn), {{"other registers", regs(other)}});
}

// Records of the table in use (byte +2 = v) from slot `from` to `to`.
std::function<void(CpuState*)> in_use(int from, int to, uint8_t v = 1, std::function<void(CpuState*)> more = nullptr) {
    // Both ends of the range are included: in_use(0, 23) marks 24 records and in_use(0, 0) just
    // slot 0. regs has cleared the records before, so slots outside the range are left as it
    // cleared them.
    return [=](CpuState* c) {
        for (int s = from; s <= to; s++) rec8(c, s, ENEMY_OBJ_IN_USE, v);
        c->ax = 0xFF01;  // type 1, no parent
        // BH and BL differ from each other and from both halves of AX, so a byte stored in the
        // wrong field of the new record does not go unnoticed.
        c->bx = 0x40FE;
        c->cx = 100;
        c->dx = 200;
        if (more) more(c);
    };
}

// Two searches are compared: 0392h takes the first free record, 03D0h insists on a reserve of free
// ones. Both whole routines run at two overlays' values, then the inner entries run at ENEMY4's
// alone.
TEST_F(EnemyLibDiff, SpawnObjectAndTheReserve) {
    for (int i : {index_of("ENEMY1.COM"), index_of("ENEMY4.COM")}) {
        SCOPED_TRACE(kt_stage_overlays[i]->name);
        KtEnemyImage im = image(i);
        // Of the four registers only BX differs from in_use's own values; the hook restates the
        // others so that the case reads complete.
        auto odd = [](CpuState* c) {
            c->ax = 0xFF01;
            c->bx = 0x10FF;
            c->cx = 100;
            c->dx = 200;
        };
        // The three cases over slots 0 to 23 leave slot 24 as the one free record, so a search
        // that covers one record more or less than the listing's comes out differently. One of
        // them marks the slots with 2 instead of 1, a value that must not pass for free.
        expect(diff(im, i, 0x0392, enemylib_0392),
               {{"the first free", regs(in_use(0, 0))},
                {"the first 24 in use", regs(in_use(0, 23))},
                {"the 25th free only", regs(in_use(0, 23, 1))},
                {"+2 = 2 is never taken", regs(in_use(0, 23, 2))},
                {"AX FF01h, BX 10FFh", regs(in_use(0, 5, 1, odd))}});
        // The limit is eight records. in_use(7, 24) leaves slots 0 to 6, seven of them, while
        // in_use(8, 24) leaves slots 0 to 7, so the eighth is slot 7. Testing both sides of the
        // limit catches a count that is off by one.
        expect(diff(im, i, 0x03D0, enemylib_03d0),
               {{"all free: the eighth", regs(in_use(0, 0, 0))},
                {"every record in use", regs(in_use(0, 24))},
                {"seven not in use", regs(in_use(7, 24))},
                {"eight not in use", regs(in_use(8, 24))},
                {"+2 = 2 counted", regs(in_use(0, 24, 1, [](CpuState* c) {
                     // The hook runs after all 25 records were set to 1, so exactly slots 0 to 7
                     // hold 2: eight records again, this time neither 0 nor 1.
                     for (int s = 0; s < 8; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 2);
                 }))}});
    }
    // The inner entries with the words the code before them pushed: BX, SI,
    // AX, CX, DX, then CX (and AX in the reserve's search).
    const int e4 = index_of("ENEMY4.COM");
    KtEnemyImage im = image(e4);
    // The words are listed in pushing order, the last one on top of the stack. All five differ, so
    // pops in the wrong order leave wrong values in the registers.
    const std::vector<uint16_t> five = {0xB0B0, 0x5151, 0xFF01, 100, 200};
    // The longer frames build on the shorter: six adds CX (100) for the loop in the first search,
    // and seven adds CX and then AX (FF01h) for the loop in the reserve's search. An entry given
    // the wrong frame would return through a data word.
    std::vector<uint16_t> six = five, seven = five;
    six.push_back(100);
    seven.push_back(100);
    seven.push_back(0xFF01);
    // A row gives the entry, the stack it expects and the registers that matter there. A null hook
    // means that the common state below is enough.
    struct Inner {
        uint16_t off;
        TranslatedFn fn;
        std::vector<uint16_t> pushed;
        std::function<void(CpuState*)> more;
    } inner[] = {
        {0x03A7, enemylib_03a7, six, [](CpuState* c) { c->di = kt_host_record(2), c->cx = 3; }},
        {0x03B6, enemylib_03b6, five, [](CpuState* c) { c->bx = 0x4321; }},
        {0x03CF, enemylib_03cf, {}, nullptr},
        {0x03D4, enemylib_03d4, {0xB0B0, 0x5151, 0xFF01, 100}, nullptr},
        {0x03DA, enemylib_03da, five, [this](CpuState* c) { c->di = host.data; }},
        {0x03E6, enemylib_03e6, seven, [](CpuState* c) { c->di = kt_host_record(0), c->cx = 24; }},
        {0x03E8, enemylib_03e8, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 20, c->ax = 5; }},
        {0x03EC, enemylib_03ec, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 20, c->ax = 7; }},
        {0x03EE, enemylib_03ee, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 20, c->ax = 7; }},
        {0x03EF, enemylib_03ef, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 20, c->ax = 8; }},
        {0x03F2, enemylib_03f2, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 20, c->ax = 3; }},
        {0x03F8, enemylib_03f8, seven, [](CpuState* c) { c->di = kt_host_record(4), c->cx = 1; }},
        {0x03FA, enemylib_03fa, seven, nullptr},
        {0x03FF, enemylib_03ff, five, [](CpuState* c) { c->di = 0xFFFF; }},
        {0x0401, enemylib_0401, seven, [](CpuState* c) { c->di = kt_host_record(9); }},
        {0x0402, enemylib_0402, six, [](CpuState* c) { c->di = kt_host_record(9); }},
    };
    for (const Inner& k : inner) {
        KtDiffRoutine s = diff(im, e4, k.off, k.fn);
        s.pushed = k.pushed;
        auto more = k.more;
        // Three layers set the registers, each overriding the one before: in_use's AX FF01h, then
        // 7777h, then the row's own hook. Where a row leaves AX at 7777h, the type can come only
        // from the pushed words. Slots 0 to 3 are in use, so slot 4 is the first free one.
        expect(s, {{"as found", regs(in_use(0, 3, 1, [more](CpuState* c) {
                        c->ax = 0x7777;
                        if (more) more(c);
                    }))}});
    }
}

// Old data in the object's record.
void old_data(CpuState* c) {
    // The loop fills all 128 bytes with 64 words, each naming its own offset: field 22 gets A016h.
    // A field that the routine leaves alone keeps that word, and a store at the wrong offset
    // damages a neighbour that can be recognised.
    for (int f = 0; f < 128; f += 2) kt_host_set_rec16(c, OBJ, f, (uint16_t)(0xA000 + f));
}

// The initialiser runs whole at each overlay, because the address of the type table differs
// between them, and then from its inner entries. The record starts full of old data, so that both
// what is cleared and what is left alone can be seen.
TEST_F(EnemyLibDiff, InitObject) {
    // From the start at every overlay's values: its own type table.
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        KtEnemyImage im = image(i);
        expect(diff(im, i, 0x0404, enemylib_0404),
               {{std::string(kt_stage_overlays[i]->name) + " type 1", regs([](CpuState* c) {
                     old_data(c);
                     c->ax = 0x0901, c->cx = 0x1234, c->dx = 0x0567;
                 })},
                {"type 2 (descriptor byte 17 FFh), DF set", regs([](CpuState* c) {
                     // Type 2 is the one that image() gives an animation set of FFh, so this case
                     // takes the branch that the other types do not.
                     old_data(c);
                     c->ax = 0xFF02;
                     // With DF set, string instructions move downwards. SI therefore starts at
                     // offset 126, the last word of the 128-byte record, and a word fill going
                     // down from there stays inside the record.
                     c->flags |= RT_DF;
                     c->si = kt_host_record(OBJ) + 126;
                 })}});
    }
    const int e1 = index_of("ENEMY1.COM"), e7 = index_of("ENEMY7.COM");
    KtEnemyImage im1 = image(e1), im7 = image(e7);
    // image() lays the descriptors out from TYPES in type order, 24 bytes each, so type 1's lies
    // at 1A00h + 18h = 1A18h. A change in the descriptor's size or in the order of the types has
    // to be followed here.
    uint16_t desc1 = TYPES + 24;  // type 1's descriptor
    // The pushed words repeat the CX, DI, ES and AX that the loop below loads, in that order. The
    // full set belongs to entries around the clearing loop; shorter lists belong to entries before
    // all the pushes or after some of the pops.
    struct Inner {
        int overlay;
        uint16_t off;
        TranslatedFn fn;
        std::vector<uint16_t> pushed;
        std::function<void(CpuState*)> more;
    } inner[] = {
        {e1, 0x0405, enemylib_0405, {0x1234}, nullptr},
        {e1, 0x040A, enemylib_040a, {0x1234, 0x4444, 0x2222, 0xFF01}, [this](CpuState* c) { c->cx = host.data; }},
        {e1, 0x040C, enemylib_040c, {0x1234, 0x4444, 0x2222, 0xFF01}, [this](CpuState* c) { c->es = host.data; }},
        {e1, 0x040F, enemylib_040f, {0x1234, 0x4444, 0x2222, 0xFF01}, [this](CpuState* c) { c->es = host.data, c->cx = 3; }},
        {e1, 0x0413, enemylib_0413, {0x1234, 0x4444, 0x2222, 0xFF01}, [this](CpuState* c) { c->es = host.data, c->cx = 5, c->di = c->si, c->ax = 0; }},
        {e1, 0x0416, enemylib_0416, {0x1234, 0x4444, 0x2222}, nullptr},
        {e1, 0x0417, enemylib_0417, {0x1234, 0x4444}, [](CpuState* c) { c->ax = 0xFF01; }},
        {e1, 0x041F, enemylib_041f, {}, [](CpuState* c) { c->ax = 0xFF01; }},
        {e1, 0x0429, enemylib_0429, {}, [](CpuState* c) { c->ax = 2; }},
        {e1, 0x042E, enemylib_042e, {}, [](CpuState* c) { c->bp = (uint16_t)(kt_enemy_layout(0)->type_table + 2); }},
        {e1, 0x0432, enemylib_0432, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e7, 0x0436, enemylib_0436, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x00C3; }},
        {e1, 0x0440, enemylib_0440, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e1, 0x044E, enemylib_044e, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e7, 0x0452, enemylib_0452, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x00C4; }},
        {e1, 0x0475, enemylib_0475, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x00C5; }},
        {e1, 0x047F, enemylib_047f, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e1, 0x048A, enemylib_048a, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0xABCD; }},
        {e1, 0x049F, enemylib_049f, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e7, 0x04A6, enemylib_04a6, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x00FF; }},
        {e7, 0x04A6, enemylib_04a6, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x0077; }},
        {e1, 0x04B2, enemylib_04b2, {}, [desc1](CpuState* c) { c->bp = desc1, c->ax = 0x4321; }},
        {e1, 0x04B8, enemylib_04b8, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e1, 0x04C6, enemylib_04c6, {}, [desc1](CpuState* c) { c->bp = desc1; }},
        {e1, 0x0503, enemylib_0503, {}, nullptr},
        {e1, 0x0508, enemylib_0508, {}, nullptr},
        {e1, 0x050D, enemylib_050d, {}, nullptr},
        {e1, 0x0512, enemylib_0512, {}, nullptr},
    };
    for (const Inner& k : inner) {
        // The table uses just two overlays, so their images are built once and picked here. A row
        // for a third overlay would need an image of its own, since anything but e1 gets ENEMY7's.
        KtDiffRoutine s = diff(k.overlay == e1 ? im1 : im7, k.overlay, k.off, k.fn);
        s.pushed = k.pushed;
        auto more = k.more;
        expect(s, {{"old data", regs([more](CpuState* c) {
                        old_data(c);
                        // These are the registers as the routine's caller would have them. The
                        // row's hook comes after them and replaces what the code before the entry
                        // has already changed, such as BP pointing at the descriptor.
                        c->ax = 0xFF01, c->cx = 0x1234, c->dx = 0x0567, c->di = 0x4444, c->es = 0x2222;
                        if (more) more(c);
                    })}});
    }
}

// Three small helpers share this test: the filter that asks service 44 about a position, the step
// from a record to its slot, and the step from the parent byte to a record. Each runs whole and
// then from its inner entries.
TEST_F(EnemyLibDiff, FilterSlotAndParent) {
    const int e4 = index_of("ENEMY4.COM");
    KtEnemyImage im = image(e4);
    std::vector<KtDiffCase> filter;
    // Three answers of service 44 are crossed with three distances from the camera, nine cases in
    // all. 79 and 80 are neighbours around a limit, and FFF6h is -10, a point to the left of the
    // camera.
    for (uint8_t dl : {0, 1, 2})
        for (uint16_t dx : {0xFFF6, 79, 80})
            filter.push_back({"DL " + std::to_string(dl) + ", x camera + " + std::to_string((int16_t)dx),
                              regs([dl, dx](CpuState* c) {
                                  kt_host_set_byte(c, ANSWER_DL + 44, dl);
                                  // The addition wraps in 16 bits: 200 + FFF6h gives 190, while 79
                                  // and 80 give 279 and 280.
                                  c->cx = (uint16_t)(200 + dx);
                              })});
    expect(diff(im, e4, 0x0353, enemylib_0353), filter);
    for (uint16_t at : {0x0356, 0x035C, 0x0368, 0x036E}) {
        TranslatedFn fn = at == 0x0356 ? enemylib_0356 : at == 0x035C ? enemylib_035c : at == 0x0368 ? enemylib_0368 : enemylib_036e;
        // An entry at or near a conditional jump depends on flags that the code before it
        // computed, so each runs with ZF and CF both set and both clear. AX holds 44, the service
        // number this routine asks for.
        expect(diff(im, e4, at, fn), {{"ZF and CF set", regs([](CpuState* c) {
                                           c->ax = 44, c->cx = 300, c->dx = 1;
                                           c->flags |= RT_ZF | RT_CF;
                                       })},
                                      {"flags clear", regs([](CpuState* c) {
                                           c->ax = 44, c->cx = 300, c->dx = 1;
                                           c->flags &= (uint16_t)~(RT_ZF | RT_CF);
                                       })}});
    }
    std::vector<KtDiffCase> slots;
    // The first, second and last slots of the 25-record table. SI moves with the slot while the
    // other tests keep it on OBJ.
    for (int s : {0, 1, 24})
        slots.push_back({"slot " + std::to_string(s), regs([s](CpuState* c) {
                             c->si = kt_host_record(s);
                             rec8(c, OBJ, ENEMY_OBJ_PARENT, 0);
                         })});
    expect(diff(im, e4, 0x0373, enemylib_0373), slots);
    // This entry comes after the record's address has been copied to AX. AX names record 7 while
    // SI still names OBJ, so it shows which of the two the arithmetic starts from.
    expect(diff(im, e4, 0x0375, enemylib_0375), {{"AX as found", regs([](CpuState* c) { c->ax = kt_host_record(7); })}});
    expect(diff(im, e4, 0x037E, enemylib_037e), {{"AL 9", regs([](CpuState* c) { c->ax = 0x0109; })}});
    std::vector<KtDiffCase> parents;
    // Slots 0 and 24 are the ends of the table, and FFh is the byte that stands for no parent.
    for (uint8_t p : {0, 5, 24, 0xFF})
        parents.push_back({"+22 = " + std::to_string(p), regs([p](CpuState* c) { rec8(c, OBJ, ENEMY_OBJ_PARENT, p); })});
    expect(diff(im, e4, 0x0381, enemylib_0381), parents);
    KtDiffRoutine p2 = diff(im, e4, 0x0382, enemylib_0382);
    // The pushed word equals the AX that regs loads, as it would after the routine's own push, so
    // AX has to come back as 1357h.
    p2.pushed = {0x1357};
    expect(p2, {{"AX pushed", regs([](CpuState* c) { rec8(c, OBJ, ENEMY_OBJ_PARENT, 6); })}});
}

}  // namespace

namespace {

// A list of n records takes 7n + 2 bytes. The two areas are 256 bytes apart, so 36 records (254
// bytes) are the most that fit before the marked list runs into the serial one.
enum : uint16_t { MARKED_LIST = 0x1C00, SERIAL_LIST = 0x1D00 };

// A list written into the overlay in memory at `off`, ended by FFFFh.
void put_list(CpuState* c, uint16_t off, const std::vector<KtEnemySpawn>& list) {
    // A record is 7 bytes with no padding: x and y as words, then the bytes type, direction and
    // carried. From 1C00h the second record therefore starts at 1C07h, an address the inner-entry
    // test relies on.
    for (const KtEnemySpawn& r : list) {
        kt_poke16(*c, kt_lin(c->cs, off), r.x);
        kt_poke16(*c, kt_lin(c->cs, (uint16_t)(off + 2)), r.y);
        kt_poke8(*c, kt_lin(c->cs, (uint16_t)(off + 4)), r.type);
        kt_poke8(*c, kt_lin(c->cs, (uint16_t)(off + 5)), r.direction);
        kt_poke8(*c, kt_lin(c->cs, (uint16_t)(off + 6)), r.carried);
        off = (uint16_t)(off + 7);
    }
    // The end mark stands where the next record's x would be, so FFFFh cannot be used as the x of
    // a real record.
    kt_poke16(*c, kt_lin(c->cs, off), 0xFFFF);
}

// Section `section` (service 17's DL) with both lists, its row of overlay
// i's section table pointing at them.
std::function<void(CpuState*)> lists(int i, const std::vector<KtEnemySpawn>& marked,
                                     const std::vector<KtEnemySpawn>& serial, uint8_t section = 2,
                                     std::function<void(CpuState*)> more = nullptr) {
    return [=](CpuState* c) {
        kt_host_set_byte(c, ANSWER_DL + 17, section);
        // A row is two words, first the marked list's offset and then the serial list's. Section 2
        // therefore has its words at the table's start + 8 and + 10.
        uint16_t row = (uint16_t)(kt_enemy_layout(i)->section_table + 4 * section);
        kt_poke16(*c, kt_lin(c->cs, row), MARKED_LIST);
        kt_poke16(*c, kt_lin(c->cs, (uint16_t)(row + 2)), SERIAL_LIST);
        put_list(c, MARKED_LIST, marked);
        put_list(c, SERIAL_LIST, serial);
        // The hook comes after the lists and service 17's answer are in place, so a case can still
        // change either of them.
        if (more) more(c);
    };
}

// The fixed values are direction 64 and carried FFh, for nothing carried; the cases vary just the
// position and the type.
KtEnemySpawn at(uint16_t x, uint16_t y, uint8_t type = 1) { return {x, y, type, 64, 0xFF}; }

// One walk case carries both lists, so the same set can drive the marked walk alone, the serial
// walk alone and the tick entries that run more than one walk.
struct WalkCase {
    std::string name;
    uint16_t cam_x, cam_y;
    std::vector<KtEnemySpawn> marked, serial;
    std::function<void(CpuState*)> more;
};

std::vector<WalkCase> walk_cases() {
    // This local answer takes the address of an answer byte, unlike the helper of the same name in
    // the header, which takes a service number. That lets a case also reach the bytes that
    // services 27 and 31 keep per record.
    auto answer = [](uint16_t off, uint8_t v) { return [off, v](CpuState* c) { kt_host_set_byte(c, off, v); }; };
    // The first `free` slots are free and the rest are in use. Where a spawn needs eight free
    // records, 12 allow five spawns (with 12, 11, 10, 9 and 8 free) and the sixth, record 5, finds
    // seven. Where any free record will do, five free ones run out at record 5 as well.
    auto full_after = [](int free) {
        return [free](CpuState* c) {
            for (int s = 0; s < 25; s++) rec8(c, s, ENEMY_OBJ_IN_USE, s < free ? 0 : 1);
        };
    };
    auto both = [](std::function<void(CpuState*)> a, std::function<void(CpuState*)> b) {
        return [a, b](CpuState* c) {
            a(c);
            b(c);
        };
    };
    // These records sit at x 0, 16 and 30 for cameras closer than 32 to the map's left edge. There
    // camera x - 32 goes below 0: at camera 15 it is -17, or FFEFh as an unsigned word.
    std::vector<KtEnemySpawn> zero = {at(0, 0), at(0, 120), at(16, 120), at(30, 120)};
    // With the camera at (200, 100) the x values are 168 and 312 (camera - 32 and + 112) with 167
    // and 313 just beyond, and the y values are 36 and 420 (camera - 64 and + 320) with 35 and 421
    // beyond. Each bound is tested on both sides.
    std::vector<KtEnemySpawn> window = {at(168, 120), at(312, 120), at(313, 120), at(250, 36),
                                        at(250, 420), at(250, 421), at(167, 120), at(250, 35)};
    // The same idea for the inner rectangle at camera (200, 100): 296 and 356 are camera + 96 and
    // + 256, 297 and 357 lie one beyond, and 99 is one above the camera.
    std::vector<KtEnemySpawn> inner = {at(250, 150), at(296, 356), at(297, 150), at(250, 99), at(250, 357)};
    // Nine records in a row, types 0 to 8, each with its own x, so a spawned object tells which
    // record it came from and where the walk stopped.
    std::vector<KtEnemySpawn> nine;
    for (int k = 0; k < 9; k++) nine.push_back(at((uint16_t)(220 + k), 120, (uint8_t)k));
    // Types 85h and 5 differ just in bit 7, which makes that bit's effect visible between two
    // otherwise similar records.
    std::vector<KtEnemySpawn> ids = {at(250, 120, 1), at(251, 120, 0x85), at(252, 120, 5), at(253, 120, 3), at(254, 120, 4)};
    // The same distances of 112 and 320 as in the window, for a camera at (0, 0), where the lower
    // bounds would be negative.
    std::vector<KtEnemySpawn> edges = {at(112, 320), at(113, 320), at(112, 321), at(110, 300), at(111, 300)};
    // Several cameras are chosen so that a bound wraps or crosses the sign bit. 8100h - 20h is
    // 80E0h, 8040h - 40h is 8000h, and FEC0h + 140h is 10000h, which is 0 in 16 bits. A bound
    // compared as a signed number would sort these records differently.
    return {
        {"camera y 40", 200, 40, window, window, nullptr},
        {"camera y 64", 200, 64, window, window, nullptr},
        {"camera x 8100h", 0x8100, 100, {at(0, 120), at(0x80E0, 120)}, {at(0, 120), at(0x80E0, 120)}, nullptr},
        {"camera y 8040h", 200, 0x8040, {at(250, 0), at(250, 0x8000)}, {at(250, 0), at(250, 0x8000)}, nullptr},
        {"camera y FEC0h", 200, 0xFEC0, {at(250, 0), at(250, 0xFEC0)}, {at(250, 0), at(250, 0xFEC0)}, nullptr},
        {"camera x 31, records at 0", 31, 100, zero, zero, nullptr},
        {"camera x 29, records at 0", 29, 100, zero, zero, nullptr},
        {"camera x 15, records at 0", 15, 100, zero, zero, nullptr},
        {"camera (200, 100): the window's bounds", 200, 100, window, window, nullptr},
        {"camera (0, 0): the edges", 0, 0, edges, edges, answer(ANSWER_DL + 38, 1)},
        {"the inner rectangle", 200, 100, inner, inner, nullptr},
        {"lists beginning with FFFFh", 200, 100, {}, {}, nullptr},
        {"types and ids", 200, 100, ids, ids, answer(ANSWER_DL + 38, 1)},
        {"no free record at the third", 200, 100, ids, ids, both(answer(ANSWER_DL + 38, 1), full_after(9))},
        {"nine records, full at record 5", 200, 100, nine, nine, both(answer(ANSWER_DL + 38, 1), full_after(12))},
        {"marked walk full at record 5", 200, 100, nine, {}, full_after(5)},
        {"service 38 DL 0", 0, 0, edges, edges, nullptr},
        {"service 38 DL 2", 0, 0, edges, edges, answer(ANSWER_DL + 38, 2)},
        {"service 27 and 31 DL 1 for record 3", 200, 100, ids, inner,
         both(answer(ANSWER_27 + 3, 1), answer(ANSWER_31 + 3, 1))},
        {"service 44 DL 1", 200, 100, {at(190, 120), at(279, 120), at(280, 120)}, {at(190, 150), at(279, 99), at(280, 99)},
         both(answer(ANSWER_DL + 44, 1), answer(ANSWER_DL + 38, 1))},
        {"service 44 DL 2", 200, 100, {at(279, 120), at(280, 120)}, {at(279, 99), at(280, 99)}, answer(ANSWER_DL + 44, 2)},
    };
}

// The same cases run through four entries: two walks called near, and two tick entries called far.
// The far flag has to match how the entry returns, or the return would take the wrong number of
// words off the stack.
TEST_F(EnemyLibDiff, ScheduleWalksFromTheirStarts) {
    // At ENEMY1's values (every overlay's own tables: the test below).
    for (int i : {index_of("ENEMY1.COM")}) {
        SCOPED_TRACE(kt_stage_overlays[i]->name);
        KtEnemyImage im = image(i);
        std::vector<KtDiffCase> cases;
        for (const WalkCase& w : walk_cases())
            cases.push_back({w.name, regs(w.cam_x, w.cam_y, lists(i, w.marked, w.serial, 2, w.more))});
        expect(diff(im, i, 0x00B2, enemylib_00b2), cases);
        expect(diff(im, i, 0x029D, enemylib_029d), cases);
        expect(diff(im, i, 0x0175, enemylib_0175, true), cases);
        expect(diff(im, i, 0x00AB, enemylib_00ab, true), cases);
    }
}

}  // namespace

namespace {

// Each row is an entry's offset and the number of words on its stack. The offset is pasted into a
// hexadecimal literal and into a function name, so it has to be written exactly as in the
// function's name, with four digits and lower-case letters.
#define WALK_ENTRIES(X)                                                                                     \
    X(00ae, 0) X(00b8, 0) X(00bf, 0) X(00c2, 0) X(00c7, 0) X(00ce, 0) X(00eb, 0) X(00f6, 0) X(00f8, 0)        \
    X(00fa, 0) X(00fe, 0) X(0102, 0) X(0105, 0) X(0107, 0) X(010d, 0) X(0116, 0) X(011f, 0) X(012a, 1)        \
    X(012c, 1) X(012e, 1) X(0132, 1) X(0136, 1) X(0137, 2) X(013c, 0) X(013f, 0) X(0141, 0) X(014a, 0)        \
    X(014e, 0) X(0151, 0) X(0156, 1) X(015f, 0) X(0166, 0) X(0171, 0) X(0174, 0) X(0180, 0) X(0182, 0)        \
    X(018a, 0) X(0196, 0) X(019f, 0) X(01a2, 0) X(01ae, 0) X(01b0, 0) X(01bb, 0) X(01c2, 0) X(01d2, 0)        \
    X(01df, 0) X(01e2, 0) X(01e6, 0) X(01f4, 0) X(01f6, 0) X(01ff, 0) X(0203, 0) X(0207, 0) X(020e, 0)        \
    X(021f, 0) X(0221, 0) X(0223, 0) X(022a, 0) X(0233, 0) X(025f, 2) X(0266, 0) X(026f, 0) X(0273, 0)        \
    X(0276, 0) X(027e, 1) X(0286, 0) X(0288, 0) X(028e, 0) X(02a6, 0) X(02af, 0) X(02b2, 0) X(02ce, 0)        \
    X(02d8, 0) X(02df, 0) X(02f0, 0) X(02f2, 0) X(02f4, 0) X(02f6, 0) X(02f8, 0) X(02fc, 0) X(02ff, 0)        \
    X(0301, 0) X(0303, 0) X(0308, 0) X(030b, 0) X(030e, 0) X(0312, 0) X(0316, 0) X(031f, 0) X(0323, 0)        \
    X(0325, 0) X(032b, 0) X(032f, 0) X(0330, 1) X(033e, 0) X(034c, 0)

struct WalkEntry {
    uint16_t off;
    TranslatedFn fn;
    int pushed;  // words the code before the entry pushed (the type byte, then BP)
};
// For example X(012a, 1) becomes {0x012a, enemylib_012a, 1}, so the offset and the function cannot
// drift apart.
#define WALK_ROW(name, pushed) {0x##name, enemylib_##name, pushed},
const WalkEntry walk_entries[] = {WALK_ENTRIES(WALK_ROW)};
#undef WALK_ROW

// The entries at the conditional jumps, run on both flag sets.
bool is_branch(uint16_t off) {
    // An entry missing from this list runs with CF and ZF set only. A conditional jump added to
    // the table above has to be added here too, or one of its two ways goes untested.
    for (uint16_t b : {0x00F6, 0x0105, 0x0116, 0x011F, 0x013F, 0x015F, 0x0180, 0x01AE, 0x01D2, 0x01E2, 0x01F6,
                       0x0207, 0x020E, 0x0221, 0x02CE, 0x02F0, 0x02F6, 0x0301})
        if (b == off) return true;
    return false;
}

TEST_F(EnemyLibDiff, ScheduleWalksFromEveryInnerEntry) {
    // The state the code before an entry leaves, roughly: BP at the second
    // record of the current list, the record number 1, DX and CX its y and
    // x, AX the bound just computed, DI a record (DI FFFFh too for the
    // tests of the spawn's result), BX the section's row where the list is
    // still to be found; the far entries (00AEh, 0175h-029Ch) far-called.
    for (int i : {index_of("ENEMY1.COM"), index_of("ENEMY4.COM")}) {
        SCOPED_TRACE(kt_stage_overlays[i]->name);
        KtEnemyImage im = image(i);
        // The second record, (260, 130) of type 82h, is the one the state below stands on. Its
        // values match the DX, CX and AX loaded there, and records follow it, so the walk has more
        // to do after it.
        std::vector<KtEnemySpawn> list = {at(250, 120, 1), at(260, 130, 0x82), at(297, 150, 3), at(250, 99, 4)};
        for (const WalkEntry& e : walk_entries) {
            // At ENEMY1's values the entries before a list's load (the
            // others read no value of the overlay's).
            bool before_load = e.off == 0x00AE || e.off == 0x00B8 || (e.off >= 0x0180 && e.off <= 0x018A);
            // ENEMY4 runs the whole table. ENEMY1 runs just the entries that still have to read
            // the section table, whose address is one of the overlay's own values.
            if (i == index_of("ENEMY1.COM") && !before_load) continue;
            bool far = e.off == 0x00AE || (e.off >= 0x0175 && e.off < 0x029D);
            // The marked walk starts at 029Dh, and the entries below that read the serial list.
            // This choice decides which list BP points into and which word of the section's row is
            // used.
            bool marked = e.off >= 0x029D;
            uint16_t list_at = marked ? MARKED_LIST : SERIAL_LIST;
            // For section 2 this is the table's start + 8 for the marked list and + 10 for the
            // serial one.
            uint16_t row = (uint16_t)(kt_enemy_layout(i)->section_table + 4 * 2 + (marked ? 0 : 2));
            KtDiffRoutine s = diff(im, i, e.off, e.fn, far);
            // The type byte is pushed first and BP second, so a row with two words needs both, in
            // this order. The BP word is the address of the second record.
            if (e.pushed >= 1) s.pushed.push_back(0x0082);
            if (e.pushed >= 2) s.pushed.push_back((uint16_t)(list_at + 7));
            auto state = [=](uint16_t flags, uint16_t di) {
                return regs(200, 100, lists(i, list, list, 2, [=](CpuState* c) {
                    // Both counters say 1 because BP stands on the second record. The number goes
                    // into the spawn id and the questions to the services, so it has to agree with
                    // BP.
                    kt_poke16(*c, kt_lin(c->cs, ENEMY_MARKED_RECORD_NO), 1);
                    kt_poke16(*c, kt_lin(c->cs, ENEMY_SERIAL_RECORD_NO), 1);
                    c->bp = (uint16_t)(list_at + 7);
                    c->dx = 130, c->cx = 260, c->ax = 0x0082;
                    // The section number before the shift, the row before
                    // the list's load.
                    if (e.off == 0x00BF || e.off == 0x019F - 0x0009 || e.off == 0x02A6) c->ax = 2, c->dx = 2;
                    // At 00C2h the address is still in two parts: BX is the table's start + 2, and
                    // AX (loaded below) is 8, the section number times 4. Together they give the
                    // serial word of section 2. The other two entries get the finished address.
                    if (e.off == 0x00C2 || e.off == 0x019F || e.off == 0x02AF) c->bx = (uint16_t)(row - (e.off == 0x00C2 ? 8 : 0));
                    if (e.off == 0x00C2) c->ax = 8;
                    if (e.off == 0x00B8 || e.off == 0x0196 || e.off == 0x02A6 || e.off == 0x00BF) c->dx = 2, c->ax = 2;
                    // At a CALL 0016h: the service number already loaded.
                    if (e.off == 0x0166) c->ax = 53;
                    if (e.off == 0x027E) c->ax = 26;
                    if (e.off == 0x030B) c->ax = 31;
                    c->di = di;
                    c->flags = flags;
                }));
            };
            // Each entry starts with CF and ZF set and DI on record 4, as after a spawn that
            // succeeded.
            std::vector<KtDiffCase> cases = {{"CF ZF set", state(0x0A93 | RT_CF | RT_ZF, kt_host_record(4))}};
            // 0A92h is 0A93h without bit 0, so CF is clear in it already and only ZF is masked
            // off.
            if (is_branch(e.off)) cases.push_back({"CF ZF clear", state(0x0A92 & ~RT_ZF, kt_host_record(4))});
            // 02F6h also gets the two mixed pairs, so with the cases above it runs on all four
            // combinations of CF and ZF.
            if (e.off == 0x02F6) {
                cases.push_back({"CF set ZF clear", state((0x0A93 | RT_CF) & ~RT_ZF, kt_host_record(4))});
                cases.push_back({"CF clear ZF set", state((0x0A92 & ~RT_CF) | RT_ZF, kt_host_record(4))});
            }
            // These two entries look at the spawn's result, so they also run with DI FFFFh, the
            // value for no record.
            if (e.off == 0x013C || e.off == 0x013F) cases.push_back({"no record", state(0x0A93 | RT_ZF, 0xFFFF)});
            expect(s, cases);
        }
    }
}

}  // namespace

namespace {

TEST_F(EnemyLibDiff, EachOverlayReadsItsOwnTables) {
    // Decoys at every overlay's table offsets: row 2 of each section table
    // names lists of its own (empty, so the walk stops at the list's first
    // word and leaves BP there), entry 1 of each type table a descriptor of
    // its own (left in BP by enemylib_init_object).
    auto marked_of = [](int j) { return (uint16_t)(0x1E00 + 16 * j); };
    // Each overlay has 16 bytes, 8 for each of its two lists, of which the end mark uses 2. The
    // areas start at 1E00h and the decoy descriptors at 2000h, so there is room for 32 overlays.
    auto serial_of = [](int j) { return (uint16_t)(0x1E08 + 16 * j); };
    auto descriptor_of = [](int j) { return (uint16_t)(0x2000 + 24 * j); };
    auto decoys = [=](CpuState* c) {
        kt_host_set_byte(c, ANSWER_DL + 17, 2);
        for (int j = 0; j < KT_STAGE_OVERLAYS; j++) {
            const EnemyLibLayout& l = *kt_enemy_layout(j);
            // Row 2 starts 8 bytes into the section table, matching the 2 that service 17 answers
            // above.
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(l.section_table + 8)), marked_of(j));
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(l.section_table + 10)), serial_of(j));
            kt_poke16(*c, kt_lin(c->cs, marked_of(j)), 0xFFFF);
            kt_poke16(*c, kt_lin(c->cs, serial_of(j)), 0xFFFF);
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(l.type_table + 2)), descriptor_of(j));
        }
        // AL is type 1, whose entry in the type table is the word at + 2 that the loop filled.
        c->ax = 0xFF01;
    };
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        SCOPED_TRACE(kt_stage_overlays[i]->name);
        KtEnemyImage im = image(i);
        // Overlays that share a table offset share its decoy, the last one
        // written.
        int own_section = i, own_type = i;
        // The loop does not stop at the first match, so it ends on the highest overlay sharing the
        // offset, the one whose decoy was written last and is still in memory.
        for (int j = i + 1; j < KT_STAGE_OVERLAYS; j++) {
            if (kt_enemy_layout(j)->section_table == kt_enemy_layout(i)->section_table) own_section = j;
            if (kt_enemy_layout(j)->type_table == kt_enemy_layout(i)->type_table) own_type = j;
        }
        struct Read {
            uint16_t entry;
            TranslatedFn fn;
            uint16_t bp;
        } reads[] = {{0x029D, enemylib_029d, marked_of(own_section)},
                     {0x00B2, enemylib_00b2, serial_of(own_section)},
                     {0x0404, enemylib_0404, descriptor_of(own_type)}};
        for (const Read& r : reads) {
            // kt_diff_case is called directly because expect does not hand back the end registers,
            // and BP is needed from both runs.
            KtDiffResult d = kt_diff_case(cpu, diff(im, i, r.entry, r.fn), {"decoys", regs(decoys)});
            EXPECT_EQ(d.difference, "") << std::hex << r.entry;
            // Agreement between the runs would not be enough here, as both could read the same
            // wrong table. Checking BP against the decoy's address shows that the table read was
            // this overlay's own.
            EXPECT_EQ(d.listing.regs.w[REG_BP], r.bp) << std::hex << r.entry;
            EXPECT_EQ(d.translation.regs.w[REG_BP], r.bp) << std::hex << r.entry;
        }
    }
}

}  // namespace

namespace {

// The spawn ids of the records in use, in ascending order.
std::vector<uint16_t> spawned(CpuState* c) {
    std::vector<uint16_t> ids;
    // Only records whose byte is exactly 1 count. An id stays in a freed record, so reading the
    // ids alone would list objects that are gone.
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (kt_host_rec8(c, s, ENEMY_OBJ_IN_USE) == 1) ids.push_back(kt_host_rec16(c, s, ENEMY_OBJ_SPAWN_ID));
    // Sorting makes the result independent of the slots used. Serial ids have bit 15 set, so
    // 8000h, serial record 0, comes after all the marked ids.
    std::sort(ids.begin(), ids.end());
    return ids;
}
// The record of a spawn id freed as the main program frees it.
void free_id(CpuState* c, uint16_t id) {
    // Just the in-use byte is cleared, and the id and other fields stay as they were. The loop
    // does not stop at the first hit, so a duplicate with the same id would be freed as well.
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (kt_host_rec16(c, s, ENEMY_OBJ_SPAWN_ID) == id) kt_host_set_rec8(c, s, ENEMY_OBJ_IN_USE, 0);
}

// These frames drive the translated tick entries alone and check results written out by hand.
// Records, book and answers carry over from one frame to the next, so the order of the frames is
// part of the test.
TEST_F(EnemyLibDiff, FramesOfTheTickEntriesAtEveryOverlay) {
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        SCOPED_TRACE(kt_stage_overlays[i]->name);
        KtHostSpawnBook book;
        kt_host_keep_spawns(&book);
        KtEnemyImage im = image(i);
        // The section's lists go behind the ten descriptors, which end at 1A00h + 240 = 1AF0h.
        im.next = 0x1C00;
        kt_enemy_section(im, 1, {at(250, 120, 1), at(700, 120, 2)}, {at(260, 130, 3), at(900, 130, 0x84)});
        // No diff harness places the overlay here, so it is put into memory once and stays there
        // for all the frames.
        kt_host_put_overlay(cpu, im.image, kt_stage_module(kt_stage_overlays[i]->name));
        kt_host_clear_records(cpu);
        kt_host_set_byte(cpu, ANSWER_DL + 17, 1);
        kt_host_set_byte(cpu, ANSWER_DL + 38, 0);
        auto frame = [&](uint16_t x, uint16_t y, TranslatedFn tick) {
            kt_host_set_camera(cpu, x, y);
            // The log is emptied before each tick, so the counts checked after a frame belong to
            // that frame alone.
            host.calls.clear();
            kt_host_enemy_tick(cpu, tick);
        };
        // The marked record in the window appears once; each walk polls
        // once per record it leaves.
        {
            // The recorder has a scope of its own, so it sees the polls of this first frame and no
            // others. Each list has two records, hence two polls at each of the two addresses.
            KtPollRecorder rec;
            frame(200, 100, enemylib_0175);
            EXPECT_EQ(kt_poll_count(0x0296), 2u);
            EXPECT_EQ(kt_poll_count(0x034F), 2u);
            EXPECT_EQ(kt_poll_count(0x0171), 0u);
        }
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0}));
        // The same frame again: the marked record is still in the window but has been spawned
        // already, so no second object may appear.
        frame(200, 100, enemylib_0175);
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0}));
        EXPECT_EQ(kt_host_calls_of(27).size(), 0u);  // serial record 0 lies in the inner window
        // A refill spawns the window's serial records without asking 27.
        kt_host_set_byte(cpu, ANSWER_DL + 38, 1);
        frame(200, 100, enemylib_0175);
        kt_host_set_byte(cpu, ANSWER_DL + 38, 0);
        // The serial object appears under id 8000h, its record number 0 with bit 15 set. That
        // keeps it apart from marked record 0 in the same list of ids.
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0, 0x8000}));
        EXPECT_EQ(kt_host_calls_of(27).size(), 0u);
        EXPECT_EQ(book.serial, (std::vector<uint16_t>{0}));
        // In the border band it is asked about and kept while reported taken.
        frame(150, 100, enemylib_0175);
        // Moving the camera from 200 to 150 puts the serial record at 260 - 150 = 110. That is
        // beyond the inner rectangle's 96 but within the window's 112, which is where service 27
        // gets asked.
        EXPECT_EQ(kt_host_calls_of(27).size(), 1u);
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0, 0x8000}));
        // The host frees it: spawned again.
        book.serial.clear();
        // Both halves are needed. With the book's entry kept, service 27 would go on reporting the
        // record as taken; with the object still in use, a new spawn would leave 8000h in the list
        // twice.
        free_id(cpu, 0x8000);
        frame(150, 100, enemylib_0175);
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0, 0x8000}));
        EXPECT_EQ(book.serial, (std::vector<uint16_t>{0}));
        // The camera moves on: the second marked record through the short
        // tick, the second serial one (type 84h: service 53 with BL 200)
        // through the edge walk.
        frame(650, 100, enemylib_00ab);
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0, 1, 0x8000}));
        EXPECT_EQ(kt_host_calls_of(26).size(), 0u);
        // The second serial record is at 900 - 795 = 105 from the camera, again between 96 and
        // 112, so it enters through the border band without a refill.
        frame(795, 100, enemylib_0175);
        EXPECT_EQ(spawned(cpu), (std::vector<uint16_t>{0, 1, 0x8000, 0x8001}));
        std::vector<KtHostCall> s53 = kt_host_calls_of(53);
        // The assertion stops the test before s53[0] is read from an empty list.
        ASSERT_EQ(s53.size(), 1u);
        EXPECT_EQ(s53[0].regs.w[1] & 0xFF, 200);  // BL
        EXPECT_EQ(book.marked, (std::vector<uint16_t>{0, 1}));
    }
}

}  // namespace

namespace {

// Movement to the side and along the direction table, each as a whole routine and from inner
// entries. run takes rows of overlay, offset, function, far flag, pushed words and cases, and
// builds a new image for each row.
TEST_F(EnemyLibRoutines, HorizontalAndDirectionSteps) {
    std::vector<KtDiffCase> sides;
    // 80h and its neighbours 7Fh and 81h bracket the half turn, and 0 and FFh are the two ends of
    // the byte. A comparison that is off by one or signed therefore sends one of them the wrong
    // way.
    for (uint8_t d : {0, 1, 0x40, 0x7F, 0x80, 0x81, 0xC0, 0xFF})
        sides.push_back({"direction " + std::to_string(d), regs(moving(d))});
    // The largest speed on an empty fraction, against moving's speed 5 on F000h, so the carry
    // between fraction and position is met from different sides.
    sides.push_back({"speed 255, fraction 0", regs(moving(0xC0, [](CpuState* c) {
                         obj8(c, ENEMY_OBJ_SPEED_X, 255);
                         obj16(c, ENEMY_OBJ_X_FRACTION, 0);
                     }))});
    std::vector<KtDiffCase> table;
    // The first seven directions have entries written by lib_image; 33h has none there, and both
    // runs read whatever the image holds for it.
    for (uint8_t d : {0, 0x10, 0x20, 0x40, 0x80, 0xC0, 0xF0, 0x33})
        table.push_back({"direction " + std::to_string(d), regs(moving(d))});
    // BP is the address of a table entry. Each entry is two words, 4 bytes, so direction 40h lies
    // at the table's start + 100h and C0h at + 300h.
    auto pair = [](uint16_t bp) { return [bp](CpuState* c) { c->bp = bp; }; };
    auto speed8 = [](std::function<void(CpuState*)> f) {
        return [f](CpuState* c) {
            obj8(c, ENEMY_OBJ_SPEED_X, 8);
            obj16(c, ENEMY_OBJ_X_FRACTION, 0);
            f(c);
        };
    };
    // The two flag words differ in bit 0 alone, so the carry handed to the entry is the one thing
    // that varies.
    auto borrow = [](bool cf) {
        return [cf](CpuState* c) {
            c->dx = 0x0003;
            c->flags = cf ? 0x0A93 : 0x0A92;
        };
    };
    // AX and DH are the distance that the skipped first part of the routine would have computed;
    // DL keeps the low byte that regs gave it.
    auto left_half = [](CpuState* c) { c->ax = 0x2000, rt_set_hi(&c->dx, 0); };
    run({
        {"ENEMY1.COM", 0x058A, enemylib_058a, false, {}, sides},
        {"ENEMY2.COM", 0x05B8, enemylib_05b8, false, {}, {{"AX 2000h, DH 0", regs(moving(0xC0, left_half))},
                                                        {"AX 1234h, DH 7", regs(moving(0xC0, [](CpuState* c) { c->ax = 0x1234, c->dx = 0x0700; }))}}},
        {"ENEMY1.COM", 0x0652, enemylib_0652, false, {}, table},
        // Table words 8000h (one pixel right at speed 8) and 8001h.
        {"ENEMY4.COM", 0x065F, enemylib_065f, false, {}, {{"(8000h, 0000h)", regs(moving(0, speed8(pair(ENEMY_DIRECTION_TABLE + 4 * 0x40))))},
                                                        {"(8001h, 0000h)", regs(moving(0, speed8(pair(ENEMY_DIRECTION_TABLE + 4 * 0xC0))))}}},
        {"ENEMY3.COM", 0x06C1, enemylib_06c1, false, {}, {{"CF clear", regs(moving(0, borrow(false)))}, {"CF set", regs(moving(0, borrow(true)))}}},
    });
}

TEST_F(EnemyLibRoutines, FacingChasingAndAiming) {
    std::vector<KtDiffCase> face;
    // The object stands at x 300, so the player is one pixel to its left, exactly on it and one to
    // its right. The hook runs after moving has placed the player and overrides that position.
    for (uint16_t px : {299, 300, 301})
        face.push_back({"player at " + std::to_string(px), regs(moving(0x20, [px](CpuState* c) { kt_host_set_player(c, px, 9); }))});
    // The turn step in DL, service 28's direction, the object's direction.
    auto chase = [](uint8_t step, uint8_t target, uint8_t d) {
        // The sign of the byte difference between object and target picks the side to turn to. 10
        // - 250 wraps to 16, positive, so step 6 takes direction 10 down to 4; 10 - 20 is F6h,
        // negative, so the same step takes it up to 16.
        return moving(d, [=](CpuState* c) {
            rt_set_lo(&c->dx, step);
            // DH gets a value of its own next to the step in DL, so step 6 enters as DX 4406h and
            // an entry that uses or loses the high byte is noticed.
            c->dx |= 0x4400;
            answer(c, 28, target);
        });
    };
    auto given = [](uint8_t al, uint8_t dl, uint8_t cl) {
        return moving(0x10, [=](CpuState* c) {
            rt_set_lo(&c->ax, al), rt_set_lo(&c->dx, dl), rt_set_lo(&c->cx, cl);
        });
    };
    auto target = [](uint16_t x, uint16_t y) {
        return moving(0, [=](CpuState* c) {
            // BX and DI hold marks that the routine has to give back. The same two words are
            // pushed for the inner entry at 0640h, where they have already been saved.
            c->cx = x, c->dx = y, c->bx = 0xB0B0, c->di = 0xD1D1;
            answer(c, 32, 0x60);
        });
    };
    auto held = [](uint16_t x, uint16_t y) {
        return moving(0, [=](CpuState* c) {
            // At 0640h the target has moved to BX and DI. CX and DX hold unrelated values, so
            // aiming with the wrong pair would give service 32 other arguments.
            c->bx = x, c->di = y, c->cx = 0x1111, c->dx = 0x2222;
            answer(c, 32, 0xA0);
        });
    };
    run({
        {"ENEMY1.COM", 0x05EC, enemylib_05ec, false, {}, face},
        {"en/ENEMY10.COM", 0x05FF, enemylib_05ff, false, {}, {{"returns at once", regs(moving(0x20))}}},
        {"ENEMY1.COM", 0x0601, enemylib_0601, false, {}, {{"direction 192", regs(moving(0x20))}}},
        {"ENEMY2.COM", 0x0607, enemylib_0607, false, {},
         {{"10 - 250 wraps to 16: +10 = 4", regs(chase(6, 250, 10))},
          {"10 - 20 = F6h: +10 = 16", regs(chase(6, 20, 10))},
          {"on the target: turns away", regs(chase(6, 0x40, 0x40))},
          {"object F8h, target 08h", regs(chase(6, 0x08, 0xF8))},
          {"step 0", regs(chase(0, 0x80, 0x10))}}},
        {"ENEMY5.COM", 0x0615, enemylib_0615, false, {}, {{"CL 3, DL 40h", regs(given(0, 0x40, 3))}}},
        {"ENEMY3.COM", 0x0618, enemylib_0618, false, {},
         {{"AL = DL", regs(given(0x33, 0x33, 5))}, {"AL - DL = 80h", regs(given(0x90, 0x10, 5))}}},
        {"ENEMY1.COM", 0x062A, enemylib_062a, false, {}, {{"service 28 answers 70h", regs(moving(0, [](CpuState* c) { answer(c, 28, 0x70); }))}}},
        {"ENEMY3.COM", 0x063A, enemylib_063a, false, {}, {{"target (40, 50)", regs(target(40, 50))}}},
        {"ENEMY10.COM", 0x0640, enemylib_0640, false, {0xB0B0, 0xD1D1}, {{"target in BX, DI", regs(held(60, 70))}}},
    });
}

// The band test asks whether the player is within h of the object's y and on the side the object
// faces. Whole cases vary one of these at a time, and the inner entries start with the bounds or
// their difference already computed.
TEST_F(EnemyLibRoutines, BandTests) {
    // The object at (100, y) facing d; the player at (px, py); AX = h.
    auto band = [](uint16_t y, uint16_t h, uint8_t d, uint16_t px, uint16_t py) {
        return [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_X, 100);
            obj16(c, ENEMY_OBJ_Y, y);
            obj8(c, ENEMY_OBJ_DIRECTION, d);
            kt_host_set_player(c, px, py);
            c->ax = h;
        };
    };
    // At y 20 with h 32 the upper bound is 52, so 52 is in and 53 out, and the lower bound would
    // be -12. At y 100 with h 10 the lower bound is 90, so 89 is out and 90 in. At y FFF0h with h
    // 20h the upper bound wraps to 0010h.
    std::vector<KtDiffCase> cases = {
        {"h 32 at y 20: 52 in", regs(band(20, 32, 192, 95, 52))},
        {"h 32 at y 20: 53 out", regs(band(20, 32, 192, 95, 53))},
        {"h 32 at y 20: 0 in", regs(band(20, 32, 64, 110, 0))},
        {"y 100 h 10: 89 out, the lower bound", regs(band(100, 10, 64, 110, 89))},
        {"y 100 h 10: 90 in", regs(band(100, 10, 64, 110, 90))},
        {"upper bound wraps", regs(band(0xFFF0, 0x20, 64, 110, 0xFFF5))},
        {"facing 192, player 5 to the left", regs(band(50, 8, 192, 95, 50))},
        {"facing 64, player 5 to the left", regs(band(50, 8, 64, 95, 50))},
        {"facing 0, player 5 to the left", regs(band(50, 8, 0, 95, 50))},
        {"facing 128, player 5 to the right", regs(band(50, 8, 128, 105, 50))},
        {"facing 192, player on the object's x", regs(band(50, 8, 192, 100, 50))},
        {"facing 129, player to the right", regs(band(50, 8, 129, 140, 50))},
    };
    // The object faces 64 and the player stands 20 pixels to its right, so the facing test is met
    // and the band alone decides.
    auto bounds = [](uint16_t lower, uint16_t upper, uint16_t py) {
        return [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_X, 100);
            obj8(c, ENEMY_OBJ_DIRECTION, 64);
            kt_host_set_player(c, 120, py);
            c->bx = lower, c->cx = upper;
        };
    };
    auto sub = [](uint16_t ax, uint16_t bx, uint16_t cx) { return [=](CpuState* c) { c->ax = ax, c->bx = bx, c->cx = cx; }; };
    // AX is the difference already taken: 100 - 130 = -30, which is FFE2h. BX and CX keep the two
    // values, so the negative case can be redone the other way round as 130 - 100 = 30.
    auto sf = [](bool set, uint16_t ax) {
        return [=](CpuState* c) {
            c->ax = ax, c->bx = 100, c->cx = 130;
            // SF is bit 7. 0A93h has it set already, and 0A13h is the same word with that bit
            // clear.
            c->flags = set ? (0x0A93 | 0x80) : 0x0A13;
        };
    };
    run({
        {"ENEMY1.COM", 0x06CA, enemylib_06ca, false, {}, cases},
        {"ENEMY2.COM", 0x06FC, enemylib_06fc, false, {}, cases},
        {"ENEMY3.COM", 0x0709, enemylib_0709, false, {},
         {{"band 10-30, player at 30", regs(bounds(10, 30, 30))}, {"BX above CX", regs(bounds(40, 30, 35))}}},
        {"ENEMY7.COM", 0x0732, enemylib_0732, false, {},
         {{"positive", regs(sub(100, 100, 70))}, {"negative: CX - BX", regs(sub(100, 100, 130))}}},
        {"ENEMY3.COM", 0x0734, enemylib_0734, false, {}, {{"SF set", regs(sf(true, 0xFFE2))}, {"SF clear", regs(sf(false, 0x1E))}}},
    });
}

TEST_F(EnemyLibRoutines, RecordsDropsAndTypeChanges) {
    // The object of type 3 at (120, 80) carrying `kind`, on the ground or not.
    auto carrying = [](uint8_t kind, uint8_t ground, std::function<void(CpuState*)> more = nullptr) {
        // Type 3 selects the value word that the last part of this test checks. Parent 42h and DI
        // 7777h are marks for seeing what a drop changes and what it leaves.
        return [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj8(c, ENEMY_OBJ_TYPE, 3);
            obj8(c, ENEMY_OBJ_CARRIED, kind);
            obj8(c, ENEMY_OBJ_ON_GROUND, ground);
            obj8(c, ENEMY_OBJ_PARENT, 0x42);
            obj16(c, ENEMY_OBJ_X, 120);
            obj16(c, ENEMY_OBJ_Y, 80);
            c->di = 0x7777;
            if (more) more(c);
        };
    };
    // Slots 0 to 23 are taken, which is what the case below calls no free record; slot 24 is not
    // touched.
    auto full = [](CpuState* c) {
        for (int s = 0; s < 24; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
    };
    auto dl23 = [](uint8_t v) { return [v](CpuState* c) { answer(c, 23, v); }; };
    // The drop tables hold 53 and 10 entries, so DL 52 and DL 9 ask for the last of each.
    // lib_image fills them with k % 10 and 9 - k, which makes those entries 2 and 0.
    std::vector<KtDiffCase> drops = {
        {"nothing carried: service 1 only, DI kept", regs(carrying(0xFF, 1))},
        {"FEh with DL 52", regs(carrying(0xFE, 1, dl23(52)))},
        {"FDh with DL 9", regs(carrying(0xFD, 0, dl23(9)))},
        {"kind 7 on the ground", regs(carrying(7, 1))},
        {"kind 7 in the air", regs(carrying(7, 0))},
        {"kind 7, no free record", regs(carrying(7, 1, full))},
    };
    // The old data goes in first and the named fields over it. Direction, carried, id and parent
    // each have a value of their own, so it can be seen which of them survive the change of type
    // and which are set afresh.
    auto changing = [](CpuState* c) {
        old_data(c);
        obj8(c, ENEMY_OBJ_DIRECTION, 64);
        obj8(c, ENEMY_OBJ_CARRIED, 5);
        obj16(c, ENEMY_OBJ_SPAWN_ID, 0x8003);
        obj8(c, ENEMY_OBJ_PARENT, 0x42);
        c->ax = 0xFF04;
    };
    // The second function runs after the first, so it can replace the AX that `changing` loads.
    auto with = [](std::function<void(CpuState*)> a, std::function<void(CpuState*)> b) {
        return [a, b](CpuState* c) { a(c), b(c); };
    };
    run({
        {"ENEMY1.COM", 0x0581, enemylib_0581, false, {}, {{"in use", regs(carrying(7, 1))}}},
        {"ENEMY1.COM", 0x0740, enemylib_0740, false, {}, {{"direction 64, carried 5, id 8003h", regs(changing)}}},
        {"ENEMY1.COM", 0x074A, enemylib_074a, false, {}, {{"AX 0404h", regs(with(changing, [](CpuState* c) { c->ax = 0x0404; }))}}},
        {"ENEMY1.COM", 0x074D, enemylib_074d, false, {}, {{"AL 2", regs(with(changing, [](CpuState* c) { c->ax = 0x0902; }))}}},
        {"ENEMY1.COM", 0x07A1, enemylib_07a1, false, {}, drops},
        {"ENEMY1.COM", 0x07B2, enemylib_07b2, false, {}, {{"FEh pick, DL 0", regs(carrying(0xFE, 0, dl23(0)))}}},
        {"ENEMY4.COM", 0x07C5, enemylib_07c5, false, {0x5151}, {{"SI pushed, AL 6", regs(carrying(0xFE, 1, [](CpuState* c) { c->ax = 6; }))}}},
        {"ENEMY1.COM", 0x0806, enemylib_0806, false, {}, {{"AX 4, BX the table", regs(carrying(0xFF, 1, [](CpuState* c) {
                                                              c->ax = 4, c->bx = kt_enemy_layout(0)->value_table;
                                                          }))}}},
        {"ENEMY1.COM", 0x0814, enemylib_0814, false, {}, {{"DL 2: type 20", regs(with(changing, dl23(2)))}}},
        {"ENEMY3.COM", 0x0817, enemylib_0817, false, {0x1234}, {{"DH 5, DX pushed", regs(with(changing, [](CpuState* c) {
                                                                    answer(c, 23, 1);
                                                                    c->dx = 0x0500;
                                                                }))}}},
        {"ENEMY10.COM", 0x0820, enemylib_0820, false, {}, {{"AL 1", regs(with(changing, [](CpuState* c) { c->ax = 0x3301; }))}}},
        {"ENEMY1.COM", 0x082D, enemylib_082d, false, {}, {{"type 21", regs(changing)}}},
        {"ENEMY4.COM", 0x083A, enemylib_083a, false, {}, {{"type 23", regs(changing)}}},
        {"ENEMY10.COM", 0x083D, enemylib_083d, false, {}, {{"AH as found", regs(changing)}}},
        {"ENEMY1.COM", 0x0847, enemylib_0847, false, {}, {{"type 17", regs(changing)}}},
    });
    // Service 1's DX from each overlay's own table; a decoy table at another
    // overlay's offset is not read.
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        KtEnemyImage im = lib_image(i);
        const EnemyLibLayout& other = *kt_enemy_layout((i + 1) % KT_STAGE_OVERLAYS);
        // Where the neighbouring overlay uses the same offset, the decoy would overwrite the very
        // words under test, so it is written only when the offsets differ.
        if (other.value_table != kt_enemy_layout(i)->value_table)
            for (int t = 0; t < 10; t++) kt_enemy_word(im, (uint16_t)(other.value_table + 2 * t), 0xDEC0);
        expect(diff(im, i, 0x07A1, enemylib_07a1), {{kt_stage_overlays[i]->name, regs(carrying(0xFF, 1))}});
        // expect emptied the log before its one case, so the two calls left are one from each run.
        std::vector<KtHostCall> ones = kt_host_calls_of(1);
        ASSERT_EQ(ones.size(), 2u);
        // lib_image gives type t the word 100h * (i + 1) + t. The object is of type 3, so overlay
        // 0 must pass 0103h and overlay 1 0203h. expect has already matched the two calls, so
        // checking one is enough.
        EXPECT_EQ(ones[0].regs.w[3], 0x0100 * (i + 1) + 3) << kt_stage_overlays[i]->name;  // DX
    }
}

}  // namespace

namespace {

// The probe decides by the blocked byte, the ground byte and service 6's AL, so the cases combine
// these three. The blink and flash routines are driven by strength and frame number instead.
TEST_F(EnemyLibRoutines, ProbeBlinkAndStop) {
    auto probe = [](uint8_t blocked, uint8_t ground, uint8_t al, uint8_t d) {
        return moving(d, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_BLOCKED, blocked);
            obj8(c, ENEMY_OBJ_ON_GROUND, ground);
            // Both bytes of the half width are non-zero and different, so reading it as one byte
            // instead of a word gives another probe point.
            obj16(c, ENEMY_OBJ_HALF_WIDTH, 0x0307);
            answer(c, 6, al);
        });
    };
    std::vector<KtDiffCase> probes = {
        {"blocked on the ground", regs(probe(1, 1, 1, 0x40))},
        {"blocked in the air", regs(probe(1, 0, 0, 0x40))},
        {"on the ground, AL 0", regs(probe(0, 1, 0, 0xC0))},
        {"on the ground, AL 1", regs(probe(0, 1, 1, 0x40))},
        {"in the air, AL 0", regs(probe(0, 0, 0, 0x80))},
    };
    auto blink = [](uint8_t strength, uint16_t frame) {
        return [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_STRENGTH, strength);
            obj16(c, ENEMY_OBJ_FRAME, frame);
            obj8(c, ENEMY_OBJ_COLOUR, 0x5A);
            c->dx = 0x330F;
        };
    };
    std::vector<KtDiffCase> blinks;
    // 4 and 5, 9 and 10, 14 and 15 are pairs on either side of a step in strength. The frames
    // differ in their low bits: 6 has bits 1 and 2, 7 adds bit 0, 8 has just bit 3 and 16 just bit
    // 4.
    for (uint8_t s : {0, 4, 5, 9, 10, 14, 15, 0xFF})
        for (uint16_t f : {6, 8, 16, 7})
            blinks.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f), regs(blink(s, f))});
    std::vector<KtDiffCase> flashes;
    for (uint16_t f : {0, 6, 7})
        flashes.push_back({"frame " + std::to_string(f), regs(blink(3, f))});
    // The row for 0854h also names 17EDh with its translation as a callee, since the probe calls
    // it; that helper has a run of its own among the behaviours.
    run({
        {"ENEMY1.COM", 0x0854, enemylib_0854, false, {}, probes, {{0x17ED, enemylib_17ed}}},
        {"ENEMY1.COM", 0x08A0, enemylib_08a0, false, {}, blinks},
        {"ENEMY4.COM", 0x08D9, enemylib_08d9, false, {}, flashes},
        {"ENEMY1.COM", 0x08E7, enemylib_08e7, false, {}, {{"old data", regs(old_data)}}},
    });
}

// Records for the sweeps: a free one of type 50 and class 04h, types 46,
// 47, 62 and 63, classes 08h, 0Ch, 03h, 13h.
void sweep_records(CpuState* c) {
    const struct {
        int slot;
        uint8_t type, cls, use;
    } rows[] = {{0, 50, 0x04, 0}, {1, 46, 0x0C, 1}, {2, 47, 0x08, 1}, {3, 47, 0x03, 1}, {5, 62, 0x0C, 1},
                {6, 63, 0x04, 1}, {9, 200, 0x13, 1}, {24, 63, 0x08, 1}};
    // Each word of the table names its slot and field: slot 2, field 4 holds 3304h. The in-use
    // byte at + 2 thereby becomes 2 in the slots that get no row below. The fill has to come
    // first, as the rows overwrite parts of it.
    for (int s = 0; s < 25; s++)
        for (int f = 0; f < 128; f += 2) kt_host_set_rec16(c, s, f, (uint16_t)(0x1100 * (s + 1) + f));
    for (const auto& r : rows) {
        rec8(c, r.slot, ENEMY_OBJ_TYPE, r.type);
        rec8(c, r.slot, ENEMY_OBJ_CLASS, r.cls);
        rec8(c, r.slot, ENEMY_OBJ_IN_USE, r.use);
    }
    // These slots are given type 10, a type that is not among those the rows use, instead of
    // whatever the fill left in the byte.
    for (int s : {4, 7, 8}) rec8(c, s, ENEMY_OBJ_TYPE, 10);
}
// The class is overwritten in all 25 records after the normal setup, so types and in-use bytes
// stay as in the other case and the class alone turns the records away.
void nothing_qualifies(CpuState* c) {
    sweep_records(c);
    for (int s = 0; s < 25; s++) rec8(c, s, ENEMY_OBJ_CLASS, 0x03);
}

TEST_F(EnemyLibRoutines, Sweeps) {
    std::vector<KtDiffCase> cases = {{"the table", regs(sweep_records)}, {"nothing qualifies", regs(nothing_qualifies)}};
    // The PUSHA frame (AX CX DX BX SP BP SI DI), DS, ES under the entries.
    const std::vector<uint16_t> frame = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x5555, 0x0E0E, 0x0F0F, 0x0101, 0, 0};
    auto framed = [this, &frame]() {
        std::vector<uint16_t> f = frame;
        // DS and ES lie on top of the eight PUSHA words and are real segments of the host, so they
        // are filled in here. The routine pops them on its way out and has to come back with both
        // intact.
        f[8] = host.data, f[9] = host.load;
        return f;
    };
    // CX is the number of records left, the current one included: 25 minus the slot, as in record
    // 4 with 21. Rows with CX 0 enter before the count is loaded or after the loop has used it up.
    auto at = [](int slot, uint16_t cx, uint16_t flags = 0x0A93) {
        return [=](CpuState* c) {
            sweep_records(c);
            c->si = kt_host_record(slot), c->cx = cx, c->flags = flags;
        };
    };
    run({
        {"ENEMY1.COM", 0x08F8, enemylib_08f8, false, {}, cases},
        {"ENEMY1.COM", 0x093E, enemylib_093e, false, {}, cases},
        {"ENEMY1.COM", 0x096B, enemylib_096b, false, {}, cases},
        {"ENEMY3.COM", 0x0900, enemylib_0900, false, framed(), {{"from record 2", regs(at(2, 0))}}},
        {"ENEMY6.COM", 0x0903, enemylib_0903, false, framed(), {{"record 4, 21 left", regs(at(4, 21))}}},
        {"ENEMY3.COM", 0x0909, enemylib_0909, false, framed(),
         {{"class 03h: nothing", regs(at(3, 22))}, {"class 08h", regs(at(2, 23))}}},
        {"ENEMY5.COM", 0x091F, enemylib_091f, false, framed(), {{"record 1", regs(at(1, 24))}}},
        {"ENEMY5.COM", 0x0928, enemylib_0928, false, framed(), {{"record 1", regs(at(1, 24))}}},
        {"ENEMY3.COM", 0x0934, enemylib_0934, false, framed(), {{"after the loop", regs(at(24, 0))}}},
        {"ENEMY4.COM", 0x094D, enemylib_094d, false, framed(),
         {{"CF set: skipped", regs(at(2, 23, 0x0A93))}, {"CF clear", regs(at(2, 23, 0x0A92))}}},
    });
}

// The routines here return far, so each row sets the far flag. Behaviours for an object's end run
// with and without something carried, which decides whether a drop is made.
TEST_F(EnemyLibRoutines, EndBehavioursAndTheReverseStep) {
    auto dying = [](uint8_t kind) {
        return moving(0x20, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj8(c, ENEMY_OBJ_TYPE, 3);
            obj8(c, ENEMY_OBJ_CARRIED, kind);
            obj8(c, ENEMY_OBJ_ON_GROUND, 1);
            obj8(c, ENEMY_OBJ_GRAVITY, 1);
            // F5h is -11 as a signed byte, so the object is still moving upwards when the
            // behaviour starts, even though its ground byte is set.
            obj8(c, ENEMY_OBJ_FALL_SPEED, 0xF5);
            obj8(c, ENEMY_OBJ_PARENT, 0x42);
            answer(c, 23, 1);
            c->dx = 0x6677;
        });
    };
    std::vector<KtDiffCase> deaths = {{"carrying 7", regs(dying(7))}, {"carrying nothing", regs(dying(0xFF))}};
    std::vector<KtDiffCase> reverse;
    for (uint8_t d : {0x00, 0x40, 0x80, 0xC0})
        reverse.push_back({"direction " + std::to_string(d), regs(moving(d))});
    // BX was pushed before DX, so DX lies on top and is popped first.
    const std::vector<uint16_t> bd = {0xB0B0, 0xD0D0};
    run({
        {"ENEMY1.COM", 0x0999, enemylib_0999, true, {}, deaths},
        {"ENEMY1.COM", 0x09B8, enemylib_09b8, true, {}, {{"a lone RETF", regs()}}},
        {"ENEMY1.COM", 0x09B9, enemylib_09b9, true, {}, deaths},
        {"ENEMY1.COM", 0x09D2, enemylib_09d2, true, {}, deaths},
        {"ENEMY4.COM", 0x09E8, enemylib_09e8, true, bd, {{"DX then BX popped", regs()}}},
        {"ENEMY5.COM", 0x09EB, enemylib_09eb, true, {}, deaths},
        {"ENEMY5.COM", 0x0A01, enemylib_0a01, true, bd, {{"DX then BX popped", regs()}}},
        {"ENEMY1.COM", 0x0A04, enemylib_0a04, true, {}, deaths},
        {"ENEMY1.COM", 0x0A20, enemylib_0a20, true, {0x0501, 0x0040, 0x0203, 0xB0B0}, {{"the motion pushed", regs(dying(7))}}},
        {"ENEMY1.COM", 0x0A41, enemylib_0a41, true, {}, reverse},
        {"ENEMY3.COM", 0x0A44, enemylib_0a44, true, {}, reverse},
        {"ENEMY1.COM", 0x0A6C, enemylib_0a6c, true, {}, {{"a lone RETF", regs()}}},
        {"ENEMY1.COM", 0x0A75, enemylib_0a75, true, {}, deaths},
    });
}

// The 17 outcome actions and their inner entries, and the defeat that
// reaches them through the outcome table.
TEST_F(EnemyLibRoutines, DefeatAndOutcomes) {
    auto beaten = [](uint8_t cls, uint8_t type) {
        return moving(0x20, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_CLASS, cls);
            obj8(c, ENEMY_OBJ_TYPE, type);
            obj8(c, ENEMY_OBJ_PARENT, 0x42);
            // DH and DL differ, so a case shows whether an action keeps the caller's DH, as its
            // name says, or replaces the whole of DX.
            c->bx = 0x4B4B, c->dx = 0x6677;
        });
    };
    const struct {
        uint16_t off;
        TranslatedFn fn;
    } actions[] = {{0x0ADC, enemylib_0adc}, {0x0AF6, enemylib_0af6}, {0x0B10, enemylib_0b10}, {0x0B2A, enemylib_0b2a},
                   {0x0B44, enemylib_0b44}, {0x0B5D, enemylib_0b5d}, {0x0B75, enemylib_0b75}, {0x0B8D, enemylib_0b8d},
                   {0x0BA5, enemylib_0ba5}, {0x0BBD, enemylib_0bbd}, {0x0BD5, enemylib_0bd5}, {0x0BED, enemylib_0bed},
                   {0x0C05, enemylib_0c05}, {0x0C1D, enemylib_0c1d}, {0x0C36, enemylib_0c36}, {0x0C4E, enemylib_0c4e},
                   {0x0C67, enemylib_0c67}};
    std::vector<Run> runs;
    // The same object goes through each of the actions, so what differs between the rows is the
    // action's own values and services.
    for (const auto& a : actions)
        runs.push_back({"ENEMY1.COM", a.off, a.fn, false, {}, {{"DH 66h", regs(beaten(1, 3))}}});
    const std::vector<uint16_t> bd = {0xB0B0, 0xD0D0};
    auto given = [](uint16_t ax, uint16_t bx, uint16_t dx) { return [=](CpuState* c) { c->ax = ax, c->bx = bx, c->dx = dx; }; };
    runs.insert(runs.end(), {
        {"ENEMY5.COM", 0x0AE8, enemylib_0ae8, false, bd, {{"D, B pushed", regs(given(0x1111, 0x2222, 0x3344))}}},
        {"ENEMY1.COM", 0x0B00, enemylib_0b00, false, {}, {{"after service 4", regs(given(0x1111, 0x2222, 0x3344))}}},
        {"ENEMY5.COM", 0x0B6F, enemylib_0b6f, false, bd, {{"AX 12, BX 2Bh", regs(given(12, 0x2B, 0x0006))}}},
        {"ENEMY5.COM", 0x0B72, enemylib_0b72, false, bd, {{"the pops", regs()}}},
        {"ENEMY1.COM", 0x0B74, enemylib_0b74, false, {}, {{"the RET", regs()}}},
        {"ENEMY5.COM", 0x0B84, enemylib_0b84, false, bd, {{"BX 2Dh, DH 0", regs(given(0x1111, 0x2D, 0x0001))}}},
        {"ENEMY5.COM", 0x0B87, enemylib_0b87, false, bd, {{"AX 12", regs(given(12, 0x2D, 0x0001))}}},
        {"ENEMY1.COM", 0x0C04, enemylib_0c04, false, {}, {{"the RET", regs()}}},
        {"ENEMY3.COM", 0x0C17, enemylib_0c17, false, bd, {{"AX 12, BX 20h", regs(given(12, 0x20, 0x000A))}}},
        {"ENEMY4.COM", 0x0C40, enemylib_0c40, false, bd, {{"after the pushes", regs(given(0x1111, 0x2222, 0x3332))}}},
        {"ENEMY4.COM", 0x0C54, enemylib_0c54, false, {}, {{"AX 29, DX 8000", regs(given(29, 0x2222, 8000))}}},
        {"ENEMY5.COM", 0x0C75, enemylib_0c75, false, bd, {{"BX 13h", regs(given(0x1111, 0x13, 0x01F4))}}},
        {"ENEMY1.COM", 0x0C80, enemylib_0c80, false, {}, {{"the RET", regs()}}},
    });
    run(runs);
    // Defeat: class 3 (no outcome), an action through the table, the lone RET
    // 0C80h as a table word, a type whose word has no translated entry.
    const int e1 = index_of("ENEMY1.COM");
    KtEnemyImage im = lib_image(e1);
    // Three types get an outcome word each: an action for 3, the lone RET for 4 and another action
    // for 5. The defeat then has to find its way through the table by the type in the record.
    kt_enemy_outcome(im, 3, 0x0ADC);
    kt_enemy_outcome(im, 4, 0x0C80);
    kt_enemy_outcome(im, 5, 0x0C36);
    // The first two cases have the same type, and so the same table word, and differ only in
    // class, which shows that the class can hold the action back. The defeat returns far, while
    // the actions above ran as near routines.
    expect(diff(im, e1, 0x0A86, enemylib_0a86, true),
           {{"class 3", regs(beaten(3, 3))}, {"class 1, action 0ADCh", regs(beaten(1, 3))},
            {"class 1, the lone RET", regs(beaten(1, 4))}, {"class 1, action 0C36h", regs(beaten(1, 5))}});
}

TEST_F(EnemyLibRoutines, TheFarOnesAt0C81hAnd0C89h) {
    std::vector<KtDiffCase> scratch;
    for (uint8_t v : {0, 1, 5})
        scratch.push_back({"+64 = " + std::to_string(v), regs([v](CpuState* c) {
                               old_data(c);
                               // The scratch byte is set after the old data, which would otherwise
                               // have put its own value there.
                               obj8(c, ENEMY_OBJ_SCRATCH, v);
                               c->cx = 0x1234, c->dx = 0x0567;
                           })});
    run({
        {"ENEMY6.COM", 0x0C81, enemylib_0c81, true, {}, scratch},
        {"ENEMY1.COM", 0x0C89, enemylib_0c89, true, {}, {{"a spawn", regs(in_use(0, 2))}, {"none free", regs(in_use(0, 23))}}},
    });
}

}  // namespace

namespace {

// The behaviour entries and helpers from 1090h on that the listing holds.
TEST_F(EnemyLibRoutines, BehavioursAndFirstFrameHelpers) {
    // The fixture has no answer for service 54, so the test installs one before its first case.
    // Its byte lies among the 64 that regs clears, and each case sets it afterwards.
    host.enemy[54] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + 54)); };
    auto falling = [](uint8_t dl54) {
        return moving(0x33, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_GRAVITY, 1);
            obj8(c, ENEMY_OBJ_ON_GROUND, 1);
            obj8(c, ENEMY_OBJ_FALL_SPEED, 9);
            obj8(c, ENEMY_OBJ_CLASS, 0x81);
            answer(c, 54, dl54);
        });
    };
    std::vector<KtDiffCase> marks;
    // Three classes against three speeds. 01h and 81h differ in bit 7 alone, and 80h and 81h are
    // neighbouring speeds with the sign bit set.
    for (uint8_t cls : {0x01, 0x81, 0x02})
        for (uint8_t v : {0x80, 0x81, 0x00})
            marks.push_back({"class " + std::to_string(cls) + " speed " + std::to_string(v), regs([=](CpuState* c) {
                                 obj8(c, ENEMY_OBJ_CLASS, cls);
                                 obj8(c, ENEMY_OBJ_FALL_SPEED, v);
                             })});
    auto flags8 = [](uint8_t f) {
        return moving(0, [f](CpuState* c) {
            obj8(c, ENEMY_OBJ_FLAGS, f);
            obj8(c, ENEMY_OBJ_STATE + 1, 0x77);
        });
    };
    auto pattern = [](uint8_t step, uint8_t scratch) {
        return [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_ANIM_STEP, step);
            obj8(c, ENEMY_OBJ_SCRATCH, scratch);
        };
    };
    std::vector<KtDiffCase> boxes;
    // Rows are 4 bytes and the tables lie 38h apart, which is 14 rows. Pattern 13 is a table's
    // last row, and pattern 14 reads past it into the first row of the table behind.
    for (uint8_t step : {0, 13, 14})
        boxes.push_back({"pattern " + std::to_string(step), regs(pattern(step, 0))});
    // The contact and always-run flags set before, so that their clearing shows.
    std::vector<KtDiffCase> flagged;
    for (uint8_t step : {10, 11})
        for (uint8_t scratch : {0, 1})
            flagged.push_back({"pattern " + std::to_string(step) + " +64 " + std::to_string(scratch), regs([=](CpuState* c) {
                                   pattern(step, scratch)(c);
                                   obj8(c, ENEMY_OBJ_CONTACT, 1);
                                   obj8(c, ENEMY_OBJ_ALWAYS_RUN, 1);
                               })});
    auto facing = [](uint8_t d) {
        return [d](CpuState* c) {
            obj8(c, ENEMY_OBJ_DIRECTION, d);
            c->cx = 100, c->dx = 7, c->ax = 0x4321;
        };
    };
    auto frame = [](uint16_t f, std::function<void(CpuState*)> more = nullptr) {
        return moving(0, [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_FRAME, f);
            answer(c, 28, 0x44);
            answer(c, 23, 79);
            if (more) more(c);
        });
    };
    // This changes the camera x saved in the overlay and not the one in the host's data, so it
    // shows which of the two the helper reads. It runs after regs has stored 200 there.
    auto camera = [](uint16_t x) { return [x](CpuState* c) { kt_poke16(*c, kt_lin(c->cs, ENEMY_HOST_CX), x); }; };
    auto child = [](uint16_t di, uint8_t bh) { return [=](CpuState* c) { c->di = di, c->bx = (uint16_t)(bh << 8 | 0x33); }; };
    std::vector<Run> runs = {
        {"ENEMY1.COM", 0x1090, enemylib_1090, true, {}, {{"a lone RETF", regs()}}},
        {"ENEMY1.COM", 0x1091, enemylib_1091, true, {}, {{"service 54 DL 0", regs(falling(0))}, {"service 54 DL 1", regs(falling(1))}}},
        {"ENEMY1.COM", 0x122A, enemylib_122a, false, {}, marks},
        {"ENEMY1.COM", 0x123E, enemylib_123e, true, {}, {{"bit 7 of +8 set", regs(flags8(0x80))}, {"clear", regs(flags8(0x7F))}}},
        {"ENEMY1.COM", 0x132C, enemylib_132c, true, {}, boxes},
        {"ENEMY1.COM", 0x1334, enemylib_1334, true, {}, boxes},
        {"ENEMY1.COM", 0x133C, enemylib_133c, true, {}, boxes},
        {"ENEMY1.COM", 0x1344, enemylib_1344, true, {}, boxes},
        {"ENEMY1.COM", 0x1455, enemylib_1455, true, {}, flagged},
        {"ENEMY1.COM", 0x17ED, enemylib_17ed, false, {},
         {{"facing 0", regs(facing(0))}, {"facing 128", regs(facing(128))}, {"facing 129", regs(facing(129))}}},
        {"ENEMY2.COM", 0x17FF, enemylib_17ff, false, {},
         {{"DI FFFFh", regs(child(0xFFFF, 0xF6))}, {"a record", regs(child(kt_host_record(6), 0xF6))}}},
        {"ENEMY1.COM", 0x1808, enemylib_1808, false, {}, {{"frame 1", regs(frame(1))}, {"frame 2", regs(frame(2))}}},
        {"ENEMY2.COM", 0x1812, enemylib_1812, false, {}, {{"frame 1", regs(frame(1))}, {"frame 2", regs(frame(2))}}},
        {"ENEMY2.COM", 0x181C, enemylib_181c, false, {},
         {{"frame 2", regs(frame(2))}, {"frame 1, camera 1000", regs(frame(1, camera(1000)))},
          {"frame 1, camera FFC0h", regs(frame(1, camera(0xFFC0)))}}},
    };
    // The hit-box tables: rows 0, 13 and the next table's first row.
    for (Run& r : runs)
        if (r.off >= 0x132C && r.off <= 0x1344) {
            // These rows need images with hit boxes in them, which run does not build, so they are
            // compared here.
            int i = index_of(r.overlay);
            KtEnemyImage im = lib_image(i);
            for (uint16_t table : {0x1375, 0x13AD, 0x13E5, 0x141D, 0x1455 - 0}) {
                if (table == 0x1455) break;
                kt_enemy_hitbox(im, table, 0, 8, 16, 1, 2);
                // 80h and FEh are -128 and -2 as signed bytes, so the last row shows whether the
                // offsets are extended with their sign.
                kt_enemy_hitbox(im, table, 13, (int8_t)0x80, (int8_t)0xFE, 3, 4);
            }
            KtDiffRoutine s = diff(im, i, r.off, r.fn, true);
            expect(s, r.cases);
            // Emptying the cases keeps run from repeating them below with an image that lacks the
            // hit boxes.
            r.cases.clear();
        }
    run(runs);
}

}  // namespace

namespace {

TEST_F(EnemyLibRoutines, TheEmitter) {
    // The frame, records free from slot `free` on, service 23's DL (the base
    // draw and the jitters alike) and the AH it leaves.
    auto emitting = [this](uint16_t frame, int free, uint8_t dl, int ah = -1) {
        // The handler for service 23 is installed when emitting is called, not when the case
        // starts. A case therefore has to be run before the next one is built, or both would run
        // with the later handler.
        if (ah >= 0)
            host.enemy[23] = [ah](CpuState* c) {
                rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + 23));
                rt_set_hi(&c->ax, (uint8_t)ah);
            };
        else
            host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + 23)); };
        return moving(0, [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_FRAME, frame);
            // Slots below `free` are in use and OBJ is set apart, as it is the emitter itself.
            // With 16, slots 16 to 23 are free, eight among the first 24, and slot 24 besides;
            // with 25 nothing is free.
            for (int s = 0; s < 25; s++)
                if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, s < free ? 1 : 0);
            rec8(c, OBJ, ENEMY_OBJ_IN_USE, 1);
            answer(c, 23, dl);
        });
    };
    auto count = [](uint16_t cx, uint16_t bx) {
        // The count is not put in CX: it travels on the stack, and CX gets 7777h so that a loop
        // counting with the register as found would run far too long.
        return [=](CpuState* c) { c->cx = 0x7777, c->bx = bx, c->dx = 0x0A00, (void)cx; };
    };
    struct Case {
        std::string name;
        uint16_t frame;
        int free;
        uint8_t dl;
        int ah;
    } cases[] = {{"frame 1", 1, 0, 7, -1},       {"frame 8", 8, 0, 7, -1}, {"frame 9", 9, 0, 2, -1},
                 {"AH 5Ah from service 23", 1, 0, 7, 0x5A}, {"eight records free", 1, 16, 7, -1},
                 {"no record", 1, 25, 7, -1}};
    const int e1 = index_of("ENEMY1.COM");
    for (const Case& k : cases) {
        KtEnemyImage im = lib_image(e1);
        expect(diff(im, e1, 0x14DD, enemylib_14dd, true), {{k.name, regs(emitting(k.frame, k.free, k.dl, k.ah))}});
    }
    run({
        {"ENEMY3.COM", 0x14EB, enemylib_14eb, true, {}, {{"from the base draw", regs(emitting(3, 0, 9))}}},
    });
    // A count of 1 ends after this round, and 2 goes round the loop once more.
    for (uint16_t left : {1, 2}) {
        for (uint16_t off : {0x14FD, 0x1500}) {
            const int i = index_of(off == 0x14FD ? "ENEMY4.COM" : "ENEMY3.COM");
            KtEnemyImage im = lib_image(i);
            KtDiffRoutine s = diff(im, i, off, off == 0x14FD ? enemylib_14fd : enemylib_1500, true);
            s.pushed = {left};
            // 1500h comes after one more push than 14FDh, so the word in BX goes on top of the
            // count.
            if (off == 0x1500) s.pushed.push_back(0x30FF);
            auto e = emitting(3, 0, 4);
            expect(s, {{"count " + std::to_string(left), regs([=](CpuState* c) {
                            // The emitter's record and the answers come first, then the registers
                            // of the loop's middle, which replace what regs loaded.
                            e(c);
                            count(left, 0x30FF)(c);
                        })}});
        }
    }
}

}  // namespace

#undef WALK_ENTRIES

}  // namespace enemylib_diff_test
