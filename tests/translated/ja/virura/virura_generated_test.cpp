// VIRURA's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/grp_driver_generated.h"
#include "tests/translated/grp_text_generated.h"
#include "tests/translated/ja/virura/virura_status_diff.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_generated_test {

// A stretch that holds a call counts the instructions after it too: at the
// callees' polling points the translation is up to this far ahead (the map
// draws' shift pass).
const uint64_t AHEAD = 64;

// The display-status reads run the scheduler inside a stretch (see
// virura_status_diff.h): the polling points compared with the repeated runs
// at one point counted once, each that far ahead at most.
std::string status_3(const KtDiffResult& r) { return virura_status_reads_difference(r, 3); }
std::string status_18(const KtDiffResult& r) { return virura_status_reads_difference(r, 18); }
std::string status_32(const KtDiffResult& r) { return virura_status_reads_difference(r, 32); }
void status_start(CpuState* c, KtGenRand&) { virura_status_reads_start(c); }

void band_lines(CpuState* c, KtGenRand& rand) { c->cx = (uint16_t)(16 * (1 + rand.below(12))); }
void column_lines(CpuState* c, KtGenRand& rand) {
    c->si = (uint16_t)(grp_column_buffer + 192 * rand.below(4));
    c->cx = (uint16_t)(1 + rand.below(192));
}

