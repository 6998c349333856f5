// The host link: host calls through the saved dispatcher from every entry of
// the call sequence, the register saves, the far-called shape and the
// signature that ignores the saved registers.
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_frame_test {

namespace {

using KtEnemyFrame = KtEnemy1Test;

void distinct_regs(CpuState* cpu, uint16_t ax) {
    cpu->ax = ax, cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333, cpu->si = 0x4444;
    cpu->di = 0x5555, cpu->bp = 0x6666;
}

// Every register but AX, SP, CS (the dispatcher's) and the return slots as
// the caller had them.
void expect_same_regs(const KtRegs& got, const KtRegs& want) {
    const char* names[] = {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp", "cs", "ds", "es", "ss", "flags"};
    for (int i = 1; i < 13; i++)
        if (i != 7 && i != 8) {
            EXPECT_EQ(got.w[i], want.w[i]) << names[i];
        }
}

TEST_F(KtEnemyFrame, HostCallsReachTheDispatcherLastSaved) {
    place();
    host.enemy[17] = kt_host_answer_dl(4);
    distinct_regs(cpu, 17);
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(enemylib_call_host, 0x0123));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_FALSE(host.calls[0].story);
    EXPECT_EQ(host.calls[0].number, 17) << "AX arrives as the caller set it";
    expect_same_regs(host.calls[0].regs, before);
    EXPECT_EQ(host.calls[0].return_cs, host.overlay);
    EXPECT_EQ(host.calls[0].return_ip, 0x002D) << "the far call returns to the final RET";
    EXPECT_EQ(cpu->ax, 34);
    EXPECT_EQ(cpu->dx, 0x3304);
    EXPECT_EQ(image16(ENEMY_HOST_POINTER), KT_HOST_ENEMY_DISPATCH);
    EXPECT_EQ(image16(ENEMY_HOST_POINTER_SEG), host.load);

    // A new save with another dispatcher: the next call goes there.
    cpu->di = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(call(enemylib_save_host_regs));
    distinct_regs(cpu, 5);
    ASSERT_TRUE(call(enemylib_call_host, 0x0123));
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_TRUE(host.calls[1].story);
    EXPECT_EQ(host.calls[1].number, 5);
    EXPECT_EQ(image16(ENEMY_HOST_POINTER), KT_HOST_STORY_DISPATCH);
}

TEST_F(KtEnemyFrame, LaterEntriesCallThroughThePointerAsItStands) {
    place();
    // The pointer names the story dispatcher, the saved registers the enemy one.
    set_image16(ENEMY_HOST_POINTER, KT_HOST_STORY_DISPATCH);
    set_image16(ENEMY_HOST_POINTER_SEG, host.load);
    // 0027h: the service number is the word on the stack, AX anything.
    rt_push16(cpu, 0x0456);  // return offset of the caller
    rt_push16(cpu, 21);
    cpu->ax = 0x9999;
    uint16_t sp = (uint16_t)(cpu->sp + 4);
    rt_call(cpu, enemylib_0027);
    EXPECT_EQ(cpu->ret_ip, 0x0456);
    EXPECT_EQ(cpu->sp, sp);
    // 0028h: the number in AX.
    ASSERT_TRUE(call(enemylib_0028, 0x0457));
    cpu->ax = 22;
    ASSERT_TRUE(call(enemylib_0028, 0x0457));
    EXPECT_EQ(kt_host_numbers(true), (std::vector<uint16_t>{21, 42, 22}));
    EXPECT_TRUE(kt_host_numbers(false).empty());
    // 0017h and 0023h: from the copies on, the saved words win.
    rt_push16(cpu, 0x0458);
    rt_push16(cpu, 3);
    rt_call(cpu, enemylib_0017);
    EXPECT_EQ(kt_host_numbers(false), (std::vector<uint16_t>{3}));
    EXPECT_EQ(image16(ENEMY_HOST_POINTER), KT_HOST_ENEMY_DISPATCH);
    // 0023h: AX is the offset to store, the number on the stack.
    rt_push16(cpu, 0x0459);
    rt_push16(cpu, 4);
    cpu->ax = KT_HOST_STORY_DISPATCH;
    rt_call(cpu, enemylib_0023);
    EXPECT_EQ(kt_host_numbers(true), (std::vector<uint16_t>{21, 42, 22, 4}));
}

TEST_F(KtEnemyFrame, TheHostsFarReturnElsewhereIsFatal) {
    place();
    // The service moves the far return address of the dispatcher's caller
    // (below its near return offset and the saved BP).
    host.enemy[9] = [](CpuState* c) { rt_write16(c, c->ss, (uint16_t)(c->sp + 4), 0x002E); };
    KtChild r = kt_run_child([&] {
        cpu->ax = 9;
        call(enemylib_call_host);
    });
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("ENEMY1.COM: far return to"), std::string::npos) << r.err;
}

TEST_F(KtEnemyFrame, SavingChangesNoRegisterAndNoFlag) {
    place();
    for (uint16_t flags : {0x0202, 0x0ED7}) {
        distinct_regs(cpu, 0x7777);
        cpu->flags = flags;
        cpu->ret_ip = 0xBEEF;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(enemylib_save_host_regs));
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "");
        const uint16_t want[6] = {0x5555, cpu->es, 0x1111, cpu->ds, 0x2222, 0x3333};
        for (int i = 0; i < 6; i++) EXPECT_EQ(image16((uint16_t)(ENEMY_HOST_REGS + 2 * i)), want[i]) << i;
    }
    // The camera alone.
    for (uint16_t o = ENEMY_HOST_REGS; o < ENEMY_HOST_REGS_END; o += 2) set_image16(o, 0xA5A5);
    cpu->cx = 0x0102, cpu->dx = 0x0304;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(enemylib_set_camera));
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "");
    for (uint16_t o = ENEMY_HOST_REGS; o < ENEMY_HOST_REGS_END; o += 2)
        EXPECT_EQ(image16(o), o == ENEMY_HOST_CX ? 0x0102 : o == ENEMY_HOST_DX ? 0x0304 : 0xA5A5) << o;
    // The later save entries: from ES on, and from BX on.
    for (uint16_t o = ENEMY_HOST_REGS; o < ENEMY_HOST_REGS_END; o += 2) set_image16(o, 0xA5A5);
    ASSERT_TRUE(call(enemylib_0037));
    EXPECT_EQ(image16(ENEMY_HOST_DI), 0xA5A5);
    EXPECT_EQ(image16(ENEMY_HOST_ES), cpu->es);
    set_image16(ENEMY_HOST_ES, 0xA5A5);
    ASSERT_TRUE(call(enemylib_003c));
    EXPECT_EQ(image16(ENEMY_HOST_ES), 0xA5A5);
    EXPECT_EQ(image16(ENEMY_HOST_BX), cpu->bx);
    EXPECT_TRUE(call(enemylib_0050));
}

