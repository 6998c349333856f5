// The host services of the English build against their instructions rebuilt
// at their offsets and run by the interpreter: the two dispatchers, and one
// table per family of services (registers in; registers, flags and memory
// out, every register not named kept). Both runs must agree in registers,
// memory, instruction counts and polling points; the results are checked
// against what each service is to do.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_services_listing.h"
#include "tests/translated/ja/jo/jo_services_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_services_diff_test {

namespace {

// These number the words of KtRegs::w, so their order has to match what kt_regs fills in. R_FLAGS
// stands last on purpose: the loop in run() goes up to it and so compares the registers, SS
// included, but leaves the flags to their own masked check.
enum { R_AX, R_BX, R_CX, R_DX, R_SI, R_DI, R_BP, R_SP, R_CS, R_DS, R_ES, R_SS, R_FLAGS };
// run() expects DS back as passed unless a row names it, so a service that loads the program's
// data segment into DS has to restore this value before it returns.
const uint16_t CALLER_DS = 0x3000;
// Bit 1 is set in any 8086 flags word. CF, SF and AF are on while ZF, PF and OF are off, the
// opposite of what XOR AH,AH leaves in CF, SF, ZF and PF. A row that expects FLAGS_IN & 0x08D5
// (91h) thus shows that the service leaves the arithmetic flags as they came.
const uint16_t FLAGS_IN = 0x0002 | RT_CF | RT_SF | RT_AF;

// Naming a register here replaces the expectation that it comes back as passed. With `any` set the
// value is ignored and the register is left to the comparison of the two runs; if a row named a
// register twice, the last entry would count.
struct Out {
    int reg;
    uint16_t value;
    bool any = false;  // left as the called routine leaves it
};
// Offsets are in the program's data segment, read through var8 or var16 once the case has run. A
// width other than 1 is read as a word, so a byte expectation has to say 1 or its neighbour is
// compared too.
struct Mem {
    uint16_t off;
    int width;  // 1 byte, 2 word
    uint16_t value;
};

// The module is picked in the constructor because googletest runs that before SetUp. The tests
// below share one path: routine() builds the pair to compare, caller() sets the entry state, and
// run() or a loop of the test's own checks the result.
struct EnJoServicesDiff : JoServicesTest {
    EnJoServicesDiff() { program = &en_jo_module; }

    // The program as it now stands in memory with `listing` at its origin.
    KtDiffRoutine routine(const std::string& listing, uint16_t origin, uint16_t entry, TranslatedFn fn) {
        // Failed assembly is reported with EXPECT, since googletest's ASSERT cannot be used in a
        // function that returns a value. The test then goes on with whatever bytes there are, so
        // the assembler's message is the one to read first when a listing breaks.
        KtBytes bytes;
        std::string error;
        EXPECT_TRUE(kt_nasm(listing, &bytes, &error)) << error;
        KtImage now = image;
        // The image bytes are taken from memory at segment L and not from the file as loaded, so
        // that what the fixture has already changed there is kept. The assembled listing is laid
        // over them afterwards; the other order would overwrite it with the bytes in memory.
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, origin, bytes);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.native_segments = {E, S, (uint16_t)(L + JO_SEG_DRIVER_AREA)};
        return s;
    }
    // The registers as an overlay's call leaves them for the service.
    void caller(CpuState* c) {
        // The marks are distinct words, among them CX 3333h, DX 4444h, SI 5555h and BP 7777h. That
        // is why a row can expect DX = 4403h: the service wrote DL = 3 and kept DH. The rows
        // depend on these values, so changing the marks changes their expectations.
        kt_jo_mark_registers(c, 0x4321);
        c->ds = CALLER_DS;
        c->ss = (uint16_t)(L + JO_SEG_STACK);
        // The stack is put back to its top for each case, so no case starts at a depth left by the
        // one before it. A row's own `in` runs after this and may still replace any of these
        // registers, as the camera-step rows do with DS.
        c->sp = JO_STACK_TOP;
        c->flags = FLAGS_IN;
    }

    // One row of a service table. The members after `fn` have defaults, so a row may stop early:
    // an empty list claims no change beyond the registers as passed, and memory is then checked by
    // the comparison of the two runs alone.
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> in = {};  // registers and memory after caller()
        std::vector<Out> regs = {};              // registers out; the others as passed
        std::vector<Mem> mem = {};               // memory out
        // An int, so that -1 cannot be mistaken for a 16-bit flags value. Since the result is
        // masked with 08D5h before the comparison, an expected value with a bit outside that mask
        // could not match.
        int flags = -1;                     // the flags out (-1: not checked here)
        std::function<void()> after = {};   // further checks of the end state
    };

    // Each case through the differential runner, then against its row.
    void run(const std::string& listing, uint16_t origin, const std::vector<KtDiffCallee>& callees,
             const std::vector<Case>& cases) {
        // For each row: build the routine, set the entry state, run both sides, then check
        // registers, flags, memory and last the row's `after`. The agreement of the two runs and
        // the row's expectations are separate checks, because two runs could agree on a wrong
        // result.
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // The routine is built again for each row, so its image holds memory as the previous
            // row left it. A row must therefore set up the variables it depends on and not count
            // on the fixture's first state.
            KtDiffRoutine s = routine(listing, origin, k.entry, k.fn);
            s.callees = callees;
            KtRegs before{};
            KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                       caller(c);
                                                       if (k.in) k.in(c);
                                                       // Taken after the row's own setup, so "as passed"
                                                       // means the values the service really receives. For
                                                       // 5328h this is CX = 8007h and DX = 7FF0h, not the
                                                       // marks 3333h and 4444h.
                                                       before = kt_regs(*c);
                                                   }});
            EXPECT_EQ(r.difference, "");
            // Agreement alone is not enough: the listing also has to end by returning and not by
            // some other stop.
            EXPECT_EQ(r.listing.end, "return");
            const KtRegs& after = r.translation.regs;
            for (int i = 0; i < R_FLAGS; i++) {
                // SP is left out of the comparison with the entry value; a difference in SP
                // between the two runs still shows in r.difference.
                if (i == R_SP) continue;
                uint16_t want = before.w[i];
                bool any = false;
                for (const Out& o : k.regs)
                    if (o.reg == i) want = o.value, any = o.any;
                if (!any) {
                    EXPECT_EQ(after.w[i], want) << "register " << i;
                }
            }
            if (k.flags >= 0) {
                // 08D5h selects CF, PF, AF, ZF, SF and OF. The interrupt flag, the direction flag
                // and the reserved bits stay out of the comparison, so rows need not state them.
                EXPECT_EQ(after.w[R_FLAGS] & 0x08D5, k.flags) << std::hex << after.w[R_FLAGS];
            }
            for (const Mem& m : k.mem)
                EXPECT_EQ(m.width == 1 ? var8(m.off) : var16(m.off), m.value) << std::hex << m.off;
            if (k.after) k.after();
        }
    }
};

// ---------------------------------------------------------------------------
// The dispatchers.

// Service 0, 55 and story 77 through their words, 8000h through the first
// word, BP back to the overlay's, AX = 2n from the bare RET with every other
// register and the flags of the dispatcher's ADD, a service's own flags
// passed on.
TEST_F(EnJoServicesDiff, DispatchersAgreeWithTheirInstructions) {
    // `ax` is the number passed, `word` the offset of the table word it should reach and `routine`
    // what is put there. For number 55 the word is 4540h + 2 * 55 = 45AEh. The doubling drops bit
    // 15, so 8037h becomes 006Eh and reaches that same word. `ax_out` is the doubled number unless
    // the service loads AX itself.
    struct D {
        const char* name;
        bool story;
        uint16_t ax, word, routine;
        uint16_t ax_out;
    };
    const uint16_t data = data_seg();
    const D cases[] = {
        {"enemy 0, the bare RET", false, 0, 0x4540, 0x50EE, 0},
        {"enemy 55, the bare RET", false, 55, 0x45AE, 0x50EE, 110},
        {"enemy 8000h reads word 0", false, 0x8000, 0x4540, 0x50EE, 0},
        {"enemy 8037h reads word 55", false, 0x8037, 0x45AE, 0x50EE, 110},
        {"story 77, the bare RET", true, 77, 0x63FA, 0x50EE, 154},
        {"story 0, AH = 0 and its flags", true, 0, 0x6360, 0x5143, 0x0001},
        {"enemy 1Ch, the player", false, 0x1C, 0x4578, 0x4FAD, data},
    };
    for (const D& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffRoutine s = routine(en_jo_dispatch_listing(k.story), k.story ? 0x63FC : 0x45B0,
                                  k.story ? 0x63FC : 0x45B0, k.story ? jo_story_service_dispatch : jo_45b0);
        // The overlays reach the dispatchers from another segment, so these two routines are
        // entered by a far call and return far. The services themselves are run near, which is why
        // run() does not set this.
        s.far_call = true;
        // Pairs the offsets that the table words may name with their translated routines, so that
        // the listing's indirect call leads to the same service as the translation's.
        s.callees = {{0x50EE, jo_50ee}, {0x5143, jo_5143}, {0x4FAD, jo_4fad}};
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   caller(c);
                                                   c->ds = data;
                                                   c->ax = k.ax;
                                                   // Input for the services behind two of the cases:
                                                   // this byte is what 5143h returns in AL, and the
                                                   // three words below are what 4FADh returns in CX, DX
                                                   // and BX. The other cases do not read them.
                                                   set8(0x29F1, 1);
                                                   set16(JO_PLAYER_X, 0x0120);
                                                   set16(JO_PLAYER_Y, 0x0230);
                                                   set16(JO_PLAYER_SPEED_Y, 0x8004);
                                                   // Every word of the table but this one names a
                                                   // routine that is no entry.
                                                   for (uint16_t w = 0; w < (k.story ? 78 : 56); w++)
                                                       set_cs16((uint16_t)((k.story ? 0x6360 : 0x4540) + 2 * w),
                                                                0x0001);
                                                   // This has to follow the loop that fills the table,
                                                   // which would otherwise overwrite it. With one
                                                   // usable word left, reaching the expected service
                                                   // proves that the number was turned into the right
                                                   // table offset.
                                                   set_cs16(k.word, k.routine);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& after = r.translation.regs;
        EXPECT_EQ(after.w[R_AX], k.ax_out);
        // The dispatcher forms the table address in BP, yet the caller must get back its own BP,
        // here the mark 7777h.
        EXPECT_EQ(after.w[R_BP], 0x7777);
        if (k.routine == 0x50EE) {
            // SHL then ADD BP,AX: the flags of the ADD. (CS is the caller's
            // after the far return.)
            KtRegs back = after;
            // CS and AX are the two registers allowed to differ here, and AX was checked above.
            // Putting their entry values into the copy lets one comparison cover the remaining
            // registers.
            back.w[R_CS] = before.w[R_CS];
            back.w[R_AX] = before.w[R_AX];
            EXPECT_EQ(kt_jo_changed(before, back), "");
            CpuState f{};
            f.flags = 0x0002;
            // The expected flags are computed from the addition table + 2n and not written out.
            // For 8000h the shift gives 0 and sets the carry, then 4540h + 0 clears it again, so a
            // result with CF still set would mean that the addition's flags were lost.
            rt_flags_add16(&f, k.story ? 0x6360 : 0x4540, (uint16_t)(k.ax << 1));
            EXPECT_EQ(after.w[R_FLAGS] & 0x08D5, f.flags & 0x08D5);
        } else if (k.routine == 0x5143) {
            // These are the flags of the service's XOR AH,AH. They reach the overlay because
            // restoring BP and returning far do not alter them; arithmetic added after the service
            // call in the dispatcher would break this.
            EXPECT_EQ(after.w[R_FLAGS] & 0x08D5, RT_ZF | RT_PF);
        } else {
            EXPECT_EQ(after.w[R_CX], 0x0120);
            EXPECT_EQ(after.w[R_DX], 0x0230);
            EXPECT_EQ(after.w[R_BX], 0x8004);
        }
    }
}

