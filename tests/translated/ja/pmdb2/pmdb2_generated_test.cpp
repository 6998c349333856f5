// PMDB2's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
//
// The driver as its installation leaves it on the sound board: the board's
// ports, a short write delay and the part table in the work area, the other
// variables and the part records drawn (but their sequence pointers);
// DS = ES = CS, the driver's segment.
// The routines the listing does not hold that its routines call (the part
// loops, the effect steps, the timer-B reload) run natively in both runs.
#include "tests/support/kt.h"
#include "tests/support/kt_generated.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/ja/pmdb2/pmdb2_part.h"
#include "translated/programs/programs.h"

namespace pmdb2_generated_test {

void pmdb2_generated_start(CpuState* cpu) {
    pc98_reset_state();
    kt_setenv("KESTO_SOUND", "opna");
    kt_setenv("KESTO_FAST", "1");
    pc98_init(cpu);
    rt_poll_deadline = 0;
}

void pmdb2_generated_state(CpuState* c, KtGenRand& rand) {
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0002);
    auto w16 = [c](uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); };
    w16(PMD_PORT_ADDRESS1, 0x188);
    w16(PMD_PORT_DATA1, 0x18A);
    w16(PMD_PORT_ADDRESS2, 0x18C);
    w16(PMD_PORT_DATA2, 0x18E);
    const bool second = rand.below(2);
    w16(PMD_PORT_ADDRESS, second ? 0x18C : 0x188);
    w16(PMD_PORT_DATA, second ? 0x18E : 0x18A);
    w16(PMD_WRITE_DELAY, (uint16_t)(1 + rand.below(40)));
    for (int n = 0; n < 11; n++) w16((uint16_t)(PMD_PART_TABLE + 2 * n), (uint16_t)(PMD_PART_RECORDS + 0x40 * n));
    // The part loops and the effect steps run natively on the records and
    // the effects: every part inactive (its sequence pointer 0), no effect
    // playing (the own effect none or stopped), so that no drawn byte of a
    // sequence is taken for a command.
    for (uint16_t rec = PMD_PART_RECORDS; rec < PMD_PART_RECORDS_END; rec += 0x40) w16(rec, 0);
    rt_write8(c, c->ds, PMD_FM_EFFECT_ON, 0);
    uint8_t flags = rt_read8(c, c->ds, PMD_OWN_EFFECT_FLAGS);
    if (rt_read8(c, c->ds, PMD_OWN_EFFECT_STATE)) rt_write8(c, c->ds, PMD_OWN_EFFECT_FLAGS, (uint8_t)(flags | 0x80));
    // The user's far hooks of the tempo and the tick unset: a set one is a
    // far call into the caller's code.
    for (uint16_t hook : {0x3194, 0x3196, 0x3198, 0x319A}) w16(hook, 0);
}

// The routines outside the listing that the play step and the tick call.
const std::vector<uint16_t> PARTS = {0x0146, 0x0637, 0x0AD6, 0x0C09, 0x0D2A, 0x0751, 0x2A97};
// Inside the chip write: what it pushed (AX BX DX, then the flags at 2174h).
const uint16_t PUSHED_AX = 0x1357, PUSHED_BX = 0x2468, PUSHED_DX = 0x0188;

// The INT 60h frame and its services. The frame calls the service that the
// table of its path names for AH: both tables name, for the state's AH, one
// of the services the listings hold.
const std::vector<uint16_t> SERVICE_CALLEES = {0x0146, 0x0637, 0x0AD6, 0x0C09, 0x0D2A, 0x0751, 0x2A97,
                                               0x073D, 0x0742, 0x1B82, 0x1954};
// The tables hold 1Fh words: an AH the frame refuses names no word of them
// (writing one there would write over the code behind the table).
void pmdb2_service_tables(CpuState* c, KtGenRand& rand) {
    static const uint16_t services[] = {0x22BC, 0x22EE, 0x22F9, 0x2304, 0x232A, 0x2378, 0x242C, 0x279A};
    const uint16_t service = services[rand.below((uint32_t)(sizeof services / sizeof services[0]))];
    if (rt_ah(c) >= 0x1F) return;
    const uint8_t index = (uint8_t)(rt_ah(c) * 2);
    rt_write16(c, c->ds, (uint16_t)(0x2277 + index), service);
    rt_write16(c, c->ds, (uint16_t)(0x2748 + index), service);
}
// Past the frame's check of AH (below 1Fh) the paths see only the services
// it lets through.
void pmdb2_service_past_check(CpuState* c, KtGenRand& rand) {
    rt_set_ah(c, (uint8_t)(rt_ah(c) % 0x1F));
    pmdb2_service_tables(c, rand);
}
// From the checks on: BX is the check byte, rotated.
void pmdb2_service_checks(CpuState* c, KtGenRand& rand) {
    c->bx &= 0x00FF;
    pmdb2_service_past_check(c, rand);
}
// What the save pushed: ES BX CX SI DI and the interrupted call's save area.
const std::vector<uint16_t> SAVED = {0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};
// An SSG part's record at DI with its envelope state one the driver sets
// (software 0-2, 3 before the first note, FFh extended) and the extended
// kind's phase, so that the volume output's and the note start's every kind
// is drawn.
// A song with a memo table for the memo service (24E3h): its trailer of
// either kind, now and then a wrong one, and a table of up to five texts
// ended by a 0 word, asked for text AL.
void memo_song(CpuState* c, KtGenRand& rand) {
    const uint16_t area = 0x3C00;
    rt_write16(c, c->ds, PMD_MUSIC_AREA, area);
    rt_write16(c, c->ds, area, rand.below(8) ? 0x001A : 0x001B);
    rt_write16(c, c->ds, (uint16_t)(area + 0x18), 0x0040);
    const uint16_t trailer = (uint16_t)(area + 0x3C);
    static const uint16_t kinds[] = {0x0040, 0xFE41, 0xFE42, 0xFE48, 0xFE40, 0xFD42};
    rt_write16(c, c->ds, trailer, 0x0050);
    rt_write16(c, c->ds, (uint16_t)(trailer + 2), kinds[rand.below(6)]);
    const int texts = (int)rand.below(6);
    for (int i = 0; i <= 6; i++)
        rt_write16(c, c->ds, (uint16_t)(area + 0x50 + 2 * i), i < texts ? (uint16_t)(0x0100 + 0x10 * i) : 0);
    c->ax = (uint16_t)((c->ax & 0xFF00) | rand.below(6));
}

void ssg_envelope_kind(CpuState* c, KtGenRand& rand) {
    c->di = (uint16_t)(PMD_PART_RECORDS + 0x40 * (6 + rand.below(3)));
    static const uint8_t states[] = {0, 1, 2, 3, 0xFF, 0xFF};
    rt_write8(c, c->ds, (uint16_t)(c->di + 0x21), states[rand.below(6)]);
    rt_write8(c, c->ds, (uint16_t)(c->di + 0x22), (uint8_t)rand.below(5));
}

