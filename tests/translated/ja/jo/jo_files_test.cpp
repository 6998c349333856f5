// The file layer on real files of the game folder: packed files unpacked
// against the packer of the format (written apart from the program's
// unpacker), the suspension at a limit, plain reads in 32 KB pieces, the
// tile file into the four planes, and the open's drive letters, disk
// message and wait.
#include <gtest/gtest.h>

#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_op.h"
#include "translated/ja/jo/jo.h"

namespace jo_files_test {

namespace {

const uint16_t NAME = 0x3000;  // a JoFileName of the tests' own

struct JoFiles : KtJoTest {
    uint16_t map() const { return (uint16_t)(L + JO_SEG_MAP); }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
    // jo_read_file of `file` (put into the game folder as KTFILE).
    void open(const KtBytes& file) {
        put_game_file("KTFILE", file);
        put_name(NAME, "KTFILE");
        cpu->ds = data_seg();
        cpu->dx = NAME;
        ASSERT_TRUE(call(jo_read_file));
        ASSERT_FALSE(cpu->flags & RT_CF);
    }
    // jo_read_body to seg:off with the limit; AX and DX as returned.
    void body(uint16_t seg, uint16_t off, uint16_t limit) {
        cpu->ds = seg;
        cpu->dx = off;
        cpu->cx = limit;
        ASSERT_TRUE(call(jo_read_body));
    }
    void close() { ASSERT_TRUE(call(jo_close_file)); }
    // jo_load_file of `file` to seg:off with the limit.
    void load(const KtBytes& file, uint16_t seg, uint16_t off, uint16_t limit) {
        put_game_file("KTFILE", file);
        put_name(NAME, "KTFILE");
        cpu->ds = data_seg();
        cpu->dx = NAME;
        cpu->es = seg;
        cpu->bx = off;
        cpu->cx = limit;
        ASSERT_TRUE(call(jo_load_file));
    }
    KtBytes bytes_at(uint32_t linear, size_t n) {
        return KtBytes(cpu->mem + linear, cpu->mem + linear + n);
    }
    void fill(uint32_t linear, size_t n, uint8_t v) { memset(cpu->mem + linear, v, n); }
};

// Data that packs into literals and references of every length.
KtBytes mixed(size_t n, uint32_t seed) {
    KtBytes d = kt_pattern(n, seed);
    for (size_t i = 0; i < n; i++)
        if ((i / 64) % 3 == 1) d[i] = (uint8_t)(d[i - 64 + (i % 7)] ^ (i % 5 ? 0 : 1));
    return d;
}

// ---------------------------------------------------------------------------
// Packed files.

TEST_F(JoFiles, PackedRoundTrips) {
    for (size_t n : {1, 3, 18, 19, 200, 0x1000, 0x1001, 0x7FFF, 0x8000, 0x9123}) {
        SCOPED_TRACE(n);
        KtBytes data = mixed(n, (uint32_t)n);
        fill(kt_lin(map(), 0), n + 16, 0xEE);
        load(kt_lzss_pack(data), map(), 0, 0xFFFF);
        EXPECT_EQ(bytes_at(kt_lin(map(), 0), n), data);
        EXPECT_EQ(cpu->mem[kt_lin(map(), 0) + n], 0xEE);
        EXPECT_EQ(cs16(JO_LOAD_LAST), n & 0x7FFF);
        EXPECT_EQ(cs16(JO_LOAD_CHUNKS), n >> 15);
        EXPECT_EQ(cpu->ax, n & 0x7FFF);
        EXPECT_EQ(cs16(JO_FILE_HANDLE), 0);
        EXPECT_EQ(var8(JO_FILE_PACKED), 1);
    }
}

TEST_F(JoFiles, PackedOutputCrossing64KAdvancesTheSegment) {
    KtBytes data = mixed(0x3000, 5);
    load(kt_lzss_pack(data), map(), 0xF000, 0xFFFF);
    // From (map):F000h on without a gap: 1000h bytes, then (map + 1000h):0000h.
    EXPECT_EQ(bytes_at(kt_lin(map(), 0xF000), 0x3000), data);
    EXPECT_EQ(bytes_at(kt_lin((uint16_t)(map() + 0x1000), 0), 0x2000),
              KtBytes(data.begin() + 0x1000, data.end()));
}

TEST_F(JoFiles, RingIsClearedAtEachOpenExceptItsLast18Bytes) {
    // The first file writes 40 bytes: 0FEEh-0FFFh, then 0000h-0015h.
    KtBytes first = kt_pattern(40, 77);
    load(kt_lzss_pack(first), map(), 0, 0xFFFF);
    // The second refers to the ring before writing it: position 0000h (4
    // bytes, cleared again by the open), then 0FF2h (3 bytes the first file
    // left).
    KtLzssWriter w;
    w.ref(0x000, 4);
    w.ref(0xFF2, 3);
    load(kt_lzss_file(w.stream, 7), map(), 0x100, 0xFFFF);
    EXPECT_EQ(bytes_at(kt_lin(map(), 0x100), 7), (KtBytes{0, 0, 0, 0, first[4], first[5], first[6]}));
}

TEST_F(JoFiles, LimitSuspendsAndTheNextReadGoesOn) {
    // x y, a copy of 8 from 0FEEh (x y x y ...), z, a copy of 3 from 0FEEh.
    KtLzssWriter w;
    w.literal('x');
    w.literal('y');
    w.ref(0xFEE, 8);
    w.literal('z');
    w.ref(0xFEE, 3);
    const KtBytes all = {'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'z', 'x', 'y', 'x'};
    KtBytes file = kt_lzss_file(w.stream, (uint16_t)all.size());
    struct Case {
        uint16_t limit;
        const char* where;
    };
    const Case cases[] = {
        {1, "after the first literal"}, {2, "after two literals"}, {3, "at a copy's first byte"},
        {7, "inside a copy"},           {10, "at a copy's end"},   {11, "after the last literal"},
        {13, "inside the last copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        fill(kt_lin(map(), 0), 0x40, 0xEE);
        fill(kt_lin(map(), 0x100), 0x40, 0xEE);
        open(file);
        body(map(), 0, c.limit);
        EXPECT_EQ(cpu->ax, c.limit);
        EXPECT_EQ(cpu->dx, 0);
        EXPECT_FALSE(cpu->flags & RT_CF);
        EXPECT_EQ(var8(JO_LZSS_SUSPENDED), 1);
        // The rest goes to another target.
        body(map(), 0x100, 0xFFFF);
        EXPECT_EQ(cpu->ax, all.size() - c.limit);
        EXPECT_TRUE(cpu->flags & RT_CF);  // ended at the end of the file
        close();
        EXPECT_EQ(bytes_at(kt_lin(map(), 0), c.limit), KtBytes(all.begin(), all.begin() + c.limit));
        EXPECT_EQ(cpu->mem[kt_lin(map(), c.limit)], 0xEE);
        EXPECT_EQ(bytes_at(kt_lin(map(), 0x100), all.size() - c.limit), KtBytes(all.begin() + c.limit, all.end()));
    }
    // Opening a packed file anew drops a suspended unpacking.
    open(file);
    body(map(), 0, 7);
    close();
    open(file);
    body(map(), 0x100, 0xFFFF);
    close();
    EXPECT_EQ(bytes_at(kt_lin(map(), 0x100), all.size()), all);
}

TEST_F(JoFiles, CountReturnedAsPiecesAndCarryAtTheEnd) {
    KtBytes data = mixed(0x9000, 9);
    KtBytes file = kt_lzss_pack(data);
    open(file);
    body(map(), 0, 0xFFFF);
    EXPECT_EQ(cpu->dx, 1);
    EXPECT_EQ(cpu->ax, 0x1000);
    EXPECT_TRUE(cpu->flags & RT_CF);
    close();
    open(file);
    cpu->bx = 0x1111;
    cpu->si = 0x2222;
    cpu->di = 0x3333;
    cpu->bp = 0x4444;
    body(map(), 0, 0x8001);
    EXPECT_EQ(cpu->dx, 1);
    EXPECT_EQ(cpu->ax, 1);
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->bx, 0x1111);
    EXPECT_EQ(cpu->si, 0x2222);
    EXPECT_EQ(cpu->di, 0x3333);
    EXPECT_EQ(cpu->bp, 0x4444);
    EXPECT_EQ(cpu->cx, 0x8001);
    EXPECT_EQ(cpu->ds, map());
    close();
}

TEST_F(JoFiles, StreamsEndingAtAFlagByteAndInsideAnItem) {
    KtLzssWriter eight;
    for (int i = 0; i < 8; i++) eight.literal((uint8_t)('a' + i));
    KtLzssWriter in_literal = eight;
    in_literal.flag_byte_only();
    in_literal.stream[in_literal.flag_at] = 0x01;  // a literal announced, its byte missing
    KtLzssWriter in_ref = eight;
    in_ref.ref(0xFEE, 5);
    in_ref.stream.pop_back();  // the reference's second byte missing
    struct Case {
        const char* what;
        KtBytes stream;
    };
    const Case cases[] = {{"at a flag byte", eight.stream},
                          {"inside a literal", in_literal.stream},
                          {"inside a reference", in_ref.stream}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(kt_lin(map(), 0), 0x20, 0xEE);
        load(kt_lzss_file(c.stream, 8), map(), 0, 0xFFFF);
        EXPECT_EQ(cs16(JO_LOAD_LAST), 8);
        EXPECT_EQ(bytes_at(kt_lin(map(), 0), 9), (KtBytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xEE}));
    }
}

TEST_F(JoFiles, HeaderOnlyPartlyThere) {
    // "LZ" 1Ah and fewer than four more bytes: the open reports CF.
    put_game_file("KTFILE", KtBytes{'L', 'Z', 0x1A, 1, 2});
    put_name(NAME, "KTFILE");
    cpu->ds = data_seg();
    cpu->dx = NAME;
    set8(JO_FILE_PACKED, 0x55);
    ASSERT_TRUE(call(jo_read_file));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(var8(JO_FILE_PACKED), 0x55);
    EXPECT_NE(cs16(JO_FILE_HANDLE), 0);
    close();
    // "LZ" followed by something else is a plain file read from its start.
    load(KtBytes{'L', 'Z', 0x1B, 9}, map(), 0, 0xFFFF);
    EXPECT_EQ(var8(JO_FILE_PACKED), 0);
    EXPECT_EQ(bytes_at(kt_lin(map(), 0), 4), (KtBytes{'L', 'Z', 0x1B, 9}));
}

// ---------------------------------------------------------------------------
// Plain files.

TEST_F(JoFiles, PlainReads) {
    struct Case {
        size_t size;
        uint16_t limit;
        uint16_t last, chunks;
    };
    const Case cases[] = {
        {0, 0xFFFF, 0, 0},            // empty: opens as plain, loads nothing
        {0x8000, 0xFFFF, 0, 1},       // exactly one piece
        {0x8000, 0x8000, 0, 1},
        {0x100, 0x80, 0x80, 0},       // cut at the limit
        {0x9000, 0x8800, 0x800, 1},   // cut in the second piece
        {0x12345, 0xFFFF, 0x2345, 2}, // over 64 KB, contiguous
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.size << " limit " << c.limit);
        KtBytes data = kt_pattern(c.size, (uint32_t)c.size + 1);
        size_t got = (size_t)c.chunks * 0x8000 + c.last;
        fill(kt_lin(map(), 0), got + 16, 0xEE);
        load(data, map(), 0, c.limit);
        EXPECT_EQ(var8(JO_FILE_PACKED), 0);
        EXPECT_EQ(cs16(JO_LOAD_LAST), c.last);
        EXPECT_EQ(cs16(JO_LOAD_CHUNKS), c.chunks);
        EXPECT_EQ(bytes_at(kt_lin(map(), 0), got), KtBytes(data.begin(), data.begin() + got));
        EXPECT_EQ(cpu->mem[kt_lin(map(), 0) + got], 0xEE);
        EXPECT_EQ(cpu->ds, data_seg());  // jo_load_file puts the caller's DS back
    }
}

TEST_F(JoFiles, PlainBodyLeavesDsAtTheLastPiece) {
    open(kt_pattern(0x12345, 3));
    body(map(), 0x10, 0xFFFF);
    EXPECT_EQ(cpu->dx, 2);
    EXPECT_EQ(cpu->ax, 0x2345);
    EXPECT_EQ(cpu->ds, map() + 0x1000);
    close();
}

// ---------------------------------------------------------------------------
// Tiles.

TEST_F(JoFiles, TilesFillEachPlaneAt3E80h) {
    put_world();
    kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
    KtBytes data = mixed(0x10000, 21);
    const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    for (bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        kt_jo_calls.clear();
        for (uint16_t p : planes)
            for (uint16_t o : {0x3E7F, 0x7E80}) rt_write8(cpu, p, o, 0xEE);
        put_game_file("KTTILES", packed ? kt_lzss_pack(data) : data);
        put_name(NAME, "KTTILES");
        cpu->ds = data_seg();
        cpu->dx = NAME;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_load_tiles));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        for (int p = 0; p < 4; p++) {
            for (int i = 0; i < 0x4000; i++)
                ASSERT_EQ(rt_read8(cpu, planes[p], (uint16_t)(0x3E80 + i)), data[(size_t)0x4000 * p + i])
                    << "plane " << p << " byte " << i;
            EXPECT_EQ(rt_read8(cpu, planes[p], 0x3E7F), 0xEE);
            EXPECT_EQ(rt_read8(cpu, planes[p], 0x7E80), 0xEE);
        }
        EXPECT_EQ(cs16(JO_LOAD_LAST), 0x4000);
        EXPECT_EQ(cs16(JO_LOAD_CHUNKS), 0);
        EXPECT_EQ(kt_jo_grp_numbers(), std::vector<int>{18});
    }
}

