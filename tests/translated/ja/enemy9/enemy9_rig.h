// ENEMY9's tests: the differential runs of its stage routines against their
// listing, on the object of the fourth stage's runs (the routines the two
// stages share run one table of inputs).
#pragma once
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "translated/ja/enemy9/enemy9.h"

// The differential image's additions: types 17-23 (what a change of type
// becomes), the types the stage's spawns make and the bob table.
inline void kt_enemy9_dress(KtEnemyImage& im) {
    for (int t = 17; t <= 23; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
    enemy4_spawn_types(im, {0x30, 0x31, 0x32, 0x33, 0x34, 0x4D, 0x4F});
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY9_BOB_TABLE + 2 * r), (uint16_t)(r * 5 - 17));
}
inline constexpr KtStageOverlay kt_enemy9_overlay = {"ENEMY9.COM", &enemy9_module, ENEMY9_STAGE_CODE,
                                                      kt_enemy9_stage, kt_enemy9_dress};

class KtEnemy9Stage : public KtStageRig {
  protected:
    KtEnemy9Stage() : KtStageRig(kt_enemy9_overlay) {}
};

// The flyers' and the closing's rig: the types they meet (the carried kind 5,
// the burst's 4Fh) as distinct descriptors with no view test, the object
// placed fresh, every register a service need not keep marked after it.
class KtEnemy9Flyers : public KtEnemy9Stage {
  protected:
    enum { AX, BX, CX, DX, SI, DI, BP, SP, CS, DS, ES, SS, FLAGS };  // the words of KtRegs
    void SetUp() override {
        KtEnemy9Stage::SetUp();
        for (int t : {5, 0x4F}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
        host.mark_unrelied = true;
    }
    // DL of service n's first call.
    uint8_t dl_of(uint16_t n) { return (uint8_t)kt_host_calls_of(n)[0].regs.w[DX]; }
};

// The closing on the fake main program, in the build the fixture names (its
// constructor's overlay()): the three texts, each from the registers of the
// far call with its row, then the end. Only SI differs between the builds:
// the checks take the build's three text offsets.
class KtEnemy9ClosingRig : public KtEnemy9Flyers {
  protected:
    enum : int {
        STR = ENEMY_OBJ_STRENGTH, CAR = ENEMY_OBJ_CARRIED, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
        TYPE_ = ENEMY_OBJ_TYPE,
    };
    // The main program's far call with distinct registers; service 34 sets
    // SI and DS to other values.
    CpuState enter() {
        host.enemy[34] = [](CpuState* c) { c->si = 0x1111, c->ds = 0x2222; };
        closing_entry_regs();
        return *cpu;
    }
    // The three calls of service 34 with the texts `si` and the rows' BX,
    // CX, DX and DI, each made from the frame whose SP is `frame` (the
    // dispatcher's record shows it 6 lower: the call of 0016h, its PUSH AX,
    // the far call's return as recorded).
    void expect_texts(const CpuState& entry, uint16_t frame, const uint16_t (&si)[3]) {
        const uint16_t sp = (uint16_t)(frame - 6);
        const uint16_t rows[3][4] = {
            {0x0211, 0x0004, 0x0303, 0x0014}, {0x010A, 0x0012, 0x0103, 0x0032}, {0x0211, 0x0004, 0x0303, 0x0014}};
        std::vector<KtHostCall> texts = kt_host_calls_of(34);
        ASSERT_EQ(texts.size(), 3u);
        for (int k = 0; k < 3; k++) {
            SCOPED_TRACE(k);
            const KtRegs& r = texts[k].regs;
            EXPECT_EQ(r.w[AX], 0x22);
            EXPECT_EQ(r.w[SI], si[k]);
            EXPECT_EQ(r.w[BX], rows[k][0]);
            EXPECT_EQ(r.w[CX], rows[k][1]);
            EXPECT_EQ(r.w[DX], rows[k][2]);
            EXPECT_EQ(r.w[DI], rows[k][3]);
            EXPECT_EQ(r.w[DS], host.overlay);  // DS = CS
            EXPECT_EQ(r.w[ES], entry.es);
            EXPECT_EQ(r.w[BP], entry.bp);
            EXPECT_EQ(r.w[SP], sp);
        }
    }
    // The end after the texts: the sweep, the drop, service 9, then the
    // state bytes, mode 4/4 and service 15 with 9C04h; DS:SI the object.
    void expect_end() {
        EXPECT_EQ(kt_host_numbers(), (std::vector<uint16_t>{34, 34, 34, 1, 9, 15}));
        EXPECT_EQ(kt_host_calls_of(9)[0].regs.w[DX] & 0xFF, 7);
        EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[DX], 0x9C04);
        EXPECT_EQ(kt_host_rec8(cpu, 7, STR), 0);
        EXPECT_EQ(f8(STR), 0xFF);
        EXPECT_EQ(f8(ENEMY_OBJ_FLAGS), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_MAP_COLLISION), 1);
        EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), 1);
        EXPECT_EQ(f8(MODE), 4);
        EXPECT_EQ(f8(SET), 4);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), 1);
        EXPECT_EQ(cpu->ds, host.data);
        EXPECT_EQ(cpu->si, kt_host_record(SLOT));
    }
    void ready(uint8_t carried) {
        fresh();
        put({{CAR, carried}, {TYPE_, 9}, {STR, 9}, {ENEMY_OBJ_FLAGS, 1}, {ENEMY_OBJ_CONTACT, 1}, {MODE, 5},
             {W(ENEMY_OBJ_FRAME), 33}});
        // A record the sweep resets (type above 46, class bits 0Ch).
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_TYPE, 50);
        kt_host_set_rec8(cpu, 7, ENEMY_OBJ_CLASS, 4);
        kt_host_set_rec8(cpu, 7, STR, 9);
    }
    // The closing from its entry (3D0Ch, `from_start`) and after a save of
    // the host registers (3D0Fh, `after_save`), carrying nothing and 5: the
    // texts `si`, then the end; the state bytes are not set before service
    // 9; no polling point of the stage's code.
    void expect_closing(TranslatedFn from_start, TranslatedFn after_save, const uint16_t (&si)[3]) {
        for (uint8_t carried : {0xFF, 5}) {
            for (bool saved_first : {false, true}) {
                SCOPED_TRACE(std::to_string(carried) + (saved_first ? " at 3D0Fh" : " at 3D0Ch"));
                ready(carried);
                const CpuState entry = enter();
                if (saved_first) save_regs();
                uint8_t at_nine = 0;
                host.enemy[9] = [this, &at_nine](CpuState*) { at_nine = f8(STR); };
                KtPollRecorder rec;
                ASSERT_TRUE(kt_far_call(*cpu, host.overlay, saved_first ? after_save : from_start));
                for (const KtPoll& p : kt_polls())
                    EXPECT_FALSE((p.key >> 16) == host.overlay && (uint16_t)p.key >= ENEMY9_STAGE_CODE)
                        << std::hex << p.key;
                // Each text from the same frame: the far return, PUSHA, DS, ES.
                expect_texts(entry, (uint16_t)(entry.sp - 4 - 16 - 4), si);
                expect_end();
                EXPECT_EQ(at_nine, 9);
                EXPECT_EQ(cpu->sp, entry.sp);
            }
        }
    }
    // Entered at 3D19h (`fn`) as the code before it leaves the stack: the far
    // return, the PUSHA frame, DS and ES pushed, DS = CS and SI = the first
    // text si[0]; the other two texts are the entry's own.
    void expect_from_di_load(TranslatedFn fn, const uint16_t (&si)[3]) {
        ready(0xFF);
        const CpuState entry = enter();
        save_regs();
        rt_push16(cpu, 0x1234);  // the far return: CS, IP
        push_return();
        rt_pusha(cpu);
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->es);
        uint16_t sp = cpu->sp;
        cpu->ds = host.overlay;
        cpu->si = si[0];
        ASSERT_TRUE(run_as_found(fn));
        expect_texts(entry, sp, si);
        expect_end();
        EXPECT_EQ(cpu->sp, entry.sp);
    }
};

