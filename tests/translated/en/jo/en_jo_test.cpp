// The English main program: its descriptor over the Japanese table, build
// detection choosing it by the user's file, and what its build record
// moves: the overlay area's read limit of 47D0h against the Japanese 47E0h,
// for plain and packed files; a twin of neither name ends with the fatal
// message. The loads that their limits cut are logged once per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "runtime/host/slots.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "translated/en/jo/en_jo.h"
#include "translated/programs/programs.h"

namespace en_jo_test {

namespace {

TEST(EnJoModule, DescriptorSharesTheJapaneseTable) {
    kt_expect_module(&en_jo_module, "en/JO.EXE", 0, 0x9c8167b456edbaeaull, 0xFFFFFFFFu,
                     KT_ENTRY_EN_ROWS(JO_ENTRIES, jo));
    EXPECT_EQ(en_jo_module.entries, jo_module.entries);
    EXPECT_EQ(en_jo_module.signature, jo_module.signature);
    int n = 0;
    for (const ModuleEntry* e = jo_entries; e->func; e++, n++) {
        EXPECT_EQ(rt_find_entry(&en_jo_module, 0, e->off), rt_find_entry(&jo_module, 0, e->off))
            << std::hex << e->off;
        EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
    }
    EXPECT_EQ(n, 404);
    EXPECT_EQ(RT_ENTRY_EN_COUNT(JO_ENTRIES), 404);
    // The en_ names are the shared functions.
    EXPECT_EQ(en_jo_0000, jo_0000);
    EXPECT_EQ(en_jo_main, jo_main);
    EXPECT_EQ(en_jo_load_enemy, jo_18eb);
    EXPECT_EQ(en_jo_load_vorada, jo_1baf);
    EXPECT_EQ(en_jo_enemy_service_dispatch, jo_45b0);
    EXPECT_EQ(jo_english_build.enemy_read_limit, 0x47D0);
    EXPECT_EQ(jo_japanese_build.enemy_read_limit, 0x47E0);
    EXPECT_EQ(jo_english_build.cleared_pose_x, 2);
    EXPECT_EQ(jo_japanese_build.cleared_pose_x, 4);
}

// The limits over a twin of either build.
struct EnJoLimits : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        put_world(true);
    }
    uint32_t area_at() const { return kt_lin((uint16_t)(L + JO_SEG_ENEMY_AREA), 0); }
    // Loads `file` with `fn` over the area prefilled with EEh; the bytes
    // that arrived.
    size_t load(TranslatedFn fn, const KtBytes& file) {
        put_game_file("KTAREA", file);
        put_game_file("VORADA.COM", file);
        put_name(0x3000, "KTAREA");
        memset(cpu->mem + area_at(), 0xEE, 0x4800);
        cpu->ds = data_seg();
        cpu->dx = 0x3000;
        // The stage overlay is started through its word 4 (0 in these files)
        // after the load.
        kt_jo_recorder_reset();
        kt_jo_answer(0, kt_jo_retf);
        EXPECT_TRUE(call(fn));
        size_t n = 0;
        while (n < 0x4800 && cpu->mem[area_at() + n] != 0xEE) n++;
        return n;
    }
    void expect_limit(uint16_t limit) {
        struct Loader {
            const char* what;
            TranslatedFn fn;
        } loaders[] = {{"stage overlay", jo_load_enemy}, {"visual-scene overlay", jo_load_vorada}};
        for (const Loader& l : loaders) {
            for (size_t size : {0x47CF, 0x47D0, 0x47D1, 0x47E0, 0x4800}) {
                SCOPED_TRACE(std::string(l.what) + " of " + std::to_string(size) + " bytes");
                // A file whose init word points at a far return, no byte EEh.
                KtBytes file = kt_pattern(size, (uint32_t)size);
                for (uint8_t& b : file)
                    if (b == 0xEE) b = 0x11;
                file[4] = 0x00;
                file[5] = 0x00;
                size_t want = size < limit ? size : limit;
                EXPECT_EQ(load(l.fn, file), want);
                EXPECT_EQ(0, memcmp(cpu->mem + area_at(), file.data(), want));
            }
            // Packed, unpacking to 4800h bytes: the unpacking suspended at
            // the limit, the file closed.
            SCOPED_TRACE(std::string(l.what) + ", packed");
            KtBytes data = kt_pattern(0x4800, 7);
            for (uint8_t& b : data)
                if (b == 0xEE) b = 0x11;
            data[4] = data[5] = 0;
            EXPECT_EQ(load(l.fn, kt_lzss_pack(data)), limit);
            EXPECT_EQ(0, memcmp(cpu->mem + area_at(), data.data(), limit));
            EXPECT_NE(var8(JO_LZSS_SUSPENDED), 0);
            EXPECT_EQ(cs16(JO_FILE_HANDLE), 0);
        }
    }
};
struct EnJoLimitsEnglish : EnJoLimits {
    EnJoLimitsEnglish() { program = &en_jo_module; }
};

