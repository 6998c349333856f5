// What the story and stage overlays rely on after a host service, against
// the real routines in the English build: each service number called the way
// the overlays call it (a far call of the real dispatcher, the synthetic
// image's table naming the routine) gives back as passed every register
// that the overlays read again or hand on to a later service.
#include <string.h>

#include "tests/translated/ja/jo/jo_services_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_reliance_test {

namespace {

enum { R_AX, R_BX, R_CX, R_DX, R_SI, R_DI, R_BP, R_SP, R_CS, R_DS, R_ES };
// Byte halves of a register: a row that keeps only BL or DL.
enum { R_BL = 0x100 | R_BX, R_DL = 0x100 | R_DX };

struct EnJoReliance : JoServicesTest {
    EnJoReliance() { program = &en_jo_module; }
    void SetUp() override {
        JoServicesTest::SetUp();
        put_service_tables();
        map(40, 20);
        set16(JO_PLAYER_X, 120);
        set16(JO_PLAYER_Y, 300);
        // Slot 2 for the slot sprite: its index entries and its file.
        set16(JO_SLOT_TABLES + 4, 0x3480);
        set16(JO_SLOT_SHEETS + 8, 0x0010);
        set16(JO_SLOT_SHEETS + 10, 0x4000);
        // The stage overlay's spawn entry makes record 3.
        kt_jo_answer(kt_jo_enemy(1), [this](CpuState* c) {
            c->di = jo_object_at(3);
            kt_jo_retf(c);
        });
    }

    struct Row {
        bool story;
        uint16_t n;
        std::vector<int> kept;  // register words (or R_BL, R_DL)
        std::function<void(CpuState*)> in;
    };

    // The row's service from the overlay's segment with DS = `ds`.
    void check(const Row& r, uint16_t ds) {
        SCOPED_TRACE(testing::Message() << (r.story ? "story " : "enemy ") << r.n);
        kt_jo_mark_registers(cpu, 0x1234);
        cpu->ds = ds;
        if (r.in) r.in(cpu);
        KtRegs before = kt_regs(*cpu);
        cpu->cs = overlay_seg(r.story ? KT_STORY : KT_STAGE);
        cpu->ax = r.n;
        uint16_t sp = cpu->sp;
        rt_far_call_checked(cpu, L, r.story ? 0x63FC : JO_ENEMY_SERVICE_DISPATCH, 0x0ABC);
        ASSERT_EQ(cpu->cs, overlay_seg(r.story ? KT_STORY : KT_STAGE));
        ASSERT_EQ(cpu->sp, sp);
        KtRegs after = kt_regs(*cpu);
        for (int k : r.kept) {
            uint16_t mask = (k & 0x100) ? 0x00FF : 0xFFFF;
            int i = k & 0xFF;
            EXPECT_EQ(after.w[i] & mask, before.w[i] & mask) << "register " << i;
        }
    }
};

// The rows of the story overlays' table, each with the DS of a story
// overlay that reads its own data through DS.
TEST_F(EnJoReliance, StoryServicesKeepWhatTheStoryOverlaysRelyOn) {
    const Row rows[] = {
        {true, 3, {R_BL}, {}},
        {true, 7, {R_DX}, {}},
        {true, 10, {R_DS}, [](CpuState* c) { c->bx = 1; }},
        {true, 14, {R_DS, R_DX}, [](CpuState* c) { c->dx = c->bx = 0xFFFF, c->cx = 2; }},
        {true, 16, {R_BX, R_CX, R_DL}, [](CpuState* c) { c->bx = 0x4017, c->cx = 30, c->di = 120, c->dx = 0xFF; }},
        {true, 21, {R_DS, R_DX}, {}},
        {true, 22, {R_CX, R_SI}, [](CpuState* c) { c->bx = 0x13, c->dx = 0; }},
        {true, 24, {R_DS, R_DX}, [](CpuState* c) { c->dx = 0xFFFF; }},
        {true, 29, {R_DS}, {}},
        {true, 35, {R_CX, R_DL}, {}},
        {true, 37, {R_DS, R_CX}, {}},
        {true, 38, {R_CX}, {}},
        {true, 44, {R_DS}, {}},
        {true, 46, {R_BX}, {}},
        {true, 54, {R_BL, R_DS}, {}},
        {true, 61, {R_BX, R_DI}, [](CpuState* c) { c->bx = 0x0203; }},
        {true, 62, {R_CX, R_BX, R_DI}, [](CpuState* c) { c->dx = 0x0400; }},
        {true, 63, {R_CX, R_DI}, [](CpuState* c) { c->dx = 0x0401; }},
        {true, 70, {R_CX, R_DX, R_SI, R_DS}, [](CpuState* c) { c->cx = 3, c->dx = 2, c->bx = 0x2511; }},
    };
    for (const Row& r : rows) check(r, S);
}

// The rows of the stage overlays' table (DS the main program's data, as the
// stage overlays call): every service keeps BP, SI and DS, and the rows'
// own registers.
TEST_F(EnJoReliance, EnemyServicesKeepWhatTheStageOverlaysRelyOn) {
    const Row rows[] = {
        {false, 0, {R_DI}, {}},
        {false, 12, {R_CX}, [](CpuState* c) { c->bx = 0x13, c->dx = 0; }},
        {false, 23, {R_CX, R_DI}, [](CpuState* c) { c->dx = 0x0500; }},
        {false, 26, {R_BP, R_DX, R_DI}, [](CpuState* c) { c->dx = 7; }},
        {false, 27, {R_BP}, [](CpuState* c) { c->dx = 7; }},
        {false, 30, {R_BP}, [](CpuState* c) { c->dx = 5; }},
        {false, 31, {R_BP}, [](CpuState* c) { c->dx = 5; }},
        {false, 35, {R_DI}, {}},
        {false, 44, {R_BP, R_CX}, {}},
        {false, 45, {R_CX}, {}},
        {false, 53, {R_BP}, [](CpuState* c) { c->dx = 7, c->bx = 20; }},
    };
    for (const Row& r : rows) check(r, data_seg());
    // Every service of the table whose routine needs no more than the
    // registers as marked keeps BP, SI and DS.
    for (uint16_t n : {0, 1, 2, 3, 4, 5, 9, 17, 18, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31, 32, 36, 38, 39, 44, 51,
                       53}) {
        check({false, n, {R_BP, R_SI, R_DS}, [](CpuState* c) {
                   c->cx = 40, c->dx = 0x0005, c->bx = 0x0030, c->di = 0x0200;
               }},
              data_seg());
    }
}

}  // namespace

