// The loaders on real files: each one's name, target, limit and the steps
// around the load; the picture-slot chain and its guard; the story overlay
// started through a fake; the graphics-driver gate into fake drivers of both
// builds, found by their signatures; the MAG decoder's two calls into a
// fake decoder.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_op.h"
#include "translated/ja/jo/jo.h"

namespace jo_loaders_test {

namespace {

// The base SetUp runs first, since place() and put_world() work on the machine it prepares.
// `opened` stays empty until a test points opens_seen at it and hooks interrupt 21h with
// note_opens.
struct JoLoaders : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        put_world(true);
    }
    // The sum is an int in C++, so the cast brings it back to 16 bits, as a segment register would
    // hold it.
    uint16_t area(uint16_t rel) const { return (uint16_t)(L + rel); }
    // Takes a linear address, so a range may run past a 64 KB segment without wrapping. The result
    // is a copy and does not follow later writes to memory.
    KtBytes bytes_at(uint32_t linear, size_t n) { return KtBytes(cpu->mem + linear, cpu->mem + linear + n); }
    std::vector<std::string> opened;
};

std::vector<std::string>* opens_seen;
// AX = 3D00h is the DOS open call (AH = 3Dh) in read-only mode (AL = 0), with the name at DS:DX.
// The name is taken before the call is passed on, while the registers still hold the request.
void note_opens(CpuState* cpu) {
    if (cpu->ax == 0x3D00 && opens_seen) opens_seen->push_back(kt_peek_str(*cpu, kt_lin(cpu->ds, cpu->dx)));
    kt_int_pass(cpu, 0x21);
}

// ---------------------------------------------------------------------------
// Name, target and limit.

