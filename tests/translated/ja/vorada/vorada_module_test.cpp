// The overlay's descriptor: name, load offset, signature, mask and the rows
// built so far, with their code lengths; hashes taken from the user's file,
// and the overlay found by its code where the signature bytes differ (every
// row's lookup by signature: tests/translated/programs/module_contract_test).
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace vorada_module_test {

namespace {

// One expected row of the overlay's entry table. The rows stand in ascending offset order, and the
// Descriptor test compares them with the module's table by position, so a new row has to go in at
// the same place in both.
struct Row {
    uint16_t off;
    TranslatedFn fn;
    // Bytes of code counted from off. A length can run across later rows: 03FFh with 7 covers
    // 03FFh to 0405h, and so takes in the rows at 0402h to 0405h.
    unsigned len;
};

// Written out here, not taken from the list: the host link, the scene
// entries and their sequence, the routines the scripts call, the display and
// scroll, the drawing and the picture and cel routines, with their code
// lengths (8 unless the overlay's table says less).
const Row rows[] = {
    {0x000E, vorada_000e, 8}, {0x000F, vorada_000f, 8}, {0x0013, vorada_0013, 8},
    {0x0017, vorada_0017, 8}, {0x0020, vorada_0020, 6}, {0x0025, vorada_0025, 1},
    {0x0026, vorada_0026, 8}, {0x002C, vorada_002c, 8}, {0x0031, vorada_0031, 8},
    {0x0034, vorada_0034, 8}, {0x003B, vorada_003b, 8}, {0x003F, vorada_003f, 8},
    {0x0046, vorada_0046, 8}, {0x0067, vorada_0067, 8},
    {0x0070, vorada_0070, 8}, {0x007B, vorada_007b, 8}, {0x0080, vorada_0080, 6},
    {0x0086, vorada_0086, 8}, {0x0091, vorada_0091, 8}, {0x009C, vorada_009c, 8},
    {0x00A0, vorada_00a0, 7}, {0x00A7, vorada_00a7, 8}, {0x00B0, vorada_00b0, 2},
    {0x00B2, vorada_00b2, 8}, {0x00B6, vorada_00b6, 8}, {0x00B7, vorada_00b7, 8},
    {0x00B8, vorada_00b8, 8}, {0x010A, vorada_010a, 8}, {0x010E, vorada_010e, 8},
    {0x012C, vorada_012c, 8}, {0x013C, vorada_013c, 3}, {0x0140, vorada_0140, 8},
    {0x0148, vorada_0148, 8}, {0x0198, vorada_0198, 8}, {0x01B2, vorada_01b2, 8},
    {0x01B8, vorada_01b8, 8}, {0x0203, vorada_0203, 8}, {0x0205, vorada_0205, 8},
    {0x020A, vorada_020a, 8}, {0x020E, vorada_020e, 8}, {0x0211, vorada_0211, 8},
    {0x0275, vorada_0275, 8}, {0x02E9, vorada_02e9, 8}, {0x0300, vorada_0300, 8},
    {0x0303, vorada_0303, 7}, {0x0308, vorada_0308, 2}, {0x0309, vorada_0309, 1},
    {0x030A, vorada_030a, 8}, {0x030C, vorada_030c, 8}, {0x0314, vorada_0314, 8},
    {0x0328, vorada_0328, 3}, {0x032B, vorada_032b, 8}, {0x0330, vorada_0330, 8},
    {0x0344, vorada_0344, 8}, {0x0375, vorada_0375, 8}, {0x03CA, vorada_03ca, 8},
    {0x03E8, vorada_03e8, 8}, {0x03FF, vorada_03ff, 7}, {0x0402, vorada_0402, 4},
    {0x0403, vorada_0403, 3}, {0x0404, vorada_0404, 2}, {0x0405, vorada_0405, 1},
    {0x0406, vorada_0406, 8}, {0x0407, vorada_0407, 8}, {0x0408, vorada_0408, 8},
    {0x040A, vorada_040a, 8}, {0x0475, vorada_0475, 8}, {0x0489, vorada_0489, 8},
    {0x048A, vorada_048a, 8}, {0x04D6, vorada_04d6, 8}, {0x0500, vorada_0500, 8},
    {0x0506, vorada_0506, 8}, {0x0509, vorada_0509, 8},
    {0x3014, vorada_3014, 8}, {0x305F, vorada_305f, 3},
    {0x30DA, vorada_30da, 8},
    {0x3122, vorada_3122, 8}, {0x3148, vorada_3148, 8}, {0x3160, vorada_3160, 1},
    {0x3161, vorada_3161, 8}, {0x3177, vorada_3177, 8},
    {0x319A, vorada_319a, 8}, {0x31B0, vorada_31b0, 8},
    {0x31C0, vorada_31c0, 8}, {0x31DB, vorada_31db, 8}, {0x3217, vorada_3217, 8},
    {0x3231, vorada_3231, 8},
    {0x325F, vorada_325f, 8}, {0x3273, vorada_3273, 8}, {0x327D, vorada_327d, 8},
    {0x32A5, vorada_32a5, 7}, {0x32AC, vorada_32ac, 8}, {0x3328, vorada_3328, 8},
    {0x3373, vorada_3373, 8}, {0x338B, vorada_338b, 8}, {0x3396, vorada_3396, 8},
    {0x33A7, vorada_33a7, 8}, {0x33C6, vorada_33c6, 8}, {0x33E5, vorada_33e5, 8},
    {0x33FB, vorada_33fb, 8}, {0x3423, vorada_3423, 8}, {0x3480, vorada_3480, 8},
    {0x3497, vorada_3497, 8}, {0x34CD, vorada_34cd, 8}, {0x3518, vorada_3518, 8},
    {0x355A, vorada_355a, 8}, {0x35AE, vorada_35ae, 8}, {0x35FD, vorada_35fd, 8},
    {0x360A, vorada_360a, 8}, {0x365E, vorada_365e, 8}, {0x3673, vorada_3673, 8},
    {0x3685, vorada_3685, 8}, {0x36A5, vorada_36a5, 8}, {0x36DB, vorada_36db, 8},
    {0x370D, vorada_370d, 8}, {0x375C, vorada_375c, 8}, {0x37A3, vorada_37a3, 8},
    {0x37BD, vorada_37bd, 8}, {0x37E6, vorada_37e6, 8}, {0x3804, vorada_3804, 8},
    {0x385A, vorada_385a, 8}, {0x387C, vorada_387c, 8}, {0x389E, vorada_389e, 8},
    {0x38BE, vorada_38be, 8}, {0x38FF, vorada_38ff, 8}, {0x397D, vorada_397d, 8},
    {0x39EC, vorada_39ec, 8},
    {0x3A08, vorada_3a08, 8}, {0x3A55, vorada_3a55, 8}, {0x3A65, vorada_3a65, 8},
    {0x3A76, vorada_3a76, 8}, {0x3AA9, vorada_3aa9, 8}, {0x3C02, vorada_3c02, 1},
    {0x3E37, vorada_3e37, 8}, {0x3E48, vorada_3e48, 8}, {0x3EFE, vorada_3efe, 8},
    {0x3F1E, vorada_3f1e, 8}, {0x3F3A, vorada_3f3a, 8},
    {0x3FFE, vorada_3ffe, 8}, {0x4000, vorada_4000, 8}, {0x406E, vorada_406e, 8},
    {0x40A6, vorada_40a6, 8}, {0x43A4, vorada_43a4, 8},
    {0x43D4, vorada_43d4, 8}, {0x4414, vorada_4414, 8}, {0x446D, vorada_446d, 8},
    {0x4492, vorada_4492, 8}, {0x44A1, vorada_44a1, 8}, {0x4501, vorada_4501, 8},
    {0x459F, vorada_459f, 8}, {0x4604, vorada_4604, 8},
};

// Compares the descriptor with the rows in three passes: the shared helper for the module's fields
// and entries, a loop for lengths and hash markers, and last the named routines against their
// offsets.
TEST(VoradaModule, Descriptor) {
    // The count is a literal on both lines, so a row dropped from the list and from the overlay's
    // table alike still fails. The loop below runs over the rows' count and indexes the module's
    // table with it, so the two counts must agree.
    EXPECT_EQ(sizeof rows / sizeof rows[0], 151u);
    EXPECT_EQ(VORADA_ENTRY_COUNT, 151);
    std::vector<KtEntryRow> want;
    // Only the offset and function of a row go into the expected list; the length has no place
    // here, which is why the loop below checks it separately.
    for (const Row& r : rows) want.push_back(KtEntryRow{0, r.off, r.fn, {}});
    // The signature and mask are literals, so a change of either in the descriptor has to be
    // repeated here on purpose.
    kt_expect_module(&vorada_module, "VORADA.COM", 0, 0x6d5d319ee38a95d4ull, 0xFFFFFFFFu, want);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
        const ModuleEntry& e = vorada_module.entries[i];
        // The offset is printed in hex, so a failure names the row as the list above writes it.
        EXPECT_EQ(e.code_len, rows[i].len) << std::hex << e.off;
        // The descriptor carries this marker in place of a hash; the real value can only be worked
        // out once the user's file is there, as the second test does.
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE) << std::hex << e.off;
    }
    // Each pair is one function under two names: by purpose and by offset. The pointers must be
    // equal, or code calling by name would run another routine than the one reached through its
    // offset.
    EXPECT_EQ(vorada_call_host, vorada_000e);
    EXPECT_EQ(vorada_set_host, vorada_0026);
    EXPECT_EQ(vorada_main, vorada_0070);
    EXPECT_EQ(vorada_sprite_scroll, vorada_0140);
    EXPECT_EQ(vorada_copy_band_row, vorada_030a);
    EXPECT_EQ(vorada_copy_band, vorada_032b);
    EXPECT_EQ(vorada_draw_column_sprite, vorada_0344);
    EXPECT_EQ(vorada_text_roll, vorada_03ca);
    EXPECT_EQ(vorada_plane_roll, vorada_0406);
    EXPECT_EQ(vorada_plane_roll_line, vorada_0489);
    EXPECT_EQ(vorada_plane_roll_advance, vorada_04d6);
    EXPECT_EQ(vorada_display_init, vorada_3231);
    EXPECT_EQ(vorada_set_tile_colour, vorada_3a76);
    EXPECT_EQ(vorada_put_cel_plane, vorada_4414);
    // These three belong together: after the hook at 30DAh the INT 0Ah vector points to 3148h,
    // which the scene tests expect to see while scene 6's script runs, and 3122h takes the hook
    // off again.
    EXPECT_EQ(vorada_hook_vsync, vorada_30da);
    EXPECT_EQ(vorada_unhook_vsync, vorada_3122);
    EXPECT_EQ(vorada_vsync_irq, vorada_3148);
    EXPECT_EQ(vorada_probe_board, vorada_3161);
    EXPECT_EQ(vorada_pcm_busy, vorada_319a);
    EXPECT_EQ(vorada_pcm_stop, vorada_31b0);
    EXPECT_EQ(vorada_exit, vorada_3014);
    EXPECT_EQ(vorada_pcm_start, vorada_3177);
    EXPECT_EQ(vorada_check_skip, vorada_31c0);
    EXPECT_EQ(vorada_text_reset, vorada_31db);
    EXPECT_EQ(vorada_copy_block, vorada_397d);
    EXPECT_EQ(vorada_draw_char, vorada_3ffe);
    EXPECT_EQ(vorada_run_text, vorada_40a6);
    EXPECT_EQ(vorada_text_shift_up, vorada_3217);
    EXPECT_EQ(vorada_sjis_to_jis, vorada_3e37);
    EXPECT_EQ(vorada_clamp_level, vorada_4492);
    EXPECT_EQ(vorada_draw_glyph, vorada_3aa9);
    EXPECT_EQ(vorada_put_small_glyph, vorada_3e48);
    EXPECT_EQ(vorada_put_glyph, vorada_3efe);
    EXPECT_EQ(vorada_put_glyph_page, vorada_3f1e);
    EXPECT_EQ(vorada_put_glyph_plane, vorada_3f3a);
    EXPECT_EQ(vorada_set_palette, vorada_446d);
    EXPECT_EQ(vorada_fade, vorada_44a1);
    EXPECT_EQ(vorada_wait_frame, vorada_4501);
    EXPECT_EQ(vorada_put_text_char, vorada_4604);
    EXPECT_EQ(vorada_scroll_text, vorada_459f);
}

