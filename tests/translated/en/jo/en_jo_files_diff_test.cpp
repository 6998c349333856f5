// The file layer of the English build against its instructions rebuilt at
// their offsets and run by the interpreter: whole-file loads (plain, packed,
// at a limit, across a 64 KB boundary), the four-plane load of one packed
// stream, and the open that finds no drive with the file, asks for disk 2
// and waits for a button; the copy to extended memory through the first
// plane and the fetch of an entry, over a fake BIOS block move. Both runs
// must agree in registers, memory, instruction counts and polling points.
// The loaders, the slot loaders and the stage-file services likewise.
#include <gtest/gtest.h>

#include <map>

#include "runtime/core/interp.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_extended_listing.h"
#include "tests/translated/en/jo/en_jo_files_listing.h"
#include "tests/translated/en/jo/en_jo_loaders_listing.h"
#include "tests/translated/en/jo/en_jo_slots_listing.h"
#include "tests/translated/en/jo/en_jo_stage_files_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_files_diff_test {

namespace {

const uint16_t NAME = 0x3000;  // a JoFileName of the tests' own
// A byte of the data segment that the graphics-off call marks, so that a
// missing file turns up after the disk message in each run alike.
const uint16_t PROMPTED = 0x3100;

// "LZ" 1Ah, two header words, then the stream as given.
KtBytes packed_raw(const KtBytes& stream, uint16_t w1 = 0, uint16_t w2 = 0) {
    KtBytes f = {0x4C, 0x5A, 0x1A, (uint8_t)w1, (uint8_t)(w1 >> 8), (uint8_t)w2, (uint8_t)(w2 >> 8)};
    f.reserve(f.size() + stream.size());
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// Data that packs into literals and references of every length.
KtBytes mixed(size_t n, uint32_t seed) {
    KtBytes d = kt_pattern(n, seed);
    for (size_t i = 0; i < n; i++)
        if ((i / 37) % 3 == 1) d[i] = d[i - 37 + (i % 5)];
    return d;
}

uint16_t data_seg_of(CpuState* cpu) { return (uint16_t)(cpu->load_seg + 0x06E7); }

// INT 21h: the open of KTMISS fails on every letter until the disk message
// has hidden the graphics screen (the mark in emulated memory, so each run
// starts without it); everything else goes to DOS.
std::vector<std::string> opens;
void dos_21(CpuState* cpu) {
    if (cpu->ax == 0x3D00) {
        std::string path = kt_peek_str(*cpu, kt_lin(cpu->ds, cpu->dx));
        opens.push_back(path);
        if (path.size() > 2 && path.substr(2) == "KTMISS" && !rt_read8(cpu, data_seg_of(cpu), PROMPTED)) {
            cpu->ax = 2;
            cpu->flags |= RT_CF;
            return;
        }
    }
    if (rt_hi(cpu->ax) == 0x19) {  // the current drive: C
        rt_set_lo(&cpu->ax, 2);
        return;
    }
    kt_int_pass(cpu, 0x21);
}
void bios_18(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x41) rt_write8(cpu, data_seg_of(cpu), PROMPTED, 1);
    kt_int_pass(cpu, 0x18);
}

struct EnJoFilesDiff : KtJoTest {
    EnJoFilesDiff() { program = &en_jo_module; }
    KtBytes listing;
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_files_listing(data_seg()), &listing, &error)) << error;
        kt_image_put(image, 0x0F1B, listing);
        KtBytes extended;
        ASSERT_TRUE(kt_nasm(en_jo_extended_listing(data_seg()), &extended, &error)) << error;
        kt_image_put(image, 0x1422, extended);
        KtBytes stage_files;
        ASSERT_TRUE(kt_nasm(en_jo_stage_files_listing(), &stage_files, &error)) << error;
        kt_image_put(image, 0x67E4, stage_files);
        KtBytes slots;
        ASSERT_TRUE(kt_nasm(en_jo_slots_listing(data_seg(), (uint16_t)(L + JO_SEG_FILE_BUFFER), (uint16_t)(L + JO_SEG_DRIVER_AREA)), &slots, &error))
            << error;
        kt_image_put(image, 0x1680, slots);
        EnJoLoadersListing loaders = en_jo_loaders_listing(L, 0x47D0);
        const struct {
            const std::string* source;
            uint16_t at;
        } pieces[] = {{&loaders.first, 0x175A}, {&loaders.magload, 0x198A}, {&loaders.guarded, 0x1B54}};
        for (const auto& piece : pieces) {
            KtBytes bytes;
            ASSERT_TRUE(kt_nasm(*piece.source, &bytes, &error)) << error;
            kt_image_put(image, piece.at, bytes);
        }
        put_name(NAME, "KTFILE");
        opens.clear();
        kt_int_hook(cpu, 0x21, dos_21);
        kt_int_hook(cpu, 0x18, bios_18);
        // The buttons come from the joystick, button 1 held.
        kt_sound.joystick = {0xEF};
    }
    void TearDown() override {
        kt_sound.joystick.clear();
        KtJoTest::TearDown();
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        s.callees = {{0x1BDB, jo_read_input}, {0x1DF5, jo_flush_keys}};
        return s;
    }
    // The machine as the program runs: DS = ES = data segment, its stack,
    // the name at DS:NAME; then the case's registers.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more) {
        return [this, more](CpuState* c) {
            c->ds = c->es = data_seg();
            c->ss = (uint16_t)(L + 0x5B19);
            c->sp = 0x03FE;
            c->dx = NAME;
            c->flags |= RT_IF;
            rt_write8(c, data_seg(), JO_SOUND_FLAG, 1);  // the buttons from the joystick
            // What the ring's last 12h bytes hold before a first packed file.
            for (int i = 0; i < 0x12; i++) rt_write8(c, data_seg(), (uint16_t)(0x255D + i), (uint8_t)(0xA0 + i));
            if (more) more(c);
        };
    }
    uint16_t map() const { return (uint16_t)(L + JO_SEG_MAP); }
    // A whole-file load of `file` to seg:off with the limit.
    KtDiffCase load(const char* name, const KtBytes& file, uint16_t seg, uint16_t off, uint16_t limit) {
        return {name, regs([=](CpuState* c) {
                    put_game_file("KTFILE", file);
                    c->es = seg;
                    c->bx = off;
                    c->cx = limit;
                })};
    }
    KtDiffResult run(const KtDiffRoutine& s, const KtDiffCase& c) {
        put_game_file("KTFILE", KtBytes{});
        KtDiffResult r = kt_diff_case(cpu, s, c);
        EXPECT_EQ(r.difference, "") << c.name;
        EXPECT_EQ(r.listing.end, "return") << c.name;
        return r;
    }
    KtBytes bytes_at(uint32_t linear, size_t n) { return KtBytes(cpu->mem + linear, cpu->mem + linear + n); }
};

