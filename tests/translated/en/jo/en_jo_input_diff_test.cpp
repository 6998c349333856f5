// The input routines of the English build against their instructions
// rebuilt at their offsets and run by the interpreter: the input word from
// joystick and keys, the rule of ten passes, the demo recorder and player,
// the wait for release and the key-buffer flush. Both runs must agree in
// registers, memory, instruction counts and polling points; the results are
// checked against what the routines' description gives for each case.
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_input_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_input_diff_test {

namespace {

enum : uint8_t { K_ESC = 0x00, K_Z = 0x29, K_X = 0x2A, K_KP8 = 0x43, K_KP2 = 0x4B, K_KANA = 0x72 };

void hold(const std::vector<uint8_t>& keys) {
    for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
    for (uint8_t k : keys) host_key_set_held(k, 1);
}

// A keyboard whose state lives in emulated memory, so that both runs see the
// same: the word at `state` counts the passes (the read of group 08h starts
// one) and picks the keys held from `script` (the last entry repeats); the
// word at state + 2 counts keys waiting in the buffer, each answered as
// code 1Ch.
std::vector<std::vector<uint8_t>> script;
uint32_t state;
void scripted_keyboard(CpuState* cpu) {
    const uint8_t ah = rt_hi(cpu->ax);
    if (ah == 0x04 && rt_lo(cpu->ax) == 0x08) {
        const uint16_t pass = kt_peek16(*cpu, state);
        hold(script.empty() ? std::vector<uint8_t>{} : script[pass < script.size() ? pass : script.size() - 1]);
        kt_poke16(*cpu, state, (uint16_t)(pass + 1));
    }
    const uint16_t waiting = kt_peek16(*cpu, state + 2);
    if (ah == 0x01) {
        rt_set_hi(&cpu->bx, waiting ? 1 : 0);
        if (waiting) cpu->ax = 0x1C0D;
        return;
    }
    if (ah == 0x00) {
        if (waiting) kt_poke16(*cpu, state + 2, (uint16_t)(waiting - 1));
        cpu->ax = 0x1C0D;
        return;
    }
    kt_int_pass(cpu, 0x18);
}

struct EnJoInputDiff : KtJoTest {
    EnJoInputDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        KtBytes bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_input_listing(data_seg()), &bytes, &error)) << error;
        kt_image_put(image, 0x1BD0, bytes);
        state = kt_lin(data_seg(), 0xFFF0);
        script.clear();
        hold({});
    }
    void TearDown() override {
        hold({});
        kt_int_reset();
        KtJoTest::TearDown();
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        return s;
    }
    // DS = ES = the data segment, the program's stack, marked registers,
    // then `more`.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more) {
        return [this, more](CpuState* c) {
            kt_jo_mark_registers(c, data_seg());
            c->ds = data_seg();
            c->ss = (uint16_t)(L + JO_SEG_STACK);
            c->sp = JO_STACK_TOP;
            kt_poke16(*c, state, 0);
            kt_poke16(*c, state + 2, 0);
            if (more) more(c);
        };
    }
    KtDiffResult run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more,
                     uint16_t stop_key = 0) {
        KtDiffRoutine s = routine(entry, fn);
        s.stop_key = stop_key;
        s.stop_count = stop_key ? 1 : 0;
        KtDiffResult r = kt_diff_case(cpu, s, {name, regs(more)});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, stop_key ? "stop" : "return") << name;
        return r;
    }
    void put_demo(const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); i++) set8((uint16_t)(JO_DEMO_BUFFER + i), bytes[i]);
    }
    std::vector<uint8_t> demo(uint16_t from, size_t n) {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < n; i++) v.push_back(var8((uint16_t)(JO_DEMO_BUFFER + from + i)));
        return v;
    }
};

