// The test kit's differential runner and polling recorder, on small listings
// and hand-written translations of them, each also with single faults that
// the runner must name.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/machine.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"

namespace kit_test {

namespace {

// ---------------------------------------------------------------------------
// A summing loop.

const std::string SUM_SOURCE = kt_listing_head(0x100) + R"(
    mov cx, 3
offset_is 0103h
sum:
    add ax, cx
offset_is 0105h
    loop sum
    mov [0200h], ax
    ret
offset_is 010Bh
)";

// Which single fault the translation below carries.
enum SumFault { SUM_RIGHT, SUM_COUNT, SUM_POLL_KEY, SUM_FLAGS, SUM_STORE };
SumFault sum_fault;

void sum_0100(CpuState* cpu) {
    // MOV CX,3
    cpu->cycles += sum_fault == SUM_COUNT ? 2 : 1;
    cpu->cx = 3;
loop_0103:
    // ADD AX,CX; LOOP 0103h
    cpu->cycles += 2;
    if (sum_fault == SUM_FLAGS)
        cpu->ax = (uint16_t)(cpu->ax + cpu->cx);
    else
        cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    rt_poll(cpu, sum_fault == SUM_POLL_KEY ? 0x0103 : 0x0105);
    if (--cpu->cx) goto loop_0103;
    // MOV [0200h],AX; RET
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, sum_fault == SUM_STORE ? 0x0202 : 0x0200, cpu->ax);
    rt_ret(cpu, 0);
}

const ModuleEntry SUM_ENTRIES[] = {{0, 0x0100, sum_0100, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor SUM_MODULE = {"SUM.COM", 0x100, 0, 0xFFFFFFFFu, SUM_ENTRIES};

// A routine at 0100h of a program (SUM.COM unless named): its listing
// assembled there, its translation.
KtDiffRoutine routine_at_0100(const std::string& source, TranslatedFn fn,
                              const ModuleDescriptor* module = &SUM_MODULE) {
    KtImage image{0x100, {}};
    kt_image_put(image, 0x100, kt_nasm(source));
    return kt_diff_routine(module, image, 0x0100, fn);
}

class KitTest : public KtProgramTest {
  protected:
    KtDiffRoutine sum_routine() { return routine_at_0100(SUM_SOURCE, sum_0100); }
    void TearDown() override {
        sum_fault = SUM_RIGHT;
        KtProgramTest::TearDown();
    }
};

const std::vector<KtDiffCase> SUM_INPUTS = {
    {"ax 0", nullptr},
    {"ax 7FFEh (overflow)", [](CpuState* c) { c->ax = 0x7FFE; }},
    {"ax FFFDh (carry)", [](CpuState* c) { c->ax = 0xFFFD; }},
};

TEST_F(KitTest, ARightTranslationAgreesWithItsListingOnEveryInput) {
    KtDiffRoutine s = sum_routine();
    EXPECT_EQ(kt_diff_expect(cpu, s, SUM_INPUTS), 3);
    KtDiffResult r = kt_diff_case(cpu, s, SUM_INPUTS[1]);
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(r.listing.cycles, 9u);  // MOV, 3 x (ADD, LOOP), MOV, RET
    EXPECT_EQ(r.listing.regs.w[13], 0xFEED);  // ret_ip
    // The LOOP polls at its own offset each time it runs, the last time too,
    // with the count of the block that ends in it.
    ASSERT_EQ(r.listing.polls.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(r.listing.polls[i].key, (uint32_t)s.seg << 16 | 0x0105);
        EXPECT_EQ(r.listing.polls[i].cycles, 3u + 2u * i);
    }
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(s.seg, 0x0200)), 0x7FFE + 6);
}

TEST_F(KitTest, EachSingleFaultOfTheTranslationIsNamed) {
    struct Case {
        SumFault fault;
        const char* message;  // a line the difference holds
    } cases[] = {
        {SUM_COUNT, "instructions: listing 9, translation 10"},
        {SUM_POLL_KEY, "polling point 0: listing 0500:0105 after 3 instructions, translation 0500:0103 after 3"},
        {SUM_FLAGS, "registers (listing/translation): flags 0082/0002"},
        {SUM_STORE, "memory differs at 05200h: listing 04, translation 00 (4 bytes differ)"},
    };
    KtDiffRoutine s = sum_routine();
    KtDiffCase input = {"ax 7FFEh, result words 0", [](CpuState* c) {
                            c->ax = 0x7FFE;
                            kt_poke16(*c, kt_lin(c->ds, 0x0200), 0);
                            kt_poke16(*c, kt_lin(c->ds, 0x0202), 0);
                        }};
    for (const Case& c : cases) {
        sum_fault = c.fault;
        KtDiffResult r = kt_diff_case(cpu, s, input);
        EXPECT_NE(r.difference.find(c.message), std::string::npos) << r.difference;
    }
}