TEST_F(EnJoFilesDiff, WholeFileLoadsAgree) {
    KtDiffRoutine s = routine(0x0F68, jo_load_file);
    KtBytes data = mixed(0x3000, 7);
    KtBytes plain_lz = kt_pattern(0x120, 3);
    plain_lz[0] = 0x4C;
    plain_lz[1] = 0x5A;
    plain_lz[2] = 0x00;
    // A stream of one flag byte (all references), one reference to 0FF0h
    // of 18 bytes: the ring's last bytes as they were, then two zeros.
    KtBytes early = packed_raw({0x00, 0xF0, 0xFF});
    struct Want {
        KtDiffCase c;
        uint16_t ax, dx;
        uint32_t at;     // linear address of the first byte loaded
        KtBytes bytes;   // what must lie there
    };
    KtBytes early_bytes;
    for (int i = 2; i < 0x12; i++) early_bytes.push_back((uint8_t)(0xA0 + i));
    early_bytes.push_back(0);
    early_bytes.push_back(0);
    std::vector<Want> cases = {
        {load("packed (4Ch 5Ah 1Ah), no limit", kt_lzss_pack(data), map(), 0, 0xFFFF), 0x3000, 0, kt_lin(map(), 0),
         data},
        {load("4Ch 5Ah 00h: plain from its start", plain_lz, map(), 0, 0xFFFF), 0x120, 0, kt_lin(map(), 0), plain_lz},
        {load("packed, header only", packed_raw({}), map(), 0, 0xFFFF), 0, 0, kt_lin(map(), 0), {}},
        {load("a reference into the ring's end before it was written", early, map(), 0, 0xFFFF), 18, 0,
         kt_lin(map(), 0), early_bytes},
        {load("packed, cut at 1000h", kt_lzss_pack(data), map(), 0, 0x1000), 0x1000, 0, kt_lin(map(), 0),
         KtBytes(data.begin(), data.begin() + 0x1000)},
        {load("packed, across a 64 KB boundary", kt_lzss_pack(KtBytes(data.begin(), data.begin() + 0x40)), map(),
              0xFFF0, 0xFFFF),
         0x40, 0, kt_lin(map(), 0xFFF0), KtBytes(data.begin(), data.begin() + 0x40)},
        {load("plain of 8000h bytes, no limit", kt_pattern(0x8000, 5), map(), 0, 0xFFFF), 0, 1, kt_lin(map(), 0),
         kt_pattern(0x8000, 5)},
        {load("plain of 9000h bytes, limit 8800h", kt_pattern(0x9000, 6), map(), 0, 0x8800), 0x800, 1,
         kt_lin(map(), 0), kt_pattern(0x8800, 6)},
    };
    for (const Want& w : cases) {
        SCOPED_TRACE(w.c.name);
        KtDiffResult r = run(s, w.c);
        EXPECT_EQ(r.translation.regs.w[0], w.ax);  // AX
        EXPECT_EQ(r.translation.regs.w[3], NAME);  // DX: the name again
        EXPECT_EQ(bytes_at(w.at, w.bytes.size()), w.bytes);
        EXPECT_EQ(cs16(JO_LOAD_LAST), w.ax);
        EXPECT_EQ(cs16(JO_LOAD_CHUNKS), w.dx);
        EXPECT_EQ(cs16(JO_FILE_HANDLE), 0);
    }
}

TEST_F(EnJoFilesDiff, FourPlanesFromOnePackedStream) {
    KtDiffRoutine s = routine(0x0F1B, jo_0f1b);
    // Plane 0 whole, plane 1 in part, nothing left for planes 2 and 3.
    KtBytes data = mixed(0x4800, 11);
    for (const KtBytes& file : {kt_lzss_pack(data), data}) {
        SCOPED_TRACE(file.size() == data.size() ? "plain" : "packed");
        KtDiffResult r = run(s, {"tiles", regs([&](CpuState*) { put_game_file("KTFILE", file); })});
        const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
        for (int p = 0; p < 2; p++)
            for (int i = 0; i < 0x4000 && 0x4000 * p + i < 0x4800; i += 0x11)
                ASSERT_EQ(video_vram_read8(cpu, kt_lin(planes[p], (uint16_t)(0x3E80 + i))), data[0x4000 * p + i])
                    << p << " " << i;
        EXPECT_EQ(r.translation.regs.w[0], 0);  // AX: the last (empty) read's count
        EXPECT_EQ(cs16(JO_LOAD_LAST), 0);
    }
}

