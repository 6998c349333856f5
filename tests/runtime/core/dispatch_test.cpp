/*
 * Exercises the runtime's transfers of control between translated routines: far calls and jumps,
 * indirect jumps and calls, program starts and interrupts. Small hand-written twins stand in for
 * translated code and record the CPU state they see in seen_runs, which the fixture empties before
 * each test. The tests follow how a target address is resolved, by loaded rows, by signature, by
 * entry code and by the code file opened last, and what happens when nothing fits. They then check
 * that the caller's registers, program and stack are as they should be.
 */
#include <string.h>

#include "tests/runtime/core/registry_kit.h"

namespace dispatch_test {

// What a twin saw when it ran.
struct Seen {
    // These are copies taken while the twin runs. They are needed because a far call or interrupt
    // gives the caller its own module, load_seg and cs back, so afterwards the CPU no longer shows
    // what the callee had.
    const ModuleDescriptor* module;
    uint16_t load_seg, cs;
    uint16_t flags;
};
static std::vector<Seen> seen_runs;
static void note(CpuState* cpu) {
    seen_runs.push_back({cpu->module, cpu->load_seg, cpu->cs, cpu->flags});
}

// ---------------------------------------------------------------------------
// Twins in the shape of translated code.

// OVL.COM, an overlay the game reads to offset 0 of a segment and far-calls.
static void ovl_0000(CpuState* cpu) {  // far routine: INC AX; RETF
    cpu->cycles += 2;
    note(cpu);
    cpu->ax++;
    rt_retf(cpu, 0);
}
static void ovl_0030(CpuState* cpu) {  // near routine: MOV BX,30h; RET
    cpu->cycles += 2;
    note(cpu);
    cpu->bx = 0x30;
    rt_ret(cpu, 0);
}
static void ovl_0010(CpuState* cpu) {  // far routine: CALL [SI]; RETF
    cpu->cycles += 2;
    // The twin pushes the return offset itself, as the CALL instruction would: CALL [SI] at 0010h
    // is two bytes long, so execution resumes at 0012h.
    rt_push16(cpu, 0x0012);
    rt_call_indirect(cpu, rt_read16(cpu, cpu->ds, cpu->si));
    // If the callee did not come back to 0012h, the rest of this routine must not run, and the
    // twin leaves at once.
    if (rt_check_near_return(cpu, 0x0012)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
static void ovl_0018(CpuState* cpu) {  // loop through a jump table: DEC CX; JZ done; JMP [SI]
    // Keeps the greatest rt_call_depth met over all rounds and hands it out in DX. Being static it
    // outlives the single run, which a counter local to one round would not.
    static int deepest;
    if (rt_call_depth > deepest) deepest = rt_call_depth;
    cpu->cycles += 3;
    cpu->dx = (uint16_t)deepest;
    cpu->cx--;
    if (cpu->cx == 0) {
        rt_ret(cpu, 0);
        return;
    }
    rt_jump_indirect(cpu, rt_read16(cpu, cpu->ds, cpu->si));
}
static void ovl_iret_handler(CpuState* cpu) {  // interrupt handler ending in IRET
    note(cpu);
    cpu->ax = 0x6060;
    // Takes the return offset, CS and FLAGS off the stack, which is how the interrupted IF and TF
    // come back.
    rt_iret(cpu);
}
static void ovl_retf_handler(CpuState* cpu) {  // ends in RETF: FLAGS stay on the stack
    note(cpu);
    rt_retf(cpu, 0);
}
static void ovl_ret_handler(CpuState* cpu) {  // ends in a near RET
    rt_ret(cpu, 0);
}
static void ovl_far_jump(CpuState* cpu) {  // JMP FAR 4800:0000
    note(cpu);
    rt_far_jump(cpu, 0x4800, 0x0000);
}
static void ovl_continue(CpuState* cpu) {  // runs into bytes without translation
    // There is no entry at 0099h in ovl_entries, so the runtime has to report the address and hand
    // over to the interpreter.
    rt_continue_at(cpu, 0x0099);
}

// Hash and length are 0 in each row, so OVL.COM cannot be found by its code. It is reached through
// its signature or through a loaded row.
static const ModuleEntry ovl_entries[] = {
    {0, 0x0000, ovl_0000, 0, 0},
    {0, 0x0010, ovl_0010, 0, 0},
    {0, 0x0018, ovl_0018, 0, 0},
    {0, 0x0030, ovl_0030, 0, 0},
    {0, 0x0060, ovl_iret_handler, 0, 0},
    {0, 0x0064, ovl_retf_handler, 0, 0},
    {0, 0x0068, ovl_ret_handler, 0, 0},
    {0, 0x0070, ovl_far_jump, 0, 0},
    {0, 0x0090, ovl_continue, 0, 0},
    {0, 0, nullptr, 0, 0},
};

static std::vector<uint8_t> ovl_image() {
    // 32 bytes, A0h to BFh, serve only to be recognised by signature. They are not machine code:
    // what runs for an offset is the twin from ovl_entries.
    std::vector<uint8_t> b(32);
    for (int i = 0; i < 32; i++) b[i] = (uint8_t)(0xA0 + i);
    return b;
}
static const ModuleDescriptor ovl = {"OVL.COM", 0, rt_signature_of(ovl_image().data(), 0xFFFFFFFF),
                                     0xFFFFFFFF, ovl_entries};

// A program with two code segments, registered by the loader in the table.
static void prog_s0100(CpuState* cpu) {
    note(cpu);
    rt_retf(cpu, 0);
}
// The first column is a segment relative to the program's base. With base 2000h, the first row
// answers for 2100:0100.
static const ModuleEntry prog_entries[] = {
    {0x100, 0x0100, prog_s0100, 0, 0},
    {0, 0x0000, ovl_0000, 0, 0},
    {0, 0, nullptr, 0, 0},
};
// The signatures of these programs are plain numbers, not computed from an image. The tests reach
// the programs through loaded rows or by setting cpu->module.
static const ModuleDescriptor prog_a = {"A.EXE", 0, 0x11, 0xFFFFFFFF, prog_entries};
static const ModuleDescriptor prog_b = {"B.EXE", 0, 0x12, 0xFFFFFFFF, prog_entries};
static const ModuleDescriptor prog_d = {"D.EXE", 0, 0x13, 0xFFFFFFFF, prog_entries};

// Two programs found by the code at 0040h: "MOV AX,1234h; RETF".
static const uint8_t code_0040[] = {0xB8, 0x34, 0x12, 0xCB};
static void e1_0040(CpuState* cpu) {
    note(cpu);
    cpu->ax = 0xE1;
    rt_retf(cpu, 0);
}
static void e2_0040(CpuState* cpu) {
    note(cpu);
    cpu->ax = 0xE2;
    rt_retf(cpu, 0);
}
static const ModuleEntry e1_entries[] = {
    {0, 0x0040, e1_0040, rt_fnv1a(code_0040, 4), 4},
    {0, 0, nullptr, 0, 0},
};
// Same offset, hash and length as E1.COM's first entry, so the code alone cannot decide between
// the two programs.
static const ModuleEntry e2_entries[] = {
    {0, 0x0040, e2_0040, rt_fnv1a(code_0040, 4), 4},
    {0, 0x0044, e2_0040, rt_fnv1a(code_0040, 4), 0},  // code_len 0: never by code
    {0, 0, nullptr, 0, 0},
};
static const ModuleDescriptor e1 = {"E1.COM", 0, 0x21, 0xFFFFFFFF, e1_entries};
static const ModuleDescriptor e2 = {"E2.COM", 0, 0x22, 0xFFFFFFFF, e2_entries};
// Nothing here runs version detection, so the zero file hashes are not compared. The rows tie file
// names to modules, which rt_note_opened_file("E2.COM") needs.
static const CodeFile e_files[] = {
    {&e1, "E1.COM", 0},
    {&e2, "E2.COM", 0},
    {&ovl, "OVL.COM", 0},
    {nullptr, nullptr, 0},
};

struct DispatchTest : RegistryTest {
    void SetUp() override {
        RegistryTest::SetUp();
        seen_runs.clear();
        // E1 stands before E2. When neither file has been opened, the search by code settles on
        // E1, the earlier of the two.
        use({&prog_a, &prog_b, &prog_d, &e1, &e2, &ovl});
        rt_registry_set_code_files(e_files);
        // The caller: code at 1000h, stack at 1000:FF00.
        cpu->cs = cpu->ds = cpu->ss = 0x1000;
        cpu->sp = 0xFF00;
        // D.EXE is the calling program, which is why messages about a bad return or an unknown
        // target name it. With base 1000h, its code at CS 1000h has the relative segment 0000h.
        cpu->module = &prog_d;
        cpu->load_seg = 0x1000;
    }
    // Writes the 32 signature bytes at the start of the segment. Test data placed at 0040h or
    // 0100h lies behind them and does not disturb the signature.
    void place_ovl(uint16_t seg) { kt_poke_bytes(*cpu, kt_lin(seg, 0), ovl_image()); }
};

TEST_F(DispatchTest, FarCallIntoAnImageFoundBySignature) {
    place_ovl(0x3000);
    // 0123h is the return offset. The call pushes 1000:0123, which takes SP from FF00h to FEFCh,
    // and the twin's RETF brings it back.
    rt_far_call_checked(cpu, 0x3000, 0x0000, 0x0123);
    ASSERT_EQ(seen_runs.size(), 1u);
    // The callee ran with its own program and base, the caller got its own back.
    EXPECT_EQ(seen_runs[0].module, &ovl);
    EXPECT_EQ(seen_runs[0].load_seg, 0x3000);
    EXPECT_EQ(seen_runs[0].cs, 0x3000);
    EXPECT_EQ(cpu->module, &prog_d);
    EXPECT_EQ(cpu->load_seg, 0x1000);
    EXPECT_EQ(cpu->cs, 0x1000);
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->ax, 1);
    EXPECT_EQ(rt_call_depth, 0);
}

// A near RET takes only the offset 0123h off the stack and leaves ret_cs alone. The 5555h planted
// beforehand therefore shows up in the message, and the return check catches it.
TEST_F(DispatchTest, FarCalleeReturningByNearRetIsFatal) {
    place_ovl(0x3000);
    KtChild r = kt_run_child([&] {
        cpu->ret_cs = 0x5555;
        rt_far_call_checked(cpu, 0x3000, 0x0030, 0x0123);  // OVL's near routine
    });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: D.EXE: far return to 5555:0123, expected 1000:0123\n"),
              std::string::npos)
        << r.err;
}

TEST_F(DispatchTest, LoadedRowsAreScannedNewestFirstWithRelativeSegments) {
    // Arguments are program, base segment and size in paragraphs. The end is exclusive: 2400h +
    // 400h = 2800h, so 27FFh still belongs to B.EXE and 2800h falls to A.EXE.
    rt_module_add(&prog_d, 0x6000, 0x100);
    rt_module_add(&prog_a, 0x2000, 0x1000);  // 2000-2FFF
    rt_module_add(&prog_b, 0x2400, 0x400);   // 2400-27FF, newer
    struct Case {
        uint16_t seg, off;
        const ModuleDescriptor* module;
        uint16_t base;
    } cases[] = {
        {0x2500, 0x0100, &prog_b, 0x2400},  // both cover it: the newer
        {0x2100, 0x0100, &prog_a, 0x2000},
        {0x2800, 0x0000, &prog_a, 0x2000},  // just past B's end
        {0x27FF, 0x0100, &prog_b, 0x2400},
    };
    auto check = [&] {
        for (const Case& c : cases) {
            const ModuleDescriptor* m = nullptr;
            uint16_t base = 0;
            // For 2500:0100 the relative segment is 2500h - 2400h = 100h, which has an entry.
            // 2800:0000 and 27FF:0100 have none in prog_entries; the program and base must be
            // reported for them all the same.
            TranslatedFn fn = rt_resolve(cpu, c.seg, c.off, &m, &base);
            EXPECT_EQ(m, c.module) << std::hex << c.seg;
            EXPECT_EQ(base, c.base) << std::hex << c.seg;
            // The entry is looked up at the relative segment.
            EXPECT_EQ(fn, rt_find_entry(c.module, (uint16_t)(c.seg - c.base), c.off));
        }
    };
    check();
    // Removing the oldest row must not put the newest row in front.
    rt_module_remove(0x6000);
    check();
    rt_far_call_checked(cpu, 0x2500, 0x0100, 0x0200);
    ASSERT_EQ(seen_runs.size(), 1u);
    EXPECT_EQ(seen_runs[0].module, &prog_b);
    EXPECT_EQ(seen_runs[0].load_seg, 0x2400);
}

TEST_F(DispatchTest, ChangedSignatureIsFoundByCodeAndLoggedOncePerSegment) {
    kt_poke_bytes(*cpu, kt_lin(0x4000, 0x40), {0xB8, 0x34, 0x12, 0xCB});
    kt_poke_bytes(*cpu, kt_lin(0x4100, 0x40), {0xB8, 0x34, 0x12, 0xCB});
    std::string err = kt_stderr_of([&] {
        // The return to 4000h after the call at 4100h must stay silent too. Remembering just the
        // last segment logged would not be enough for that.
        for (int i = 0; i < 3; i++) rt_far_call_checked(cpu, 0x4000, 0x0040, 0x0300);
        rt_far_call_checked(cpu, 0x4100, 0x0040, 0x0300);
        rt_far_call_checked(cpu, 0x4000, 0x0040, 0x0300);
    });
    EXPECT_EQ(err,
              "[rt] E1.COM at 4000 found by its code (signature changed)\n"
              "[rt] E1.COM at 4100 found by its code (signature changed)\n");
    ASSERT_EQ(seen_runs.size(), 5u);
    EXPECT_EQ(seen_runs[0].module, &e1);
    EXPECT_EQ(seen_runs[0].load_seg, 0x4000);
    EXPECT_EQ(cpu->ax, 0xE1);
}

TEST_F(DispatchTest, LoadedRowWithoutProgramGoesStraightToTheSearchByCode) {
    // OVL.COM's signature and E1.COM's entry code both lie at 4000h; a row
    // without program covering 4000h skips the signature, and the program
    // found by code runs with the target segment as its base.
    place_ovl(0x4000);
    kt_poke_bytes(*cpu, kt_lin(0x4000, 0x40), {0xB8, 0x34, 0x12, 0xCB});
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    kt_stderr_of([&] { rt_resolve(cpu, 0x4000, 0x40, &m, &base); });
    // OVL.COM has no entry at 0040h and is still the answer: a matching signature settles the
    // program before any entry is looked up, so E1.COM's code is not considered.
    EXPECT_EQ(m, &ovl);  // without the row: found by signature
    // Covers 3F00h to 40FFh. The base reported afterwards is the target segment 4000h, not the
    // start of this row.
    rt_module_add(nullptr, 0x3F00, 0x200);
    TranslatedFn fn = nullptr;
    std::string err = kt_stderr_of([&] { fn = rt_resolve(cpu, 0x4000, 0x40, &m, &base); });
    EXPECT_EQ(fn, e1_0040);
    EXPECT_EQ(m, &e1);
    EXPECT_EQ(base, 0x4000);
    EXPECT_EQ(err, "[rt] E1.COM at 4000 found by its code (signature changed)\n");
}

// With equal code, the file noted as opened most recently wins, and opening the other one later
// turns the choice round. The log of these lookups is dropped, so the text checked further down
// comes from the last two alone.
TEST_F(DispatchTest, SameCodeInTwoProgramsGoesToTheOneOpenedLater) {
    kt_poke_bytes(*cpu, kt_lin(0x4000, 0x40), {0xB8, 0x34, 0x12, 0xCB});
    const ModuleDescriptor* m;
    uint16_t base;
    kt_stderr_of([&] {
        EXPECT_EQ(rt_resolve(cpu, 0x4000, 0x40, &m, &base), e1_0040);  // neither opened
        rt_note_opened_file("E2.COM");
        EXPECT_EQ(rt_resolve(cpu, 0x4000, 0x40, &m, &base), e2_0040);
        rt_note_opened_file("E1.COM");
        EXPECT_EQ(rt_resolve(cpu, 0x4000, 0x40, &m, &base), e1_0040);
    });
    // One byte of code differs: no longer found by code, but taken as the code
    // file opened last.
    kt_poke8(*cpu, kt_lin(0x4000, 0x43), 0xC3);
    std::string err = kt_stderr_of([&] {
        EXPECT_EQ(rt_resolve(cpu, 0x4000, 0x40, &m, &base), e1_0040);
        EXPECT_EQ(rt_resolve(cpu, 0x4000, 0x40, &m, &base), e1_0040);
    });
    EXPECT_EQ(m, &e1);
    EXPECT_EQ(base, 0x4000);
    EXPECT_EQ(err, "[rt] E1.COM at 4000 taken as the code file opened last\n");
}

// The bytes in memory do match the hash stated for this entry; only the length 0 rules it out. No
// file is noted as opened here, so the last resort has nothing to offer either.
TEST_F(DispatchTest, EntryWithCodeLengthZeroIsNeverFoundByCode) {
    kt_poke_bytes(*cpu, kt_lin(0x4000, 0x44), {0xB8, 0x34, 0x12, 0xCB});
    const ModuleDescriptor* m;
    uint16_t base;
    std::string err = kt_stderr_of([&] { rt_resolve(cpu, 0x4000, 0x44, &m, &base); });
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(err.find("matches no module"), std::string::npos);
}

TEST_F(DispatchTest, NothingFitsGoesToTheInterpreterWithoutProgram) {
    for (int i = 0; i < 32; i++) kt_poke8(*cpu, kt_lin(0x5000, (uint16_t)i), (uint8_t)i);
    uint8_t bytes[32];
    for (int i = 0; i < 32; i++) bytes[i] = (uint8_t)i;
    char line[256];
    // The signature hash covers the first 32 bytes of the segment, whatever offset is called. The
    // second line says 0000:0010 because without a program the target segment itself is the base,
    // which makes the relative segment 0.
    snprintf(line, sizeof line,
             "[rt] far call to 5000:0010: signature hash %016llx matches no module\n"
             "[rt] unknown code: far call to 0000:0010 is not recompiled: interpreted\n",
             (unsigned long long)rt_fnv1a(bytes, 32));
    std::string err = kt_stderr_of([&] {
        rt_far_call_checked(cpu, 0x5000, 0x0010, 0x0400);
        rt_far_call_checked(cpu, 0x5000, 0x0010, 0x0400);  // a hot call site: once
    });
    EXPECT_EQ(err, line);
    // The log appears once, but both calls reach the interpreter: reporting is limited, execution
    // is not.
    ASSERT_EQ(kt_interpreted.size(), 2u);
    EXPECT_EQ(kt_interpreted[0].cs, 0x5000);
    EXPECT_EQ(kt_interpreted[0].ip, 0x0010);
    EXPECT_EQ(kt_interpreted[0].module, nullptr);
    EXPECT_EQ(kt_interpreted[0].load_seg, 0x5000);
    EXPECT_EQ(cpu->module, &prog_d);
    EXPECT_EQ(cpu->sp, 0xFF00);
}

TEST_F(DispatchTest, NothingFitsIsFatalWithoutInterpreter) {
    KtChild r = kt_run_child([&] {
        // Set inside the child so that the parent's environment stays as it was. The empty value
        // counts as set.
        kt_setenv("KESTO_NO_INTERPRETER", "");
        rt_far_call_checked(cpu, 0x5000, 0x0010, 0x0400);
    });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("matches no module\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rt fatal: far call to 5000:0010: no recompiled module is loaded there\n"),
              std::string::npos)
        << r.err;
}

