// PDR's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
//
// The driver on the sound board as its installation leaves it: the OPNA's
// port and a short write delay in its variables, the other variables and
// the registers drawn; DS = ES = CS, the driver's segment. The routines the
// listing does not hold that its routines call (the set-up of the timer
// count, the release of the music parts, the digit output) run natively in
// both runs.
#include "tests/support/kt.h"
#include "tests/support/kt_generated.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/programs/programs.h"

namespace pdr_generated_test {

void pdr_generated_start(CpuState* cpu) {
    pc98_reset_state();
    kt_setenv("KESTO_SOUND", "opna");
    kt_setenv("KESTO_FAST", "1");
    pc98_init(cpu);
    rt_poll_deadline = 0;
}

void pdr_generated_state(CpuState* c, KtGenRand& rand) {
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
    rt_write16(c, c->ds, PDR_OPNA_PORT, 0x0188);
    rt_write16(c, c->ds, PDR_WRITE_DELAY, (uint16_t)(1 + rand.below(40)));
}

// The slow-machine test with its install tick handler on vector 08h and the
// timer's counter 0 ticking fast enough that both the wait for a tick and
// the count of 8000 passes see one within the budget: interrupts enabled,
// IRQ 0 unmasked.
void with_install_ticks(CpuState* c, KtGenRand& rand) {
    rt_write16(c, 0, 0x0020, 0x0BF4);
    rt_write16(c, 0, 0x0022, c->cs);
    const uint16_t count = (uint16_t)(1500 + rand.below(3000));
    pc98_out8(c, 0x77, 0x36);
    pc98_out8(c, 0x71, (uint8_t)count);
    pc98_out8(c, 0x71, (uint8_t)(count >> 8));
    pc98_out8(c, 0x02, (uint8_t)(pc98_in8(c, 0x02) & 0xFE));
    c->flags |= RT_IF;
}

// The removal finds a resident copy on vector 63h: its header (the saved
// vectors and mask bit after the jump and the signature) drawn, in a
// segment of its own.
void with_resident_copy(CpuState* c, KtGenRand& rand) {
    const uint16_t copy = 0x2000;
    for (uint16_t off = 0x0103; off < 0x0111; off++) rt_write8(c, copy, off, rand.byte());
    rt_write8(c, copy, 0x0110, (uint8_t)rand.below(2));
    rt_write16(c, 0, 0x018C, 0x0103);
    rt_write16(c, 0, 0x018E, copy);
}

// The interrupt controllers' masks drawn (interrupts stay disabled), so
// that the calibration saves masks of their own.
void with_drawn_masks(CpuState* c, KtGenRand& rand) {
    pc98_out8(c, 0x02, rand.byte());
    pc98_out8(c, 0x0A, rand.byte());
}

const KtGenProgram pdr_generated = [] {
    KtGenProgram p;
    p.module = &pdr_module;
    p.start = pdr_generated_start;
    p.state = pdr_generated_state;
    p.rows = {
        kt_gen_row(0x0103).cannot(
            "the INT 63h entry is a jump over the resident header to 0111h, the service's dispatch, which no listing "
            "holds and which is no entry"),
        kt_gen_row(0x0140).with_callees({0x0294}),
        kt_gen_row(0x0188).cannot(
            "the set-up of the timer count goes on at 018Ch with a two-byte jump whose target its instructions do "
            "not fix"),
        kt_gen_row(0x027F).cannot("after the call of the music driver's test its steps leave bytes over"),
        kt_gen_row(0x0294).cannot("after the call of the music driver's test its steps leave bytes over"),
        kt_gen_row(0x02C1).cannot("its first signature test leaves bytes over before the second"),
        kt_gen_row(0x0150).with_callees({0x0294}),
        kt_gen_row(0x01BB).with_callees({0x0188}),
        kt_gen_row(0x02FC).interrupt(),
        kt_gen_row(0x0882).with_setup(with_install_ticks).with_budget(40000),
        kt_gen_row(0x0AFD).with_callees({0x0B20}),
        kt_gen_row(0x0B0B).with_callees({0x0B20}),
        kt_gen_row(0x0B64).with_setup(with_resident_copy),
        kt_gen_row(0x0BF4).interrupt(),
        // The calibration up to its second pause (the room after it is
        // not fixed by its instructions).
        kt_gen_row(0x0C00).with_budget(24).with_setup(with_drawn_masks),
        kt_gen_row(0x0C0C).with_budget(24).with_setup(with_drawn_masks),
        kt_gen_row(0x0CB5).interrupt(),
    };
    return p;
}();
KT_GENERATED_DIFF(pdr_module, pdr_generated);

}  // namespace pdr_generated_test
