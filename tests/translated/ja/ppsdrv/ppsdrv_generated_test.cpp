// PPSDRV's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
//
// The player and the PCM driver's test find the PCM driver in three states
// of four: INT 63h on a handler of its own (an IRET before the bytes "PDR"
// at its offset + 2) in a segment of its own, which both runs enter.
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace ppsdrv_generated_test {

const uint16_t FAKE_DRIVER_SEG = 0x2000;

void with_pcm_driver(CpuState* c, KtGenRand& rand) {
    if (rand.below(4) == 0) return;
    const uint8_t handler[] = {0xCF, 0x90, 'P', 'D', 'R'};  // IRET; NOP; the signature
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, FAKE_DRIVER_SEG, (uint16_t)i, handler[i]);
    rt_write16(c, 0, 0x018C, 0x0000);
    rt_write16(c, 0, 0x018E, FAKE_DRIVER_SEG);
}

// The installation's resident-copy test finds a copy in three states of
// four: INT 64h on bytes "PMP" at its offset + 2.
void with_resident_copy(CpuState* c, KtGenRand& rand) {
    if (rand.below(4) == 0) return;
    const uint8_t handler[] = {0xCF, 0x90, 'P', 'M', 'P'};
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, FAKE_DRIVER_SEG, (uint16_t)(0x10 + i), handler[i]);
    rt_write16(c, 0, 0x0190, 0x0010);
    rt_write16(c, 0, 0x0192, FAKE_DRIVER_SEG);
}

const KtGenProgram ppsdrv_generated = kt_gen_program(
    &ppsdrv_module,
    {
        kt_gen_row(0x0100).cannot("a jump to the installation, which runs as a program of its own"),
        kt_gen_row(0x0103).cannot(
            "the INT 64h entry is a jump over the header to the service tests at 010Ch, which no listing holds and "
            "which are no entry"),
        kt_gen_row(0x0146).with_setup(with_pcm_driver),
        kt_gen_row(0x0190).with_setup(with_pcm_driver),
        kt_gen_row(0x01C7).with_setup(with_pcm_driver),
        kt_gen_row(0x04E2).with_setup(with_resident_copy),
    });
KT_GENERATED_DIFF(ppsdrv_module, ppsdrv_generated);

}  // namespace ppsdrv_generated_test
