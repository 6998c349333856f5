// ONGCHK's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace ongchk_generated_test {

// The machine with a board made (the 86 board), so that a state may draw
// any of the four sound settings.
class OngchkBoardTest : public KtProgramTest {
  protected:
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("86");
    }
};

// A state's board: no board, the 26K, the OPNA or the 86 board with port
// A460h's bits drawn, and the BIOS bytes that say whether A460h is there
// (word 2A27h at FD80:0002h in three states of four, byte 6 or above at
// FD80:0004h in half of them).
void draw_board(CpuState* c, KtGenRand& rand) {
    pc98_sound_mode = (int32_t)rand.below(4);
    pc98_ports.a460_value = (uint8_t)rand.below(4);
    kt_poke16(*c, 0xFD802, rand.below(4) ? 0x2A27 : rand.word());
    kt_poke8(*c, 0xFD804, (uint8_t)(rand.below(2) ? 5 : 6 + rand.below(3)));
}

const KtGenProgram ongchk_generated = kt_gen_program(&ongchk_module, {
    kt_gen_row(0x0100).with_setup(draw_board),
    kt_gen_row(0x0113).with_states(32).with_setup(draw_board),
    kt_gen_row(0x0189).with_states(32).with_setup(draw_board),
});
KT_GENERATED_DIFF_ON(OngchkBoardTest, ongchk_module, ongchk_generated);

}  // namespace ongchk_generated_test
