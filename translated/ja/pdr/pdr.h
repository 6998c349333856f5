// The PCM driver "PDR.COM": a resident COM program on INT 63h that takes over
// the system timer (IRQ 0, vector 08h) and plays 4-bit samples by writing
// levels to the OPNA's SSG channel C volume register. One segment for code
// and data. One native function per entry offset.
#pragma once
#include "runtime/core/insn.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/pdr/pdr_entries.h"

RT_DECLARE_ENTRIES(PDR_ENTRIES, pdr)
RT_DECLARE_PROGRAM_HELPERS(pdr)

enum { PDR_ENTRY_COUNT = RT_ENTRY_COUNT(PDR_ENTRIES) };

// What the driver logs only the first time it happens: a delay calibration
// without a timer tick, a part-table answer refused at the end of a linked
// sound.
struct PdrOnceLogs {
    bool no_tick, refusal;
};
extern PdrOnceLogs pdr_once_logs;
// Forgets them, as a new process has them.
void pdr_once_logs_reset();

// Offsets of the image.
enum : uint16_t {
    PDR_INT63_HANDLER = 0x0103,   // short jump over the header
    PDR_SIGNATURE = 0x0105,       // "PDR"
    PDR_OLD_INT08 = 0x0108,       // dword: vector 08h before the install
    PDR_OLD_INT63 = 0x010C,       // dword: vector 63h before the install
    PDR_OLD_IRQ0_MASK = 0x0110,   // bit 0 of port 02h at the install
    PDR_LEVEL_TABLE = 0x04A7,     // 256 levels by mixed sample index
    PDR_OPNA_PORT = 0x05A7,       // word: status and address port
    PDR_TIMER_BASE = 0x05A9,      // word: dividend of the timer count
    PDR_S1_OFFSET = 0x05AB,       // stream 1: offset, segment, count, attenuation
    PDR_S1_SEGMENT = 0x05AD,
    PDR_S1_COUNT = 0x05AF,
    PDR_S1_ATTEN = 0x05B1,
    PDR_S2_OFFSET = 0x05B2,       // stream 2, the same fields
    PDR_S2_SEGMENT = 0x05B4,
    PDR_S2_COUNT = 0x05B6,
    PDR_S2_ATTEN = 0x05B8,
    PDR_RATE_DIVISOR = 0x05B9,    // byte: AL of the last start, 0 taken as 1
    PDR_STATUS = 0x05BA,          // byte: 1 playing
    PDR_NIBBLE_PHASE = 0x05BB,    // byte: toggled by each tick
    PDR_LOW_ONLY = 0x05BC,        // byte: slow machine, low nibbles at half rate
    PDR_LINKED = 0x05BD,          // byte: the music parts are given back at the end
    PDR_IRQ_NO_STI = 0x05BE,      // byte: 1 = the tick handler keeps IF clear
    PDR_RESTART_MODE = 0x05BF,    // byte: 1 = a start replaces the sound
    PDR_IN_IRQ = 0x05C0,          // byte: the tick handler is at work
    PDR_LAST_LEVEL = 0x05C1,      // byte: last value of register 0Ah
    PDR_WRITE_DELAY = 0x05C2,     // word: delay loop passes (0 = 65536)
    PDR_CALIBRATION_TICKS = 0x05C4,  // word: ticks of the last calibration
};