TEST_F(EnJoFilesDiff, NoDriveHasTheFileThenDisk2IsAskedFor) {
    put_name(NAME, "KTMISS", 2);
    KtDiffRoutine s = routine(0x0F68, jo_load_file);
    KtDiffResult r;
    std::string log = kt_op_stderr([&] {
        r = run(s, {"missing, disk 2", regs([&](CpuState* c) {
                        put_game_file("KTMISS", kt_pattern(0x80, 9));
                        c->es = map();
                        c->bx = 0;
                        c->cx = 0xFFFF;
                    })});
    });
    // The log names the English program's file.
    EXPECT_NE(log.find("en/JO.EXE: KTMISS is on no drive"), std::string::npos) << log;
    // Each run: C, D ... Z, A, B, then the message and C again.
    std::vector<std::string> want;
    for (const char* l = "CDEFGHIJKLMNOPQRSTUVWXYZABC"; *l; l++) want.push_back(std::string(1, *l) + ":KTMISS");
    std::vector<std::string> both = want;
    both.insert(both.end(), want.begin(), want.end());
    EXPECT_EQ(opens, both);
    EXPECT_EQ(var8(JO_TEXT_DISK_LETTER), 0x82);
    EXPECT_EQ(var8(JO_TEXT_DISK_LETTER + 1), 0x61);
    EXPECT_EQ(bytes_at(kt_lin(map(), 0), 0x80), kt_pattern(0x80, 9));
    // The copy's polling point per name byte, the letters' retry per failed
    // letter but the last, the jump to the message once, the wait once.
    std::map<uint32_t, int> keys;
    for (const KtPoll& p : r.translation.polls) keys[p.key & 0xFFFF]++;
    EXPECT_EQ(keys[0x1078], 2 * 7);
    EXPECT_EQ(keys[0x10BA], 25);
    EXPECT_EQ(keys[0x10BE], 1);
    EXPECT_EQ(keys[0x1026], 1);
}

struct EnJoExtendedDiff : EnJoFilesDiff {
    KtBytes index = kt_jo_extended_index(), data;
    void SetUp() override {
        EnJoFilesDiff::SetUp();
        kt_jo_block_moves_reset();
        put_name(0xA236, "KTEXTDAT");
        put_name(0xA242, "KTEXTIDX");
        put_game_file("KTEXTIDX", index);
        kt_int_hook(cpu, 0x1F, kt_jo_block_move);
    }
    // The copy with the sound flag and 0000:0401h as given; the moves each
    // run made.
    KtDiffResult copy(const char* name, uint8_t sound, uint8_t ext_units, const KtBytes& file) {
        data = file;
        put_game_file("KTEXTDAT", file);
        KtDiffRoutine s = routine(0x1422, jo_load_extended);
        kt_jo_block_moves.clear();
        KtDiffResult r = run(s, {name, regs([=](CpuState* c) {
                                     rt_write8(c, data_seg(), JO_SOUND_FLAG, sound);
                                     rt_write8(c, 0, 0x0401, ext_units);
                                     rt_write16(c, data_seg(), JO_EXTENDED_INDEX, 0xEEEE);
                                     c->dx = 0xA236;
                                     c->bx = 0xA242;
                                 })});
        EXPECT_EQ(kt_jo_block_moves.size() % 2, 0u);  // each run moves alike
        return r;
    }
};

TEST_F(EnJoExtendedDiff, CopyAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t sound, units;
        size_t size;
        bool packed;
        int moves, full;  // block moves, of them of 4000h bytes
        uint8_t done;
        bool index_read;
    } cases[] = {
        {"no sound: nothing read", 0, 8, 0x9000, false, 0, 0, 0, false},
        {"896 KB of extended memory: the index only", 1, 7, 0x9000, false, 0, 0, 0, true},
        {"9000h bytes: three moves", 1, 8, 0x9000, false, 3, 2, 1, true},
        {"8000h bytes: two moves, then an empty read", 1, 8, 0x8000, false, 2, 2, 1, true},
        {"packed to 6000h bytes: two moves", 1, 8, 0x6000, true, 2, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBytes file = mixed(c.size, 21);
        KtDiffResult r = copy(c.name, c.sound, c.units, c.packed ? kt_lzss_pack(file) : file);
        EXPECT_EQ((int)kt_jo_block_moves.size() / 2, c.moves);
        EXPECT_EQ(var8(JO_EXTENDED_READY), c.done);
        EXPECT_EQ(var16(JO_EXTENDED_INDEX), c.index_read ? (uint16_t)(index[0] | index[1] << 8) : 0xEEEE);
        if (c.done) {
            for (size_t i = 0; i < file.size(); i += 0x101) ASSERT_EQ(cpu->mem[0x100000 + i], file[i]) << i;
        }
        // Every register and the open file's handle as they were.
        EXPECT_EQ(r.translation.regs.w[3], 0xA236);
        EXPECT_EQ(r.translation.regs.w[1], 0xA242);
        // The copy's polling point once per full piece.
        int passes = 0;
        for (const KtPoll& p : r.translation.polls) passes += (p.key & 0xFFFF) == 0x14DF;
        EXPECT_EQ(passes, c.full);
    }
}

TEST_F(EnJoExtendedDiff, AFailedMoveLeavesTheCopyUnfinished) {
    kt_jo_block_move_fail_at = 0x104000;
    copy("the second move fails", 1, 8, mixed(0x9000, 22));
    EXPECT_EQ(kt_jo_block_moves.size() / 2, 2u);
    EXPECT_EQ(var8(JO_EXTENDED_READY), 0);
}

