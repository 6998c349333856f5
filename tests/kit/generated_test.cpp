// The generated differential check (tests/support/kt_generated.h) on a
// small program of its own: its entries run from drawn states against their
// listing, each also with a fault the check must find.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/log.h"
#include "runtime/core/insn.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_generated.h"

namespace generated_test {

namespace {

std::string gen_listing() {
    return kt_listing_head(0x100) + R"(
bound:                       ; near: a record's byte +3 against 100
    cmp byte [si+3], 100
offset_is 0104h
    jnz .other
    mov word [si+32], 1
.other:
offset_is 010Bh
    ret
offset_is 010Ch
double:                      ; far: AX doubled
    add ax, ax
    retf
offset_is 010Fh
    push bx
offset_is 0110h
inner:                       ; inside a routine: pops what it pushed
    mov ax, 5
    pop bx
    ret
offset_is 0115h
spin:                        ; endless
    inc ax
offset_is 0116h
    jmp short spin
offset_is 0118h
    jmp 0200h                ; to bytes no listing holds
offset_is 011Bh
loaded:                      ; near: a record's word +40 loaded and compared with 1000
    mov ax, [si+40]
offset_is 011Eh
    cmp ax, 1000
offset_is 0121h
    jnz .no
    mov bx, 7
.no:
offset_is 0126h
    ret
offset_is 0127h
)";
}
const bool registered = kt_check_register("GEN.COM", "generated check", gen_listing);

bool bound_fault;  // the bounds one off

void gen_0100(CpuState* cpu) {
    // CMP BYTE [SI+3],100; JNZ 010Bh; MOV WORD [SI+32],1
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 3)), bound_fault ? 101 : 100);
    if (cpu->flags & RT_ZF) {
        cpu->cycles += 1;
        rt_write16(cpu, cpu->ds, (uint16_t)(cpu->si + 32), 1);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void gen_010c(CpuState* cpu) {
    // ADD AX,AX; RETF
    cpu->cycles += 2;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->ax);
    rt_retf(cpu, 0);
}

void gen_0110(CpuState* cpu) {
    // MOV AX,5; POP BX; RET
    cpu->cycles += 3;
    cpu->ax = 5;
    cpu->bx = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

void gen_0115(CpuState* cpu) {
    for (;;) {
        // INC AX; JMP 0115h
        cpu->cycles += 2;
        cpu->ax = rt_flags_inc16(cpu, cpu->ax);
        rt_poll(cpu, 0x0116);
    }
}

void gen_0118(CpuState* cpu) { rt_fatal("GEN.COM 0118h: not run"); }

void gen_011b(CpuState* cpu) {
    // MOV AX,[SI+40]; CMP AX,1000; JNZ 0126h; MOV BX,7
    cpu->cycles += 3;
    cpu->ax = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 40));
    rt_flags_cmp16(cpu, cpu->ax, bound_fault ? 1001 : 1000);
    if (cpu->flags & RT_ZF) {
        cpu->cycles += 1;
        cpu->bx = 7;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

const ModuleEntry GEN_ENTRIES[] = {{0, 0x0100, gen_0100, 0, 0}, {0, 0x010C, gen_010c, 0, 0},
                                   {0, 0x0110, gen_0110, 0, 0}, {0, 0x0115, gen_0115, 0, 0},
                                   {0, 0x0118, gen_0118, 0, 0}, {0, 0x011B, gen_011b, 0, 0},
                                   {0, 0, nullptr, 0, 0}};
const ModuleDescriptor GEN_MODULE = {"GEN.COM", 0x100, 0, 0xFFFFFFFFu, GEN_ENTRIES};

KtGenProgram gen_program() {
    KtGenProgram p;
    p.module = &GEN_MODULE;
    p.image_bytes = 0x1000;
    p.rows = {kt_gen_row(0x0115).with_budget(50)};
    return p;
}

// A routine that stores AX at [SI]: with SI where the caller's return
// address lies and AX an offset of the listing, it returns there.
std::string over_listing() {
    return kt_listing_head(0x100) + R"(
over:
    mov [si], ax
    ret
offset_is 0103h
    jmp short $              ; where it returns to
offset_is 0105h
rare:                        ; returns for AX = 1234h only, else leaves the listing
    cmp ax, 1234h
offset_is 0108h
    jnz .out
    ret
.out:
    jmp 0200h
offset_is 010Eh
)";
}
const bool over_registered = kt_check_register("GENOVER.COM", "generated check", over_listing);