TEST_F(JoLoaders, EachLoadersNameTargetAndLimit) {
    struct Case {
        const char* what;
        TranslatedFn fn;
        uint16_t name;     // DS offset of its JoFileName: its own, or the caller's DX
        uint16_t seg_rel;  // target segment relative to L
        uint16_t off;
        uint16_t limit;
        // The area named when the file is cut to the limit, logged once a
        // name (the decoder and the enemy overlay are named as the driver
        // and the visual-scene overlay before them); null: cut by design.
        const char* logged;
    };
    const Case cases[] = {
        {"driver", jo_load_driver, JO_NAME_GRPGDC, JO_SEG_DRIVER_AREA, 0, 0x5A30, "driver area"},
        {"status-line sheet", jo_load_hud_sheet, JO_NAME_HUD_SHEET, JO_SEG_DATA, JO_HUD_SHEET, 0x1680, nullptr},
        {"decoder", jo_load_magload, JO_NAME_MAGLOAD, JO_SEG_DRIVER_AREA, 0, 0x5A30, nullptr},
        {"visual-scene overlay", jo_load_vorada, JO_NAME_VORADA, JO_SEG_ENEMY_AREA, 0, 0x47E0, "overlay area"},
        {"enemy overlay", jo_load_enemy, 0x3000, JO_SEG_ENEMY_AREA, 0, 0x47E0, nullptr},
        {"map", jo_load_map, 0x3000, JO_SEG_MAP, 0, 0x7804, "map area"},
        {"palette", jo_load_palette, 0x3000, JO_SEG_DATA, JO_STAGE_PALETTE, 0x30, nullptr},
    };
    opens_seen = &opened;
    kt_int_hook(cpu, 0x21, note_opens);
    kt_poke8(*cpu, 0x054D, 0);  // no EGC: GRPGDC.COM
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is 20h bytes longer than the limit, so each case has something to cut. The
        // limit also seeds the pattern.
        KtBytes file = kt_pattern((size_t)c.limit + 0x20, c.limit);
        // The overlay's word 4 is the offset of its init entry, low byte first. The loader calls
        // it right after the load, so an answer must be registered before the call; it does
        // nothing but return far.
        if (c.fn == jo_load_enemy)  // the overlay's init entry, run after the load
            kt_jo_answer((uint16_t)(file[4] | file[5] << 8), kt_jo_retf);
        char name[16];
        // The name ends in the limit's low byte: 47E0h gives KT~LDE0. The driver, the decoder and
        // the palette (5A30h, 5A30h, 30h) share KT~LD30, which works because the file is written
        // anew in each round.
        snprintf(name, sizeof name, "KT~LD%02X", (unsigned)(c.limit & 0xFF));  // "~": the log's last character
        put_name(c.name, name);
        put_game_file(name, file);
        uint32_t at = kt_lin(area(c.seg_rel), c.off);
        // The fill reaches 20h bytes past the limit, so the byte at the limit still reads EEh
        // afterwards if the load stopped in time.
        memset(cpu->mem + at, 0xEE, (size_t)c.limit + 0x20);
        opened.clear();
        kt_jo_calls.clear();
        cpu->ds = data_seg();
        kt_jo_mark_registers(cpu, 0x1234);
        cpu->dx = 0x3000;
        // Taken once DX holds the name offset, because the state at the moment of the call is what
        // the loader has to give back.
        KtRegs before = kt_regs(*cpu);
        testing::internal::CaptureStderr();
        const bool ran = call(c.fn);
        // The capture is closed before the result is asserted: a failing ASSERT leaves the test at
        // once, and googletest allows one stderr capture at a time.
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ran);
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        const std::string cut = std::string(name) + " was cut to its first " + std::to_string(c.limit) +
                                " bytes by the limit of the ";
        if (c.logged) {
            EXPECT_NE(log.find(cut + c.logged + "; the file holds " + std::to_string(file.size()) +
                               " bytes, the rest is not loaded"),
                      std::string::npos)
                << log;
        } else {
            EXPECT_EQ(log.find(" was cut to "), std::string::npos) << log;
        }
        ASSERT_EQ(opened.size(), 1u);
        // The first character is the drive letter, which the test leaves open; the rest must be
        // the colon and the name, as in ":KT~LD30".
        EXPECT_EQ(opened[0].substr(1), std::string(":") + name);
        EXPECT_EQ(bytes_at(at, c.limit), KtBytes(file.begin(), file.begin() + c.limit));
        EXPECT_EQ(cpu->mem[at + c.limit], 0xEE);
        // The limit is split into whole pieces of 8000h bytes and a remainder. The limits of this
        // table lie below 8000h, so the piece count is 0 and the remainder is the limit itself:
        // 7804h gives 0 and 7804h.
        EXPECT_EQ(cs16(JO_LOAD_LAST), c.limit & 0x7FFF);
        EXPECT_EQ(cs16(JO_LOAD_CHUNKS), c.limit >> 15);
        if (c.name == 0x3000) {  // the caller's name, opened from the copy
            EXPECT_EQ(kt_peek_str(*cpu, kt_lin(data_seg(), JO_NAME_COPY + 1)), name);
        }
    }
}

TEST_F(JoLoaders, StepsAroundTheLoads) {
    // The enemy overlay: the object table cleared first, the overlay started
    // after.
    put_name(0x3000, "KTENEMY");
    put_game_file("KTENEMY", kt_pattern(0x100, 1));
    // A nonzero fill over the 3200 bytes of the table, so that the zeros found after the load must
    // come from the loader's clearing.
    memset(cpu->mem + kt_lin(data_seg(), JO_OBJECT_TABLE), 0x55, 3200);
    // Started through its init entry (its word 4), which no translation
    // serves here.
    KtBytes overlay = kt_pattern(0x100, 1);
    // The same size and seed give the same bytes as the file, so the entry offset can be worked
    // out here before the loader has read it.
    uint16_t init = (uint16_t)(overlay[4] | overlay[5] << 8);
    kt_jo_answer(init, [&](CpuState* c) {
        // Checked inside the answer, while the overlay is being started: its first byte must
        // already be in memory and CS must be the area's segment, which proves that the load comes
        // before the start.
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(area(JO_SEG_ENEMY_AREA), 0)), overlay[0]);
        EXPECT_EQ(c->cs, area(JO_SEG_ENEMY_AREA));
        kt_jo_retf(c);
    });
    cpu->dx = 0x3000;
    ASSERT_TRUE(call(jo_load_enemy));
    EXPECT_EQ(kt_jo_call_offsets(), std::vector<uint16_t>{init});
    for (int i = 0; i < 3200; i++) ASSERT_EQ(var8((uint16_t)(JO_OBJECT_TABLE + i)), 0) << i;
    EXPECT_EQ(var8((uint16_t)(JO_OBJECT_TABLE + 3200)), 0);
    // The map: the area cleared to 7804h, the size words and the cells.
    KtBytes map = {0x34, 0x01, 0x20, 0x00, 1, 2, 3};  // 134h by 20h cells
    put_game_file("KTMAP", map);
    put_name(0x3000, "KTMAP");
    // The fill ends at 7810h, 12 bytes behind the cleared range. That makes both sides of the
    // border visible: 7803h is the last byte cleared and 7804h the first one kept.
    memset(cpu->mem + kt_lin(area(JO_SEG_MAP), 0), 0x77, 0x7810);
    cpu->dx = 0x3000;
    ASSERT_TRUE(call(jo_load_map));
    // The file has 7 bytes; the eighth is 0 instead of 77h because the area is cleared before the
    // file is read over it.
    EXPECT_EQ(bytes_at(kt_lin(area(JO_SEG_MAP), 0), 8), (KtBytes{0x34, 0x01, 0x20, 0x00, 1, 2, 3, 0}));
    EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0x7803)], 0);
    EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0x7804)], 0x77);  // the saved map's place
    EXPECT_EQ(var16(JO_MAP_WIDTH), 0x134);
    EXPECT_EQ(var16(JO_MAP_HEIGHT), 0x20);
    // The cell count is width times height: 134h * 20h = 2680h (308 * 32 = 9856).
    EXPECT_EQ(var16(JO_MAP_CELLS), 0x2680);
}