// Adds nothing to its base, which brings the cpu and seg used below; it only gives the file test a
// suite name of its own.
struct VoradaModuleFile : KtVoradaTest {};

// Every hash comes from the bytes at the entry in the user's file, once
// build detection has verified that file; the overlay is then found by its
// code at any segment.
TEST_F(VoradaModuleFile, HashesAreTakenFromTheFile) {
    KtImage file = kt_vorada_image();
    // Every row gets 8 bytes that depend on its offset, even where its length is less. Rows closer
    // than 8 bytes overwrite each other: 000Eh keeps just its first byte, since 000Fh is written
    // next. The expected hashes therefore have to come from the finished image, not from the
    // single patterns.
    for (const Row& r : rows) kt_image_put(file, r.off, kt_pattern(8, r.off));
    // The file must be in the game folder before the hashes are checked, because they are read
    // from there.
    put_game_file("VORADA.COM", file.file);
    kt_expect_hashes_from_file(&vorada_module, "VORADA.COM", file);
    kt_poke_bytes(*cpu, kt_lin(seg, 0), file.file);
    // Spoils the start of the loaded copy, after the copy is made or it would be undone. The first
    // row begins at 000Eh, so bytes 0 and 1 belong to no row's code and the hashes still match.
    kt_poke16(*cpu, kt_lin(seg, 0), 0xFFFF);
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    // With the signature bytes changed, only the code at 385Ah can identify the overlay. The rows
    // on either side are more than 8 bytes away, so its pattern is whole.
    EXPECT_EQ(rt_resolve(cpu, seg, 0x385A, &m, &base), vorada_385a);
    EXPECT_EQ(m, &vorada_module);
    // The registry is shared by the whole process, so the code files and what was resolved here
    // are dropped before another test runs.
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

}  // namespace

}  // namespace vorada_module_test
