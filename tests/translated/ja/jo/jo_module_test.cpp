// The main program's descriptor and entry table, how far calls find its
// entries and the programs read into its areas, and its out-of-line helpers
// at the edges of a segment and of the VRAM window.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"
#include "translated/programs/programs.h"

namespace jo_module_test {

namespace {

// Every entry address of the program, in order.
const uint16_t all_offsets[] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0006, 0x0007, 0x0008, 0x000B, 0x000D, 0x0017, 0x001A, 0x001F,
    0x0022, 0x0027, 0x002B, 0x0032, 0x0040, 0x0057, 0x0064, 0x006D, 0x0088, 0x0099, 0x00C8, 0x010F,
    0x013B, 0x0140, 0x0145, 0x0169, 0x018D, 0x0190, 0x0197, 0x0210, 0x0229, 0x023B, 0x0253, 0x0276,
    0x0286, 0x0296, 0x02A9, 0x0365, 0x03E8, 0x0402, 0x0418, 0x0640, 0x06A0, 0x07D5, 0x0841, 0x089D,
    0x08A4, 0x08CB, 0x08FE, 0x0E10, 0x0E5B, 0x0E6C, 0x0E8C, 0x0EC3, 0x0F1B, 0x0F68, 0x0F85, 0x0FD5,
    0x1050, 0x1145, 0x11A7, 0x11C5, 0x11DF, 0x11EC, 0x125D, 0x1387, 0x13A7, 0x13BC, 0x1404, 0x1422,
    0x150B, 0x1511, 0x15A0, 0x15AE, 0x15B3, 0x15BB, 0x1629, 0x164F, 0x1680, 0x175A, 0x17B8, 0x17E4,
    0x1811, 0x1842, 0x18EB, 0x1928, 0x1945, 0x197D, 0x198A, 0x19A6, 0x1A4C, 0x1AA5, 0x1B54, 0x1BAF,
    0x1BD0, 0x1BDB, 0x1C27, 0x1C9A, 0x1CEA, 0x1DC8, 0x1DF5, 0x2210, 0x2397, 0x23F8, 0x247D, 0x24A5,
    0x24B4, 0x24CE, 0x2590, 0x25FD, 0x260D, 0x2613, 0x2678, 0x268D, 0x2734, 0x2766, 0x2785, 0x27A0,
    0x282D, 0x2837, 0x28B7, 0x28CF, 0x28FF, 0x290F, 0x2958, 0x2972, 0x2988, 0x2994, 0x299A, 0x29AA,
    0x2A42, 0x2A62, 0x2A86, 0x2AEC, 0x2AF1, 0x2B56, 0x2BE6, 0x2BE7, 0x2C06, 0x2C1C, 0x2C83, 0x2CA8,
    0x2CA9, 0x2D46, 0x2E65, 0x2EEC, 0x2F4F, 0x2F5A, 0x328E, 0x329A, 0x32B0, 0x334D, 0x346F, 0x35C5,
    0x3632, 0x364B, 0x3669, 0x3687, 0x3693, 0x369F, 0x374B, 0x37F6, 0x3833, 0x3872, 0x3884, 0x38B2,
    0x38E0, 0x38FC, 0x3928, 0x398C, 0x3A08, 0x3A69, 0x3B34, 0x3B81, 0x3BBD, 0x3C2B, 0x3CD7, 0x3D13,
    0x3E18, 0x3E27, 0x3EE9, 0x3F21, 0x3F22, 0x3F80, 0x3F84, 0x3F85, 0x4000, 0x4199, 0x4200, 0x4211,
    0x4277, 0x4286, 0x42CD, 0x4336, 0x4358, 0x43B5, 0x43D2, 0x4405, 0x4446, 0x44EC, 0x45B0, 0x45BE,
    0x4601, 0x4644, 0x4676, 0x4687, 0x4750, 0x47A2, 0x47AE, 0x47BD, 0x488A, 0x48E8, 0x4938, 0x49A7,
    0x4A8F, 0x4ABA, 0x4AC9, 0x4BAD, 0x4BCE, 0x4C00, 0x4C1B, 0x4CA5, 0x4EB3, 0x4ECA, 0x4F24, 0x4F64,
    0x4FAD, 0x4FC1, 0x4FCE, 0x4FDB, 0x4FE8, 0x4FF5, 0x500F, 0x501C, 0x5042, 0x5058, 0x5063, 0x506F,
    0x50D1, 0x50EE, 0x50EF, 0x50FE, 0x510B, 0x511D, 0x5143, 0x5150, 0x5154, 0x517F, 0x51FF, 0x524D,
    0x525F, 0x5271, 0x5282, 0x5293, 0x52A5, 0x52B6, 0x52D7, 0x52EC, 0x52F8, 0x5304, 0x5310, 0x531C,
    0x5328, 0x5338, 0x5348, 0x5354, 0x5360, 0x5370, 0x537D, 0x538A, 0x5396, 0x53A6, 0x53B1, 0x53BD,
    0x53D0, 0x545C, 0x5468, 0x5471, 0x547D, 0x5486, 0x54C9, 0x5571, 0x55A7, 0x55D3, 0x5688, 0x571A,
    0x5730, 0x57A1, 0x581A, 0x5893, 0x58B3, 0x58E8, 0x5947, 0x59A6, 0x59D2, 0x59E7, 0x5A02, 0x5A38,
    0x5A89, 0x5AFC, 0x5B5F, 0x5B7A, 0x5B8E, 0x5BC2, 0x5BE6, 0x5BFC, 0x5C0A, 0x5C18, 0x5C33, 0x5C4C,
    0x5C64, 0x5C7C, 0x5F84, 0x5FCC, 0x5FF1, 0x607A, 0x609F, 0x6103, 0x622A, 0x627F, 0x62B6, 0x632F,
    0x63FC, 0x640A, 0x641A, 0x6437, 0x6447, 0x6464, 0x6474, 0x648B, 0x6497, 0x64B9, 0x6501, 0x6526,
    0x6576, 0x65AE, 0x65FD, 0x6620, 0x662C, 0x666D, 0x6686, 0x66CC, 0x6741, 0x67BD, 0x67E4, 0x6849,
    0x6853, 0x685D, 0x6867, 0x6873, 0x6889, 0x68A8, 0x68D3, 0x68EB, 0x6903, 0x691B, 0x693C, 0x6956,
    0x696D, 0x698B, 0x69AC, 0x69D7, 0x69EF, 0x6A1A, 0x6A3B, 0x6A46, 0x6A5E, 0x6A73, 0x6A88, 0x6A9D,
    0x6AB2, 0x6ACA, 0x6ADC, 0x6AF1, 0x6AFE, 0x6B0B, 0x6B20, 0x6B2D, 0x6B39, 0x6B4A, 0x6B59, 0x6B65,
    0x6B71, 0x6B81, 0x6B8E, 0x6BA6, 0x6BDB, 0x6BE7, 0x6C03, 0x6C23, 0x6C49, 0x6C94, 0x6CC2, 0x6CCD,
    0x6CE3, 0x6CF0, 0x6D00, 0x6D0D, 0x6D1A, 0x6D2A, 0x6D40, 0x6D52,
};

// The entries whose code hash covers fewer than eight bytes.
struct ShortLen {
    uint16_t off;
    unsigned len;
};
const ShortLen short_lens[] = {
    {0x0140, 5}, {0x0190, 7}, {0x0402, 3}, {0x089D, 7}, {0x0F85, 6}, {0x150B, 6}, {0x15AE, 5},
    {0x260D, 4}, {0x282D, 5}, {0x2837, 5}, {0x290F, 6}, {0x2988, 6}, {0x299A, 4}, {0x29AA, 3},
    {0x2BE6, 1}, {0x2CA8, 1}, {0x3F21, 1}, {0x3F80, 4}, {0x3F84, 1}, {0x50EE, 1}, {0x5150, 4},
};

TEST(JoModule, DescriptorAndEntryTable) {
    kt_expect_module(&jo_module, "JO.EXE", 0, 0x9c8167b456edbaeaull, 0xFFFFFFFFu,
                     KT_ENTRY_ROWS(JO_ENTRIES, jo));
    // Against the program's own list: 404 entries, all in segment 0, in
    // this order, every hash from the file, eight bytes except the 21.
    ASSERT_EQ(sizeof all_offsets / sizeof all_offsets[0], 404u);
    int n = 0;
    for (const ModuleEntry* e = jo_module.entries; e->func; e++, n++) {
        ASSERT_LT(n, 404);
        EXPECT_EQ(e->seg, 0) << n;
        EXPECT_EQ(e->off, all_offsets[n]) << n;
        EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE) << n;
        unsigned len = 8;
        for (const ShortLen& s : short_lens)
            if (s.off == e->off) len = s.len;
        EXPECT_EQ(e->code_len, len) << std::hex << e->off;
    }
    EXPECT_EQ(n, 404);
    EXPECT_EQ(JO_ENTRY_COUNT, 404);
    // Role names are aliases of the offset names.
    EXPECT_EQ(jo_main, jo_0000);
    EXPECT_EQ(jo_frame_wait, jo_018d);
    EXPECT_EQ(jo_read_input, jo_1bdb);
    EXPECT_EQ(jo_vsync_handler, jo_164f);
    EXPECT_EQ(jo_enemy_service_dispatch, jo_45b0);
    EXPECT_EQ(jo_story_service_dispatch, jo_63fc);
    EXPECT_EQ(jo_load_stage_files, jo_67e4);
    EXPECT_EQ(jo_spawn_object, jo_6889);
    EXPECT_EQ(jo_put_slot_sprite, jo_6c49);
    EXPECT_EQ(jo_call_driver_area, jo_6ccd);
}