TEST_F(JoLoaders, NoFileForFFFFh) {
    opens_seen = &opened;
    kt_int_hook(cpu, 0x21, note_opens);
    // FFFFh must skip the clearing as well as the load. The marks in the object table and the map
    // area would be lost if a loader cleared its target before looking at DX.
    memset(cpu->mem + kt_lin(data_seg(), JO_OBJECT_TABLE), 0x55, 16);
    memset(cpu->mem + kt_lin(area(JO_SEG_MAP), 0), 0x77, 16);
    for (TranslatedFn fn : {jo_load_enemy, jo_load_map, jo_load_palette, jo_load_tiles, jo_load_slots}) {
        cpu->dx = 0xFFFF;
        // AX matters to jo_load_slots, which takes the slot number there; the other loaders in the
        // list are given their name in DX.
        cpu->ax = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(fn));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(kt_jo_calls.empty());
    EXPECT_EQ(var8(JO_OBJECT_TABLE), 0x55);
    EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0)], 0x77);
}

TEST_F(JoLoaders, NameCopyTakes14BytesAndServesTheRetry) {
    // A name whose zero comes early: the bytes behind it are copied too.
    const KtBytes entry = {0, 'K', 'T', 'P', 'A', 'L', 0, 'x', 'y', 'z', 'w', 'v', 'u', 't', 's'};
    kt_poke_bytes(*cpu, kt_lin(data_seg(), 0x3000), entry);
    put_game_file("KTPAL", kt_pattern(0x30, 2));
    cpu->dx = 0x3000;
    ASSERT_TRUE(call(jo_load_palette));
    EXPECT_EQ(bytes_at(kt_lin(data_seg(), JO_NAME_COPY), 15),
              (KtBytes{0, 'K', 'T', 'P', 'A', 'L', 0, 'x', 'y', 'z', 'w', 'v', 'u', 't', 0}));
    // The request that a disk message restarts names the copy.
    EXPECT_EQ(cs16(JO_LOAD_REQUEST), JO_NAME_COPY);
    EXPECT_EQ(cs16(JO_LOAD_REQUEST + 2), data_seg());
}