// One waveform step of the LFO (1CC3h): a part's record with its speed
// count run out in three states of four, its depth count at 1 (run out), 2,
// FFh (never) or any, and each waveform (square, triangle, sawtooth, random,
// or another value), so that every way's reloads, negations and step change
// are run.
void lfo_wave_due(CpuState* c, KtGenRand& r) {
    c->di = (uint16_t)(PMD_PART_RECORDS + 0x40 * r.below(11));
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, (uint16_t)(c->di + off), v); };
    w8(PMD_PART_LFO_SPEED, (uint8_t)(r.below(4) ? 1 : r.below(256)));
    static const uint8_t depths[] = {1, 1, 2, 0xFF};
    w8(PMD_PART_LFO_DEPTH, r.below(5) ? depths[r.below(4)] : (uint8_t)r.below(256));
    w8(PMD_PART_WAVEFORM, (uint8_t)(r.below(8) ? r.below(4) : r.below(256)));
}

// The part mask (2580h): AL a part number, now and then one past the
// table, its bit 7 for an unmask in half the states; the part's row a record
// of the part table or now and then the rhythm's mark, a channel and a kind
// (the FM ones most often, now and then one with no chip work); the record's
// mute bits mostly the ones the way goes on with (none for a mask, the
// mask's alone for an unmask), else the others; its sequence pointer 0 or
// not; a song playing mostly.
void mask_state(CpuState* c, KtGenRand& r) {
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); };
    const uint8_t part = (uint8_t)(r.below(10) ? r.below(16) : 0x10 + r.below(0x70));
    const bool unmask = r.below(2);
    rt_set_al(c, (uint8_t)(part | (unmask ? 0x80 : 0)));
    if (part >= 0x10) return;
    const uint16_t row = (uint16_t)(PMD_PART_MASK_TABLE + 3 * part);
    const uint8_t index = (uint8_t)r.below(11);
    w8(row, (uint8_t)(r.below(8) ? index : 0x80 | r.below(0x80)));
    w8((uint16_t)(row + 1), (uint8_t)(1 + r.below(3)));
    static const uint8_t kinds[] = {0, 0, 1, 1, 2, 3, 4};
    const uint32_t k = r.below(8);
    w8((uint16_t)(row + 2), k < 7 ? kinds[k] : (uint8_t)(5 + r.below(0xFB)));
    static const uint8_t mask_mutes[] = {0, 0, 0, 1, 2}, unmask_mutes[] = {1, 1, 1, 0, 3};
    const uint16_t rec = (uint16_t)(PMD_PART_RECORDS + 0x40 * index);
    w8((uint16_t)(rec + PMD_PART_MUTE), (unmask ? unmask_mutes : mask_mutes)[r.below(5)]);
    rt_write16(c, c->ds, rec, r.below(2) ? 0 : (uint16_t)(PMD_DATA_AREAS + r.below(0x100)));
    w8(PMD_PLAYING, r.below(8) ? 1 : 0);
}
// The bank selections, the FM voice's mute and load, the SSG mixer bits
// and the chip writes run natively.
const std::vector<uint16_t> MASK_CALLEES = {0x0AAE, 0x0AC2, 0x1B12, 0x1B82, 0x1C70, 0x2107, 0x212E, 0x2155};

// ---------------------------------------------------------------------------
// The ADPCM part and the own SSG effect (pmdb2_adpcm_listing_body.asm).

// The routines that the ADPCM part and its commands call and that no
// listing of these holds: the note start, the transposition, the delta-N of
// a note, the key-off threshold, the level output, the LFO, portamento and
// envelope steps, the envelope key-off.
const std::vector<uint16_t> ADPCM_CALLEES = {0x1DAC, 0x16AA, 0x0555, 0x0B88, 0x03A0,
                                             0x1CA1, 0x118B, 0x1E90, 0x1B6B};
// The ADPCM commands of the listing with their operand bytes, each the
// handler of one command byte (FFh, FEh, ...) in the states' command table.
struct AdpcmCommand {
    uint16_t handler;
    int operands;
};
const AdpcmCommand ADPCM_COMMANDS[] = {{0x02C8, 6}, {0x02F3, 3}, {0x033B, 0}, {0x0348, 1},
                                       {0x034E, 0}, {0x0359, 1}, {0x0367, 1}, {0x0372, 1}};
const int ADPCM_COMMAND_COUNT = (int)(sizeof ADPCM_COMMANDS / sizeof ADPCM_COMMANDS[0]);
const uint16_t ADPCM_SEQUENCE = 0x3C00;  // in the music area

void adpcm_command_table(CpuState* c) {
    for (int k = 0; k < ADPCM_COMMAND_COUNT; k++)
        rt_write16(c, c->ds, (uint16_t)(PMD_ADPCM_COMMAND_TABLE + 2 * k), ADPCM_COMMANDS[k].handler);
}

// The part sounding (mute byte 0) on a short sequence: notes and rests with
// their lengths (none 0: a portamento divides by it), the commands with
// drawn operands, the end byte with or without a loop address; the length
// counter mostly at its last tick, so that the tick reads.
void adpcm_part_state(CpuState* c, KtGenRand& r) {
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); };
    auto w16 = [c](uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); };
    adpcm_command_table(c);
    c->di = PMD_REC_ADPCM;
    w16(PMD_REC_ADPCM, ADPCM_SEQUENCE);
    w16(PMD_REC_ADPCM + 0x02, r.below(2) ? ADPCM_SEQUENCE : 0);
    w8(PMD_REC_ADPCM + PMD_PART_MUTE, 0);
    w8(PMD_REC_ADPCM + PMD_PART_LENGTH, r.below(4) ? 1 : r.byte());
    uint16_t at = ADPCM_SEQUENCE;
    const int events = 1 + (int)r.below(6);
    for (int e = 0; e < events; e++) {
        if (r.below(3)) {
            uint8_t note = (uint8_t)(r.below(8) << 4 | (r.below(4) ? r.below(12) : 0x0F));
            w8(at++, note);
            uint8_t length = r.byte();
            w8(at++, length ? length : 1);
        } else {
            const int k = (int)r.below(ADPCM_COMMAND_COUNT);
            w8(at++, (uint8_t)(0xFF - k));
            for (int n = 0; n < ADPCM_COMMANDS[k].operands; n++) {
                uint8_t b = r.byte();
                // The portamento's notes and a length that is not 0.
                if (ADPCM_COMMANDS[k].handler == 0x02F3) b = n < 2 ? (uint8_t)(b & 0x7F) : (uint8_t)(b ? b : 1);
                w8(at++, b);
            }
        }
    }
    w8(at, 0x80);
}

// A command byte of the table (C4h-FFh: a slot past it lies on code) whose
// slot names an ADPCM command of the listing that takes no operand (the
// volume steps work on any DI).
template <uint16_t table>
void dispatch_state(CpuState* c, KtGenRand& r) {
    rt_set_al(c, (uint8_t)(0xFF - r.below(60)));
    const uint8_t slot = (uint8_t)((uint8_t)~rt_al(c) << 1);
    rt_write16(c, c->cs, (uint16_t)(table + slot), r.below(2) ? 0x033B : 0x034E);
}

