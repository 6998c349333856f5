// The English VIRURA's generated differential check: every entry its
// listings hold, run against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/grp_driver_generated.h"
#include "tests/translated/grp_text_generated.h"
#include "translated/programs/programs.h"

namespace en_virura_generated_test {

// The stretches that run on over their calls, as the driver's differential
// cases allow them: the page copies' services (14), the put service (8),
// the put dispatcher (on into the generic path for a width over 40) and its
// generic path (10) and plane pass (1).
const uint64_t PAGES_AHEAD = 14, PUT_AHEAD = 8;

std::vector<KtGenRow> rows() {
    std::vector<KtGenRow> r;
    // The strip save from its third plane: the words for DS and SI pushed.
    r.push_back(kt_gen_row(0x061E).with_pushed({0x0999, 0x0AAA}));
    // The halftone clear: the EGC's block copy runs natively.
    r.push_back(kt_gen_row(0x076A).far_call().with_callees({0x4779}));
    // The put service and its entries (07D0h: the caller's SI pushed).
    for (uint16_t off : {0x07A5, 0x07D5, 0x0820, 0x0A45}) r.push_back(kt_gen_row(off).far_call().with_ahead(PUT_AHEAD));
    r.push_back(kt_gen_row(0x07D0).far_call().with_pushed({0x6000}).with_ahead(PUT_AHEAD));
    // The page copies; 1085h after the PUSHA of 1084h, 10B8h at the exit
    // with ES, DS and the PUSHA frame.
    for (uint16_t off : {0x1084, 0x108C, 0x10E0}) r.push_back(kt_gen_row(off).far_call().with_ahead(PAGES_AHEAD));
    const std::vector<uint16_t> pusha = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x1234, 0x0E0E, 0x0F0F, 0x1010};
    r.push_back(kt_gen_row(0x1085).far_call().with_pushed(pusha).with_ahead(PAGES_AHEAD));
    std::vector<uint16_t> exit = pusha;
    exit.push_back(0x2020);
    exit.push_back(0x3030);
    r.push_back(kt_gen_row(0x10B8).far_call().with_pushed(exit));
    r.push_back(kt_gen_row(0x163B).with_ahead(10));
    r.push_back(kt_gen_row(0x1660).with_ahead(10));
    r.push_back(kt_gen_row(0x1680).with_ahead(1));
    // Inside the cell puts: the caller's registers (PUSHA), DS and ES pushed.
    const std::vector<uint16_t> cell_frame = {0x1111, 0x2222, 0x3333, 0x4444, 0x7F00, 0x5555, 0x6666, 0x7777, 0x0500, 0xA800};
    for (uint16_t off : {0x12C0, 0x1360, 0x13B0, 0x1400}) r.push_back(kt_gen_row(off).far_call().with_pushed(cell_frame));
    // The SCROLL sequence charges all its instructions before its first
    // call: at the display controller's waits the translation is ahead.
    r.push_back(kt_gen_row(0x46F7).with_ahead(16));
    return r;
}

const KtGenProgram en_virura_generated = kt_grp_generated<&kt_grp_egc>(&en_virura_module, kt_grp_text_rows<&kt_grp_egc>(rows()));
KT_GENERATED_DIFF(en_virura_module, en_virura_generated);

}  // namespace en_virura_generated_test