TEST_F(JoLoaders, SongNameWithTwoOnlyForTheBoardAnswer1) {
    put_name(0x3000, "KTSONG");
    put_game_file("KTSONG", KtBytes{'a'});
    put_game_file("KTSONG2", KtBytes{'b'});
    struct Case {
        uint8_t answer;
        uint8_t byte;
    };
    // The values 2 and FFh show that the answer is compared with exactly 1: a test for nonzero
    // would take the second file for both, and a test of bit 0 would take it for FFh. Each file
    // holds one byte, which tells which of them was read.
    for (Case c : {Case{0, 'a'}, Case{1, 'b'}, Case{2, 'a'}, Case{0xFF, 'a'}}) {
        SCOPED_TRACE(c.answer);
        kt_sound.status = c.answer;
        cpu->ds = data_seg();
        cpu->dx = 0x3000;
        cpu->es = area(JO_SEG_MAP);
        cpu->bx = 0x0040;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_read_song));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0x40)], c.byte);
        if (c.answer == 1) {
            EXPECT_EQ(kt_peek_str(*cpu, kt_lin(data_seg(), JO_SONG_NAME + 1)), "KTSONG2");
        }
    }
    // Effects: at most C350h bytes.
    put_name(0x3000, "KTFX");
    // The file exceeds the limit of C350h (50000) by 10h bytes, so C34Fh is the last offset
    // written and C350h keeps its mark. ES is still the map area from the loop above.
    put_game_file("KTFX", kt_pattern(0xC360, 4));
    memset(cpu->mem + kt_lin(area(JO_SEG_MAP), 0xC350), 0xEE, 4);
    cpu->dx = 0x3000;
    cpu->bx = 0;
    ASSERT_TRUE(call(jo_read_effects));
    EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0xC34F)], kt_pattern(0xC360, 4)[0xC34F]);
    EXPECT_EQ(cpu->mem[kt_lin(area(JO_SEG_MAP), 0xC350)], 0xEE);
}

// ---------------------------------------------------------------------------
// Picture slots.

TEST_F(JoLoaders, SlotChain) {
    const uint16_t S = (uint16_t)(L + JO_OWN_PARAGRAPHS);
    // The sizes are chosen for the rounding to paragraphs: 1234h bytes need 124h paragraphs, the
    // last one partly filled, while 100h bytes fill exactly 10h.
    KtBytes sheet0 = kt_pattern(0x1234, 5), sheet1 = kt_pattern(0x100, 6), table0 = kt_pattern(0x20, 7);
    put_game_file("KTS0", sheet0);
    put_game_file("KTS1", sheet1);
    put_game_file("KTT0", table0);
    put_game_file("KTT1", kt_pattern(0x20, 8));
    put_name(0x3000, "KTS0");
    put_name(0x3010, "KTT0");
    put_name(0x3020, "KTS1");
    put_name(0x3030, "KTT1");
    // The table targets are plain data-segment offsets, one word per slot. JO_SLOT_SHEETS and
    // JO_SLOT_LOAD_AT instead hold an offset and a segment, four bytes per slot, so slot n's
    // segment is at 4n + 2.
    set16(JO_SLOT_TABLES, 0x3500);
    set16(JO_SLOT_TABLES + 2, 0x3540);
    // AX is the slot, DX the sheet's name and BX the table's name. An ASSERT in here leaves the
    // lambda alone, and the test goes on with its next statement.
    auto slot = [&](uint16_t n, uint16_t dx, uint16_t bx) {
        cpu->ax = n;
        cpu->dx = dx;
        cpu->bx = bx;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_load_slots));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    };
    slot(0, 0x3000, 0x3010);
    EXPECT_EQ(var16(JO_SLOT_SHEETS), 0);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 2), S);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 4), 0);
    // Loading slot 0 sets where slot 1 will start: the next whole paragraph behind the sheet, with
    // offset 0. This is how the slots chain without a fixed size.
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 6), S + 0x124);
    EXPECT_EQ(bytes_at(kt_lin(S, 0), sheet0.size()), sheet0);
    EXPECT_EQ(bytes_at(kt_lin(data_seg(), 0x3500), 0x20), table0);
    slot(1, 0x3020, 0x3030);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 6), S + 0x124);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 10), S + 0x124 + 0x10);
    EXPECT_EQ(bytes_at(kt_lin((uint16_t)(S + 0x124), 0), sheet1.size()), sheet1);
    // Slot 0 again alone: slots 1 and 2 stay where they are.
    slot(0, 0x3000, 0x3010);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 4), 0);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 6), S + 0x124);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 10), S + 0x134);
    EXPECT_EQ(bytes_at(kt_lin((uint16_t)(S + 0x124), 0), sheet1.size()), sheet1);
    // A single picture (jo_load_picture) advances the chain the same way,
    // also over 64 KB (pieces of 800h paragraphs).
    put_game_file("KTPIC", kt_pattern(0x10005, 9));
    put_name(0x3040, "KTPIC");
    cpu->ax = 2;
    cpu->dx = 0x3040;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_load_picture));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 10), S + 0x134);
    // 10005h bytes are two pieces of 8000h and 5 bytes more, which take 1001h paragraphs. The
    // start of slot 3 moves up by that amount, so the carry past 64 KB must go into the segment.
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 14), S + 0x134 + 0x1001);
    EXPECT_EQ(var16(JO_SLOT_LOAD_AT + 12), 0);
}