// The portamento as its dispatcher reaches it: below the return into the
// dispatcher, the part loop's return into the play step; the turn ends in
// the part loop.
void adpcm_portamento_state(CpuState* c, KtGenRand& r) {
    c->di = PMD_REC_ADPCM;
    rt_write8(c, c->ds, PMD_REC_ADPCM + PMD_PART_MUTE, 0);
    c->si = ADPCM_SEQUENCE;
    rt_write8(c, c->ds, ADPCM_SEQUENCE, (uint8_t)(r.byte() & 0x7F));
    rt_write8(c, c->ds, ADPCM_SEQUENCE + 1, (uint8_t)(r.byte() & 0x7F));
    uint8_t length = r.byte();
    rt_write8(c, c->ds, ADPCM_SEQUENCE + 2, length ? length : 1);
}

// A command's operand bytes at SI, drawn (single bits, FFh, small numbers).
void adpcm_operands_state(CpuState* c, KtGenRand& r) {
    c->si = ADPCM_SEQUENCE;
    for (uint16_t k = 0; k < 6; k++) rt_write8(c, c->ds, (uint16_t)(ADPCM_SEQUENCE + k), r.byte());
}

// The own effect's noise sweep due at this tick in half the states (its
// wait at 1), so that the noise period changes.
void effect_noise_due(CpuState* c, KtGenRand& r) {
    if (r.below(2)) rt_write8(c, c->ds, 0x0739, 1);
}

// The FM effect part's tick over an inactive part (its sequence pointer 0 in
// three states of four, so that the FM loop returns with SI = 0): its data
// ended at this tick in a quarter of those (the byte at SI the end byte, the
// length counter 0), so that the effect stops.
void fm_effect_end(CpuState* c, KtGenRand& r) {
    if (r.below(4)) rt_write16(c, c->ds, PMD_FM_EFFECT_RECORD, 0);
    if (r.below(2)) rt_write8(c, c->ds, 0x0000, 0x80);
    if (r.below(2)) rt_write8(c, c->ds, 0x3596, 0);
}

// The search of the four bases: no board in a third of the states (every
// base reads FFh), else the OPNA at 0188h or the 86 board, whose OPNA
// answers only while bit 0 of port A460h is set.
void board_or_none(CpuState* c, KtGenRand& r) {
    const int mode[] = {0, 2, 3};
    pc98_sound_mode = mode[r.below(3)];
    if (pc98_sound_mode == 3) pc98_out8(c, 0xA460, (uint8_t)r.below(4));
}

const std::vector<KtGenRow> ADPCM_ROWS = {
    kt_gen_row(0x0146).with_callees(ADPCM_CALLEES).with_setup(adpcm_part_state),
    kt_gen_row(0x02F3).with_callees(ADPCM_CALLEES).with_pushed({0x019D, 0x0A15}).with_setup(adpcm_portamento_state),
    kt_gen_row(0x043C).with_callees(ADPCM_CALLEES),
    kt_gen_row(0x04D5).with_callees(ADPCM_CALLEES),
    kt_gen_row(0x024A).with_setup(dispatch_state<PMD_ADPCM_COMMAND_TABLE>),
    kt_gen_row(0x0DA3).with_setup(dispatch_state<PMD_FM_COMMAND_TABLE>),
    kt_gen_row(0x0DA8).with_setup(dispatch_state<PMD_RHYTHM_COMMAND_TABLE>),
    kt_gen_row(0x0DAD).with_setup(dispatch_state<PMD_SSG_COMMAND_TABLE>),
    kt_gen_row(0x0700).with_pushed({0x0002}).with_setup(effect_noise_due),  // after the sweep's PUSHF
    kt_gen_row(0x0705).with_setup(effect_noise_due),
    kt_gen_row(0x0637).with_setup(effect_noise_due),
    kt_gen_row(0x02C8).with_setup(adpcm_operands_state),
    kt_gen_row(0x0348).with_setup(adpcm_operands_state),
    kt_gen_row(0x0359).with_setup(adpcm_operands_state),
    kt_gen_row(0x0367).with_setup(adpcm_operands_state),
    kt_gen_row(0x0372).with_setup(adpcm_operands_state),
    kt_gen_row(0x0751).with_callees({0x0AD6, 0x28B0}).with_setup(fm_effect_end),
    kt_gen_row(0x0874).with_callees(PARTS),  // the timers' set-up reloads timer B
};

// ---------------------------------------------------------------------------
// The rhythm part (pmdb2_rhythm_listing_body.asm).

// Sequence commands of the rhythm part's table whose handlers the listings
// hold, with their operand bytes: the bar length, two operand skips, the
// LFO depth sweep, the rhythm key and the rhythm total level. Their bytes
// are FFh down to FAh, in the table: no state reaches a slot past it, which
// the translation takes for the part's end.
const AdpcmCommand RHYTHM_COMMANDS[] = {{0x13A3, 1}, {0x0F2B, 1}, {0x0F28, 4},
                                        {0x117F, 2}, {0x15A3, 1}, {0x1668, 1}};
const int RHYTHM_COMMAND_COUNT = (int)(sizeof RHYTHM_COMMANDS / sizeof RHYTHM_COMMANDS[0]);
const uint16_t RHYTHM_SONG = 0x3C00;                    // the song base
const uint16_t RHYTHM_TABLE = RHYTHM_SONG + 0x100;      // its pattern table
const uint16_t RHYTHM_PATTERNS = RHYTHM_SONG + 0x200;   // the patterns
const uint16_t RHYTHM_SEQUENCE = RHYTHM_SONG + 0x300;   // the sequence

// What the rhythm states leave for the entries past the start: a pattern
// step's first byte and its length byte (a rest), 0 when the patterns have
// no step.
struct RhythmSong {
    uint16_t step, length;
};

// A song with a rhythm pattern table: up to four patterns of rests (a
// pattern with no step now and then) ended by FFh, a sequence of pattern
// numbers and commands of the table above ended by 80h, with or without a
// loop address; the part active on it (its counter mostly at its last
// tick), the pattern pointer on the empty pattern or on a step. The
// patterns hold no drum mask and no command: the event code that reads them
// is no listing's. A sequence that loops over empty patterns only reads on
// to the budget, far below the read bound at which the translation ends the
// part.
RhythmSong rhythm_song(CpuState* c, KtGenRand& r) {
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); };
    auto w16 = [c](uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); };
    for (int k = 0; k < RHYTHM_COMMAND_COUNT; k++)
        w16((uint16_t)(PMD_RHYTHM_COMMAND_TABLE + 2 * k), RHYTHM_COMMANDS[k].handler);
    w16(PMD_MUSIC_AREA, RHYTHM_SONG);
    w16(PMD_RHYTHM_PATTERNS, RHYTHM_TABLE);
    w8(PMD_EMPTY_PATTERN, 0xFF);
    RhythmSong out = {0, 0};
    std::vector<uint16_t> steps;
    const int patterns = 1 + (int)r.below(4);
    uint16_t at = RHYTHM_PATTERNS;
    for (int p = 0; p < patterns; p++) {
        w16((uint16_t)(RHYTHM_TABLE + 2 * p), (uint16_t)(at - RHYTHM_SONG));
        const int count = (int)r.below(4);
        for (int k = 0; k < count; k++) {
            steps.push_back(at);
            w8(at++, (uint8_t)(r.byte() & 0x7F));
            w8(at++, r.byte());
        }
        w8(at++, 0xFF);
    }
    uint16_t seq = RHYTHM_SEQUENCE;
    const int items = 1 + (int)r.below(5);
    for (int i = 0; i < items; i++) {
        if (r.below(3)) {
            w8(seq++, (uint8_t)r.below((uint32_t)patterns));
            continue;
        }
        const int k = (int)r.below(RHYTHM_COMMAND_COUNT);
        w8(seq++, (uint8_t)(0xFF - k));
        for (int n = 0; n < RHYTHM_COMMANDS[k].operands; n++) w8(seq++, r.byte());
    }
    w8(seq, 0x80);
    c->di = PMD_REC_RHYTHM;
    w16(PMD_REC_RHYTHM, RHYTHM_SEQUENCE);
    w16(PMD_REC_RHYTHM + PMD_PART_LOOP, r.below(2) ? RHYTHM_SEQUENCE : 0);
    w8(PMD_REC_RHYTHM + PMD_PART_LENGTH, r.below(4) ? 1 : r.byte());
    const bool on_step = !steps.empty() && r.below(4) == 0;
    if (!steps.empty()) {
        out.step = steps[r.below((uint32_t)steps.size())];
        out.length = (uint16_t)(out.step + 1);
    }
    w16(PMD_RHYTHM_POINTER, on_step ? out.step : (uint16_t)PMD_EMPTY_PATTERN);
    c->si = RHYTHM_SEQUENCE;
    return out;
}

