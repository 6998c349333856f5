// The opening's generated differential check: every entry its listings
// hold, run against them from drawn states (tests/translated/op_generated.h).
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_listing.h"
#include "tests/translated/op_generated.h"
#include "translated/programs/programs.h"

extern const KtListing op_own_listing_built;

namespace op_generated_test {

// ---------------------------------------------------------------------------
// The scenes of their own (128Ch, 1788h, 1ACCh, 21B6h, 2D42h, 352Ch) against
// their listing.

namespace {

const std::string OWN_SOURCE = kt_listing_source(op_own_listing_built);
[[maybe_unused]] const bool own_checked = kt_check_register("OP.COM", "own scenes", [] { return OWN_SOURCE; });

// The scene state's skip answer, and at a drawn skip test (6C03h) on the
// auto-scroll ended as well: the flash loop and the scroll waits end. Each
// answer folds the pages (every seventh byte), the page shown and the
// programmed palette into the word at 6C10h, so that what a scene drew and
// showed at its skip tests is compared even where its exit clears the pages.
void own_skip_answer(CpuState* c) {
    op_gen_skip_answer(c);
    const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
    uint32_t h = rt_read16(c, cs, OP_GEN_SKIPS + 0x10) * 0x01000193u ^ (uint32_t)video_vram.display_page;
    for (uint32_t at = 0; at < VIDEO_VRAM_BYTES; at += 7) h = (h ^ video_vram.vram_bytes[at]) * 0x01000193u;
    for (int e = 0; e < 16; e++)
        for (int k = 0; k < 3; k++) h = (h ^ video_palette.palette_rgb[e][k]) * 0x01000193u;
    rt_write16(c, cs, OP_GEN_SKIPS + 0x10, (uint16_t)(h ^ h >> 16));
    if (rt_read8(c, cs, OP_GEN_SKIPS) >= rt_read8(c, cs, OP_GEN_SKIPS + 3)) rt_write8(c, cs, 0x39E5, 0);
}

// No retrace comes within a budget: every polling point steps the tick
// counter by a drawn amount (6C06h), so that the tick waits and holds end.
void own_tick(CpuState* c, const KtPoll&) {
    const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
    rt_write16(c, cs, 0x3A1A, (uint16_t)(rt_read16(c, cs, 0x3A1A) + rt_read16(c, cs, OP_GEN_SKIPS + 6)));
}

void own_scene(CpuState* c, KtGenRand& rand, std::initializer_list<uint16_t> names, uint16_t cue) {
    op_gen_scene(c, rand, names, cue);
    // Both picture buffers (6000h and 8000h, four planes each) hold a
    // pattern of their own, so that a rectangle copied from another place
    // differs.
    for (uint32_t at = 0x60000; at < 0xA0000; at++) c->mem[at] = (uint8_t)((at * 0x9E37u) >> 11 ^ at >> 3);
    rt_write8(c, c->cs, OP_GEN_SKIPS + 3, (uint8_t)(1 + rand.below(12)));
    rt_write16(c, c->cs, OP_GEN_SKIPS + 6, (uint16_t)(1 + rand.below(40)));
    kt_sound.on_joystick = own_skip_answer;
}

// 128Ch: the name list of up to seven names (the effect file's; from the
// fifth on they are decoded again), the segment list empty.
void own_128c(CpuState* c, KtGenRand& rand) {
    own_scene(c, rand, {0x37B0, 0x380E, 0x3818, 0x3825, 0x3831}, 0x0100);
    const unsigned n = rand.below(8);
    for (unsigned k = 0; k < 8; k++) rt_write16(c, c->cs, (uint16_t)(0x175F + 2 * k), k < n ? 0x37B0 : 0);
    for (unsigned k = 0; k < 16; k++) rt_write16(c, c->cs, (uint16_t)(0x176F + 2 * k), 0);
}

std::vector<KtGenRow> own_rows() {
    const std::vector<uint16_t> steps = {0x0277, 0x07CF, 0x0A48, 0x0A67, 0x0A78, 0x0AEE, 0x0B0D, 0x0B25, 0x0B44,
                                         0x0BB0, 0x0CFF, 0x0D33, 0x09FE, 0x372C, 0x378E, 0x0E22, 0x0E4A, 0x1137,
                                         0x1669, 0x1727, 0x0D64, 0x1072, 0x119C, 0x11DD, 0x2EE1, 0x36C1, 0x3700};
    auto row = [&](uint16_t at, void (*setup)(CpuState*, KtGenRand&), uint64_t budget = 600000) {
        return kt_gen_row(at).with_callees(steps).with_budget(budget).with_states(16).with_setup(setup).with_on_poll(
            own_tick);
    };
    // The loads of 128Ch and the caption's of 352Ch take most of their runs.
    return {
        row(0x128C, own_128c, 2000000),
        row(0x1788, [](CpuState* c, KtGenRand& rand) { own_scene(c, rand, {}, 0x0100); }),
        row(0x1ACC, [](CpuState* c, KtGenRand& rand) { own_scene(c, rand, {}, 0x1200); }),
        row(0x21B6, [](CpuState* c, KtGenRand& rand) {
            own_scene(c, rand, {}, 0x0100);
            op_gen_board(c, rand);
        }),
        row(0x2D42, [](CpuState* c, KtGenRand& rand) { own_scene(c, rand, {}, 0x1760); }),
        row(0x352C, [](CpuState* c, KtGenRand& rand) { own_scene(c, rand, {0x3956, 0x3962}, 0x2600); }, 1200000),
    };
}

}  // namespace

// ---------------------------------------------------------------------------

std::vector<KtGenRow> op_rows() {
    std::vector<KtGenRow> rows = kt_op_rows();
    for (const KtGenRow& r : kt_op_vsync_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_picture_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_display_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scroll_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_text_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_file_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scene_rows()) rows.push_back(r);
    for (const KtGenRow& r : own_rows()) rows.push_back(r);
    return rows;
}

const KtGenProgram op_generated = kt_op_generated(&op_module, op_rows());
KT_GENERATED_DIFF_ON(OpGeneratedTest, op_module, op_generated);

}  // namespace op_generated_test