uint16_t overflow_L;
const ModuleDescriptor* overflow_module;
// Runs as the DOS child program but acts as the placed image: CS, the load segment and the module
// are switched to it before translated code is called. It gets them from the globals above, as a
// plain function cannot capture them. The final line is printed only if the load comes back, which
// the test takes as failure.
void overflow_child(CpuState* cpu) {
    cpu->cs = overflow_L;
    cpu->load_seg = overflow_L;
    cpu->module = overflow_module;
    cpu->ds = (uint16_t)(overflow_L + JO_SEG_DATA);
    rt_near_call(cpu, jo_install_vsync, 0x0100);
    rt_write8(cpu, cpu->ds, JO_SOUND_FLAG, 1);
    cpu->ax = 0;
    cpu->dx = 0x3000;
    cpu->bx = 0x3010;
    rt_near_call(cpu, jo_load_slots, 0x0100);
    printf("the load returned\n");
}

// A picture that runs into the stack ends the program with its log line.
struct JoOverflow : JoLoaders {
    void expect_overflow_ends_program() {
        // Slot 0 starts 100h bytes below the sentinel; its file is 101h long.
        set16(JO_SLOT_LOAD_AT, 0x9F00);
        set16(JO_SLOT_LOAD_AT + 2, area(JO_SEG_FILE_BUFFER));
        put_game_file("KTBIG", kt_pattern(0x101, 3));
        put_game_file("KTTAB", kt_pattern(0x10, 3));
        put_name(0x3000, "KTBIG");
        put_name(0x3010, "KTTAB");
        // The "$" ends a string for DOS function 09h and is not printed, so the expected output
        // below lacks it.
        kt_poke_str(*cpu, kt_lin(data_seg(), JO_TEXT_OVERFLOW), "KT PICTURE AREA FULL$", true);
        overflow_L = L;
        overflow_module = twin;
        put_child("KTOVER.COM", overflow_child);
        KtChild r = kt_run_child([&] {
            // Address 28h holds vector 0Ah (28h / 4), offset first, then segment. jo_install_vsync
            // in the child changes it, so equal values before and after show that the ending
            // program put the old handler back.
            uint32_t before = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;
            kt_int_calls.clear();
            int32_t code = dos_run_file(cpu, "KTOVER.COM", "");
            uint32_t after = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;
            printf("code %d vector %s trace %s\n", (int)code, before == after ? "restored" : "changed",
                   kt_int_trace(kt_int_calls_of(0x60)).c_str());
        });
        EXPECT_NE(r.out.find("KT PICTURE AREA FULL"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("code 0 vector restored trace 60:09 60:01"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("the load returned"), std::string::npos) << r.out;
        // The log line names KTTAB, the table loaded with the picture, although KTBIG is the file
        // that reaches the sentinel.
        EXPECT_NE(r.err.find("KTTAB ran into the stack"), std::string::npos) << r.err;
    }
};

TEST_F(JoOverflow, PictureRunningIntoTheStackEndsTheProgram) { expect_overflow_ends_program(); }

// The same in the English build.
struct JoOverflowEnglish : JoOverflow {
    // Googletest constructs the fixture before it calls SetUp, so the choice is already made when
    // SetUp places the image.
    JoOverflowEnglish() { program = &en_jo_module; }
};
TEST_F(JoOverflowEnglish, PictureRunningIntoTheStackEndsTheEnglishProgram) {
    // Makes sure that the English module is really the one in place; otherwise the test could pass
    // by repeating the run of the other build.
    ASSERT_STREQ(twin->name, "en/JO.EXE");
    expect_overflow_ends_program();
}

TEST_F(JoLoaders, GuardedLoad) {
    put_game_file("KTG", kt_pattern(0x90, 4));
    put_name(0x3000, "KTG");
    cpu->dx = 0x3000;
    cpu->es = area(JO_SEG_MAP);
    cpu->bx = 0x10;
    cpu->cx = 0x80;
    cpu->bp = 0x1234;
    // Zeroed beforehand, so that the 5Ch found afterwards must have been planted by the guarded
    // load itself.
    kt_poke8(*cpu, kt_lin(area(JO_SEG_FILE_BUFFER), JO_SENTINEL), 0);
    ASSERT_TRUE(call(jo_load_guarded));
    // AX returns the 80h bytes allowed by CX, not the file's 90h, and DX, which held the name,
    // returns 0. The other registers checked here must be unchanged.
    EXPECT_EQ(cpu->ax, 0x80);
    EXPECT_EQ(cpu->dx, 0);
    EXPECT_EQ(cpu->bx, 0x10);
    EXPECT_EQ(cpu->cx, 0x80);
    EXPECT_EQ(cpu->bp, 0x1234);
    EXPECT_EQ(cpu->es, area(JO_SEG_MAP));
    EXPECT_EQ(cpu->ds, data_seg());
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(area(JO_SEG_FILE_BUFFER), JO_SENTINEL)), 0x5C);
    KtBytes file = kt_pattern(0x90, 4);
    EXPECT_EQ(bytes_at(kt_lin(area(JO_SEG_MAP), 0x10), 0x80), KtBytes(file.begin(), file.begin() + 0x80));
}

