// The input word over the machine's real keyboard state and the fake
// joystick, the rule of ten reads, the key-buffer flush and the wait for
// release, and the demo record and playback, under the descriptor of each
// build.
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace jo_input_test {

namespace {

// Key codes: 8 x key group + bit, as the keyboard BIOS reports them.
enum : uint8_t {
    K_ESC = 0x00, K_RETURN = 0x1C, K_Z = 0x29, K_X = 0x2A, K_SPACE = 0x34, K_XFER = 0x35,
    K_KP8 = 0x43, K_KP4 = 0x46, K_KP6 = 0x48, K_KP2 = 0x4B, K_NFER = 0x51, K_F1 = 0x62,
    K_F2 = 0x63, K_F3 = 0x64, K_F4 = 0x65, K_F5 = 0x66, K_F10 = 0x6B, K_CAPS = 0x71, K_KANA = 0x72,
};

struct JoInput : KtJoTest, KtJoBuild {
    JoInput() { program = GetParam(); }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
    void hold(std::initializer_list<uint8_t> keys) {
        for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
        for (uint8_t k : keys) host_key_set_held(k, 1);
    }
    uint16_t read_input() {
        EXPECT_TRUE(call(jo_read_input));
        return cpu->ax;
    }
};

TEST_P(JoInput, KeysGiveTheirBits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> keys;
        uint16_t word;
    };
    const Case cases[] = {
        {"Z and X", {K_Z, K_X}, 0x0030},    {"SPACE", {K_SPACE}, 0x0020},     {"NFER", {K_NFER}, 0x0010},
        {"XFER", {K_XFER}, 0x0010},         {"Z", {K_Z}, 0x0010},             {"X", {K_X}, 0x0020},
        {"ESC", {K_ESC}, 0x0100},           {"f-1", {K_F1}, 0x0200},          {"f-10", {K_F10}, 0x4000},
        {"RETURN", {K_RETURN}, 0x8000},     {"keypad 8", {K_KP8}, 0x0001},    {"keypad 2", {K_KP2}, 0x0002},
        {"keypad 4", {K_KP4}, 0x0004},      {"keypad 6", {K_KP6}, 0x0008},    {"KANA", {K_KANA}, 0},
        {"CAPS", {K_CAPS}, 0},              {"f-2 to f-5", {K_F2, K_F3, K_F4, K_F5}, 0},
        {"all", {K_ESC, K_RETURN, K_Z, K_X, K_SPACE, K_XFER, K_KP8, K_KP4, K_KP6, K_KP2, K_NFER, K_F1,
                 K_F2, K_F3, K_F4, K_F5, K_F10, K_CAPS, K_KANA}, 0xC33F},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
        for (uint8_t k : c.keys) host_key_set_held(k, 1);
        set16(JO_INPUT, 0);
        EXPECT_EQ(read_input(), c.word) << c.name;
        EXPECT_EQ(cpu->bx, c.word) << c.name;
        EXPECT_EQ(var16(JO_INPUT), c.word) << c.name;
    }
}

TEST_P(JoInput, JoystickOnlyWithTheSoundFlagOncePerRead) {
    struct Case {
        uint8_t joystick;  // active low
        uint16_t word;
    };
    const Case cases[] = {{0xFE, 0x0001}, {0xFD, 0x0002}, {0xFB, 0x0004}, {0xF7, 0x0008}, {0xEF, 0x0010},
                          {0xDF, 0x0020}, {0xC0, 0x003F}, {0xFF, 0x0000}, {0x3F, 0x0000}, {0xAA, 0x0015}};
    hold({});
    for (const Case& c : cases) {
        for (uint8_t flag : {0, 1}) {
            kt_int_calls.clear();
            kt_sound.joystick = {c.joystick};
            kt_sound.joystick_index = 0;
            set8(JO_SOUND_FLAG, flag);
            set16(JO_INPUT, 0);
            uint16_t word = read_input();
            EXPECT_EQ(word, flag ? c.word : 0) << std::hex << (int)c.joystick << " flag " << (int)flag;
            EXPECT_EQ(kt_int_trace(kt_int_calls_of(0x60)), flag ? "60:16" : "");
        }
    }
    // Joystick and keys together.
    hold({K_X, K_RETURN});
    kt_sound.joystick = {0xFE};
    set8(JO_SOUND_FLAG, 1);
    set16(JO_INPUT, 0);
    EXPECT_EQ(read_input(), 0x8021);
}

// The ten key reads of one call, keys changed between them: the key groups
// read at each read index as a script.
std::vector<std::vector<uint8_t>> script;  // keys held at read i (the last repeats)
int reads;                                 // key reads made (group 8 starts one)
void scripted_keys(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x04 && rt_lo(cpu->ax) == 0x08) {
        const std::vector<uint8_t>& keys = script[(size_t)reads < script.size() ? reads : script.size() - 1];
        for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
        for (uint8_t k : keys) host_key_set_held(k, 1);
        reads++;
    }
    kt_int_pass(cpu, 0x18);
}

