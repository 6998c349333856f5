// The part records' fields as the part loops and the output routines use
// them (DI = the record), and what the loops share with the dispatchers.
#pragma once
#include "translated/ja/pmdb2/pmdb2.h"

// Fields of a part record beyond those of pmdb2.h.
enum : uint16_t {
    PMD_PART_KEYOFF_AT = 0x05,     // key-off threshold
    PMD_PART_PITCH = 0x06,         // word: frequency word, 0 = rest
    PMD_PART_DETUNE = 0x08,        // word, signed
    PMD_PART_LFO_VALUE = 0x0A,     // word, signed
    PMD_PART_PORTA = 0x0C,         // word, signed: portamento offset
    PMD_PART_PORTA_STEP = 0x0E,    // word, signed
    PMD_PART_PORTA_REST = 0x10,    // word, signed: remainder
    PMD_PART_TRANSPOSE = 0x13,     // signed semitones
    PMD_PART_LFO_DELAY = 0x14,     // 14h-17h delay, speed, step, depth; 18h-1Bh their start values
    PMD_PART_LFO_SPEED = 0x15,
    PMD_PART_LFO_STEP = 0x16,
    PMD_PART_LFO_DEPTH = 0x17,
    PMD_PART_LFO_INIT = 0x18,
    PMD_PART_LFO_INIT_SPEED = 0x19,
    PMD_PART_LFO_INIT_DEPTH = 0x1B,
    PMD_PART_SWITCHES = 0x1C,      // bit 0 pitch LFO, 1 volume LFO, 2 free-running LFO, 3 portamento
    PMD_PART_NOTE_VOLUME = 0x1D,   // one-note volume + 1
    PMD_PART_STEP_CHANGE = 0x1E,   // 1Eh amount, 1Fh count, 20h reload
    PMD_PART_STEP_COUNT = 0x1F,
    PMD_PART_STEP_RELOAD = 0x20,
    PMD_PART_ENV_PHASE = 0x22,     // phase of the extended envelope
    PMD_PART_ENV_LEVEL = 0x2D,     // envelope level: signed steps, or 0-15 for the extended kind
    PMD_PART_OPTIONS = 0x2E,       // bit 1: LFO per timer-A tick
    PMD_PART_CARRIERS = 0x33,
    PMD_PART_LEVELS = 0x34,        // 34h-37h: the voice's total levels
    PMD_PART_WAVEFORM = 0x3A,
    PMD_PART_LFO_SLOTS = 0x3D,
    PMD_PART_KEYOFF_FIXED = 0x3E,
    PMD_PART_KEYOFF_FRACTION = 0x3F,
};

// Tables of the image read by the output routines.
enum : uint16_t {
    PMD_FNUMBER_TABLE = 0x2AD5,    // 12 words, one per semitone
    PMD_CARRIER_TABLE = 0x2B1D,    // 8 bytes by algorithm: carrier slots
    PMD_LEVEL_MASK_TABLE = 0x2B25, // 8 bytes by algorithm: total levels written
    PMD_RANDOM_SEED = 0x1DAA,      // word inside the code, after the generator
};

static inline uint8_t pmdb2_rec8(CpuState* cpu, uint16_t field) {
    return pmdb2_var8(cpu, (uint16_t)(cpu->di + field));
}
static inline uint16_t pmdb2_rec16(CpuState* cpu, uint16_t field) {
    return pmdb2_var16(cpu, (uint16_t)(cpu->di + field));
}
static inline void pmdb2_rec_put8(CpuState* cpu, uint16_t field, uint8_t v) {
    pmdb2_put8(cpu, (uint16_t)(cpu->di + field), v);
}
static inline void pmdb2_rec_put16(CpuState* cpu, uint16_t field, uint16_t v) {
    pmdb2_put16(cpu, (uint16_t)(cpu->di + field), v);
}

// The shared body of the command dispatchers, BX = the command table: runs
// command AL. pmdb2_dispatch_ended is set to 1 when the command's table slot
// lies past the table and names no routine: the part then ends as at an end
// byte without loop address (SI back on the command byte, +32h = 3), and the
// part loop that called the dispatcher goes on to its per-tick work. Only a
// loop that does so sets pmdb2_dispatch_from_loop before its call (the body
// clears it); for any other caller, which would read the command byte again,
// such a slot's word is called as it stands.
extern uint8_t pmdb2_dispatch_ended, pmdb2_dispatch_from_loop;