// ---------------------------------------------------------------------------
// The story overlay.

TEST_F(JoLoaders, StoryOverlayStartedWithTheViewReset) {
    set8(JO_STAGE, 3);
    // The view state as a previous stage left it.
    for (uint16_t o : {(uint16_t)JO_FRONT_LAYER, (uint16_t)JO_PAN_HOLD, (uint16_t)JO_PAN_X, (uint16_t)JO_PAN_Y,
                       (uint16_t)JO_BACK_LAYER, (uint16_t)0x29F3})
        set8(o, 0x5A);
    set16(JO_LAYER_PARAMS, 0x5A5A);
    set16(0x2A72, 0x5A5A);
    // The values differ from each other, so a mixed-up pair would show in the restart words
    // checked at the end: camera 0123h and 0456h, view 0011h and 0022h, then the bytes 1, 3 and 4.
    kt_jo_story_view = {0x0123, 0x0456, 0x0011, 0x0022, 1, 3, 4};
    kt_poke8(*cpu, 0x054D, 0);
    // The story loader calls driver services through the gate, so a driver must be in its area
    // first. The record is cleared afterwards, which leaves just the calls of the story load to be
    // compared.
    ASSERT_TRUE(call(jo_load_driver));
    kt_jo_calls.clear();
    cpu->es = 0x1111;
    cpu->si = 0x2222;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_load_story));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    // The overlay of stage 3, entered with DS:SI = the story dispatcher and
    // ES = its segment, after the view reset.
    std::vector<KtJoCall> story = kt_jo_calls_of("STORY.COM");
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0].regs.ds, L);
    EXPECT_EQ(story[0].regs.si, 0x63FC);
    EXPECT_EQ(story[0].regs.es, area(JO_SEG_STORY_AREA));
    EXPECT_EQ(story[0].regs.cs, area(JO_SEG_STORY_AREA));
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(area(JO_SEG_STORY_AREA), 32)), 3);  // the tag of KTSTORY3.COM
    // The fake overlay's snapshot starts at 2A25h and has 4Fh bytes, so it ends with 2A73h, the
    // high byte of the last word checked. It shows the view as the overlay found it; memory read
    // after the call would show what the overlay left.
    ASSERT_EQ(kt_jo_story_seen.size(), 0x4Fu);
    auto seen8 = [&](uint16_t o) { return kt_jo_story_seen[o - 0x2A25]; };
    for (uint16_t o : {JO_FRONT_LAYER, JO_PAN_HOLD, JO_PAN_X, JO_PAN_Y, JO_BACK_LAYER}) EXPECT_EQ(seen8(o), 0) << o;
    EXPECT_EQ(seen8(JO_LAYER_PARAMS) | seen8(JO_LAYER_PARAMS + 1) << 8, 0);
    EXPECT_EQ(seen8(0x2A72) | seen8(0x2A73) << 8, 11);
    EXPECT_EQ(var8(0x29F3), 0);
    // Services 18 and 8 after it, in that order.
    EXPECT_EQ(kt_jo_grp_numbers(), (std::vector<int>{18, 8}));
    // The restart point is the view the overlay left.
    EXPECT_EQ(var8(JO_RESTART_FRONT_LAYER), 1);
    EXPECT_EQ(var8(0x2A21), 3);
    EXPECT_EQ(var8(0x2A22), 4);
    EXPECT_EQ(var16(JO_RESTART_CAMERA), 0x0123);
    EXPECT_EQ(var16(JO_RESTART_CAMERA + 2), 0x0456);
    EXPECT_EQ(var16(JO_RESTART_VIEW), 0x0011);
    EXPECT_EQ(var16(JO_RESTART_VIEW + 2), 0x0022);
}