// ---------------------------------------------------------------------------
// The open: drive letters, disk message, wait.

std::vector<std::string> opens;
std::vector<uint16_t> prints;
std::vector<std::string> display;  // "off", "on" and "read" (a joystick read) in order

void drive_c(CpuState* cpu) {
    uint8_t ah = rt_hi(cpu->ax);
    if (ah == 0x19) {
        rt_set_lo(&cpu->ax, 2);
        return;
    }
    if (cpu->ax == 0x3D00) opens.push_back(kt_peek_str(*cpu, kt_lin(cpu->ds, cpu->dx)));
    if (ah == 0x09) prints.push_back(cpu->dx);
    kt_int_pass(cpu, 0x21);
}

void display_18(CpuState* cpu) {
    uint8_t ah = rt_hi(cpu->ax);
    if (ah == 0x40) display.push_back("on");
    if (ah == 0x41) display.push_back("off");
    kt_int_pass(cpu, 0x18);
}

struct JoOpen : JoFiles {
    int reads = 0;
    int press_at = 3;  // the joystick read that shows button 1
    std::function<void(int)> on_press;
    // A file that turns up at the disk message's `rounds`-th round: every
    // round tries all 26 letters, the log names the file once.
    void expect_missing_logged_once(int rounds) {
        put_name(NAME, "KTGONE");
        on_press = [this, rounds](int round) {
            if (round < rounds) return;
            FILE* f = fopen((save_dir + "/KTGONE").c_str(), "wb");
            fputs("at last", f);
            fclose(f);
        };
        cpu->ds = data_seg();
        cpu->dx = NAME;
        std::string log = kt_op_stderr([&] { ASSERT_TRUE(call(jo_read_file)); });
        EXPECT_EQ(opens.size(), (size_t)rounds * 26 + 1);
        size_t first = log.find("KTGONE is on no drive");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("KTGONE is on no drive", first + 1), std::string::npos) << log;
    }
    void SetUp() override {
        JoFiles::SetUp();
        opens.clear();
        prints.clear();
        display.clear();
        kt_int_hook(cpu, 0x21, drive_c);
        kt_int_hook(cpu, 0x18, display_18);
        set8(JO_SOUND_FLAG, 1);  // the buttons come from the joystick
        kt_sound.on_joystick = [this](CpuState* c) {
            display.push_back("read");
            reads++;
            bool pressed = reads % press_at == 0;
            kt_sound.joystick = {(uint8_t)(pressed ? 0xEF : 0xFF)};
            kt_sound.joystick_index = 0;
            if (pressed && on_press) on_press(reads / press_at);
            (void)c;
        };
    }
    void TearDown() override {
        kt_sound.on_joystick = nullptr;
        JoFiles::TearDown();
    }
};