// The tick from its start: now and then an inactive part.
void rhythm_tick(CpuState* c, KtGenRand& r) {
    rhythm_song(c, r);
    if (!r.below(8)) rt_write16(c, c->ds, PMD_REC_RHYTHM, 0);
}
// The entries inside the tick's first tests: SI the part's pointer, the
// flags of the test drawn.
void rhythm_inside(CpuState* c, KtGenRand& r) { rhythm_song(c, r); }
// The test of a pattern byte just read (BX = 31A0h the byte after it): the
// pattern's end, or a rest with its length at BX.
void rhythm_pattern_byte(CpuState* c, KtGenRand& r) {
    const RhythmSong s = rhythm_song(c, r);
    if (s.step && r.below(2)) {
        rt_set_al(c, rt_read8(c, c->ds, s.step));
        c->bx = s.length;
    } else {
        rt_set_al(c, 0xFF);
        c->bx = (uint16_t)(PMD_EMPTY_PATTERN + 1);
    }
    rt_write16(c, c->ds, PMD_RHYTHM_POINTER, c->bx);
}
// The return to the pattern loop after a command in a pattern: BX on the
// pattern's next byte (a step or the empty pattern), SI on the sequence.
void rhythm_pattern_back(CpuState* c, KtGenRand& r) {
    const RhythmSong s = rhythm_song(c, r);
    c->bx = s.step && r.below(2) ? s.step : (uint16_t)PMD_EMPTY_PATTERN;
}
// The drum-effect scan: a mask of bits 13-0 that is not 0 (with 0 the
// driver's scan never ends; the translation stops it after the 14 bits),
// 31A0h on the event's length byte, the effect driver resident or not and
// the effects on or off.
void rhythm_scan(CpuState* c, KtGenRand& r) {
    const RhythmSong s = rhythm_song(c, r);
    c->bx = (uint16_t)(c->bx & 0x3FFF);
    if (!c->bx) c->bx = (uint16_t)(1u << r.below(14));
    rt_write16(c, c->ds, PMD_RHYTHM_POINTER, s.step ? s.length : (uint16_t)(RHYTHM_SEQUENCE + 0x40));
    rt_write8(c, c->ds, PMD_EFFECT_DRIVER, (uint8_t)r.below(2));
    rt_write8(c, c->ds, PMD_EFFECTS_OFF, (uint8_t)r.below(2));
}

const std::vector<KtGenRow> RHYTHM_ROWS = {
    kt_gen_row(0x0D2A).with_setup(rhythm_tick),
    kt_gen_row(0x0D2E).with_setup(rhythm_inside),
    kt_gen_row(0x0D30).with_setup(rhythm_inside),
    kt_gen_row(0x0D34).with_setup(rhythm_inside),
    kt_gen_row(0x0D44).with_setup(rhythm_pattern_byte),
    kt_gen_row(0x1345).with_callees({0x058B}).with_setup(rhythm_scan),
    kt_gen_row(0x13A0).with_setup(rhythm_pattern_back),
};

// ---------------------------------------------------------------------------
// The board interrupt's paths and the timer B reload
// (pmdb2_board_listing_body.asm).

// Inside the handler: the interrupted program's AX and DX, then the
// handler's CX and DS, pushed on the one stack below the interrupt's frame
// (the handler's own stack the same as the interrupted one here), the saved
// SS:SP the place of DX; the handler returning by IRET in seven states of
// eight (else it chains to the previous handler, a drawn far address).
// No deferred start or stop: the stop's silencing reads the mixer register
// from the chip, which is not rolled back between the two runs and so holds
// what the listing's run wrote there.
const std::vector<uint16_t> BOARD_PUSHED = {0x1357, 0x0188, 0x2222, 0x4444};
void board_path_state(CpuState* c, KtGenRand& r) {
    rt_write8(c, c->ds, PMD_REQUESTS, 0);
    rt_write16(c, c->cs, 0x315E, c->ss);
    rt_write16(c, c->cs, 0x3160, (uint16_t)(c->sp - 10));
    rt_write8(c, c->cs, 0x0110, r.below(8) ? (uint8_t)(1 + r.below(255)) : 0);
    if (r.below(2)) rt_write8(c, c->ds, 0x31B9, 1);
}
// The fast-forward keys in the BIOS's key state: those of mask 10h and code
// 73h, one of them or none, or a drawn byte.
void reload_keys_state(CpuState* c, KtGenRand& r) {
    static const uint8_t keys[] = {0x18, 0x1C, 0x10, 0x08, 0x00};
    rt_write8(c, 0, 0x0538, r.below(6) ? keys[r.below(5)] : r.byte());
    if (r.below(2)) rt_write8(c, c->ds, 0x31E0, 0x10);
}

// The resume refusing (the voice loads of the second bank are no
// listing's): a song playing, or stopped without a pause.
void resume_refused(CpuState* c, KtGenRand& r) {
    const bool playing = r.below(2);
    rt_write8(c, c->ds, PMD_PLAYING, playing ? (uint8_t)(r.below(4) ? 1 : r.byte() | 1) : 0);
    rt_write8(c, c->ds, PMD_PAUSED, playing ? (uint8_t)r.below(2) : (uint8_t)(r.below(3) ? 0 : 2 + r.below(254)));
}
// The skip to a bar over a song in three states of four: FM part 1 active
// and masked on a long note (its loop only counts, so the song neither ends
// nor loops), a bar of one to three steps, the bar asked for at or up to
// three past the current one.
void skip_song(CpuState* c, KtGenRand& r) {
    if (!r.below(4)) return;
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); };
    rt_write16(c, c->ds, PMD_REC_FM1, 0x3C00);
    w8(PMD_REC_FM1 + PMD_PART_MUTE, 1);
    w8(PMD_REC_FM1 + PMD_PART_LENGTH, 0xFF);
    w8(PMD_REC_FM1 + 0x32, 0);
    w8(PMD_LOOP_COUNT, (uint8_t)r.below(3));
    w8(0x31B1, (uint8_t)(1 + r.below(3)));
    w8(0x31B2, 0);
    const uint8_t bar = (uint8_t)r.below(8);
    w8(PMD_BAR, bar);
    rt_set_al(c, (uint8_t)(bar + r.below(4)));
}