TEST_F(DispatchTest, ProgramEntryKeepsTheProgramItStarted) {
    rt_module_add(&prog_a, 0x2000, 0x1000);
    // The CPU starts without a program here, so the values checked at the end can only come from
    // rt_program_entry.
    cpu->module = nullptr;
    cpu->load_seg = 0;
    cpu->sp = 0xFFFC;
    rt_program_entry(cpu, 0x2100, 0x0100);  // A's second segment
    ASSERT_EQ(seen_runs.size(), 1u);
    EXPECT_EQ(seen_runs[0].module, &prog_a);
    EXPECT_EQ(seen_runs[0].cs, 0x2100);
    // Unlike a far call, a program start has no caller to go back to. Module, base and CS keep the
    // values of the started program after its routine returns.
    EXPECT_EQ(cpu->module, &prog_a);
    EXPECT_EQ(cpu->load_seg, 0x2000);
    EXPECT_EQ(cpu->cs, 0x2100);
}

TEST_F(DispatchTest, ProgramEntryWithoutTranslationIsInterpreted) {
    rt_module_add(&prog_a, 0x2000, 0x1000);
    // A.EXE covers the address but has no entry at 0777h. The interpreter gets the start, with
    // A.EXE already set as the current program.
    std::string err = kt_stderr_of([&] { rt_program_entry(cpu, 0x2000, 0x0777); });
    EXPECT_EQ(err, "[rt] A.EXE: start at 0000:0777 is not recompiled: interpreted\n");
    ASSERT_EQ(kt_interpreted.size(), 1u);
    EXPECT_EQ(kt_interpreted[0].module, &prog_a);
    EXPECT_EQ(cpu->module, &prog_a);
}

