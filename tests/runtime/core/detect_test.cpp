/*
 * Checks how rt_detect_version recognises the installed game build by the hashes of its code
 * files, and what follows from that: the active module list, the language folder and the code
 * hashes of module entries. A test registers a table of code files and a module list, puts file
 * contents into kt_game_files, runs detection with stderr captured, then compares log and registry
 * state. Both tables must be set before detection runs, and its result stays in global state, so
 * repeated runs in one process need a reset between them. Cases that must end fatally run in a
 * child process.
 */
#include <string.h>

#include "tests/runtime/core/registry_kit.h"
#include "tests/support/kt_nasm.h"

namespace detect_test {

static void fn_x(CpuState* cpu) { cpu->ax = 1; }

// A small game of four code files in two builds. File contents are synthetic;
// the table carries their hashes as the real table carries the game's.
static std::vector<uint8_t> bytes_of(const char* text) {
    // The terminating zero is not copied. The fatal test depends on this: it expects the file made
    // from "patched" to hash like rt_fnv1a("patched", 7), seven bytes and no more.
    return std::vector<uint8_t>(text, text + strlen(text));
}
static const std::vector<uint8_t> ja_boot = bytes_of("japanese launcher");
static const std::vector<uint8_t> en_boot = bytes_of("english launcher");
static const std::vector<uint8_t> ja_jo = bytes_of("japanese main program");
static const std::vector<uint8_t> en_jo = bytes_of("english main program");
static const std::vector<uint8_t> grpgdc = bytes_of("graphics driver, both builds");

static uint64_t hash_of(const std::vector<uint8_t>& b) { return rt_fnv1a(b.data(), b.size()); }

// Columns are segment, offset, function, code hash and code length. The row with a null function
// ends the list, so each entry table needs one.
static const ModuleEntry one_entry[] = {{0, 0, fn_x, 1, 1}, {0, 0, nullptr, 0, 0}};
static const ModuleDescriptor d_boot = {"BOOT.COM", 0x100, 1, 0xFFFFFFFF, one_entry};
static const ModuleDescriptor d_grpgdc = {"GRPGDC.COM", 0, 2, 0xFFFFFFFF, one_entry};
static const ModuleDescriptor d_jo = {"JO.EXE", 0, 3, 0xFFFFFFFF, one_entry};
// The English descriptors carry the same signature numbers as their Japanese counterparts (1 for
// BOOT.COM, 3 for JO.EXE). In these tests only the file hash separates the builds; the "en/" in
// the name shows which descriptor was chosen.
static const ModuleDescriptor d_en_boot = {"en/BOOT.COM", 0x100, 1, 0xFFFFFFFF, one_entry};
static const ModuleDescriptor d_en_jo = {"en/JO.EXE", 0, 3, 0xFFFFFFFF, one_entry};
// Has no row in the code file table, so there is no file to check it against. Detection keeps such
// a module active whichever build is found.
static const ModuleDescriptor d_no_row = {"BIOS-LIKE", 0, 4, 0, one_entry};

struct DetectTest : RegistryTest {
    CodeFile files[6] = {};
    void SetUp() override {
        RegistryTest::SetUp();
        // BOOT.COM and JO.EXE each have two rows, one per build, while GRPGDC.COM has a single row
        // because both builds share it. The row with null pointers ends the table.
        files[0] = {&d_boot, "BOOT.COM", hash_of(ja_boot)};
        files[1] = {&d_grpgdc, "GRPGDC.COM", hash_of(grpgdc)};
        files[2] = {&d_jo, "JO.EXE", hash_of(ja_jo)};
        files[3] = {&d_en_boot, "BOOT.COM", hash_of(en_boot)};
        files[4] = {&d_en_jo, "JO.EXE", hash_of(en_jo)};
        files[5] = {nullptr, nullptr, 0};
        rt_registry_set_code_files(files);
        // The module order differs from the table order on purpose of the checks below: the active
        // list must follow this one. For the English game that gives GRPGDC.COM, BIOS-LIKE,
        // en/BOOT.COM, en/JO.EXE, with BIOS-LIKE ahead of en/BOOT.COM.
        use({&d_boot, &d_grpgdc, &d_jo, &d_no_row, &d_en_boot, &d_en_jo});
    }
    // Walks the active list up to its null end and returns names, so that a failed comparison
    // prints readable text instead of pointers.
    std::vector<std::string> active() {
        std::vector<std::string> names;
        for (int i = 0; rt_active_modules[i]; i++) names.push_back(rt_active_modules[i]->name);
        return names;
    }
};

// A module is active if its row matches or if it has no row. A missing file drops its module
// without an error, a file name in lower case still matches, and one English file among Japanese
// ones is enough for the game to count as English.
TEST_F(DetectTest, BuildsTheActiveListOfTheMatchingBuild) {
    typedef std::vector<std::string> Names;
    struct Case {
        const char* what;
        std::vector<KtFakeGameFile> game;
        Names active;
        const char* log;
    } cases[] = {
        {"Japanese game",
         {{"boot.com", ja_boot}, {"GRPGDC.COM", grpgdc}, {"JO.EXE", ja_jo}},
         {"BOOT.COM", "GRPGDC.COM", "JO.EXE", "BIOS-LIKE"},
         "[rt] game version: Japanese (4 modules)\n"},
        {"English game",
         {{"BOOT.COM", en_boot}, {"GRPGDC.COM", grpgdc}, {"JO.EXE", en_jo}},
         {"GRPGDC.COM", "BIOS-LIKE", "en/BOOT.COM", "en/JO.EXE"},
         "[rt] game version: English (Lanternfall v1.0.3) (4 modules)\n"},
        {"without GRPGDC.COM",
         {{"BOOT.COM", ja_boot}, {"JO.EXE", ja_jo}},
         {"BOOT.COM", "JO.EXE", "BIOS-LIKE"},
         "[rt] game version: Japanese (3 modules)\n"},
        {"English main program among Japanese files",
         {{"BOOT.COM", ja_boot}, {"GRPGDC.COM", grpgdc}, {"JO.EXE", en_jo}},
         {"BOOT.COM", "GRPGDC.COM", "BIOS-LIKE", "en/JO.EXE"},
         "[rt] game version: English (Lanternfall v1.0.3) (4 modules)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's result. The tables set in SetUp have to survive this call,
        // since they are not registered again; the fakes are cleared so that kt_game_reads holds
        // the reads of this case alone.
        rt_registry_reset();
        kt_core_fakes_clear();
        kt_game_files = c.game;
        std::string err = kt_stderr_of([] { rt_detect_version(); });
        EXPECT_EQ(err, c.log);
        EXPECT_EQ(rt_active_built, 1);
        EXPECT_EQ(active(), c.active);
        EXPECT_EQ(rt_module_list(), (const ModuleDescriptor* const*)rt_active_modules);
        // The expected folder is derived from the expected log line: "en" if it contains
        // "English", otherwise "ja".
        EXPECT_STREQ(rt_language_dir(), strstr(c.log, "English") ? "en" : "ja");
        // Every row is read once, from the game data, in table order.
        EXPECT_EQ(kt_game_reads, (Names{"BOOT.COM", "GRPGDC.COM", "JO.EXE", "BOOT.COM", "JO.EXE"}));
    }
}

TEST_F(DetectTest, UnknownCodeFileIsFatalWithItsHash) {
    // Five bytes longer than 1 MB. The expected hash below covers the first 0x100000 bytes only,
    // so the test also pins down that the content is cut there before hashing.
    std::vector<uint8_t> big(0x100000 + 5, 0x5A);
    // An empty message is filled in after the table, where the hash can be computed. The empty
    // file needs no computing: FNV-1a over no bytes leaves its 64-bit starting value,
    // cbf29ce484222325.
    struct Case {
        const char* what;
        std::vector<KtFakeGameFile> game;
        std::string message;
    } cases[] = {
        {"modified main program",
         {{"BOOT.COM", ja_boot}, {"JO.EXE", bytes_of("patched")}},
         ""},
        {"empty file", {{"GRPGDC.COM", {}}}, "GRPGDC.COM: unknown version of this code file (hash cbf29ce484222325)"},
        {"file over 1 MB", {{"GRPGDC.COM", big}}, ""},
        {"first bad row is the one reported",
         {{"BOOT.COM", bytes_of("bad")}, {"JO.EXE", bytes_of("also bad")}},
         "BOOT.COM: unknown version"},
    };
    char text[128];
    snprintf(text, sizeof text, "JO.EXE: unknown version of this code file (hash %016llx)",
             (unsigned long long)rt_fnv1a("patched", 7));
    cases[0].message = text;
    snprintf(text, sizeof text, "GRPGDC.COM: unknown version of this code file (hash %016llx)",
             (unsigned long long)rt_fnv1a(big.data(), 0x100000));
    cases[2].message = text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt_game_files = c.game;
        // The fatal path ends the process with exit code 3, so each case gets its own child. That
        // also keeps registry state from passing between cases, which is why this loop has no
        // reset.
        KtChild r = kt_run_child([] { rt_detect_version(); });
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_NE(r.err.find("rt fatal: /games/kesto/" + c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(". Supported: the Japanese original and the English translation by "
                             "Lanternfall (v1.0.3)\n"),
                  std::string::npos)
            << r.err;
        // Two files are bad in the last case. Exactly one fatal line shows that detection stops at
        // the first bad row in table order and does not go on to JO.EXE.
        EXPECT_EQ(kt_count(r.err, "rt fatal:"), 1u);
    }
}

// A mismatch becomes an error only when no row of that file name matches. The two modules counted
// in the log are en/BOOT.COM and BIOS-LIKE, as the other files are absent.
TEST_F(DetectTest, AFileOfTheOtherBuildUnderTheSameNameIsNoError) {
    // The Japanese row of BOOT.COM does not match, the English one does.
    kt_game_files = {{"BOOT.COM", en_boot}};
    std::string err = kt_stderr_of([] { rt_detect_version(); });
    EXPECT_EQ(err, "[rt] game version: English (Lanternfall v1.0.3) (2 modules)\n");
}

TEST_F(DetectTest, EmptyTableDoesNothing) {
    static const CodeFile none[] = {{nullptr, nullptr, 0}};
    rt_registry_set_code_files(none);
    std::string err = kt_stderr_of([] { rt_detect_version(); });
    EXPECT_EQ(err, "");
    EXPECT_EQ(rt_active_built, 0);
    EXPECT_TRUE(kt_game_reads.empty());
}

TEST_F(DetectTest, ActiveListStopsAt256) {
    static ModuleDescriptor many[300];
    static const ModuleDescriptor* list300[301];
    for (int i = 0; i < 300; i++) {
        // None of these modules has a row in the code file table, so all 300 qualify and only the
        // limit can shorten the list.
        many[i] = {"M", 0, 0, 0, one_entry};
        list300[i] = &many[i];
    }
    list300[300] = nullptr;
    rt_registry_set_modules(list300);
    kt_stderr_of([] { rt_detect_version(); });
    int n = 0;
    while (rt_active_modules[n]) n++;
    // The list holds 256 modules and still ends in a null pointer, which the counting loop needs
    // in order to stop. The kept ones are the first 256 in module order, many[0] to many[255].
    EXPECT_EQ(n, 256);
    EXPECT_EQ(rt_active_modules[255], &many[255]);
}

// ---------------------------------------------------------------------------
// Entry code hashes taken from the verified file.

static void fn_0100(CpuState* cpu) {}
// The bodies are empty because these tests look only at entry hashes and never call the functions.
static void fn_0103(CpuState* cpu) {}
static void fn_0110(CpuState* cpu) {}
static void fn_s1(CpuState* cpu) {}

// An entry's place in the image is its offset minus the module's 100h. For the 18-byte file used
// below, 0110h becomes byte 16, and 16 + 8 = 24 passes the end; 00FFh becomes -1. Those are the
// two entries the log counts as outside.
static const ModuleEntry com_entries[] = {
    {0, 0x0100, fn_0100, RT_CODE_HASH_FROM_FILE, 3},
    {0, 0x0103, fn_0103, 0x1234567812345678ull, 8},  // stated: kept as it is
    {0, 0x0110, fn_0110, RT_CODE_HASH_FROM_FILE, 8},  // runs past the end of the file
    {0, 0x00FF, fn_0110, RT_CODE_HASH_FROM_FILE, 1},  // before the image
    {0, 0, nullptr, 0, 0},
};
static const ModuleDescriptor d_com = {"TEST.COM", 0x100, 9, 0xFFFFFFFF, com_entries};

// Segment and offset combine as segment * 16 + offset, so 1:0001 is image byte 17. Both entries
// end well inside the 40-byte image.
static const ModuleEntry exe_entries[] = {
    {0, 0x0002, fn_0100, RT_CODE_HASH_FROM_FILE, 2},
    {1, 0x0001, fn_s1, RT_CODE_HASH_FROM_FILE, 4},  // second segment: image byte 11h
    {0, 0, nullptr, 0, 0},
};
static const ModuleDescriptor d_exe = {"TEST.EXE", 0, 10, 0xFFFFFFFF, exe_entries};

TEST_F(DetectTest, EntryHashesLeftToTheFileAreTakenFromTheVerifiedFile) {
    // COM: the image is the file; entry offsets count from 0100h.
    std::vector<uint8_t> com = {0xE9, 0x10, 0x00, 0xB4, 0x4C, 0xCD, 0x21, 0x90, 0x90, 0x90,
                                0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xC3, 0xC3};
    // MZ: 32-byte header (2 paragraphs), a 40-byte image; the header's page
    // fields give the image length (1 page, 72 bytes in it).
    std::vector<uint8_t> exe(32 + 40 + 8, 0);  // 8 bytes of overlay data behind
    exe[0] = 'M';
    exe[1] = 'Z';
    exe[2] = 72;
    exe[4] = 1;
    exe[8] = 2;
    // Image byte i holds 10h + i, so each position has its own value and a hash taken at a wrong
    // offset cannot match by chance. Entry 0 covers 12h 13h, entry 1 covers 21h to 24h.
    for (int i = 0; i < 40; i++) exe[32 + i] = (uint8_t)(0x10 + i);
    static CodeFile table[3];
    table[0] = {&d_com, "TEST.COM", hash_of(com)};
    table[1] = {&d_exe, "TEST.EXE", hash_of(exe)};
    table[2] = {nullptr, nullptr, 0};
    rt_registry_set_code_files(table);
    // Reversed against the code file table. The first argument of rt_entry_code_hash is the place
    // in this list, so d_exe is 0 and d_com is 1; mixing up the two orders would show here.
    use({&d_exe, &d_com});
    kt_game_files = {{"TEST.COM", com}, {"TEST.EXE", exe}};
    // Before detection nothing is taken: the entry is not searchable by code.
    EXPECT_EQ(rt_entry_code_hash(1, &d_com, 0), 0u);
    std::string err = kt_stderr_of([] { rt_detect_version(); });
    EXPECT_NE(err.find("[rt] TEST.COM: 2 entries lie outside the code file and are not found by "
                       "their code\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(rt_entry_code_hash(1, &d_com, 0), rt_fnv1a(com.data(), 3));
    EXPECT_EQ(rt_entry_code_hash(1, &d_com, 1), 0x1234567812345678ull);
    EXPECT_EQ(rt_entry_code_hash(1, &d_com, 2), 0u);
    EXPECT_EQ(rt_entry_code_hash(1, &d_com, 3), 0u);
    EXPECT_EQ(rt_entry_code_hash(0, &d_exe, 0), rt_fnv1a(&exe[32 + 2], 2));
    EXPECT_EQ(rt_entry_code_hash(0, &d_exe, 1), rt_fnv1a(&exe[32 + 0x11], 4));
}

// The unpacked image is 16 + 4 = 20 bytes long. The entry at 0010h with length 4 ends exactly at
// 20 and still counts; the one at 0011h would end at 21 and gets no hash.
static const ModuleEntry packed_entries[] = {
    {0, 0x0000, fn_0100, RT_CODE_HASH_FROM_FILE, 2},
    {0, 0x0010, fn_0103, RT_CODE_HASH_FROM_FILE, 4},
    {0, 0x0011, fn_0110, RT_CODE_HASH_FROM_FILE, 4},  // one past the unpacked end
    {0, 0, nullptr, 0, 0},
};
static const ModuleDescriptor d_packed = {"PACKED.COM", 0, 11, 0xFFFFFFFF, packed_entries};

TEST_F(DetectTest, EntryHashesOfAPackedFileComeFromItsUnpackedImage) {
    // "LZ" 1Ah, two words, then flags 1Eh: a copy of 16 zero bytes from the
    // ring, four literals B8 34 12 CB, and a copy whose second byte is cut off
    // by the end of the file (dropped).
    std::vector<uint8_t> file = {'L', 'Z',  0x1A, 0x14, 0x00, 0x00, 0x00, 0x1E,
                                 0x00, 0x0D, 0xB8, 0x34, 0x12, 0xCB, 0x07};
    static CodeFile table[2];
    // The row is checked against the hash of the packed file as it is stored, while the entry
    // hashes come from the unpacked bytes.
    table[0] = {&d_packed, "PACKED.COM", hash_of(file)};
    table[1] = {nullptr, nullptr, 0};
    rt_registry_set_code_files(table);
    use({&d_packed});
    kt_game_files = {{"PACKED.COM", file}};
    std::string err = kt_stderr_of([] { rt_detect_version(); });
    EXPECT_NE(err.find("PACKED.COM: 1 entries lie outside"), std::string::npos) << err;
    const uint8_t zeros[2] = {0, 0}, code[4] = {0xB8, 0x34, 0x12, 0xCB};
    EXPECT_EQ(rt_entry_code_hash(0, &d_packed, 0), rt_fnv1a(zeros, 2));
    EXPECT_EQ(rt_entry_code_hash(0, &d_packed, 1), rt_fnv1a(code, 4));
    EXPECT_EQ(rt_entry_code_hash(0, &d_packed, 2), 0u);
}

TEST_F(DetectTest, NoHashIsTakenFromAFileThatDoesNotMatch) {
    std::vector<uint8_t> com = {0xC3, 0xC3, 0xC3, 0xC3};
    static CodeFile table[3];
    table[0] = {&d_com, "TEST.COM", hash_of(com)};
    table[1] = {&d_en_boot, "TEST.COM", 0x42};  // the other build's row of the same file
    table[2] = {nullptr, nullptr, 0};
    rt_registry_set_code_files(table);
    use({&d_com, &d_en_boot});
    kt_game_files = {{"TEST.COM", com}};
    kt_stderr_of([] { rt_detect_version(); });
    // Both modules name TEST.COM, but only the row with the right hash makes its module active.
    // The entry hash checked below is that of the matching module, over the first three bytes of
    // the file.
    ASSERT_EQ(rt_active_modules[0], &d_com);
    EXPECT_EQ(rt_active_modules[1], nullptr);
    EXPECT_EQ(rt_entry_code_hash(0, &d_com, 0), rt_fnv1a(com.data(), 3));
}

// An overlay that the game reads into memory and whose header words it
// rewrites: after detection it is found by the code at its entry, with the
// hash taken from the verified file.
static void ovly_0014(CpuState* cpu) {  // MOV AX,1234h; RETF
    cpu->cycles += 2;
    cpu->ax = 0x1234;
    rt_retf(cpu, 0);
}
// The four bytes hashed are the whole routine: three for MOV AX,1234h and one for RETF. They start
// at 14h, clear of the two header words.
static const ModuleEntry ovly_entries[] = {
    {0, 0x0014, ovly_0014, RT_CODE_HASH_FROM_FILE, 4},
    {0, 0, nullptr, 0, 0},
};

TEST_F(DetectTest, OverlayWithRewrittenHeaderIsFoundByTheCodeHashOfItsFile) {
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(kt_nasm("bits 16\n"
                        "org 0\n"
                        "main_entry: dw 0\n"
                        "event_entry: dw 0\n"
                        "times 0x14-($-$$) db 0x5A\n"
                        "routine: mov ax, 0x1234\n"
                        "         retf\n"
                        "times 0x40-($-$$) db 0xA5\n",
                        &file, &error))
        << error;
    ASSERT_EQ(file.size(), 0x40u);
    // The signature is computed from the assembled file, so an unchanged copy in memory matches
    // it. The entry hash is left to detection.
    ModuleDescriptor ovly = {"OVLY.COM", 0, rt_signature_of(file.data(), 0xFFFFFFFF), 0xFFFFFFFF,
                             ovly_entries};
    CodeFile table[] = {{&ovly, "OVLY.COM", hash_of(file)}, {nullptr, nullptr, 0}};
    rt_registry_set_code_files(table);
    use({&ovly});
    kt_game_files = {{"OVLY.COM", file}};
    // The game reads the file to 4000:0000 and sets its main entry word.
    kt_poke_bytes(*cpu, kt_lin(0x4000, 0), file);
    // Changing the first word breaks the signature for segment 4000h but leaves the code at 14h as
    // it was, so the code hash is the only way left to find the module.
    kt_poke16(*cpu, kt_lin(0x4000, 0), 0x0C4B);
    cpu->cs = cpu->ss = 0x1000;
    cpu->sp = 0xFF00;
    const ModuleDescriptor* m;
    uint16_t base;
    // Before detection the entry's hash is not known: not found by code.
    std::string err = kt_stderr_of([&] { rt_resolve(cpu, 0x4000, 0x0014, &m, &base); });
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(err.find("matches no module"), std::string::npos) << err;
    kt_stderr_of([] { rt_detect_version(); });
    // The second call must find the module again without logging again. SP ends at FF00h because
    // RETF takes off the four-byte return address that the call pushed.
    err = kt_stderr_of([&] {
        rt_far_call_checked(cpu, 0x4000, 0x0014, 0x0222);
        rt_far_call_checked(cpu, 0x4000, 0x0014, 0x0222);
    });
    EXPECT_EQ(err, "[rt] OVLY.COM at 4000 found by its code (signature changed)\n");
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_EQ(cpu->sp, 0xFF00);
    // Unchanged header: found by its signature, no log line.
    kt_poke_bytes(*cpu, kt_lin(0x5000, 0), file);
    err = kt_stderr_of([&] { rt_far_call_checked(cpu, 0x5000, 0x0014, 0x0222); });
    EXPECT_EQ(err, "");
}

}  // namespace detect_test
