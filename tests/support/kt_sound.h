// Interrupt fakes and the fake resident sound drivers that every test uses:
// test handlers on any vector (they can pass a call on to the system), and
// on INT 60h, 63h and 64h the music, PCM and effect drivers, answering as
// the real drivers do, every call recorded with its registers.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"

struct KtIntCall {
    uint8_t vector;
    uint16_t ax, bx, cx, dx, ds, es;
    uint16_t caller_cs;
};

// A test handler: gets the caller's registers, returns results in them; the
// flags it leaves (CF, ZF ...) reach the caller, IF and DF come back from
// the interrupted code.
typedef void (*KtIntFn)(CpuState* cpu);
// Points `vector` at fn (at most 8 vectors). The handlers' code segment is
// taken from the top of the DOS arena at the first hook.
void kt_int_hook(CpuState* cpu, uint8_t vector, KtIntFn fn);
// The same, with the vector pointing into a segment of its own: hook n of
// the fake segment S is reached as (S + n):0100h, the same bytes, so that no
// two vectors hooked this way share a segment value.
void kt_int_hook_apart(CpuState* cpu, uint8_t vector, KtIntFn fn);
// From inside a handler: the service that the system itself gives for the
// vector (DOS, BIOS), as if the vector were not hooked.
void kt_int_pass(CpuState* cpu, uint8_t vector);
// Every call of a hooked vector, in order.
extern std::vector<KtIntCall> kt_int_calls;
// Whether calls are noted: those of hooked vectors here, and those that
// reach kt_jo's recorder in kt_jo_calls (and counted for its stop). On after
// kt_int_reset; a run that reads neither (a fuzz target's) turns it off.
extern bool kt_calls_noted;
std::vector<KtIntCall> kt_int_calls_of(uint8_t vector);
// "60:09 60:16 63:00" style list of vector:AH.
std::string kt_int_trace(const std::vector<KtIntCall>& calls);
// Forgets every hook and call and the sound drivers' settings (kt_sound).
void kt_int_reset();

// The fake sound drivers' settings and what they saw.
struct KtSound {
    // INT 60h (music).
    uint8_t status = 1;             // AL of AH=09h: 01h a board, FFh none
    uint16_t song_seg = 0, song_off = 0;  // AH=06h: the song buffer in DS:DX
    std::vector<uint8_t> joystick;  // answers of AH=16h in turn; the last repeats; none: FFh
    size_t joystick_index = 0;
    std::function<void(CpuState*)> on_joystick;  // runs before each AH=16h answer
    int fade_queries = 0;           // AH=08h answers 00h this many times, then AL as given
    size_t song_length = 0;         // AH=00h (start) notes this many bytes of the song buffer
    std::vector<uint8_t> song_at_start;
    std::vector<uint8_t> scribble;  // vectors that AH=00h sets to 0000:0000
    // INT 64h (effects): AH=04h enables interrupts and answers the effect
    // buffer in DS:DX and its size in CX.
    uint16_t effect_seg = 0, effect_off = 0, effect_cx = 0x1000;
    // AH=0Ah answers AL = song_state when it is 0-255 (-1: AL unchanged).
    int song_state = -1;
    // AH=02h of INT 63h (PCM) and of INT 64h (effects): AL = the status
    // (0: nothing plays); INT 63h answers nothing else.
    uint8_t pcm_status = 0, effect_status = 0;
};
extern KtSound kt_sound;
// Hooks INT 60h, 63h and 64h; buffers not set yet get 64 KB each from the
// top of the DOS arena (at offset 0).
void kt_sound_install(CpuState* cpu);
// The same drivers, each vector in a segment of its own (kt_int_hook_apart),
// as separately loaded resident drivers lie.
void kt_sound_install_apart(CpuState* cpu);