TEST_P(JoInput, AChangeNeedsTenDifferingReads) {
    struct Case {
        const char* name;
        uint16_t stored;
        std::vector<std::vector<uint8_t>> script;
        uint16_t word;
        int reads;
    };
    const Case cases[] = {
        {"held all ten", 0x0000, {{K_Z}}, 0x0010, 10},
        {"released", 0x0010, {{}}, 0x0000, 10},
        {"the same", 0x0010, {{K_Z}}, 0x0010, 1},
        {"tenth read equal", 0x0030, {{K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_X}},
         0x0030, 10},
        {"sixth read equal", 0x0030, {{K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_Z}, {K_X}}, 0x0030, 6},
        // A key seen in one read stays in the word of that call.
        {"pressed late", 0x0000, {{}, {K_X}, {}}, 0x0000, 1},
        {"seen once", 0x0010, {{K_X}, {}}, 0x0020, 10},
    };
    kt_int_hook(cpu, 0x18, scripted_keys);
    for (const Case& c : cases) {
        script = c.script;
        reads = 0;
        set16(JO_INPUT, c.stored);
        EXPECT_EQ(read_input(), c.word) << c.name;
        EXPECT_EQ(var16(JO_INPUT), c.word) << c.name;
        EXPECT_EQ(reads, c.reads) << c.name;
    }
}

TEST_P(JoInput, FlushKeysTakesEveryWaitingKey) {
    hold({});
    host_key_change(K_Z, 1);
    host_key_change(K_X, 1);
    host_key_change(K_SPACE, 1);
    kt_int_hook(cpu, 0x18, [](CpuState* cpu) { kt_int_pass(cpu, 0x18); });
    cpu->ax = 0x1234;
    cpu->bx = 0x5678;
    ASSERT_TRUE(call(jo_flush_keys));
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_EQ(cpu->bx, 0x5678);
    EXPECT_EQ(kt_int_trace(kt_int_calls_of(0x18)), "18:01 18:00 18:01 18:00 18:01 18:00 18:01");
    uint8_t code;
    EXPECT_FALSE(host_key_fifo_pop(&code, 0));
}

TEST_P(JoInput, WaitReleaseReturnsWithTheWordZeroAndAnEmptyBuffer) {
    kt_int_hook(cpu, 0x18, scripted_keys);
    // Held for 25 reads, then released.
    script.assign(25, {K_Z});
    script.push_back({});
    reads = 0;
    host_key_change(K_X, 1);
    host_key_change(K_X, 1);
    set16(JO_INPUT, 0x0010);
    ASSERT_TRUE(call(jo_wait_release));
    EXPECT_EQ(cpu->ax, 0);
    EXPECT_EQ(cpu->bx, 0);
    EXPECT_EQ(var16(JO_INPUT), 0);
    EXPECT_EQ(reads, 35);  // 25 calls of one equal read, then ten reads of 0
    uint8_t code;
    EXPECT_FALSE(host_key_fifo_pop(&code, 0));
}