struct JoResolve : KtJoTest {};

TEST_F(JoResolve, FarCallIntoTheProgramFindsTheEntryByOffset) {
    place();
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    for (uint16_t off : {0x0000, 0x15AE, 0x45B0, 0x63FC, 0x6D52}) {
        TranslatedFn fn = rt_resolve(cpu, L, off, &m, &base);
        EXPECT_EQ(m, twin);
        EXPECT_EQ(base, L);
        EXPECT_EQ(fn, rt_find_entry(&jo_module, 0, off)) << std::hex << off;
        EXPECT_NE(fn, nullptr);
    }
    // What was found runs as the program's routine: the counter read.
    set_cs16(JO_VSYNC_COUNTER, 0x1234);
    ASSERT_TRUE(call(rt_resolve(cpu, L, 0x15AE, &m, &base)));
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_TRUE(kt_jo_calls.empty());
}

// Programs read into the main program's areas are their own: their far
// calls reach their translations, whatever the main program's row covers.
ModuleEntry area_entries[2][2];
ModuleDescriptor area_modules[2];
int area_runs[2];
void driver_entry(CpuState* cpu) {
    area_runs[0]++;
    rt_retf(cpu, 0);
}
void overlay_entry(CpuState* cpu) {
    area_runs[1]++;
    rt_retf(cpu, 0);
}