TEST_F(EnJoInputDiff, InputWordAgreesWithItsInstructions) {
    kt_sound_install_apart(cpu);
    kt_int_hook(cpu, 0x18, scripted_keyboard);
    struct Case {
        const char* name;
        uint8_t sound, joystick;
        uint16_t stored;
        std::vector<std::vector<uint8_t>> script;
        uint16_t word, cx;  // AX and jo_input after; CX (CH passes that differed, CL left)
        size_t music_calls;
    } cases[] = {
        {"no sound, joystick all lines low", 0, 0x00, 0x0000, {{}}, 0x0000, 0x000A, 0},
        {"joystick FFh", 1, 0xFF, 0x0000, {{}}, 0x0000, 0x000A, 1},
        {"joystick 00h", 1, 0x00, 0x0000, {{}}, 0x003F, 0x0A00, 1},
        {"key 72h masked off", 0, 0xFF, 0x0000, {{K_KANA}}, 0x0000, 0x000A, 0},
        {"Z with X", 0, 0xFF, 0x0000, {{K_Z, K_X}}, 0x0030, 0x0A00, 0},
        {"unchanged: one pass", 0, 0xFF, 0x0010, {{K_Z}}, 0x0010, 0x000A, 0},
        {"changed: ten passes, every key seen", 0, 0xFF, 0x0000, {{K_Z}, {}, {K_KP8}, {}, {}, {}, {}, {}, {}, {K_ESC}},
         0x0111, 0x0A00, 0},
        {"equal at the sixth pass", 0, 0xFF, 0x0030, {{K_Z}, {}, {}, {}, {}, {K_X}}, 0x0030, 0x0505, 0},
        {"joystick and keys", 1, 0xFE, 0x0000, {{K_X}}, 0x0021, 0x0A00, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = c.script;
        kt_sound.joystick = {c.joystick};
        kt_sound.joystick_index = 0;
        kt_int_calls.clear();
        KtDiffResult r = run(0x1BDB, jo_read_input, c.name, [&](CpuState*) {
            set8(JO_SOUND_FLAG, c.sound);
            set16(JO_INPUT, c.stored);
            set8(JO_INPUT_MODE, 0);
        });
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[0], c.word);
        EXPECT_EQ(t.w[1], c.word);  // BX: the reading, or the stored word it equals
        EXPECT_EQ(t.w[2], c.cx);
        EXPECT_EQ(var16(JO_INPUT), c.word);
        EXPECT_EQ(t.w[3], 0x4444);
        EXPECT_EQ(t.w[4], 0x5555);
        EXPECT_EQ(t.w[5], 0x6666);
        EXPECT_EQ(kt_int_calls_of(0x60).size(), 2 * c.music_calls);  // both runs
        for (const KtPoll& p : r.translation.polls) EXPECT_EQ(p.key & 0xFFFF, 0x1C02u);
    }
}