// After a case the machine holds the translation's end in its own memory:
// at once, or where the end is asked for on demand once it is settled or
// the runner is called again (a kept machine put back needs none).
TEST_F(KitTest, ACaseLeavesTheTranslationsEndInTheMachinesOwnMemory) {
    KtDiffRoutine s = sum_routine();
    const uint32_t at = kt_lin(s.seg, 0x0200);
    KtDiffCase input = {"ax 7FFEh, result words 0", [](CpuState* c) {
                            c->ax = 0x7FFE;
                            kt_poke16(*c, kt_lin(c->ds, 0x0200), 0);
                            kt_poke16(*c, kt_lin(c->ds, 0x0202), 0);
                        }};
    // The listing stores its sum at 0200h, the translation at 0202h.
    sum_fault = SUM_STORE;
    uint8_t* const own = cpu->mem;
    for (bool on_demand : {false, true}) {
        kt_diff_end_on_demand(on_demand);
        KtDiffResult r = kt_diff_case(cpu, s, input);
        EXPECT_NE(r.difference.find("memory differs at 05200h"), std::string::npos) << r.difference;
        EXPECT_EQ(cpu->mem, own);
        if (on_demand) kt_diff_settle();
        EXPECT_EQ(kt_peek16(*cpu, at), 0) << "on demand " << on_demand;
        EXPECT_EQ(kt_peek16(*cpu, at + 2), 0x7FFE + 6) << "on demand " << on_demand;
    }
    kt_diff_case(cpu, s, input);
    kt_diff_keep_machine(cpu);
    kt_diff_end_on_demand(false);
    kt_poke16(*cpu, at + 2, 0x1111);
    kt_diff_restore_machine(cpu);
    EXPECT_EQ(kt_peek16(*cpu, at), 0);
    EXPECT_EQ(kt_peek16(*cpu, at + 2), 0x7FFE + 6);
}

TEST_F(KitTest, TheListingByteThatDiffersIsFoundToo) {
    KtDiffRoutine s = sum_routine();
    s.image.file[1] = 4;  // MOV CX,4
    KtDiffResult r = kt_diff_case(cpu, s, SUM_INPUTS[0]);
    EXPECT_NE(r.difference.find("instructions: listing 11, translation 9"), std::string::npos) << r.difference;
    EXPECT_NE(r.difference.find("polling points: listing 4, translation 3"), std::string::npos) << r.difference;
}

// A translation allowed to run ahead at the polling points may be ahead
// at a stop too, but where both runs return every stretch has run to its
// end: one instruction more is named.
TEST_F(KitTest, TheAheadAllowanceCoversAStopButNotAReturn) {
    KtDiffRoutine s = sum_routine();
    sum_fault = SUM_COUNT;
    KtDiffResult r = kt_diff_case(cpu, s, SUM_INPUTS[0]);
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(kt_diff_ahead_difference(r, 4).rfind("instructions: listing 9, translation 10\n", 0), 0u);
    s.stop_key = 0x0105;
    s.stop_count = 2;
    r = kt_diff_case(cpu, s, SUM_INPUTS[0]);
    EXPECT_EQ(r.listing.end, "stop");
    EXPECT_EQ(r.listing.cycles, 5u);
    EXPECT_EQ(r.translation.cycles, 6u);
    EXPECT_EQ(kt_diff_ahead_difference(r, 4), "");
    EXPECT_NE(kt_diff_ahead_difference(r, 0), "");
}

// ---------------------------------------------------------------------------
// The devices, an endless loop, a callee run natively.