struct JoAreas : KtJoTest {
    // Twins of two programs: their first 32 bytes and an entry at 0.
    void make_area_twins() {
        const char* names[2] = {"kt driver in the driver area.....", "kt overlay in the enemy area...."};
        TranslatedFn fns[2] = {driver_entry, overlay_entry};
        kt_program_clear();
        twin = kt_program_twin(&jo_module, image);
        for (int i = 0; i < 2; i++) {
            area_entries[i][0] = ModuleEntry{0, 0x0000, fns[i], 0, 0};
            area_entries[i][1] = ModuleEntry{0, 0, nullptr, 0, 0};
            area_modules[i] = ModuleDescriptor{i ? "KTOVL.COM" : "KTDRV.COM", 0,
                                               rt_signature_of((const uint8_t*)names[i], 0xFFFFFFFFu),
                                               0xFFFFFFFFu, area_entries[i]};
            kt_program_add(&area_modules[i]);
            area_runs[i] = 0;
        }
    }
    void read_area_programs() {
        kt_poke_str(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), "kt driver in the driver area.....", false);
        kt_poke_str(*cpu, kt_lin((uint16_t)(L + JO_SEG_ENEMY_AREA), 0), "kt overlay in the enemy area....", false);
    }
    void expect_both_run() {
        cpu->cs = L;
        jo_cs_put16(cpu, JO_FAR_TARGET, 0x0000);
        jo_cs_put16(cpu, JO_FAR_TARGET + 2, (uint16_t)(L + JO_SEG_DRIVER_AREA));
        jo_far_call_target(cpu, 0x1A60);
        jo_cs_put16(cpu, JO_FAR_TARGET + 2, (uint16_t)(L + JO_SEG_ENEMY_AREA));
        jo_far_call_target(cpu, 0x4F3B);
        EXPECT_EQ(area_runs[0], 1);
        EXPECT_EQ(area_runs[1], 1);
        EXPECT_EQ(cpu->cs, L);
        EXPECT_EQ(cpu->module, twin);
        for (const KtJoCall& c : kt_jo_calls) ADD_FAILURE() << "interpreted " << std::hex << c.off;
    }
};

