// MAGLOAD's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h), a MAG
// picture in memory (tests/translated/picdec_generated.h).
#include "tests/translated/picdec_generated.h"
#include "translated/ja/magload/magload.h"
#include "translated/programs/programs.h"

namespace magload_generated_test {

using namespace picgen;

// The decoder's entries take the far call with the caller's registers; its
// inner entries the caller's words it has pushed so far (six at 0008h, nine
// after) and what the code before them leaves. The per-line routines and the
// far pointer are near-called with DS = ES = CS.
const KtGenProgram magload_generated = program<&magload_layout>(
    &magload_module, MAGLOAD_IMAGE_END,
    {
        kt_gen_row(0x0000).far_call(),
        kt_gen_row(0x0002).far_call(),
        kt_gen_row(0x0008).far_call().with_pushed({SAVED.begin(), SAVED.begin() + 6}),
        kt_gen_row(0x0011).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_MODE_AND>),
        kt_gen_row(0x0013).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_MODE_XOR>),
        kt_gen_row(0x0020).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_DS_SWITCH>),
        kt_gen_row(0x0040).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_THIRD>),
        kt_gen_row(0x0044).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_STORE_THIRD>),
        kt_gen_row(0x0048).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_FOURTH>),
        kt_gen_row(0x004C).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_STORE_FOURTH>),
        kt_gen_row(0x0050).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_SIGNATURE>),
        kt_gen_row(0x0102).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_WIDTH>),
        kt_gen_row(0x0121).far_call().with_pushed(SAVED).with_setup(set_up_to<&magload_layout, AT_PALETTE>),
        kt_gen_row(0x01C0).near_call().with_setup(line_routine),
        kt_gen_row(0x0201).near_call().with_setup(line_routine),
        kt_gen_row(0x0206).near_call().with_setup(units_line<&magload_layout>),
        kt_gen_row(0x0212).near_call().with_setup(units_after_ring<&magload_layout>),
        kt_gen_row(0x0213).near_call().with_pushed({SEG}).with_setup(units_after_ring<&magload_layout>),
        kt_gen_row(0x02D2).near_call().with_setup(line_routine),
        kt_gen_row(0x0310).near_call().with_pushed({SEG}).with_setup(vram_column<&magload_layout, false>),
        kt_gen_row(0x0313).near_call().with_pushed({SEG}).with_setup(vram_column<&magload_layout, true>),
        kt_gen_row(0x03AD).near_call().with_setup(far_pointer_call),
    });
KT_GENERATED_DIFF(magload_module, magload_generated);

}  // namespace magload_generated_test