void over_0100(CpuState* cpu) {
    // MOV [SI],AX; RET
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, cpu->si, cpu->ax);
    rt_ret(cpu, 0);
}

void over_0103(CpuState* cpu) {
    for (;;) {
        // JMP 0103h
        cpu->cycles += 1;
        rt_poll(cpu, 0x0103);
    }
}

void over_0105(CpuState* cpu) {
    // CMP AX,1234h; JNZ 010Bh; RET
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0x1234);
    if (!(cpu->flags & RT_ZF)) rt_fatal("GENOVER.COM 010Bh: not run");
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

const ModuleEntry OVER_ENTRIES[] = {{0, 0x0100, over_0100, 0, 0}, {0, 0x0103, over_0103, 0, 0},
                                    {0, 0x0105, over_0105, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor OVER_MODULE = {"GENOVER.COM", 0x100, 0, 0xFFFFFFFFu, OVER_ENTRIES};

// A routine whose callee of another segment calls itself without end: both
// runs end at the host's bound on native recursion, each at the guest depth
// its own native frames leave (the translation's near call is a frame, the
// listing's run steps it).
std::string recurse_listing() {
    return kt_listing_head(0x100) + R"(
recurse:
    call .far
offset_is 0103h
.far:
    call 0510h:0000h
offset_is 0108h
)";
}
const bool recurse_registered = kt_check_register("GENREC.COM", "generated check", recurse_listing);

// 10h:0000h: CALL 10h:0000h again, natively.
void recurse_s0010_0000(CpuState* cpu) {
    cpu->cycles += 1;
    rt_far_call_own(cpu, 0x0010, 0x0000, 0x0005);
}

void recurse_0103(CpuState* cpu) {
    // CALL 0510h:0000h
    cpu->cycles += 1;
    rt_far_call_own(cpu, 0x0010, 0x0000, 0x0108);
}

void recurse_0100(CpuState* cpu) {
    // CALL 0103h
    cpu->cycles += 1;
    rt_near_call(cpu, recurse_0103, 0x0103);
}

const ModuleEntry RECURSE_ENTRIES[] = {{0, 0x0100, recurse_0100, 0, 0}, {0, 0x0103, recurse_0103, 0, 0},
                                       {0x0010, 0x0000, recurse_s0010_0000, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor RECURSE_MODULE = {"GENREC.COM", 0x100, 0, 0xFFFFFFFFu, RECURSE_ENTRIES};

// A routine whose path hangs on a flag its listing holds as data (the
// file's byte 0): a fault on the flag's other path is found only where
// states give the flag other values.
std::string flag_listing() {
    return kt_listing_head(0x100) + R"(
flag:
    cmp byte [cs:010Ah], 0
offset_is 0106h
    jz .off
    inc ax
.off:
    ret
offset_is 010Ah
    db 0
)";
}
const bool flag_registered = kt_check_register("GENFLAG.COM", "generated check", flag_listing);

void flag_0100(CpuState* cpu) {
    // CMP BYTE CS:[010Ah],0; JZ 0109h; INC AX; RET
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->cs, 0x010A), 0);
    if (!(cpu->flags & RT_ZF)) {
        cpu->cycles += bound_fault ? 2 : 1;
        cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

const ModuleEntry FLAG_ENTRIES[] = {{0, 0x0100, flag_0100, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor FLAG_MODULE = {"GENFLAG.COM", 0x100, 0, 0xFFFFFFFFu, FLAG_ENTRIES};

KtGenProgram flag_program() {
    KtGenProgram p;
    p.module = &FLAG_MODULE;
    p.image_bytes = 0x1000;
    return p;
}

// A far procedure that pops its two arguments (RETF 4).
std::string args_listing() {
    return kt_listing_head(0x100) + R"(
sum:                         ; far: AX := the sum of its two arguments
    push bp
    mov bp, sp
    mov ax, [bp+6]
    add ax, [bp+8]
    pop bp
    retf 4
offset_is 010Dh
)";
}
const bool args_registered = kt_check_register("GENARGS.COM", "generated check", args_listing);

bool args_fault;  // the return pops one argument only

void args_0100(CpuState* cpu) {
    // PUSH BP; MOV BP,SP; MOV AX,[BP+6]; ADD AX,[BP+8]; POP BP; RETF 4
    cpu->cycles += 6;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8)));
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, args_fault ? 2 : 4);
}

