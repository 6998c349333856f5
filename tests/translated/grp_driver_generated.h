// The generated differential check of a graphics driver (kt_generated.h):
// the bytes no listing holds are the synthetic driver image's (its service,
// width, colour, mask, line and widening tables and the first values of its
// variables), the build's tile colour runs natively in both runs (as in the
// drivers' differential tests). A state draws the registers, both pages,
// the access page and a source area at 6400h; DS is the driver's segment
// (its variables, as the main program's gate calls the services) or the
// source area, ES a plane segment or the source area; the put variables
// (width, rows, stride, plane size) small, the block map draw's in their
// ranges; the EGC off or on with the registers the driver's EGC set-up
// (004Ch of VIRURA) gives it, the GRCG off or in a drawing mode with random
// tiles.
#pragma once
#include <vector>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_virura.h"

const uint16_t KT_GRP_GENERATED_SOURCE = 0x6400;

// The image's bytes where no listing holds the file's: the build's
// synthetic image (VIRURA's with its own tables).
template <const KtGrpBuild* B>
void kt_grp_generated_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    static const KtImage from = [] {
        if constexpr (B == &kt_grp_egc)
            return kt_virura_image();
        else
            return kt_grp_image(*B);
    }();
    kt_gen_copy_unheld(image->file, held, from.file);
}

template <const KtGrpBuild* B>
void kt_grp_generated_state(CpuState* c, KtGenRand& rand) {
    const uint16_t seg = c->cs;
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
    static const uint16_t planes[] = {0xA800, 0xB000, 0xB800, 0xE000, KT_GRP_GENERATED_SOURCE};
    c->ds = rand.below(2) ? seg : KT_GRP_GENERATED_SOURCE;
    c->es = planes[rand.below(5)];
    auto var = [seg](uint16_t off) { return kt_lin(seg, kt_grp_at(*B, off)); };
    const uint16_t w = (uint16_t)rand.below(9), rows = (uint16_t)rand.below(9);
    const uint16_t stride = (uint16_t)(w + rand.below(9)), height = (uint16_t)(rows + rand.below(9));
    kt_poke16(*c, var(0x5982), w);
    kt_poke16(*c, var(0x5984), rows);
    kt_poke16(*c, var(0x598D), stride);
    kt_poke16(*c, var(0x5986), (uint16_t)(stride * height));
    // The block map draw's variables in their ranges: the row window and
    // the row, the map (in the source area) and its view, the band and
    // edge counts, the attribute test.
    auto b8 = [&](uint16_t off, uint32_t below) { kt_poke8(*c, var(off), (uint8_t)rand.below(below)); };
    auto w16 = [&](uint16_t off, uint32_t below) { kt_poke16(*c, var(off), (uint16_t)rand.below(below)); };
    b8(0x5966, 13), b8(0x5967, 14), b8(0x5968, 14), w16(0x596B, 160), w16(0x596D, 120);
    kt_poke16(*c, var(0x5969), KT_GRP_GENERATED_SOURCE);
    kt_poke16(*c, var(0x596F), (uint16_t)(1 + rand.below(40)));
    kt_poke16(*c, var(0x5971), (uint16_t)(1 + rand.below(30)));
    kt_poke16(*c, var(0x5973), (uint16_t)(1 + rand.below(20)));
    kt_poke16(*c, var(0x5975), (uint16_t)(1 + rand.below(12)));
    kt_poke8(*c, var(0x5977), (uint8_t)(1 + rand.below(16)));
    kt_poke16(*c, var(0x5978), (uint16_t)(4 * rand.below(16)));
    kt_poke16(*c, var(0x597A), (uint16_t)(4 * rand.below(16)));
    kt_poke8(*c, var(0x5980), (uint8_t)(1 + rand.below(4)));
    kt_poke8(*c, var(0x5981), (uint8_t)(1 + rand.below(16)));
    b8(0x5992, 2);
    for (uint32_t i = 0; i < 0x1000; i++) kt_poke8(*c, kt_lin(KT_GRP_GENERATED_SOURCE, (uint16_t)i), rand.byte());
    kt_vram_restore_random((uint32_t)rand.next());
    pc98_out8(c, 0xA6, (uint8_t)rand.below(2));
    const bool egc = rand.below(2);
    pc98_out8(c, 0x6A, 0x07);
    pc98_out8(c, 0x6A, egc ? 0x05 : 0x04);
    pc98_out8(c, 0x6A, 0x06);
    if (egc) {
        static const uint16_t set[][2] = {{0x04A0, 0xFFF0}, {0x04A2, 0x00FF}, {0x04A4, 0x28F0}, {0x04A8, 0xFFFF},
                                          {0x04A6, 0x0000}, {0x04AC, 0x0000}, {0x04AE, 0x027F}};
        for (const auto& r : set) pc98_out16(c, r[0], r[1]);
    }
    static const uint8_t grcg[] = {0x00, 0x80, 0xC0};
    pc98_out8(c, 0x7C, grcg[rand.below(3)]);
    for (int k = 0; k < 4; k++) pc98_out8(c, 0x7E, rand.byte());
}

// The program's check: every entry's row runs the tile colour natively
// (own rows first, the tile added to their callees).
template <const KtGrpBuild* B>
KtGenProgram kt_grp_generated(const ModuleDescriptor* module, std::vector<KtGenRow> own) {
    KtGenProgram p;
    p.module = module;
    const uint16_t tile = kt_grp_at(*B, 0x46EC);
    for (const ModuleEntry* e = module->entries; e->func; e++) {
        KtGenRow row = kt_gen_row(e->off, e->seg);
        for (const KtGenRow& r : own)
            if (r.seg == e->seg && r.off == e->off) row = r;
        if (e->off != tile) row.callees.push_back(tile);
        p.rows.push_back(row);
    }
    p.image_bytes = (uint32_t)B->image_size;
    p.data = kt_grp_generated_data<B>;
    p.state = kt_grp_generated_state<B>;
    p.place = [](CpuState*, KtDiffRoutine* r) { r->sp = 0x7F00; };  // inside the driver area, above the image
    return p;
}