// ---------------------------------------------------------------------------
// The gate.

TEST_F(JoLoaders, GateCallsTheDriverFoundByItsSignature) {
    for (int egc : {0, 1}) {
        SCOPED_TRACE(egc);
        // 40h sets a single bit and BFh sets the seven others, so the pair shows that the driver
        // is chosen by that bit alone.
        kt_poke8(*cpu, 0x054D, egc ? 0x40 : 0xBF);
        cpu->ds = data_seg();
        ASSERT_TRUE(call(jo_load_driver));
        kt_jo_calls.clear();
        for (int n : {0, 5, 26, 39}) {
            cpu->ax = (uint16_t)n;
            cpu->bp = 0x4321;
            cpu->ds = 0x2468;
            ASSERT_TRUE(call(jo_grp_call));
            EXPECT_EQ(cpu->bp, 0x4321);
            EXPECT_EQ(cpu->ds, 0x2468);
            // The gate looks up the service's entry offset through AX, so the caller's number is
            // lost; a caller that needs it again must keep it.
            EXPECT_EQ(cpu->ax, kt_jo_grp(egc, n));  // not the number
            const KtJoCall& k = kt_jo_calls.back();
            EXPECT_STREQ(k.module, kt_jo_grp_names[egc]);
            EXPECT_EQ(k.regs.ax, kt_jo_grp(egc, n));
            // BP is the byte index into the driver's table of words, so service 26 gives 52. The
            // gate saves the caller's BP around the call, hence 4321h above.
            EXPECT_EQ(k.regs.bp, 2 * n);
            EXPECT_EQ(k.regs.ds, 0x2468);
            EXPECT_EQ(k.regs.cs, area(JO_SEG_DRIVER_AREA));
            EXPECT_EQ(k.ret, 0x0E8A);
        }
    }
    // The table is read afresh: a changed word (behind the 32 bytes the
    // driver is known by) takes the call elsewhere.
    kt_poke16(*cpu, kt_lin(area(JO_SEG_DRIVER_AREA), 2 * 20), kt_jo_grp(1, 9));
    cpu->ax = 20;
    ASSERT_TRUE(call(jo_grp_call));
    EXPECT_EQ(kt_jo_grp_numbers(1).back(), 9);
}

TEST_F(JoLoaders, ServiceRegistersComeBack) {
    kt_poke8(*cpu, 0x054D, 0);
    ASSERT_TRUE(call(jo_load_driver));
    // CX, DS and the carry flag are the service's results and must reach the caller untouched. BP
    // is the exception: the gate used it as its index and restores 1357h over the service's 0999h.
    kt_jo_answer(kt_jo_grp(0, 15), [](CpuState* c) {
        c->cx = 0x0777;
        c->ds = 0x0888;
        c->bp = 0x0999;
        c->flags |= RT_CF;
        rt_retf(c, 0);
    });
    cpu->ax = 15;
    cpu->bp = 0x1357;
    ASSERT_TRUE(call(jo_grp_call));
    EXPECT_EQ(cpu->cx, 0x0777);
    EXPECT_EQ(cpu->ds, 0x0888);
    EXPECT_EQ(cpu->bp, 0x1357);
    EXPECT_TRUE(cpu->flags & RT_CF);
}