const ModuleEntry ARGS_ENTRIES[] = {{0, 0x0100, args_0100, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor ARGS_MODULE = {"GENARGS.COM", 0x100, 0, 0xFFFFFFFFu, ARGS_ENTRIES};

void push_arguments(CpuState* c, KtGenRand& rand) {
    rt_push16(c, rand.word());
    rt_push16(c, rand.word());
}

// A routine that far-calls one of another segment of its program: the
// bytes at 0:0100h are those of 10h:0000h as well (a load at 0500h).
std::string far_listing() {
    return kt_listing_head(0x100) + R"(
twice:                       ; far: AX doubled
    add ax, ax
    retf
offset_is 0103h
caller:                      ; near: AX doubled in segment +10h, then one more
    call 0510h:0000h
offset_is 0108h
    inc ax
    ret
offset_is 010Ah
)";
}
const bool far_registered = kt_check_register("GENFAR.COM", "generated check", far_listing);

void far_0100(CpuState* cpu) {
    // ADD AX,AX; RETF
    cpu->cycles += 2;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->ax);
    rt_retf(cpu, 0);
}

// 10h:0000h as its translation stands in the test: AX tripled, which its
// bytes do not do: only a run that calls it natively agrees with it.
void far_s0010_0000(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, (uint16_t)(cpu->ax * 2));
    rt_retf(cpu, 0);
}

void far_0103(CpuState* cpu) {
    // CALL 0510h:0000h; INC AX; RET
    cpu->cycles += 1;
    rt_far_call_own(cpu, 0x0010, 0x0000, 0x0108);
    cpu->cycles += 2;
    cpu->ax = rt_flags_inc16(cpu, cpu->ax);
    rt_ret(cpu, 0);
}