// Graphics VRAM, the sound board's writes (an address and a data write to
// the low bank) and the master interrupt controller's mask.
const char* const DEVICES_SOURCE = R"(
bits 16
org 100h
    mov ax, 0A800h          ; 0100
    mov es, ax              ; 0103
    mov byte [es:0010h], 5Ah ; 0105
    mov dx, 0188h           ; 010B
    mov al, 07h             ; 010E
    out dx, al              ; 0110
    mov dl, 8Ah             ; 0111
    mov al, 3Fh             ; 0113
    out dx, al              ; 0115
    mov al, 0FEh            ; 0116
    out 02h, al             ; 0118
    ret                     ; 011A
)";
enum DevicesFault { DEVICES_RIGHT, DEVICES_VRAM, DEVICES_OPNA, DEVICES_MASK };
DevicesFault devices_fault;

void devices_0100(CpuState* cpu) {
    // MOV AX,A800h; MOV ES,AX; MOV BYTE ES:[0010h],5Ah
    cpu->cycles += 3;
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    rt_write8(cpu, cpu->es, 0x0010, devices_fault == DEVICES_VRAM ? 0xA5 : 0x5A);
    // MOV DX,0188h; MOV AL,07h; OUT DX,AL; MOV DL,8Ah; MOV AL,3Fh; OUT DX,AL
    cpu->cycles += 6;
    cpu->dx = 0x018A;
    pc98_out8(cpu, 0x0188, 0x07);
    pc98_out8(cpu, 0x018A, devices_fault == DEVICES_OPNA ? 0x3E : 0x3F);
    // MOV AL,FEh; OUT 02h,AL; RET
    cpu->cycles += 3;
    cpu->ax = 0xA8FE;
    pc98_out8(cpu, 0x02, devices_fault == DEVICES_MASK ? 0xEE : 0xFE);
    rt_ret(cpu, 0);
}

std::vector<uint8_t> opna_seen;  // the values a test's own observer saw
void opna_note(uint16_t, uint8_t value, int64_t) { opna_seen.push_back(value); }

TEST_F(KitTest, AListingMissingAStatedOffsetDoesNotAssemble) {
    std::string source = SUM_SOURCE;
    source.replace(source.find("offset_is 0105h"), 15, "offset_is 0104h");
    KtBytes bytes;
    std::string error;
    EXPECT_FALSE(kt_nasm(source, &bytes, &error));
    EXPECT_NE(error.find("TIMES value -1 is negative"), std::string::npos) << error;
    // A gap fills up to its offset.
    ASSERT_TRUE(kt_nasm(kt_listing_head(0x100) + "nop\ngap_to 0104h\nnop\noffset_is 0105h\n", &bytes, &error)) << error;
    EXPECT_EQ(bytes, (KtBytes{0x90, 0, 0, 0, 0x90}));
}

TEST_F(KitTest, GraphicsMemoryTheSoundBoardsWritesAndTheInterruptMasksAreCompared) {
    KtDiffRoutine s = routine_at_0100(DEVICES_SOURCE, devices_0100);
    // A test's own observer of the sound board still sees both runs' writes.
    opna_seen.clear();
    pc98_opna_write_observer = opna_note;
    KtDiffResult r = kt_diff_case(cpu, s, {"plain", nullptr});
    EXPECT_EQ(pc98_opna_write_observer, opna_note);  // put back after the runs
    pc98_opna_write_observer = nullptr;
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.opna, (std::vector<std::pair<uint16_t, uint8_t>>{{0x0188, 0x07}, {0x018A, 0x3F}}));
    EXPECT_EQ(opna_seen, (std::vector<uint8_t>{0x07, 0x3F, 0x07, 0x3F}));
    const struct {
        DevicesFault fault;
        const char* message;  // the difference
    } cases[] = {
        {DEVICES_VRAM, "graphics VRAM differs at page 0 plane 0 offset 0010h: listing 5a, translation a5"},
        {DEVICES_OPNA, "sound board write 1 (of 2/2): listing 3fh to port 018ah, translation 3eh to port 018ah"},
        {DEVICES_MASK, "interrupt controllers (requests service masks sync): listing "},
    };
    for (const auto& c : cases) {
        devices_fault = c.fault;
        const std::string d = kt_diff_case(cpu, s, {"plain", nullptr}).difference;
        devices_fault = DEVICES_RIGHT;
        EXPECT_EQ(d.rfind(c.message, 0), 0u) << d;
        if (c.fault == DEVICES_MASK) {
            EXPECT_NE(d.find(" fe"), std::string::npos) << d;
            EXPECT_NE(d.find(" ee"), std::string::npos) << d;
        }
    }
}

const char* const SPIN_SOURCE = R"(
bits 16
org 100h
    call 0110h              ; 0100