TEST_F(EnJoExtendedDiff, FetchAgreesWithItsInstructions) {
    KtBytes file = mixed(0x9000, 23);
    copy("the copy", 1, 8, file);
    ASSERT_EQ(var8(JO_EXTENDED_READY), 1);
    KtDiffRoutine s = routine(0x1511, jo_fetch_extended);
    struct Case {
        const char* name;
        uint16_t cx;
        uint8_t done;
        uint32_t fail;
        uint16_t want_cx;
        bool cf;
    } cases[] = {
        {"query, copy made", 0xFFFF, 1, 0, 1, false},
        {"query, no copy", 0xFFFF, 0, 0, 0, false},
        {"entry 3", 3, 1, 0, 0x0234, false},
        {"entry 3, no copy", 3, 0, 0, 0, true},
        {"entry 3, the move fails", 3, 1, 0x20010, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_block_move_fail_at = c.fail;
        kt_jo_block_moves.clear();
        KtDiffResult r = run(s, {c.name, regs([=](CpuState* cp) {
                                     memcpy(cp->mem + 0x100000, file.data(), file.size());
                                     rt_write8(cp, data_seg(), JO_EXTENDED_READY, c.done);
                                     for (size_t i = 0; i < index.size(); i++)
                                         rt_write8(cp, data_seg(), (uint16_t)(JO_EXTENDED_INDEX + i), index[i]);
                                     memset(cp->mem + 0x20010, 0xEE, 0x240);
                                     cp->cx = c.cx;
                                     cp->es = 0x2000;
                                     cp->dx = 0x0010;
                                 })});
        EXPECT_EQ(r.translation.regs.w[2], c.want_cx);
        EXPECT_EQ((r.translation.regs.w[12] & RT_CF) != 0, c.cf);
        EXPECT_EQ(kt_jo_block_moves.size(), c.cx == 0xFFFF || !c.done ? 0u : 2u);
        if (c.want_cx == 0x234) {
            EXPECT_EQ(KtBytes(cpu->mem + 0x20010, cpu->mem + 0x20010 + 0x234),
                      KtBytes(file.begin() + 0x1000, file.begin() + 0x1234));
        }
    }
}

// The stage's file list and the one-loader services, over the real loaders
// of the palette, the map and the picture slots (the tile and overlay
// loaders call into the driver and the overlay, which these images lack).
struct EnJoStageFilesDiff : EnJoFilesDiff {
    enum : uint16_t { LIST = 0x3200, PAL = 0x3240, MAP = 0x3250, PIC = 0x3260, TAB = 0x3270, TABLE_AT = 0x3500 };
    KtBytes pal = kt_pattern(0x40, 31), map_file = kt_pattern(0x200, 32), pic = kt_pattern(0x1000, 33),
            tab = kt_pattern(0x20, 34);
    void SetUp() override {
        EnJoFilesDiff::SetUp();
        put_name(PAL, "KTPAL");
        put_name(MAP, "KTMAP");
        put_name(PIC, "KTPIC");
        put_name(TAB, "KTTAB");
        map_file[0] = 0x30;  // 30h cells by 12h
        map_file[1] = 0;
        map_file[2] = 0x12;
        map_file[3] = 0;
        put_game_file("KTPAL", pal);
        put_game_file("KTMAP", map_file);
        put_game_file("KTPIC", pic);
        put_game_file("KTTAB", tab);
    }
    std::function<void(CpuState*)> setup(const std::vector<uint16_t>& list, std::function<void(CpuState*)> more) {
        return regs([=](CpuState* c) {
            for (size_t i = 0; i < list.size(); i++) rt_write16(c, data_seg(), (uint16_t)(LIST + 2 * i), list[i]);
            // Slot 4 is loaded at 4000h:0008h, its table to DS:3500h.
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 16, 0x0008);
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 18, 0x4000);
            rt_write16(c, data_seg(), JO_SLOT_TABLES + 8, TABLE_AT);
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 12, 0xEEEE);  // slot 3 would change these
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 14, 0xEEEE);
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 20, 0xEEEE);
            c->si = LIST;
            if (more) more(c);
        });
    }
    KtDiffRoutine service(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = routine(entry, fn);
        s.callees.push_back({0x1811, jo_load_palette});
        s.callees.push_back({0x175A, jo_load_map});
        s.callees.push_back({0x1680, jo_load_slots});
        return s;
    }
    void expect_slot4() {
        EXPECT_EQ(bytes_at(kt_lin(0x4000, 8), pic.size()), pic);
        EXPECT_EQ(bytes_at(kt_lin(data_seg(), TABLE_AT), tab.size()), tab);
        // The next slot behind it: (0008h + 1000h + 15) AND FFF0h folded
        // into the segment.
        EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 20), 0x0000);
        EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 22), 0x4101);
    }
};

TEST_F(EnJoStageFilesDiff, FileListAgreesWithItsInstructions) {
    KtDiffRoutine s = service(0x67E4, jo_load_stage_files);
    // Tiles and overlay FFFFh, slot 3's first word FFFFh with a name in its
    // second, slot 4 loaded, slot 5 FFFFh.
    run(s, {"palette, map, slot 4", setup({0xFFFF, PAL, MAP, 0xFFFF, 0xFFFF, TAB, PIC, TAB, 0xFFFF, 0xFFFF}, {})});
    EXPECT_EQ(bytes_at(kt_lin(data_seg(), JO_STAGE_PALETTE), 0x30), KtBytes(pal.begin(), pal.begin() + 0x30));
    EXPECT_EQ(var16(JO_MAP_WIDTH), 0x30);
    EXPECT_EQ(var16(JO_MAP_HEIGHT), 0x12);
    EXPECT_EQ(var16(JO_MAP_CELLS), 0x30 * 0x12);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 12), 0xEEEE);  // slot 3 not loaded
    expect_slot4();
    run(s, {"nothing", setup(std::vector<uint16_t>(10, 0xFFFF), {})});
}

TEST_F(EnJoStageFilesDiff, OneLoaderServicesAgreeWithTheirInstructions) {
    run(service(0x6853, jo_6853), {"map", setup({}, [](CpuState* c) { c->dx = MAP; })});
    EXPECT_EQ(var16(JO_MAP_CELLS), 0x30 * 0x12);
    run(service(0x685D, jo_685d), {"palette", setup({}, [](CpuState* c) { c->dx = PAL; })});
    EXPECT_EQ(bytes_at(kt_lin(data_seg(), JO_STAGE_PALETTE), 0x30), KtBytes(pal.begin(), pal.begin() + 0x30));
    run(service(0x6867, jo_6867), {"slot 4", setup({}, [](CpuState* c) {
                                       c->cx = 4;
                                       c->dx = PIC;
                                       c->bx = TAB;
                                   })});
    expect_slot4();
    run(service(0x6853, jo_6853), {"no map", setup({}, [](CpuState* c) { c->dx = 0xFFFF; })});
}

