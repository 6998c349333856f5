// The overlay's descriptor: name, load offset, signature, mask and all its
// entries, the library's as the library's own functions;
// hashes taken from the user's file; resolution of far calls, where the
// signature bytes differ, by code (every row's lookup by signature:
// tests/translated/programs/module_contract_test).
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_module_test {

namespace {

// One expected entry of the descriptor. The table is held in the descriptor's own order, because
// the Descriptor test pairs rows[i] with enemy1_module.entries[i]; a new entry has to go in at its
// place by offset, not at the end.
struct Row {
    // Offset in the overlay where the entry's code starts. With the load offset 0 it is also the
    // position in the file, which the hash test relies on when it writes at r.off.
    uint16_t off;
    TranslatedFn fn;
    // Bytes of code that identify the entry: 8, or fewer where the routine ends sooner. 424Ch
    // belongs to a routine whose last byte is 424Fh, so 424Fh - 424Ch + 1 = 4; 428Bh ends at 428Dh
    // and gets 3; the lone RETF at 1090h gets 1.
    unsigned len;
};

// Written out here, not taken from the list: the 219 entries, 180 of the
// library (host link, object records, schedules, movement primitives, sweeps
// and state helpers, defeat and end behaviours, platforms and hit boxes and
// the behaviour entries) and 39 of the stage's own routines, with their code
// lengths.
const Row rows[] = {
    {0x0016, enemylib_0016, 8}, {0x0017, enemylib_0017, 8}, {0x001B, enemylib_001b, 8}, {0x001F, enemylib_001f, 8},
    {0x0023, enemylib_0023, 8}, {0x0027, enemylib_0027, 7}, {0x0028, enemylib_0028, 6}, {0x002D, enemylib_002d, 1},
    {0x0032, enemylib_0032, 8}, {0x0037, enemylib_0037, 8}, {0x0046, enemylib_0046, 8}, {0x0051, enemylib_0051, 8}, {0x005F, enemylib_005f, 8}, {0x0062, enemylib_0062, 8}, {0x006F, enemylib_006f, 1}, {0x0070, enemylib_0070, 8}, {0x007A, enemylib_007a, 7}, {0x0080, enemylib_0080, 1}, {0x0081, enemylib_0081, 8}, {0x009F, enemylib_009f, 8}, 
    {0x00AB, enemylib_00ab, 7},
    {0x00B2, enemylib_00b2, 8}, {0x00BF, enemylib_00bf, 8}, {0x0102, enemylib_0102, 8}, {0x0105, enemylib_0105, 8},
    {0x0107, enemylib_0107, 8}, {0x011F, enemylib_011f, 8}, {0x012C, enemylib_012c, 8}, {0x013C, enemylib_013c, 8},
    {0x013F, enemylib_013f, 8}, {0x014A, enemylib_014a, 8}, {0x014E, enemylib_014e, 8}, {0x0151, enemylib_0151, 8},
    {0x015F, enemylib_015f, 8}, {0x0175, enemylib_0175, 8}, {0x01B0, enemylib_01b0, 3}, {0x01E2, enemylib_01e2, 8},
    {0x01E6, enemylib_01e6, 7}, {0x01F4, enemylib_01f4, 7}, {0x01FF, enemylib_01ff, 8}, {0x0203, enemylib_0203, 8},
    {0x0221, enemylib_0221, 8}, {0x0223, enemylib_0223, 8}, {0x022A, enemylib_022a, 8}, {0x0233, enemylib_0233, 8},
    {0x0266, enemylib_0266, 8}, {0x028E, enemylib_028e, 8}, {0x029D, enemylib_029d, 8}, {0x02B2, enemylib_02b2, 8},
    {0x02D8, enemylib_02d8, 8}, {0x02F0, enemylib_02f0, 8}, {0x02F2, enemylib_02f2, 8}, {0x02F4, enemylib_02f4, 8},
    {0x02F6, enemylib_02f6, 8}, {0x02F8, enemylib_02f8, 8}, {0x02FC, enemylib_02fc, 8}, {0x02FF, enemylib_02ff, 8},
    {0x0301, enemylib_0301, 8}, {0x0308, enemylib_0308, 8}, {0x030E, enemylib_030e, 8}, {0x0325, enemylib_0325, 8},
    {0x0330, enemylib_0330, 8}, {0x033E, enemylib_033e, 8}, {0x034C, enemylib_034c, 6}, {0x0353, enemylib_0353, 8},
    {0x0356, enemylib_0356, 8}, {0x035C, enemylib_035c, 8}, {0x0368, enemylib_0368, 5}, {0x036E, enemylib_036e, 1},
    {0x0373, enemylib_0373, 8}, {0x0375, enemylib_0375, 8}, {0x0381, enemylib_0381, 8}, {0x0382, enemylib_0382, 8},
    {0x0392, enemylib_0392, 8}, {0x03D0, enemylib_03d0, 8}, {0x03E8, enemylib_03e8, 8}, {0x03F2, enemylib_03f2, 8},
    {0x03F8, enemylib_03f8, 8}, {0x03FF, enemylib_03ff, 2}, {0x0404, enemylib_0404, 8}, {0x040A, enemylib_040a, 8},
    {0x040C, enemylib_040c, 8}, {0x0413, enemylib_0413, 8}, {0x0416, enemylib_0416, 8}, {0x041F, enemylib_041f, 8},
    {0x0429, enemylib_0429, 8}, {0x042E, enemylib_042e, 8}, {0x0440, enemylib_0440, 8}, {0x044E, enemylib_044e, 8},
    {0x0475, enemylib_0475, 8}, {0x048A, enemylib_048a, 8}, {0x04B2, enemylib_04b2, 8}, {0x04B8, enemylib_04b8, 8},
    {0x04C6, enemylib_04c6, 8}, {0x0581, enemylib_0581, 5}, {0x058A, enemylib_058a, 8}, {0x05EC, enemylib_05ec, 8}, {0x0601, enemylib_0601, 5}, {0x062A, enemylib_062a, 8}, {0x0652, enemylib_0652, 8}, {0x06CA, enemylib_06ca, 8}, 
    {0x0740, enemylib_0740, 8}, {0x074A, enemylib_074a, 8}, {0x074D, enemylib_074d, 8}, {0x07A1, enemylib_07a1, 8}, {0x07B2, enemylib_07b2, 8}, {0x0806, enemylib_0806, 8},
    {0x0814, enemylib_0814, 8}, {0x082D, enemylib_082d, 8}, {0x0847, enemylib_0847, 8},
    {0x0854, enemylib_0854, 8}, {0x08A0, enemylib_08a0, 8}, {0x08E7, enemylib_08e7, 8}, {0x08F8, enemylib_08f8, 8}, {0x093E, enemylib_093e, 8}, {0x094D, enemylib_094d, 8}, {0x096B, enemylib_096b, 8},
    {0x0999, enemylib_0999, 8}, {0x09B8, enemylib_09b8, 1}, {0x09B9, enemylib_09b9, 8}, {0x09D2, enemylib_09d2, 8},
    {0x0A04, enemylib_0a04, 8}, {0x0A20, enemylib_0a20, 8}, {0x0A41, enemylib_0a41, 8}, {0x0A6C, enemylib_0a6c, 1},
    {0x0A75, enemylib_0a75, 8}, {0x0A86, enemylib_0a86, 8}, {0x0ADC, enemylib_0adc, 8}, {0x0AF6, enemylib_0af6, 8},
    {0x0B00, enemylib_0b00, 8}, {0x0B10, enemylib_0b10, 8}, {0x0B2A, enemylib_0b2a, 8}, {0x0B44, enemylib_0b44, 8},
    {0x0B5D, enemylib_0b5d, 8}, {0x0B74, enemylib_0b74, 1}, {0x0B75, enemylib_0b75, 8}, {0x0B8D, enemylib_0b8d, 8},
    {0x0BA5, enemylib_0ba5, 8}, {0x0BBD, enemylib_0bbd, 8}, {0x0BD5, enemylib_0bd5, 8}, {0x0BED, enemylib_0bed, 8},
    {0x0C04, enemylib_0c04, 1}, {0x0C05, enemylib_0c05, 8}, {0x0C1D, enemylib_0c1d, 8}, {0x0C36, enemylib_0c36, 8},
    {0x0C4E, enemylib_0c4e, 8}, {0x0C67, enemylib_0c67, 8}, {0x0C80, enemylib_0c80, 1},
    {0x0C89, enemylib_0c89, 7},
    {0x1090, enemylib_1090, 1}, {0x1091, enemylib_1091, 8}, {0x10AD, enemylib_10ad, 8}, {0x114B, enemylib_114b, 8},
    {0x1172, enemylib_1172, 8}, {0x11C3, enemylib_11c3, 8}, {0x11FA, enemylib_11fa, 8}, {0x1200, enemylib_1200, 8},
    {0x1203, enemylib_1203, 8}, {0x122A, enemylib_122a, 8}, {0x123E, enemylib_123e, 8}, {0x125F, enemylib_125f, 8},
    {0x127F, enemylib_127f, 7}, {0x1286, enemylib_1286, 7}, {0x128D, enemylib_128d, 8}, {0x132C, enemylib_132c, 8},
    {0x1334, enemylib_1334, 8}, {0x133C, enemylib_133c, 8}, {0x1344, enemylib_1344, 8}, {0x1455, enemylib_1455, 8},
    {0x147B, enemylib_147b, 8}, {0x14DD, enemylib_14dd, 8}, {0x14EB, enemylib_14eb, 8}, {0x152D, enemylib_152d, 8},
    {0x1593, enemylib_1593, 8}, {0x15B8, enemylib_15b8, 8}, {0x163D, enemylib_163d, 8}, {0x1687, enemylib_1687, 8},
    {0x1741, enemylib_1741, 8}, {0x17ED, enemylib_17ed, 8}, {0x1808, enemylib_1808, 8},
    // The stage's own 39 entries.
    {0x37DE, enemy1_37de, 8}, {0x3800, enemy1_3800, 8}, {0x3809, enemy1_3809, 8}, {0x3823, enemy1_3823, 8},
    {0x384E, enemy1_384e, 8}, {0x3904, enemy1_3904, 8}, {0x3921, enemy1_3921, 8}, {0x3944, enemy1_3944, 8},
    {0x3986, enemy1_3986, 8}, {0x39B8, enemy1_39b8, 8}, {0x39E8, enemy1_39e8, 8}, {0x3A2B, enemy1_3a2b, 8},
    {0x3A67, enemy1_3a67, 8}, {0x3A9C, enemy1_3a9c, 8}, {0x3AAE, enemy1_3aae, 8}, {0x3AE1, enemy1_3ae1, 8},
    {0x3B01, enemy1_3b01, 6}, {0x3B07, enemy1_3b07, 8}, {0x3B2F, enemy1_3b2f, 8}, {0x3B48, enemy1_3b48, 8},
    {0x3F6E, enemy1_3f6e, 8}, {0x3F7D, enemy1_3f7d, 8}, {0x3FB5, enemy1_3fb5, 8}, {0x3FE4, enemy1_3fe4, 8},
    {0x3FEB, enemy1_3feb, 8}, {0x4005, enemy1_4005, 8}, {0x4049, enemy1_4049, 8}, {0x4068, enemy1_4068, 8},
    {0x40A4, enemy1_40a4, 8}, {0x40D0, enemy1_40d0, 8}, {0x4144, enemy1_4144, 8}, {0x4167, enemy1_4167, 8},
    {0x41A2, enemy1_41a2, 8}, {0x41DD, enemy1_41dd, 8}, {0x4215, enemy1_4215, 8}, {0x424C, enemy1_424c, 4},
    {0x4250, enemy1_4250, 8}, {0x428B, enemy1_428b, 3}, {0x428E, enemy1_428e, 8},
};

// Compares the descriptor with the table above in two passes: kt_expect_module takes name, load
// offset, signature, mask and the offset with its function, then the loop takes code length and
// hash, which the list handed to it does not carry.
TEST(Enemy1Module, Descriptor) {
    // The hand-written table and the constant are each held to the literal, 180 library entries
    // plus 39 of the stage, so adding an entry means changing the number here as well as both
    // lists.
    EXPECT_EQ(sizeof rows / sizeof rows[0], 219u);
    EXPECT_EQ(ENEMY1_ENTRY_COUNT, 219);
    std::vector<KtEntryRow> want;
    for (const Row& r : rows) want.push_back(KtEntryRow{0, r.off, r.fn, {}});
    // A clear bit i in the mask leaves byte i of the first 32 out of the signature. FFC003FFh has
    // bits 10 to 21 clear, which are bytes 0Ah to 15h, the six words where the host's registers
    // are saved; they change as the overlay runs, and counting them would stop a running overlay
    // from matching.
    kt_expect_module(&enemy1_module, "ENEMY1.COM", 0, 0x02a535a0288c5963ull, 0xFFC003FFu, want);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        // Paired by index, so one entry missing or out of order shows up as a run of mismatches
        // from that point on; the first one reported is the place to look.
        const ModuleEntry& e = enemy1_module.entries[i];
        EXPECT_EQ(e.code_len, rows[i].len) << std::hex << e.off;
        // The descriptor carries this marker in place of a hash value, for library and stage
        // entries alike. HashesAreTakenFromTheFile below covers how the real values are obtained.
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
    }
    // The offset names of the overlay are the library's functions.
    EXPECT_EQ(enemy1_0016, enemylib_call_host);
    // These compare function addresses, so a wrapper that merely calls the library would fail. The
    // table lists the same offset as enemylib_0032, which makes the offset names and the
    // descriptive name one function.
    EXPECT_EQ(enemy1_0032, enemylib_save_host_regs);
    EXPECT_EQ(enemy1_0046, enemylib_set_camera);
    EXPECT_EQ(enemy1_00ab, enemylib_schedule_tick);
    EXPECT_EQ(enemy1_0175, enemylib_schedule_tick_serial);
    EXPECT_EQ(enemy1_0404, enemylib_init_object);
    EXPECT_EQ(enemy1_0c89, enemylib_spawn_object_far);
    EXPECT_EQ(enemy1_0652, enemylib_step_direction);
    EXPECT_EQ(enemy1_07a1, enemylib_drop_carried);
    EXPECT_EQ(enemy1_0a86, enemylib_defeat);
    EXPECT_EQ(enemy1_0999, enemylib_die_vanish);
    // 1090h is the single RETF that the stage's routines jump to at their end, so as a behaviour
    // it returns at once.
    EXPECT_EQ(enemy1_1090, enemylib_behave_none);
    EXPECT_EQ(enemy1_1687, enemylib_hit_player);
}

// The stretches without entries (3868h-3903h, 3B6Eh-3F6Dh) and the attached
// part's offset table at 4094h have no translation: a far call there would
// go to the interpreter.
TEST_F(KtEnemy1Test, NoEntriesInTheStagesDataStretches) {
    place();
    // For the first two stretches the probes are the first byte, one inside and the last byte.
    // 3903h and 3F6Dh sit directly before the entries 3904h and 3F6Eh, so a lookup that is off by
    // one would find a function here. In the offset table, 40A0h is the last of four 4-byte items:
    // 4094h + 4 * 3.
    for (uint16_t off : {0x3868, 0x38A0, 0x3903, 0x3B6E, 0x3D00, 0x3F6D, 0x4094, 0x40A0}) {
        // Filled in by rt_resolve but not checked here: what counts is that no function comes
        // back, whatever module the segment belongs to.
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        EXPECT_EQ(rt_resolve(cpu, host.overlay, off, &m, &base), nullptr) << std::hex << off;
    }
}

// Every hash comes from the bytes at the entry in the user's file, once
// build detection has verified it; an image whose signed bytes differ from
// the file's is then found by its code.
TEST_F(KtEnemy1Test, HashesAreTakenFromTheFile) {
    // A copy, so the patterns below do not reach the fixture's own image.
    KtImage file = im.image;
    // Seeds the pattern with the offset to tell the entries apart by their bytes. Entries closer
    // than 8 bytes overlap and the later row wins: of the pattern put at 0016h only the first byte
    // survives the one at 0017h. Hashes therefore have to be computed from the finished image, not
    // from the patterns one by one.
    for (const Row& r : rows) kt_image_put(file, r.off, kt_pattern(8, r.off));
    put_game_file("ENEMY1.COM", file.file);
    // Needs the patterned file to be in place already, since the expected hashes are those of its
    // bytes.
    kt_expect_hashes_from_file(&enemy1_module, "ENEMY1.COM", file);
    // This test does not call place(); the memory at the overlay's segment gets the patterned file
    // itself, so that code in memory and hashes from the file agree.
    kt_poke_bytes(*cpu, kt_lin(host.overlay, 0), file.file);
    // Bytes 0 and 1 are signed (mask bits 0 and 1 are set), so changing them spoils the match by
    // signature. The lowest entry is at 0016h, so no entry's code is touched and lookup by code
    // can still succeed.
    kt_poke16(*cpu, kt_lin(host.overlay, 0), 0xFFFF);
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    // 0175h has no neighbour within 8 bytes on either side, so its whole pattern is intact and its
    // hash covers all 8 bytes.
    EXPECT_EQ(rt_resolve(cpu, host.overlay, 0x0175, &m, &base), enemylib_schedule_tick_serial);
    EXPECT_EQ(m, &enemy1_module);
    // The registry outlives the test, so the file source and what was learned from it are dropped;
    // otherwise later tests in the same process would work with hashes of the patterned image.
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

}  // namespace

}  // namespace enemy1_module_test