TEST_F(EnJoInputDiff, DemoRecorderAgreesWithItsInstructions) {
    // The frames 0000h, 0000h, 0005h from an empty state, one call each,
    // then the stream checked against the description's.
    struct Step {
        uint16_t word;
        std::vector<uint8_t> stream;  // bytes 0-3 after
        uint16_t pos;
        uint8_t run;
    } steps[] = {
        {0x0000, {0x00, 0x01, 0xFF, 0xCC}, 0, 1},
        {0x0000, {0x00, 0x02, 0xFF, 0xCC}, 0, 2},
        {0x0005, {0x00, 0x02, 0x05, 0xFF}, 3, 0},
        {0x0120, {0x00, 0x02, 0x05, 0x20}, 4, 0},
    };
    // Each run places the image anew: the stream so far is put back first.
    std::vector<uint8_t> stream(8, 0xCC);
    uint16_t pos = 0;
    uint8_t run_length = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.word);
        KtDiffResult r = run(0x1C27, jo_demo_record, "frame", [&](CpuState*) {
            put_demo(stream);
            set16(JO_DEMO_POS, pos);
            set8(JO_DEMO_RUN, run_length);
            set16(JO_INPUT, s.word);
        });
        stream = demo(0, 8);
        pos = var16(JO_DEMO_POS);
        run_length = var8(JO_DEMO_RUN);
        EXPECT_EQ(demo(0, 4), s.stream);
        EXPECT_EQ(pos, s.pos);
        EXPECT_EQ(run_length, s.run);
        EXPECT_EQ(kt_jo_changed(kt_jo_mark_registers(cpu, data_seg()), r.translation.regs), "");
    }
    EXPECT_EQ(var8(JO_DEMO_BUFFER + 4), 0xFF);
    // A run that reaches FEh frames is closed and a new one opened; at the
    // buffer's end the position stays at most 1F3Eh and nothing is written
    // past 1F42h.
    struct Edge {
        const char* name;
        uint16_t pos;
        uint8_t run;
        uint16_t word;
        uint16_t pos_after;
        uint8_t run_after;
        uint16_t from;
        std::vector<uint8_t> bytes;  // from `from` on
    } edges[] = {
        {"a run closed", 0x0010, 0xFD, 0x0000, 0x0012, 0, 0x0010, {0x00, 0xFE, 0x00, 0x00, 0xFF, 0xCC}},
        {"input behind a run", 0x0010, 0x07, 0x0003, 0x0013, 0, 0x0010, {0xCC, 0xCC, 0x03, 0xFF, 0xCC}},
        {"input behind a run at 1F3Ch", 0x1F3C, 0x02, 0x0004, 0x1F3E, 0, 0x1F3C, {0xCC, 0xCC, 0x04, 0xFF, 0xCC}},
        {"input behind a run at 1F3Dh", 0x1F3D, 0x03, 0x0001, 0x1F3E, 0, 0x1F3D, {0xCC, 0xCC, 0x01, 0xFF, 0xCC}},
        {"input behind a run at 1F3Eh", 0x1F3E, 0x03, 0x0001, 0x1F3E, 0, 0x1F3E, {0x01, 0xFF, 0xCC, 0xCC, 0xCC, 0xCC}},
        {"a run closed at 1F3Dh", 0x1F3D, 0xFD, 0x0000, 0x1F3D, 0, 0x1F3D, {0x00, 0xFE, 0x00, 0x00, 0xFF, 0xCC}},
        {"a run closed at 1F3Eh", 0x1F3E, 0xFD, 0x0000, 0x1F3E, 0, 0x1F3E, {0x00, 0xFE, 0x00, 0x00, 0xFF, 0xCC}},
        {"input at 1F3Eh", 0x1F3E, 0x00, 0x0101, 0x1F3E, 0, 0x1F3E, {0x01, 0xFF, 0xCC, 0xCC, 0xCC, 0xCC}},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        run(0x1C27, jo_demo_record, e.name, [&](CpuState*) {
            for (uint16_t i = 0; i < 8; i++) set8((uint16_t)(JO_DEMO_BUFFER + e.from + i), 0xCC);
            set8(JO_DEMO_BUFFER + 0x1F43, 0xCC);
            set16(JO_DEMO_POS, e.pos);
            set8(JO_DEMO_RUN, e.run);
            set16(JO_INPUT, e.word);
        });
        EXPECT_EQ(var16(JO_DEMO_POS), e.pos_after);
        EXPECT_EQ(var8(JO_DEMO_RUN), e.run_after);
        EXPECT_EQ(demo(e.from, e.bytes.size()), e.bytes);
        EXPECT_EQ(var8(JO_DEMO_BUFFER + 0x1F43), 0xCC);
    }
}

