/*
 * Checks how programs are recognised by their bytes, tracked while loaded or opened, saved and
 * restored, and folded into a fingerprint. Most tests use the RegistryTest fixture, which empties
 * the registry before and after each one; they install a list of descriptors or code files, then
 * write emulated memory, add rows or open file names, and read the result through lookups and the
 * global tables. The hash tests come first because signatures and fingerprints are compared with
 * that same hash. OpenedStateTest adds a byte stream, filled either by a real save or by hand, to
 * try damaged input.
 */
#include <algorithm>
#include <string.h>

#include "runtime/core/state_stream.h"
#include "tests/runtime/core/registry_kit.h"

// The header declares this and the flag below as extern, so the test program needs exactly one
// definition of each.
std::vector<KtInterpreted> kt_interpreted;
int kt_interpret_far = 1;

namespace registry_test {

// The bodies differ so that the three addresses stay distinct even where a linker folds identical
// functions: the entry lookup test compares addresses.
static void fn_a(CpuState* cpu) { cpu->ax = 0xA; }
static void fn_b(CpuState* cpu) { cpu->ax = 0xB; }
static void fn_c(CpuState* cpu) { cpu->ax = 0xC; }

// Each row starts with a segment, an offset and the function; the row with a null function ends
// the table.
static const ModuleEntry entries_ab[] = {
    {0, 0x0100, fn_a, 0, 0},
    {1, 0x0100, fn_b, 0, 0},  // same offset, next segment
    {0, 0x0100, fn_c, 0, 0},  // a later duplicate is never chosen
    {0, 0, nullptr, 0, 0},
};

// Descriptors named like the game's programs; what matters here is the name.
static const ModuleDescriptor mod_op = {"OP.COM", 0x100, 1, 0xFFFFFFFF, entries_ab};
// The folder is part of the descriptor's name but not of the file name in files_opened, where
// OP.COM therefore stands for two programs.
static const ModuleDescriptor mod_en_op = {"en/OP.COM", 0x100, 2, 0xFFFFFFFF, entries_ab};
// Bit i of the mask counts byte i of the image. FFFFFFF0h has bits 0 to 3 clear, so the first four
// bytes are taken as zero.
static const ModuleDescriptor mod_story1 = {"STORY1.COM", 0, 3, 0xFFFFFFF0, entries_ab};
static const ModuleDescriptor mod_story3 = {"STORY3.COM", 0, 4, 0xFFFFFFF0, entries_ab};
static const ModuleDescriptor mod_en_story10 = {"en/STORY10.COM", 0, 5, 0xFFFFFFF0, entries_ab};
static const ModuleDescriptor mod_jo = {"JO.EXE", 0, 6, 0xFFFFFFFF, entries_ab};

// Maps a file name to the program it holds, up to the null row. Since OP.COM has two rows, one
// opening of that file touches two descriptors.
static const CodeFile files_opened[] = {
    {&mod_op, "OP.COM", 1},
    {&mod_story1, "STORY1.COM", 2},
    {&mod_story3, "STORY3.COM", 3},
    {&mod_jo, "JO.EXE", 4},
    {&mod_en_op, "OP.COM", 5},
    {&mod_en_story10, "STORY10.COM", 6},
    {nullptr, nullptr, 0},
};

// The next test starts both of its sides from RT_FNV_BASIS, so a wrong basis could pass there;
// these literal answers pin it. A run of no bytes returns the basis itself.
TEST(Fnv1a, KnownAnswers) {
    const uint8_t op_main[] = {0xE8, 0x96, 0x01, 0xBB, 0x42, 0x6E, 0xC1, 0xEB};
    const uint8_t iret = 0xCF, retf = 0xCB;
    EXPECT_EQ(rt_fnv1a("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(rt_fnv1a(&iret, 1), 0xaf64824c8603069eull);
    EXPECT_EQ(rt_fnv1a(&retf, 1), 0xaf64864c86030d6aull);
    EXPECT_EQ(rt_fnv1a(op_main, 8), 0x2cc71da7a6606487ull);
}

// The hash taken eight bytes a round against the definition, one byte a
// step: every length up to a few rounds past a word, every start within a
// word, and a long run cut into pieces that chain through the update.
TEST(Fnv1a, EqualsTheByteStepsAtEveryLengthAndAlignment) {
    // The definition: xor one byte in, then multiply, with the product cut to 64 bits.
    auto bytewise = [](uint64_t h, const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
        return h;
    };
    std::vector<uint8_t> data(1 << 16);
    uint32_t x = 0x12345678;
    // A fixed seed gives the same bytes in each run. The top byte of x is taken because the low
    // bits of such a generator repeat after few steps.
    for (uint8_t& b : data) b = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
    for (size_t at = 0; at < 8; at++)
        for (size_t n = 0; n <= 40; n++)
            ASSERT_EQ(rt_fnv1a(data.data() + at, n), bytewise(RT_FNV_BASIS, data.data() + at, n)) << at << " " << n;
    // The pieces are 1, 4, 13, 40, 121, 364 and 72 bytes long and so on: 364 * 3 = 1092, which
    // leaves 71 modulo 1021, plus 1. The added 1 keeps a step from being zero, and min cuts the
    // last piece at the end of the data.
    uint64_t h = RT_FNV_BASIS;
    for (size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 % 1021 + 1)
        h = rt_fnv1a_update(h, data.data() + at, std::min(step, data.size() - at));
    EXPECT_EQ(h, bytewise(RT_FNV_BASIS, data.data(), data.size()));
    EXPECT_EQ(rt_fnv1a(data.data(), data.size()), h);
}

TEST_F(RegistryTest, SignatureCountsMaskedBytesAsZeroAndWrapsAtOneMegabyte) {
    uint8_t bytes[32];
    // The values 40h to 5Fh contain no zero, so setting any byte to zero really changes the input
    // of the hash.
    for (int i = 0; i < 32; i++) bytes[i] = (uint8_t)(0x40 + i);
    uint8_t masked[32];
    memcpy(masked, bytes, 32);
    // Bytes 10 to 21 are the clear bits of FFC003FFh: 3FFh covers bits 0 to 9 and FFC00000h covers
    // bits 22 to 31.
    for (int i = 10; i <= 21; i++) masked[i] = 0;
    // A clear bit makes the byte 00h; the hash still covers 32 bytes.
    EXPECT_EQ(rt_signature_of(bytes, 0xFFC003FF), rt_fnv1a(masked, 32));
    // Stopping after byte 21 would give another hash, since a zero byte still multiplies the
    // running value.
    EXPECT_NE(rt_signature_of(bytes, 0xFFC003FF), rt_fnv1a(masked, 22));
    // Across the 1 MB end: the last 16 bytes of memory, then linear 0 onward.
    for (int i = 0; i < 32; i++) kt_poke8(*cpu, (0xFFFF0 + i) & 0xFFFFF, bytes[i]);
    EXPECT_EQ(rt_signature_hash(cpu, 0xFFFF0, 0xFFFFFFFF), rt_fnv1a(bytes, 32));
    // The last 32 bytes below the end, and the first place whose bytes wrap.
    for (uint32_t linear : {0xFFFE0u, 0xFFFE1u, 0x01230u}) {
        // From FFFE0h the last byte read is FFFFFh. From FFFE1h byte 31 falls on 100000h, which
        // the address mask turns into linear 0.
        for (int i = 0; i < 32; i++) kt_poke8(*cpu, (linear + i) & 0xFFFFF, bytes[i]);
        EXPECT_EQ(rt_signature_hash(cpu, linear, 0xFFC003FF), rt_fnv1a(masked, 32)) << std::hex << linear;
    }
    // The same place hashed again after a byte changed, inside the mask and
    // outside it, and with another mask: each answer is that of the bytes.
    for (int i = 0; i < 32; i++) kt_poke8(*cpu, 0x2000 + i, bytes[i]);
    EXPECT_EQ(rt_signature_hash(cpu, 0x2000, 0xFFFFFFFF), rt_fnv1a(bytes, 32));
    // Byte 12 lies in the gap of FFC003FFh, so the masked hash has to stay the same while the full
    // one moves. An answer remembered from the lookup before would be wrong for the full mask.
    kt_poke8(*cpu, 0x2000 + 12, 0xEE);
    EXPECT_EQ(rt_signature_hash(cpu, 0x2000, 0xFFC003FF), rt_fnv1a(masked, 32));
    uint8_t changed[32];
    memcpy(changed, bytes, 32);
    changed[12] = 0xEE;
    EXPECT_EQ(rt_signature_hash(cpu, 0x2000, 0xFFFFFFFF), rt_fnv1a(changed, 32));
    kt_poke8(*cpu, 0x2000 + 31, 0x01);
    changed[31] = 0x01;
    EXPECT_EQ(rt_signature_hash(cpu, 0x2000, 0xFFFFFFFF), rt_fnv1a(changed, 32));
    // With mask 0 the hash is that of 32 zero bytes, whatever memory holds.
    EXPECT_EQ(rt_signature_hash(cpu, 0x2000, 0), rt_signature_of(changed, 0));
}

TEST_F(RegistryTest, SignatureLookupTakesTheFirstMatchAtEachLoadOffset) {
    uint8_t image[32];
    for (int i = 0; i < 32; i++) image[i] = (uint8_t)(i * 7);
    kt_poke_bytes(*cpu, kt_lin(0x2000, 0x100), std::vector<uint8_t>(image, image + 32));
    // Nine distinct (load offset, mask) pairs ahead of the match: the cache of
    // eight must not lose the ninth.
    static ModuleDescriptor decoys[9];
    std::vector<const ModuleDescriptor*> mods;
    // The masks run FFFFFFFFh, 7FFFFFFFh, 3FFFFFFFh down to 00FFFFFFh, so each decoy needs a hash
    // of its own. Their signature 0 is not the hash of this image under any of them.
    for (int i = 0; i < 9; i++) {
        decoys[i] = {"DECOY", 0x100, 0, 0xFFFFFFFFu >> i, entries_ab};
        mods.push_back(&decoys[i]);
    }
    // Bit 31 is clear, so byte 31 of the image, at offset 100h + 1Fh = 11Fh, does not count. The
    // last check of this test changes just that byte.
    ModuleDescriptor com = {"FIRST.COM", 0x100, rt_signature_of(image, 0x7FFFFFFF), 0x7FFFFFFF,
                            entries_ab};
    ModuleDescriptor com2 = com;
    // Everything but the name equals the first descriptor, so only the order in the list can
    // decide between them.
    com2.name = "SECOND.COM";
    ModuleDescriptor at0 = {"AT0.COM", 0, com.signature, 0x7FFFFFFF, entries_ab};
    mods.push_back(&at0);  // same hash but looks at offset 0: no match
    mods.push_back(&com);
    mods.push_back(&com2);
    mods.push_back(nullptr);
    rt_registry_set_modules(mods.data());
    EXPECT_EQ(rt_find_module_by_signature(cpu, 0x2000), &com);
    // One segment further the reading starts 16 bytes later, in the middle of the image, and no
    // signature fits.
    EXPECT_EQ(rt_find_module_by_signature(cpu, 0x2001), nullptr);
    // An image the program itself changed in an uncounted byte still matches.
    kt_poke8(*cpu, kt_lin(0x2000, 0x11F), 0xEE);
    EXPECT_EQ(rt_find_module_by_signature(cpu, 0x2000), &com);
}

// Repeated lookups at one segment give what a first lookup would: after a
// change of the bytes any signature reads (an earlier program matching now,
// none matching any more), of a descriptor in place, of the list in place,
// and at the top of memory, where the bytes wrap.
TEST_F(RegistryTest, RepeatedLookupsFollowEveryChange) {
    uint8_t a[32], b[32];
    for (int i = 0; i < 32; i++) a[i] = (uint8_t)(i * 3 + 1), b[i] = (uint8_t)(i * 5 + 2);
    std::vector<uint8_t> va(a, a + 32), vb(b, b + 32);
    static ModuleDescriptor first, later, at_com;
    // Three conditions that can be switched one by one: the first row wants b at offset 0, the
    // second a at offset 0, and the third b at offset 100h.
    first = {"FIRST.COM", 0, rt_signature_of(b, 0xFFFFFFFF), 0xFFFFFFFF, entries_ab};
    later = {"LATER.COM", 0, rt_signature_of(a, 0xFFFFFFFF), 0xFFFFFFFF, entries_ab};
    at_com = {"AT100.COM", 0x100, rt_signature_of(b, 0xFFFFFFFF), 0xFFFFFFFF, entries_ab};
    static const ModuleDescriptor* list[4];
    list[0] = &first, list[1] = &later, list[2] = &at_com, list[3] = nullptr;
    rt_registry_set_modules(list);
    auto find = [&](uint16_t seg) { return rt_find_module_by_signature(cpu, seg); };
    auto name = [](const ModuleDescriptor* m) { return m ? m->name : "none"; };

    kt_poke_bytes(*cpu, kt_lin(0x2000, 0), va);
    EXPECT_STREQ(name(find(0x2000)), "LATER.COM");
    // Asked again with nothing changed, so an answer kept from the first lookup is tried as well.
    EXPECT_STREQ(name(find(0x2000)), "LATER.COM");
    kt_poke_bytes(*cpu, kt_lin(0x2000, 0), vb);  // the earlier program's bytes
    EXPECT_STREQ(name(find(0x2000)), "FIRST.COM");
    // Changing one byte at the far end of each range is enough: b[31] is 31 * 5 + 2 = 9Dh, so 77h
    // spoils the match at offset 0. A kept answer that watched only the start of the image would
    // still say FIRST.COM.
    kt_poke8(*cpu, kt_lin(0x2000, 31), 0x77);  // the last byte read at offset 0
    kt_poke8(*cpu, kt_lin(0x2000, 0x11F), 0x77);  // the last byte read at offset 100h
    EXPECT_STREQ(name(find(0x2000)), "none");
    kt_poke_bytes(*cpu, kt_lin(0x2000, 0x100), vb);
    EXPECT_STREQ(name(find(0x2000)), "AT100.COM");

    // A descriptor changed in place, then announced.
    kt_poke_bytes(*cpu, kt_lin(0x3000, 0), va);
    EXPECT_STREQ(name(find(0x3000)), "LATER.COM");
    // Both rows at offset 0 now carry the hash of a, and the first of them wins. No byte of memory
    // changed, so the call below is what tells the registry that its earlier answer no longer
    // holds.
    first.signature = rt_signature_of(a, 0xFFFFFFFF);
    rt_module_list_changed();
    EXPECT_STREQ(name(find(0x3000)), "FIRST.COM");
    // The list changed in place and set again.
    list[0] = &later, list[1] = nullptr;
    // The array is the same one as before, so setting an equal pointer still has to drop what was
    // remembered about the old contents.
    rt_registry_set_modules(list);
    EXPECT_STREQ(name(find(0x3000)), "LATER.COM");

    // At FFFFh the bytes read wrap at 1 MB: those at offset 0 lie at
    // FFFF0h-FFFFFh and 0-0Fh, those at 100h at F0h-10Fh.
    list[0] = &first, list[1] = &at_com, list[2] = nullptr;
    // The descriptor still carries the hash of a from the step above. It gets that of b back
    // before the list is set, so the lookups below see a finished descriptor.
    first.signature = rt_signature_of(b, 0xFFFFFFFF);
    rt_registry_set_modules(list);
    kt_poke_bytes(*cpu, 0x00F0, vb);  // FFFF:0100 is 0:00F0
    EXPECT_STREQ(name(find(0xFFFF)), "AT100.COM");
    // The first byte of b is 2, so 55h ends the match at offset 100h and leaves that row out of
    // the last check too.
    kt_poke8(*cpu, 0x00F0, 0x55);
    EXPECT_STREQ(name(find(0xFFFF)), "none");
    // The 32 bytes are split where memory ends: 16 at FFFF0h to FFFFFh, the other 16 from linear
    // 0.
    kt_poke_bytes(*cpu, 0xFFFF0, std::vector<uint8_t>(b, b + 16));
    kt_poke_bytes(*cpu, 0, std::vector<uint8_t>(b + 16, b + 32));
    EXPECT_STREQ(name(find(0xFFFF)), "FIRST.COM");
}

// A twin lets a test image be recognised as a real program: name, entries and mask come from the
// descriptor, and only the signature is computed anew from the image, under that same mask.
TEST_F(RegistryTest, TwinCarriesTheRealEntriesWithASyntheticSignature) {
    uint8_t image[32] = {0x90, 0xCB};
    ModuleDescriptor twin = rt_module_twin(&mod_story1, image);
    EXPECT_STREQ(twin.name, "STORY1.COM");
    EXPECT_EQ(twin.entries, mod_story1.entries);
    EXPECT_EQ(twin.signature_mask, 0xFFFFFFF0u);
    EXPECT_EQ(twin.signature, rt_signature_of(image, 0xFFFFFFF0));
    kt_poke_bytes(*cpu, kt_lin(0x3000, 0), std::vector<uint8_t>(image, image + 32));
    // The original stands ahead of its twin, so the lookup has to pass over it on the signature
    // alone, although name and entries are equal.
    use({&mod_story1, &twin});
    EXPECT_EQ(rt_find_module_by_signature(cpu, 0x3000), &twin);
}

// Segment and offset both have to match exactly. The duplicate row with fn_c stays hidden behind
// fn_a, and a null descriptor gives null instead of a crash.
TEST_F(RegistryTest, FindEntryTakesTheFirstAtSegmentAndOffset) {
    EXPECT_EQ(rt_find_entry(&mod_op, 0, 0x100), fn_a);
    EXPECT_EQ(rt_find_entry(&mod_op, 1, 0x100), fn_b);
    EXPECT_EQ(rt_find_entry(&mod_op, 2, 0x100), nullptr);
    EXPECT_EQ(rt_find_entry(&mod_op, 0, 0x101), nullptr);
    EXPECT_EQ(rt_find_entry(nullptr, 0, 0x100), nullptr);
}

TEST_F(RegistryTest, LoadedTableHoldsSixteenRowsAndWarnsAboutTheSeventeenth) {
    // Fills the table exactly, with bases 1000h, 1100h up to 1F00h; the next program is the one
    // too many.
    for (int i = 0; i < 16; i++) rt_module_add(&mod_op, (uint16_t)(0x1000 + i * 0x100), 0x100);
    std::string err = kt_stderr_of([] { rt_module_add(&mod_jo, 0x9000, 0x10); });
    EXPECT_EQ(rt_loaded_count, 16);
    EXPECT_NE(err.find("[rt] loaded-program table full (16 rows): JO.EXE at 9000 is not registered"),
              std::string::npos)
        << err;
    // The refused program must leave no trace: neither a raised count nor a row that can be found
    // by name.
    uint16_t base = 0;
    EXPECT_EQ(rt_module_find_base("JO.EXE", &base), 0);
}

// Three rows share the base 1000h, so the removal has to pick one, and the rows behind it move
// down by one place. Filling the gap with the last row instead would break the searches that take
// the last row as the newest.
TEST_F(RegistryTest, RemovalKeepsTheNewestRowLast) {
    rt_module_add(&mod_op, 0x1000, 0x1000);  // covers 1000-1FFF
    rt_module_add(&mod_jo, 0x1800, 0x100);
    rt_module_add(&mod_story1, 0x1000, 0x800);
    rt_module_add(&mod_story3, 0x1000, 0x800);
    uint16_t base = 0;
    // The first row with the base, from the oldest, goes.
    rt_module_remove(0x1000);
    ASSERT_EQ(rt_loaded_count, 3);
    EXPECT_EQ(rt_loaded_modules[0].module, &mod_jo);
    EXPECT_EQ(rt_loaded_modules[1].module, &mod_story1);
    EXPECT_EQ(rt_loaded_modules[2].module, &mod_story3);  // still the newest
    EXPECT_EQ(rt_module_find_base("STORY3.COM", &base), 1);
    EXPECT_EQ(base, 0x1000);
    rt_module_remove(0x4444);  // no such row: nothing happens
    EXPECT_EQ(rt_loaded_count, 3);
}

// Names are compared with case here, unlike file names given to rt_note_opened_file. The size
// change goes by base, so of two rows for one program only that at 3000h gets the new size.
TEST_F(RegistryTest, FindBaseSearchesNewestFirstAndMatchesCase) {
    rt_module_add(&mod_jo, 0x1000, 0x100);
    rt_module_add(&mod_jo, 0x3000, 0x100);
    uint16_t base = 0;
    ASSERT_EQ(rt_module_find_base("JO.EXE", &base), 1);
    EXPECT_EQ(base, 0x3000);
    EXPECT_EQ(rt_module_find_base("jo.exe", &base), 0);
    rt_module_set_size(0x3000, 0x40);
    EXPECT_EQ(rt_loaded_modules[1].paragraphs, 0x40);
    EXPECT_EQ(rt_loaded_modules[0].paragraphs, 0x100);
}

// One opening gives each program of that file its own number: 1 and 2 first, then 3 and 4. The
// unlisted file in between uses up none, and the second opening reuses both slots, so slot 2 stays
// empty.
TEST_F(RegistryTest, OpeningASharedFileNameGivesTheEnglishProgramTheHigherSequence) {
    rt_registry_set_code_files(files_opened);
    rt_note_opened_file("op.CoM");
    EXPECT_EQ(rt_open_sequence(&mod_op), 1u);
    EXPECT_EQ(rt_open_sequence(&mod_en_op), 2u);
    rt_note_opened_file("GAMEDATA.CFG");  // not a code file
    rt_note_opened_file("OP.COM");
    EXPECT_EQ(rt_open_sequence(&mod_op), 3u);
    EXPECT_EQ(rt_open_sequence(&mod_en_op), 4u);
    EXPECT_EQ(rt_opened_counter, 4u);
    EXPECT_EQ(rt_open_sequence(&mod_jo), 0u);
    EXPECT_EQ(rt_opened_modules[2].module, nullptr);
}

// The chapter is the number in the name of the story program with the highest open sequence, and 0
// before any was opened. Opening STORY3.COM again moves it back ahead of STORY1.COM, and the
// folder in "en/STORY10.COM" does not disturb the 10.
TEST_F(RegistryTest, StoryChapterIsTheStoryOverlayOpenedLast) {
    rt_registry_set_code_files(files_opened);
    EXPECT_EQ(rt_story_chapter(), 0);
    rt_note_opened_file("JO.EXE");
    EXPECT_EQ(rt_story_chapter(), 0);
    rt_note_opened_file("STORY3.COM");
    rt_note_opened_file("STORY1.COM");
    EXPECT_EQ(rt_story_chapter(), 1);
    rt_note_opened_file("STORY3.COM");
    EXPECT_EQ(rt_story_chapter(), 3);
    rt_note_opened_file("story10.com");
    EXPECT_EQ(rt_story_chapter(), 10);
}

TEST_F(RegistryTest, AFullOpenedTableTakesNoFurtherProgram) {
    // One program more than the table holds, and one file row more for the null end. The arrays
    // are static because the opened table keeps pointers to the descriptors, and TearDown empties
    // it only after the locals of the test are gone.
    static ModuleDescriptor mods[RT_MAX_OPENED + 1];
    static CodeFile files[RT_MAX_OPENED + 2];
    static char names[RT_MAX_OPENED + 1][16];
    for (int i = 0; i <= RT_MAX_OPENED; i++) {
        snprintf(names[i], sizeof names[i], "F%d.COM", i);
        mods[i] = {names[i], 0, 0, 0, entries_ab};
        files[i] = {&mods[i], names[i], 0};
    }
    files[RT_MAX_OPENED + 1] = {nullptr, nullptr, 0};
    rt_registry_set_code_files(files);
    // The last of these openings finds no slot. It must not advance the counter either, or the
    // reopening below would get a number one higher.
    for (int i = 0; i <= RT_MAX_OPENED; i++) rt_note_opened_file(names[i]);
    EXPECT_EQ(rt_open_sequence(&mods[RT_MAX_OPENED - 1]), (uint32_t)RT_MAX_OPENED);
    EXPECT_EQ(rt_open_sequence(&mods[RT_MAX_OPENED]), 0u);
    EXPECT_EQ(rt_opened_counter, (uint32_t)RT_MAX_OPENED);
    rt_note_opened_file(names[0]);  // a program with a slot still moves up
    EXPECT_EQ(rt_open_sequence(&mods[0]), (uint32_t)RT_MAX_OPENED + 1);
}

// ---------------------------------------------------------------------------
// Save and restore of the opened modules.

struct OpenedStateTest : RegistryTest {
    // The base set-up comes first because it clears both lists; called last, it would undo the two
    // installed here.
    void SetUp() override {
        RegistryTest::SetUp();
        use({&mod_op, &mod_story1, &mod_story3, &mod_jo, &mod_en_op, &mod_en_story10});
        rt_registry_set_code_files(files_opened);
    }
    // A zeroed stream is in saving mode and allocates its own buffer, which belongs to the caller
    // afterwards: it is copied, then released with free.
    std::vector<uint8_t> save() {
        StateStream s = {};
        rt_save_opened_modules(&s);
        std::vector<uint8_t> bytes(s.data, s.data + s.length);
        free(s.data);
        return bytes;
    }
    // Loads bytes; returns the stream for its error and position.
    StateStream load(std::vector<uint8_t>& bytes) {
        StateStream s = {};
        s.loading = 1;
        // The stream borrows the caller's bytes, so they must not be freed here and have to
        // outlive the returned stream.
        s.data = bytes.data();
        s.length = s.capacity = bytes.size();
        rt_save_opened_modules(&s);
        return s;
    }
    // Low byte first, whatever the machine: 3 becomes 03 00 00 00.
    static void put32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
    }
    // Builds one slot: the name in a field filled up with zeros, then the sequence. The length is
    // given separately so that a name can fill the whole field and leave no final zero; it must
    // not exceed RT_OPENED_NAME_SIZE.
    static void put_slot(std::vector<uint8_t>& b, const char* name, size_t len, uint32_t seq) {
        uint8_t field[RT_OPENED_NAME_SIZE] = {};
        memcpy(field, name, len);
        b.insert(b.end(), field, field + sizeof field);
        put32(b, seq);
    }
    // Leaves four slots and the counter at 5: STORY3.COM takes 1, JO.EXE 2, the two programs of
    // OP.COM 3 and 4, and the second opening raises STORY3.COM to 5 while it keeps slot 0.
    void open_some() {
        rt_note_opened_file("STORY3.COM");
        rt_note_opened_file("JO.EXE");
        rt_note_opened_file("OP.COM");
        rt_note_opened_file("STORY3.COM");
    }
};

TEST_F(OpenedStateTest, RoundTripRestoresOrderSequencesAndCounter) {
    open_some();
    std::vector<uint8_t> bytes = save();
    // count, counter, then 36 bytes per slot.
    ASSERT_EQ(bytes.size(), 8u + 4 * 36);
    // These are the low bytes of the count and the counter. They differ because one program was
    // opened twice.
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[4], 5);
    EXPECT_STREQ((const char*)&bytes[8], "STORY3.COM");
    rt_registry_reset();
    rt_note_opened_file("STORY1.COM");  // to be replaced by the load
    StateStream s = load(bytes);
    EXPECT_EQ(s.error, 0u);
    EXPECT_EQ(s.position, s.length);
    EXPECT_EQ(rt_opened_modules[0].module, &mod_story3);
    EXPECT_EQ(rt_opened_modules[1].module, &mod_jo);
    EXPECT_EQ(rt_opened_modules[2].module, &mod_op);
    EXPECT_EQ(rt_opened_modules[3].module, &mod_en_op);
    EXPECT_EQ(rt_opened_modules[4].module, nullptr);
    EXPECT_EQ(rt_open_sequence(&mod_story3), 5u);
    EXPECT_EQ(rt_open_sequence(&mod_en_op), 4u);
    EXPECT_EQ(rt_open_sequence(&mod_story1), 0u);
    EXPECT_EQ(rt_opened_counter, 5u);
    EXPECT_EQ(rt_story_chapter(), 3);
    // Saving what was loaded gives the same bytes again, so nothing of the table was lost or
    // reordered on the way.
    EXPECT_EQ(save(), bytes);
}

// The bad slot stands between two good ones. The one ahead of it is kept, the one behind it is
// dropped, and the load still counts as successful.
TEST_F(OpenedStateTest, UnknownOrUnterminatedNameEndsTheListThere) {
    struct Case {
        const char* what;
        const char* name;
        size_t len;
    } cases[] = {
        {"name of no program", "NOSUCH.COM", 10},
        {"field without its zero", "JO.EXEJO.EXEJO.EXEJO.EXEJO.EXEJO", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt_registry_reset();
        std::vector<uint8_t> b;
        put32(b, 3);
        put32(b, 9);
        put_slot(b, "JO.EXE", 6, 7);
        put_slot(b, c.name, c.len, 8);
        put_slot(b, "OP.COM", 6, 9);
        StateStream s = load(b);
        EXPECT_EQ(s.error, 0u);
        // The dropped slots are read all the same, so whatever follows in a stream would start at
        // the right place.
        EXPECT_EQ(s.position, s.length);
        EXPECT_EQ(rt_opened_modules[0].module, &mod_jo);
        EXPECT_EQ(rt_opened_modules[1].module, nullptr);
        EXPECT_EQ(rt_opened_modules[2].module, nullptr);  // behind the end: not kept
        EXPECT_EQ(rt_open_sequence(&mod_op), 0u);
        // The counter is taken as saved, although the slot with sequence 9 was dropped; later
        // openings thus still number above every saved one.
        EXPECT_EQ(rt_opened_counter, 9u);
    }
}

// A refused load must change nothing, so the table is filled first and looked at afterwards. The
// 257 slots are all present, which leaves the count as the only reason to refuse; in the last case
// 8 + 3 * 36 = 116 bytes are needed and 80 are there.
TEST_F(OpenedStateTest, BadCountOrShortPayloadIsRefusedAndKeepsTheTable) {
    struct Case {
        const char* what;
        uint32_t count;
        int slots;
    } cases[] = {
        {"count over 256", 257, 257},
        {"count far over 256", 0xFFFFFFFF, 1},
        {"payload one slot short", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt_registry_reset();
        open_some();
        std::vector<uint8_t> b;
        put32(b, c.count);
        put32(b, 1000);
        for (int i = 0; i < c.slots; i++) put_slot(b, "STORY1.COM", 10, 1);
        std::string err;
        StateStream s;
        err = kt_stderr_of([&] { s = load(b); });
        EXPECT_EQ(s.error, 1u);
        EXPECT_EQ(rt_opened_modules[0].module, &mod_story3);
        EXPECT_EQ(rt_opened_modules[3].module, &mod_en_op);
        EXPECT_EQ(rt_opened_counter, 5u);
        EXPECT_EQ(rt_open_sequence(&mod_story1), 0u);
        // Only the two cases over the limit are held to this message; the short payload is checked
        // by the error flag and the kept table.
        if (c.count > 256) {
            EXPECT_NE(err.find("at most 256: refused"), std::string::npos) << err;
        }
    }
}

// ---------------------------------------------------------------------------
// Fingerprint and language.

static uint64_t fold(uint64_t h, uint16_t v) { return (h ^ v) * 0x100000001b3ull; }

TEST_F(RegistryTest, FingerprintWithNothingLoadedFoldsOnlyTheLoadSegment) {
    cpu->load_seg = 0x1234;
    EXPECT_EQ(rt_module_fingerprint(cpu), fold(0xcbf29ce484222325ull, 0x1234));
}

// The expected value is built by hand: name, base and size of each row from the oldest, then name
// and load segment of the running program. JO.EXE therefore goes in twice, once as a row and once
// as the program that runs.
TEST_F(RegistryTest, FingerprintCoversRowsInOrderAndTheRunningProgram) {
    rt_module_add(&mod_op, 0x0863, 0x1000);
    rt_module_add(&mod_jo, 0x2000, 0x0700);
    cpu->module = &mod_jo;
    cpu->load_seg = 0x2000;
    uint64_t h = rt_fnv1a("OP.COM", 6);
    h = fold(fold(h, 0x0863), 0x1000);
    h = rt_fnv1a_update(h, "JO.EXE", 6);
    h = fold(fold(h, 0x2000), 0x0700);
    h = rt_fnv1a_update(h, "JO.EXE", 6);
    EXPECT_EQ(rt_module_fingerprint(cpu), fold(h, 0x2000));
    // A changed size alone has to give another fingerprint.
    rt_module_set_size(0x2000, 0x0600);
    EXPECT_NE(rt_module_fingerprint(cpu), fold(h, 0x2000));
}

TEST_F(RegistryTest, LanguageFolderFollowsTheBuild) {
    EXPECT_STREQ(rt_language_dir(), "ja");
    // The folder is worked out at each call, so the flag takes effect without a reset.
    rt_english_build = 1;
    EXPECT_STREQ(rt_language_dir(), "en");
}

}  // namespace registry_test