TEST_F(DispatchTest, IndirectCallThroughATableWord) {
    place_ovl(0x3000);
    cpu->ds = 0x3000;
    cpu->si = 0x0100;
    kt_poke16(*cpu, kt_lin(0x3000, 0x0100), 0x0030);
    rt_far_call_checked(cpu, 0x3000, 0x0010, 0x0500);
    // One run is recorded although two twins execute, because ovl_0010 does not call note. The
    // record is that of ovl_0030, the target read from the table word.
    ASSERT_EQ(seen_runs.size(), 1u);
    EXPECT_EQ(seen_runs[0].module, &ovl);  // the near target runs in the callee's program
    EXPECT_EQ(cpu->bx, 0x30);
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->cs, 0x1000);
}

TEST_F(DispatchTest, UntranslatedIndirectTargetIsReportedOnceAndListed) {
    std::string missing = kt_temp_dir() + "/missing-once.txt";
    // The runtime appends to this list, so lines left by an earlier run would spoil the exact
    // comparison below.
    remove(missing.c_str());
    kt_setenv("KESTO_MISSING", missing.c_str());
    place_ovl(0x3000);
    cpu->ds = 0x3000;
    cpu->si = 0x0100;
    kt_poke16(*cpu, kt_lin(0x3000, 0x0100), 0x0044);
    kt_interpret_far = 0;  // the untranslated routine ends in RET
    std::string err = kt_stderr_of([&] {
        for (int i = 0; i < 3; i++) rt_far_call_checked(cpu, 0x3000, 0x0010, 0x0500);
    });
    EXPECT_EQ(err, "[rt] OVL.COM: indirect call to 0000:0044 is not recompiled: interpreted\n");
    EXPECT_EQ(kt_file_text(missing), "OVL.COM 0000:0044\n");
    ASSERT_EQ(kt_interpreted.size(), 3u);
    EXPECT_EQ(kt_interpreted[2].cs, 0x3000);
    EXPECT_EQ(kt_interpreted[2].ip, 0x0044);
    EXPECT_EQ(kt_interpreted[2].module, &ovl);
    // The same relative address in another program is news.
    cpu->module = &prog_a;
    err = kt_stderr_of([&] {
        // The test plays the part of the calling twin, which has to push the return offset before
        // rt_call_indirect.
        rt_push16(cpu, 0x0600);
        rt_call_indirect(cpu, 0x0044);
    });
    EXPECT_EQ(err, "[rt] A.EXE: indirect call to 0000:0044 is not recompiled: interpreted\n");
    EXPECT_EQ(kt_file_text(missing), "OVL.COM 0000:0044\nA.EXE 0000:0044\n");
}