void stop_at_first_open(CpuState* cpu) {
    if (cpu->ax == 0x3D00) kt_jo_stop_now();
    kt_int_pass(cpu, 0x21);
}

TEST_F(JoAreas, ProgramsInTheAreasRunTheirTranslations) {
    make_area_twins();
    place();
    read_area_programs();
    expect_both_run();
}

TEST_F(JoAreas, ARowOverTheAreasIsCutBackToTheProgramsOwnExtent) {
    // A file whose load module held the areas would give a row up to
    // L + 7805h; the program entry cuts it to its code and data.
    make_area_twins();
    place();
    rt_module_set_size(L, JO_SEG_END);
    kt_int_hook(cpu, 0x21, stop_at_first_open);  // the driver load, the start-up's first file
    place("");
    cpu->ds = cpu->es = psp;
    fflush(stderr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(run(jo_0000));
    fflush(stderr);
    std::string log = testing::internal::GetCapturedStderr();
    // The cut is logged.
    EXPECT_NE(log.find("JO.EXE at "), std::string::npos) << log;
    EXPECT_NE(log.find("reaches the areas of the programs it reads in"), std::string::npos) << log;
    int row = -1;
    for (int i = 0; i < rt_loaded_count; i++)
        if (rt_loaded_modules[i].base == L) row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(rt_loaded_modules[row].paragraphs, JO_OWN_PARAGRAPHS);
    kt_jo_recorder_reset();
    cpu->module = twin;  // as the program stands (the stop left the interrupt's)
    cpu->load_seg = L;
    read_area_programs();
    expect_both_run();
}

// ---------------------------------------------------------------------------
// Helpers.

struct JoHelpers : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
};

TEST_F(JoHelpers, MemoryEdges) {
    // A word at FFFFh puts its high byte at 0000h of the same segment.
    kt_poke8(*cpu, kt_lin(0x3000, 0xFFFF) + 1, 0x77);
    jo_write16(cpu, 0x3000, 0xFFFF, 0xBBAA);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x3000, 0xFFFF)), 0xAA);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x3000, 0x0000)), 0xBB);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x3000, 0xFFFF) + 1), 0x77);
    EXPECT_EQ(jo_read16(cpu, 0x3000, 0xFFFF), 0xBBAA);
    // A push at SP 0000h wraps to FFFEh of the stack segment.
    cpu->ss = 0x3000;
    cpu->sp = 0x0000;
    jo_push16(cpu, 0x4321);
    EXPECT_EQ(cpu->sp, 0xFFFE);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(0x3000, 0xFFFE)), 0x4321);
    EXPECT_EQ(jo_pop16(cpu), 0x4321);
    EXPECT_EQ(cpu->sp, 0x0000);

    // In the window a word at an even offset is one word access of the
    // machine (its two plane bytes and the call counted), at an odd offset
    // two byte accesses, low byte first.
    pc98_out8(cpu, 0xA6, 0);
    video_vram.vram_bytes[0x201] = 0x56;
    video_vram.vram_bytes[0x202] = 0x78;
    video_vram.vram_bytes[0x203] = 0x9A;
    uint64_t p0 = rt_progress_counter;
    EXPECT_EQ(jo_read16(cpu, 0xA800, 0x0202), 0x9A78);
    EXPECT_EQ(rt_progress_counter - p0, 3u);
    p0 = rt_progress_counter;
    EXPECT_EQ(jo_read16(cpu, 0xA800, 0x0201), 0x7856);
    EXPECT_EQ(rt_progress_counter - p0, 2u);
    p0 = rt_progress_counter;
    jo_write16(cpu, 0xA800, 0x0203, 0x1122);
    EXPECT_EQ(rt_progress_counter - p0, 2u);
    EXPECT_EQ(video_vram.vram_bytes[0x203], 0x22);
    EXPECT_EQ(video_vram.vram_bytes[0x204], 0x11);
    p0 = rt_progress_counter;
    jo_write16(cpu, 0xA800, 0x0206, 0x3344);
    EXPECT_EQ(rt_progress_counter - p0, 3u);
    EXPECT_EQ(video_vram.vram_bytes[0x206], 0x44);
    EXPECT_EQ(video_vram.vram_bytes[0x207], 0x33);
}

