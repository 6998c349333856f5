// The English tenth stage's text routines and guards: each build's entry at
// 36F5h, 3800h, 3F3Ch and 3F8Dh passing its own rows to service 34 (the
// English rows written out here), one listing assembled for both builds
// with only the text operands differing, the differential runs of both
// builds' text code against their own assemblies, and the three guards of
// the shared code under en/ENEMY10 (its log lines naming this module).
#include <algorithm>

#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy10/enemy10_rig.h"
#include "translated/en/enemy10/en_enemy10.h"

namespace en_enemy10_texts_test {

namespace {

using V = std::vector<uint16_t>;
enum { AX_ = 0, BX_ = 1, CX_ = 2, DX_ = 3, SI_ = 4, DI_ = 5, BP_ = 6, DS_ = 9, ES_ = 10 };

// SI, DI, BX, CX, DX of every call: the dialogue's nine, then 3F3Ch's one
// and 3F8Dh's two.
struct Row {
    uint16_t si, di, bx, cx, dx;
};
const Row EN[12] = {
    {0x403F, 0x0014, 0x020E, 0x000A, 0x0303}, {0x4370, 0x0032, 0x0312, 0x0002, 0x0103},
    {0x4075, 0x0014, 0x010F, 0x0008, 0x0303}, {0x43D2, 0x0032, 0x0101, 0x0022, 0x0103},
    {0x4094, 0x0014, 0x0312, 0x0002, 0x0303}, {0x43D6, 0x0032, 0x020E, 0x000A, 0x0103},
    {0x41D9, 0x0014, 0x0212, 0x0002, 0x0303}, {0x4402, 0x0032, 0x020B, 0x0010, 0x0103},
    {0x4254, 0x0014, 0x0312, 0x0002, 0x0303}, {0x4462, 0x0014, 0x0211, 0x0004, 0x0303},
    {0x430E, 0x0014, 0x0312, 0x0002, 0x0303}, {0x442B, 0x0032, 0x0211, 0x0004, 0x0103},
};
const Row JA[12] = {
    {0x403F, 0x0014, 0x020E, 0x000A, 0x0303}, {0x4375, 0x0032, 0x0312, 0x0002, 0x0103},
    {0x407A, 0x0014, 0x010F, 0x0008, 0x0303}, {0x43E1, 0x0032, 0x0102, 0x0022, 0x0103},
    {0x409A, 0x0014, 0x0312, 0x0002, 0x0303}, {0x43E7, 0x0032, 0x020E, 0x000A, 0x0103},
    {0x41E3, 0x0014, 0x0212, 0x0002, 0x0303}, {0x4416, 0x0032, 0x020B, 0x0010, 0x0103},
    {0x4266, 0x0014, 0x0312, 0x0002, 0x0303}, {0x4482, 0x0014, 0x0211, 0x0004, 0x0303},
    {0x430D, 0x0014, 0x0312, 0x0002, 0x0303}, {0x4445, 0x0032, 0x0211, 0x0004, 0x0103},
};

struct Build {
    const char* name;
    const ModuleDescriptor* module;
    bool english;
};
void PrintTo(const Build& b, std::ostream* os) { *os << b.name; }
const Build builds[] = {{"en/ENEMY10.COM", &en_enemy10_module, true}, {"ENEMY10.COM", &enemy10_module, false}};
std::string build_name(const ::testing::TestParamInfo<Build>& i) { return i.param.english ? "English" : "Japanese"; }

// The stage on the fake main program under the build of the parameter; the
// routines run through the entry the active descriptor holds.
class KtEnEnemy10Texts : public KtEnemy10Stage, public ::testing::WithParamInterface<Build> {
  protected:
    KtEnEnemy10Texts() { overlay(GetParam().name, GetParam().module); }
    const Row* rows() { return GetParam().english ? EN : JA; }
    TranslatedFn entry(uint16_t off) {
        TranslatedFn fn = rt_find_entry(GetParam().module, 0, off);
        EXPECT_NE(fn, nullptr) << std::hex << off;
        return fn;
    }
    void expect_texts(const std::vector<KtHostCall>& calls, const Row* want, size_t n, const CpuState& before) {
        ASSERT_EQ(calls.size(), n);
        for (size_t k = 0; k < n; k++) {
            SCOPED_TRACE("text " + std::to_string(k + 1));
            const KtRegs& r = calls[k].regs;
            EXPECT_EQ((V{r.w[SI_], r.w[DI_], r.w[BX_], r.w[CX_], r.w[DX_]}),
                      (V{want[k].si, want[k].di, want[k].bx, want[k].cx, want[k].dx}));
            EXPECT_EQ(r.w[AX_], 0x22);
            EXPECT_EQ(r.w[DS_], host.overlay) << "DS = CS";
            EXPECT_EQ(r.w[ES_], before.es);
            EXPECT_EQ(r.w[BP_], before.bp);
        }
    }
};

TEST_P(KtEnEnemy10Texts, DialogueAllNineInTheCallThatReachesPattern60) {
    EXPECT_EQ(cpu->module->name, std::string(GetParam().name));
    EXPECT_EQ(entry(0x36F5), GetParam().english ? en_enemy10_36f5 : enemy10_36f5);
    for (uint8_t pattern : {59, 60}) {
        SCOPED_TRACE(pattern);
        fresh();
        put({{ENEMY_OBJ_ANIM_STEP, pattern}, {W(ENEMY_OBJ_FRAME), 4}, {ENEMY_OBJ_MODE, 5}});
        cpu->bp = 0x7777;
        const CpuState before = *cpu;
        V polls = call_polled(entry(0x36F5));
        EXPECT_EQ(polls, V{0x3862});
        expect_texts(kt_host_calls_of(34), rows(), pattern == 60 ? 9 : 0, before);
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), pattern == 60 ? 1 : 5);
    }
}