// The key-off threshold on a part record (pmdb2_parts_listing_body.asm): its
// fraction 0 in half the states.
void threshold_state(CpuState* c, KtGenRand& r) {
    const uint16_t rec = (uint16_t)(PMD_PART_RECORDS + 0x40 * r.below(15));
    c->di = rec;
    if (r.below(2)) rt_write8(c, c->ds, (uint16_t)(rec + 0x3F), 0);
}

// The song start while a timer path runs (pmdb2_song_listing_body.asm): the
// request deferred in three states of four (the start proper runs into the
// part loop, which no listing holds).
void start_busy(CpuState* c, KtGenRand& r) {
    if (!r.below(4)) return;
    rt_write8(c, c->ds, r.below(2) ? 0x31DA : 0x31DB, (uint8_t)(r.below(2) ? 1 : r.byte() | 1));
}

// A register write through the current bank's ports to no register that
// arms or unmasks the board's interrupt (the timers, 27h, 29h, the second
// bank's flag control 10h): the board is not rolled back between the two
// runs, so such a write of the listing's run raises the interrupt at
// another point of the translation's.
void write_no_interrupt_register(CpuState* c, KtGenRand&) {
    const uint8_t dh = rt_dh(c);
    if (dh == 0x10 || (dh >= 0x24 && dh <= 0x29)) rt_set_dh(c, (uint8_t)(0x40 | (dh & 0x0F)));
}

const std::vector<KtGenRow> BOARD_ROWS = {
    kt_gen_row(0x2155).with_setup(write_no_interrupt_register),
    kt_gen_row(0x0B88).with_setup(threshold_state),
    kt_gen_row(0x079B).with_setup(start_busy),
    kt_gen_row(0x07AF).cannot("the start runs into its part loop at 0805h, which no listing holds"),
    kt_gen_row(0x07E4).cannot("it runs into the start's part loop at 0805h, which no listing holds"),
    kt_gen_row(0x2441).with_callees({0x0AC2, 0x0AAE, 0x1B82}).with_setup(resume_refused),
    kt_gen_row(0x2540).with_callees({0x09DF, 0x2A82}).with_setup(skip_song),
    kt_gen_row(0x2941).interrupt().with_pushed(BOARD_PUSHED).with_callees({0x29C7, 0x2A10}).with_setup(board_path_state),
    // Past the both-timers path's pushes of BX and SI.
    kt_gen_row(0x295E)
        .interrupt()
        .with_pushed({0x1357, 0x0188, 0x2222, 0x4444, 0x5555, 0x6666})
        .with_callees({0x29C7, 0x2A10})
        .with_setup(board_path_state),
    kt_gen_row(0x2A97).with_setup(reload_keys_state),
};

// The sequence commands' inputs as a part loop hands them over: DI on a part
// record and SI on operands in the music data. A drawn DI or SI elsewhere is
// moved there with the bytes it pointed at (the compared fields the state
// put there stay); the record's sequence pointer stays 0.
void command_inputs(CpuState* c, KtGenRand& rand) {
    uint8_t bytes[0x40];
    const uint16_t di = c->di;
    if (di < PMD_PART_RECORDS || di > PMD_FM_EFFECT_RECORD || (di - PMD_PART_RECORDS) % 0x40) {
        const uint16_t rec = (uint16_t)(PMD_PART_RECORDS + 0x40 * rand.below(15));
        for (int k = 0; k < 0x40; k++) bytes[k] = rt_read8(c, c->ds, (uint16_t)(di + k));
        for (int k = 0; k < 0x40; k++) rt_write8(c, c->ds, (uint16_t)(rec + k), bytes[k]);
        c->di = rec;
    }
    rt_write16(c, c->ds, c->di, 0);
    // Most parts sound: a command that a muted part passes over runs its
    // work in three states of four.
    if (rand.below(4)) rt_write8(c, c->ds, (uint16_t)(c->di + PMD_PART_MUTE), 0);
    const uint16_t si = c->si;
    if (si < PMD_DATA_AREAS || si >= 0xF000) {
        const uint16_t at = (uint16_t)(PMD_DATA_AREAS + rand.below(0x8000));
        for (int k = 0; k < 8; k++) bytes[k] = rt_read8(c, c->ds, (uint16_t)(si + k));
        for (int k = 0; k < 8; k++) rt_write8(c, c->ds, (uint16_t)(at + k), bytes[k]);
        c->si = at;
    }
}

// The same with the part muted in half the states: commands whose sounding
// way runs into bytes no listing holds are cases only where it is muted.
void muted_command_inputs(CpuState* c, KtGenRand& rand) {
    command_inputs(c, rand);
    if (rand.below(2)) rt_write8(c, c->ds, (uint16_t)(c->di + PMD_PART_MUTE), (uint8_t)(1 << rand.below(3)));
}

// The loop start's counter in the song: song base and effect base in the
// data areas, the offset word within them.
void loop_inputs(CpuState* c, KtGenRand& rand) {
    command_inputs(c, rand);
    rt_write16(c, c->ds, PMD_MUSIC_AREA, (uint16_t)(PMD_DATA_AREAS + rand.below(0x2000)));
    rt_write16(c, c->ds, PMD_EFFECT_AREA, (uint16_t)(PMD_DATA_AREAS + rand.below(0x2000)));
    rt_write16(c, c->ds, c->si, (uint16_t)rand.below(0x2000));
}

// The slot mask with carriers in its operand (the lookup from the voice is
// not in the listing).
void slot_mask_inputs(CpuState* c, KtGenRand& rand) {
    command_inputs(c, rand);
    const uint8_t op = rt_read8(c, c->ds, c->si);
    if (!(op & 0x0F)) rt_write8(c, c->ds, c->si, (uint8_t)(op | (1 + rand.below(15))));
}

// The sequence commands (0F26h-1728h) with their inputs; the routines they
// call outside their listing run natively.
std::vector<KtGenRow> command_rows() {
    std::vector<KtGenRow> rows;
    for (uint16_t off : {0x0F26, 0x0F27, 0x0F28, 0x0F29, 0x0F2A, 0x0F2B, 0x0F2D, 0x0F36, 0x0F47, 0x0F77, 0x0F8B,
                         0x0F96, 0x0FA3, 0x0FB2, 0x0FB7, 0x0FFB, 0x1035, 0x107F, 0x10FF, 0x117F, 0x1253,
                         0x1258, 0x1261, 0x1276, 0x1282, 0x128F, 0x12E5, 0x13A3, 0x13E1, 0x13E6, 0x13EB,
                         0x13F0, 0x13F5, 0x13FB, 0x1400, 0x141B, 0x1447, 0x1468, 0x146C, 0x1471, 0x1475, 0x1479, 0x1488,
                         0x148E, 0x149B, 0x14A1, 0x14AC, 0x14BA, 0x14C5, 0x1505, 0x152D, 0x1536, 0x153B, 0x1550,
                         0x15A3, 0x15FB, 0x1658, 0x1668, 0x167C, 0x168E, 0x16AA, 0x16FF, 0x1704})
        rows.push_back(kt_gen_row(off).with_setup(command_inputs));
    rows.push_back(kt_gen_row(0x1405).with_setup(loop_inputs));
    rows.push_back(kt_gen_row(0x10A9).with_setup(slot_mask_inputs));
    rows.push_back(kt_gen_row(0x1124).with_setup(command_inputs).with_callees({0x0594, 0x06AF}));
    rows.push_back(kt_gen_row(0x117A).with_setup(command_inputs).with_callees({0x074C}));
    rows.push_back(kt_gen_row(0x11A7).with_setup(muted_command_inputs).with_callees({0x1E3D}));
    rows.push_back(kt_gen_row(0x129D).with_setup(muted_command_inputs));
    rows.push_back(kt_gen_row(0x1212).with_setup(muted_command_inputs).with_callees({0x1DAC, 0x1729}));
    rows.push_back(kt_gen_row(0x13A8).with_setup(command_inputs).with_callees({0x1B82}));
    // These two end in the LFO restart inside the note start (1E6Bh).
    for (uint16_t off : {0x14D3, 0x14F2}) rows.push_back(kt_gen_row(off).with_setup(command_inputs));
    return rows;
}