const ModuleEntry FAR_ENTRIES[] = {{0, 0x0100, far_0100, 0, 0}, {0, 0x0103, far_0103, 0, 0},
                                   {0x0010, 0x0000, far_s0010_0000, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor FAR_MODULE = {"GENFAR.COM", 0x100, 0, 0xFFFFFFFFu, FAR_ENTRIES};

class GeneratedTest : public KtProgramTest {
  protected:
    void TearDown() override {
        bound_fault = false;
        args_fault = false;
        KtProgramTest::TearDown();
    }
};

TEST_F(GeneratedTest, EveryEntryAgreesOnItsStatesEnteredAsItsListingReturns) {
    ASSERT_TRUE(registered);
    const KtGenProgram p = gen_program();
    EXPECT_EQ(kt_generated_entries(&GEN_MODULE), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(kt_generated_name(&GEN_MODULE, 1), "at_010Ch");
    for (size_t i : {0, 1, 2, 3, 5}) {
        KtGenOutcome o = kt_generated_check(cpu, p, i);
        SCOPED_TRACE(o.where);
        EXPECT_EQ(o.skipped, "");
        EXPECT_EQ(o.cases, p.states);
        EXPECT_EQ(o.agreed, o.cases);
        EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    }
    EXPECT_EQ(kt_generated_check(cpu, p, 0).where, "GEN.COM 0100h");
    // The near routine is run by CALL, the far one by CALL FAR (a listing's
    // RET under a far frame ends "near return").
    EXPECT_EQ(kt_generated_check(cpu, p, 0).near_calls, p.states);
    EXPECT_EQ(kt_generated_check(cpu, p, 1).near_calls, 0);
    // The inner entry with the word its routine pushed, found by the kit.
    EXPECT_EQ(kt_generated_check(cpu, p, 2).frame, 1);
    // The endless one stopped at the first polling point past its budget.
    EXPECT_EQ(kt_generated_check(cpu, p, 3).stopped, p.states);
}

// A budget past the interpreted run's bound of 2,000,000 instructions: the
// endless one's listing runs on to the budget as the translation does.
TEST_F(GeneratedTest, ABudgetPastTheInterpretedRunsBoundStopsBothRunsAtIt) {
    KtGenProgram p = gen_program();
    p.rows = {kt_gen_row(0x0115).with_budget(3000000).with_states(1)};
    const KtGenOutcome o = kt_generated_check(cpu, p, 3);
    EXPECT_EQ(o.stopped, 1);
    EXPECT_EQ(o.agreed, 1);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
}

TEST_F(GeneratedTest, AStateThatLeavesTheListingsBytesIsNoCase) {
    KtGenOutcome o = kt_generated_check(cpu, gen_program(), 4);
    EXPECT_EQ(o.cases, 0);
    EXPECT_EQ(o.drawn, 4 * gen_program().states);
    EXPECT_EQ(o.left, "left the listing's bytes at 0500:0200h");
    // A row that says why the entry cannot run alone: not run.
    KtGenProgram p = gen_program();
    p.rows.push_back(kt_gen_row(0x0118).cannot("jumps out of its listing"));
    o = kt_generated_check(cpu, p, 4);
    EXPECT_EQ(o.skipped, "jumps out of its listing");
    EXPECT_EQ(o.drawn, 0);
}

// Over its own return address the routine returns where the translation's
// return check unwinds its callers: no case; below both frames, a case that
// agrees.
TEST_F(GeneratedTest, AStateThatReturnsThroughAReturnAddressItStoredOverIsNoCase) {
    ASSERT_TRUE(over_registered);
    KtGenProgram p;
    p.module = &OVER_MODULE;
    p.image_bytes = 0x1000;
    p.rows = {kt_gen_row(0x0100).with_setup([](CpuState* c, KtGenRand& rand) {
        c->ds = c->ss;
        c->si = (uint16_t)(c->sp - (rand.below(2) ? 2 : 6));
        c->ax = 0x0103;
    })};
    KtGenOutcome o = kt_generated_check(cpu, p, 0);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    EXPECT_GT(o.drawn, o.cases);
    EXPECT_GT(o.cases, 0);
    EXPECT_EQ(o.agreed, o.cases);
    EXPECT_EQ(o.left.rfind("returned through the return address stored over at ", 0), 0u) << o.left;
}

// 0105h returns for one AX only: its first states leave the listing, so the
// search gives it a caller's frame; a state that returns through a word of
// that frame shows that it pops none, and the frame is cut back.
TEST_F(GeneratedTest, ASearchedFrameIsCutWhereTheRoutineReturnsThroughIt) {
    KtGenProgram p;
    p.module = &OVER_MODULE;
    p.image_bytes = 0x1000;
    KtGenOutcome o = kt_generated_check(cpu, p, 2);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    EXPECT_GT(o.cases, 0);
    EXPECT_EQ(o.agreed, o.cases);
    EXPECT_EQ(o.frame, 0);
}

// The arguments that its setup pushes are removed by the routine's return:
// with the row's count the return is the sentinel's, without it none is;
// a translation that keeps one of them returns elsewhere in every state.
TEST_F(GeneratedTest, ARoutineThatRemovesItsArgumentsReturnsAsItsRowCountsThem) {
    ASSERT_TRUE(args_registered);
    KtGenProgram p;
    p.module = &ARGS_MODULE;
    p.image_bytes = 0x1000;
    p.rows = {kt_gen_row(0x0100).far_call().with_popped(4).with_setup(push_arguments)};
    KtGenOutcome o = kt_generated_check(cpu, p, 0);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    EXPECT_EQ(o.cases, p.states);
    EXPECT_EQ(o.returned, p.states);
    EXPECT_EQ(o.agreed, o.cases);
    args_fault = true;
    o = kt_generated_check(cpu, p, 0);
    EXPECT_EQ(o.cases, p.states);
    EXPECT_EQ(o.agreed, 0);
    args_fault = false;
    p.rows = {kt_gen_row(0x0100).far_call().with_setup(push_arguments)};
    o = kt_generated_check(cpu, p, 0);
    EXPECT_EQ(o.cases, 0);
    EXPECT_EQ(o.left, "left the listing's bytes at 1234:FEEDh");
}

TEST_F(GeneratedTest, ABoundOneOffIsFoundByTheFieldsItCompares) {
    bound_fault = true;
    KtGenOutcome o = kt_generated_check(cpu, gen_program(), 0);
    ASSERT_FALSE(o.differences.empty());
    EXPECT_LT(o.agreed, o.cases);
    // The first difference names the state, how it was entered and what differs.
    EXPECT_EQ(o.differences[0].find("state "), 0u) << o.differences[0];
    EXPECT_NE(o.differences[0].find(", near call: "), std::string::npos) << o.differences[0];
    EXPECT_NE(o.differences[0].find("registers (listing/translation): "), std::string::npos) << o.differences[0];
}

TEST_F(GeneratedTest, ABoundOneOffIsFoundByAFieldLoadedIntoARegisterAndComparedThere) {
    bound_fault = true;
    KtGenOutcome o = kt_generated_check(cpu, gen_program(), 5);
    ASSERT_FALSE(o.differences.empty());
    // The value itself in some state: the branch taken by one run only.
    EXPECT_TRUE(std::any_of(o.differences.begin(), o.differences.end(), [](const std::string& d) {
        return d.find("registers (listing/translation): bx ") != std::string::npos;
    })) << o.differences[0];
}

TEST_F(GeneratedTest, AFlagTheListingHoldsAsDataIsDrawnAndItsInstructionsAreNot) {
    ASSERT_TRUE(flag_registered);
    KtGenOutcome o = kt_generated_check(cpu, flag_program(), 0);
    EXPECT_EQ(o.cases, flag_program().states);
    EXPECT_EQ(o.agreed, o.cases);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    bound_fault = true;
    o = kt_generated_check(cpu, flag_program(), 0);
    ASSERT_FALSE(o.differences.empty());
    EXPECT_NE(o.differences[0].find("instructions: listing 4, translation 5"), std::string::npos) << o.differences[0];
}

TEST_F(GeneratedTest, TheSameSeedDrawsTheSameStates) {
    bound_fault = true;
    KtGenOutcome a = kt_generated_check(cpu, gen_program(), 0), b = kt_generated_check(cpu, gen_program(), 0);
    EXPECT_EQ(a.differences, b.differences);
    KtGenProgram other = gen_program();
    other.seed = 2;
    EXPECT_NE(kt_generated_check(cpu, other, 0).differences, a.differences);
}

// A routine that pops its arguments returns above the SP the state left:
// without the row's arguments no state is a case; with them every state
// agrees, and a return that pops fewer is found.
TEST_F(GeneratedTest, ARoutineThatPopsItsArgumentsReturnsAboveThem) {
    ASSERT_TRUE(args_registered);
    KtGenProgram p;
    p.module = &ARGS_MODULE;
    p.image_bytes = 0x1000;
    KtGenOutcome o = kt_generated_check(cpu, p, 0);
    EXPECT_EQ(o.cases, 0);
    EXPECT_EQ(o.left, "left the listing's bytes at 1234:FEEDh");
    p.rows = {kt_gen_row(0x0100).with_popped(4).with_setup([](CpuState* c, KtGenRand& rand) {
        c->sp = 0xF000;
        rt_write16(c, c->ss, c->sp, rand.word());
        rt_write16(c, c->ss, (uint16_t)(c->sp + 2), rand.word());
    })};
    o = kt_generated_check(cpu, p, 0);
    EXPECT_EQ(o.cases, p.states);
    EXPECT_EQ(o.returned, p.states);
    EXPECT_EQ(o.agreed, o.cases);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    args_fault = true;
    o = kt_generated_check(cpu, p, 0);
    EXPECT_EQ(o.agreed, 0);
    ASSERT_FALSE(o.differences.empty());
    EXPECT_NE(o.differences[0].find("returned to another address"), std::string::npos) << o.differences[0];
}

// A far-called routine of another segment runs natively in both runs where
// the row names it: without that, the listing's run steps its bytes and the
// two runs part.
TEST_F(GeneratedTest, ACalleeOfAnotherSegmentRunsNativelyInBothRuns) {
    ASSERT_TRUE(far_registered);
    KtGenProgram p;
    p.module = &FAR_MODULE;
    p.image_bytes = 0x1000;
    p.start = [](CpuState*) { rt_module_add(&FAR_MODULE, 0x0500, 0x0100); };
    p.start(cpu);
    p.rows = {kt_gen_row(0x0103).near_call()};
    KtGenOutcome o = kt_generated_check(cpu, p, 1);
    EXPECT_EQ(o.cases, p.states);
    EXPECT_LT(o.agreed, o.cases);
    p.rows = {kt_gen_row(0x0103).near_call().with_callees_in(0x0010, {0x0000})};
    o = kt_generated_check(cpu, p, 1);
    EXPECT_EQ(o.cases, p.states);
    EXPECT_EQ(o.returned, p.states);
    EXPECT_EQ(o.agreed, o.cases);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    // A row that names no entry of that segment.
    p.rows = {kt_gen_row(0x0103).with_callees_in(0x0010, {0x0002})};
    o = kt_generated_check(cpu, p, 1);
    ASSERT_FALSE(o.differences.empty());
    EXPECT_EQ(o.differences[0], "its row names a callee at 0010:0002h, which is no entry");
}

// Where the recursion bound is reached depends on how many host frames a
// level takes: no case, however the two runs' levels compare.
TEST_F(GeneratedTest, AStateThatEndsAtTheHostsRecursionBoundIsNoCase) {
    ASSERT_TRUE(recurse_registered);
    KtGenProgram p;
    p.module = &RECURSE_MODULE;
    p.image_bytes = 0x1000;
    p.start = [](CpuState*) { rt_module_add(&RECURSE_MODULE, 0x0500, 0x0100); };
    p.start(cpu);
    p.rows = {kt_gen_row(0x0100).near_call().with_callees_in(0x0010, {0x0000}).with_states(2).with_setup(
        [](CpuState* c, KtGenRand&) {
            c->ss = 0x5000;
            c->sp = 0xFFF0;
        })};
    const KtGenOutcome o = kt_generated_check(cpu, p, 0);
    EXPECT_TRUE(o.differences.empty()) << o.differences[0];
    EXPECT_EQ(o.cases, 0);
    EXPECT_NE(o.left.find("native call depth above"), std::string::npos) << o.left;
}

TEST_F(GeneratedTest, AFatalErrorEndsARunWithItsText) {
    KtDiffRoutine s = kt_diff_routine(&GEN_MODULE, {0x100, {0x65, 0xC3}}, 0x0100, gen_0100);  // not an 8086 opcode
    KtDiffRun run = kt_diff_listing_run(cpu, s, {"plain", nullptr});
    EXPECT_EQ(run.end.rfind("fatal error: interpreter: unsupported instruction 65", 0), 0u) << run.end;
}

}  // namespace

}  // namespace generated_test