TEST_P(KtEnEnemy10Texts, LastThreeFromTheirSavedFrame) {
    // A saved DS above a PUSHA frame (AX CX DX BX SP BP SI DI).
    uint16_t rec = kt_host_record(SLOT), sp = cpu->sp;
    rt_push16(cpu, host.load);
    push_return();
    for (uint16_t w : V{0x1111, 0x2222, 0x3333, 0x4444, 0, 0x6666, rec, 0x7777}) rt_push16(cpu, w);
    rt_push16(cpu, host.data);
    cpu->ds = host.overlay;
    cpu->es = host.load;
    ASSERT_TRUE(run_as_found(entry(0x3800)));
    std::vector<KtHostCall> texts = kt_host_calls_of(34);
    ASSERT_EQ(texts.size(), 3u);
    for (int k = 0; k < 3; k++) {
        const KtRegs& r = texts[k].regs;
        const Row& w = rows()[6 + k];
        EXPECT_EQ((V{r.w[SI_], r.w[DI_], r.w[BX_], r.w[CX_], r.w[DX_], r.w[BP_]}),
                  (V{w.si, w.di, w.bx, w.cx, w.dx, 0x6666}))
            << k;
    }
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(cpu->ds, host.data);
    EXPECT_EQ(cpu->si, rec);
}

TEST_P(KtEnEnemy10Texts, ClosingsPassTheirBuildsTexts) {
    put({{W(ENEMY10_OBJ_CALLBACK_OFF), 0x0A6C}, {W(ENEMY10_OBJ_CALLBACK_SEG), host.overlay}});
    const CpuState before = *cpu;
    far(entry(0x3F3C));
    EXPECT_EQ(kt_host_numbers(), (V{34, 47}));
    expect_texts(kt_host_calls_of(34), rows() + 9, 1, before);
    EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 23, 0xFF, OX, OY, 0, 0xFF}));
    host.calls.clear();
    kt_host_set_rec8(cpu, 0, ENEMY_OBJ_IN_USE, 0);
    far(entry(0x3F8D));
    EXPECT_EQ(kt_host_numbers(), (V{34, 34, 47, 9}));
    expect_texts(kt_host_calls_of(34), rows() + 10, 2, before);
}

INSTANTIATE_TEST_SUITE_P(Builds, KtEnEnemy10Texts, ::testing::ValuesIn(builds), build_name);

