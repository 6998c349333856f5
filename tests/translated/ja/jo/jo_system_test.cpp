// Set-up, exit, the random generator against a model written from its
// description, its seed from the date and time, and the extended-memory
// copy with a fake BIOS block move.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace jo_system_test {

namespace {

// Test base that reads and writes the sixteen generator bytes straight in segment L, so a test can
// set a state and compare it without going through the generator itself.
struct JoSystem : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
    // s[0] is the byte at the lowest address. It is also the top byte of the count and the one the
    // result is taken from.
    void state(uint8_t s[16]) {
        for (int i = 0; i < 16; i++) s[i] = kt_peek8(*cpu, kt_lin(L, (uint16_t)(JO_RANDOM_STATE + i)));
    }
    void set_state(const uint8_t s[16]) {
        for (int i = 0; i < 16; i++) kt_poke8(*cpu, kt_lin(L, (uint16_t)(JO_RANDOM_STATE + i)), s[i]);
    }
};

// ---------------------------------------------------------------------------
// Random numbers.

// One step as described: each byte from S[14] down to S[0] gets the byte
// above it and the carry added, then the 128-bit number with its low byte
// in S[15] counts up, and the result is S[0] modulo n.
uint8_t model_random(uint8_t s[16], uint8_t n) {
    // A modulus of zero leaves before the state is touched, which also keeps the division below
    // from dividing by zero.
    if (n == 0) return 0;
    unsigned c = 0;
    // s[k] already holds its new value when it is added to s[k - 1], so the sum builds up from
    // S[15] to S[0]. S[15] itself is unchanged here, and the carry out of S[0] is dropped.
    for (int k = 15; k >= 1; k--) {
        unsigned t = s[k] + s[k - 1] + c;
        s[k - 1] = (uint8_t)t;
        c = t >> 8;
    }
    // Goes on to the next higher byte only when a byte wraps to 0; sixteen FFh bytes would become
    // all zero.
    for (int i = 15; i >= 0; i--)
        if (++s[i]) break;
    return (uint8_t)(s[0] % n);
}

TEST_F(JoSystem, RandomFromAZeroState) {
    const uint8_t zero[16] = {};
    set_state(zero);
    // DH carries the modulus. Modulo 1 gives 0 for any state, so the first call is judged by the
    // state it leaves: only the count-up shows, as S[15] = 1.
    cpu->dx = 0x0100;
    ASSERT_TRUE(call(jo_random));
    EXPECT_EQ(rt_dl(cpu), 0);
    uint8_t s[16];
    state(s);
    for (int i = 0; i < 15; i++) EXPECT_EQ(s[i], 0) << i;
    EXPECT_EQ(s[15], 1);
    // The 1 in S[15] is now added into each byte above it, giving 1 throughout. S[15] then counts
    // up to 2, and 1 modulo 7 is 1.
    cpu->dx = 0x0700;
    ASSERT_TRUE(call(jo_random));
    EXPECT_EQ(rt_dl(cpu), 1);
    state(s);
    for (int i = 0; i < 15; i++) EXPECT_EQ(s[i], 1) << i;
    EXPECT_EQ(s[15], 2);
}

TEST_F(JoSystem, RandomAgainstTheModel) {
    uint8_t s[16], model[16];
    for (int i = 0; i < 16; i++) s[i] = model[i] = (uint8_t)(i * 37 + 5);
    // The carry runs through all bytes once: FF in all of S[1..15].
    s[0] = model[0] = 0x12;
    // First step: FFh + FFh = 1FEh leaves FEh in S[14] with a carry, and so on up to S[1]. S[0]
    // gets 12h + FEh + 1 = 111h, so 11h. The count-up then wraps S[15] to 0 and makes S[14] FFh.
    for (int i = 1; i < 16; i++) s[i] = model[i] = 0xFF;
    set_state(s);
    const uint8_t ns[] = {1, 2, 3, 7, 10, 100, 128, 200, 255};
    // The state is never reset between steps, so both sides must agree through the whole run. The
    // asserts stop at the first step that differs.
    for (int step = 0; step < 300; step++) {
        uint8_t n = ns[step % 9];
        kt_jo_mark_registers(cpu, 0x2345);
        cpu->dx = (uint16_t)(n << 8 | 0x77);
        // Odd steps enter with the direction and carry flags set, even ones with the zero flag, so
        // a routine that merely leaves some fixed flags behind would be noticed.
        cpu->flags = (uint16_t)(0x0202 | (step & 1 ? RT_DF | RT_CF : RT_ZF));
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_random));
        uint8_t want = model_random(model, n);
        ASSERT_EQ(rt_dl(cpu), want) << step;
        // Flags, DS, ES and every register but DL kept.
        KtRegs after = kt_regs(*cpu);
        // Takes DX out of the comparison as a whole because DL holds the result; DH is therefore
        // checked on its own below.
        before.w[3] = after.w[3];  // DX
        ASSERT_EQ(kt_jo_changed(before, after), "") << step;
        ASSERT_EQ(after.w[12], before.w[12]) << "flags, step " << step;
        ASSERT_EQ(rt_dh(cpu), n);
        state(s);
        for (int i = 0; i < 16; i++) ASSERT_EQ(s[i], model[i]) << "step " << step << " byte " << i;
    }
}