TEST_F(DispatchTest, EveryUntranslatedAddressIsReportedOnceEvenPast256) {
    std::string missing = kt_temp_dir() + "/missing-many.txt";
    remove(missing.c_str());
    kt_setenv("KESTO_MISSING", missing.c_str());
    kt_interpret_far = 0;
    std::string err = kt_stderr_of([&] {
        // The first round reports 300 different addresses, 2000h to 212Bh; the second must add
        // nothing to log or list. All of them are still interpreted, 600 in total.
        for (int round = 0; round < 2; round++)
            for (int i = 0; i < 300; i++) {
                rt_push16(cpu, 0x0600);
                rt_call_indirect(cpu, (uint16_t)(0x2000 + i));
            }
    });
    EXPECT_EQ(kt_count(err, "is not recompiled: interpreted"), 300u);
    EXPECT_EQ(kt_count(kt_file_text(missing), "D.EXE 0000:2"), 300u);
    EXPECT_EQ(kt_interpreted.size(), 600u);
}

TEST_F(DispatchTest, MissingListThatCannotBeWrittenWarnsOnce) {
    kt_setenv("KESTO_MISSING", "/nonexistent-folder/for/missing.txt");
    std::string err = kt_stderr_of([&] {
        // Three different addresses, so three reports are due and each would add to the list. The
        // warning about the file must come with the first failure only.
        for (int i = 0; i < 3; i++) rt_continue_at(cpu, (uint16_t)(0x10 + i));
    });
    EXPECT_EQ(kt_count(err, "is not recompiled: interpreted"), 3u);
    EXPECT_EQ(kt_count(err, "[rt] KESTO_MISSING: cannot append to /nonexistent-folder/for/"
                            "missing.txt: the missing-code list is incomplete\n"),
              1u);
}