std::vector<std::string> letters_from(const char* order) {
    std::vector<std::string> v;
    for (const char* c = order; *c; c++) v.push_back(std::string(1, *c) + ":KTMISS");
    return v;
}

TEST_F(JoOpen, LettersFromTheCurrentDriveRoundThenTheDiskMessage) {
    put_name(NAME, "KTMISS", 2);
    // The first press puts the file into the save folder: the open from the
    // start finds it on the first letter.
    on_press = [this](int) {
        FILE* f = fopen((save_dir + "/KTMISS").c_str(), "wb");
        fputs("found", f);
        fclose(f);
    };
    cpu->ds = data_seg();
    cpu->dx = NAME;
    cpu->es = 0x1234;
    cpu->bx = 0x5678;
    cpu->cx = 0x9ABC;
    KtRegs before = kt_regs(*cpu);
    std::string log = kt_op_stderr([&] { ASSERT_TRUE(call(jo_read_file)); });
    std::vector<std::string> want = letters_from("CDEFGHIJKLMNOPQRSTUVWXYZAB");
    want.push_back("C:KTMISS");
    EXPECT_EQ(opens, want);
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_FALSE(cpu->flags & RT_CF);
    // The disk message: the set-up string, the first line, the line with
    // the full-width B, the set-up string again.
    EXPECT_EQ(prints, (std::vector<uint16_t>{JO_TEXT_SETUP, JO_TEXT_DISK, JO_TEXT_DISK_LETTER, JO_TEXT_SETUP}));
    EXPECT_EQ(var16(JO_TEXT_DISK_LETTER), 0x6182);
    // The graphics screen is off while the game waits for the button.
    EXPECT_EQ(display, (std::vector<std::string>{"off", "read", "read", "read", "on"}));
    EXPECT_NE(log.find("JO.EXE: KTMISS is on no drive"), std::string::npos) << log;
    EXPECT_NE(log.find(save_dir), std::string::npos) << log;
    close();
}