TEST_F(JoSystem, RandomOfZeroLeavesTheState) {
    uint8_t s[16], after[16];
    for (int i = 0; i < 16; i++) s[i] = (uint8_t)(i + 1);
    set_state(s);
    // DL starts as AAh, so DX = 0 shows that the result is written as 0 and not just left alone.
    cpu->dx = 0x00AA;
    ASSERT_TRUE(call(jo_random));
    EXPECT_EQ(cpu->dx, 0);
    state(after);
    EXPECT_EQ(memcmp(s, after, 16), 0);
}

// The date and time DOS answers.
void dated(CpuState* cpu) {
    // Answers by the function number in AH: 2Ch gives hours and minutes in CH and CL, seconds and
    // hundredths in DH and DL; 2Ah gives the year in CX, month and day in DH and DL.
    switch (rt_hi(cpu->ax)) {
    case 0x2C:
        cpu->cx = 0x1718;  // 23:24
        cpu->dx = 0x3B63;  // 59 s, 99 hundredths
        break;
    case 0x2A:
        cpu->cx = 1997;
        cpu->dx = 0x0C1F;  // 31 December
        break;
    default: kt_int_pass(cpu, 0x21);
    }
}

TEST_F(JoSystem, SeedPlacesDateAndTimeTwice) {
    kt_int_hook(cpu, 0x21, dated);
    KtRegs before = kt_jo_mark_registers(cpu, 0x2345);
    ASSERT_TRUE(call(jo_seed_random));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    uint8_t s[16];
    state(s);
    // Year (low byte first), day, month, minutes, hours, hundredths, seconds.
    const uint8_t half[8] = {1997 & 0xFF, 1997 >> 8, 31, 12, 0x18, 0x17, 0x63, 0x3B};
    // The index modulo 8 expects the same eight bytes in both halves: S[0] and S[8] are CDh, the
    // low byte of 1997 (07CDh).
    for (int i = 0; i < 16; i++) EXPECT_EQ(s[i], half[i % 8]) << i;
}

// ---------------------------------------------------------------------------
// Set-up.

void pass21(CpuState* cpu) { kt_int_pass(cpu, 0x21); }
void pass18(CpuState* cpu) { kt_int_pass(cpu, 0x18); }

TEST_F(JoSystem, SetUpCallsInOrder) {
    put_world();
    kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
    kt_int_hook(cpu, 0x21, pass21);
    kt_int_hook(cpu, 0x18, pass18);
    // Each driver service notes how many interrupts came before it.
    std::vector<std::pair<int, size_t>> services;
    // The count stored with each service places it among the interrupts, which the interrupt trace
    // alone could not show.
    for (int n : {0, 10, 12, 22})
        kt_jo_answer(kt_jo_grp(0, n), [&, n](CpuState* c) {
            services.push_back({n, kt_int_calls.size()});
            if (n == 10) {
                EXPECT_EQ(c->si, JO_BASE_PALETTE);
            }
            EXPECT_EQ(c->ds, data_seg());
            rt_retf(c, 0);
        });
    // 41h has bit 5 clear and bits 0 and 6 set, so the later 61h shows both the change and what is
    // kept.
    kt_poke8(*cpu, 0x0500, 0x41);
    KtRegs before = kt_jo_mark_registers(cpu, 0x1357);
    ASSERT_TRUE(call(jo_system_init));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(kt_peek8(*cpu, 0x0500), 0x61);  // bit 5 set, the others kept
    EXPECT_EQ(kt_int_trace(kt_int_calls), "21:09 21:35 21:25 60:09 21:2c 21:2a 18:12 18:0c 18:40 18:1c");
    EXPECT_EQ(kt_int_calls[0].dx, JO_TEXT_SETUP);
    // Service 12 comes after nine interrupts, so between 18:40 and 18:1c of the trace; the other
    // three follow the tenth, in this order.
    const std::vector<std::pair<int, size_t>> want = {{12, 9}, {22, 10}, {0, 10}, {10, 10}};
    EXPECT_EQ(services, want);
    EXPECT_EQ(var8(JO_SOUND_FLAG), 1);
    // Sets bit 2 of the interrupt controller's mask and keeps the other bits, so that vertical
    // sync, INT 0Ah, stays masked after this test.
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) | 0x04));
}