TEST_F(DispatchTest, WhatTextsNameTheTransfer) {
    place_ovl(0x3000);
    std::string err = kt_stderr_of([&] {
        rt_far_call_checked(cpu, 0x3000, 0x0090, 0x0700);  // runs into untranslated bytes
        rt_far_call_checked(cpu, 0x3000, 0x0094, 0x0700);  // no entry
        // The relative segment is CS minus load_seg, 1005h - 1000h = 5, which gives the 0005 in
        // the third message.
        cpu->cs = 0x1005;                                   // D's segment 5
        rt_jump_indirect(cpu, 0x0123);
    });
    EXPECT_EQ(err,
              "[rt] OVL.COM: execution continues at 0000:0099 is not recompiled: interpreted\n"
              "[rt] OVL.COM: far call to 0000:0094 is not recompiled: interpreted\n"
              "[rt] D.EXE: indirect jump to 0005:0123 is not recompiled: interpreted\n");
}

TEST_F(DispatchTest, IndirectJumpLoopKeepsItsNativeDepth) {
    place_ovl(0x3000);
    // kt_near_call enters the twin directly, without resolving an address, so CS, base and program
    // have to be set by hand to those of OVL.COM.
    cpu->cs = cpu->ds = cpu->load_seg = 0x3000;
    cpu->module = &ovl;
    cpu->si = 0x0100;
    // The table word points back to 0018h, so the routine jumps to itself until CX reaches 0.
    kt_poke16(*cpu, kt_lin(0x3000, 0x0100), 0x0018);
    cpu->cx = 20000;  // far past the native depth limit
    ASSERT_TRUE(kt_near_call(*cpu, ovl_0018, 0x0800));
    EXPECT_EQ(cpu->cx, 0);
    // A jump that called its target from within the running twin would go one level deeper each
    // round. A value of 1 after 20000 rounds shows that each twin returns before the next one
    // starts.
    EXPECT_EQ(cpu->dx, 1);  // the deepest rt_call seen
    EXPECT_EQ(rt_call_depth, 0);
}