// The differential runs (the Japanese build's listing unless stage_image()
// is given the English assembly).
struct KtEnemy9Diff : KtStageDiff {
    const int e9 = layout_index;
    KtEnemy9Diff() : KtStageDiff(kt_enemy9_overlay) {}
    // One build's closing (its assembly `st`, its descriptor and the
    // functions of its three entries) against that assembly: from the entry
    // carrying nothing, carrying 5 and over records the sweep resets; after
    // the save; and at the first text's DI load on the frame of PUSHA, DS
    // and ES, with DS = CS and SI = `first_text` as the code before that
    // load leaves them. Every service call's registers are compared.
    void closing_diff(const KtEnemyLibrary& st, const ModuleDescriptor* module, TranslatedFn at_3d0c,
                      TranslatedFn at_3d0f, TranslatedFn at_3d19, uint16_t first_text) {
        KtEnemyImage im = stage_image(st);
        auto sweep = [](CpuState* c) {
            for (int s : {0, 7, 24}) {
                rec8(c, s, ENEMY_OBJ_TYPE, 47);
                rec8(c, s, ENEMY_OBJ_CLASS, 8);
                rec8(c, s, ENEMY_OBJ_STRENGTH, 9);
            }
            c->bp = 0x7777;
            c->dx = 0x1234;
        };
        auto carrying = [](CpuState* c) { obj8(c, ENEMY_OBJ_CARRIED, 5); };
        KtDiffRoutine s = diff(im, e9, 0x3D0C, at_3d0c, true);
        s.module = module;
        expect(s, {{"carrying nothing", regs(enemy4_at(3, 0x40))},
                   {"carrying 5", regs(enemy4_at(3, 0x40, carrying))},
                   {"sweepable records", regs(enemy4_at(3, 0x40, sweep))}});
        s = diff(im, e9, 0x3D0F, at_3d0f, true);
        s.module = module;
        expect(s, {{"saved before", regs(enemy4_at(3, 0x40, carrying))}});
        s = diff(im, e9, 0x3D19, at_3d19, true);
        s.module = module;
        // PUSHA's words (AX CX DX BX SP BP SI DI), then DS and ES.
        s.pushed = {0x1357, 200, 100, KT_HOST_OBJECT_TABLE, 0xFEF0, 0x5555, kt_host_record(OBJ), KT_HOST_ENEMY_DISPATCH,
                    host.data, host.load};
        uint16_t cs = host.overlay;
        expect(s, {{"on the pushed frame", regs(enemy4_at(3, 0x40, [cs, first_text](CpuState* c) {
                        obj8(c, ENEMY_OBJ_CARRIED, 5);
                        c->ds = cs;
                        c->si = first_text;
                    }))}});
    }
};
