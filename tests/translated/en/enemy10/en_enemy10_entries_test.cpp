// The English tenth overlay's entry set: the 160 offsets its description
// lists (the library's 136 with 01BBh, the stage's 24) and none of the
// library offsets that only the other overlays have, each row resolved to
// its own function (the four text routines to the English ones), the
// hashes taken from the English file once it is verified, and 01BBh run
// translated under en/ENEMY10 against the listing.
#include <map>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/en/enemy10/en_enemy10.h"

namespace en_enemy10_entries_test {

namespace {

// The offsets of the description's table, in order.
const uint16_t listed[160] = {
    0x0016, 0x0017, 0x001B, 0x001F, 0x0023, 0x0027, 0x0028, 0x002D, 0x0032, 0x0037, 0x003C, 0x0046, 0x0051, 0x0070,
    0x0081, 0x00AB, 0x00B2, 0x00FE, 0x0102, 0x0105, 0x0107, 0x012C, 0x013C, 0x0141, 0x014A, 0x014E, 0x0151, 0x0175,
    0x01BB, 0x01F4, 0x0203, 0x020E, 0x022A, 0x029D, 0x02B2, 0x02D8, 0x02F0, 0x02F2, 0x02F4, 0x02F6, 0x02F8, 0x02FC,
    0x02FF, 0x030B, 0x034C, 0x0353, 0x0373, 0x0392, 0x03B6, 0x03D0, 0x03FF, 0x0404, 0x040A, 0x040C, 0x0429, 0x0475,
    0x04B2, 0x04B8, 0x04C6, 0x0581, 0x05EC, 0x05FF, 0x063A, 0x0640, 0x0652, 0x06CA, 0x0740, 0x074A, 0x074D, 0x07A1,
    0x0814, 0x0820, 0x082D, 0x083A, 0x083D, 0x0847, 0x08A0, 0x08E7, 0x08F8, 0x0900, 0x093E, 0x094D, 0x096B, 0x0999,
    0x09B9, 0x09D2, 0x09E8, 0x0A41, 0x0A6C, 0x0A75, 0x0A86, 0x0ADC, 0x0AF6, 0x0B10, 0x0B2A, 0x0B44, 0x0B5D, 0x0B75,
    0x0B8D, 0x0BA5, 0x0BBD, 0x0BD5, 0x0BED, 0x0C05, 0x0C1D, 0x0C36, 0x0C4E, 0x0C67, 0x0C80, 0x0C89, 0x1090, 0x1091,
    0x10AD, 0x114B, 0x11BB, 0x11C3, 0x11FA, 0x122A, 0x123E, 0x125F, 0x127F, 0x1286, 0x128D, 0x132C, 0x1334, 0x133C,
    0x1344, 0x1455, 0x147B, 0x14DD, 0x152D, 0x1593, 0x15B8, 0x163D, 0x1687, 0x1741, 0x36F5, 0x3800, 0x3865, 0x394F,
    0x39EC, 0x3A12, 0x3A40, 0x3A56, 0x3AE8, 0x3B7E, 0x3BB7, 0x3BD0, 0x3C7D, 0x3D59, 0x3DE2, 0x3E74, 0x3EA7, 0x3EDD,
    0x3F28, 0x3F33, 0x3F3C, 0x3F8D, 0x3FED, 0x4006,
};
// Library offsets of the other English overlays that this one lacks (among
// them the step, chase, probe and first-frame routines).
const uint16_t lacked[] = {
    0x009F, 0x00A6, 0x00AE, 0x00BF, 0x00C2, 0x00F6, 0x010D, 0x012E, 0x0132, 0x013F, 0x01A2, 0x01AE, 0x01B0,
    0x01C2, 0x01D2, 0x01E6, 0x01F6, 0x01FF, 0x021F, 0x02DF, 0x0301, 0x030E, 0x0325, 0x03CF, 0x03EF, 0x03FA,
    0x040F, 0x0413, 0x041F, 0x047F, 0x049F, 0x0503, 0x0508, 0x050D, 0x058A, 0x0607, 0x062A, 0x065F, 0x06FC,
    0x07B2, 0x07C5, 0x0854, 0x08D9, 0x09B8, 0x0B00, 0x0C04, 0x0C40, 0x0C54, 0x10E9, 0x1100, 0x1200, 0x14EB,
    0x14FD, 0x1700, 0x17ED, 0x17FF, 0x1808, 0x1812, 0x181C,
};
// The stage rows' functions: the Japanese twin's, but the four that pass
// texts.
const std::map<uint16_t, TranslatedFn>& stage_functions() {
    static const std::map<uint16_t, TranslatedFn> fns = {
        {0x36F5, en_enemy10_36f5}, {0x3800, en_enemy10_3800}, {0x3865, enemy10_3865}, {0x394F, enemy10_394f},
        {0x39EC, enemy10_39ec},    {0x3A12, enemy10_3a12},    {0x3A40, enemy10_3a40}, {0x3A56, enemy10_3a56},
        {0x3AE8, enemy10_3ae8},    {0x3B7E, enemy10_3b7e},    {0x3BB7, enemy10_3bb7}, {0x3BD0, enemy10_3bd0},
        {0x3C7D, enemy10_3c7d},    {0x3D59, enemy10_3d59},    {0x3DE2, enemy10_3de2}, {0x3E74, enemy10_3e74},
        {0x3EA7, enemy10_3ea7},    {0x3EDD, enemy10_3edd},    {0x3F28, enemy10_3f28}, {0x3F33, enemy10_3f33},
        {0x3F3C, en_enemy10_3f3c}, {0x3F8D, en_enemy10_3f8d}, {0x3FED, enemy10_3fed}, {0x4006, enemy10_4006},
    };
    return fns;
}
TranslatedFn function_at(uint16_t off) {
    static const std::map<uint16_t, TranslatedFn> lib = {
#define KT_LIB_FN_(o, name, role, ...) {o, enemylib_##name},
        ENEMYLIB_ENTRIES(KT_LIB_FN_)
#undef KT_LIB_FN_
    };
    auto s = stage_functions().find(off);
    if (s != stage_functions().end()) return s->second;
    auto l = lib.find(off);
    return l == lib.end() ? nullptr : l->second;
}

// The English image: the library and the stage routines as the English
// listing assembles them, the texts' offsets the English build's.
class KtEnEnemy10Entries : public KtEnemyTest {
  protected:
    void SetUp() override {
        KtEnemyTest::SetUp();
        overlay("en/ENEMY10.COM", &en_enemy10_module);
        kt_enemy_put_library(im);
        const KtEnemyLibrary& st = kt_en_enemy10_stage();
        kt_enemy_put_stage(im, st);
    }
};

TEST_F(KtEnEnemy10Entries, TheDescribedOffsetsAndNoOther) {
    ASSERT_EQ(EN_ENEMY10_ENTRY_COUNT, 160);
    std::vector<KtEntryRow> rows;
    for (uint16_t off : listed) rows.push_back({0, off, function_at(off), {}});
    for (const KtEntryRow& r : rows) ASSERT_NE(r.fn, nullptr) << std::hex << r.off;
    // The three stated hashes over the library listing's bytes at these values.
    const KtBytes& b = im.image.file;
    std::vector<KtCodeBytes> code = {{0, 0x01BB, KtBytes(b.begin() + 0x01BB, b.begin() + 0x01BB + 8)},
                                     {0, 0x03FF, KtBytes(b.begin() + 0x03FF, b.begin() + 0x03FF + 2)},
                                     {0, 0x05FF, KtBytes(b.begin() + 0x05FF, b.begin() + 0x05FF + 2)}};
    kt_expect_module(&en_enemy10_module, "en/ENEMY10.COM", 0, 0x78a13bd855e5b50bull, 0xFFC003FFu,
                     kt_with_code_bytes(rows, code));
    EXPECT_EQ(en_enemy10_module.entries[0x1C].code_hash, 0x337a37cd113ce4d1ull);
    // Every stage row is 8 bytes long, its hash taken from the file.
    for (int i = 136; i < 160; i++) {
        EXPECT_EQ(en_enemy10_module.entries[i].code_len, 8) << std::hex << listed[i];
        EXPECT_EQ(en_enemy10_module.entries[i].code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << listed[i];
    }
    // The Japanese module: the same offsets but 01BBh, its own text routines.
    ASSERT_EQ(ENEMY10_ENTRY_COUNT, 159);
    for (int i = 0, j = 0; i < 160; i++) {
        if (listed[i] == 0x01BB) continue;
        EXPECT_EQ(enemy10_module.entries[j].off, listed[i]);
        TranslatedFn en = en_enemy10_module.entries[i].func, ja = enemy10_module.entries[j].func;
        bool texts = listed[i] == 0x36F5 || listed[i] == 0x3800 || listed[i] == 0x3F3C || listed[i] == 0x3F8D;
        EXPECT_EQ(en != ja, texts) << std::hex << listed[i];
        j++;
    }
}

// A far call to each row, with the English descriptor's twin active,
// reaches its function; the other overlays' offsets reach none.
TEST_F(KtEnEnemy10Entries, EveryRowReachesItsFunction) {
    place();
    for (uint16_t off : listed) {
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        EXPECT_EQ(rt_resolve(cpu, host.overlay, off, &m, &base), function_at(off)) << std::hex << off;
        EXPECT_EQ(m, twin) << std::hex << off;
        EXPECT_EQ(base, host.overlay);
    }
    for (uint16_t off : lacked) {
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        EXPECT_EQ(rt_resolve(cpu, host.overlay, off, &m, &base), nullptr) << std::hex << off;
    }
}

// Build detection over a synthetic English file activates the English
// descriptor, whose hashes come from that file but the three it states.
TEST_F(KtEnEnemy10Entries, HashesAreTakenFromTheEnglishFile) {
    KtImage file = im.image;
    file.file.resize(0x47D0);  // within the English main program's read limit
    put_game_file("ENEMY10.COM", file.file);
    kt_expect_hashes_from_file(&en_enemy10_module, "ENEMY10.COM", file);
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

// 01BBh under en/ENEMY10, reached through its table: the rest of the
// serial tick from the subtraction of 64 from the camera y (AX), over the
// serial list from the record at BP, against the listing at this
// overlay's values in the interpreter.
TEST_F(EnemyLibDiff, EnglishTenthEntersTheSerialTickAt01BB) {
    const int i = index_of("en/ENEMY10.COM");
    KtEnemyImage im = image(i);
    TranslatedFn fn = rt_find_entry(&en_enemy10_module, 0, 0x01BB);
    ASSERT_EQ(fn, enemylib_01bb);
    enum : uint16_t { MARKED = 0x1C00, SERIAL = 0x1C40 };
    struct Rec {
        uint16_t x, y;
    };
    auto state = [=](uint16_t cam_y, std::vector<Rec> recs) {
        return regs(100, cam_y, [=](CpuState* c) {
            kt_host_set_byte(c, ANSWER_DL + 17, 1);
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(kt_enemy_layout(i)->section_table + 4)), MARKED);
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(kt_enemy_layout(i)->section_table + 6)), SERIAL);
            kt_poke16(*c, kt_lin(c->cs, MARKED), 0xFFFF);
            uint16_t at = SERIAL;
            for (const Rec& r : recs) {
                kt_poke16(*c, kt_lin(c->cs, at), r.x);
                kt_poke16(*c, kt_lin(c->cs, (uint16_t)(at + 2)), r.y);
                kt_poke8(*c, kt_lin(c->cs, (uint16_t)(at + 4)), 3);
                kt_poke8(*c, kt_lin(c->cs, (uint16_t)(at + 5)), 64);
                kt_poke8(*c, kt_lin(c->cs, (uint16_t)(at + 6)), 0xFF);
                at = (uint16_t)(at + 7);
            }
            kt_poke16(*c, kt_lin(c->cs, at), 0xFFFF);
            kt_poke16(*c, kt_lin(c->cs, 0x0371), 0);
            // The first record's y loaded, then the camera y.
            c->bp = SERIAL;
            c->dx = recs[0].y;
            c->ax = cam_y;
        });
    };
    std::vector<KtDiffCase> cases = {
        {"camera y 200, the record at the window's top", state(200, {{150, 136}, {150, 300}})},
        {"camera y 200, the record above it", state(200, {{150, 135}, {160, 200}})},
        {"camera y 40: the bound 0", state(40, {{150, 0}, {150, 361}, {150, 360}})},
        {"camera y 64", state(64, {{150, 0}, {150, 384}, {150, 385}})},
    };
    expect(diff(im, i, 0x01BB, fn, true), cases);
}

}  // namespace

}  // namespace en_enemy10_entries_test