// ---------------------------------------------------------------------------
// Demo.

// The program's end (INT 21h AX=4C00h) stops the run that reached it.
std::vector<uint16_t> ends;
void end_stops(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x4C) {
        ends.push_back(cpu->ax);
        kt_jo_stop_now();
    }
    kt_int_pass(cpu, 0x21);
}

struct JoDemo : JoInput {
    void SetUp() override {
        JoInput::SetUp();
        ends.clear();
        kt_int_hook(cpu, 0x21, end_stops);
    }
    // The read at the stream's end: the program ends through jo_quit (the
    // music stopped, the handler removed, INT 21h AX=4C00h).
    void read_to_the_end() {
        kt_int_calls.clear();
        EXPECT_TRUE(run(jo_read_input));
        // The stop inside the INT 21h hook leaves the hook's program as the
        // running one: the placed program's back for the next read.
        cpu->load_seg = L;
        cpu->module = twin;
        EXPECT_EQ(ends, std::vector<uint16_t>{0x4C00});
        EXPECT_EQ(kt_int_trace(kt_int_calls), "21:4c");
        EXPECT_EQ(rt_unwind_base, nullptr);
    }
    void put_stream(const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); i++) set8((uint16_t)(JO_DEMO_BUFFER + i), bytes[i]);
    }
    std::vector<uint8_t> stream(size_t n) {
        std::vector<uint8_t> v;
        for (size_t i = 0; i < n; i++) v.push_back(var8((uint16_t)(JO_DEMO_BUFFER + i)));
        return v;
    }
};

TEST_P(JoDemo, PlaybackGivesTheFramesThenQuits) {
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "ESC held" : "no keys");
        kt_jo_recorder_reset();
        hold({});
        if (esc) host_key_set_held(K_ESC, 1);
        put_stream({0x05, 0x00, 0x03, 0xFF});
        set8(JO_INPUT_MODE, 2);
        set16(JO_DEMO_POS, 0);
        set16(JO_INPUT, 0);
        const uint16_t live = esc ? 0x0100 : 0;
        const uint16_t frames[4] = {0x0005, 0, 0, 0};
        for (uint16_t f : frames) {
            EXPECT_EQ(read_input(), (uint16_t)(f | live));
            EXPECT_EQ(var16(JO_INPUT), (uint16_t)(f | live));
            EXPECT_TRUE(kt_jo_calls.empty());
        }
        EXPECT_EQ(var16(JO_DEMO_POS), 3);
        ends.clear();
        read_to_the_end();
    }
}

TEST_P(JoDemo, PlaybackOfACountOfZeroIs256Frames) {
    hold({});
    put_stream({0x00, 0x00, 0x07, 0xFF});
    set8(JO_INPUT_MODE, 2);
    set16(JO_DEMO_POS, 0);
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(read_input(), 0);
        if (i < 255) {
            EXPECT_EQ(var16(JO_DEMO_POS), 0);
        }
    }
    EXPECT_EQ(var16(JO_DEMO_POS), 2);
    EXPECT_EQ(read_input(), 0x0007);
}

TEST_P(JoDemo, Recording) {
    set8(JO_INPUT_MODE, 1);
    set16(JO_DEMO_POS, 0);
    set8(JO_DEMO_RUN, 0);
    put_stream(std::vector<uint8_t>(8, 0xCC));
    hold({});
    for (int i = 0; i < 3; i++) read_input();
    EXPECT_EQ(stream(4), (std::vector<uint8_t>{0x00, 0x03, 0xFF, 0xCC}));
    EXPECT_EQ(var16(JO_DEMO_POS), 0);
    hold({K_KP8});
    read_input();
    EXPECT_EQ(stream(5), (std::vector<uint8_t>{0x00, 0x03, 0x01, 0xFF, 0xCC}));
    EXPECT_EQ(var16(JO_DEMO_POS), 3);  // on the FFh
    // A frame of ESC alone: its zero low byte and FFh.
    hold({K_ESC});
    read_input();
    EXPECT_EQ(stream(6), (std::vector<uint8_t>{0x00, 0x03, 0x01, 0x00, 0xFF, 0xCC}));
    EXPECT_EQ(var16(JO_DEMO_POS), 4);
}

