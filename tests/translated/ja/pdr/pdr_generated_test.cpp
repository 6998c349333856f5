// PDR's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
//
// The installation runs from a command tail of a table, on a first run or
// with a resident copy on INT 63h, with the image's messages and tables;
// its runs end at the program's end (an exit or keep-resident outside a DOS
// run), where the counts are not compared: the polling points on the way
// (the scans, the copy of the tail, the calibration, the digit output)
// compare them. (A handler of the state's on INT 21h that would poll before
// the end is entered from translated code without the polling point that
// the interpreted run's INT takes after a long service.)
//
// The driver on the sound board as its installation leaves it: the OPNA's
// port and a short write delay in its variables, the other variables and
// the registers drawn; DS = ES = CS, the driver's segment. The routines the
// listing does not hold that its routines call (the set-up of the timer
// count, the music driver's test up to its last compare, the digit output)
// run natively in both runs.
#include <string.h>

#include <vector>

#include "tests/support/kt.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_pdr.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/programs/programs.h"

namespace pdr_generated_test {

void pdr_generated_start(CpuState* cpu) {
    pc98_reset_state();
    kt_setenv("KESTO_SOUND", "opna");
    kt_setenv("KESTO_FAST", "1");
    pc98_init(cpu);
    pc98_port42_value = 0x94;  // the clock class, which a row may draw
    rt_poll_deadline = 0;
}

void pdr_generated_state(CpuState* c, KtGenRand& rand) {
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
    rt_write16(c, c->ds, PDR_OPNA_PORT, 0x0188);
    rt_write16(c, c->ds, PDR_WRITE_DELAY, (uint16_t)(1 + rand.below(40)));
}

// The slow-machine test with its install tick handler on vector 08h and the
// timer's counter 0 ticking fast enough that the wait for a tick sees one
// within the budget, its period (0.33 to 1.3 ms) on either side of the 8000
// passes, so that the machine is found slow or not: interrupts enabled,
// IRQ 0 unmasked.
void with_install_ticks(CpuState* c, KtGenRand& rand) {
    rt_write16(c, 0, 0x0020, 0x0BF4);
    rt_write16(c, 0, 0x0022, c->cs);
    const uint16_t count = (uint16_t)(800 + rand.below(2400));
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

// The calibration: the masks drawn and either clock class (bit 5 of port
// 42h), which chooses its timer count.
void with_masks_and_clock(CpuState* c, KtGenRand& rand) {
    with_drawn_masks(c, rand);
    pc98_port42_value = rand.below(2) ? 0x94 : 0xB4;
}

// The music driver on INT 60h, three states in four: a small handler in a
// segment of its own with "PMD" at +2 that answers AH=09h with a drawn
// board status, AH=10h with DS:DX = its part-address area (two part
// records, their bytes +3Bh drawn), and returns from any other service
// with the caller's FLAGS noted at its 0030h (the part masking's calls
// show whether interrupts were enabled there).
// Otherwise vector 60h points at bytes without the signature.
void with_music_driver(CpuState* c, KtGenRand& rand) {
    const uint16_t pmd = 0x3000;
    static const uint8_t handler[] = {
        0xEB, 0x03, 'P', 'M', 'D',  // JMP over the signature
        0x80, 0xFC, 0x09,           // CMP AH,09h
        0x75, 0x04,                 // JNZ (not 09h)
        0xB8, 0x00, 0x42,           // MOV AX,4200h (the status, patched below)
        0xCF,                       // IRET
        0x80, 0xFC, 0x10,           // CMP AH,10h
        0x75, 0x06,                 // JNZ (other)
        0x0E, 0x1F,                 // PUSH CS; POP DS
        0xBA, 0x40, 0x00,           // MOV DX,0040h
        0xCF,                       // IRET
        0x55, 0x8B, 0xEC, 0x50,     // other: PUSH BP; MOV BP,SP; PUSH AX
        0x8B, 0x46, 0x06,           // MOV AX,[BP+6]: the caller's FLAGS
        0x2E, 0xA3, 0x30, 0x00,     // MOV CS:[0030h],AX
        0x58, 0x5D, 0xCF,           // POP AX; POP BP; IRET
    };
    for (size_t i = 0; i < sizeof handler; i++) rt_write8(c, pmd, (uint16_t)i, handler[i]);
    static const uint16_t status[] = {0x4200, 0x4800, 0x4100, 0x42FF};
    rt_write16(c, pmd, 0x000B, status[rand.below(4)]);
    rt_write16(c, pmd, 0x0040 + 16, 0x0060);
    rt_write16(c, pmd, 0x0040 + 20, 0x00A0);
    rt_write8(c, pmd, 0x0060 + 0x3B, rand.byte());
    rt_write8(c, pmd, 0x00A0 + 0x3B, rand.byte());
    rt_write16(c, 0, 0x0180, rand.below(4) ? 0 : 0x0005);
    rt_write16(c, 0, 0x0182, pmd);
}

// An INT 63h service: AH one of the services or beyond, from idle or
// playing (the linked flag and the restart mode drawn), the music driver as
// above.
void with_service(CpuState* c, KtGenRand& rand) {
    with_music_driver(c, rand);
    static const uint8_t ahs[] = {0, 0, 1, 2, 3, 3, 4, 0xFF};
    rt_set_hi(&c->ax, rand.below(4) ? ahs[rand.below(8)] : rand.byte());
    rt_write8(c, c->ds, PDR_STATUS, (uint8_t)rand.below(2));
    rt_write8(c, c->ds, PDR_LINKED, (uint8_t)rand.below(2));
    rt_write8(c, c->ds, PDR_RESTART_MODE, (uint8_t)rand.below(2));
}

// A sound playing: stream 1 (and, half the states, stream 2) at drawn
// sample bytes with a few bytes left, so that a tick reaches the end of
// either; the phase, the slow mode, the linked and the status bytes drawn,
// the last level one of the table's first levels or drawn; the music driver
// as above. Both streams' attenuations are one value: the translation
// reduces each stream by its own attenuation and keeps it when stream 2
// takes over, where the listing, as the driver is described, crosses them.
void with_playing(CpuState* c, KtGenRand& rand) {
    with_music_driver(c, rand);
    const uint16_t samples = 0x4000;
    for (uint16_t off : {PDR_S1_OFFSET, PDR_S2_OFFSET}) {
        const uint16_t at = rand.word();
        rt_write16(c, c->ds, off, at);
        rt_write16(c, c->ds, (uint16_t)(off + 2), samples);
        rt_write8(c, samples, at, rand.byte());
    }
    // Counts of 1 half the time: the low nibble of the last byte ends it.
    rt_write16(c, c->ds, PDR_S1_COUNT, (uint16_t)(rand.below(2) ? 1 : rand.below(2) ? 2 : rand.word()));
    rt_write16(c, c->ds, PDR_S2_COUNT, (uint16_t)(rand.below(2) ? 0 : rand.below(2) ? 1 : 2 + rand.below(2)));
    const uint8_t atten = (uint8_t)(rand.below(4) ? rand.below(4) : rand.byte());
    rt_write8(c, c->ds, PDR_S1_ATTEN, atten);
    rt_write8(c, c->ds, PDR_S2_ATTEN, atten);
    rt_write8(c, c->ds, PDR_NIBBLE_PHASE, (uint8_t)rand.below(2));
    rt_write8(c, c->ds, PDR_LOW_ONLY, (uint8_t)(rand.below(3) ? 0 : 1));
    rt_write8(c, c->ds, PDR_LINKED, (uint8_t)rand.below(2));
    rt_write8(c, c->ds, PDR_STATUS, (uint8_t)(rand.below(4) ? 1 : 0));
    rt_write8(c, c->ds, PDR_IN_IRQ, (uint8_t)(rand.below(4) ? 0 : 1));
    rt_write8(c, c->ds, PDR_IRQ_NO_STI, (uint8_t)rand.below(2));
    rt_write8(c, c->ds, PDR_LAST_LEVEL,
              rand.below(2) ? rt_read8(c, c->ds, (uint16_t)(PDR_LEVEL_TABLE + rand.below(16))) : rand.byte());
}

// Where stream 2 takes over stream 1, the translation also copies stream
// 2's attenuation into stream 1's (MOV BL,[05B8h]; MOV [05B1h],BL, BX popped
// after): with both attenuations one value (with_playing) the runs differ
// only by these two instructions, in the count from there on.
std::string takeover_judge(const KtDiffResult& r) {
    if (r.difference.empty()) return "";
    const KtDiffRun &l = r.listing, &t = r.translation;
    size_t at = l.polls.size();
    for (size_t i = 0; i < l.polls.size() && at == l.polls.size(); i++)
        if ((l.polls[i].key & 0xFFFF) == 0x04A4) at = i;
    if (at == l.polls.size() || l.end != t.end || l.opna != t.opna || t.cycles != l.cycles + 2 ||
        l.polls.size() != t.polls.size())
        return r.difference;
    for (int i = 0; i < RT_REG_WORDS; i++)
        if (l.regs.w[i] != t.regs.w[i]) return r.difference;
    for (size_t i = 0; i < l.polls.size(); i++)
        if (l.polls[i].key != t.polls[i].key || t.polls[i].cycles != l.polls[i].cycles + (i > at ? 2 : 0))
            return r.difference;
    for (size_t from = 0; from < r.difference.size();) {
        size_t end = r.difference.find('\n', from);
        if (end == std::string::npos) end = r.difference.size();
        const std::string line = r.difference.substr(from, end - from);
        if (line.rfind("instructions:", 0) != 0 && line.rfind("polling point", 0) != 0) return r.difference;
        from = end + 1;
    }
    return "";
}

// The chip-identity probe: no board, the 26K board (no identity register),
// the OPNA or the 86 board with its A460h bits drawn, so that the scan finds
// a chip or none.
void board_or_none(CpuState* c, KtGenRand& rand) {
    pc98_sound_mode = (int32_t)rand.below(4);
    if (pc98_sound_mode == 3) pc98_out8(c, 0xA460, (uint8_t)rand.below(4));
}

// The number input: DS:SI at up to four digits (up to 9999, so that the
// byte's value wraps) and a byte that ends them, past the driver's image.
void with_number_text(CpuState* c, KtGenRand& rand) {
    c->si = (uint16_t)(0x2000 + rand.below(0x1000));
    const unsigned digits = rand.below(5);
    for (unsigned i = 0; i < digits; i++) rt_write8(c, c->ds, (uint16_t)(c->si + i), (uint8_t)('0' + rand.below(10)));
    static const uint8_t ends[] = {0x0D, ' ', '/', '0' - 1, '9' + 1, 0x00};
    rt_write8(c, c->ds, (uint16_t)(c->si + digits), ends[rand.below(6)]);
}

// The messages, the board-kind table and the own tail text of the image
// (from 0CB9h on, past the listings), so that a print ends at its 24h; the
// bytes below are drawn as before.
void pdr_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    const KtImage own = kt_pdr_install_image();
    const size_t n = std::min(image->file.size(), own.file.size());
    for (size_t k = 0x0CB9 - 0x0100; k < n && k < held.size(); k++)
        if (!held[k]) image->file[k] = own.file[k];
}

const uint16_t COPY_SEG = 0x2000;
const uint16_t ENV_SEG = 0x2400;

// A block of `paragraphs` from DOS's own arena (the setup's registers kept),
// or `otherwise` when none is left.
uint16_t dos_block(CpuState* c, uint16_t paragraphs, uint16_t otherwise) {
    CpuState save = *c;
    c->ax = 0x4800;
    c->bx = paragraphs;
    dos_int(c, 0x21);
    const uint16_t got = (c->flags & RT_CF) ? otherwise : c->ax;
    *c = save;
    return got;
}

// A copy of the driver on INT 63h (COPY_SEG, or a block of DOS's own so that
// its removal can succeed): the jump over "PDR" (with the signature cut short
// in some states, so that the byte test fails), its header and settings
// drawn, an IRET as its service and an acknowledging IRET on vector 08h, at
// 02FCh or, one state in eight, elsewhere (another program took it).
void put_resident_copy(CpuState* c, KtGenRand& rand) {
    const uint16_t copy = rand.below(2) ? COPY_SEG : dos_block(c, 0x0060, COPY_SEG);
    static const uint8_t head[] = {0xEB, 0x0C, 'P', 'D', 'R'};
    for (unsigned i = 0; i < sizeof head; i++) rt_write8(c, copy, (uint16_t)(0x0103 + i), head[i]);
    if (rand.below(8) == 0) rt_write8(c, copy, 0x0107, (uint8_t)(rand.below(2) ? 'Q' : 0));
    for (uint16_t off = 0x0108; off < 0x0110; off++) rt_write8(c, copy, off, rand.byte());
    rt_write8(c, copy, 0x0110, (uint8_t)rand.below(2));
    rt_write8(c, copy, 0x0111, 0xCF);  // IRET
    static const uint8_t tick[] = {0x50, 0xB0, 0x20, 0xE6, 0x00, 0x58, 0xCF};  // PUSH AX; MOV AL,20h; OUT 00h,AL; POP AX; IRET
    for (unsigned i = 0; i < sizeof tick; i++) rt_write8(c, copy, (uint16_t)(0x02FC + i), tick[i]);
    for (uint16_t off : {PDR_LOW_ONLY, PDR_RESTART_MODE, PDR_IRQ_NO_STI})
        rt_write8(c, copy, off, (uint8_t)(rand.below(4) ? rand.below(2) : rand.byte()));
    rt_write16(c, copy, PDR_WRITE_DELAY, (uint16_t)(rand.below(2) ? rand.below(300) : rand.word()));
    rt_write16(c, copy, PDR_CALIBRATION_TICKS, (uint16_t)(rand.below(2) ? rand.below(300) : rand.word()));
    rt_write16(c, 0, 0x018C, 0x0103);
    rt_write16(c, 0, 0x018E, copy);
    rt_write16(c, 0, 0x0020, rand.below(8) ? 0x02FC : 0x02FD);
    rt_write16(c, 0, 0x0022, copy);
}

// A program's start: a command tail of a table at PSP 0080h (length, text,
// 0Dh), an environment segment that is a block of DOS's half the states (no
// block otherwise: its free fails), a resident copy in half the states, the board drawn as the probe
// sees it, the clock class drawn, DF clear as DOS starts a program.
// A resident copy never gets a W whose number is 0 (W0, W256): the
// translation refuses it there as on a first run, where the program would
// store 0, 65536 passes of the delay loop at every register write.
void install_setup(CpuState* c, KtGenRand& rand) {
    static const char* const tails[] = {
        "",        "   ",     " /DE",   " /D/S",  " /I-E",  " /W9I",  " /w12",  " -W12", " /W",    " /W 7",
        " /W300",  " ?",      " /?",    " /H",    " /L",    " /R",    " x/L",   " /L/X", " /S /e", " -h -i",
        " /",      " /Wd",    " /L  -", " /s/",   " -R",    " /E /W0", " /W00", " /W256", " r",     " /I\x01",
    };
    // A resident copy is removed one state in three (its free failing where
    // the copy is no block of DOS's).
    static const char* const removals[] = {" /R", " -r", " /L/R", " /D -R/X"};
    const bool resident = rand.below(2);
    const char* t;
    if (resident && rand.below(3) == 0) t = removals[rand.below(4)];
    else
        do {
            t = tails[rand.below(sizeof tails / sizeof tails[0])];
        } while (resident && (strstr(t, "W0") || strstr(t, "W256")));
    const uint16_t n = (uint16_t)strlen(t);
    rt_write8(c, c->ds, 0x0080, (uint8_t)n);
    for (uint16_t i = 0; i < n; i++) rt_write8(c, c->ds, (uint16_t)(0x0081 + i), (uint8_t)t[i]);
    rt_write8(c, c->ds, (uint16_t)(0x0081 + n), 0x0D);
    rt_write16(c, c->ds, 0x002C, rand.below(2) ? ENV_SEG : dos_block(c, 0x0010, ENV_SEG));
    if (resident) put_resident_copy(c, rand);
    else if (rand.below(4) == 0) {
        // Something else on INT 63h: "PD" and another byte, or nothing like it.
        static const uint8_t other[] = {0xCF, 0x90, 'P', 'D', 'X'};
        for (unsigned i = 0; i < sizeof other; i++) rt_write8(c, COPY_SEG, (uint16_t)i, other[i]);
        if (rand.below(2)) rt_write8(c, COPY_SEG, 3, 'Q');
        rt_write16(c, 0, 0x018C, 0x0000);
        rt_write16(c, 0, 0x018E, COPY_SEG);
    }
    board_or_none(c, rand);
    pc98_port42_value = rand.below(2) ? 0x94 : 0xB4;
    // DF set one state in four (the program's CLD).
    c->flags &= (uint16_t)~RT_DF;
    if (rand.below(4) == 0) c->flags |= RT_DF;
}

const KtGenProgram pdr_generated = [] {
    KtGenProgram p;
    p.module = &pdr_module;
    p.start = pdr_generated_start;
    p.state = pdr_generated_state;
    p.data = pdr_data;
    p.image_bytes = (uint32_t)kt_pdr_install_image().file.size();
    p.rows = {
        // The installation: a first run with its calibration, board search,
        // vectors and speed test, or a resident copy's report, options and
        // removal. The routines it calls that no listing holds run natively.
        kt_gen_row(0x0100).with_callees({0x0188, 0x08A8, 0x0B20}).with_setup(install_setup).with_states(48).with_budget(400000),
        // The services: the stop, both starts, the status and the others,
        // from idle or playing.
        kt_gen_row(0x0103).interrupt().with_callees({0x02C1}).with_setup(with_service).with_states(48),
        kt_gen_row(0x013A).interrupt().with_callees({0x02C1}).with_setup(with_music_driver),
        kt_gen_row(0x0140).with_callees({0x02C1}).with_setup(with_music_driver),
        kt_gen_row(0x0188),
        kt_gen_row(0x018C),
        kt_gen_row(0x027F).with_callees({0x02C1}).with_setup(with_music_driver),
        kt_gen_row(0x0294).with_callees({0x02C1}).with_setup(with_music_driver),
        // The music driver's test from its last compare and from its INT 60h.
        kt_gen_row(0x02DC).with_setup(with_music_driver),
        kt_gen_row(0x02E3).with_setup(with_music_driver),
        kt_gen_row(0x02C1).with_setup(with_music_driver),
        kt_gen_row(0x0150).with_callees({0x02C1}).with_setup(with_music_driver),
        kt_gen_row(0x01BB).with_callees({0x0188}),
        kt_gen_row(0x02FC).interrupt().with_callees({0x02C1}).with_setup(with_playing).with_judge(takeover_judge).with_states(64),
        // The level write: AH the level, BX popped, AX, DX and DS pushed.
        kt_gen_row(0x0373).interrupt().with_pushed({0x1111, 0x2222, 0x3333}).with_setup(with_playing).with_states(32),
        kt_gen_row(0x0882).with_setup(with_install_ticks).with_budget(40000),
        kt_gen_row(0x0944).with_setup(board_or_none),
        kt_gen_row(0x0ACD).with_setup(with_number_text),
        kt_gen_row(0x0AFD).with_callees({0x0B20}),
        kt_gen_row(0x0B0B).with_callees({0x0B20}),
        kt_gen_row(0x0B64).with_setup(with_resident_copy),
        kt_gen_row(0x0BF4).interrupt(),
        // The whole calibration: the timer it programs ticks on the vector
        // it sets some eighty times in its 100000 passes.
        kt_gen_row(0x0C00).with_budget(120000).with_setup(with_masks_and_clock),
        // Entered after the CLI: DX, DS and ES pushed, ES = 0 so that the
        // vector it sets is vector 08h. (Where no tick came, the listing
        // would add 0 to BX for ever; the translation takes it as one tick.)
        kt_gen_row(0x0C0C).with_budget(120000).with_pushed({0x1111, 0x2222, 0x3333}).with_setup([](CpuState* c, KtGenRand& rand) {
            with_masks_and_clock(c, rand);
            c->es = 0;
            c->flags &= (uint16_t)~RT_IF;
        }),
        kt_gen_row(0x0CB5).interrupt(),
    };
    return p;
}();
KT_GENERATED_DIFF(pdr_module, pdr_generated);

}  // namespace pdr_generated_test