// Numbers whose word lies past the table: no range check, each calls what
// the word behind the table names (the dispatcher's own first bytes for the
// first number past the end).
TEST_F(EnJoServicesDiff, ServiceNumbersPastTheTablesCallTheWordsBehindThem) {
    // `bp` is the address that the number leads to: 4540h + 2 * 56 = 45B0h and 6360h + 2 * 78 =
    // 63FCh. Both are the entries of the dispatchers, which directly follow their tables.
    struct F {
        bool story;
        uint16_t ax, bp;
    };
    for (const F& f : {F{false, 56, 0x45B0}, F{true, 78, 0x63FC}}) {
        SCOPED_TRACE(f.ax);
        // The first two bytes of the dispatcher's code, read as a routine offset. A plain return
        // is set up as the answer there, so the call can be recorded and come back.
        const uint16_t at = cs16(f.bp);
        kt_jo_answer(at, kt_jo_return);
        kt_jo_calls.clear();
        kt_jo_mark_registers(cpu, 0x4444);
        cpu->ax = f.ax;
        cpu->cs = f.story ? S : E;
        ASSERT_TRUE(kt_far_call(*cpu, L, f.story ? jo_story_service_dispatch : jo_45b0));
        // Fatal on failure, because the checks below read element 0 of the recorded calls.
        ASSERT_EQ(kt_jo_calls.size(), 1u);
        EXPECT_EQ(kt_jo_calls[0].off, at);
        EXPECT_EQ(kt_jo_calls[0].regs.ax, 2 * f.ax);
        EXPECT_EQ(kt_jo_calls[0].regs.bp, f.bp);
        // Both return addresses lie 0Ch bytes after the dispatcher's entry, which pins the place
        // of the indirect call within the routine. The registers above are those at the moment of
        // the call, when BP still holds the table address.
        EXPECT_EQ(kt_jo_calls[0].ret, f.story ? 0x6408 : 0x45BC);
        EXPECT_EQ(cpu->bp, 0x7777);
    }
}

// ---------------------------------------------------------------------------
// Variable and spawn-list services.

TEST_F(EnJoServicesDiff, VariableServicesAgreeWithTheirInstructions) {
    const uint16_t D = data_seg();
    auto b = [this](uint16_t off, uint8_t v) { set8(off, v); };
    auto w = [this](uint16_t off, uint16_t v) { set16(off, v); };
    // Many rows name AX = D: the service loads the data segment through AX and leaves it there. A
    // DX of 44xxh means that DL alone was written. Indexed stores can be traced by hand: 6C03h
    // with BX = 7 stores CX at 2A52h + 14 = 2A60h and DX at 2A62h + 14 = 2A70h.
    const std::vector<Case> cases = {
        {"4FADh player", 0x4FAD, jo_4fad,
         [&](CpuState*) { w(0x2A15, 0x0123), w(0x2A17, 0x0456), w(0x2A11, 0x8005); },
         {{R_AX, D}, {R_CX, 0x0123}, {R_DX, 0x0456}, {R_BX, 0x8005}}, {}, (int)(FLAGS_IN & 0x08D5)},
        {"5063h section, DH and flags kept", 0x5063, jo_5063, [&](CpuState*) { b(0x29F2, 3); },
         {{R_AX, D}, {R_DX, 0x4403}}, {}, (int)(FLAGS_IN & 0x08D5)},
        {"6B2Dh the jump to 5063h", 0x6B2D, jo_6b2d, [&](CpuState*) { b(0x29F2, 7); }, {{R_AX, D}, {R_DX, 0x4407}},
         {}, (int)(FLAGS_IN & 0x08D5)},
        {"5143h attack byte, XOR AH,AH", 0x5143, jo_5143, [&](CpuState*) { b(0x29F1, 1); }, {{R_AX, 0x0001}}, {},
         RT_ZF | RT_PF},
        {"52F8h facing", 0x52F8, jo_52f8, [&](CpuState*) { w(0x29EF, 0xFFFF); }, {{R_AX, D}, {R_DX, 0xFFFF}}},
        {"5304h crouching", 0x5304, jo_5304, [&](CpuState*) { b(0x29F4, 1); }, {{R_AX, D}, {R_DX, 0x4401}}},
        {"5310h section flag", 0x5310, jo_5310, [&](CpuState*) { b(0x2A84, 1); }, {{R_AX, D}, {R_DX, 0x4401}}},
        {"5338h momentum, speed", 0x5338, jo_5338, [&](CpuState*) { w(0x2A0F, 0x8003), w(0x2A11, 0x7FFC); },
         {{R_AX, D}, {R_CX, 0x8003}, {R_DX, 0x7FFC}}},
        {"6CF0h the same, AX kept", 0x6CF0, jo_6cf0, [&](CpuState*) { w(0x2A0F, 0x8003), w(0x2A11, 0x7FFC); },
         {{R_CX, 0x8003}, {R_DX, 0x7FFC}}},
        {"5360h both locks", 0x5360, jo_5360, [&](CpuState*) { b(0x2A26, 1), b(0x2A27, 2); },
         {{R_AX, D}, {R_DX, 0x0201}}},
        {"538Ah airborne", 0x538A, jo_538a, [&](CpuState*) { b(0x29F6, 1); }, {{R_AX, D}, {R_DX, 0x4401}}},
        {"5396h the x move in both", 0x5396, jo_5396, [&](CpuState*) { w(0x2A0B, 2), w(0x2A0D, 0xFFFE); },
         {{R_AX, D}, {R_CX, 2}, {R_DX, 2}}},
        {"53B1h overlay flag", 0x53B1, jo_53b1, [&](CpuState*) { b(0x29F3, 5); }, {{R_AX, D}, {R_DX, 0x4405}}},
        {"6B65h conveyors", 0x6B65, jo_6b65, [&](CpuState*) { b(0x2A31, 1); }, {{R_AX, D}, {R_DX, 0x4401}}},
        {"6CC2h lives, AH the segment's", 0x6CC2, jo_6cc2, [&](CpuState*) { b(0x29E2, 6); },
         {{R_AX, (uint16_t)((D & 0xFF00) | 6)}}},
        {"531Ch", 0x531C, jo_531c, [&](CpuState* c) { c->dx = 0x0044; }, {{R_AX, D}}, {{0x2A84, 1, 0x44}}},
        {"5328h", 0x5328, jo_5328, [&](CpuState* c) { c->cx = 0x8007, c->dx = 0x7FF0; }, {{R_AX, D}},
         {{0x2A0F, 2, 0x8007}, {0x2A11, 2, 0x7FF0}}},
        {"5348h input off", 0x5348, jo_5348, [&](CpuState* c) { c->dx = 1; }, {{R_AX, D}}, {{0x2A32, 1, 1}}},
        {"6BDBh the jump to 5348h", 0x6BDB, jo_6bdb, [&](CpuState* c) { c->dx = 0x0100; }, {{R_AX, D}},
         {{0x2A32, 1, 0}}},
        {"5354h jump strength", 0x5354, jo_5354, [&](CpuState* c) { c->dx = 0x0012; }, {{R_AX, D}},
         {{0x2A13, 2, 0x0012}}},
        {"5370h unfreeze", 0x5370, jo_5370, [&](CpuState*) { b(0x2A33, 1); }, {{R_AX, D}}, {{0x2A33, 1, 0}}},
        {"537Dh repeat the pass", 0x537D, jo_537d, [&](CpuState*) { b(0x2921, 0); }, {{R_AX, D}},
         {{0x2921, 1, 1}}},
        {"53BDh the flag 2A85h", 0x53BD, jo_53bd, [&](CpuState*) { b(0x2A85, 0); }, {{R_AX, D}}, {{0x2A85, 1, 1}}},
        {"6474h hold 0 still clears", 0x6474, jo_6474,
         [&](CpuState* c) { c->dx = 0, b(0x2A2C, 1), w(0x2A3F, 0x0203), b(0x2A33, 1); }, {{R_AX, D}},
         {{0x2A2C, 1, 0}, {0x2A3F, 1, 0}, {0x2A40, 1, 0}, {0x2A33, 1, 0}}},
        {"6474h hold 1", 0x6474, jo_6474, [&](CpuState* c) { c->dx = 1, w(0x2A3F, 0x0203); }, {{R_AX, D}},
         {{0x2A2C, 1, 1}, {0x2A3F, 2, 0}}},
        {"648Bh keep music", 0x648B, jo_648b, [&](CpuState* c) { c->dx = 1; }, {{R_AX, D}}, {{0x2A2D, 1, 1}}},
        {"6620h front layer from BL", 0x6620, jo_6620, [&](CpuState* c) { c->bx = 0x0101; }, {{R_AX, D}},
         {{0x2A29, 1, 1}}},
        {"6B39h section", 0x6B39, jo_6b39, [&](CpuState* c) { c->dx = 2, b(0x2A84, 0); }, {{R_AX, D}},
         {{0x29F2, 1, 2}, {0x2A84, 1, 1}}},
        {"6B59h conveyors", 0x6B59, jo_6b59, [&](CpuState* c) { c->dx = 1; }, {{R_AX, D}}, {{0x2A31, 1, 1}}},
        {"6C03h back layer word 7, all kept", 0x6C03, jo_6c03,
         [&](CpuState* c) { c->bx = 7, c->cx = 0x0102, c->dx = 0x0304; }, {},
         {{0x2A41, 1, 7}, {0x2A60, 2, 0x0102}, {0x2A70, 2, 0x0304}}, RT_AF},
        {"6C03h word 0", 0x6C03, jo_6c03, [&](CpuState* c) { c->bx = 0, c->cx = 0x0A0B, c->dx = 0x0C0D; }, {},
         {{0x2A41, 1, 0}, {0x2A52, 2, 0x0A0B}, {0x2A62, 2, 0x0C0D}}},
        {"6D1Ah, all kept", 0x6D1A, jo_6d1a, [&](CpuState* c) { c->dx = 0x0002; }, {}, {{0x29F3, 1, 2}}},
        {"6D2Ah restart facing", 0x6D2A, jo_6d2a, [&](CpuState* c) { c->dx = 0xFFFF; }, {{R_AX, D}},
         {{0x2A23, 2, 0xFFFF}}},
        {"50EEh does nothing", 0x50EE, jo_50ee, {}, {}, {}, (int)(FLAGS_IN & 0x08D5)},
        // The spawn lists: AX and SI kept, the flags of ADD SI.
        {"524Dh serial spawned", 0x524D, jo_524d, [&](CpuState* c) { c->dx = 5, b(0x80DD + 5, 0); }, {},
         {{0x80DD + 5, 1, 1}}},
        {"525Fh serial free", 0x525F, jo_525f, [&](CpuState* c) { c->dx = 5, b(0x80DD + 5, 1); }, {},
         {{0x80DD + 5, 1, 0}}},
        {"5271h serial state", 0x5271, jo_5271, [&](CpuState* c) { c->dx = 0x00FF, b(0x80DD + 0xFF, 0xFF); },
         {{R_DX, 0x00FF}}},
        {"5282h respawn delay", 0x5282, jo_5282, [&](CpuState* c) { c->dx = 5, c->bx = 0x00C8; }, {},
         {{0x81DD + 5, 1, 0xC8}}},
        {"5293h marked spawned", 0x5293, jo_5293, [&](CpuState* c) { c->dx = 0, b(0x82DD, 0); }, {},
         {{0x82DD, 1, 1}}},
        {"52A5h marked state", 0x52A5, jo_52a5, [&](CpuState* c) { c->dx = 3, b(0x82DD + 3, 1); }, {{R_DX, 1}}},
    };
    // The callee list is empty, so these services have to run within the listing itself. That
    // includes the two entries that jump on, 6B2Dh to 5063h and 6BDBh to 5348h, whose targets are
    // rows of the same table.
    run(en_jo_variable_services_listing(data_seg()), 0x4FAD, {}, cases);
}