TEST_F(DispatchTest, FarJumpChainReturnsToTheFirstCaller) {
    // OVL at 3000h far-jumps to a second copy at 4800h, which returns by RETF.
    place_ovl(0x3000);
    place_ovl(0x4800);
    // The bytes at 4800h still carry OVL.COM's signature. The loaded row is asked first, so A.EXE
    // is the program that runs there.
    rt_module_add(&prog_a, 0x4800, 0x0100);  // the second copy is A's by the table
    rt_far_call_checked(cpu, 0x3000, 0x0070, 0x0900);
    ASSERT_EQ(seen_runs.size(), 2u);
    EXPECT_EQ(seen_runs[0].module, &ovl);
    EXPECT_EQ(seen_runs[1].module, &prog_a);  // A's entry 0000 is the INC AX; RETF twin
    EXPECT_EQ(seen_runs[1].load_seg, 0x4800);
    EXPECT_EQ(seen_runs[1].cs, 0x4800);
    EXPECT_EQ(cpu->module, &prog_d);
    EXPECT_EQ(cpu->load_seg, 0x1000);
    EXPECT_EQ(cpu->cs, 0x1000);
    // The jump pushes nothing, so the RETF at 4800h uses the address 1000:0900 pushed by the
    // original call. SP, CS and program return to the caller in one step.
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->ax, 1);
}