// ---------------------------------------------------------------------------
// The installation's routines (pmdb2_install_listing_body.asm).

// The option error ends the program, outside any program run here in both
// runs. The driver's own error ends with exit code 0 although nothing was
// installed; the translation ends with 1, as the size errors do: AX at the
// exit is 4C01h against the listing's 4C00h, and nothing else may differ.
std::string option_error_exit(const KtDiffResult& r) {
    if (r.listing.end == r.translation.end && r.listing.end.find("program end") != std::string::npos &&
        r.difference == "registers (listing/translation): ax 4c00/4c01\n")
        return "";
    return r.difference;
}

// The option table at 4F80h naming every handler (N the key switch's
// inner entry); BX on it.
void option_table(CpuState* c) {
    static const struct {
        char letter;
        uint16_t handler;
    } options[] = {{'M', 0x42EB}, {'V', 0x42F8}, {'E', 0x4305}, {'F', 0x4312}, {'K', 0x434D}, {'N', 0x4350}};
    uint16_t at = 0x4F80;
    for (const auto& o : options) {
        rt_write8(c, c->cs, at, (uint8_t)o.letter);
        rt_write16(c, c->cs, (uint16_t)(at + 1), o.handler);
        at = (uint16_t)(at + 3);
    }
    rt_write8(c, c->cs, at, 0);
    c->bx = 0x4F80;
}
// A text at DS:0081h, SI on it, ended by 0Dh; the option error's text
// empty.
void put_tail(CpuState* c, const std::string& text) {
    rt_write8(c, c->cs, 0x489A, '$');
    for (size_t k = 0; k < text.size(); k++) rt_write8(c, c->ds, (uint16_t)(0x0081 + k), (uint8_t)text[k]);
    rt_write8(c, c->ds, (uint16_t)(0x0081 + text.size()), 0x0D);
    c->si = 0x0081;
}
// A command tail of up to four options and spaces, now and then a bad one
// (a letter the table lacks, a stray character, a missing number, a bad
// sub-letter, a space before the number, a "/" at the end).
void option_tail(CpuState* c, KtGenRand& r) {
    static const char* const items[] = {" ",    "  ",   "/m16", "-M6",  "/v0",  "/V300", "/e007", "/fs20",
                                        "-fP4", "/fr",  "/FF255", "/k-", "/KG16", "/ke",  "/k",   "/n",
                                        "/x",   "?",    "/m",   "/fq2", "/m 5", "/v5x", "/"};
    const uint32_t count = (uint32_t)(sizeof items / sizeof items[0]);
    std::string text;
    const int n = (int)r.below(5);
    for (int k = 0; k < n; k++) text += items[r.below(count)];
    option_table(c);
    put_tail(c, text);
}
// What a handler reads after its letter: a number, a sub-letter with or
// without one, "-", or none.
void option_operand(CpuState* c, KtGenRand& r) {
    static const char* const texts[] = {"16", "0", "300/", "007 ", "x", " 5", "", "s5", "P12", "r0", "f255",
                                        "q3", "S", "-", "g12", "E3", "e", "G", "z", "/m"};
    put_tail(c, texts[r.below((uint32_t)(sizeof texts / sizeof texts[0]))]);
}
// INT 64h: a handler at SEG:BASE + 0-FFh with the effect driver's "PMP"
// behind its first two bytes in half the states, else a near miss or drawn
// bytes; for the detection's rows in the driver's segment at 3C00h.
void effect_driver_at(CpuState* c, KtGenRand& r, uint16_t seg, uint16_t base) {
    const uint16_t at = (uint16_t)(base + r.below(0x100));
    rt_write16(c, 0, 0x0190, at);
    rt_write16(c, 0, 0x0192, seg);
    static const char* const marks[] = {"PMP", "PMP", "PMP", "PMD", "QMP", "PNP"};
    const uint32_t k = r.below(8);
    if (k < 6)
        for (int i = 0; i < 3; i++) rt_write8(c, seg, (uint16_t)(at + 2 + i), (uint8_t)marks[k][i]);
}
void effect_driver_vector(CpuState* c, KtGenRand& r) { effect_driver_at(c, r, c->cs, 0x3C00); }
// The board search: the machine's identification word at FD80:0002h
// (2A27h in half the states) and byte at FD80:0004h, the board as the scan
// of the four bases finds it.
void board_search(CpuState* c, KtGenRand& r) {
    board_or_none(c, r);
    rt_write16(c, 0xFD80, 0x0002, r.below(2) ? 0x2A27 : r.word());
    rt_write8(c, 0xFD80, 0x0004, (uint8_t)r.below(12));
}
// The detection's texts empty (the word table at 467Dh naming them) and its
// effect flag and rhythm switch as the defaults or the options leave them
// (FFh undecided, or 0 or 1), INT 64h with or without the effect driver.
void detection_texts_and_flags(CpuState* c, KtGenRand& r) {
    for (uint16_t msg : {0x459E, 0x465A, 0x466B, 0x46A3, 0x46C2}) rt_write8(c, c->cs, msg, '$');
    for (uint16_t k = 0; k < 3; k++) rt_write16(c, c->cs, (uint16_t)(0x467D + 2 * k), 0x466B);
    static const uint8_t flags[] = {0xFF, 0xFF, 0, 1};
    rt_write8(c, c->cs, PMD_EFFECT_DRIVER, flags[r.below(4)]);
    rt_write8(c, c->cs, PMD_RHYTHM_SECTION, flags[r.below(4)]);
}
void detection_flags(CpuState* c, KtGenRand& r) {
    detection_texts_and_flags(c, r);
    effect_driver_vector(c, r);
}
void detection(CpuState* c, KtGenRand& r) {
    board_search(c, r);
    detection_flags(c, r);
}
// The slave branch's mask bits: AL = CL = the line.
void slave_line(CpuState* c, KtGenRand& r) {
    rt_set_al(c, (uint8_t)r.below(8));
    rt_set_lo(&c->cx, rt_al(c));
}
// The start-up's texts empty and the text copied into the command tail
// short; the tail of options as above.
void startup_texts(CpuState* c, KtGenRand& r) {
    for (uint16_t msg : {0x45D7, 0x46DE, 0x4702, 0x470A, 0x4753, 0x477C, 0x47A8, 0x483E, 0x486D, 0x4D50, 0x4D66})
        rt_write8(c, c->cs, msg, '$');
    for (uint16_t msg = 0x4D69; msg < 0x4F60; msg++) rt_write8(c, c->cs, msg, '$');
    const char* const tails[] = {"", "PMD", "/K-"};
    const char* t = tails[r.below(3)];
    for (int k = 0; k <= (int)strlen(t); k++) rt_write8(c, c->cs, (uint16_t)(0x4FD8 + k), (uint8_t)t[k]);
    option_tail(c, r);
    // Now and then all three sizes after those options: an effect or voice
    // area of 0, the least music area, a sum of exactly 50 whose last area
    // ends past the segment without being written there. (The sums of 50
    // whose clear or fill would run past the segment, and wrap in the
    // program's own code, are left out: the translation stops those at the
    // segment's end.)
    static const char* const sizes[] = {"", "", "/m16/v8/e0", "/m16/v0/e4", "/m6/v0/e0", "/m16/v8/e26"};
    std::string text;
    for (uint16_t at = 0x0081; rt_read8(c, c->ds, at) != 0x0D; at++) text += (char)rt_read8(c, c->ds, at);
    put_tail(c, text + sizes[r.below(6)]);
    const uint8_t length = (uint8_t)r.below(3);
    rt_write8(c, c->ds, 0x0080, length);
}
// The install path: a board found in three states of four; without one the
// translation leaves the board's vector alone, where the driver hooks the
// vector its image names all the same, so that vector (and the saved one at
// 010Ch) already leads to the board handler there, which the hook then
// writes again unchanged. The detection's texts and flags; the direction flag clear,
// as the COM entry leaves it (set, the copy into the command tail and the
// area fills run downwards, the clear of the song state over the write
// delay's count); the effect driver a program of its own at 3000h, its
// handler a short jump over the marks to an IRET (in the driver's segment
// the marks would lie over the install's code, which the listing's run
// would then execute).
void install_path(CpuState* c, KtGenRand& r) {
    const int modes[] = {0, 2, 2, 3};
    pc98_sound_mode = modes[r.below(4)];
    if (pc98_sound_mode == 3) pc98_out8(c, 0xA460, (uint8_t)r.below(4));
    // The level table's rows: the lines 3, 5, 10 and 12 with their vectors,
    // each leading to a drawn far pointer, which the hook saves.
    static const uint8_t lines[] = {3, 5, 10, 12};
    for (uint16_t k = 0; k < 4; k++) {
        const uint16_t row = (uint16_t)(0x4F70 + 4 * k), vec = (uint16_t)(4 * (8 + lines[k]));
        rt_write8(c, c->cs, row, (uint8_t)('0' + k));
        rt_write8(c, c->cs, (uint16_t)(row + 1), lines[k]);
        rt_write16(c, c->cs, (uint16_t)(row + 2), vec);
        rt_write16(c, 0, vec, r.word());
        rt_write16(c, 0, (uint16_t)(vec + 2), r.word());
    }
    if (pc98_sound_mode == 0) {
        rt_write16(c, c->cs, PMD_BOARD_VECTOR, 0x0050);
        rt_write16(c, 0, 0x0050, 0x28DC);
        rt_write16(c, 0, 0x0052, c->cs);
        rt_write16(c, c->cs, PMD_OLD_BOARD_VECTOR, 0x28DC);
        rt_write16(c, c->cs, PMD_OLD_BOARD_VECTOR + 2, c->cs);
    }
    c->flags &= (uint16_t)~RT_DF;
    // What the install clears drawn: the far hooks, the effects' states.
    for (uint16_t hook : {0x3194, 0x3196, 0x3198, 0x319A}) rt_write16(c, c->cs, hook, r.word());
    rt_write8(c, c->cs, PMD_OWN_EFFECT_STATE, (uint8_t)(1 + r.below(255)));
    rt_write8(c, c->cs, PMD_FM_EFFECT_ON, (uint8_t)(1 + r.below(255)));
    rt_write8(c, c->cs, PMD_FM_EFFECT, (uint8_t)r.below(255));
    rt_write8(c, c->cs, PMD_ADPCM_EFFECT, (uint8_t)r.below(255));
    startup_texts(c, r);
    detection_texts_and_flags(c, r);
    effect_driver_at(c, r, 0x3000, 0x0000);
    const uint16_t at = rt_read16(c, 0, 0x0190);
    rt_write16(c, 0x3000, at, 0x03EB);
    rt_write8(c, 0x3000, (uint16_t)(at + 5), 0xCF);
}
// The start-up: INT 60h leading to a resident copy at 2000h, its board
// vector's offset still the board handler's in three states of four, else
// taken over; in one state of four no copy (the "PM" word or the "D" byte
// behind the handler's first two bytes one off), and the install path runs.
void startup(CpuState* c, KtGenRand& r) {
    install_path(c, r);
    rt_write16(c, c->ds, 0x002C, 0x1F00);
    const uint16_t copy = 0x2000;
    rt_write16(c, 0, 0x0180, 0x0103);
    rt_write16(c, 0, 0x0182, copy);
    const uint32_t kind = r.below(8);
    rt_write16(c, copy, 0x0105, kind == 0 ? 0x4D51 : 0x4D50);
    rt_write8(c, copy, 0x0107, kind == 1 ? 0x43 : 0x44);
    rt_write16(c, copy, 0x0111, 0x0028);
    rt_write16(c, 0, 0x0028, r.below(4) ? 0x28DC : (uint16_t)(0x28DC ^ (1u << r.below(16))));
    for (uint16_t var : {0x31A4, 0x31A5, 0x31A6, 0x31A7, 0x31A8, 0x31B9, 0x31D8, 0x31D9, 0x3149, 0x31DF, 0x31E0, 0x31EE})
        rt_write8(c, copy, var, (uint8_t)(r.below(2) ? r.below(2) : r.byte()));
    rt_write16(c, copy, 0x31EA, r.word());
    rt_write16(c, copy, 0x31EC, r.word());
}
// The COM entry: the start-up's states with the direction flag set, which
// its CLD clears.
void startup_from_com_entry(CpuState* c, KtGenRand& r) {
    startup(c, r);
    c->flags |= RT_DF;
}
// The report's texts empty.
void report_texts(CpuState* c, KtGenRand&) {
    for (uint16_t msg : {0x470A, 0x483E, 0x486D}) rt_write8(c, c->cs, msg, '$');
}
// The board's IRQ number (0-15); at 4281h the mask port of either
// controller.
void irq_number(CpuState* c, KtGenRand& r) { rt_set_al(c, (uint8_t)r.below(16)); }
void mask_port(CpuState* c, KtGenRand& r) { c->dx = r.below(2) ? 0x000A : 0x0002; }
// The measurement's inner entries: ES = 0 (the vector table), DS = CS.
void vector_segment(CpuState* c, KtGenRand&) { c->es = 0; }
// The division loop: a tick count that is not 0 (with 0 the driver's loop
// never ends; the translation takes 1 there).
void tick_count(CpuState* c, KtGenRand& r) {
    if (!c->ax) c->ax = (uint16_t)(1 + r.below(200));
}
// What the measurement pushed below its return: DX DS ES.
const std::vector<uint16_t> CALIBRATE_PUSHED = {0x1357, 0x0000, 0x0000};