TEST_F(EnJoLimits, JapaneseBuildReadsAtMost47E0h) {
    ASSERT_STREQ(twin->name, "JO.EXE");
    expect_limit(0x47E0);
}

TEST_F(EnJoLimitsEnglish, EnglishBuildReadsAtMost47D0h) {
    ASSERT_STREQ(twin->name, "en/JO.EXE");
    expect_limit(0x47D0);
}

TEST_F(EnJoLimits, TwinOfNeitherNameIsFatal) {
    static ModuleDescriptor other;
    other = *twin;
    other.name = "xx/JO.EXE";
    cpu->module = &other;
    put_name(0x3000, "KTAREA");
    put_game_file("KTAREA", kt_pattern(0x100, 1));
    cpu->dx = 0x3000;
    KtChild r = kt_run_child([&] { call(jo_load_enemy); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("the build record of JO.EXE asked under \"xx/JO.EXE\""), std::string::npos)
        << r.err;
}

// Build detection with the English file activates the English descriptor,
// its hashes come from that file, and a load by it into the overlay area
// stops at 47D0h.
TEST_F(EnJoLimits, DetectionActivatesTheEnglishProgram) {
    KtImage file = image;
    for (const ModuleEntry* e = jo_entries; e->func; e++) kt_image_put(file, e->off, kt_pattern(8, e->off));
    put_game_file("JO.EXE", file.file);
    kt_expect_hashes_from_file(&en_jo_module, "JO.EXE", file);
    // Both builds' rows: the English one matches the file.
    static CodeFile table[3];
    table[0] = CodeFile{&jo_module, "JO.EXE", 0x1234};
    table[1] = CodeFile{&en_jo_module, "JO.EXE", rt_fnv1a(file.file.data(), file.file.size())};
    table[2] = CodeFile{nullptr, nullptr, 0};
    rt_registry_set_code_files(table);
    rt_detect_version();
    bool ja_active = false, en_active = false;
    for (const ModuleDescriptor* const* m = rt_module_list(); *m; m++) {
        if (*m == &jo_module) ja_active = true;
        if (*m == &en_jo_module) en_active = true;
    }
    EXPECT_FALSE(ja_active);
    EXPECT_TRUE(en_active);
    EXPECT_TRUE(rt_english_build);
    cpu->module = &en_jo_module;
    KtBytes overlay = kt_pattern(0x47E0, 3);
    for (uint8_t& b : overlay)
        if (b == 0xEE) b = 0x11;
    overlay[4] = overlay[5] = 0;
    EXPECT_EQ(load(jo_load_vorada, overlay), 0x47D0u);
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

// The cut-load log: which file, how much was read, how long it is.
struct EnJoCutLog : EnJoLimits {
    std::string run(const std::function<void()>& body) {
        KtChild r = kt_run_child(body);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return r.err;
    }
    static int count(const std::string& s, const std::string& what) {
        int n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    }
    void expect_area_logs(bool english) {
        // Each line begins with the running program's file.
        const std::string program = english ? "en/JO.EXE: " : "JO.EXE: ";
        KtBytes overlay = kt_pattern(0x47E0, 5);
        overlay[4] = overlay[5] = 0;
        std::string err = run([&] {
            load(jo_load_enemy, overlay);
            load(jo_load_enemy, overlay);  // the same file again: no second line
        });
        EXPECT_EQ(count(err, program + "KTAREA was cut to its first 18384 bytes by the limit of the overlay "
                             "area; the file holds 18400 bytes"),
                  english ? 1 : 0)
            << err;
        EXPECT_EQ(count(err, "cut"), english ? 1 : 0) << err;
        // A driver of 5A31h bytes: cut in both builds.
        put_name(JO_NAME_GRPGDC, "KTDRV");
        put_game_file("KTDRV", kt_pattern(0x5A31, 9));
        kt_poke8(*cpu, 0x054D, 0);  // no EGC: the driver of JO_NAME_GRPGDC
        err = run([&] { call(jo_load_driver); });
        EXPECT_EQ(count(err, program + "KTDRV was cut to its first 23088 bytes by the limit of the driver area; "
                             "the file holds 23089 bytes"),
                  1)
            << err;
        // A palette file of 40h bytes: its 30h by design, nothing logged.
        put_name(0x3000, "KTPAL");
        put_game_file("KTPAL", kt_pattern(0x40, 4));
        err = run([&] {
            cpu->ds = data_seg();
            cpu->dx = 0x3000;
            call(jo_load_palette);
        });
        EXPECT_EQ(count(err, "cut"), 0) << err;
        // A packed map unpacking to 7900h bytes.
        KtBytes map = kt_pattern(0x7900, 6);
        put_name(0x3000, "KTMAP");
        put_game_file("KTMAP", kt_lzss_pack(map));
        err = run([&] {
            cpu->ds = data_seg();
            cpu->dx = 0x3000;
            call(jo_load_map);
        });
        EXPECT_EQ(count(err, program + "KTMAP was cut to its first 30724 bytes by the limit of the map area; the "
                             "packed file unpacks to 30976 bytes"),
                  1)
            << err;
    }
};
struct EnJoCutLogEnglish : EnJoCutLog {
    EnJoCutLogEnglish() { program = &en_jo_module; }
};

TEST_F(EnJoCutLog, JapaneseBuildLogsTheCutDriverAndMap) { expect_area_logs(false); }
TEST_F(EnJoCutLogEnglish, EnglishBuildLogsTheCutOverlayOnce) { expect_area_logs(true); }

}  // namespace

namespace {

// The polling keys each routine's description states, for the routines
// whose rows are filled; a key a run visits inside such a routine's range
// (up to the next entry) must be one of them.
struct StatedKeys {
    uint16_t routine;
    std::vector<uint16_t> keys;
};
const StatedKeys stated_keys[] = {
    // The main routine and its frames (each inner entry's range up to the
    // next entry).
    {0x0000, {}}, {0x0001, {}}, {0x0002, {}}, {0x0003, {}}, {0x0006, {}}, {0x0007, {}}, {0x0008, {}},
    {0x000B, {}}, {0x000D, {}}, {0x0017, {}}, {0x001A, {}}, {0x001F, {}}, {0x0022, {}}, {0x0027, {}},
    {0x002B, {}}, {0x0032, {}}, {0x0040, {}}, {0x0057, {}}, {0x0064, {}}, {0x006D, {}}, {0x0088, {}},
    {0x0099, {}},
    {0x00C8, {0x010D}},          // the frame loop
    {0x010F, {0x011D, 0x0136}},  // the game over's fading and text frames
    {0x013B, {}},
    {0x0140, {0x0140}},          // the wait for the song's end
    {0x0145, {}},                // the frames without the player
    {0x0169, {}},
    {0x018D, {}},                // jo_frame_wait
    {0x0190, {0x0194}},
    {0x08FE, {0x091C}},          // the decimal reader
    // The stage-clear path and the screen updates.
    {0x0197, {}}, {0x0210, {}},
    {0x0229, {0x0238}},          // the jump to the stage start
    {0x023B, {}}, {0x0253, {}}, {0x0276, {}}, {0x0286, {}}, {0x0296, {}},
    // The set-up, the gate and the random number.
    {0x0E10, {}}, {0x0E5B, {}}, {0x0E6C, {}}, {0x0E8C, {}},
    {0x0EC3, {0x0EE7, 0x0EF4, 0x0F01}},  // the mix, the count, the reduction
    {0x0F1B, {}},                        // jo_read_tiles
    {0x0F68, {}},                        // jo_load_file
    {0x0F85, {}},                        // the prompt, then the open again
    {0x0FD5, {0x1026}},                  // jo_disk_message: the wait for a button
    {0x1050, {0x1078, 0x10BA, 0x10BE}},  // jo_read_file: name copy, next letter, to the prompt
    {0x1145, {0x1195, 0x119E}},          // jo_read_body: the pieces without and with a limit
    {0x11A7, {}},                        // jo_close_file
    {0x11C5, {}},                        // jo_save_load_request
    {0x11DF, {}},                        // jo_read_word
    {0x11EC, {}},                        // jo_read_byte
    {0x125D, {0x1355, 0x1357}},          // jo_lzss_decode: the copy's bytes, the next item
    {0x1422, {0x14DF}},                  // jo_load_extended: the next piece
    {0x150B, {}},                        // jo_set_descriptor_base
    {0x1511, {}},                        // jo_fetch_extended
    {0x15A0, {0x15AA}},                  // jo_wait_vsync: the next sync
    {0x15AE, {}},                        // jo_get_vsync_counter
    {0x15B3, {}},                        // jo_reset_vsync_counter
    {0x15BB, {}},                        // jo_install_vsync
    {0x1629, {}},                        // jo_remove_vsync
    {0x164F, {}},                        // jo_vsync_handler
    {0x5150, {}},                        // the random service
    {0x5154, {0x5173}},                  // the pair service: a second range of 0
    {0x1680, {0x1753}},  // jo_load_slots: the sentinel check's failure jump
    {0x175A, {}},        // jo_load_map
    {0x17E4, {}},        // jo_load_driver
    {0x1811, {}},        // jo_load_palette
    {0x1842, {}},        // jo_load_story
    {0x18EB, {}},        // jo_load_enemy
    {0x1928, {}},        // jo_load_hud_sheet
    {0x1945, {0x1962}},  // jo_read_song: the name copy
    {0x197D, {}},        // jo_read_effects
    {0x198A, {}},        // jo_load_magload
    {0x19A6, {0x1A45}},  // the single picture's sentinel check
    {0x1A4C, {0x1A9F}},  // jo_decode_mag: per palette entry
    {0x1AA5, {0x1B17}},  // the buffered decode's sentinel check
    {0x1B54, {0x1BA0}},  // jo_load_guarded's sentinel check
    {0x1BAF, {}},        // jo_load_vorada
    // The input word, the demo record and the key buffer.
    {0x1BD0, {0x1BD5}},  // jo_wait_release: until the word is 0
    {0x1BDB, {0x1C02}},  // jo_read_input: the next pass
    {0x1C27, {}},        // jo_demo_record
    {0x1C9A, {0x1CB4}},  // jo_demo_play: the jump to jo_quit at the end mark
    {0x1CEA, {}},        // jo_read_keys
    {0x1DC8, {}},        // jo_joystick_bits
    {0x1DF5, {0x1E03}},  // jo_flush_keys: the next key
    {0x67E4, {}},        // jo_load_stage_files
    {0x6849, {}},        // the one-loader services
    {0x6853, {}},
    {0x685D, {}},
    {0x6867, {}},
    // The player's direction handlers and their shared steps.
    {0x3632, {}}, {0x364B, {}}, {0x3669, {}}, {0x3687, {}}, {0x3693, {}}, {0x369F, {}}, {0x374B, {}},
    {0x37F6, {}}, {0x3833, {}}, {0x3872, {}}, {0x3884, {}}, {0x38B2, {}}, {0x38E0, {}}, {0x38FC, {}},
    // The player's screen bounds, the scrolling and the reset.
    {0x32B0, {}}, {0x334D, {}}, {0x3A08, {}},
    {0x398C, {0x39E6}},  // jo_probe_platforms: the next record
    // The trail, the hurt pose and the shot records.
    {0x2397, {}},
    {0x23F8, {0x246B}},  // jo_draw_afterimages: the next image
    {0x247D, {}}, {0x24A5, {}}, {0x24B4, {}}, {0x4211, {}}, {0x4277, {}},
    {0x24CE, {}}, {0x2590, {}}, {0x25FD, {}}, {0x260D, {}}, {0x2613, {}},  // the swing, rope and hit box
    {0x3E27, {0x3ECC}},  // jo_draw_shots: the next record
    {0x2210, {}},        // jo_draw_player
    {0x27A0, {}}, {0x282D, {}}, {0x2837, {}}, {0x28B7, {}}, {0x28CF, {}},  // jo_choose_pose and its
    {0x28FF, {}}, {0x290F, {}}, {0x2958, {}}, {0x2972, {}}, {0x2988, {}},  // inner entries
    // The map layers.
    {0x5486, {}}, {0x54C9, {}}, {0x5571, {}}, {0x55A7, {}}, {0x55D3, {}}, {0x65FD, {}},
    {0x5688, {0x5711}},  // jo_draw_doors: the next record
    // The sound requests.
    {0x68A8, {}}, {0x68D3, {}}, {0x68EB, {}}, {0x6903, {}}, {0x691B, {}}, {0x693C, {}},
    {0x6956, {}}, {0x696D, {}}, {0x698B, {}}, {0x69AC, {}}, {0x69D7, {}}, {0x69EF, {}},
    {0x6A1A, {}}, {0x6A3B, {}}, {0x6A46, {}},
    // The driver-service wrappers.
    {0x6A5E, {}}, {0x6A73, {}}, {0x6A88, {}}, {0x6A9D, {}}, {0x6AF1, {}}, {0x6AFE, {}},
    {0x6B0B, {}}, {0x6B20, {}}, {0x6B81, {}}, {0x6B8E, {}}, {0x6D00, {}}, {0x6D0D, {}},
    // The enemy-object passes.
    {0x4687, {0x4749}},  // jo_call_object_routines: the next record
    {0x4A8F, {0x4AB7}},  // the respawn countdowns: the next serial id
    {0x4BCE, {}},        // jo_call_exit_handler
    {0x4C00, {}},        // its inner entry
};

// The routine whose range holds an offset: the last entry at or below it.
uint16_t routine_of(uint16_t off) {
    uint16_t r = 0;
    for (const ModuleEntry* e = jo_entries; e->func && e->off <= off; e++) r = e->off;
    return r;
}

// INT 1Fh AH=90h answering every block move as done.
void move_done(CpuState* cpu) { cpu->flags &= (uint16_t)~RT_CF; }

struct EnJoCensus : EnJoLimits {
    EnJoCensus() { program = &en_jo_module; }
    std::map<uint16_t, std::set<uint16_t>> seen;  // routine: keys visited
    void record(const std::function<void()>& body) {
        kt_polls_start();
        body();
        kt_polls_stop();
        for (const KtPoll& p : kt_polls())
            if ((p.key >> 16) == L) seen[routine_of((uint16_t)p.key)].insert((uint16_t)p.key);
    }
    // The main routine from its entry with " 12" through the set-up, the
    // title's new game and the stage start into the frame loop, one vertical
    // sync a frame, stopped at the tenth call of the story overlay; the game
    // over's effect data and song in the game folder.
    void start_main_run() {
        place(" 12");
        put_world(true);
        put_name(0x9CFA, "KTEFFSTG");
        put_name(0x9CD8, "KTSONGGO");
        put_game_file("KTEFFSTG", kt_pattern(0x40, 41));
        put_game_file("KTSONGGO", kt_pattern(0x40, 43));
        put_game_file("KTSONGGO2", kt_pattern(0x40, 43));
        cpu->ds = cpu->es = psp;
        cpu->sp = 0x0400;
        kt_jo_title_new_game([](CpuState* c) { jo_put16(c, JO_FRAME_VSYNCS, 1); });
        kt_jo_stop_at(KT_JO_STORY_MAIN, 10);
    }
    // After such a run: the program's own segments and stack again, no
    // sound, the recorder emptied.
    void at_home() {
        kt_jo_recorder_reset();
        set8(JO_SOUND_FLAG, 0);
        cpu->cs = L;
        cpu->ds = cpu->es = data_seg();
        cpu->ss = (uint16_t)(L + JO_SEG_STACK);
        cpu->sp = JO_STACK_TOP;
        cpu->module = twin;
        cpu->load_seg = L;
    }
};

TEST_F(EnJoCensus, LoadRunsVisitOnlyStatedKeysInTheLoaders) {
    put_game_file("KTS0", kt_pattern(0x1234, 5));
    put_game_file("KTT0", kt_pattern(0x20, 7));
    put_game_file("KTPIC", kt_pattern(0x300, 9));
    put_game_file("KTG", kt_pattern(0x90, 4));
    put_game_file("KTMAP", kt_pattern(0x100, 6));
    put_game_file("KTPACK", kt_lzss_pack(kt_pattern(0x9000, 8)));
    put_game_file("KTPLAIN", kt_pattern(0x9000, 9));
    put_name(0x3000, "KTS0");
    put_name(0x3010, "KTT0");
    put_name(0x3040, "KTPIC");
    put_name(0x3050, "KTG");
    put_name(0x3060, "KTMAP");
    put_name(0x3070, "KTPACK");
    put_name(0x3080, "KTPLAIN");
    put_name(0x3090, "KTPACK");
    set16(JO_SLOT_TABLES, 0x3500);
    record([&] {
        cpu->ax = 0;
        cpu->dx = 0x3000;
        cpu->bx = 0x3010;
        EXPECT_TRUE(call(jo_load_slots));
        cpu->ax = 1;
        cpu->dx = 0x3040;
        EXPECT_TRUE(call(jo_load_picture));
        cpu->dx = 0x3050;
        cpu->es = (uint16_t)(L + JO_SEG_MAP);
        cpu->bx = 0x10;
        cpu->cx = 0x80;
        EXPECT_TRUE(call(jo_load_guarded));
        cpu->ds = data_seg();
        cpu->dx = 0x3060;
        EXPECT_TRUE(call(jo_load_map));
        EXPECT_TRUE(call(jo_load_magload));
        cpu->ax = 1;
        EXPECT_TRUE(call(jo_decode_mag));
        cpu->ax = 0x0701;
        EXPECT_TRUE(call(jo_decode_mag_buffered));
        EXPECT_TRUE(call(jo_load_driver));
        // Packed and plain files through the file layer, with and without
        // a limit; the copy to extended memory from the packed one.
        for (uint16_t name : {0x3070, 0x3080})
            for (uint16_t limit : {0xFFFF, 0x8800}) {
                cpu->ds = data_seg();
                cpu->dx = name;
                cpu->es = (uint16_t)(L + JO_SEG_FILE_BUFFER);
                cpu->bx = 0;
                cpu->cx = limit;
                EXPECT_TRUE(call(jo_load_file));
            }
        set8(JO_SOUND_FLAG, 1);
        kt_poke8(*cpu, 0x0401, 8);
        kt_int_hook(cpu, 0x1F, move_done);
        cpu->dx = 0x3070;
        cpu->bx = 0x3090;
        EXPECT_TRUE(call(jo_load_extended));
    });
    for (const StatedKeys& r : stated_keys) {
        SCOPED_TRACE(r.routine);
        for (uint16_t k : seen[r.routine])
            EXPECT_NE(std::find(r.keys.begin(), r.keys.end(), k), r.keys.end()) << std::hex << k;
    }
    // Each loop that ran was visited; the sentinel checks held, so their
    // failure jumps were not.
    EXPECT_EQ(seen[0x1A4C], (std::set<uint16_t>{0x1A9F}));
    EXPECT_EQ(seen[0x1050], (std::set<uint16_t>{0x1078}));
    EXPECT_EQ(seen[0x1145], (std::set<uint16_t>{0x1195, 0x119E}));
    EXPECT_EQ(seen[0x125D], (std::set<uint16_t>{0x1355, 0x1357}));
    EXPECT_EQ(seen[0x1422], (std::set<uint16_t>{0x14DF}));
    for (uint16_t r : {0x1680, 0x19A6, 0x1AA5, 0x1B54}) EXPECT_TRUE(seen[r].empty()) << std::hex << r;
}

// The game-over menu's first polling point ends a run of the sequence.
void stop_in_menu(CpuState*, const KtPoll& p) {
    if ((uint16_t)p.key >= 0x06A0 && (uint16_t)p.key < 0x07D5) kt_jo_stop_now();
}

void expect_only_stated(const std::map<uint16_t, std::set<uint16_t>>& seen) {
    for (const StatedKeys& r : stated_keys) {
        SCOPED_TRACE(r.routine);
        auto it = seen.find(r.routine);
        if (it == seen.end()) continue;
        for (uint16_t k : it->second)
            EXPECT_NE(std::find(r.keys.begin(), r.keys.end(), k), r.keys.end()) << std::hex << k;
    }
}

TEST_F(EnJoCensus, MainRunVisitsOnlyStatedKeysInTheMainRoutine) {
    // Eight passes of the frame loop.
    start_main_run();
    record([&] { EXPECT_TRUE(run(jo_main)); });
    EXPECT_EQ(seen[0x08FE], (std::set<uint16_t>{0x091C}));
    EXPECT_EQ(seen[0x00C8], (std::set<uint16_t>{0x010D}));
    EXPECT_EQ(seen[0x0190], (std::set<uint16_t>{0x0194}));
    // The game over without sound (the song's end answered at once): its
    // frames, up to the menu.
    at_home();
    record([&] {
        kt_polls_set_hook(stop_in_menu);
        EXPECT_TRUE(run(jo_game_over));
    });
    EXPECT_EQ(seen[0x010F], (std::set<uint16_t>{0x011D, 0x0136}));
    EXPECT_EQ(seen[0x0140], (std::set<uint16_t>{0x0140}));
    expect_only_stated(seen);
}


// The checkpoints taken at each visit of the frame loop's back jump (010Dh).
std::vector<uint64_t> checkpoints_at_back_jump;
void note_checkpoints(CpuState*, const KtPoll& p) {
    if ((uint16_t)p.key == 0x010D) checkpoints_at_back_jump.push_back(state_checkpoint_count());
}

TEST_F(EnJoCensus, CheckpointOncePerPassAtTheLoopHeadOnly) {
    // The main run (the stage start's idle frame at 00C8h among it).
    start_main_run();
    state_slots_reset();
    checkpoints_at_back_jump.clear();
    kt_polls_start();
    kt_polls_set_hook(note_checkpoints);
    EXPECT_TRUE(run(jo_main));
    kt_polls_stop();
    // One checkpoint in each pass, before its back jump, none before the
    // first pass; the position handed over is the loop head's.
    ASSERT_GE(checkpoints_at_back_jump.size(), 3u);
    for (size_t i = 0; i < checkpoints_at_back_jump.size(); i++) EXPECT_EQ(checkpoints_at_back_jump[i], i + 1) << i;
    EXPECT_LE(state_checkpoint_count(), checkpoints_at_back_jump.size() + 1);
    EXPECT_EQ(state_checkpoint_position(), 0x00D4);
    // The frames without the player and the game over take none.
    const uint64_t taken = state_checkpoint_count();
    at_home();
    EXPECT_FALSE(run(jo_idle_frame));
    at_home();
    EXPECT_FALSE(run(jo_idle_frame_text));
    at_home();
    kt_polls_start();
    kt_polls_set_hook(stop_in_menu);
    EXPECT_TRUE(run(jo_game_over));
    kt_polls_stop();
    EXPECT_EQ(state_checkpoint_count(), taken);
}

}  // namespace

}  // namespace en_jo_test