TEST_F(EnJoStageFilesDiff, SlotLoadersAgreeWithTheirInstructions) {
    KtDiffRoutine slots = routine(0x1680, jo_load_slots);
    run(slots, {"slot 4 of 1000h bytes at 4000h:0008h", setup({}, [](CpuState* c) {
                    c->ax = 4;
                    c->dx = PIC;
                    c->bx = TAB;
                })});
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 16), 0x0008);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 18), 0x4000);
    expect_slot4();
    EXPECT_EQ(kt_peek8(*cpu, kt_lin((uint16_t)(L + JO_SEG_FILE_BUFFER), JO_SENTINEL)), 0x5C);
    run(slots, {"no name", setup({}, [](CpuState* c) {
                    c->ax = 4;
                    c->dx = 0xFFFF;
                })});
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 20), 0xEEEE);
    // A picture of 8123h bytes into slot 4: one whole piece, so the next
    // slot lies 800h paragraphs plus (0008h + 123h + 15) >> 4 further.
    put_game_file("KTPIC", kt_pattern(0x8123, 35));
    KtDiffRoutine picture = routine(0x19A6, jo_load_picture);
    run(picture, {"a picture over a whole piece", setup({}, [](CpuState* c) {
                      c->ax = 4;
                      c->dx = PIC;
                  })});
    EXPECT_EQ(bytes_at(kt_lin(0x4000, 8), 0x8123), kt_pattern(0x8123, 35));
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 20), 0x0000);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 22), 0x4000 + 0x800 + 0x13);
}