std::vector<KtGenRow> install_rows() {
    std::vector<KtGenRow> rows = {
        // The start-up on either path (from the COM entry with the direction
        // flag set), the install path from its defaults to its end, its
        // report and its keep-resident.
        kt_gen_row(0x0100).with_setup(startup_from_com_entry).with_judge(option_error_exit).with_budget(400000).with_states(16),
        kt_gen_row(0x3B57).with_setup(startup).with_judge(option_error_exit).with_budget(400000).with_states(32),
        kt_gen_row(0x3BA0).with_pushed({0x0500}).with_setup(install_path).with_judge(option_error_exit).with_budget(400000).with_states(8),
        kt_gen_row(0x3D1F).with_setup(report_texts),
        kt_gen_row(0x3D45),
        kt_gen_row(0x3D79).with_setup(detection).with_states(32),
        kt_gen_row(0x3E45).with_setup(detection_flags),
        kt_gen_row(0x3EBA).with_setup(slave_line),
        kt_gen_row(0x3EEE).with_setup(effect_driver_vector),
        kt_gen_row(0x3F61).with_setup(board_search),
        kt_gen_row(0x4262).with_setup(irq_number),
        kt_gen_row(0x4281).with_setup(mask_port),
        kt_gen_row(0x42B7).with_setup(option_tail).with_judge(option_error_exit).with_states(48),
        // The whole measurement, its 100 000 passes and the division.
        kt_gen_row(0x44E7).with_budget(120000).with_states(8),
        kt_gen_row(0x4503).with_pushed(CALIBRATE_PUSHED).with_setup(vector_segment).with_budget(120000).with_states(8),
        kt_gen_row(0x4588).with_pushed(CALIBRATE_PUSHED).with_setup(tick_count),
        kt_gen_row(0x458A).with_pushed(CALIBRATE_PUSHED).with_setup(tick_count),
        kt_gen_row(0x4594).interrupt(),
    };
    for (uint16_t off : {0x42EB, 0x42F8, 0x4305, 0x4312, 0x434D, 0x4350})
        rows.push_back(kt_gen_row(off).with_setup(option_operand).with_judge(option_error_exit));
    return rows;
}