std::vector<KtGenRow> rows() {
    std::vector<KtGenRow> r;
    // The map service's own frame: PUSHA, PUSH DS, PUSH ES of the caller.
    const std::vector<uint16_t> service = {0x1111, 0x0018, 0x000F, 0x0014, 0x0EF0,
                                           0x2222, 0x0001, 0x0005, 0x0555, 0x0666};
    std::vector<uint16_t> shift = service;  // and the shift pass's words
    for (uint16_t v : {(uint16_t)(4 + 24 * 15), (uint16_t)4, (uint16_t)(2 * 1280), (uint16_t)(2 * 1280)}) shift.push_back(v);
    r.push_back(kt_gen_row(0x00D6).far_call().with_ahead(AHEAD));
    for (uint16_t off : {0x00E0, 0x0190}) r.push_back(kt_gen_row(off).far_call().with_pushed(service).with_ahead(AHEAD));
    // The restore of the saved view, then the service's exit.
    r.push_back(kt_gen_row(0x0103).far_call().with_pushed(service).with_callees({0x4779, 0x00B9, 0x10E0}));
    // The shift pass: CX the band's lines (16 a row), at 0245h SI past the
    // three planes the column save has saved (the save writes at CS:SI).
    r.push_back(kt_gen_row(0x0230).far_call().with_pushed(shift).with_ahead(AHEAD).with_setup(band_lines));
    r.push_back(kt_gen_row(0x0245).far_call().with_pushed(shift).with_ahead(AHEAD).with_setup([](CpuState* c, KtGenRand& rand) {
        band_lines(c, rand);
        c->si = (uint16_t)(grp_column_buffer + 3 * c->cx);
    }));
    r.push_back(kt_gen_row(0x026F).far_call().with_pushed(shift).with_ahead(AHEAD).with_setup(band_lines));
    // The column save and put-back: SI in the column buffer, CX at most its
    // 192 lines (the save writes at CS:SI).
    for (uint16_t off : {0x035E, 0x0335}) r.push_back(kt_gen_row(off).with_setup(column_lines));
    // The map draws' stretches, and their inner entries with the frames
    // their differential cases give them.
    for (uint16_t off : {0x0159, 0x02B8, 0x030D, 0x030F, 0x0316, 0x0330, 0x0384, 0x0391, 0x03A5, 0x03F0, 0x04DF, 0x0541,
                         0x0BB2, 0x0BBE, 0x0C21, 0x0C58, 0x0CB1, 0x0FE8, 0x1066, 0x1075})
        r.push_back(kt_gen_row(off).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0333).with_pushed({0x0A00, 0x0000, 0x0000}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x03CF).with_pushed({0x0030}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0509).with_pushed({0x0999, 0x0030}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0574).with_pushed({0x0999, 0x0123, 0x0030}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0C3F).with_pushed({0x0A00, 0x0155}).with_ahead(AHEAD));
    for (uint16_t off : {0x0CC0, 0x0CCC, 0x0CCF}) r.push_back(kt_gen_row(off).with_pushed({0x0777, 0x0013}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0AD8).far_call().with_callees({0x0D54}).with_ahead(AHEAD));
    r.push_back(kt_gen_row(0x0D18).with_callees({0x0D54}));
    r.push_back(kt_gen_row(0x0445).with_pushed({0x1111, 0x0222}));
    r.push_back(kt_gen_row(0x034E).with_pushed({0x0050, 5, grp_column_buffer}).with_setup(column_lines));
    r.push_back(kt_gen_row(0x061E).with_pushed({0x0777, 0x0888}));
    r.push_back(kt_gen_row(0x0C0F).with_pushed({0x0140, 0x0155, 0x0011}));
    for (uint16_t off : {0x0CF0, 0x0EB0, 0x0EE8, 0x0F00, 0x0F0F, 0x0F3F, 0x0F50, 0x0FCF})
        r.push_back(kt_gen_row(off).with_pushed({0x0777}));
    // Inside the whole cell's planes: the caller's DS on the stack.
    for (uint16_t off : {0x04A0, 0x04A2, 0x04A4, 0x04A6, 0x04A8, 0x04AC, 0x04AE, 0x04B0})
        r.push_back(kt_gen_row(off).with_pushed({0x1234}));
    // Inside the EGC set-up: AX (and DX at 0059h) pushed.
    r.push_back(kt_gen_row(0x004E).with_pushed({0x1111}));
    r.push_back(kt_gen_row(0x0059).with_pushed({0x1111, 0x2222}));
    // The display routines: the block copy, the map draw and the pages' copy
    // run natively; the inner entries' POP DS (POP AX at 06E0h) words.
    const std::vector<uint16_t> display = {0x4779, 0x00D6, 0x00B9, 0x10E0};
    r.push_back(kt_gen_row(0x06DF).with_callees(display).with_setup(status_start).with_judge(status_3));
    r.push_back(kt_gen_row(0x06E0).with_callees(display).with_pushed({0xA5A5}).with_setup(status_start).with_judge(status_3));
    r.push_back(kt_gen_row(0x06EE).with_callees(display));
    for (uint16_t off : {0x0700, 0x070F, 0x0716, 0x0730}) r.push_back(kt_gen_row(off).with_callees(display).with_pushed({0x2468}));
    for (uint16_t off : {0x0741, 0x0752}) r.push_back(kt_gen_row(off).with_callees(display));
    for (uint16_t off : {0x1143, 0x115D}) r.push_back(kt_gen_row(off).with_setup(status_start).with_judge(status_3));
    // The SCROLL sequence and the scroll service.
    r.push_back(kt_gen_row(0x46F7).with_setup(status_start).with_judge(status_18));
    r.push_back(kt_gen_row(0x4695).far_call().with_setup(status_start).with_judge(status_32));
    // The lines and boxes: their stretches run on over the point plots.
    r.push_back(kt_gen_row(0x4B69).with_ahead(3));
    r.push_back(kt_gen_row(0x4AFA).with_ahead(3));
    r.push_back(kt_gen_row(0x4A25).with_ahead(47));
    // The put dispatcher (on into the generic path for a width over 40), its
    // generic path and plane pass run on over their calls.
    r.push_back(kt_gen_row(0x163B).with_ahead(10));
    r.push_back(kt_gen_row(0x1660).with_ahead(10));
    r.push_back(kt_gen_row(0x1680).with_ahead(1));
    // Inside the cell puts: the caller's registers (PUSHA), DS and ES pushed.
    const std::vector<uint16_t> cell_frame = {0x1111, 0x2222, 0x3333, 0x4444, 0x7F00, 0x5555, 0x6666, 0x7777, 0x0500, 0xA800};
    for (uint16_t off : {0x12C0, 0x1360, 0x13B0, 0x1400}) r.push_back(kt_gen_row(off).far_call().with_pushed(cell_frame));
    return r;
}

const KtGenProgram virura_generated = kt_grp_generated<&kt_grp_egc>(&virura_module, kt_grp_text_rows<&kt_grp_egc>(rows()));
KT_GENERATED_DIFF(virura_module, virura_generated);

}  // namespace virura_generated_test