// ---------------------------------------------------------------------------
// Exit.

uint16_t quit_L;
// A plain function cannot capture the fixture's L, so the test hands it over in quit_L before the
// child runs.
void quit_child(CpuState* cpu) {
    // As the program stands when it ends: its code segment, its handler
    // installed, the main routine's base frame set.
    cpu->cs = quit_L;
    cpu->load_seg = quit_L;
    cpu->ds = 0x1234;
    // The handler must be in place before the exit, or the unchanged vector checked by the test
    // would prove nothing.
    rt_near_call(cpu, jo_install_vsync, 0x0100);
    rt_unwind_set(&jo_base);
    rt_near_call(cpu, jo_quit, 0x0100);
    // Printed only if the exit comes back to its caller; the test requires this text to be absent.
    printf("jo_quit returned\n");
}

TEST_F(JoSystem, QuitStopsTheMusicRemovesTheHandlerAndEndsWithCode0) {
    set8(JO_SOUND_FLAG, 1);
    quit_L = L;
    put_child("KTQUIT.COM", quit_child);
    KtChild r = kt_run_child([&] {
        // Offset and segment of vector 0Ah joined in one number, so that a single comparison
        // covers both words.
        uint32_t before = kt_peek16(*cpu, 0x0A * 4) | (uint32_t)kt_peek16(*cpu, 0x0A * 4 + 2) << 16;
        // Drops the calls made so far, leaving only the program's own in the trace.
        kt_int_calls.clear();
        int32_t code = dos_run_file(cpu, "KTQUIT.COM", "");
        uint32_t after = kt_peek16(*cpu, 0x0A * 4) | (uint32_t)kt_peek16(*cpu, 0x0A * 4 + 2) << 16;
        printf("code %d vector %s trace %s\n", (int)code, before == after ? "restored" : "changed",
               kt_int_trace(kt_int_calls_of(0x60)).c_str());
    });
    EXPECT_NE(r.out.find("code 0 vector restored trace 60:09 60:01"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("jo_quit returned"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------
// The extended-memory copy.

struct JoExtended : JoSystem {
    // 9000h bytes are two full pieces of 4000h and a rest of 1000h, so the copy meets a short last
    // piece too.
    KtBytes index = kt_jo_extended_index(), data = kt_pattern(0x9000, 12);
    void SetUp() override {
        JoSystem::SetUp();
        kt_jo_block_moves_reset();
        put_name(0xA236, "KTEXTDAT");
        put_name(0xA242, "KTEXTIDX");
        put_game_file("KTEXTDAT", data);
        put_game_file("KTEXTIDX", index);
        kt_int_hook(cpu, 0x1F, kt_jo_block_move);
        kt_int_hook(cpu, 0x21, pass21);
        // A marker that survives only if the index is not read. The file handle set next is
        // likewise a value that loading has to leave as it was.
        set16(JO_EXTENDED_INDEX, 0xEEEE);
        set_cs16(JO_FILE_HANDLE, 0x0042);
    }
    bool load() {
        cpu->dx = 0xA236;
        cpu->bx = 0xA242;
        cpu->cx = 0x1357;
        KtRegs before = kt_regs(*cpu);
        bool ok = call(jo_load_extended);
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(cs16(JO_FILE_HANDLE), 0x0042);
        return ok;
    }
    std::vector<uint16_t> printed() {
        std::vector<uint16_t> v;
        for (const KtIntCall& c : kt_int_calls_of(0x21))
            if (c.ax >> 8 == 0x09) v.push_back(c.dx);
        return v;
    }
    // CX is the entry number going in and the length coming out, or with FFFFh a question whether
    // the copy is ready, answered by 1 or 0. Carry is cleared first, so a set carry comes from the
    // routine.
    uint16_t fetch(uint16_t cx, uint16_t es, uint16_t dx, bool* cf) {
        cpu->cx = cx;
        cpu->es = es;
        cpu->dx = dx;
        cpu->flags = 0x0202;
        KtRegs before = kt_regs(*cpu);
        EXPECT_TRUE(call(jo_fetch_extended));
        KtRegs after = kt_regs(*cpu);
        before.w[2] = after.w[2];  // CX
        EXPECT_EQ(kt_jo_changed(before, after), "");
        *cf = (cpu->flags & RT_CF) != 0;
        return cpu->cx;
    }
};

TEST_F(JoExtended, WithoutExtendedMemoryOnlyTheIndexIsRead) {
    set8(JO_SOUND_FLAG, 1);
    ASSERT_EQ(kt_peek8(*cpu, 0x0401), 0);  // the machine as it is
    ASSERT_TRUE(load());
    EXPECT_TRUE(kt_jo_block_moves.empty());
    EXPECT_EQ(kt_int_calls_of(0x1F).size(), 0u);
    EXPECT_EQ(printed(), std::vector<uint16_t>{JO_TEXT_EXTENDED_DONE});
    for (size_t i = 0; i < index.size(); i++) ASSERT_EQ(var8((uint16_t)(JO_EXTENDED_INDEX + i)), index[i]) << i;
    EXPECT_EQ(var8(JO_EXTENDED_READY), 0);
    bool cf;
    EXPECT_EQ(fetch(3, 0x2000, 0, &cf), 0);
    EXPECT_TRUE(cf);
    EXPECT_EQ(fetch(0xFFFF, 0x2000, 0, &cf), 0);
}

TEST_F(JoExtended, WithoutSoundNotEvenTheIndex) {
    set8(JO_SOUND_FLAG, 0);
    // Extended memory is reported here, so the missing sound alone must be what stops the load.
    kt_poke8(*cpu, 0x0401, 8);
    ASSERT_TRUE(load());
    EXPECT_EQ(var16(JO_EXTENDED_INDEX), 0xEEEE);
    EXPECT_TRUE(kt_jo_block_moves.empty());
    EXPECT_EQ(printed(), std::vector<uint16_t>{JO_TEXT_EXTENDED_DONE});
}

TEST_F(JoExtended, DataMovesInPiecesThroughTheFirstPlane) {
    set8(JO_SOUND_FLAG, 1);
    kt_poke8(*cpu, 0x0401, 8);
    ASSERT_TRUE(load());
    ASSERT_EQ(kt_jo_block_moves.size(), 3u);
    const uint32_t dst[3] = {0x100000, 0x104000, 0x108000};
    const uint16_t len[3] = {0x4000, 0x4000, 0x1000};
    // Each piece passes through A8000h on its way up, and its first byte is noted at the move,
    // which shows that the plane was refilled: data bytes 0, 4000h and 8000h.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(kt_jo_block_moves[i].src, 0xA8000u) << i;
        EXPECT_EQ(kt_jo_block_moves[i].dst, dst[i]) << i;
        EXPECT_EQ(kt_jo_block_moves[i].cx, len[i]) << i;
        EXPECT_EQ(kt_jo_block_moves[i].first, data[0x4000 * i]) << i;
    }
    EXPECT_EQ(printed(), (std::vector<uint16_t>{JO_TEXT_EXTENDED, JO_TEXT_EXTENDED_DONE}));
    EXPECT_EQ(var8(JO_EXTENDED_READY), 1);
    for (size_t i = 0; i < data.size(); i++) ASSERT_EQ(cpu->mem[0x100000 + i], data[i]) << i;
    // A fetch of entry 3: 234h bytes from 1000h of the data to ES:DX.
    bool cf;
    EXPECT_EQ(fetch(0xFFFF, 0x2000, 0, &cf), 1);
    EXPECT_EQ(fetch(3, 0x2000, 0x0010, &cf), 0x0234);
    EXPECT_FALSE(cf);
    // Entry 3 starts 1000h into the data, hence 100000h + 1000h; the target 2000h:0010h is 20000h
    // + 10h.
    EXPECT_EQ(kt_jo_block_moves.back().src, 0x101000u);
    EXPECT_EQ(kt_jo_block_moves.back().dst, 0x20010u);
    for (size_t i = 0; i < 0x234; i++) ASSERT_EQ(cpu->mem[0x20010 + i], data[0x1000 + i]) << i;
    // A failing move: nothing copied.
    kt_jo_block_move_fail = (int)kt_jo_block_moves.size();
    // The failing move is given by its index from 0, so the number of moves already made selects
    // the very next one.
    EXPECT_EQ(fetch(3, 0x2000, 0x0010, &cf), 0);
    EXPECT_TRUE(cf);
}

TEST_F(JoExtended, AFailedMoveLeavesTheCopyNotReady) {
    set8(JO_SOUND_FLAG, 1);
    kt_poke8(*cpu, 0x0401, 8);
    // Index 1 is the second move: the first piece arrives, the second fails and the third is never
    // tried. The load still returns normally, and the ready flag alone tells of the failure.
    kt_jo_block_move_fail = 1;
    ASSERT_TRUE(load());
    EXPECT_EQ(kt_jo_block_moves.size(), 2u);  // the copy ends at the failed move
    EXPECT_EQ(var8(JO_EXTENDED_READY), 0);
    bool cf;
    EXPECT_EQ(fetch(3, 0x2000, 0, &cf), 0);
    EXPECT_TRUE(cf);
}

}  // namespace

}  // namespace jo_system_test