// The first spawn-list number of a run past its 256 bytes is logged and
// served as asked; a number inside is not logged.
TEST_F(EnJoServicesDiff, ASpawnIndexPastItsListIsLoggedOnce) {
    // Run in a child process so that the log text can be read back and the state "already logged"
    // starts fresh. Exit code 3 means that a service was not served, 4 that the store did not land
    // where the number points.
    KtChild r = kt_run_child([&] {
        cpu->dx = 300;
        if (!serve(KT_STAGE, 0x524D)) exit(3);
        // Number 300 is stored at 80DDh + 12Ch = 8209h, which is inside the list that starts at
        // 81DDh. The store still has to happen there, as the program has no range check.
        if (var8(0x80DD + 300) != 1) exit(4);
        cpu->dx = 301;
        if (!serve(KT_STAGE, 0x5271)) exit(3);
        cpu->dx = 5;
        if (!serve(KT_STAGE, 0x5293)) exit(3);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("number 012c indexes past the 256-byte list at 80dd"), std::string::npos) << r.err;
    // 301 is 012Dh and also past the list, but it comes second, so it must leave no line in the
    // log.
    EXPECT_EQ(r.err.find("012d"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// Counter, score, query and player services.

TEST_F(EnJoServicesDiff, CounterServicesAgreeWithTheirInstructions) {
    const uint16_t D = data_seg();
    auto b = [this](uint16_t off, uint8_t v) { set8(off, v); };
    auto w = [this](uint16_t off, uint16_t v) { set16(off, v); };
    map(40, 20);
    // The query rows pass CX = 13 and DX = 40. A cell is 4 units of x wide and 16 lines high, so
    // 13 / 4 = 3 and 40 / 16 = 2 lead to this cell. Its tile and attribute differ, so a query that
    // read the wrong half of the map would be seen.
    tile(3, 2, 0x21);
    attr(3, 2, 0x25);
    // AX is first loaded with the data segment and then AL with the amount, so AH still holds the
    // segment's high byte when the service returns. The rows build their expected AX from this.
    const uint16_t dhi = (uint16_t)(D & 0xFF00);
    // The capped rows show the order of add and compare. In 4FF5h 7000 + 8000 = 15000 is cut to
    // 7999, but FFF0h + 100 wraps to 84 before the compare and 84 is stored. The magic count goes
    // from 45 + 10 = 55 to 50.
    const std::vector<Case> cases = {
        {"4FC1h 500 points", 0x4FC1, jo_4fc1, [&](CpuState* c) { c->dx = 500, w(0x29E4, 0), b(0x29E6, 0); },
         {{R_AX, 0x0000}, {R_CX, 0x03E8}, {R_DX, 0x0000}}, {{0x29E4, 2, 500}}},
        {"4FCEh one more try", 0x4FCE, jo_4fce, [&](CpuState* c) { c->dx = 1, b(0x29E3, 5); },
         {{R_AX, (uint16_t)(dhi | 1)}}, {{0x29E3, 1, 6}}},
        {"4FCEh at most 99", 0x4FCE, jo_4fce, [&](CpuState* c) { c->dx = 1, b(0x29E3, 99); },
         {{R_AX, (uint16_t)(dhi | 1)}}, {{0x29E3, 1, 99}}},
        {"4FDBh lives at most 6", 0x4FDB, jo_4fdb, [&](CpuState* c) { c->dx = 6, b(0x29E2, 3); },
         {{R_AX, (uint16_t)(dhi | 6)}}, {{0x29E2, 1, 6}}},
        {"4FE8h key of kind 3", 0x4FE8, jo_4fe8, [&](CpuState* c) { c->dx = 0x0301, b(0x29EA, 5); },
         {{R_AX, 0x0301}, {R_DX, 3}, {R_BX, 0x29EA}}, {{0x29EA, 1, 6}}},
        {"4FE8h kind 3 capped at 9", 0x4FE8, jo_4fe8, [&](CpuState* c) { c->dx = 0x0301, b(0x29EA, 9); },
         {{R_AX, 0x0301}, {R_DX, 3}, {R_BX, 0x29EA}}, {{0x29EA, 1, 9}}},
        {"4FF5h gauge capped", 0x4FF5, jo_4ff5, [&](CpuState* c) { c->dx = 8000, w(0x29EC, 7000); }, {{R_AX, D}},
         {{0x29EC, 2, 7999}}},
        {"4FF5h gauge 100 + 1600", 0x4FF5, jo_4ff5, [&](CpuState* c) { c->dx = 1600, w(0x29EC, 100); },
         {{R_AX, D}}, {{0x29EC, 2, 1700}}},
        {"4FF5h the wrap before the cap", 0x4FF5, jo_4ff5, [&](CpuState* c) { c->dx = 0xFFF0, w(0x29EC, 100); },
         {{R_AX, D}}, {{0x29EC, 2, 84}}},
        {"500Fh magic at most 50", 0x500F, jo_500f, [&](CpuState* c) { c->dx = 10, b(0x29EB, 45); },
         {{R_AX, (uint16_t)(dhi | 10)}}, {{0x29EB, 1, 50}}},
        {"501Ch weapon 2", 0x501C, jo_501c,
         [&](CpuState* c) {
             // The shot table holds nine records of 32 bytes. All are marked active first, so that
             // the zeros expected in record 0 and record 8 show that the clearing runs from the
             // first record to the last.
             c->dx = 2, b(0x2A33, 1), w(0x2A3F, 9);
             for (int n = 0; n < 9; n++) b((uint16_t)(JO_SHOT_TABLE + 32 * n), 1);
         },
         {},
         {{0x29EE, 1, 2}, {0x2A33, 1, 0}, {0x2A3F, 2, 0}, {JO_SHOT_TABLE, 1, 0}, {JO_SHOT_TABLE + 32 * 8, 1, 0}}},
        {"501Ch weapon 4 places its shot", 0x501C, jo_501c,
         [&](CpuState* c) {
             // With weapon 4 the table is cleared and then one shot is placed from the player's
             // position set here. The row expects record 1 active between the empty records 0 and
             // 2, so clearing has to come before placing.
             c->dx = 4, w(0x2A15, 100), w(0x2A17, 200);
             for (int n = 0; n < 9; n++) b((uint16_t)(JO_SHOT_TABLE + 32 * n), 1);
         },
         {},
         {{0x29EE, 1, 4}, {JO_SHOT_TABLE, 1, 0}, {JO_SHOT_TABLE + 32, 1, 1}, {JO_SHOT_TABLE + 64, 1, 0}}},
        {"5042h stage cleared, all kept", 0x5042, jo_5042, [&](CpuState*) { b(0x2A2A, 0); }, {},
         {{0x2A2A, 1, 1}}},
        // AL and DL the attribute; AH as the attribute routine leaves it.
        {"50EFh attribute", 0x50EF, jo_50ef, [&](CpuState* c) { c->cx = 13, c->dx = 40; },
         {{R_AX, 0, true}, {R_DX, 0x0025}}},
        {"50EFh above the map", 0x50EF, jo_50ef, [&](CpuState* c) { c->cx = 13, c->dx = 0x8010; },
         {{R_AX, 0x0000}, {R_DX, 0x8000}}},
        {"50FEh tile", 0x50FE, jo_50fe, [&](CpuState* c) { c->cx = 13, c->dx = 40; },
         {{R_AX, 0, true}, {R_DX, 0x0021}}},
        {"53A6h step reset", 0x53A6, jo_53a6, [&](CpuState*) { b(0x25FD, 3), b(0x25FE, 4); }, {{R_AX, D}},
         {{0x25FD, 1, 0}, {0x25FE, 1, 0}}},
    };
    // The helpers that these services call or jump to, as pairs of offset and translated routine.
    // A service that starts to use another helper needs its pair here as well.
    const std::vector<KtDiffCallee> callees = {
        {0x5AFC, jo_add_score},  {0x5B5F, jo_add_count_99}, {0x5BC2, jo_add_health}, {0x5B8E, jo_add_item},
        {0x5C18, jo_add_energy}, {0x2678, jo_clear_shots},   {0x2CA9, jo_spawn_weapon4_shot},
        {0x693C, jo_music_fade_out}, {0x3CD7, jo_map_attr_at}, {0x4336, jo_4336}, {0x2F4F, jo_push_clear},
        {0x1BDB, jo_read_input}, {0x6D40, jo_direction}};
    const std::string listing = en_jo_counter_services_listing(D);
    run(listing, 0x4FC1, callees, cases);
    // The directions: DL against the model of the direction routine.
    struct A {
        // The inputs of one direction query and the distance expected from them. Such queries have
        // their own loop because the result is looked up in a model, and only DL, DS and SI are
        // checked against fixed expectations.
        uint16_t entry;
        TranslatedFn fn;
        uint16_t cx, dx, bx, di;
        int16_t ddx, ddy;
    };
    // Columns count four times, lines once. For 52B6h, CX = 90 against the player's 100 gives 4 *
    // 10 = 40, and the player's y is taken 19h lines higher: 200 - 25 - 300 = -125. For 52D7h the
    // target is BX, DI: from (30, 10) to (20, 20) gives -40 and 10. The first row is the zero
    // distance.
    const A aims[] = {
        {0x52B6, jo_52b6, 100, 200 - 0x19, 0, 0, 0, 0},  {0x52B6, jo_52b6, 90, 200 - 0x19, 0, 0, 40, 0},
        {0x52B6, jo_52b6, 100, 300, 0, 0, 0, -125},     {0x52D7, jo_52d7, 10, 100, 10, 50, 0, -50},
        {0x52D7, jo_52d7, 10, 100, 20, 100, 40, 0},     {0x52D7, jo_52d7, 30, 10, 20, 20, -40, 10},
    };
    for (const A& a : aims) {
        SCOPED_TRACE(testing::Message() << std::hex << a.entry << " " << a.cx << "," << a.dx);
        KtDiffRoutine s = routine(listing, 0x4FC1, a.entry, a.fn);
        s.callees = callees;
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"aim", [&](CpuState* c) {
                                                   caller(c);
                                                   w(0x2A15, 100);
                                                   w(0x2A17, 200);
                                                   c->cx = a.cx, c->dx = a.dx, c->bx = a.bx, c->di = a.di;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        bool carry;
        // The model works from the signed distances, independent of how the service derived them
        // from its registers. It also reports a carry, which is not compared here.
        EXPECT_EQ(r.translation.regs.w[R_DX] & 0xFF, kt_direction_model(cpu, L, a.ddx, a.ddy, &carry));
        EXPECT_EQ(r.translation.regs.w[R_DS], CALLER_DS);
        EXPECT_EQ(r.translation.regs.w[R_SI], 0x5555);
    }
    // The input word in DX and AX.
    KtDiffRoutine s = routine(listing, 0x4FC1, 0x6CE3, jo_6ce3);
    s.callees = callees;
    KtDiffResult r = kt_diff_case(cpu, s, {"input", [&](CpuState* c) { caller(c); }});
    EXPECT_EQ(r.difference, "");
    // The value depends on the input routine, so no fixed word is expected; what is pinned is that
    // DX and AX carry the same word.
    EXPECT_EQ(r.translation.regs.w[R_DX], r.translation.regs.w[R_AX]);
    EXPECT_EQ(r.translation.regs.w[R_DS], CALLER_DS);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Camera, view and player-position services.

TEST_F(EnJoServicesDiff, CameraServicesAgreeWithTheirInstructions) {
    const uint16_t D = data_seg();
    auto b = [this](uint16_t off, uint8_t v) { set8(off, v); };
    auto w = [this](uint16_t off, uint16_t v) { set16(off, v); };
    // A camera at (40, 60), the sprite at (20, 80), no lock, no shake.
    auto view = [&](CpuState*) {
        // The pan targets 29FFh and 2A01h start at 7 and 9, away from the camera's 40 and 60, so a
        // row can tell a target that was written from one left alone. 6C23h with DX = FFFFh, for
        // example, must leave 2A01h at 9.
        w(0x29F7, 40), w(0x29F9, 60), w(0x2A07, 20), w(0x2A09, 80), w(0x29FF, 7), w(0x2A01, 9);
        b(0x2A25, 0), b(0x2A26, 0), b(0x2A27, 0), b(0x2A83, 0), b(0x29E2, 3), w(0x29EF, 1), b(0x2A29, 1);
    };
    auto rope = [&](uint16_t fx, uint16_t fy) {
        // The feet position is copied into the inner function, because the parameters of the outer
        // one are gone by the time it is called. The other names belong to the test body and
        // outlive it.
        return [&, fx, fy](CpuState* c) {
            view(c);
            // The rope variables get odd values while 2A34h is 0. A case in which nothing is
            // caught can then show that they kept them, and a caught rope that it replaced them.
            w(0x2A15, fx), w(0x2A17, fy), b(0x2A34, 0), b(0x2A37, 0x11), w(0x2A35, 0x1111), w(0x2A3C, 0x2222);
            b(0x2A3E, 9);
        };
    };
    // FFFFh in CX or DX leaves that coordinate out; for the pan service 6497h it also clears the
    // lock and takes the camera's own position as target. Placing the player at (100, 200) in
    // 511Dh gives the sprite x 100 - 40 - 4 = 56 and y 200 - 60 - 47 = 93. In 517Fh a drop of 8
    // lines stores a length of 4, and 5 columns aside store 10.
    const std::vector<Case> cases = {
        {"640Ah camera", 0x640A, jo_640a, view, {{R_AX, D}, {R_CX, 40}, {R_DX, 60}}},
        {"641Ah camera, trail cleared", 0x641A, jo_641a,
         [&](CpuState* c) {
             view(c), c->cx = 100, c->dx = 0xFFFF;
             // The trail is 48 bytes, eight records of 6. The row looks at its first word, 260Dh,
             // and its last, 263Bh, so a clear that stops short is noticed.
             fill(0x260D, 48, 0x5A);
         },
         {{R_AX, D}}, {{0x29F7, 2, 100}, {0x29F9, 2, 60}, {0x260D, 2, 0}, {0x263B, 2, 0}}},
        {"6437h sprite", 0x6437, jo_6437, view, {{R_AX, D}, {R_CX, 20}, {R_DX, 80}}},
        {"6447h sprite, DX less 20h", 0x6447, jo_6447, [&](CpuState* c) { view(c), c->cx = 0xFFFF, c->dx = 0x90; },
         {{R_AX, D}, {R_DX, 0x70}}, {{0x2A07, 2, 20}, {0x2A09, 2, 0x70}}},
        {"6447h x only", 0x6447, jo_6447, [&](CpuState* c) { view(c), c->cx = 12, c->dx = 0xFFFF; }, {{R_AX, D}},
         {{0x2A07, 2, 12}, {0x2A09, 2, 80}}},
        {"6464h world", 0x6464, jo_6464, [&](CpuState*) { w(0x2A15, 0x101), w(0x2A17, 0x202); },
         {{R_AX, D}, {R_CX, 0x101}, {R_DX, 0x202}}},
        {"510Bh world x, falling", 0x510B, jo_510b, [&](CpuState* c) { c->cx = 77, w(0x2A11, 0x8000); },
         {{R_AX, D}}, {{0x2A15, 2, 77}, {0x2A11, 2, 0x8006}}},
        {"511Dh placed", 0x511D, jo_511d, [&](CpuState* c) { view(c), c->cx = 100, c->dx = 200; },
         {{R_AX, D}, {R_CX, 100 - 40 - 4}, {R_DX, 200 - 60 - 0x2F}},
         {{0x2A15, 2, 100}, {0x2A17, 2, 200}, {0x2A07, 2, 56}, {0x2A09, 2, 93}}},
        {"6497h pan with both FFFFh", 0x6497, jo_6497,
         [&](CpuState* c) { view(c), b(0x2A26, 1), b(0x2A27, 1), c->cx = c->dx = 0xFFFF; }, {{R_AX, 60}},
         {{0x2A26, 1, 0}, {0x2A27, 1, 0}, {0x29FF, 2, 40}, {0x2A01, 2, 60}}},
        {"6497h pan to x 30", 0x6497, jo_6497, [&](CpuState* c) { view(c), c->cx = 30, c->dx = 0xFFFF; },
         {{R_AX, 30}}, {{0x2A26, 1, 1}, {0x2A27, 1, 0}, {0x29FF, 2, 30}, {0x2A01, 2, 60}}},
        {"6C23h lock x at the camera", 0x6C23, jo_6c23,
         [&](CpuState* c) { view(c), b(0x2A27, 2), c->cx = 1, c->dx = 0xFFFF; }, {{R_AX, 40}},
         {{0x2A26, 1, 1}, {0x29FF, 2, 40}, {0x2A27, 1, 2}, {0x2A01, 2, 9}, {0x29F7, 2, 40}}},
        {"6C23h both", 0x6C23, jo_6c23, [&](CpuState* c) { view(c), c->cx = 1, c->dx = 1; }, {{R_AX, 60}},
         {{0x2A26, 1, 1}, {0x2A27, 1, 1}, {0x29FF, 2, 40}, {0x2A01, 2, 60}}},
        {"6B71h view offset", 0x6B71, jo_6b71, [&](CpuState* c) { c->cx = 2, c->dx = 0xFFFE; }, {{R_AX, D}},
         {{0x29FB, 2, 2}, {0x29FD, 2, 0xFFFE}}},
        {"52ECh shake", 0x52EC, jo_52ec, [&](CpuState* c) { c->dx = 6; }, {{R_AX, D}}, {{0x2A83, 1, 6}}},
        {"6501h restart view, all kept", 0x6501, jo_6501,
         [&](CpuState* c) {
             // The two locks get different values, as do CX, DX, BX and DI below, so that a pair
             // copied in the wrong order into the restart variables would show.
             view(c), b(0x2A26, 1), b(0x2A27, 2), w(0x29EF, 0xFFFF);
             c->cx = 11, c->dx = 22, c->bx = 33, c->di = 44;
         },
         {},
         {{0x2A22, 1, 2}, {0x2A21, 1, 1}, {0x2A03, 2, 7}, {0x2A05, 2, 9}, {0x2A19, 2, 33}, {0x2A1B, 2, 44},
          {0x2A1D, 2, 11}, {0x2A1F, 2, 22}, {0x2A23, 2, 0xFFFF}, {0x2A28, 1, 1}}},
        // The shift with the camera's own values changes nothing.
        {"6C94h shift by the camera itself", 0x6C94, jo_6c94,
         [&](CpuState* c) {
             view(c), c->cx = 40, c->dx = 60;
             w(JO_OBJECT_TABLE + 42, 100), w(JO_OBJECT_TABLE + 24 * 128 + 46, 150), w(0x260D, 5), w(0x733D + 20, 6);
         },
         {}, {{JO_OBJECT_TABLE + 42, 2, 100}, {JO_OBJECT_TABLE + 24 * 128 + 46, 2, 150}, {0x260D, 2, 5},
              {0x733D + 20, 2, 6}}},
        {"6C94h shift by (-8, +4)", 0x6C94, jo_6c94,
         [&](CpuState* c) {
             // The shift is the old camera less the values passed: 40 - 48 = -8 and 60 - 56 = +4.
             // So x goes from 100 to 92 and y from 150 to 154.
             view(c), c->cx = 48, c->dx = 56;
             // The y values are placed in the last object (record 24), the last trail entry (7)
             // and the last shot (8), so that a loop one record too short fails the row.
             w(JO_OBJECT_TABLE + 42, 100), w(JO_OBJECT_TABLE + 24 * 128 + 46, 150), w(0x260D + 7 * 6 + 2, 5);
             w(0x733D + 8 * 32 + 24, 6);
         },
         {}, {{JO_OBJECT_TABLE + 42, 2, 92}, {JO_OBJECT_TABLE + 24 * 128 + 46, 2, 154}, {0x260D + 7 * 6 + 2, 2, 9},
              {0x733D + 8 * 32 + 24, 2, 10}}},
        // The rope: hung from above 3 columns aside, 7 and 8 lines of room;
        // swung from 5 columns left and right of the feet.
        {"517Fh 3 aside, 7 lines: nothing", 0x517F, jo_517f,
         [&](CpuState* c) { rope(100, 200)(c), c->cx = 103, c->dx = 200 - 0x1C - 7; }, {},
         {{0x2A34, 1, 0}, {0x2A37, 1, 0x11}, {0x2A35, 2, 0x1111}}},
        {"517Fh 3 aside, 8 lines: straight down", 0x517F, jo_517f,
         [&](CpuState* c) { rope(100, 200)(c), c->cx = 97, c->dx = 200 - 0x1C - 8; }, {},
         {{0x2A34, 1, 1}, {0x2A37, 1, 0x80}, {0x2A35, 2, 4}, {0x2A3C, 2, 0}, {0x2A3E, 1, 0}, {0x2A38, 2, 97},
          {0x2A3A, 2, 200 - 0x1C - 8}}},
        {"517Fh above the pivot: nothing", 0x517F, jo_517f,
         [&](CpuState* c) { rope(100, 200)(c), c->cx = 100, c->dx = 190; }, {}, {{0x2A34, 1, 0}}},
        {"517Fh pivot 5 left of the feet", 0x517F, jo_517f,
         [&](CpuState* c) { rope(100, 200)(c), c->cx = 95, c->dx = 120; }, {},
         {{0x2A34, 1, 1}, {0x2A37, 1, 0x40}, {0x2A3C, 2, 5}, {0x2A35, 2, 10}, {0x2A3E, 1, 0}}},
        {"517Fh pivot 5 right of the feet", 0x517F, jo_517f,
         [&](CpuState* c) { rope(100, 200)(c), c->cx = 105, c->dx = 120; }, {},
         {{0x2A34, 1, 1}, {0x2A37, 1, 0xC0}, {0x2A3C, 2, 0xFFFB}, {0x2A35, 2, 10}}},
        // The camera step (DS the data segment, as the frame loop calls it).
        {"53D0h x towards a target on the left", 0x53D0, jo_53d0,
         [&](CpuState* c) { view(c), c->ds = D, b(0x2A26, 1), w(0x29FF, 30); }, {{R_AX, 30}},
         {{0x29F7, 2, 39}, {0x2A07, 2, 21}}},
        {"53D0h x to the right, y down", 0x53D0, jo_53d0,
         [&](CpuState* c) { view(c), c->ds = D, b(0x2A26, 1), w(0x29FF, 50), b(0x2A27, 1), w(0x2A01, 70); },
         {{R_AX, 70}}, {{0x29F7, 2, 41}, {0x2A07, 2, 19}, {0x29F9, 2, 61}, {0x2A09, 2, 79}, {0x29E2, 1, 3}}},
        {"53D0h y up", 0x53D0, jo_53d0,
         [&](CpuState* c) { view(c), c->ds = D, b(0x2A27, 1), w(0x2A01, 50); }, {{R_AX, 50}},
         {{0x29F9, 2, 59}, {0x2A09, 2, 81}}},
        {"53D0h pushed off the top", 0x53D0, jo_53d0,
         [&](CpuState* c) { view(c), c->ds = D, b(0x2A27, 1), w(0x2A01, 70), w(0x2A09, 0); }, {{R_AX, 70}},
         {{0x2A09, 2, 0xFFFF}, {0x29E2, 1, 0}}},
        {"53D0h target reached", 0x53D0, jo_53d0,
         [&](CpuState* c) { view(c), c->ds = D, b(0x2A26, 1), w(0x29FF, 40); }, {{R_AX, 40}},
         {{0x29F7, 2, 40}, {0x2A07, 2, 20}}, RT_ZF | RT_PF},
        {"53D0h held: no pan, the shake counts", 0x53D0, jo_53d0,
         [&](CpuState* c) {
             // With 2A25h set the camera stays at 40 in spite of its target 30, but the shake
             // still runs. The count goes from 3 to 2, and the new count picks the word at 29B6h +
             // 2 * 2, whose value FFFDh becomes the view's y offset.
             view(c), c->ds = D, b(0x2A25, 1), b(0x2A26, 1), w(0x29FF, 30), b(0x2A83, 3), w(0x29B6 + 4, 0xFFFD);
         },
         {{R_AX, 0xFFFD}, {R_SI, 0x29B6 + 4}}, {{0x29F7, 2, 40}, {0x2A83, 1, 2}, {0x29FD, 2, 0xFFFD}}},
    };
    const std::string listing = en_jo_camera_services_listing(D);
    run(listing, 0x4405, {{0x2C06, jo_clear_trail}}, cases);

    // Ten steps bring the camera to a target 10 columns left and move the
    // sprite ten to the right; further steps change nothing.
    view(cpu);
    // These calls do not pass through caller(), so DS has to be set here; the step reads its
    // variables through it, as the frame loop's call provides.
    cpu->ds = D;
    set8(0x2A26, 1);
    set16(0x29FF, 30);
    // Four calls more than the ten that are needed. They show that the step stops at the target
    // without passing it, and that the lock stays set afterwards.
    for (int i = 0; i < 14; i++) ASSERT_TRUE(kt_near_call(*cpu, jo_53d0));
    EXPECT_EQ(var16(0x29F7), 30);
    EXPECT_EQ(var16(0x2A07), 30);
    EXPECT_EQ(var8(0x2A26), 1);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Door-list and map-editing services, on a map of 40 x 20 cells.

struct EnJoMapServicesDiff : EnJoServicesDiff {
    // An image is 4 bytes of header, 800 tile bytes and then 800 attribute bytes; the saved copy
    // lies 7804h further on. The tile of cell (39, 19) is at 4 + 19 * 40 + 39 = 803 and its
    // attribute at 1603. The 40 and 800 go with map(40, 20) and must change with it.
    uint32_t cell(uint16_t col, uint16_t row, bool attr, bool saved = false) const {
        return kt_lin(map_seg(), (uint16_t)((saved ? 0x7804 : 0) + 4 + (attr ? 800 : 0) + row * 40 + col));
    }
    uint8_t at(uint16_t col, uint16_t row, bool attr, bool saved = false) { return kt_peek8(*cpu, cell(col, row, attr, saved)); }
    // Every cell of both images numbered (tile = column + row, attribute
    // 10h), the door list empty.
    void world(CpuState*) {
        map(40, 20);
        for (uint16_t r = 0; r < 20; r++)
            for (uint16_t c = 0; c < 40; c++)
                for (int saved = 0; saved < 2; saved++) {
                    // Tile numbers are at most 39 + 19 = 58, so they fit a byte and stay clear of
                    // the 80h and up used by the pasted image. They repeat along diagonals, (1, 2)
                    // and (2, 1) both being 3, so a check that must tell such cells apart needs
                    // another value.
                    kt_poke8(*cpu, cell(c, r, false, saved), (uint8_t)(c + r));
                    kt_poke8(*cpu, cell(c, r, true, saved), 0x10);
                }
        // FFFFh in the column word ends the door list, here at its first record. world() has to
        // come before door(), or it would overwrite record 0.
        set16(JO_DOOR_LIST, 0xFFFF);
    }
    // A record is 6 bytes: column word, row word, a byte that is 1 while the door is locked, and
    // the kind. No end mark is written, so whoever builds a list has to place FFFFh behind the
    // last door.
    void door(int n, uint16_t col, uint16_t row, uint8_t active, uint8_t kind) {
        uint16_t d = (uint16_t)(JO_DOOR_LIST + 6 * n);
        set16(d, col), set16((uint16_t)(d + 2), row), set8((uint16_t)(d + 4), active), set8((uint16_t)(d + 5), kind);
    }
};

// The map-edit mends in the English build: a cell outside the map and a
// door list of 63 locked doors are logged (once a run each, so before the
// table below meets them), and served as the game does.
TEST_F(EnJoMapServicesDiff, OutsideTheMapAndAFullDoorListAreLogged) {
    KtChild r = kt_run_child([&] {
        world(cpu);
        cpu->cx = 45, cpu->dx = 2, cpu->bx = 0x0101;
        if (!serve(KT_STORY, 0x67BD)) exit(3);
        // Doors 0 to 62 are all locked, so there is no opened one to reuse, and the end mark
        // stands at record 63. The new door must be refused with that mark still in place; exit
        // code 4 tells that it was overwritten.
        for (int n = 0; n < 63; n++) door(n, 0, 0, 1, 0);
        set16(JO_DOOR_LIST + 6 * 63, 0xFFFF);
        cpu->cx = 7, cpu->dx = 9, cpu->bx = 2;
        if (!serve(KT_STORY, 0x6526)) exit(3);
        if (var16(JO_DOOR_LIST + 6 * 63) != 0xFFFF) exit(4);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("the cell of 1x1 cells at column 45, row 2 leaves the 40x20 map"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("door of kind 2 at column 7, row 9 not added"), std::string::npos) << r.err;
}

TEST_F(EnJoMapServicesDiff, MapServicesAgreeWithTheirInstructions) {
    const uint16_t D = data_seg();
    auto w = [this](uint16_t off, uint16_t v) { set16(off, v); };
    const uint16_t own = (uint16_t)(S + 0x100);  // the story overlay's data
    // A source image of 10 x 6 cells at own:0200h: tiles 80h + n, attributes 40h + n.
    auto source = [&](CpuState* c) {
        // The source image has the same 4-byte header space as the map, so the tiles of its 60
        // cells start at 0204h and the attributes 60 bytes later. The high halves 80h and 40h keep
        // the two planes apart in the results.
        for (int i = 0; i < 60; i++) {
            kt_poke8(*cpu, kt_lin(own, (uint16_t)(0x204 + i)), (uint8_t)(0x80 + i));
            kt_poke8(*cpu, kt_lin(own, (uint16_t)(0x204 + 60 + i)), (uint8_t)(0x40 + i));
        }
        // W 10, height 6, from (2, 1), 3 x 2 cells, to (30, 15), image at 0200h.
        const uint16_t block[] = {10, 6, 2, 1, 0x0203, 30, 15, 0x0200};
        // The parameter block is eight words read through DS:SI. In the size word 0203h the low
        // byte is the 3 columns and the high byte the 2 rows.
        for (int i = 0; i < 8; i++) kt_poke16(*cpu, kt_lin(own, (uint16_t)(0x100 + 2 * i)), block[i]);
        c->ds = own, c->si = 0x100;
    };
    // Makes the check for the pasted rows. `saved` tells whether the second copy of the map must
    // hold the pasted tiles too or still its own numbers.
    auto pasted = [&](bool saved) {
        return [&, saved] {
            for (int r = 0; r < 2; r++)
                for (int col = 0; col < 3; col++) {
                    // The index in the 10-wide source. The first cell, (2, 1), is number 12, so
                    // tile 8Ch and attribute 4Ch must arrive at cell (30, 15).
                    int n = (1 + r) * 10 + 2 + col;
                    EXPECT_EQ(at((uint16_t)(30 + col), (uint16_t)(15 + r), false), 0x80 + n);
                    EXPECT_EQ(at((uint16_t)(30 + col), (uint16_t)(15 + r), true), 0x40 + n);
                    EXPECT_EQ(at((uint16_t)(30 + col), (uint16_t)(15 + r), false, true),
                              saved ? 0x80 + n : 30 + col + 15 + r);
                }
            // The cells directly to the right of the block and below it keep their own numbers,
            // which catches a copy one column or one row too large.
            EXPECT_EQ(at(33, 15, false), 33 + 15);
            EXPECT_EQ(at(30, 17, false), 30 + 17);
        };
    };
    // Registers not listed must come back even from the services that copy blocks with SI, DI and
    // CX. The layout of the result is checked in each row's `after`, mostly by one cell inside the
    // block and one just outside it.
    const std::vector<Case> cases = {
        {"6526h on an empty list", 0x6526, jo_6526,
         [&](CpuState* c) { world(c), c->cx = 5, c->dx = 3, c->bx = 0x0102; }, {},
         {{JO_DOOR_LIST, 2, 5}, {JO_DOOR_LIST + 2, 2, 3}, {JO_DOOR_LIST + 4, 1, 1}, {JO_DOOR_LIST + 5, 1, 2},
          {JO_DOOR_LIST + 6, 2, 0xFFFF}, {JO_DOOR_LIST + 8, 2, 0xFFFF}},
         -1,
         [&] {
             // A locked door puts attribute 15h on three cells downwards from its row, here 3, 4
             // and 5. Row 6 and the saved copy keep 10h.
             for (uint16_t r : {3, 4, 5}) EXPECT_EQ(at(5, r, true), 0x15) << r;
             EXPECT_EQ(at(5, 6, true), 0x10);
             EXPECT_EQ(at(5, 3, true, true), 0x10);
         }},
        {"6526h reuses an opened door", 0x6526, jo_6526,
         [&](CpuState* c) {
             // Door 1 is not locked, so its record is taken over and the list does not grow; 1234h
             // behind the end mark shows that nothing was written there. The row also expects 15h
             // at door 0, whose cell held 10h, because the attributes of the whole list are set
             // again and not just the new door's.
             world(c), door(0, 1, 1, 1, 0), door(1, 2, 2, 0, 3), w(JO_DOOR_LIST + 12, 0xFFFF);
             w(JO_DOOR_LIST + 14, 0x1234), c->cx = 7, c->dx = 9, c->bx = 0x0001;
         },
         {},
         {{JO_DOOR_LIST + 6, 2, 7}, {JO_DOOR_LIST + 8, 2, 9}, {JO_DOOR_LIST + 10, 1, 1}, {JO_DOOR_LIST + 11, 1, 1},
          {JO_DOOR_LIST + 12, 2, 0xFFFF}, {JO_DOOR_LIST + 14, 2, 0x1234}},
         -1, [&] { EXPECT_EQ(at(7, 11, true), 0x15); EXPECT_EQ(at(1, 1, true), 0x15); }},
        {"6526h 63 locked doors", 0x6526, jo_6526,
         [&](CpuState* c) {
             world(c);
             for (int n = 0; n < 63; n++) door(n, 0, 0, 1, 0);
             w(JO_DOOR_LIST + 6 * 63, 0xFFFF), c->cx = 7, c->dx = 9;
         },
         {}, {{JO_DOOR_LIST + 6 * 62, 2, 0}, {JO_DOOR_LIST + 6 * 63, 2, 0xFFFF}}},
        {"6576h an empty source list", 0x6576, jo_6576,
         [&](CpuState* c) {
             // A new list replaces the old one: the door set here disappears from the list, and
             // since it is gone before the attributes are set, its cell stays 10h.
             world(c), door(0, 1, 1, 1, 0), c->ds = own, c->si = 0x300;
             kt_poke16(*cpu, kt_lin(own, 0x300), 0xFFFF);
         },
         {{R_AX, 0, true}, {R_CX, 0x40}, {R_DI, JO_DOOR_LIST}}, {{JO_DOOR_LIST, 2, 0xFFFF}}, -1,
         [&] { EXPECT_EQ(at(1, 1, true), 0x10); }},
        {"6576h two doors", 0x6576, jo_6576,
         [&](CpuState* c) {
             world(c), c->ds = own, c->si = 0x300;
             // Three words per door. The kind is the low byte of the third word; the active byte
             // becomes 1 whatever the high byte holds, as the second door's 0002h shows. CX counts
             // down from 40h, so two doors leave 3Eh, and SI stops on the end mark at 300h + 12.
             const uint16_t list[] = {4, 2, 0x0103, 6, 7, 0x0002, 0xFFFF};
             for (int i = 0; i < 7; i++) kt_poke16(*cpu, kt_lin(own, (uint16_t)(0x300 + 2 * i)), list[i]);
         },
         {{R_AX, 0x0002}, {R_CX, 0x3E}, {R_SI, 0x30C}, {R_DI, JO_DOOR_LIST + 12}},
         {{JO_DOOR_LIST, 2, 4}, {JO_DOOR_LIST + 2, 2, 2}, {JO_DOOR_LIST + 4, 1, 1}, {JO_DOOR_LIST + 5, 1, 3},
          {JO_DOOR_LIST + 6, 2, 6}, {JO_DOOR_LIST + 10, 1, 1}, {JO_DOOR_LIST + 11, 1, 2},
          {JO_DOOR_LIST + 12, 2, 0xFFFF}},
         -1, [&] { EXPECT_EQ(at(4, 4, true), 0x15); EXPECT_EQ(at(6, 9, true), 0x15); EXPECT_EQ(at(6, 10, true), 0x10); }},
        {"662Ch a block in the map only", 0x662C, jo_662c,
         [&](CpuState* c) { world(c), c->cx = 1, c->dx = 2, c->di = 20, c->si = 10, c->bx = 0x0302; }, {}, {}, -1,
         [&] {
             // BX = 0302h is 3 rows of 2 columns, from (1, 2) to (20, 10). The far corner (21, 12)
             // therefore holds the number of cell (2, 4), which is 6.
             EXPECT_EQ(at(20, 10, false), 1 + 2); EXPECT_EQ(at(21, 12, false), 2 + 4);
             EXPECT_EQ(at(22, 10, false), 22 + 10); EXPECT_EQ(at(20, 13, false), 20 + 13);
             EXPECT_EQ(at(20, 10, false, true), 20 + 10);
         }},
        {"6686h a block in both", 0x6686, jo_6686,
         [&](CpuState* c) { world(c), c->cx = 1, c->dx = 2, c->di = 20, c->si = 10, c->bx = 0x0302; }, {}, {}, -1,
         [&] {
             EXPECT_EQ(at(21, 12, false), 2 + 4); EXPECT_EQ(at(21, 12, false, true), 2 + 4);
             EXPECT_EQ(at(22, 10, false, true), 22 + 10);
         }},
        {"66CCh a pasted block in the map only", 0x66CC, jo_66cc,
         [&](CpuState* c) { world(c), source(c); }, {}, {}, -1, pasted(false)},
        {"6741h a pasted block in both", 0x6741, jo_6741, [&](CpuState* c) { world(c), source(c); }, {}, {}, -1,
         pasted(true)},
        {"67BDh one cell", 0x67BD, jo_67bd, [&](CpuState* c) { world(c), c->cx = 39, c->dx = 19, c->bx = 0x25F0; },
         {}, {}, -1,
         [&] {
             // The last cell of the map, where an error in the row or column step would leave the
             // image. BH is the attribute and BL the tile.
             EXPECT_EQ(at(39, 19, false), 0xF0); EXPECT_EQ(at(39, 19, true), 0x25);
             EXPECT_EQ(at(39, 19, false, true), 39 + 19);
         }},
        // The row copy: BL = 0 copies nothing but steps BH times; BH = 0 is
        // 256 rows.
        {"666Dh BL = 0", 0x666D, jo_666d,
         [&](CpuState* c) {
             // The destination 4 + 100 is column 20 of row 2, as 2 * 40 + 20 = 100. That cell must
             // keep its 22, since a width of 0 moves no bytes. SI and DI are not listed in the
             // row, so they too must come back after the three steps.
             world(c), c->ds = c->es = map_seg(), c->si = 4, c->di = 4 + 100, c->bx = 0x0300, c->ax = 40, c->bp = 40;
         },
         {{R_CX, 0}}, {}, -1, [&] { EXPECT_EQ(at(20, 2, false), 20 + 2); }},
        {"666Dh BH = 0", 0x666D, jo_666d,
         [&](CpuState* c) {
             // A row count of 0 wraps when it is counted down, which gives 256 rounds. With width
             // 1 and steps of 1 these are 256 bytes in a row, so the last one copied is FFh - 255
             // = 0 and the byte behind it keeps the map's own number.
             world(c), c->ds = own, c->es = map_seg(), c->si = 0, c->di = 4, c->bx = 0x0001, c->ax = 1, c->bp = 1;
             for (int i = 0; i < 256; i++) kt_poke8(*cpu, kt_lin(own, (uint16_t)i), (uint8_t)(0xFF - i));
         },
         {{R_CX, 0}}, {}, -1,
         [&] {
             EXPECT_EQ(kt_peek8(*cpu, kt_lin(map_seg(), 4)), 0xFF);
             EXPECT_EQ(kt_peek8(*cpu, kt_lin(map_seg(), 4 + 255)), 0x00);
             EXPECT_EQ(kt_peek8(*cpu, kt_lin(map_seg(), 4 + 256)), (uint8_t)(16 + 6));
         }},
    };
    (void)D;
    run(en_jo_map_services_listing(data_seg(), map_seg()), 0x6526, {}, cases);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Frame, object-table, sprite and decoder-call services.

// The object-table clear, the slot sprite and the decoder call (the frame
// runners' bytes stand in the listing; their runs follow).
TEST_F(EnJoServicesDiff, FrameServicesAgreeWithTheirInstructions) {
    const uint16_t D = data_seg();
    // Slot 2's index file at DS:3480h, its picture file at 4000h:0010h.
    auto slot = [this](uint8_t sprite, uint16_t paragraphs, uint16_t bytes) {
        // The parameters are captured by value because the function is called later, from within
        // run(), when the call that made it has long returned.
        return [this, sprite, paragraphs, bytes](CpuState* c) {
            set16(JO_SLOT_TABLES + 4, 0x3480), set16(JO_SLOT_SHEETS + 8, 0x0010), set16(JO_SLOT_SHEETS + 10, 0x4000);
            // An index entry is 12 bytes, behind 8 bytes at the front of the file. Sprite 3 is at
            // 3480h + 8 + 36 = 34ACh and holds the distance to its second part in paragraphs and
            // then the offset in bytes.
            uint16_t e = (uint16_t)(0x3480 + 8 + 12 * sprite);
            set16(e, paragraphs), set16((uint16_t)(e + 2), bytes);
            c->bx = (uint16_t)(2 << 8 | sprite), c->ds = S;
            kt_jo_calls.clear();
        };
    };
    // Checks the registers handed to the graphics program. For sprite 3 the offset is 10h + 456h +
    // 40h = 4A6h, used for both pointers; ES is the file's segment 4000h and DS lies 123h
    // paragraphs above it. BX, CX and DX have to arrive as the overlay passed them.
    auto drawn = [this](uint8_t sprite, uint16_t paragraphs, uint16_t bytes) {
        return [this, sprite, paragraphs, bytes] {
            std::vector<KtJoCall> g = kt_jo_calls_of(kt_jo_grp_names[0]);
            ASSERT_FALSE(g.empty());
            // Both runs record their calls, the listing's first, so the last entry is the one made
            // by the translation.
            const KtJoCall& k = g.back();
            uint16_t off = (uint16_t)(0x0010 + bytes + 0x40);
            EXPECT_EQ(k.regs.ax, kt_jo_grp(0, 17));
            EXPECT_EQ((std::vector<uint16_t>{k.regs.es, k.regs.di, k.regs.ds, k.regs.si, k.regs.bx, k.regs.cx,
                                             k.regs.dx}),
                      (std::vector<uint16_t>{0x4000, off, (uint16_t)(0x4000 + paragraphs), off,
                                             (uint16_t)(2 << 8 | sprite), 0x3333, 0x4444}));
        };
    };
    const std::vector<Case> cases = {
        {"6873h the object table cleared", 0x6873, jo_6873,
         [this](CpuState*) {
             // The fill covers the table's 3200 bytes and 2 more on either side. The row then
             // expects zeros from the first word to the one at 80DBh, and 5Ah still at the byte
             // before the table and at 80DDh, where the serial list starts.
             fill(JO_OBJECT_TABLE - 2, 1600 * 2 + 4, 0x5A);
         },
         {}, {{JO_OBJECT_TABLE - 1, 1, 0x5A}, {JO_OBJECT_TABLE, 2, 0}, {0x80DB, 2, 0}, {0x80DD, 1, 0x5A}},
         RT_ZF | RT_PF},
        {"6C49h sprite 3 of slot 2", 0x6C49, jo_6c49, slot(3, 0x0123, 0x0456), {}, {}, -1,
         drawn(3, 0x0123, 0x0456)},
        {"6C49h sprite 0: the entry at offset 8", 0x6C49, jo_6c49, slot(0, 0x0200, 0x0002), {}, {}, -1,
         drawn(0, 0x0200, 0x0002)},
    };
    const std::string listing = en_jo_frame_services_listing(D, (uint16_t)(L + JO_SEG_DRIVER_AREA));
    run(listing, 0x6873, {{0x0E6C, jo_grp_call}}, cases);

    // The decoder call: AX = CX for the program at driver area:0; AX, DX
    // and the flags come back as it leaves them, the overlay's other
    // registers as passed.
    kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_decoder_file());
    // Stands in for the decoder at offset 0 of the driver area. It returns far, as it is called
    // far, and leaves recognizable values in AX and DX that the service must hand on without
    // restoring them.
    kt_jo_answer(0, [](CpuState* c) {
        c->dx = 0x0DDD;
        c->ax = 0x0AAA;
        c->flags |= RT_CF;
        kt_jo_retf(c);
    });
    KtDiffRoutine s = routine(listing, 0x6873, 0x6CCD, jo_6ccd);
    KtRegs before{};
    KtDiffResult r = kt_diff_case(cpu, s, {"decoder", [&](CpuState* c) {
                                               caller(c);
                                               c->ds = S, c->cx = 0x0F00;
                                               kt_jo_calls.clear();
                                               before = kt_regs(*c);
                                           }});
    EXPECT_EQ(r.difference, "");
    std::vector<KtJoCall> d = calls_at(0);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back().regs.ax, 0x0F00);
    EXPECT_EQ(d.back().regs.ds, S);
    KtRegs after = r.translation.regs;
    EXPECT_EQ(after.w[R_AX], 0x0AAA);
    EXPECT_EQ(after.w[R_DX], 0x0DDD);
    EXPECT_TRUE(after.w[R_FLAGS] & RT_CF);
    // AX and DX have been checked, so their entry values are put back and the one comparison below
    // covers the other registers.
    after.w[R_AX] = before.w[R_AX], after.w[R_DX] = before.w[R_DX];
    EXPECT_EQ(kt_jo_changed(before, after), "");
    // The service makes its far call through this pair of words in the code segment, offset first
    // and then segment. Both must name the start of the driver area after the call.
    EXPECT_EQ(cs16(JO_FAR_TARGET), 0);
    EXPECT_EQ(cs16(JO_FAR_TARGET + 2), (uint16_t)(L + JO_SEG_DRIVER_AREA));
}

// The frame runners 6AB2h, 6ACAh and 6ADCh: every register kept, DS = the
// data segment for their routines, called in order: the map save (seen in
// the map area's second copy), the restart point (its driver service 8),
// the stage overlay's tick, the player's world position, and the screen
// update, which waits for a vertical sync (the program's handler, in both
// runs) and ends with the story event and the page shown (service 2).
TEST_F(EnJoServicesDiff, FrameRunnersAgreeWithTheirInstructions) {
    ASSERT_TRUE(call(jo_install_vsync));
    const uint16_t M = (uint16_t)(L + JO_SEG_MAP);
    // Marks for steps that are recognized by their effect and not by a call's offset. They share
    // one list with offsets, so they have to be values that no recorded routine has.
    enum : uint16_t { SAVED = 1, UPDATE = 2 };
    // The steps seen in the translated run (the second half of both runs'
    // calls).
    // The stage overlay's tick notes whether the map was saved before it.
    static std::vector<bool> saved_at_tick;
    // The vector is static, which lets the answer function below use it without capturing it, but
    // it also outlives the test body and so has to be emptied before use.
    saved_at_tick.clear();
    kt_jo_answer(kt_jo_enemy(2), [M](CpuState* c) {
        // 41h is the byte placed in the working map. Finding it in the saved copy at this moment
        // proves that the map was saved before the overlay's tick and not after it.
        saved_at_tick.push_back(kt_peek8(*c, kt_lin(M, 0x7804)) == 0x41);
        kt_jo_retf(c);
    });
    // Rebuilds the order of steps from what can be observed: first the saved map, then the
    // recorded calls up to the first driver service 9, which belongs to the screen update, and
    // last the update itself. SAVED is put first by construction; its place before the tick rests
    // on the note taken there.
    auto steps = [this, M] {
        std::vector<uint16_t> seen;
        if (kt_peek8(*cpu, kt_lin(M, 0x7804)) == 0x41 && (saved_at_tick.empty() || saved_at_tick.back()))
            seen.push_back(SAVED);
        saved_at_tick.clear();
        // The two runs make the same number of calls, so the second half belongs to the
        // translation. This holds because the case's setup clears the record before they start.
        const std::vector<KtJoCall> all(kt_jo_calls.begin() + (long)(kt_jo_calls.size() / 2), kt_jo_calls.end());
        size_t n = all.size(), k = 0;
        for (; k < n && all[k].off != kt_jo_grp(0, 9); k++) {
            if (all[k].off == 0x63FC) continue;  // the dispatcher
            seen.push_back(all[k].off);
            EXPECT_EQ(all[k].regs.ds, data_seg()) << std::hex << all[k].off;
        }
        // The update counts if at least three calls remain and the last two are the story event
        // and driver service 2. An update that ends early or in another order leaves UPDATE out,
        // and the comparison fails.
        if (k < n && n - k >= 3 && all[n - 1].off == kt_jo_grp(0, 2) && all[n - 2].off == KT_JO_STORY_EVENT)
            seen.push_back(UPDATE);
        return seen;
    };
    struct Runner {
        uint16_t entry;
        TranslatedFn fn;
        std::vector<uint16_t> steps;
    } runners[] = {
        {0x6AB2, jo_6ab2, {SAVED, kt_jo_grp(0, 8), kt_jo_enemy(2), UPDATE}},
        {0x6ACA, jo_6aca, {UPDATE}},
        {0x6ADC, jo_6adc, {SAVED, kt_jo_enemy(2), UPDATE}},
    };
    std::vector<Case> cases;
    for (const Runner& f : runners) {
        char name[8];
        snprintf(name, sizeof name, "%04Xh", f.entry);
        const std::vector<uint16_t> want = f.steps;
        // The world position from the view only in 6ACAh (6AB2h's restart
        // point places the player itself).
        std::vector<Mem> mem;
        // The world position is derived from the view as 10 + 1 + 4 = 15 and 20 + 2 + 47 = 69, the
        // reverse of what 511Dh does. For 6ADCh the zeros set beforehand must remain, as it does
        // not take that step.
        if (f.entry == 0x6ACA) mem = {{JO_PLAYER_X, 2, 15}, {JO_PLAYER_Y, 2, 69}};
        if (f.entry == 0x6ADC) mem = {{JO_PLAYER_X, 2, 0}, {JO_PLAYER_Y, 2, 0}};
        // The row keeps a bare pointer to its name, while the buffer ends with this pass of the
        // loop, hence the copy on the heap. `want` is likewise captured by value.
        cases.push_back(Case{strdup(name), f.entry, f.fn,
                             [this, M](CpuState* c) {
                                 set({W(JO_PLAYER_VIEW_X, 10), W(JO_PLAYER_VIEW_Y, 20), W(JO_CAMERA, 1),
                                      W(JO_CAMERA + 2, 2), W(JO_PLAYER_X, 0), W(JO_PLAYER_Y, 0)});
                                 kt_poke8(*cpu, kt_lin(M, 0), 0x41);
                                 // C3h differs from the working map's 41h, so 41h found here later
                                 // can come only from the map save of this case.
                                 kt_poke8(*cpu, kt_lin(M, 0x7804), 0xC3);
                                 kt_jo_calls.clear();
                                 // The entry flags of caller() have interrupts off. The wait would
                                 // then not end, because the handler that counts the vertical
                                 // syncs could not run.
                                 c->flags |= RT_IF;  // the screen update waits for a vertical sync
                             },
                             {},
                             mem,
                             -1,
                             [this, M, want, steps] {
                                 EXPECT_EQ(steps(), want);
                                 EXPECT_EQ(kt_peek8(*cpu, kt_lin(M, 0)), 0x41);  // the working map kept
                             }});
    }
    const std::string listing =
        en_jo_frame_services_listing(data_seg(), (uint16_t)(L + JO_SEG_DRIVER_AREA));
    run(listing, 0x6873,
        {{0x5C4C, jo_save_map}, {0x3B81, jo_apply_restart_point}, {0x4F24, jo_enemy_tick},
         {0x2785, jo_sync_player_position}, {0x0276, jo_screen_update}},
        cases);
    // The names may be freed only after run(), which prints them in its trace messages.
    for (const Case& k : cases) free((void*)k.name);
    call(jo_remove_vsync);
}

}  // namespace

}  // namespace en_jo_services_diff_test
