// The host services of the overlays, each reached the way the overlays
// reach it: a far call of a dispatcher whose table word names it. The
// registers each one keeps and returns, then the player, stage, spawn-list,
// camera, restart-point and stage-state services against their
// descriptions.
#include <functional>

#include "runtime/core/dispatch.h"
#include "tests/translated/ja/jo/jo_services_fixture.h"

namespace {

struct JoServices : JoServicesTest {
    void SetUp() override {
        JoServicesTest::SetUp();
        map(40, 20);
        set16(JO_DOOR_LIST, 0xFFFF);
    }
    // Every driver service, the stage overlay's entries and the decoder
    // leave other values in every register they may change, so that a
    // wrapper that does not restore them shows.
    void scrambling_callees() {
        auto scramble = [](CpuState* c) {
            c->bx = 0xB0B0;
            c->cx = 0xC0C0;
            c->dx = 0xD0D0;
            c->si = 0x5050;
            c->bp = 0xB9B9;
            c->es = 0xE0E0;
        };
        for (int n = 0; n < KT_JO_GRP_SERVICES; n++)
            kt_jo_answer(kt_jo_grp(0, n), [scramble](CpuState* c) {
                scramble(c);
                c->ax = 0xA0A0;
                c->di = 0xD1D1;
                c->ds = 0xD5D5;
                kt_jo_retf(c);
            });
        for (int n = 0; n < 3; n++)
            kt_jo_answer(kt_jo_enemy(n), [scramble](CpuState* c) {
                scramble(c);
                kt_jo_retf(c);
            });
    }
};

// ---------------------------------------------------------------------------
// Register conventions.

struct RegisterCase {
    uint16_t off;
    KtOverlay from;
    const char* changed;  // the registers that come back changed (kt_changed order)
    std::function<void(JoServices*, CpuState*)> setup;
};

TEST_F(JoServices, EveryServiceKeepsAndReturnsTheRegistersOfItsConvention) {
    const uint16_t scratch = (uint16_t)(S + 0x100);  // the overlay's DS and ES
    auto dx_ = [](uint16_t v) { return [v](JoServices*, CpuState* c) { c->dx = v; }; };
    auto in_map = [](JoServices*, CpuState* c) {
        c->cx = 2;
        c->dx = 1;
        c->di = 5;
        c->si = 6;
        c->bx = 0x0203;
    };
    auto ffff_words = [scratch](JoServices*, CpuState* c) {
        for (int i = 0; i < 10; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), 0xFFFF);
    };
    auto paste = [scratch](JoServices*, CpuState* c) {
        const uint16_t rec[8] = {4, 4, 1, 1, 0x0202, 3, 2, 0x0100};
        for (int i = 0; i < 8; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), rec[i]);
    };
    auto one_door = [scratch](JoServices*, CpuState* c) {
        const uint16_t src[4] = {2, 1, 3, 0xFFFF};
        for (int i = 0; i < 4; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), src[i]);
    };
    auto decoder_there = [](JoServices* t, CpuState* c) {
        kt_poke_bytes(*c, kt_lin((uint16_t)(t->load_seg() + JO_SEG_DRIVER_AREA), 0), kt_jo_decoder_file());
        kt_jo_answer(0, [](CpuState* d) {
            d->bx = 0xB0B0;
            kt_jo_retf(d);
        });
    };
    const RegisterCase cases[] = {
        // Player, stage and spawn lists.
        {0x4FAD, KT_STAGE, "ax bx cx dx", {}},
        {0x501C, KT_STAGE, "", {}},
        {0x5042, KT_STORY, "", {}},
        {0x5058, KT_STAGE, "ax", in_map},
        {0x5063, KT_STAGE, "ax dx", {}},
        {0x50EE, KT_STAGE, "", {}},
        {0x50EF, KT_STAGE, "ax dx", in_map},
        {0x50FE, KT_STAGE, "ax dx", in_map},
        {0x510B, KT_STORY, "ax", {}},
        {0x511D, KT_STORY, "ax cx dx", {}},
        {0x5143, KT_STAGE, "ax", {}},
        {0x5150, KT_STAGE, "dx", {}},
        {0x5154, KT_STAGE, "ax dx", {}},
        {0x517F, KT_STORY, "", {}},
        {0x524D, KT_STAGE, "ax", dx_(0x12)},
        {0x525F, KT_STAGE, "ax", dx_(0x12)},
        {0x5271, KT_STAGE, "ax dx", dx_(0x12)},
        {0x5282, KT_STAGE, "ax", dx_(0x12)},
        {0x5293, KT_STAGE, "ax", dx_(0x12)},
        {0x52A5, KT_STAGE, "ax dx", dx_(0x12)},
        {0x52B6, KT_STAGE, "ax bx cx dx", {}},
        {0x52D7, KT_STAGE, "ax bx cx dx", {}},
        {0x52F8, KT_STAGE, "ax dx", {}},
        {0x5304, KT_STAGE, "ax dx", {}},
        {0x5310, KT_STAGE, "ax dx", {}},
        {0x531C, KT_STAGE, "ax", {}},
        {0x5328, KT_STAGE, "ax", {}},
        {0x5338, KT_STAGE, "ax cx dx", {}},
        {0x5348, KT_STAGE, "ax", {}},
        {0x5354, KT_STAGE, "ax", {}},
        {0x5370, KT_STAGE, "ax", {}},
        {0x537D, KT_STAGE, "ax", {}},
        {0x538A, KT_STAGE, "ax dx", {}},
        {0x5396, KT_STAGE, "ax cx dx", {}},
        {0x53A6, KT_STAGE, "ax", {}},
        {0x53B1, KT_STAGE, "ax dx", {}},
        {0x53BD, KT_STAGE, "ax", {}},
        // Camera, player, restart point and stage state.
        {0x640A, KT_STORY, "ax cx dx", {}},
        {0x641A, KT_STORY, "ax", {}},
        {0x6437, KT_STORY, "ax cx dx", {}},
        {0x6447, KT_STORY, "ax dx", {}},
        {0x6464, KT_STORY, "ax cx dx", {}},
        {0x6474, KT_STORY, "ax", {}},
        {0x648B, KT_STORY, "ax", {}},
        {0x6497, KT_STORY, "ax", {}},
        {0x64B9, KT_STORY, "", {}},
        {0x6501, KT_STORY, "", {}},
        {0x6620, KT_STORY, "ax", {}},
        {0x6B2D, KT_STORY, "ax dx", {}},
        {0x6B39, KT_STORY, "ax", {}},
        {0x6B59, KT_STORY, "ax", {}},
        {0x6B65, KT_STORY, "ax dx", {}},
        {0x6BDB, KT_STORY, "ax", {}},
        {0x6C03, KT_STORY, "", [](JoServices*, CpuState* c) { c->bx = 3; }},
        {0x6C23, KT_STORY, "ax", {}},
        {0x6C94, KT_STORY, "", {}},
        {0x4405, KT_STORY, "", {}},
        {0x6CC2, KT_STORY, "ax", {}},
        {0x6CE3, KT_STORY, "bx cx dx", {}},  // AX = the input word (0), BX, CX as jo_read_input leaves them
        {0x6CF0, KT_STORY, "cx dx", {}},
        {0x6D1A, KT_STORY, "", {}},
        {0x6D2A, KT_STORY, "ax", {}},
        {0x632F, KT_STORY, "", {}},
        // Map editing.
        {0x6526, KT_STORY, "", in_map},
        {0x6576, KT_STORY, "ax cx si di", one_door},
        {0x65AE, KT_STORY, "", {}},
        {0x65FD, KT_STORY, "", {}},
        {0x662C, KT_STORY, "", in_map},
        {0x666D, KT_STORY, "cx", {}},
        {0x6686, KT_STORY, "", in_map},
        {0x66CC, KT_STORY, "", paste},
        {0x6741, KT_STORY, "", paste},
        {0x67BD, KT_STORY, "", in_map},
        {0x6B71, KT_STORY, "ax", {}},
        // Driver, loader and object wrappers and the frame steps.
        {0x6A5E, KT_VISUAL, "", {}},
        {0x6A73, KT_VISUAL, "", {}},
        {0x6A88, KT_STORY, "", {}},
        {0x6A9D, KT_STORY, "", {}},
        {0x6B0B, KT_STORY, "", {}},
        {0x6AF1, KT_STORY, "", {}},
        {0x6AFE, KT_STORY, "", {}},
        {0x6B20, KT_STORY, "", {}},
        {0x6B81, KT_STORY, "", {}},
        {0x6D00, KT_STORY, "", {}},
        {0x6D0D, KT_STORY, "", {}},
        {0x6B8E, KT_STORY, "", {}},
        {0x6C49, KT_STORY, "", {}},
        {0x6CCD, KT_VISUAL, "ax bx", decoder_there},
        {0x6849, KT_STORY, "", dx_(0xFFFF)},
        {0x6853, KT_STORY, "", dx_(0xFFFF)},
        {0x685D, KT_STORY, "", dx_(0xFFFF)},
        {0x6867, KT_STORY, "", dx_(0xFFFF)},
        {0x67E4, KT_STORY, "", ffff_words},
        {0x6873, KT_STORY, "", {}},
        {0x6B4A, KT_STORY, "", {}},
        {0x6889, KT_STORY, "di es", {}},
        {0x6AB2, KT_STORY, "", {}},
        {0x6ACA, KT_STORY, "", {}},
        {0x6ADC, KT_STORY, "", {}},
    };
    // Results that differ from the registers' marks: a player on the move,
    // an attack started, every map cell solid.
    set16(JO_PLAYER_X, 40);
    set16(JO_PLAYER_Y, 120);
    set16(JO_PLAYER_SPEED_X, 0x8002);
    set16(JO_PLAYER_SPEED_Y, 0x7FFC);
    set16(JO_PLAYER_MOVE_X, 2);
    set8(JO_ATTACK_STARTED, 1);
    set8(JO_CONVEYORS_ON, 1);
    set16(JO_CAMERA, 7);
    set16(JO_CAMERA + 2, 9);
    for (uint16_t r = 0; r < 20; r++) floor_row(r, 0, 39);
    // Each case starts from the same data segment.
    const uint32_t data = kt_lin(data_seg(), 0);
    std::vector<uint8_t> saved(cpu->mem + data, cpu->mem + data + 0xA310);
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        memcpy(cpu->mem + data, saved.data(), saved.size());
        kt_jo_recorder_reset();
        stand_ins();
        scrambling_callees();
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        set16(JO_DOOR_LIST, 0xFFFF);
        kt_jo_mark_registers(cpu, scratch);
        cpu->ax = KT_SERVICE;
        cpu->ds = scratch;
        if (c.setup) c.setup(this, cpu);
        cpu->cs = overlay_seg(c.from);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(serve(c.from, c.off));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), c.changed);
        if (c.off == 0x6CCD) {
            auto d = calls_at(0);
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].regs.ax, 0x3333);  // AX = CX
            EXPECT_EQ(d[0].regs.cs, (uint16_t)(L + JO_SEG_DRIVER_AREA));
        }
    }
}

}  // namespace