TEST_F(DispatchTest, UntranslatedAddressIsFatalWithoutInterpreter) {
    std::string missing = kt_temp_dir() + "/missing-fatal.txt";
    remove(missing.c_str());
    place_ovl(0x3000);
    KtChild r = kt_run_child([&] {
        kt_setenv("KESTO_NO_INTERPRETER", "");  // any value, even empty
        kt_setenv("KESTO_MISSING", missing.c_str());
        cpu->ds = 0x3000;
        cpu->si = 0x0100;
        kt_poke16(*cpu, kt_lin(0x3000, 0x0100), 0x0044);
        rt_far_call_checked(cpu, 0x3000, 0x0010, 0x0500);
    });
    EXPECT_EQ(r.exit_code, 3);
    // The fatal text gives the real address 3000:0044, while the list holds the relative one,
    // 0000:0044. The list entry is written before the process ends, so the address is not lost.
    EXPECT_NE(r.err.find("rt fatal: OVL.COM: indirect call to unknown address 3000:0044\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(kt_file_text(missing), "OVL.COM 0000:0044\n");
    EXPECT_TRUE(kt_interpreted.empty());
}

TEST_F(DispatchTest, InterpreterSettingIsReadOnce) {
    KtChild r = kt_run_child([&] {
        rt_continue_at(cpu, 0x0010);  // reads the setting: allowed
        kt_setenv("KESTO_NO_INTERPRETER", "1");
        rt_continue_at(cpu, 0x0011);
        // The count lives in the child's memory, so it is passed to the parent through stdout. The
        // result 2 means the second address was interpreted as well, despite the setting made in
        // between.
        printf("%zu", kt_interpreted.size());
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "2");
}

// ---------------------------------------------------------------------------
// Interrupts into guest handlers.

struct IntGuestTest : DispatchTest {
    void SetUp() override {
        DispatchTest::SetUp();
        place_ovl(0x3000);
        // 0200h is IF, 0100h is TF, and 0002h is the bit that always reads as 1. CF is added as a
        // flag that entering a handler must leave alone.
        cpu->flags = 0x0302 | RT_CF;  // IF and TF set
    }
    // Fills the interrupt vector: offset at 4 * n, segment two bytes later. For 60h these are the
    // words at 0180h and 0182h.
    void hook(uint8_t n, uint16_t off) {
        kt_poke16(*cpu, 4u * n, off);
        kt_poke16(*cpu, 4u * n + 2, 0x3000);
    }
};

TEST_F(IntGuestTest, HandlerEndingInIretRunsToCompletion) {
    hook(0x60, 0x0060);
    rt_int_guest(cpu, 0x60);
    ASSERT_EQ(seen_runs.size(), 1u);
    EXPECT_EQ(seen_runs[0].module, &ovl);
    EXPECT_EQ(seen_runs[0].cs, 0x3000);
    EXPECT_EQ(seen_runs[0].flags & (RT_IF | RT_TF), 0);  // cleared inside the handler
    EXPECT_EQ(cpu->flags, 0x0302 | RT_CF);               // IRET brought them back
    EXPECT_EQ(cpu->ax, 0x6060);
    // Entry pushes three words, FF00h - 6 = FEFAh, and IRET takes off all three. The frame stays
    // readable below SP, which the checks at the end make use of.
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->cs, 0x1000);
    EXPECT_EQ(cpu->module, &prog_d);
    // The frame it returned through: FFFEh, the interrupted CS, FLAGS.
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(0x1000, 0xFEFA)), 0xFFFE);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(0x1000, 0xFEFC)), 0x1000);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(0x1000, 0xFEFE)), 0x0302 | RT_CF);
}