namespace {

// The English story overlays name the routines of services 19 and 38 by
// their registers: 6B39h sets the section, 6B2Dh answers it in DL with CX
// kept (the camera-event walk compares the CX it gets back).
TEST_F(EnJoReliance, TheSectionServicesTheEnglishOverlaysNameKeepCx) {
    set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * 19), 0x6B39);
    set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * 38), 0x6B2D);
    check({true, 19, {R_BX, R_CX, R_SI, R_DI, R_DS, R_ES}, [](CpuState* c) { c->dx = 7; }}, S);
    EXPECT_EQ(var8(0x29F2), 7);
    EXPECT_EQ(var8(0x2A84), 1);
    check({true, 38, {R_BX, R_CX, R_SI, R_DI, R_DS, R_ES}, [](CpuState* c) { c->cx = 0x0123, c->dx = 0xAB00; }}, S);
    EXPECT_EQ(cpu->dx, 0xAB07);
}

}  // namespace

namespace {

// What the English stage overlays read back from the enemy services, each
// number through the real dispatcher as they call it (DS the main
// program's data): the values they act on, with SI and DS, which every
// caller keeps using, and the registers their call sites read again.
TEST_F(EnJoReliance, EnemyServicesAnswerWhatTheEnglishStageOverlaysRead) {
    // The player at (120, 300), falling (the vertical speed biased by
    // 8000h); section 3; a solid cell (attribute 0Fh, bit 4 clear) at
    // column 30, row 18 and one with bit 4 set at column 31; serial record
    // 7 spawned, marked record 5 free; a full serial walk asked for; the
    // spawn filter's distance test on; the attack started.
    set16(JO_PLAYER_SPEED_Y, 0x8006);
    set16(JO_PLAYER_SPEED_X, 0x7000);
    set8(0x29F2, 3);
    attr(30, 18, 0x0F);
    attr(31, 18, 0x1F);
    set8((uint16_t)(JO_SERIAL_STATE + 7), 1);
    set8((uint16_t)(JO_MARKED_STATE + 5), 0);
    set8(0x2A84, 1);
    set8(0x29F3, 1);
    set8(JO_ATTACK_STARTED, 1);
    for (int i = 0; i < 64; i++) set_cs16((uint16_t)(JO_DIRECTION_THRESHOLDS + 2 * i), (uint16_t)(8 * i));
    struct Case {
        uint16_t n;
        std::vector<int> kept;
        std::function<void(CpuState*)> in;
        std::function<void(CpuState*)> read;
    };
    const Case cases[] = {
        // The player's place; BX his vertical speed, at 7FFFh or more while he falls.
        {0, {R_SI, R_DS}, [](CpuState* c) { c->di = 0; },
         [](CpuState* c) {
             EXPECT_EQ(c->cx, 120);
             EXPECT_EQ(c->dx, 300);
             EXPECT_EQ(c->bx, 0x8006);
         }},
        // The point beside the object: AL 0 when free, not 0 in a solid cell.
        {6, {R_SI, R_DS}, [](CpuState* c) { c->cx = 100, c->dx = 100; },
         [](CpuState* c) { EXPECT_EQ(c->ax & 0xFF, 0); }},
        {6, {R_SI, R_DS}, [](CpuState* c) { c->cx = 121, c->dx = 296; },
         [](CpuState* c) { EXPECT_NE(c->ax & 0xFF, 0); }},
        {17, {R_SI, R_DS}, {}, [](CpuState* c) { EXPECT_EQ(c->dx & 0xFF, 3); }},
        // Bit 4 of DL: clear = turn back, set = go on.
        {18, {R_SI, R_DS}, [](CpuState* c) { c->cx = 121, c->dx = 296; },
         [](CpuState* c) { EXPECT_EQ(c->dx & 0x10, 0); }},
        {18, {R_SI, R_DS}, [](CpuState* c) { c->cx = 125, c->dx = 296; },
         [](CpuState* c) { EXPECT_EQ(c->dx & 0x10, 0x10); }},
        {20, {R_SI, R_DS}, {}, [](CpuState* c) { EXPECT_EQ(c->ax, 1); }},
        {27, {R_SI, R_DS, R_BP, R_CX}, [](CpuState* c) { c->dx = 7, c->cx = 50; },
         [](CpuState* c) { EXPECT_NE(c->dx & 0xFF, 0); }},
        {31, {R_SI, R_DS, R_BP, R_CX}, [](CpuState* c) { c->dx = 5, c->cx = 50; },
         [](CpuState* c) { EXPECT_EQ(c->dx & 0xFF, 0); }},
        // Towards the player level with the point (his body 25 lines up),
        // and towards a point to the right: direction 40h.
        {28, {R_SI, R_DS}, [](CpuState* c) { c->cx = 110, c->dx = 275; },
         [](CpuState* c) { EXPECT_EQ(c->dx & 0xFF, 0x40); }},
        {32, {R_SI, R_DS}, [](CpuState* c) { c->cx = 10, c->dx = 100, c->bx = 12, c->di = 100; },
         [](CpuState* c) { EXPECT_EQ(c->dx & 0xFF, 0x40); }},
        {38, {R_SI, R_DS}, {}, [](CpuState* c) { EXPECT_NE(c->dx & 0xFF, 0); }},
        {44, {R_SI, R_DS, R_BP, R_CX}, {}, [](CpuState* c) { EXPECT_EQ(c->dx & 0xFF, 1); }},
        // The player's place handed in: CX comes back holding his x.
        {49, {R_SI, R_DS, R_CX}, [](CpuState* c) { c->cx = 120, c->dx = 300; }, {}},
        {54, {R_SI, R_DS}, {}, [](CpuState* c) { EXPECT_NE(c->dx & 0xFF, 1); }},
    };
    for (const Case& k : cases) {
        check({false, k.n, k.kept, k.in}, data_seg());
        SCOPED_TRACE(testing::Message() << "enemy " << k.n);
        if (k.read) k.read(cpu);
    }
    // Service 39 after 38: the walk's request taken back (DL = 0).
    check({false, 39, {R_SI, R_DS}, [](CpuState* c) { c->dx = 0; }}, data_seg());
    EXPECT_EQ(var8(0x2A84), 0);
    // The random number: below the DH given for every range the overlays
    // pass, CX and DI back, and AH 0 (the doubled number's), which one
    // caller hands on to its spawns.
    for (uint8_t n : {3, 4, 8, 10, 15, 20, 53, 64, 70, 80, 100, 128})
        for (int i = 0; i < 20; i++) {
            check({false, 23, {R_SI, R_DS, R_CX, R_DI}, [n](CpuState* c) { c->dx = (uint16_t)(n << 8); }}, data_seg());
            ASSERT_LT(cpu->dx & 0xFF, n);
            ASSERT_EQ(cpu->ax >> 8, 0);
        }
    // Service 53 with the registers as service 26 left them: the serial
    // record's delay in the list, BP back.
    check({false, 26, {R_BP, R_DX, R_DI}, [](CpuState* c) { c->dx = 9, c->di = jo_object_at(2); }}, data_seg());
    cpu->bx = 0x00C8;
    check({false, 53, {R_BP, R_SI, R_DS}, [](CpuState* c) { c->dx = 9, c->bx = 0x00C8; }}, data_seg());
    EXPECT_EQ(var8((uint16_t)(JO_SERIAL_STATE + 9)), 1);
    EXPECT_EQ(var8((uint16_t)(JO_SERIAL_RESPAWN + 9)), 0xC8);
}

}  // namespace

}  // namespace en_jo_reliance_test