TEST_F(JoOpen, MissingFileLoggedOnceOverSeveralRounds) {
    expect_missing_logged_once(3);
    // Disk number 0: the other message.
    EXPECT_EQ(prints[1], JO_TEXT_NO_DISK);
    close();
}

// The same in the English build: the mend holds for both.
struct JoOpenEnglish : JoOpen {
    JoOpenEnglish() { program = &en_jo_module; }
};

TEST_F(JoOpenEnglish, MissingFileLoggedOnceInTheEnglishBuild) {
    ASSERT_STREQ(twin->name, "en/JO.EXE");
    expect_missing_logged_once(2);
    close();
}

TEST_F(JoOpen, DiskLetterFromTheNumber) {
    for (uint8_t disk : {1, 2, 5}) {
        SCOPED_TRACE(disk);
        prints.clear();
        reads = 0;
        jo_write8(cpu, L, JO_LOAD_DISK, disk);
        cpu->ds = data_seg();
        ASSERT_TRUE(call(jo_disk_message));
        EXPECT_EQ(var16(JO_TEXT_DISK_LETTER), 0x8200 >> 8 | (0x5F + disk) << 8);
        EXPECT_EQ(prints, (std::vector<uint16_t>{JO_TEXT_SETUP, JO_TEXT_DISK, JO_TEXT_DISK_LETTER, JO_TEXT_SETUP}));
    }
}

}  // namespace

}  // namespace jo_files_test
