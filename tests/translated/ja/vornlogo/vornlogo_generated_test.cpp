// VORNLOGO's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace vornlogo_generated_test {

// The display calls entered after their MOV AH: the BIOS function the
// instruction before chose (a drawn AH could ask INT 18h for a key and wait).
void ah_40(CpuState* c, KtGenRand&) { rt_set_hi(&c->ax, 0x40); }
void ah_41(CpuState* c, KtGenRand&) { rt_set_hi(&c->ax, 0x41); }
void ah_42_ch_c0(CpuState* c, KtGenRand&) {
    rt_set_hi(&c->ax, 0x42);
    rt_set_hi(&c->cx, 0xC0);
}

const char FIRST_ONLY[] = "the listing holds its first instructions only, the rest of it is no listing's";

KtGenProgram vornlogo_program() {
    KtGenProgram p;
    p.module = &vornlogo_module;
    p.rows = {
        kt_gen_row(0x0002).with_setup(ah_40),
        kt_gen_row(0x0007).with_setup(ah_41),
        kt_gen_row(0x000E).with_setup(ah_42_ch_c0),
    };
    // The listing holds only the first instructions of these (the bytes
    // their hashes state): the rest of their code is in no listing.
    const uint16_t first_only[][2] = {{0x0015, 0},      {0x03A5, 0},      {0x04A7, 0},
                                      {0x074F, 0},      {0x0000, 0x0051}, {0x00E9, 0x0051},
                                      {0x023F, 0x0051}, {0x04C0, 0x0051}, {0x058C, 0x0051}};
    for (const auto& e : first_only) p.rows.push_back(kt_gen_row(e[0], e[1]).cannot(FIRST_ONLY));
    return p;
}
const KtGenProgram vornlogo_generated = vornlogo_program();
KT_GENERATED_DIFF(vornlogo_module, vornlogo_generated);

}  // namespace vornlogo_generated_test