// The loaders of the program's own names and of a caller's name into their
// fixed areas (the tile and stage-overlay loaders call into the driver and
// the overlay, which these images lack).
TEST_F(EnJoStageFilesDiff, FixedAreaLoadersAgreeWithTheirInstructions) {
    const uint16_t driver = (uint16_t)(L + JO_SEG_DRIVER_AREA), enemy = (uint16_t)(L + JO_SEG_ENEMY_AREA);
    put_name(JO_NAME_VIRURA, "KTEGC");
    put_name(JO_NAME_GRPGDC, "KTGRCG");
    put_name(JO_NAME_HUD_SHEET, "KTHUD");
    put_name(JO_NAME_MAGLOAD, "KTMAG");
    put_name(JO_NAME_VORADA, "KTVOR");
    KtBytes egc = kt_pattern(0x100, 41), grcg = kt_pattern(0x5B00, 42), hud = kt_pattern(0x2000, 43),
            mag = kt_pattern(0x300, 44), vor = kt_pattern(0x47E0, 45);
    put_game_file("KTEGC", egc);
    put_game_file("KTGRCG", grcg);
    put_game_file("KTHUD", hud);
    put_game_file("KTMAG", mag);
    put_game_file("KTVOR", vor);
    auto egc_bit = [](uint8_t on) { return [=](CpuState* c) { rt_write8(c, 0, 0x054D, on ? 0x40 : 0x00); }; };
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        std::function<void(CpuState*)> more;
        uint32_t at;
        KtBytes want;
        uint32_t untouched;  // the first byte the load must leave as it was
    } cases[] = {
        {"the driver with the EGC", 0x17E4, jo_load_driver, egc_bit(1), kt_lin(driver, 0), egc, 0},
        {"the driver without it: GRPGDC, cut at 5A30h", 0x17E4, jo_load_driver, egc_bit(0), kt_lin(driver, 0),
         KtBytes(grcg.begin(), grcg.begin() + 0x5A30), kt_lin(driver, 0x5A30)},
        {"the status sheet, cut at 1680h", 0x1928, jo_load_hud_sheet, {}, kt_lin(data_seg(), JO_HUD_SHEET),
         KtBytes(hud.begin(), hud.begin() + 0x1680), kt_lin(data_seg(), JO_HUD_SHEET + 0x1680)},
        {"the decoder", 0x198A, jo_load_magload, {}, kt_lin(driver, 0), mag, 0},
        {"the visual-scene overlay, cut at 47D0h", 0x1BAF, jo_load_vorada, {}, kt_lin(enemy, 0),
         KtBytes(vor.begin(), vor.begin() + 0x47D0), kt_lin(enemy, 0x47D0)},
        {"the palette: 30h of a 40h-byte file", 0x1811, jo_load_palette, [](CpuState* c) { c->dx = PAL; },
         kt_lin(data_seg(), JO_STAGE_PALETTE), KtBytes(pal.begin(), pal.begin() + 0x30),
         kt_lin(data_seg(), JO_STAGE_PALETTE + 0x30)},
        {"the map, its area cleared first", 0x175A, jo_load_map, [](CpuState* c) { c->dx = MAP; },
         kt_lin((uint16_t)(L + JO_SEG_MAP), 0), map_file, 0},
        {"no map", 0x175A, jo_load_map, [](CpuState* c) { c->dx = 0xFFFF; }, 0, {}, 0},
        {"no palette", 0x1811, jo_load_palette, [](CpuState* c) { c->dx = 0xFFFF; }, 0, {}, 0},
        {"a guarded load of 30h bytes, the sentinel armed again", 0x1B54, jo_load_guarded,
         [=](CpuState* c) {
             c->dx = PAL;
             c->es = (uint16_t)(L + JO_SEG_MAP);
             c->bx = 0x0010;
             c->cx = 0x0030;
             c->bp = 0x1234;
             c->mem[kt_lin((uint16_t)(L + JO_SEG_FILE_BUFFER), JO_SENTINEL)] = 0;
         },
         kt_lin((uint16_t)(L + JO_SEG_MAP), 0x10), KtBytes(pal.begin(), pal.begin() + 0x30),
         kt_lin((uint16_t)(L + JO_SEG_MAP), 0x40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t untouched = c.untouched;
        const uint32_t map_end = kt_lin((uint16_t)(L + JO_SEG_MAP), 0x7803);
        run(routine(c.entry, c.fn), {c.name, setup({}, [=](CpuState* cp) {
                                         if (untouched) cp->mem[untouched] = 0xEE;
                                         cp->mem[map_end] = 0xEE;
                                         if (c.more) c.more(cp);
                                     })});
        if (!c.want.empty()) {
            EXPECT_EQ(bytes_at(c.at, c.want.size()), c.want);
        }
        if (untouched) {
            EXPECT_EQ(cpu->mem[untouched], 0xEE);
        }
        if (c.entry == 0x175A) {
            EXPECT_EQ(cpu->mem[map_end], c.want.empty() ? 0xEE : 0x00);
        }
        if (c.entry == 0x1B54) {
            EXPECT_EQ(cpu->mem[kt_lin((uint16_t)(L + JO_SEG_FILE_BUFFER), JO_SENTINEL)], 0x5C);
            EXPECT_EQ(cpu->ax, 0x30);  // the size read: AX bytes of the last piece, DX whole pieces
            EXPECT_EQ(cpu->dx, 0);
        }
    }
}


// The loaders that far-call out of the program: the story loader (the
// overlay's start, then driver services 18 and 8), the tile loader (service
// 18), the stage-overlay loader (the overlay's init through jo_enemy_init)
// and the decoder's two calls. The far targets are small fakes assembled
// here, which both runs interpret: each notes what it was called with in
// its own segment (the story overlay from 180h, the decoder from 140h, the
// driver and the stage overlay from 80h).
struct EnJoFarCallsDiff : EnJoStageFilesDiff {
    enum : uint16_t { STORY_NAME = 0x3300, TILES = 0x3310, OVERLAY = 0x3320 };
    KtBytes driver, story, decoder, overlay;
    void SetUp() override {
        EnJoStageFilesDiff::SetUp();
        std::string error;
        // The driver: service n at word 2n; 8 and 18 note their number and
        // the caller's DS in the call list at 80h (count at 7Eh).
        std::string d = kt_listing_head(0) + R"(
%assign n 0
%rep 40
%if n == 8
    dw svc8
%elif n == 18
    dw svc18
%else
    dw other
%endif
%assign n n+1
%endrep
    gap_to 0x0100
)";
        for (int n : {8, 18}) {
            char b[400];
            snprintf(b, sizeof b, R"(
svc%d:
    push bx
    mov bx, [cs:0x007E]
    mov word [cs:bx+0x0080], %d
    mov [cs:bx+0x00A0], ds
    add word [cs:0x007E], 2
    pop bx
    retf
)", n, n);
            d += b;
        }
        d += "other:\n    retf\n";
        ASSERT_TRUE(kt_nasm(d, &driver, &error)) << error;
        const uint16_t svc18 = (uint16_t)(driver[36] | driver[37] << 8);
        // The story overlay: its main entry at 0010h notes its registers and
        // far return, the view bytes it finds, and leaves a view of its own.
        ASSERT_TRUE(kt_nasm(kt_listing_head(0) + R"(
    dw main
    gap_to 0x0010
main:
    mov [cs:0x0180], ax
    mov [cs:0x0182], bx
    mov [cs:0x0184], cx
    mov [cs:0x0186], dx
    mov [cs:0x0188], si
    mov [cs:0x018A], ds
    mov [cs:0x018C], es
    mov bp, sp
    mov ax, [ss:bp]
    mov [cs:0x018E], ax
    mov ax, [ss:bp+2]
    mov [cs:0x0190], ax
    mov ax, ds
    add ax, 0x06E7
    mov ds, ax
    mov ax, [0x2A25]
    mov [cs:0x0192], ax
    mov ax, [0x2A27]
    mov [cs:0x0194], ax
    mov al, [0x2A29]
    mov ah, [0x2A41]
    mov [cs:0x0196], ax
    mov al, [0x29F3]
    mov [cs:0x0198], al
    mov ax, [0x2A42]
    mov [cs:0x019A], ax
    mov ax, [0x2A72]
    mov [cs:0x019C], ax
    mov word [0x29F7], 0x0123
    mov word [0x29F9], 0x0456
    mov word [0x2A07], 0x0789
    mov word [0x2A09], 0x0ABC
    mov byte [0x2A29], 3
    mov byte [0x2A26], 5
    mov byte [0x2A27], 6
    mov ax, 0x1234
    mov ds, ax
    retf
    gap_to 0x0200
)", &story, &error)) << error;
        // The decoder: notes its registers and far return, writes its
        // palette (48 bytes from 100h) to ES:DI and, with AL nonzero, A5h as
        // the last byte of each of the four plane buffers from BX on.
        ASSERT_TRUE(kt_nasm(kt_listing_head(0) + R"(
    mov [cs:0x0140], ax
    mov [cs:0x0142], bx
    mov [cs:0x0144], dx
    mov [cs:0x0146], ds
    mov [cs:0x0148], es
    mov [cs:0x014A], di
    push bp
    mov bp, sp
    mov ax, [ss:bp+2]
    mov [cs:0x014C], ax
    pop bp
    push ds
    push si
    push cx
    push cs
    pop ds
    mov si, 0x0100
    mov cx, 48
    cld
    rep movsb
    pop cx
    pop si
    pop ds
    sub di, 48
    mov ax, [cs:0x0140]
    test al, al
    jz .done
    push es
    push bx
    mov es, bx
    mov byte [es:0x7FFF], 0xA5
    add bx, 0x0800
    mov es, bx
    mov byte [es:0x7FFF], 0xA5
    add bx, 0x0800
    mov es, bx
    mov byte [es:0x7FFF], 0xA5
    add bx, 0x0800
    mov es, bx
    mov byte [es:0x7FFF], 0xA5
    pop bx
    pop es
.done:
    retf
    gap_to 0x0100
)", &decoder, &error)) << error;
        KtBytes pal = kt_pattern(48, 51);
        decoder.insert(decoder.end(), pal.begin(), pal.end());
        // The stage overlay: word 4 its init at 0040h, which notes its
        // registers; 47E0h bytes.
        ASSERT_TRUE(kt_nasm(kt_listing_head(0) + R"(
    dw 0, 0, init
    gap_to 0x0040
init:
    mov [cs:0x0080], ax
    mov [cs:0x0082], bx
    mov [cs:0x0084], si
    mov [cs:0x0086], ds
    mov [cs:0x0088], es
    mov [cs:0x008A], di
    retf
    gap_to 0x00A0
)", &overlay, &error)) << error;
        KtBytes rest = kt_pattern(0x47E0 - overlay.size(), 52);
        overlay.insert(overlay.end(), rest.begin(), rest.end());
        // Both runs interpret the fakes where the far calls reach them.
        for (uint16_t off : {(uint16_t)0x0000, (uint16_t)0x0010, (uint16_t)0x0040, (uint16_t)0x0100, svc18,
                             (uint16_t)(driver.size() - 1)})
            kt_jo_answer(off, [off](CpuState* c) { rt_interpret(c, off); });
        put_name(STORY_NAME, "KTSTORY");
        put_name(TILES, "KTTILES");
        put_name(OVERLAY, "KTENEMY");
        put_game_file("KTSTORY", story);
        put_game_file("KTENEMY", overlay);
    }
    KtDiffRoutine far_routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = routine(entry, fn);
        s.callees.push_back({0x0E6C, jo_grp_call});
        s.callees.push_back({0x4ECA, jo_enemy_init});
        // The listing's far calls reach the fakes through the dispatcher too.
        s.native_segments = {story_seg(), driver_seg(), enemy_seg()};
        return s;
    }
    uint16_t story_seg() const { return (uint16_t)(L + JO_SEG_STORY_AREA); }
    uint16_t driver_seg() const { return (uint16_t)(L + JO_SEG_DRIVER_AREA); }
    uint16_t enemy_seg() const { return (uint16_t)(L + JO_SEG_ENEMY_AREA); }
    uint16_t seen(uint16_t seg, uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    static void put(CpuState* c, uint16_t seg, const KtBytes& b) { memcpy(c->mem + (size_t)seg * 16, b.data(), b.size()); }
    // The driver services called, in order, each with the caller's DS.
    std::vector<int> services() {
        std::vector<int> v;
        for (uint16_t i = 0; i < seen(driver_seg(), 0x7E); i += 2) {
            v.push_back(seen(driver_seg(), (uint16_t)(0x80 + i)));
            EXPECT_EQ(seen(driver_seg(), (uint16_t)(0xA0 + i)), data_seg());
        }
        return v;
    }
};

TEST_F(EnJoFarCallsDiff, StoryLoaderAgreesWithItsInstructions) {
    for (size_t size : {(size_t)0x300, (size_t)0x3900}) {
        SCOPED_TRACE(size);
        KtBytes file = story;
        KtBytes rest = kt_pattern(size - story.size(), 53);
        file.insert(file.end(), rest.begin(), rest.end());
        put_game_file("KTSTORY", file);
        KtDiffResult r = run(far_routine(0x1842, jo_load_story), {"stage 3's overlay", setup({}, [&](CpuState* c) {
                                   put(c, driver_seg(), driver);
                                   rt_write8(c, data_seg(), JO_STAGE, 2);
                                   rt_write16(c, data_seg(), JO_STORY_NAMES + 4, STORY_NAME);
                                   for (uint16_t o : {0x2A25, 0x2A26, 0x2A27, 0x2A29, 0x2A41, 0x29F3})
                                       rt_write8(c, data_seg(), o, 0xEE);
                                   rt_write16(c, data_seg(), 0x2A42, 0xEEEE);
                                   rt_write16(c, data_seg(), 0x2A72, 0xEEEE);
                                   c->mem[kt_lin(story_seg(), 0x38A0)] = 0xEE;
                               })});
        EXPECT_EQ(bytes_at(kt_lin(story_seg(), 0x0200), 0x100), KtBytes(file.begin() + 0x200, file.begin() + 0x300));
        EXPECT_EQ(cpu->mem[kt_lin(story_seg(), 0x38A0)], 0xEE);  // the limit 38A0h
        // The start: DS:SI the story dispatcher, AX the code segment, ES the
        // overlay, BX, CX, DX as the load had them, the far return 18B0h.
        const uint16_t s = story_seg();
        EXPECT_EQ(seen(s, 0x180), L);
        EXPECT_EQ(seen(s, 0x182), 0);
        EXPECT_EQ(seen(s, 0x184), 0x38A0);
        EXPECT_EQ(seen(s, 0x186), STORY_NAME);
        EXPECT_EQ(seen(s, 0x188), 0x63FC);
        EXPECT_EQ(seen(s, 0x18A), L);
        EXPECT_EQ(seen(s, 0x18C), s);
        EXPECT_EQ(seen(s, 0x18E), 0x18B0);
        EXPECT_EQ(seen(s, 0x190), L);
        // The view reset before it, 0Bh at 2A72h.
        EXPECT_EQ(seen(s, 0x192), 0);
        EXPECT_EQ(seen(s, 0x194) & 0xFF, 0);
        EXPECT_EQ(seen(s, 0x196), 0);
        EXPECT_EQ(seen(s, 0x198) & 0xFF, 0);
        EXPECT_EQ(seen(s, 0x19A), 0);
        EXPECT_EQ(seen(s, 0x19C), 0x000B);
        // Services 18 and 8, the restart point from the view it left.
        EXPECT_EQ(services(), (std::vector<int>{18, 8}));
        EXPECT_EQ(var8(0x2A28), 3);
        EXPECT_EQ(var8(0x2A21), 5);
        EXPECT_EQ(var8(0x2A22), 6);
        EXPECT_EQ(var16(0x2A19), 0x0123);
        EXPECT_EQ(var16(0x2A1B), 0x0456);
        EXPECT_EQ(var16(0x2A1D), 0x0789);
        EXPECT_EQ(var16(0x2A1F), 0x0ABC);
        EXPECT_EQ(r.translation.regs.w[9], data_seg());  // DS back
        EXPECT_EQ(r.translation.regs.w[3], NAME);        // DX back
    }
}

TEST_F(EnJoFarCallsDiff, TileAndOverlayLoadersAgreeWithTheirInstructions) {
    KtBytes tiles = mixed(0x4800, 54);
    put_game_file("KTTILES", tiles);
    KtDiffRoutine t = far_routine(0x17B8, jo_load_tiles);
    auto driver_in = [&](std::function<void(CpuState*)> more) {
        return setup({}, [=](CpuState* c) {
            put(c, driver_seg(), driver);
            more(c);
        });
    };
    run(t, {"tiles", driver_in([](CpuState* c) { c->dx = TILES; })});
    for (int i = 0; i < 0x4800; i += 0x101) {
        const uint16_t planes[2] = {0xA800, 0xB000};
        ASSERT_EQ(video_vram_read8(cpu, kt_lin(planes[i / 0x4000], (uint16_t)(0x3E80 + i % 0x4000))), tiles[i]) << i;
    }
    EXPECT_EQ(services(), std::vector<int>{18});
    run(t, {"no tiles", driver_in([](CpuState* c) { c->dx = 0xFFFF; })});
    EXPECT_EQ(services(), std::vector<int>{});

    KtDiffRoutine o = far_routine(0x18EB, jo_load_enemy);
    const uint32_t table = kt_lin(data_seg(), JO_OBJECT_TABLE);
    auto overlay_in = [&](uint16_t dx) {
        return setup({}, [=](CpuState* c) {
            memset(c->mem + table, 0xEE, 3200);
            c->mem[kt_lin(enemy_seg(), 0x47D0)] = 0xEE;
            memset(c->mem + kt_lin(enemy_seg(), 0x80), 0, 12);
            c->dx = dx;
        });
    };
    run(o, {"the stage overlay, cut at 47D0h", overlay_in(OVERLAY)});
    EXPECT_EQ(bytes_at(table, 3200), KtBytes(3200, 0));
    EXPECT_EQ(bytes_at(kt_lin(enemy_seg(), 0xA0), 0x4730), KtBytes(overlay.begin() + 0xA0, overlay.begin() + 0x47D0));
    EXPECT_EQ(cpu->mem[kt_lin(enemy_seg(), 0x47D0)], 0xEE);
    EXPECT_EQ(seen(enemy_seg(), 0x80), L);  // the init ran, AX the code segment
    EXPECT_EQ(seen(enemy_seg(), 0x86), data_seg());
    run(o, {"no overlay", overlay_in(0xFFFF)});
    EXPECT_EQ(bytes_at(table, 3200), KtBytes(3200, 0xEE));
    EXPECT_EQ(seen(enemy_seg(), 0x80), 0);  // no init
}

TEST_F(EnJoFarCallsDiff, DecoderCallsAgreeWithTheirInstructions) {
    // Slot 3's file at L + 2000h:0010h, slot 4 to go at L + 2400h.
    const uint16_t pic = (uint16_t)(L + 0x2000), behind = (uint16_t)(L + 0x2400);
    auto slot3 = [&](uint16_t ax, uint16_t next) {
        return setup({}, [=](CpuState* c) {
            put(c, driver_seg(), decoder);
            rt_write16(c, data_seg(), JO_SLOT_SHEETS + 12, 0x0010);
            rt_write16(c, data_seg(), JO_SLOT_SHEETS + 14, pic);
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 16, 0x0000);
            rt_write16(c, data_seg(), JO_SLOT_LOAD_AT + 18, next);
            c->mem[kt_lin((uint16_t)(L + JO_SEG_FILE_BUFFER), JO_SENTINEL)] = 0;
            c->ax = ax;
            c->bx = 0x2222;
        });
    };
    const uint16_t d = driver_seg();
    const uint8_t* pal = decoder.data() + 0x100;
    KtDiffResult r = run(far_routine(0x1A4C, jo_decode_mag), {"slot 3 to the screen", slot3(3, behind)});
    EXPECT_EQ(seen(d, 0x140), 0x0F00);
    EXPECT_EQ(seen(d, 0x144), 0x0010);
    EXPECT_EQ(seen(d, 0x146), pic);
    EXPECT_EQ(seen(d, 0x148), data_seg());
    EXPECT_EQ(seen(d, 0x14A), JO_PICTURE_PALETTE);
    EXPECT_EQ(seen(d, 0x14C), 0x1A7F);
    for (int i = 0; i < 16; i++) {  // green, red, blue turned into red, green, blue
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * i)), pal[3 * i + 1]) << i;
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * i + 1)), pal[3 * i]) << i;
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * i + 2)), pal[3 * i + 2]) << i;
    }
    int passes = 0;
    for (const KtPoll& p : r.translation.polls) passes += (p.key & 0xFFFF) == 0x1A9F;
    EXPECT_EQ(passes, 16);
    EXPECT_EQ(r.translation.regs.w[0], 3);       // AX kept
    EXPECT_EQ(r.translation.regs.w[1], 0x2222);  // BX kept

    r = run(far_routine(0x1AA5, jo_decode_mag_buffered), {"slot 3 into buffers", slot3(0x0F03, behind)});
    EXPECT_EQ(seen(d, 0x140), 0x0F01);  // AL = 1, AH the caller's mask
    EXPECT_EQ(seen(d, 0x142), behind);
    EXPECT_EQ(seen(d, 0x144), 0x0010);
    EXPECT_EQ(seen(d, 0x146), pic);
    EXPECT_EQ(seen(d, 0x148), L);
    EXPECT_EQ(seen(d, 0x14A), JO_MAG_PALETTE_SCRATCH);
    EXPECT_EQ(seen(d, 0x14C), 0x1AFD);
    EXPECT_EQ(bytes_at(kt_lin(L, JO_MAG_PALETTE_SCRATCH), 48), KtBytes(pal, pal + 48));  // the decoder's order
    for (int k = 0; k < 4; k++) EXPECT_EQ(cpu->mem[kt_lin((uint16_t)(behind + 0x800 * k), 0x7FFF)], 0xA5) << k;
    EXPECT_EQ(cpu->mem[kt_lin((uint16_t)(L + JO_SEG_FILE_BUFFER), JO_SENTINEL)], 0x5C);
    EXPECT_EQ(r.translation.regs.w[0], 0x0F03);  // AX kept, BX the buffers' segment
    EXPECT_EQ(r.translation.regs.w[1], behind);

    // Buffers from L + 3B19h: the last one's last byte is the sentinel.
    KtDiffRoutine trip = far_routine(0x1AA5, jo_decode_mag_buffered);
    trip.stop_key = 0x1B17;
    trip.stop_count = 1;
    put_game_file("KTFILE", KtBytes{});
    KtDiffResult t = kt_diff_case(cpu, trip, {"into the stack", slot3(0x0F03, (uint16_t)(L + 0x3B19))});
    EXPECT_EQ(t.difference, "");
    EXPECT_EQ(t.listing.end, "stop");
    EXPECT_EQ(t.translation.regs.w[3], JO_TEXT_OVERFLOW);  // DX: the message
    EXPECT_EQ(t.translation.regs.w[9], data_seg());
}

}  // namespace

}  // namespace en_jo_files_diff_test
