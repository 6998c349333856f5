// GRPGDC's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/grp_driver_generated.h"
#include "tests/translated/grp_text_generated.h"
#include "translated/programs/programs.h"

namespace grpgdc_generated_test {

// The block map draw's frames, as its differential cases give them: the
// map's DS saved, the map SI, the tile's source offset.
const uint16_t MAP_SI = 0x0031, TILE = (uint16_t)(0x3E80 + 64 * 200 + 16);
// A stretch that holds a call counts the instructions after it too: at the
// callees' polling points the translation is up to this far ahead.
const uint64_t AHEAD = 24;

std::vector<KtGenRow> rows() {
    const uint16_t map = KT_GRP_GENERATED_SOURCE;
    std::vector<KtGenRow> r;
    // The bottom partial band (023Ah) runs the top band's cell loop.
    // The block map draw charges a stretch before its calls; its entry at
    // the band loop charges its exit before the call of the left edge
    // column. Its inner entries find the caller's registers (PUSHA), DS and
    // ES pushed, and at the band loop the first band's BP and SI over them.
    const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0x7F00, 0x5555, 0x0004, 0x6666, map, 0xA800};
    std::vector<uint16_t> band_frame = frame;
    band_frame.insert(band_frame.end(), {(uint16_t)(MAP_SI + 40 * 30), MAP_SI});
    r.push_back(kt_gen_row(0x0102).with_ahead(AHEAD).with_pushed(frame));
    r.push_back(kt_gen_row(0x0190).with_ahead(AHEAD).with_pushed(band_frame));
    // Half the views on a band's first line (no partial band); mostly mode
    // 0, the tile store locked now and then, x as a last call left it or one
    // off: the x step set, or an odd x settled by the step (+1, -1 or used
    // up). The budget lets a whole view be drawn.
    r.push_back(kt_gen_row(0x00B0).with_ahead(AHEAD).with_budget(100000).with_setup([](CpuState* c, KtGenRand& rand) {
        if (rand.below(2)) c->bx &= 0xFFF0;
        if (rand.below(4) == 0) return;
        static const uint16_t steps[] = {1, 0xFFFF, 0};
        c->si = 0;
        kt_poke8(*c, kt_lin(c->cs, 0x598F), rand.below(4) == 0);
        kt_poke16(*c, kt_lin(c->cs, 0x597E), steps[rand.below(3)]);
        kt_poke16(*c, kt_lin(c->cs, 0x597C), rand.below(2) ? c->di : (uint16_t)(c->di + rand.below(3) - 1));
    }));
    for (uint16_t off : {0x01E5, 0x023A, 0x0262, 0x0280, 0x02D0, 0x050E, 0x0570})
        r.push_back(kt_gen_row(off).with_ahead(AHEAD));
    // Inside the cell of a partial band: DS and the map SI pushed, then the
    // source at 033Fh.
    for (uint16_t off : {0x0320, 0x033C, 0x0372}) r.push_back(kt_gen_row(off).with_pushed({map, MAP_SI}));
    r.push_back(kt_gen_row(0x033F).with_pushed({map, MAP_SI, TILE}));
    // Inside the whole cell: DS pushed, then the source inside its planes.
    for (uint16_t off : {0x03CF, 0x0509}) r.push_back(kt_gen_row(off).with_pushed({map}));
    for (uint16_t off : {0x03F0, 0x0408, 0x0410, 0x0460, 0x0473, 0x04B0, 0x04E0, 0x0500})
        r.push_back(kt_gen_row(off).with_pushed({map, TILE}));
    // Inside the map cells: the edge copy's saved source, the whole cell's
    // saved SI.
    r.push_back(kt_gen_row(0x0DE9).with_pushed({16000 + 64 * 7 + 44}));
    for (uint16_t off : {0x0EFF, 0x0F03, 0x0F0C, 0x0F0F, 0x0F30, 0x0F33, 0x0F3C, 0x0F3F})
        r.push_back(kt_gen_row(off).with_pushed({0x0321}));
    // The put dispatcher runs ahead over its call of the tile colour and,
    // for a width over 40, on into the generic path, as its differential
    // cases allow it.
    r.push_back(kt_gen_row(0x15EE).with_ahead(10));
    // The view save draws the view (its page copy runs natively); the clear
    // of both pages flips them natively between its clears.
    r.push_back(kt_gen_row(0x06A1).with_ahead(AHEAD).with_callees({0x1093}));
    r.push_back(kt_gen_row(0x06F4).with_callees({0x0679}));
    // The SCROLL sequence charges all its instructions before its first
    // call: at the display controller's waits the translation is ahead.
    r.push_back(kt_gen_row(0x46AA).with_ahead(16));
    // The put dispatcher's generic path runs ahead over its calls; its
    // width and rows at least one (none is 65536 passes, past the budget,
    // where runs ahead of each other stop apart).
    r.push_back(kt_gen_row(0x1613).with_ahead(10).with_setup([](CpuState* c, KtGenRand& rand) {
        kt_poke16(*c, kt_lin(c->cs, 0x5982), (uint16_t)(1 + rand.below(8)));
        kt_poke16(*c, kt_lin(c->cs, 0x5984), (uint16_t)(1 + rand.below(8)));
    }));
    return r;
}

const KtGenProgram grpgdc_generated = kt_grp_generated<&kt_grp_gdc>(&grpgdc_module, kt_grp_text_rows<&kt_grp_gdc>(rows()));
KT_GENERATED_DIFF(grpgdc_module, grpgdc_generated);

}  // namespace grpgdc_generated_test