const KtGenProgram pmdb2_generated = [] {
    KtGenProgram p;
    p.module = &pmdb2_module;
    p.start = pmdb2_generated_start;
    p.state = pmdb2_generated_state;
    p.rows = {
        kt_gen_row(0x09DF).with_callees(PARTS),
        kt_gen_row(0x0A12).with_callees(PARTS),
        kt_gen_row(0x0A39).with_callees(PARTS),
        kt_gen_row(0x0A3C).with_callees(PARTS),
        kt_gen_row(0x0A45).with_callees(PARTS),
        kt_gen_row(0x201D).with_callees(PARTS),
        kt_gen_row(0x2A10).with_callees(PARTS),
        kt_gen_row(0x2174).with_pushed({PUSHED_AX, PUSHED_BX, PUSHED_DX, 0x0002}),
        kt_gen_row(0x2178).with_pushed({PUSHED_AX, PUSHED_BX, PUSHED_DX}),
        kt_gen_row(0x09C1).with_pushed({0x0002}),  // after its PUSHF
        // The tempo tick without a deferred song start (the start reads the
        // song, which the part loops would then play from drawn bytes).
        kt_gen_row(0x29C7).with_callees(PARTS).with_setup([](CpuState* c, KtGenRand&) {
            rt_write8(c, c->ds, 0x3155, (uint8_t)(rt_read8(c, c->ds, 0x3155) & 0xFE));
        }),
        // The INT 60h frame and its services.
        kt_gen_row(0x0103).interrupt().with_callees(SERVICE_CALLEES).with_setup(pmdb2_service_tables),
        kt_gen_row(0x011C).interrupt().with_callees(SERVICE_CALLEES).with_setup(pmdb2_service_tables),
        kt_gen_row(0x012C).interrupt(),
        kt_gen_row(0x2198).interrupt().with_callees(SERVICE_CALLEES).with_setup(pmdb2_service_past_check),
        kt_gen_row(0x21CD).interrupt().with_pushed(SAVED).with_callees(SERVICE_CALLEES).with_setup(pmdb2_service_checks),
        kt_gen_row(0x2207).interrupt().with_pushed(SAVED),
        kt_gen_row(0x22B5).with_callees(SERVICE_CALLEES),
        kt_gen_row(0x22F9).with_callees(SERVICE_CALLEES),
        kt_gen_row(0x24E3).with_setup(memo_song),
        kt_gen_row(0x240A).with_pushed({0x0002}).with_setup([](CpuState* c, KtGenRand&) { c->dx = 0x018A; }),
        kt_gen_row(0x2580).with_callees(MASK_CALLEES).with_setup(mask_state).with_states(128),
        kt_gen_row(0x2600).with_pushed({0x0002}),
        kt_gen_row(0x28B0).with_callees(SERVICE_CALLEES),
        // The board's set-up: the unmasking of the board's line and the
        // routines the song stop calls, which no listing holds, run natively.
        kt_gen_row(0x3F11).with_callees({0x0146, 0x0637, 0x0AD6, 0x0C09, 0x0D2A, 0x0751, 0x2A97, 0x4262}),
        kt_gen_row(0x3FDE).with_setup(board_or_none),
        // The channel output routines: the callees no listing holds run
        // natively (the block normalisation, the SSG mixer bits); the note
        // period's rest jump
        // leaves for another routine's code.
        kt_gen_row(0x1729).cannot("its rest jump goes back into the FM note pitch's code, a polling point only "
                                  "when taken, which the runner counts at every pass"),
        kt_gen_row(0x1756).with_callees({0x185C}),
        kt_gen_row(0x19D9).with_setup(ssg_envelope_kind),
        kt_gen_row(0x1AC3).with_callees({0x1B12}).with_setup(ssg_envelope_kind),
        kt_gen_row(0x1CC3).with_setup(lfo_wave_due).with_states(48),
        kt_gen_row(0x1DAC).with_setup(ssg_envelope_kind),
        kt_gen_row(0x1E90).with_setup(ssg_envelope_kind),
        kt_gen_row(0x1EA8).with_setup(ssg_envelope_kind),
        kt_gen_row(0x1F05).with_setup(ssg_envelope_kind),
    };
    p.rows.insert(p.rows.end(), ADPCM_ROWS.begin(), ADPCM_ROWS.end());
    p.rows.insert(p.rows.end(), RHYTHM_ROWS.begin(), RHYTHM_ROWS.end());
    p.rows.insert(p.rows.end(), BOARD_ROWS.begin(), BOARD_ROWS.end());
    for (const KtGenRow& row : command_rows()) p.rows.push_back(row);
    for (const KtGenRow& row : install_rows()) p.rows.push_back(row);
    return p;
}();
KT_GENERATED_DIFF(pmdb2_module, pmdb2_generated);

}  // namespace pmdb2_generated_test