TEST_F(KtEnemyFrame, SignatureIgnoresTheSavedRegistersOnly) {
    const uint32_t mask = 0xFFC003FFu;
    KtImage base = im.image;
    auto sig = [&](const KtImage& i) { return rt_signature_of(i.file.data(), mask); };
    uint64_t s0 = sig(base);
    for (int i = 0; i < 32; i++) {
        KtImage v = base;
        v.file[i] ^= 0x5A;
        if (i >= 0x0A && i < 0x16)
            EXPECT_EQ(sig(v), s0) << "byte " << i;
        else
            EXPECT_NE(sig(v), s0) << "byte " << i;
    }
    // The overlay that has run (its saved registers written) is still found:
    // a far call into it resolves to the twin and the routine at the offset.
    place();
    distinct_regs(cpu, 0);
    ASSERT_TRUE(call(enemylib_save_host_regs));
    const ModuleDescriptor* m = nullptr;
    uint16_t seg_base = 0;
    TranslatedFn fn = rt_resolve(cpu, host.overlay, 0x0C89, &m, &seg_base);
    EXPECT_EQ(m, host.overlay_module);
    EXPECT_EQ(seg_base, host.overlay);
    EXPECT_EQ(fn, enemylib_spawn_object_far);
    EXPECT_EQ(rt_signature_hash(cpu, kt_lin(host.overlay, 0), mask), s0);
}

TEST_F(KtEnemyFrame, ALibraryRoutineOutsideAStageOverlayIsFatal) {
    static const ModuleEntry entries[] = {{0, 0x0404, enemylib_init_object, 0, 0}, RT_ENTRY_END};
    static const ModuleDescriptor other = {"JO.EXE", 0, 0, 0xFFFFFFFFu, entries};
    place();
    KtChild r = kt_run_child([&] {
        cpu->module = &other;
        cpu->si = kt_host_record(0);
        call(enemylib_init_object);
    });
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("JO.EXE: the enemy library runs in a program that is no stage overlay"), std::string::npos)
        << r.err;
}

}  // namespace

}  // namespace enemy1_frame_test