// ---------------------------------------------------------------------------
// Pictures.

TEST_F(JoLoaders, DecodeToVramSwapsThePaletteBytes) {
    ASSERT_TRUE(call(jo_load_magload));
    for (int e = 0; e < 16; e++) {
        // The decoder delivers green, red, blue and the game keeps red, green, blue. Entry 3
        // arrives as 13h, 23h, 33h and must be stored as 23h, 13h, 33h.
        kt_jo_decoder_palette[3 * e] = (uint8_t)(0x10 + e);      // green
        kt_jo_decoder_palette[3 * e + 1] = (uint8_t)(0x20 + e);  // red
        kt_jo_decoder_palette[3 * e + 2] = (uint8_t)(0x30 + e);  // blue
    }
    // Slot 1's pointer, at 4 * 1: the decoder must be given the sheet as DS:DX = 3456h:0010h. The
    // odd DS and ES set below show that the routine finds the data segment by itself.
    set16(JO_SLOT_SHEETS + 4, 0x0010);
    set16(JO_SLOT_SHEETS + 6, 0x3456);
    cpu->ax = 1;
    cpu->ds = 0x1111;
    cpu->es = 0x2222;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_decode_mag));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    std::vector<KtJoCall> d = kt_jo_calls_of("MAGLOAD.COM");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].regs.ax, 0x0F00);
    EXPECT_EQ(d[0].regs.ds, 0x3456);
    EXPECT_EQ(d[0].regs.dx, 0x0010);
    EXPECT_EQ(d[0].regs.es, data_seg());
    EXPECT_EQ(d[0].regs.di, JO_PICTURE_PALETTE);
    for (int e = 0; e < 16; e++) {
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * e)), 0x20 + e) << e;
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * e + 1)), 0x10 + e) << e;
        EXPECT_EQ(var8((uint16_t)(JO_PICTURE_PALETTE + 3 * e + 2)), 0x30 + e) << e;
    }
}

TEST_F(JoLoaders, BufferedDecodeBehindTheSlots) {
    ASSERT_TRUE(call(jo_load_magload));
    for (int i = 0; i < 48; i++) kt_jo_decoder_palette[i] = (uint8_t)(0x80 + i);
    set16(JO_SLOT_SHEETS + 8, 0x0020);
    set16(JO_SLOT_SHEETS + 10, 0x4567);
    set16(JO_SLOT_LOAD_AT + 14, 0x5678);  // where slot 3 would go; none is loaded
    // AL = 2 is the slot and AH = 7 goes through to the decoder, whose AL becomes 1 for decoding
    // into memory.
    cpu->ax = 0x0702;
    cpu->bx = 0xAAAA;
    cpu->cx = 0x1111;
    cpu->bp = 0x2222;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_decode_mag_buffered));
    EXPECT_EQ(cpu->bx, 0x5678);
    KtRegs after = kt_regs(*cpu);
    // BX is a result here, the segment of the decoded picture, so it is taken out of the
    // comparison; the remaining registers must match.
    before.w[1] = after.w[1];  // BX
    EXPECT_EQ(kt_jo_changed(before, after), "");
    std::vector<KtJoCall> d = kt_jo_calls_of("MAGLOAD.COM");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].regs.ax, 0x0701);  // AL = 1, the caller's AH
    EXPECT_EQ(d[0].regs.bx, 0x5678);
    EXPECT_EQ(d[0].regs.ds, 0x4567);
    EXPECT_EQ(d[0].regs.dx, 0x0020);
    EXPECT_EQ(d[0].regs.es, L);
    EXPECT_EQ(d[0].regs.di, JO_MAG_PALETTE_SCRATCH);
    // Unlike the decode to VRAM, this one leaves the 48 palette bytes in the decoder's order, in
    // the code segment's scratch area.
    for (int i = 0; i < 48; i++) EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, (uint16_t)(JO_MAG_PALETTE_SCRATCH + i))), 0x80 + i);
}

}  // namespace

}  // namespace jo_loaders_test
