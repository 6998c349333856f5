// The closing routine against its description on the fake main program:
// the five text calls in order, each from the registers of the far call
// with its own row, the registers back afterwards, the sweep, the drop
// before the change to type 23, services 9 and 15, and the far return.
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "translated/en/enemy4/en_enemy4.h"

namespace enemy4_closing_test {

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, FLAGS };

class KtEnemy4Closing : public KtEnemy4Stage {
  protected:
    void SetUp() override {
        KtEnemy4Stage::SetUp();
        enemy4_closing_types(im);
        place();
        fresh();
    }
};

TEST_F(KtEnemy4Closing, FiveTextsThenTheEnd) {
    const uint16_t rows[5][5] = {{0x41EA, 0x0008, 0x040F, 0x0303, 0x0014}, {0x41A9, 0x0012, 0x010A, 0x0103, 0x0032},
                                 {0x430E, 0x000A, 0x030E, 0x0303, 0x0014}, {0x41B7, 0x000C, 0x020D, 0x0103, 0x0032},
                                 {0x438A, 0x0008, 0x030F, 0x0303, 0x0014}};
    fresh();
    host.enemy[9] = [](CpuState* c) { c->dx = 0x4321; };
    put({{ENEMY_OBJ_CARRIED, 5}, {ENEMY_OBJ_TYPE, 9}});
    // A record the sweep resets (type 47 or more, class bits 0Ch).
    kt_host_set_rec8(cpu, 7, ENEMY_OBJ_IN_USE, 1);
    kt_host_set_rec8(cpu, 7, ENEMY_OBJ_TYPE, 50);
    kt_host_set_rec8(cpu, 7, ENEMY_OBJ_CLASS, 4);
    kt_host_set_rec8(cpu, 7, ENEMY_OBJ_STRENGTH, 9);
    closing_entry_regs();
    const CpuState entry = *cpu;
    KtPollRecorder rec;
    ASSERT_TRUE(kt_far_call(*cpu, host.overlay, enemy4_3e09));
    // No polling point of its own.
    for (const KtPoll& p : kt_polls())
        EXPECT_FALSE((p.key >> 16) == host.overlay && (uint16_t)p.key >= ENEMY4_STAGE_CODE) << std::hex << p.key;
    EXPECT_EQ(kt_host_numbers(), (V{34, 34, 34, 34, 34, 1, 9, 15}));
    std::vector<KtHostCall> texts = kt_host_calls_of(34);
    ASSERT_EQ(texts.size(), 5u);
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        const KtRegs& r = texts[k].regs;
        EXPECT_EQ(r.w[AX], 0x22);
        EXPECT_EQ(r.w[SI], rows[k][0]);
        EXPECT_EQ(r.w[CX], rows[k][1]);
        EXPECT_EQ(r.w[BX], rows[k][2]);
        EXPECT_EQ(r.w[DX], rows[k][3]);
        EXPECT_EQ(r.w[DI], rows[k][4]);
        EXPECT_EQ(r.w[DS], host.overlay);  // DS = CS
        EXPECT_EQ(r.w[ES], entry.es);
        EXPECT_EQ(r.w[BP], entry.bp);
        EXPECT_EQ(r.w[SS], entry.ss);
        EXPECT_EQ(r.w[SP], texts[0].regs.w[SP]);
    }
    // The sweep, the drop at the object's place before the change of type.
    EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_STRENGTH), 0);
    bool dropped = false;
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (s != SLOT && s != 7 && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) {
            EXPECT_EQ(kt_stage_record(cpu, s), (KtStageRecord{s, 5, 0xFF, OX, OY, 0x80, 0xFF}));
            dropped = true;
        }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
    EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
    EXPECT_EQ(f16(ENEMY_OBJ_X), OX);
    // Services 9 and 15, DX back as service 9 left it.
    KtHostCall nine = kt_host_calls_of(9)[0], fifteen = kt_host_calls_of(15)[0];
    EXPECT_EQ(nine.regs.w[DX] & 0xFF, 7);
    EXPECT_EQ(fifteen.regs.w[DX], 0x9C04);
    EXPECT_EQ(cpu->dx, 0x4321);
    // The far call's registers were back for the library: DS:SI the object.
    EXPECT_EQ(cpu->ds, host.data);
    EXPECT_EQ(cpu->si, kt_host_record(SLOT));
    EXPECT_EQ(cpu->sp, entry.sp);  // everything pushed popped, the far return too
}

// The English overlay's texts lie elsewhere: its row names its own closing.
TEST(Enemy4ClosingRows, TheJapaneseRowsInOnePlace) {
    EXPECT_EQ(enemy4_closing_rows[0].si, 0x41EA);
    EXPECT_EQ(enemy4_closing_rows[4].si, 0x438A);
    EXPECT_EQ(rt_find_entry(&enemy4_module, 0, 0x3E09), enemy4_3e09);
    EXPECT_EQ(rt_find_entry(&en_enemy4_module, 0, 0x3E09), en_enemy4_3e09);
}

}  // namespace

}  // namespace enemy4_closing_test
