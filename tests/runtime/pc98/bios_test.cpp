// BIOS services: INT 18h keyboard and display calls, INT DCh, the driver
// interrupt fallbacks and their buffers, first-call logging.
#include "runtime/pc98/keyboard.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/video.h"
#include "tests/runtime/pc98/machine_test.h"

namespace bios_test {

namespace {

struct BiosTest : MachineTest {
    void SetUp() override {
        MachineTest::SetUp();
        host_keyboard = KeyboardState{};
    }
    // INT n with AX; the call's log lines are returned.
    std::string call(uint8_t n, uint16_t ax, int* served = nullptr) {
        cpu.ax = ax;
        int r = 0;
        std::string err = km_stderr([&] { r = bios_int(&cpu, n); });
        if (served) *served = r;
        return err;
    }
};

TEST_F(BiosTest, FirstCallOfEachServiceIsLogged) {
    struct Case {
        uint8_t n;
        uint16_t ax;
        const char* log;
    } cases[] = {
        {0x18, 0x0500, "[rt] INT 18h AH=05h (first call)\n"},
        {0x18, 0x0500, ""},
        {0x18, 0x4500, ""},  // 45h shares the flag of 05h
        {0x18, 0x4000, "[rt] INT 18h AH=40h (first call)\n"},
        {0x18, 0x0000 | 0x4100, "[rt] INT 18h AH=41h (first call)\n"},
        {0x18, 0x0100, ""},  // AH=01h shares the flag of 41h
        {0x60, 0x0500, "[rt] INT 60h AH=05h (first call)\n"},
        {0x63, 0x0100, "[rt] INT 63h AH=01h (first call)\n"},
        {0x64, 0x0100, ""},  // 63h, 64h and DCh share one group
        {0xDC, 0x0100, ""},
        {0xDC, 0x1000, "[rt] INT dch AH=10h (first call)\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(call(c.n, c.ax), c.log) << std::hex << (int)c.n << " " << c.ax;
}

TEST_F(BiosTest, OtherInterruptsAreNotServed) {
    for (uint8_t n : {0x1A, 0x10, 0x21, 0x65, 0x00}) {
        int served = -1;
        EXPECT_EQ(call(n, 0x0100, &served), "");
        EXPECT_EQ(served, 0) << std::hex << (int)n;
    }
    int served = 0;
    call(0xDC, 0x0000, &served);
    EXPECT_EQ(served, 1);
}

TEST_F(BiosTest, KeyRead) {
    host_key_change(0x1C, 1);  // Return
    host_key_change(0x29, 1);
    call(0x18, 0x0000);
    EXPECT_EQ(cpu.ax, 0x1C0D);
    call(0x18, 0x00FF);
    EXPECT_EQ(cpu.ax, 0x2900);
}

TEST_F(BiosTest, KeySenseLooksWithoutTaking) {
    cpu.bx = 0x5555;
    call(0x18, 0x0177);
    EXPECT_EQ(cpu.bx, 0x0055);
    EXPECT_EQ(cpu.ax, 0x0177);  // nothing waits: AX as it was
    host_key_change(0x1C, 1);
    for (int i = 0; i < 2; i++) {
        call(0x18, 0x0100);
        EXPECT_EQ(cpu.bx, 0x0155);
        EXPECT_EQ(cpu.ax, 0x1C0D);
    }
    call(0x18, 0x0000);
    EXPECT_EQ(cpu.ax, 0x1C0D);
    call(0x18, 0x0100);
    EXPECT_EQ(rt_hi(cpu.bx), 0x00);
}

TEST_F(BiosTest, KeyGroupSense) {
    struct Case {
        std::vector<uint8_t> held;
        uint8_t group;
        uint8_t bits;
    } cases[] = {
        {{0x38, 0x3A, 0x3F}, 0x07, 0x85},
        {{0x3F}, 0x06, 0x00},
        {{0x00, 0x07}, 0x20, 0x81},  // codes 100h-107h wrap to 00h-07h
        {{0x70, 0x77}, 0x0E, 0x81},
        {{}, 0x0F, 0x00},
        {{0x78, 0x7F}, 0x0F, 0x81},  // the last group of the table
        {{0x78, 0x7F}, 0x1F, 0x00},  // codes F8h-FFh: never held
        {{0x79, 0x7E}, 0x2F, 0x42},  // codes 178h-17Fh wrap to 78h-7Fh
        {{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47}, 0x08, 0xFF},
    };
    for (const Case& c : cases) {
        host_keyboard = KeyboardState{};
        for (uint8_t k : c.held) host_key_change(k, 1);
        call(0x18, (uint16_t)(0x0400 | c.group));
        EXPECT_EQ(rt_hi(cpu.ax), c.bits) << std::hex << (int)c.group;
        EXPECT_EQ(rt_lo(cpu.ax), c.group);
    }
}

TEST_F(BiosTest, DisplayCalls) {
    video_flags = VideoFlags{1, 1, 1};
    call(0x18, 0x0D00);
    EXPECT_EQ(video_flags.text_on, 0);
    call(0x18, 0x0C00);
    EXPECT_EQ(video_flags.text_on, 1);
    call(0x18, 0x4100);
    EXPECT_EQ(video_flags.graphics_on, 0);
    call(0x18, 0x4000);
    EXPECT_EQ(video_flags.graphics_on, 1);
    struct Case {
        uint8_t ch;
        int lines_400;
    } cases[] = {{0xC0, 1}, {0x80, 0}, {0x40, 0}, {0xFF, 1}, {0x00, 0}};
    for (const Case& c : cases) {
        cpu.cx = (uint16_t)(c.ch << 8);
        call(0x18, 0x4200);
        EXPECT_EQ(video_flags.line_mode_400, c.lines_400) << std::hex << (int)c.ch;
    }
}

TEST_F(BiosTest, UnlistedServicesChangeNothing) {
    struct Case {
        uint8_t n;
        uint16_t ax;
    } cases[] = {{0x18, 0x0500}, {0x18, 0x1000}, {0x60, 0x0000}, {0x60, 0x0100}, {0x60, 0x0800},
                 {0x63, 0x0000}, {0x63, 0x0300}, {0x64, 0x0000}, {0xDC, 0x0300}};
    for (const Case& c : cases) {
        cpu.ax = c.ax;
        cpu.bx = 0x1111;
        cpu.dx = 0x2222;
        cpu.ds = 0x3333;
        KtRegs before = kt_regs(cpu);
        km_stderr([&] { bios_int(&cpu, c.n); });
        EXPECT_EQ(kt_changed(before, kt_regs(cpu)), "") << std::hex << (int)c.n << " " << c.ax;
    }
}

TEST_F(BiosTest, DriverFallbacksWithoutBuffers) {
    // No buffers: no board is reported, so song and effect data are never
    // copied to the segment 0000h that the buffer calls hand out.
    call(0x60, 0x09AA);
    EXPECT_EQ(cpu.ax, 0x09FF);
    cpu.ds = 0x1234;
    cpu.dx = 0x5678;
    call(0x60, 0x0600);
    EXPECT_EQ(cpu.ds, 0x0000);
    EXPECT_EQ(cpu.dx, 0x0000);
    cpu.ds = 0x1234;
    call(0x64, 0x0400);
    EXPECT_EQ(cpu.ds, 0x0000);
    call(0x60, 0x1600);
    EXPECT_EQ(cpu.ax, 0x16FF);
    call(0x63, 0x0277);
    EXPECT_EQ(cpu.ax, 0x0200);
}

TEST_F(BiosTest, MusicBuffersWhenNoDriverIsThere) {
    static const ModuleDescriptor* const none[] = {nullptr};
    rt_registry_set_modules(none);
    std::string err = km_stderr([&] { bios_init_music_buffers(&cpu); });
    rt_registry_set_modules(nullptr);
    ASSERT_NE(bios_song_segment, 0);
    ASSERT_NE(bios_effect_segment, 0);
    // 16 KB below the top of DOS memory, then 32 KB below that.
    EXPECT_EQ(bios_song_segment - bios_effect_segment, 0x800);
    char line[96];
    snprintf(line, sizeof line, "[rt] bios: PMD song buffer %04x:0000, PPS buffer %04x:0000\n",
             bios_song_segment, bios_effect_segment);
    EXPECT_EQ(err, line);
    call(0x60, 0x0900);
    EXPECT_EQ(rt_lo(cpu.ax), 0x01);
    call(0x60, 0x0600);
    EXPECT_EQ(cpu.ds, bios_song_segment);
    call(0x64, 0x0400);
    EXPECT_EQ(cpu.ds, bios_effect_segment);
    EXPECT_EQ(cpu.dx, 0);
}

TEST_F(BiosTest, NoMusicBuffersBesideADriver) {
    static const ModuleEntry no_entries[] = {{0, 0, nullptr, 0, 0}};
    static const ModuleDescriptor pmd = {"PMDB2.COM", 0x100, 0, 0xFFFEFFFF, no_entries};
    static const ModuleDescriptor* const with_pmd[] = {&pmd, nullptr};
    static const ModuleDescriptor* const none[] = {nullptr};
    rt_registry_set_modules(with_pmd);
    EXPECT_EQ(km_stderr([&] { bios_init_music_buffers(&cpu); }), "");
    EXPECT_EQ(bios_song_segment, 0);
    // A hooked INT 60h keeps them off as well, whatever the registry holds.
    rt_registry_set_modules(none);
    km_hook(cpu, 0x60, 0);
    EXPECT_EQ(km_stderr([&] { bios_init_music_buffers(&cpu); }), "");
    rt_registry_set_modules(nullptr);
    EXPECT_EQ(bios_song_segment, 0);
    EXPECT_EQ(bios_effect_segment, 0);
}

// Timer handler that counts ticks at 1000:0010 and presses key 29h at the third.
void key_at_third_tick(CpuState* cpu) {
    uint16_t n = (uint16_t)(rt_read16(cpu, 0x1000, 0x10) + 1);
    rt_write16(cpu, 0x1000, 0x10, n);
    if (n == 3) host_key_change(0x29, 1);
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

TEST_F(BiosTest, KeyReadWaitsWhileTheMachineRuns) {
    km_set_handler(0, key_at_third_tick);
    km_hook(cpu, 0x08, 0);
    start_timer(0x6000);  // 10 ms
    cpu.flags = RT_IF;
    call(0x18, 0x0000);
    EXPECT_EQ(cpu.ax, 0x2900);
    EXPECT_EQ(kt_peek16(cpu, 0x10010), 3);
    EXPECT_GE(pc98_clock.now_ns, 30000000);
    EXPECT_LT(pc98_clock.now_ns, 30100000);
    EXPECT_EQ(pc98_clock.frame_counter, 1);
}

}  // namespace

}  // namespace bios_test