TEST_F(EnJoInputDiff, DemoPlayerAgreesWithItsInstructionsToTheJumpToQuit) {
    // The records 05h, 00h 02h, FFh: frames 0005h, 0000h, 0000h, then the
    // end; the live input's pause bit stays in each frame, nothing else.
    for (uint16_t live : {0x0000, 0x01FF}) {
        SCOPED_TRACE(live);
        std::vector<uint8_t> stream = {0x05, 0x00, 0x02, 0xFF};
        uint16_t at = 0;
        auto put_back = [&](CpuState* c) {
            put_demo(stream);
            set16(JO_DEMO_POS, at);
            c->ax = live;
        };
        const uint16_t frames[3] = {0x0005, 0x0000, 0x0000};
        const uint16_t pos[3] = {1, 1, 3};
        for (int i = 0; i < 3; i++) {
            KtDiffResult r = run(0x1C9A, jo_demo_play, "frame", put_back);
            stream = demo(0, 4);
            at = var16(JO_DEMO_POS);
            const uint16_t word = (uint16_t)(frames[i] | (live & 0x0100));
            EXPECT_EQ(r.translation.regs.w[0], word);
            EXPECT_EQ(var16(JO_INPUT), word);
            EXPECT_EQ(at, pos[i]);
            EXPECT_EQ(kt_jo_changed(kt_jo_mark_registers(cpu, data_seg()), r.translation.regs), "ax");
        }
        EXPECT_EQ(demo(0, 4), (std::vector<uint8_t>{0x05, 0x00, 0x00, 0xFF}));  // the count used up
        // The end mark: the polling point of the jump to jo_quit.
        KtDiffResult r = run(0x1C9A, jo_demo_play, "end", put_back, 0x1CB4);
        ASSERT_EQ(r.translation.polls.size(), 1u);
        EXPECT_EQ(r.translation.polls[0].key & 0xFFFF, 0x1CB4u);
    }
    // Through the input word, in play-back mode.
    std::vector<uint8_t> stream = {0x00, 0x01, 0x09, 0xFF};
    uint16_t at = 0;
    for (uint16_t word : {0x0000, 0x0009}) {
        KtDiffResult r = run(0x1BDB, jo_read_input, "read in play-back", [&](CpuState*) {
            put_demo(stream);
            set16(JO_DEMO_POS, at);
            set8(JO_SOUND_FLAG, 0);
            set8(JO_INPUT_MODE, 2);
        });
        stream = demo(0, 4);
        at = var16(JO_DEMO_POS);
        EXPECT_EQ(r.translation.regs.w[0], word);
    }
    EXPECT_EQ(at, 3);
}

TEST_F(EnJoInputDiff, WaitReleaseAndFlushAgreeWithTheirInstructions) {
    kt_int_hook(cpu, 0x18, scripted_keyboard);
    // Z held for eleven passes, then nothing: the wait returns after
    // the read that gave 0000h, and the keys that waited are gone.
    script.assign(11, {K_Z});
    script.push_back({});
    KtDiffResult r = run(0x1BD0, jo_wait_release, "Z released", [&](CpuState* c) {
        set16(JO_INPUT, 0x0000);
        set8(JO_SOUND_FLAG, 0);
        set8(JO_INPUT_MODE, 0);
        kt_poke16(*c, state + 2, 3);
    });
    EXPECT_EQ(r.translation.regs.w[0], 0);
    EXPECT_EQ(var16(JO_INPUT), 0);
    EXPECT_EQ(kt_peek16(*cpu, state + 2), 0);
    int at_1bd5 = 0;
    for (const KtPoll& p : r.translation.polls) at_1bd5 += (p.key & 0xFFFF) == 0x1BD5;
    EXPECT_EQ(at_1bd5, 3);  // a word with Z (ten passes), Z again (one), then 0000h (ten)
    script.clear();
    for (uint16_t waiting : {0, 1, 5}) {
        SCOPED_TRACE(waiting);
        r = run(0x1DF5, jo_flush_keys, "flush", [&](CpuState* c) { kt_poke16(*c, state + 2, waiting); });
        EXPECT_EQ(kt_peek16(*cpu, state + 2), 0);
        EXPECT_EQ(kt_jo_changed(kt_jo_mark_registers(cpu, data_seg()), r.translation.regs), "");
        EXPECT_NE(r.translation.regs.w[12] & RT_ZF, 0);
        EXPECT_EQ(r.translation.polls.size(), waiting);
    }
}

TEST_F(EnJoInputDiff, JoystickBitsAgreeWithTheirInstructions) {
    for (uint8_t al : {0x00, 0xFF, 0xAA, 0x55, 0xC0, 0x3F}) {
        SCOPED_TRACE(al);
        KtDiffResult r = run(0x1DC8, jo_joystick_bits, "joystick", [&](CpuState* c) {
            c->ax = (uint16_t)(0x7700 | al);
            c->bx = 0x8000;
        });
        EXPECT_EQ(r.translation.regs.w[0], al);
        EXPECT_EQ(r.translation.regs.w[1], (uint16_t)(0x8000 | (~al & 0x3F)));
    }
}

}  // namespace

}  // namespace en_jo_input_diff_test
