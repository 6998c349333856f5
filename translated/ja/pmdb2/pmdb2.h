// The music driver "PMDB2.COM": a resident COM program on INT 60h and the
// sound board's interrupt that plays songs of eleven parts on the OPNA. One
// segment for code and data; CS = DS = ES at every resident entry unless a
// routine says otherwise. One native function per entry offset.
#pragma once
#include "runtime/core/entries.h"
#include "runtime/core/insn.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/pmdb2/pmdb2_entries.h"

RT_DECLARE_PROGRAM_HELPERS(pmdb2)

// After STI and POPF: the scheduler, when IF is set and an interrupt waits.
static inline void pmdb2_sti_poll(CpuState* cpu) { pmdb2_after_sti(cpu); }

// Bytes and words of the driver's own segment (DS = CS in the resident code).
static inline uint8_t pmdb2_var8(CpuState* cpu, uint16_t off) { return pmdb2_read8(cpu, cpu->ds, off); }
static inline uint16_t pmdb2_var16(CpuState* cpu, uint16_t off) { return pmdb2_read16(cpu, cpu->ds, off); }
static inline void pmdb2_put8(CpuState* cpu, uint16_t off, uint8_t v) { pmdb2_write8(cpu, cpu->ds, off, v); }
static inline void pmdb2_put16(CpuState* cpu, uint16_t off, uint16_t v) { pmdb2_write16(cpu, cpu->ds, off, v); }

// ---------------------------------------------------------------------------
// Entries and role names.