TEST_F(JoHelpers, FlagHelpers) {
    const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;
    struct Case {
        const char* name;
        bool dec;
        uint8_t a;
        uint16_t cf_in;
        uint8_t result;
        uint16_t flags;  // CF PF AF ZF SF OF after
    };
    const Case cases[] = {
        {"inc 7Fh", false, 0x7F, 0, 0x80, RT_OF | RT_SF | RT_AF},
        {"inc 7Fh cf", false, 0x7F, RT_CF, 0x80, RT_OF | RT_SF | RT_AF | RT_CF},
        {"dec 80h", true, 0x80, 0, 0x7F, RT_OF | RT_AF},
        {"dec 80h cf", true, 0x80, RT_CF, 0x7F, RT_OF | RT_AF | RT_CF},
        {"inc 80h", false, 0x80, RT_CF, 0x81, RT_SF | RT_PF | RT_CF},
        {"dec 7Fh", true, 0x7F, 0, 0x7E, RT_PF},
        {"inc FFh", false, 0xFF, 0, 0x00, RT_ZF | RT_PF | RT_AF},
    };
    for (const Case& c : cases) {
        cpu->flags = (uint16_t)(0x0202 | c.cf_in);
        uint8_t r = c.dec ? jo_dec8(cpu, c.a) : jo_inc8(cpu, c.a);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(cpu->flags & ARITH, c.flags) << c.name;
        EXPECT_EQ(cpu->flags & RT_IF, RT_IF) << c.name;
    }
    // The flag setters OR SF, ZF and PF in and answer the PF bit.
    cpu->flags = 0x0202;
    EXPECT_EQ(jo_set_flags8(cpu, 0x00), RT_PF);
    EXPECT_EQ(cpu->flags, 0x0202 | RT_ZF | RT_PF);
    cpu->flags = 0x0203;
    EXPECT_EQ(jo_set_flags16(cpu, 0x8001), 0);
    EXPECT_EQ(cpu->flags, 0x0203 | RT_SF);
    // ADC with its carry in: the 9-bit sum.
    cpu->flags = 0x0202;
    EXPECT_EQ(jo_adc8(cpu, 0xFF, 0x00, 1), 0x100);
    EXPECT_EQ(cpu->flags & ARITH, RT_CF | RT_ZF | RT_PF | RT_AF);
    EXPECT_EQ(jo_adc8(cpu, 0x40, 0x3F, 1), 0x80);
    EXPECT_EQ(cpu->flags & ARITH, RT_SF | RT_OF | RT_AF);
    // CMP as a subtraction.
    EXPECT_EQ(jo_cmp8(cpu, 0x10, 0x20), 0xF0);
    EXPECT_EQ(cpu->flags & ARITH, RT_CF | RT_SF | RT_PF);
    EXPECT_EQ(jo_cmp16(cpu, 0x8000, 0x0001), 0x7FFF);
    EXPECT_EQ(cpu->flags & ARITH, RT_OF | RT_AF | RT_PF);
}

}  // namespace

}  // namespace jo_module_test