TEST_P(JoDemo, RecordingSplitsLongRunsAndPlaysBackWhatItRecorded) {
    set8(JO_INPUT_MODE, 1);
    set16(JO_DEMO_POS, 0);
    set8(JO_DEMO_RUN, 0);
    // 300 empty frames, 2 of keypad 2, 5 empty, 1 of X.
    std::vector<uint16_t> frames(300, 0);
    frames.insert(frames.end(), {0x0002, 0x0002, 0, 0, 0, 0, 0, 0x0020});
    for (uint16_t f : frames) {
        set16(JO_INPUT, f);
        ASSERT_TRUE(call(jo_demo_record));
    }
    // A full run of FEh, the rest of 300 (2Eh), the frames, FFh.
    EXPECT_EQ(stream(10), (std::vector<uint8_t>{0x00, 0xFE, 0x00, 0x2E, 0x02, 0x02, 0x00, 0x05, 0x20, 0xFF}));
    // Played back, the same frames.
    set8(JO_INPUT_MODE, 2);
    set16(JO_DEMO_POS, 0);
    hold({});
    for (size_t i = 0; i < frames.size(); i++) {
        set16(JO_INPUT, 0);
        ASSERT_EQ(read_input(), frames[i]) << i;
    }
    read_to_the_end();
}

TEST_P(JoDemo, RecordingStaysInsideItsBuffer) {
    // A sentinel behind the buffer's last byte (1F42h: the records and the
    // end marks behind them).
    const uint16_t behind = (uint16_t)(JO_DEMO_BUFFER + 0x1F43);
    set8(behind, 0x5A);
    set8(JO_INPUT_MODE, 1);
    set16(JO_DEMO_POS, 0);
    set8(JO_DEMO_RUN, 0);
    uint32_t s = 99;
    for (int i = 0; i < 20000; i++) {
        s = s * 1103515245u + 12345u;
        int kind = (s >> 16) % 4;
        set16(JO_INPUT, kind == 0 ? 0x0101 : kind == 1 ? 0x0012 : 0);
        for (int n = kind == 3 ? (int)((s >> 8) % 300) : 1; n > 0; n--) {
            ASSERT_TRUE(call(jo_demo_record));
            ASSERT_LE(var16(JO_DEMO_POS), 0x1F3E) << i;
        }
    }
    EXPECT_EQ(var16(JO_DEMO_POS), 0x1F3E);
    EXPECT_EQ(var8(behind), 0x5A);
    // At the last place: a frame with input after an open run, and a full run.
    const struct {
        uint16_t pos;
        uint8_t run;
        uint16_t word;
    } edges[] = {{0x1F3D, 3, 0x0001}, {0x1F3E, 3, 0x0001}, {0x1F3D, 0xFD, 0}, {0x1F3E, 0xFD, 0}, {0x1F3C, 2, 0x0004}};
    for (const auto& e : edges) {
        set16(JO_DEMO_POS, e.pos);
        set8(JO_DEMO_RUN, e.run);
        set16(JO_INPUT, e.word);
        ASSERT_TRUE(call(jo_demo_record));
        EXPECT_LE(var16(JO_DEMO_POS), 0x1F3E) << std::hex << e.pos;
        EXPECT_EQ(var8(behind), 0x5A) << std::hex << e.pos;
    }
}

KT_JO_BUILDS(JoInput);
KT_JO_BUILDS(JoDemo);

}  // namespace

}  // namespace jo_input_test