// One listing for both builds: the English assembly differs from the
// Japanese only in the text operands (MOV SI,imm16) and the BL of the
// dialogue's fourth call.
TEST(EnEnemy10Listing, OnlyTheTextOperandsDiffer) {
    const KtEnemyLibrary& ja = kt_enemy10_stage();
    const KtEnemyLibrary& en = kt_en_enemy10_stage();
    ASSERT_EQ(ja.bytes.size(), en.bytes.size());
    ASSERT_GE(en.bytes.size(), 0x4020u);
    std::vector<uint16_t> differ, expected;
    for (size_t k = 0; k < ja.bytes.size(); k++) {
        EXPECT_EQ(ja.held[k], en.held[k]) << std::hex << k;
        if (ja.bytes[k] != en.bytes[k]) differ.push_back((uint16_t)k);
    }
    // The calls' SI loads in order, each 5 bytes after its block's start
    // (PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX), its BL 14 bytes on.
    std::vector<uint16_t> si_at;
    for (size_t at = 0x36F5; at + 3 < 0x4020; at++)
        if (ja.bytes[at] == 0x60 && ja.bytes[at + 1] == 0x1E && ja.bytes[at + 2] == 0x06 && ja.bytes[at + 5] == 0x8E &&
            ja.bytes[at + 7] == 0xBE)
            si_at.push_back((uint16_t)(at + 7));
    ASSERT_EQ(si_at.size(), 12u);
    for (int k = 0; k < 12; k++) {
        SCOPED_TRACE(k);
        uint16_t at = si_at[k];
        EXPECT_EQ(ja.bytes[at + 1] | ja.bytes[at + 2] << 8, JA[k].si);
        EXPECT_EQ(en.bytes[at + 1] | en.bytes[at + 2] << 8, EN[k].si);
        EXPECT_EQ(en.bytes[at + 9], 0xB7);  // MOV BH
        EXPECT_EQ(en.bytes[at + 10] | en.bytes[at + 12] << 8, EN[k].bx >> 8 | (EN[k].bx & 0xFF) << 8);
        EXPECT_EQ(ja.bytes[at + 10] | ja.bytes[at + 12] << 8, JA[k].bx >> 8 | (JA[k].bx & 0xFF) << 8);
        for (int b : {1, 2, 12})
            if (ja.bytes[at + b] != en.bytes[at + b]) expected.push_back((uint16_t)(at + b));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(differ, expected);
    // The four text routines' first bytes are each build's own call and its
    // first block (the same bytes): the rows hashed from either file.
    for (uint16_t off : {0x36F5, 0x3800, 0x3F3C, 0x3F8D})
        for (int k = 0; k < 8; k++) EXPECT_TRUE(en.held[off + k]) << std::hex << off;
}

// Both builds' text code in the differential runner, each against its own
// assembly: 36F5h from pattern 60, 3800h from its prepared stack, 3F3Ch and
// 3F8Dh; every service call's registers the same in both runs.
class KtEnEnemy10TextsDiff : public KtEnemy10Diff {
  protected:
    KtEnemyImage build_image(const KtEnemyLibrary& listing) {
        KtEnemyImage im = stage_image();
        kt_enemy_put_stage(im, listing);
        return im;
    }
    std::function<void(CpuState*)> obj(uint8_t pattern) {
        return regs([=](CpuState* c) {
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj16(c, ENEMY_OBJ_X, 260);
            obj16(c, ENEMY_OBJ_Y, 150);
            obj16(c, ENEMY_OBJ_FRAME, 9);
            obj8(c, ENEMY_OBJ_ANIM_STEP, pattern);
            obj8(c, ENEMY_OBJ_FALL_SPEED, 0xFE);
            obj16(c, ENEMY10_OBJ_CALLBACK_OFF, 0x0A6C);
            obj16(c, ENEMY10_OBJ_CALLBACK_SEG, host.overlay);
            obj8(c, ENEMY_OBJ_CARRIED, 0xFF);
            c->bp = 0x6666;
        });
    }
    void texts(const KtEnemyLibrary& listing, const ModuleDescriptor* module, const Row* want) {
        KtEnemyImage im = build_image(listing);
        auto run = [&](uint16_t off, std::vector<uint16_t> pushed, const std::vector<KtDiffCase>& cases) {
            TranslatedFn fn = rt_find_entry(module, 0, off);
            ASSERT_NE(fn, nullptr);
            KtDiffRoutine s = diff(im, e10, off, fn, true);
            s.module = module;
            s.pushed = pushed;
            SCOPED_TRACE(off);
            expect(s, cases);
        };
        run(0x36F5, {}, {{"pattern 60", obj(60)}, {"pattern 61", obj(61)}});
        // The texts as both runs passed them (the first half of the calls).
        std::vector<const KtHostCall*> seen;
        for (const KtHostCall& c : host.calls)
            if (c.number == 34 && seen.size() < 9) seen.push_back(&c);
        ASSERT_EQ(seen.size(), 9u);
        for (int k = 0; k < 9; k++) {
            EXPECT_EQ(seen[k]->regs.w[SI_], want[k].si) << k;
            EXPECT_EQ(seen[k]->regs.w[BX_], want[k].bx) << k;
        }
        uint16_t rec = kt_host_record(OBJ);
        run(0x3800, {0x1111, 0x2222, 0x3333, KT_HOST_OBJECT_TABLE, 0, 0x5555, rec, KT_HOST_ENEMY_DISPATCH, host.data},
            {{"after call 6", obj(60)}});
        run(0x3F3C, {}, {{"call-back", obj(0)}});
        run(0x3F8D, {}, {{"two texts", obj(0)}});
    }
};

TEST_F(KtEnEnemy10TextsDiff, EachBuildAgainstItsAssembly) {
    {
        SCOPED_TRACE("English");
        texts(kt_en_enemy10_stage(), &en_enemy10_module, EN);
    }
    {
        SCOPED_TRACE("Japanese");
        texts(kt_enemy10_stage(), &enemy10_module, JA);
    }
}

// ---------------------------------------------------------------------------
// The guards of the shared code, under en/ENEMY10.

class KtEnEnemy10Guards : public KtEnemy10Stage {
  protected:
    KtEnEnemy10Guards() { overlay("en/ENEMY10.COM", &en_enemy10_module); }
    void SetUp() override {
        KtEnemy10Stage::SetUp();
        camera(100, 40);
        enemy10_log_reset();
    }
    int reserve_slot() {
        int free = 0;
        for (int s = 0; s < 24; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1 && ++free == 8) return s;
        return -1;
    }
};

TEST_F(KtEnEnemy10Guards, NoCallBackStoredMakesNoCall) {
    // The offsets of two story hooks, their segment word 0: a call would
    // go into the interrupt vectors (a fatal stop here).
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        fresh();
        put({{ENEMY_OBJ_TYPE, 3}, {W(ENEMY10_OBJ_CALLBACK_OFF), 0x0F2E}});
        kt_poke8(*cpu, kt_lin(host.overlay, ENEMY10_DEATH_SWEEP_FLAG), 0);
        far(en_enemy10_3f3c);
        EXPECT_EQ(kt_host_numbers(), (V{34, 47}));
        EXPECT_EQ(kt_host_calls_of(34)[0].regs.w[SI_], 0x4462);
        EXPECT_EQ(image8(ENEMY10_DEATH_SWEEP_FLAG), 1);
        EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 23, 0xFF, OX, OY, 0, 0xFF}));
        fresh();
        put({{ENEMY_OBJ_TYPE, 3}, {W(ENEMY10_OBJ_CALLBACK_OFF), 0x0F43}});
        far(rt_find_entry(&en_enemy10_module, 0, 0x3FED));
        EXPECT_EQ(kt_host_numbers(), (V{9, 1, 15}));
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
    }
    std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "en/ENEMY10.COM: no call-back stored in the object, none made";
    size_t first = err.find(line), second = err.find(line, first + 1);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_NE(second, std::string::npos) << "one line for each routine";
    EXPECT_EQ(err.find(line, second + 1), std::string::npos) << "once per run";
}