// The role names are the driver's interface names: pmd_<role>.
#define PMDB2_DECLARE(p, seg, off, name, role, hash, len) \
    void p##_##name(CpuState* cpu);                       \
    RT_ENTRY_IF_ROLE(role)(constexpr TranslatedFn pmd_##role = p##_##name;)
PMDB2_ENTRIES(PMDB2_DECLARE, pmdb2)
#undef PMDB2_DECLARE

// ---------------------------------------------------------------------------
// Offsets of the image: resident header, tables and work variables.

enum : uint16_t {
    // Resident header.
    PMD_INSTALL_JUMP = 0x0100,      // near jump to the install
    PMD_INT60_HANDLER = 0x0103,     // short jump to 0114h; INT 60h points here
    PMD_SIGNATURE = 0x0105,         // "PMD"
    PMD_OLD_INT60 = 0x0108,         // dword: previous INT 60h vector
    PMD_OLD_BOARD_VECTOR = 0x010C,  // dword: previous board-interrupt vector
    PMD_CHAIN_FLAG = 0x0110,        // 0: pass each board interrupt on to 010Ch
    PMD_BOARD_VECTOR = 0x0111,      // word: vector number x 4 of the board
    PMD_BOARD_IRQ = 0x0113,         // the board's IRQ number, 0-15

    // Tables of the image.
    PMD_ADPCM_COMMAND_TABLE = 0x0250,
    PMD_OWN_EFFECT_STATE = 0x073A,  // own SSG effect: playing number, 0 = none
    PMD_OWN_EFFECT_FLAGS = 0x073B,  // own SSG effect: bit 7 = stopped
    PMD_FM_COMMAND_TABLE = 0x0DBE,
    PMD_RHYTHM_COMMAND_TABLE = 0x0E36,
    PMD_SSG_COMMAND_TABLE = 0x0EAE,
    PMD_SILENCE_LIST = 0x20F1,            // 12 operator offsets, FFh
    PMD_SILENCE_LIST_FM_EFFECT = 0x20FE,  // 8 operator offsets, FFh
    PMD_SERVICE_CHECK_TABLE = 0x2258,     // `pmd_service_check_table`, 31 bytes
    PMD_BOARD_SERVICE_TABLE = 0x2277,     // `pmd_board_service_table`, 31 words
    PMD_PART_MASK_TABLE = 0x26B8,         // `pmd_part_mask_table`, 16 rows of 3
    PMD_SERVICE_TABLE = 0x2748,           // `pmd_service_table`, 31 words
    PMD_OUTPUT_TABLES = 0x2AD5,           // tables of the output routines (2AD5h-30FFh)
    PMD_RHYTHM_TABLE = 0x3164,            // 11 rows of 3 bytes
    PMD_ADPCM_TABLE_WORD = 0x35D2,        // the word before the instrument table
    PMD_ADPCM_INSTRUMENT_TABLE = 0x35D4,  // `pmd_adpcm_instrument_table`, 256 x 4
    PMD_IRQ_STACK = 0x39D4,               // stack of the board handler
    PMD_IRQ_STACK_TOP = 0x3B54,
    PMD_DATA_AREAS = 0x3B56,  // music, voice and effect areas from here
    PMD_SONG_BASE_AT_INSTALL = 0x3B57,

    // INT 60h frame.
    PMD_CALLER_DS = 0x3136,
    PMD_CALLER_DX = 0x3138,
    PMD_CALLER_AH = 0x313A,
    PMD_CALLER_AL = 0x313B,
    PMD_INT60_NESTING = 0x31DC,
    PMD_INT60_RESULT = 0x31DD,   // 00h ran, FFh refused or out of range
    PMD_BOARD_FOUND = 0x31A3,
    PMD_KEEP_CLI = 0x31B9,       // 1: the handlers never enable interrupts
    PMD_IN_TEMPO_TICK = 0x31DA,  // 1 while the timer-B path runs
    PMD_IN_MUSIC_TICK = 0x31DB,  // 1 while the timer-A path runs

    // Board interrupt and timers.
    PMD_EOI_PORT = 0x3157,       // word: 0000h master, 0008h slave
    PMD_EOI_SPECIFIC = 0x3159,   // 60h + line
    PMD_MASK_PORT = 0x315A,      // word: 0002h or 000Ah
    PMD_MASK_BIT = 0x315C,
    PMD_MASK_BIT_INVERTED = 0x315D,
    PMD_SAVED_SS = 0x315E,
    PMD_SAVED_SP = 0x3160,
    PMD_CH3_MODE = 0x314A,       // bits 0-1 go to bits 6-7 of register 27h
    PMD_TIMER_B = 0x31AD,        // tempo, default C8h
    PMD_TIMER_B_FAST = 0x31EE,   // tempo while the fast-forward keys are held
    PMD_TIMER_B_WRITTEN = 0x31F0,
    PMD_TICK_COUNT = 0x31B3,     // timer-A ticks, wrapping
    PMD_STEP_TICK = 0x3154,      // copy of 31B3h at every music step
    PMD_BAR = 0x31B0,
    PMD_BAR_LENGTH = 0x31B1,     // music steps per bar, default 60h
    PMD_BAR_STEP = 0x31B2,
    PMD_REQUESTS = 0x3155,       // bit 0 start, bit 1 stop at the next timer-B step
    PMD_KEY_CHECKS = 0x31A4,     // 1: stop and fast-forward keys are read
    PMD_STOP_KEYS = 0x31DF,      // key mask in 0000:0538h
    PMD_FAST_KEYS = 0x31E0,      // key mask in 0000:0538h
    PMD_STEP_HOOK = 0x3194,      // dword
    PMD_TICK_HOOK = 0x3198,      // dword
    PMD_HOOK_BITS = 0x31E1,      // bit 7 step hook set, bit 6 tick hook set

    // OPNA access.
    PMD_PORT_ADDRESS1 = 0x318C,
    PMD_PORT_DATA1 = 0x318E,
    PMD_PORT_ADDRESS2 = 0x3190,
    PMD_PORT_DATA2 = 0x3192,
    PMD_PORT_ADDRESS = 0x3132,   // current bank
    PMD_PORT_DATA = 0x3134,
    PMD_BANK = 0x3141,           // 0 first, 1 second
    PMD_CHANNEL = 0x313C,        // channel 1-3 within the bank
    PMD_WRITE_DELAY = 0x31EA,    // LOOP passes after every address write
    PMD_DELAY_TICKS = 0x31EC,

    // Song and play state.
    PMD_MUSIC_AREA = 0x3186,     // `pmd_music_area`: song base
    PMD_VOICE_AREA = 0x3188,     // `pmd_voice_area`
    PMD_EFFECT_AREA = 0x318A,    // `pmd_effect_area`
    PMD_PLAYING = 0x31D6,
    PMD_PAUSED = 0x31D7,
    PMD_LOOP_COUNT = 0x31AC,     // FFh: ended or stopped
    PMD_STATUS = 0x31AB,
    PMD_FM_ONLY = 0x31AA,
    PMD_HAS_INSTRUMENTS = 0x31A9,
    PMD_INSTRUMENTS = 0x319C,
    PMD_RHYTHM_PATTERNS = 0x319E,
    PMD_RHYTHM_POINTER = 0x31A0,
    PMD_EMPTY_PATTERN = 0x3140,
    PMD_LOOP_ACCUMULATOR = 0x3148,
    PMD_SONG_313F = 0x313F,
    PMD_FADE_SPEED = 0x31AE,     // signed
    PMD_FADE_LEVEL = 0x31AF,     // 0 full volume, FFh silent
    PMD_FADE_STOPS = 0x31D8,
    PMD_TIE = 0x313D,
    PMD_ONE_NOTE_VOLUME = 0x313E,
    PMD_KEY_SLOTS = 0x3142,      // 6 bytes
    PMD_CH3_DETUNED = 0x3156,
    PMD_SLOT_DETUNES = 0x31E2,   // 4 signed words
    PMD_CH3_ALGORITHM = 0x3162,
    PMD_CH3_KEEP_B2 = 0x3163,
    PMD_EFFECT_INSTRUMENTS = 0x314C,
    PMD_FM_VOLUME_DOWN = 0x31A5,
    PMD_SSG_VOLUME_DOWN = 0x31A6,
    PMD_ADPCM_VOLUME_DOWN = 0x31A7,
    PMD_RHYTHM_VOLUME_DOWN = 0x31A8,
    PMD_NOISE_WANTED = 0x31B5,
    PMD_NOISE_WRITTEN = 0x31B6,
    PMD_RHYTHM_KEY_MASK = 0x31A2,
    PMD_RHYTHM_LEVELS = 0x31C8,  // + drum number 1-6
    PMD_RHYTHM_TOTAL = 0x31CF,
    PMD_DRUM_MASK = 0x31D0,
    PMD_RHYTHM_SECTION = 0x31D9,
    PMD_ADPCM_STATE = 0x31DE,    // 1: no usable ADPCM memory

    // Effects.
    PMD_EFFECT_DRIVER = 0x3149,  // effects go to INT 64h
    PMD_EFFECTS_OFF = 0x31B4,
    PMD_FM_EFFECT = 0x31B7,      // FFh none
    PMD_FM_EFFECT_ON = 0x31B8,   // 1 while the FM effect plays on FM channel 6
    PMD_ADPCM_EFFECT_ON = 0x31BA,
    PMD_ADPCM_EFFECT = 0x31BF,   // FFh none
    PMD_ADPCM_EFFECT_START = 0x31C0,
    PMD_ADPCM_EFFECT_END = 0x31C2,
    PMD_ADPCM_EFFECT_RATE = 0x31C4,
    PMD_ADPCM_EFFECT_SIDES = 0x31C6,
    PMD_ADPCM_EFFECT_LEVEL = 0x31C7,
    PMD_ADPCM_REPEAT_START = 0x314E,
    PMD_ADPCM_REPEAT_STOP = 0x3150,
    PMD_ADPCM_RELEASE = 0x3152,
    PMD_ADPCM_PART_START = 0x31BB,
    PMD_ADPCM_PART_STOP = 0x31BD,

    // Part records: record n at 3212h + 40h x n.
    PMD_PART_TABLE = 0x31F4,     // `pmd_part_table`: 11 words
    PMD_PART_RECORDS = 0x3212,
    PMD_PART_RECORD_SIZE = 0x40,
    PMD_PART_RECORDS_END = 0x3592,  // records 0-13 end here
    PMD_FM_EFFECT_RECORD = 0x3592,  // record 14
    PMD_REC_FM1 = 0x3212, PMD_REC_FM2 = 0x3252, PMD_REC_FM3 = 0x3292,
    PMD_REC_FM4 = 0x32D2, PMD_REC_FM5 = 0x3312, PMD_REC_FM6 = 0x3352,
    PMD_REC_SSG1 = 0x3392, PMD_REC_SSG2 = 0x33D2, PMD_REC_SSG3 = 0x3412,
    PMD_REC_ADPCM = 0x3452, PMD_REC_RHYTHM = 0x3492,
    PMD_REC_FM3_EXTRA1 = 0x34D2, PMD_REC_FM3_EXTRA2 = 0x3512, PMD_REC_FM3_EXTRA3 = 0x3552,
};

// Fields of a part record.
enum : uint16_t {
    PMD_PART_POINTER = 0x00,   // word: sequence pointer, 0 = inactive
    PMD_PART_LOOP = 0x02,      // word: loop address
    PMD_PART_LENGTH = 0x04,    // ticks left of the current event
    PMD_PART_VOLUME = 0x12,
    PMD_PART_ENVELOPE = 0x21,  // SSG envelope state
    PMD_PART_SIDES = 0x2F,     // FM: copy of B4h-B6h; ADPCM: register 01h
    PMD_PART_MIX = 0x30,       // SSG tone and noise enables
    PMD_PART_VOICE = 0x31,
    PMD_PART_LOOP_STATE = 0x32,  // 0 not ended, 1 looped, 3 ended
    PMD_PART_SLOTS = 0x38,
    PMD_PART_SLOT_MASK = 0x39,
    PMD_PART_MUTE = 0x3B,
    PMD_PART_KEY_STATE = 0x3C,
};

// The board handler's far hooks return here (offsets in the driver).
enum : uint16_t { PMD_STEP_HOOK_RETURN = 0x2A0F, PMD_TICK_HOOK_RETURN = 0x2A81 };