spin:
    inc ax                  ; 0103
    jmp spin                ; 0104
times 0110h - 100h - ($ - $$) db 90h
    mov ax, 9999h           ; 0110: not run, its translation is
    ret
)";
int spin_callee_count;

void spin_0110(CpuState* cpu) {
    cpu->cycles += 2;
    spin_callee_count++;
    cpu->ax = 7;
    rt_ret(cpu, 0);
}

void spin_0100(CpuState* cpu) {
    // CALL 0110h
    cpu->cycles += 1;
    rt_push16(cpu, 0x0103);
    rt_call(cpu, spin_0110);
    if (rt_check_near_return(cpu, 0x0103)) return;
    for (;;) {
        // INC AX; JMP 0103h
        cpu->cycles += 2;
        cpu->ax = rt_flags_inc16(cpu, cpu->ax);
        rt_poll(cpu, 0x0104);
    }
}

TEST_F(KitTest, AnEndlessLoopIsStoppedAtAGivenVisitOfItsPollingPointAndCalleesRunNatively) {
    spin_callee_count = 0;
    KtDiffRoutine s = routine_at_0100(SPIN_SOURCE, spin_0100);
    s.callees = {{0x0110, spin_0110}};
    s.stop_key = 0x0104;
    s.stop_count = 5;
    KtDiffResult r = kt_diff_case(cpu, s, {"plain", nullptr});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "stop");
    EXPECT_EQ(r.listing.regs.w[0], 7 + 5);
    EXPECT_EQ(r.listing.cycles, 3u + 2u * 5);
    EXPECT_EQ(spin_callee_count, 2);
}

TEST_F(KitTest, TheInterpreterStopsBeforeAGivenOffset) {
    kt_place_image(*cpu, 0x0500, 0x100, kt_nasm(SUM_SOURCE));
    cpu->ax = 1;
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(kt_interp_until(cpu, 0x0100, 0x0107));
    EXPECT_EQ(cpu->cx, 0);
    EXPECT_EQ(cpu->ax, 7);
    EXPECT_EQ(cpu->cycles - c0, 7u);
    EXPECT_FALSE(kt_interp_until(cpu, 0x0100, 0x0180, 50));
}

// ---------------------------------------------------------------------------
// A wait for the vertical sync: a loop on a counter that the program's own
// handler on INT 0Ah raises.

const std::string VSYNC_SOURCE = kt_listing_head(0x100) + R"(
    mov ax, [cs:0180h]
offset_is 0104h
sync_wait:
    cmp [cs:0180h], ax
offset_is 0109h
    jz sync_wait
    ret
times 0140h - 100h - ($ - $$) db 90h
    push ax                 ; 0140: the handler
    inc word [cs:0180h]
    mov al, 20h
    out 00h, al
    out 64h, al
    pop ax
    iret
)";

void vsync_0100(CpuState* cpu) {
    // MOV AX,CS:[0180h]
    cpu->cycles += 1;
    cpu->ax = rt_read16(cpu, cpu->cs, 0x0180);
    do {
        // CMP CS:[0180h],AX; JZ 0104h
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, rt_read16(cpu, cpu->cs, 0x0180), cpu->ax);
        rt_poll(cpu, 0x0109);
    } while (cpu->flags & RT_ZF);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void vsync_0140(CpuState* cpu) {
    // PUSH AX; INC word CS:[0180h]; MOV AL,20h; OUT 00h,AL; OUT 64h,AL;
    // POP AX; IRET
    cpu->cycles += 7;
    rt_push16(cpu, cpu->ax);
    rt_write16(cpu, cpu->cs, 0x0180, rt_flags_inc16(cpu, rt_read16(cpu, cpu->cs, 0x0180)));
    cpu->ax = (uint16_t)((cpu->ax & 0xFF00) | 0x20);
    pc98_out8(cpu, 0x00, 0x20);
    pc98_out8(cpu, 0x64, 0x20);
    cpu->ax = rt_pop16(cpu);
    rt_iret(cpu);
}