TEST_F(KtEnEnemy10Guards, JumpModeInAnotherPhaseEndsTheCall) {
    testing::internal::CaptureStderr();
    for (int call = 0; call < 2; call++) {
        fresh();
        put({{ENEMY10_OBJ_STATE, 2}, {W(ENEMY_OBJ_Y), 120}, {W(ENEMY_OBJ_FRAME), 40}, {ENEMY_OBJ_CONTACT, 1}});
        V polls = call_polled(rt_find_entry(&en_enemy10_module, 0, 0x3D59));
        EXPECT_EQ(polls, (V{0x3D9B, 0x3DDF}));
        EXPECT_EQ(f8(ENEMY10_OBJ_STATE), 2);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), 120);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 0);
        EXPECT_EQ(kt_host_numbers(), V{});
    }
    std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "en/ENEMY10.COM: jump mode in phase 2, which it does not handle";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find(line), err.rfind(line)) << "one line";
}

TEST_F(KtEnEnemy10Guards, RingWithRoomForFiveWritesNothingForTheOthers) {
    fresh();
    put({{W(ENEMY_OBJ_FRAME), 76}});
    use_slots(0, 11);
    for (uint16_t k = 0x40; k <= 0x4A; k++) kt_host_set_byte(cpu, k, (uint8_t)(0xA0 + k));
    std::vector<int> made;
    for (int k = 0; k < 5; k++) {
        made.push_back(reserve_slot());
        kt_host_set_rec8(cpu, made.back(), ENEMY_OBJ_IN_USE, 1);
    }
    EXPECT_EQ(reserve_slot(), -1);
    for (int s : made) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 0);
    call_polled(rt_find_entry(&en_enemy10_module, 0, 0x394F));
    for (size_t k = 0; k < made.size(); k++) {
        EXPECT_EQ(kt_stage_record(cpu, made[k]), (KtStageRecord{made[k], 0x34, 0xFF, OX, OY - 16, (uint8_t)(32 * k), 0xFF}));
        EXPECT_EQ(kt_host_rec16(cpu, made[k], ENEMY10_OBJ_DELAY), 4 * k);
    }
    for (uint16_t k = 0x40; k <= 0x4A; k++) EXPECT_EQ(kt_host_byte(cpu, k), (uint8_t)(0xA0 + k)) << std::hex << k;
    EXPECT_EQ(kt_host_calls_of(12).size(), 2u);
}

}  // namespace

}  // namespace en_enemy10_texts_test
