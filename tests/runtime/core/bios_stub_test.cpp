/*
 * Runs the BIOS stub's setup and checks the interrupt vectors it fills, the functions their
 * addresses resolve to and the default handlers behind them. Each test calls rt_bios_init itself,
 * since some must first plant bytes or vectors for it to meet. The handlers are then reached by an
 * interrupt, by a guest handler's far jump and by a far call. They are judged by the controller
 * numbers gathered in kt_pic_eois and by FLAGS, SP and CS coming back.
 */
#include "tests/runtime/core/registry_kit.h"

namespace bios_stub_test {

// The caller's CS of 1000h differs from the stub's F000h and the guest handler's 3000h, so a
// return that failed to restore CS would show.
struct BiosStubTest : RegistryTest {
    void SetUp() override {
        RegistryTest::SetUp();
        cpu->cs = cpu->ss = 0x1000;
        cpu->sp = 0xFF00;
    }
    // A vector is four bytes at linear 4n, offset word first: 21h has its offset at 0084h and its
    // segment at 0086h.
    uint16_t vec_off(int n) { return kt_peek16(*cpu, 4u * n); }
    uint16_t vec_seg(int n) { return kt_peek16(*cpu, 4u * n + 2); }
};

TEST_F(BiosStubTest, EmptyVectorsPointIntoTheStub) {
    kt_poke8(*cpu, 0xF000A, 0x55);  // just past the banner
    uint64_t before = rt_progress_counter;
    rt_bios_init(cpu);
    EXPECT_EQ(vec_seg(0x08), 0xF000);
    EXPECT_EQ(vec_off(0x08), 0x0120);
    EXPECT_EQ(vec_off(0x21), 0x0184);
    EXPECT_EQ(vec_off(0xFF), 0x04FC);
    for (int n = 0; n < 256; n++) EXPECT_EQ(rt_vector_hooked(cpu, (uint8_t)n), 0) << n;
    EXPECT_EQ(kt_peek_str(*cpu, 0xF0000, 10), "KESTO BIOS");
    EXPECT_EQ(kt_peek8(*cpu, 0xF000A), 0x55);  // no terminating zero written
    EXPECT_GT(rt_progress_counter, before);     // through the memory rule
    // Each entry n sits at F000:(0100h + 4n).
    const ModuleDescriptor* m;
    uint16_t base;
    // Offsets map back to interrupt numbers: (0120h - 0100h) / 4 = 08h, and 0140h gives 10h. Only
    // exact entry starts resolve, so 0186h, halfway from 21h to 22h, gives null.
    EXPECT_EQ(rt_resolve(cpu, 0xF000, 0x0120, &m, &base), rt_bios_irq_master);
    EXPECT_EQ(m, &rt_bios_stub);
    EXPECT_EQ(base, 0xF000);
    EXPECT_EQ(rt_resolve(cpu, 0xF000, 0x0140, &m, &base), rt_bios_irq_slave);
    EXPECT_EQ(rt_resolve(cpu, 0xF000, 0x015C, &m, &base), rt_bios_irq_slave);  // 17h
    EXPECT_NE(rt_resolve(cpu, 0xF000, 0x0184, &m, &base), nullptr);
    EXPECT_EQ(rt_resolve(cpu, 0xF000, 0x0186, &m, &base), nullptr);  // between entries
    EXPECT_EQ(rt_resolve(cpu, 0xF000, 0x0500, &m, &base), nullptr);  // past the last
    EXPECT_STREQ(rt_bios_stub.name, "BIOS stub");
}

TEST_F(BiosStubTest, SetVectorsAreLeftAlone) {
    // One nonzero word is enough for a vector to count as set and be kept. Hooked is a separate
    // question, decided here by the segment: F000h is not hooked, whatever the offset.
    struct Case {
        uint8_t n;
        uint16_t off, seg;
        int hooked;
    } cases[] = {
        {0x60, 0x0000, 0x2000, 1},  // offset 0, segment set
        {0x61, 0x1234, 0x0000, 1},  // segment 0, offset set
        {0x62, 0x0000, 0xF000, 0},  // in the stub's segment
        {0x63, 0x0456, 0xF000, 0},
    };
    for (const Case& c : cases) {
        kt_poke16(*cpu, 4u * c.n, c.off);
        kt_poke16(*cpu, 4u * c.n + 2, c.seg);
    }
    rt_bios_init(cpu);
    for (const Case& c : cases) {
        EXPECT_EQ(vec_off(c.n), c.off) << (int)c.n;
        EXPECT_EQ(vec_seg(c.n), c.seg) << (int)c.n;
        EXPECT_EQ(rt_vector_hooked(cpu, c.n), c.hooked) << (int)c.n;
    }
}

TEST_F(BiosStubTest, HookingAndRestoringAVector) {
    rt_bios_init(cpu);
    uint16_t saved_off = vec_off(0x60), saved_seg = vec_seg(0x60);
    // 0180h is 4 * 60h, the vector's offset word.
    kt_poke16(*cpu, 0x180, 0x0200);
    kt_poke16(*cpu, 0x182, 0x3000);
    EXPECT_EQ(rt_vector_hooked(cpu, 0x60), 1);
    kt_poke16(*cpu, 0x180, saved_off);
    kt_poke16(*cpu, 0x182, saved_seg);
    EXPECT_EQ(rt_vector_hooked(cpu, 0x60), 0);
}

TEST_F(BiosStubTest, DefaultHandlersAcknowledgeTheirControllerAndReturn) {
    rt_bios_init(cpu);
    // The cases sit on the edges of the two IRQ ranges: 08h to 0Fh acknowledge controller 0, 10h
    // to 17h controller 1, and the neighbours 07h and 18h none.
    struct Case {
        uint8_t n;
        std::vector<int> eois;
    } cases[] = {
        {0x08, {0}}, {0x0F, {0}}, {0x10, {1}}, {0x17, {1}}, {0x07, {}}, {0x18, {}}, {0x21, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.n);
        kt_pic_eois.clear();
        // IF and CF are both set, so the check below fails if the handler's return does not bring
        // back the FLAGS the interrupt pushed.
        cpu->flags = 0x0203;
        rt_int_guest(cpu, c.n);  // the vector still points into the stub
        EXPECT_EQ(kt_pic_eois, c.eois);
        EXPECT_EQ(cpu->flags, 0x0203);
        EXPECT_EQ(cpu->sp, 0xFF00);
        EXPECT_EQ(cpu->cs, 0x1000);
        EXPECT_EQ(cpu->ret_ip, 0xFFFE);
    }
}

// A guest timer handler that chains to the saved vector by a far jump.
static void chain_to_saved_timer(CpuState* cpu) {
    uint16_t off = rt_read16(cpu, 0x3000, 0x0010);
    uint16_t seg = rt_read16(cpu, 0x3000, 0x0012);
    // A jump pushes nothing, so the stub's IRET pops the frame of the original interrupt and
    // returns straight to the interrupted code.
    rt_far_jump(cpu, seg, off);
}
static const ModuleEntry chain_entries[] = {{0, 0x0100, chain_to_saved_timer, 0, 0},
                                            {0, 0, nullptr, 0, 0}};
static const ModuleDescriptor chain_prog = {"CHAIN.COM", 0x100, 0x31, 0xFFFFFFFF, chain_entries};

TEST_F(BiosStubTest, HandlerChainingToTheSavedTimerVectorReachesTheEoi) {
    rt_bios_init(cpu);
    use({&chain_prog});
    rt_module_add(&chain_prog, 0x3000, 0x1000);
    // The stub's vector must be copied before 0020h and 0022h are overwritten below, or the
    // handler would chain to itself.
    kt_poke16(*cpu, kt_lin(0x3000, 0x0010), vec_off(0x08));  // the saved F000:0120
    kt_poke16(*cpu, kt_lin(0x3000, 0x0012), vec_seg(0x08));
    kt_poke16(*cpu, 0x20, 0x0100);
    kt_poke16(*cpu, 0x22, 0x3000);
    ASSERT_EQ(rt_vector_hooked(cpu, 0x08), 1);
    cpu->flags = 0x0202;
    rt_int_guest(cpu, 0x08);
    EXPECT_EQ(kt_pic_eois, std::vector<int>{0});
    EXPECT_EQ(cpu->flags, 0x0202);
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->cs, 0x1000);
}

TEST_F(BiosStubTest, FarCallToTheTimerEntryRunsTheMasterEoi) {
    rt_bios_init(cpu);
    // The stub's IRQ entries end in IRET, so the caller pushes FLAGS first.
    cpu->flags = 0x0046;
    // The pushed word has IF set and the current FLAGS do not, so 0246h afterwards can only come
    // from the stack. SP shows it too: FLAGS and the far return address take six bytes, and a
    // plain far return would leave SP at FEFEh.
    rt_push16(cpu, 0x0246);
    rt_far_call_checked(cpu, 0xF000, 0x0120, 0x0333);
    EXPECT_EQ(kt_pic_eois, std::vector<int>{0});
    EXPECT_EQ(cpu->flags, 0x0246);
    EXPECT_EQ(cpu->sp, 0xFF00);
    EXPECT_EQ(cpu->cs, 0x1000);
}

}  // namespace bios_stub_test