// What the driver has logged once: the loop counter over the driver, the
// rhythm level past the six drums, the voices not found (a bit each), the
// parts at the read bound (a bit each), the commands past a table (a bit
// each, per table).
struct Pmdb2OnceLogs {
    uint8_t counter, rhythm;
    uint8_t voices[32];
    uint16_t read_bounds;
    uint8_t past_table[4][32];
};
extern Pmdb2OnceLogs pmdb2_once_logs;
// Forgets them, as a new process has them.
void pmdb2_once_logs_reset();
void pmdb2_dispatch_body(CpuState* cpu);
// A near call of a dispatcher from a part loop (pmdb2_dispatch_from_loop
// set first); nonzero when the callee returned elsewhere.
int pmdb2_loop_dispatch(CpuState* cpu, TranslatedFn fn, uint16_t return_ip);

// Command and end bytes one part may read in one tick without an event
// before it is ended (logged once per record by pmdb2_log_read_bound).
enum { PMD_READ_BOUND = 65536 };
void pmdb2_log_read_bound(CpuState* cpu);
// The end of a part at a byte it cannot go on from: SI back on the byte,
// +32h := 3.
void pmdb2_end_part_here(CpuState* cpu);
// The tail of a part's turn: word +00h := SI; 3148h := 3148h AND +32h;
// (313Dh := 0 when masked); 313Eh := 0; RET.
void pmdb2_part_tail(CpuState* cpu, int masked);
// A masked part's turn that only counts: 3148h := 3148h AND +32h; RET.
void pmdb2_counted_return(CpuState* cpu);

// The read loop of a sounding part, from the AND of its event (+1Ch bit 3
// cleared), from its LODSB or from the JMP back behind the dispatcher's
// call: command bytes through the dispatcher, an end byte to the loop
// address. Returns what the loop goes on with: a note (AL the byte), the
// per-tick work (the dispatcher or the read bound ended the part), an end
// byte without loop address, or nothing (the dispatcher returned elsewhere:
// the loop returns at once). The loops count the dispatcher's CALL and the
// JMP after it each apart, or both before the call (the ADPCM loop).
struct PartReadLoop {
    TranslatedFn dispatch;
    uint16_t ret_dispatch;  // also the JMP's polling key
    uint16_t loop_jump;     // polling key of the JMP to the loop address
    uint8_t call_cycles, jump_cycles;
};
enum { PMDB2_READ_AT_EVENT, PMDB2_READ_AT_READ, PMDB2_READ_AT_JUMP };
enum { PMDB2_READ_NOTE, PMDB2_READ_TICK, PMDB2_READ_END, PMDB2_READ_RETURNED };
int pmdb2_read_events(CpuState* cpu, const PartReadLoop* l, int start, int* reads);

// The note pair of a portamento command: nonzero when both notes are read
// (note 1's pitch word pushed, note 2's in +06h); zero when the part is
// masked (the turn has ended) or a callee returned elsewhere.
struct PortaNotes {
    TranslatedFn note_start, note_pitch;
    uint16_t mute_jump;  // polling key of the mute test's jump, 0 none
    uint16_t ret_start, ret_transpose1, ret_pitch1, ret_transpose2, ret_pitch2;
    // Note 1's pitch word pushed through AX (MOV AX,[DI+6]; PUSH AX), not by
    // PUSH WORD [DI+6].
    uint8_t push_through_ax;
    // The mute test's jump out of range: JZ over a near JMP to 1210h.
    uint8_t mute_jump_near;
};
int pmdb2_porta_notes(CpuState* cpu, const PortaNotes* p);
// MOV AX,[DI+6]; POP BX; MOV [DI+6],BX; SUB AX,BX: note 1's pitch stays,
// AX = the difference to note 2's.
void pmdb2_porta_difference(CpuState* cpu);
// BL := the length byte; +04h := BL; CALL 0B88h; BH := 0; CWD; IDIV BX
// (a length 0 as 256). Nonzero when the call returned elsewhere.
int pmdb2_porta_divide(CpuState* cpu, uint16_t threshold_return);

// The LFO restart of the FM note start (from 1E6Bh on): +0Ah := 0, the
// start values copied, one step at once for a square without delay; RET.
// The LFO commands jump there.
void pmdb2_lfo_restart(CpuState* cpu);

// The FM note start from its LFO tests on (1E5Fh): the restart unless the
// part's LFO is off or runs on across notes; RET. The SSG note start jumps
// there.
void pmdb2_at_1e5f(CpuState* cpu);