TEST_F(IntGuestTest, HandlerEndingInRetfLeavesFlagsOnTheStack) {
    hook(0x61, 0x0064);
    rt_int_guest(cpu, 0x61);
    // RETF takes two of the three words, FEFAh + 4 = FEFEh, so FLAGS stays on the stack. IF and TF
    // therefore remain cleared, and this ending is accepted without an error.
    EXPECT_EQ(cpu->sp, 0xFEFE);
    EXPECT_EQ(cpu->flags & (RT_IF | RT_TF), 0);
    EXPECT_EQ(cpu->flags & RT_CF, RT_CF);
    EXPECT_EQ(cpu->cs, 0x1000);
}

TEST_F(IntGuestTest, HandlerReturningElsewhereIsFatal) {
    hook(0x62, 0x0068);  // a near RET: ret_cs is what it was before
    KtChild r = kt_run_child([&] {
        // The near RET takes only FFFEh off the stack, so the planted 7777h stands as the return
        // segment. The offset is right, and the segment alone makes the return fatal.
        cpu->ret_cs = 0x7777;
        rt_int_guest(cpu, 0x62);
    });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: INT 62h handler returned to 7777:fffe, expected 1000:fffe\n"),
              std::string::npos)
        << r.err;
}

}  // namespace dispatch_test