const ModuleEntry VSYNC_ENTRIES[] = {
    {0, 0x0100, vsync_0100, 0, 0}, {0, 0x0140, vsync_0140, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor VSYNC_MODULE = {"VSYNC.COM", 0x100, 0, 0xFFFFFFFFu, VSYNC_ENTRIES};

TEST_F(KitTest, AWaitForTheVerticalSyncEndsAtTheSameInstructionInBothRuns) {
    KtDiffRoutine s = routine_at_0100(VSYNC_SOURCE, vsync_0100, &VSYNC_MODULE);
    // The handler on INT 0Ah, line 2 unmasked, the sync armed.
    auto armed = [](CpuState* c) {
        rt_write16(c, 0, 0x0A * 4, 0x0140);
        rt_write16(c, 0, 0x0A * 4 + 2, c->cs);
        rt_write16(c, c->cs, 0x0180, 0xFFFF);
        pc98_out8(c, 0x02, (uint8_t)(pc98_in8(c, 0x02) & 0xFB));
        pc98_out8(c, 0x64, 0);
    };
    KtDiffResult r = kt_diff_case(cpu, s, {"IF set", [&](CpuState* c) {
                                               armed(c);
                                               c->flags |= RT_IF;
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(rt_read16(cpu, 0x0500, 0x0180), 0);  // one sync counted
    EXPECT_GT(r.listing.polls.size(), 1u);
    // With IF clear the wait cannot end: the runs stop at the bound and
    // say why.
    s.max_polls = 1000;
    r = kt_diff_case(cpu, s, {"IF clear", armed});
    EXPECT_EQ(r.listing.end,
              "polling point limit reached: interrupts disabled (IF clear) while an interrupt is requested or armed");
    EXPECT_EQ(r.listing.polls.size(), 1001u);
    EXPECT_EQ(r.translation.end, r.listing.end);
}

// ---------------------------------------------------------------------------
// A wait on the display status, the read first in its block; and a routine
// that stores over its own return address.

const std::string BLANK_SOURCE = kt_listing_head(0x100) + R"(
blank:                       ; while the horizontal blanking bit is set
    in al, 0A0h
    test al, 40h
offset_is 0104h
    jnz blank
    ret
offset_is 0107h
)";
bool blank_split_count;  // the fault: the block counted in two, around the read

void blank_0100(CpuState* cpu) {
    do {
        // IN AL,A0h; TEST AL,40h; JNZ 0100h
        cpu->cycles += blank_split_count ? 1 : 3;
        rt_set_al(cpu, pc98_in8(cpu, 0xA0));
        if (blank_split_count) cpu->cycles += 2;
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x40));
        rt_poll(cpu, 0x0104);
    } while (!(cpu->flags & RT_ZF));
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

const ModuleEntry BLANK_ENTRIES[] = {{0, 0x0100, blank_0100, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor BLANK_MODULE = {"BLANK.COM", 0x100, 0, 0xFFFFFFFFu, BLANK_ENTRIES};

// The wait started at each of 24 instruction counts before the end of a
// line's blanking (the read comes about a dozen after the start, with the
// port's own charge of time): the starts at which the runs differ.
std::vector<int> blank_starts_that_differ(CpuState* cpu, const KtDiffRoutine& s) {
    std::vector<int> differ;
    for (int d = 0; d < 24; d++) {
        KtDiffResult r = kt_diff_case(cpu, s, {"start", [d](CpuState* c) {
                                                   c->cycles += 1000;  // no read just before: none leapt
                                                   pc98_clock.port_cycle_millionths = 0;  // one charge at every start
                                                   pc98_update_now(c);
                                                   const int64_t period = pc98_clock.frame_period_ns;
                                                   const int64_t t = (pc98_clock.now_ns / period + 2) * period +
                                                                     (int64_t)(100.25 / 440 * (double)period) -
                                                                     (int64_t)((d + 0.5) * pc98_clock.ns_per_cycle);
                                                   pc98_clock.time_offset_ns += t - pc98_time_of_cycles(c->cycles);
                                                   pc98_update_now(c);
                                               }});
        if (!r.difference.empty()) differ.push_back(d);
    }
    return differ;
}

TEST_F(KitTest, APortReadSeesItsWholeBlockCountedInBothRuns) {
    KtDiffRoutine s = routine_at_0100(BLANK_SOURCE, blank_0100, &BLANK_MODULE);
    EXPECT_EQ(blank_starts_that_differ(cpu, s), std::vector<int>{});
    // Counted in two, the read sees one instruction where the listing's
    // sees three: the blanking ends between them at two starts in a row,
    // one for each instruction left out.
    blank_split_count = true;
    const std::vector<int> differ = blank_starts_that_differ(cpu, s);
    blank_split_count = false;
    ASSERT_EQ(differ.size(), 2u);
    EXPECT_EQ(differ[1], differ[0] + 1);
}

const std::string OVER_SOURCE = kt_listing_head(0x100) + R"(
    mov [si], ax             ; over its own return address where SI = SP
    ret
offset_is 0103h
    jmp short $              ; where the stored word 0103h returns to
offset_is 0105h
)";

void over_0100(CpuState* cpu) {
    // MOV [SI],AX; RET
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, cpu->si, cpu->ax);
    rt_ret(cpu, 0);
}

TEST_F(KitTest, AReturnThroughAReturnAddressStoredOverOrTheCallersFrameEndsTheListingsRun) {
    KtDiffRoutine s = routine_at_0100(OVER_SOURCE, over_0100);
    std::vector<bool> held(0x105, false);
    for (size_t k = 0x100; k < held.size(); k++) held[k] = true;
    s.held = &held;
    auto at = [](uint16_t below) {
        return [below](CpuState* c) {
            c->ax = 0x0103;
            c->si = (uint16_t)(c->sp - below);
        };
    };
    // Over the return address: the translation's return check unwinds its
    // callers there, where the listing's run would go on at 0103h.
    ASSERT_EQ(s.sp, 0xFFFE);
    EXPECT_EQ(kt_diff_listing_run(cpu, s, {"over", at(2)}).end,
              "returned through the return address stored over at 0500:FFFCh");
    // Below it, it returns.
    EXPECT_EQ(kt_diff_listing_run(cpu, s, {"below", at(4)}).end, "return");
    KtDiffResult r = kt_diff_case(cpu, s, {"below", at(4)});
    EXPECT_EQ(r.difference, "");
    // A caller's frame that it does not pop: its return takes the frame's
    // word, where the translation returns to its caller.
    s.pushed = {0x0103};
    EXPECT_EQ(kt_diff_listing_run(cpu, s, {"below", at(6)}).end,
              "returned through its caller's frame after popping 0 of its words");
    s.pushed.clear();
    // Without the program's bytes named, the run goes on at the stored word
    // (stopped at its loop).
    s.held = nullptr;
    s.stop_key = 0x0103;
    s.stop_count = 1;
    EXPECT_EQ(kt_diff_listing_run(cpu, s, {"over", at(2)}).end, "stop");
}

// INT 60h through a handler of the program's at 0120h that passes a polling
// point (a LOOP), then returns by IRET or, wrongly, by RETF (FLAGS left on
// the stack); between two INTs a stretch longer than the interpreter's
// quiet one.
const std::string LEFT_SOURCE = kt_listing_head(0x100) + R"(
    int 60h
offset_is 0102h
    mov cx, 0
offset_is 0105h
    loop $
offset_is 0107h
    int 60h
offset_is 0109h
    ret
offset_is 010Ah
    gap_to 0120h
    mov cx, 2
offset_is 0123h
    loop $
offset_is 0125h
    iret
offset_is 0126h
    retf
offset_is 0127h
)";

void left_0100(CpuState* cpu) {
    // INT 60h
    cpu->cycles += 1;
    dos_int(cpu, 0x60);
    // MOV CX,0
    cpu->cycles += 1;
    cpu->cx = 0;
    // LOOP 0105h
    do {
        cpu->cycles += 1;
        rt_poll(cpu, 0x0105);
        cpu->cx--;
    } while (cpu->cx);
    // INT 60h
    cpu->cycles += 1;
    dos_int(cpu, 0x60);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

const ModuleEntry LEFT_ENTRIES[] = {{0, 0x0100, left_0100, 0, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor LEFT_MODULE = {"LEFT.COM", 0x100, 0, 0xFFFFFFFFu, LEFT_ENTRIES};

TEST_F(KitTest, AnInterruptsHandlerThatIsGuestCodeCountsItsQuietStretchAndWhatItLeavesOnTheStack) {
    KtDiffRoutine s = routine_at_0100(LEFT_SOURCE, left_0100, &LEFT_MODULE);
    std::vector<bool> held(0x127, false);
    for (size_t k = 0x100; k < held.size(); k++) held[k] = true;
    s.held = &held;
    auto hooked = [](uint16_t handler_end) {
        return [handler_end](CpuState* c) {
            rt_write16(c, 0, 0x60 * 4, 0x0120);
            rt_write16(c, 0, 0x60 * 4 + 2, c->cs);
            // The handler's last instruction: IRET, or RETF in its place.
            if (handler_end == 0x0126) rt_write8(c, c->cs, 0x0125, 0xCB);
        };
    };
    // The second INT's handler starts past a quiet stretch that the first
    // one's polling point began: a polling point in both runs (the
    // listing's step of the INT keeps what the handler's run counted).
    KtDiffResult r = kt_diff_case(cpu, s, {"iret", hooked(0x0125)});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(std::count_if(r.listing.polls.begin(), r.listing.polls.end(),
                            [](const KtPoll& p) { return (uint16_t)p.key == 0x0120; }),
              1);
    // RETF: each INT leaves FLAGS, and the RET pops the second one's, where
    // the translation's return check sees another address and unwinds: the
    // listing's run ends there.
    r = kt_diff_case(cpu, s, {"retf", hooked(0x0126)});
    EXPECT_EQ(r.listing.end,
              "returned at 0500:FFF8h below the return address at 0500:FFFCh (an interrupt's handler moved the stack)");
    EXPECT_EQ(r.translation.end, "returned to another address");
}

// ---------------------------------------------------------------------------
// Polling recorder.

TEST_F(KitTest, TheRecorderNotesEveryPollingPointWithItsKeyAndCount) {
    kt_place_image(*cpu, 0x0500, 0x100, kt_nasm(SUM_SOURCE));
    cpu->cycles = 1000;
    {
        KtPollRecorder rec;
        ASSERT_TRUE(kt_near_call(*cpu, sum_0100));
        EXPECT_EQ(kt_poll_offsets(), (std::vector<uint16_t>{0x0105, 0x0105, 0x0105}));
        EXPECT_EQ(kt_poll_count(0x0105), 3u);
        EXPECT_EQ(kt_polls()[0].key, 0x05000105u);
        EXPECT_EQ(kt_polls()[2].cycles, 1007u);
    }
    EXPECT_EQ(pc98_scheduler_probe, nullptr);
    // Without it, the polling points reach the scheduler only when it is due.
    rt_poll_deadline = UINT64_MAX;
    kt_near_call(*cpu, sum_0100);
    EXPECT_EQ(kt_polls().size(), 3u);
    EXPECT_EQ(kt_poll_count(0x0105), 3u);
    // A new recording counts its own visits only, at every offset.
    {
        KtPollRecorder rec;
        EXPECT_EQ(kt_poll_count(0x0105), 0u);
        ASSERT_TRUE(kt_near_call(*cpu, sum_0100));
        EXPECT_EQ(kt_poll_count(0x0105), 3u);
        EXPECT_EQ(kt_poll_count(0x0100), 0u);
        EXPECT_EQ(kt_poll_count(0x0106), 0u);
    }
}

// The seeded pages: every byte as the generator's steps one after the other
// give it (the kit draws them in stretches side by side), the same bytes
// again for a seed asked for before and after others, and into the pages.
TEST(KitVram, TheSeededPagesAreTheGeneratorsBytesInTheirOrder) {
    for (uint32_t seed : {0u, 1u, 2u, 77u, 0x80000000u, 0xFFFFFFFFu, 0x9E3779B9u}) {
        uint32_t x = seed * 2654435761u + 1;
        std::vector<uint8_t> want(VIDEO_VRAM_BYTES);
        for (uint8_t& b : want) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = (uint8_t)(x >> 7);
        }
        const KtVram got = kt_vram_random(seed);
        ASSERT_EQ(got.bytes.size(), want.size());
        size_t first = want.size();
        for (size_t k = 0; k < want.size() && first == want.size(); k++)
            if (got.bytes[k] != want[k]) first = k;
        EXPECT_EQ(first, want.size()) << "seed " << seed << ": first wrong byte";
        kt_vram_random(seed + 1);
        kt_vram_random(seed + 2);
        EXPECT_TRUE(kt_vram_random(seed).bytes == want) << "seed " << seed << " after two others";
        memset(video_vram.vram_bytes, 0x5A, VIDEO_VRAM_BYTES);
        kt_vram_restore_random(seed);
        EXPECT_EQ(memcmp(video_vram.vram_bytes, want.data(), want.size()), 0) << "seed " << seed << " in the pages";
    }
}

}  // namespace

}  // namespace kit_test
