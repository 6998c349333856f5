// Test support for the main program "JO.EXE": a synthetic image of its code
// and data segments with what its routines read at their offsets, the MZ
// file and descriptor twin of that image, a fixture that places the program
// as it stands once started (regions reserved, CS = L, DS = ES = L + 06E7h,
// SS:SP = L + 5B19h:03FEh) or runs it whole through the DOS loader, a
// recorder of the calls that reach routines without translation (noted with
// their registers and answered as the test sets), and fake sound drivers on
// INT 60h, 63h and 64h in separate segments (the program asks the music
// driver only when the INT 60h and INT 63h vectors lie in different
// segments).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_sound.h"

// ---------------------------------------------------------------------------
// The synthetic image.

// File offset of a data-segment offset (the data segment is L + 06E7h).
static inline uint32_t kt_jo_ds(uint16_t off) { return 0x6E70u + off; }

// The image: the program's code and data segments (L to L + 1119h), first
// 32 bytes of its own, a RET at every entry offset without translation (so
// that their code, if interpreted, returns), jo_frame_vsyncs = 1 and the
// other variables 0.
KtImage kt_jo_image();
void kt_jo_put8(KtImage& image, uint32_t file_offset, uint8_t v);
void kt_jo_put16(KtImage& image, uint32_t file_offset, uint16_t v);
// The MZ file "JO.EXE" of the image: entry 0000h, memory up to L + 7805h.
KtBytes kt_jo_exe(const KtImage& image);

// ---------------------------------------------------------------------------
// Recorder of calls into entries without translation (and any other code
// that rt_untranslated hands on), installed through
// rt_dispatch_set_interpreter.

struct KtJoCall {
    uint16_t off;       // the address reached
    CpuState regs;      // the registers there
    uint16_t ret;       // the word on top of the stack (a near call's return offset)
    const char* module; // the program it belongs to ("JO.EXE" ...; "" for none)
};
extern std::vector<KtJoCall> kt_jo_calls;
// The offsets reached, in order.
std::vector<uint16_t> kt_jo_call_offsets();
// What an address answers: the default is a near return (RET).
void kt_jo_answer(uint16_t off, std::function<void(CpuState*)> fn);
// A near return: RET.
void kt_jo_return(CpuState* cpu);
// The n-th reach of `off` (counted from 1) ends the run that kt_jo_run
// started (by longjmp; no object with a destructor may be alive in the
// frames between).
void kt_jo_stop_at(uint16_t off, int n = 1);
// Forgets calls, answers and the stop.
void kt_jo_recorder_reset();
void kt_jo_recorder_install();
void kt_jo_recorder_remove();

// ---------------------------------------------------------------------------
// Fixture.

class KtJoTest : public KtProgramTest {
  protected:
    KtImage image = kt_jo_image();
    const ModuleDescriptor* twin = nullptr;
    uint16_t L = 0;    // the load segment of the placed image
    uint16_t psp = 0;  // its PSP

    void SetUp() override;
    void TearDown() override;

    // Twin of the real descriptor over the current image, in the module list.
    void make_twin();
    // Copies the image to L:0 (regions up to L + 7805h reserved below the
    // DOS arena, a PSP below it with `tail`), the twin registered for the
    // image's own size, CS = L, DS = ES = L + 06E7h, SS:SP = L + 5B19h:03FEh,
    // IF set, module and load_seg set.
    void place(const char* tail = "");
    // Near call of a routine with a check of the return.
    bool call(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // Runs fn through rt_call until it returns or the recorder's stop ends
    // it: true when stopped. Afterwards the call depth, the tail slot and
    // the base frame are back as before.
    bool run(TranslatedFn fn);
    // Writes the MZ file into the game folder as "JO.EXE".
    void put_jo();
    // A whole run of "JO.EXE" (put_jo) with `tail` through the DOS loader in
    // a child process, the save-state settings read afresh; `before` runs in
    // the child first. The child prints "run returned N" when the run
    // returns.
    KtChild run_jo(const char* tail, const std::function<void()>& before = {});
    // Moves emulated time on by `frames` frames through the scheduler.
    void run_frames(int frames);

    uint16_t data_seg() const { return (uint16_t)(L + 0x06E7); }
    uint8_t var8(uint16_t off) { return kt_peek8(*cpu, kt_lin(data_seg(), off)); }
    uint16_t var16(uint16_t off) { return kt_peek16(*cpu, kt_lin(data_seg(), off)); }
    void set8(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(data_seg(), off), v); }
    void set16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(data_seg(), off), v); }
    uint16_t cs16(uint16_t off) { return kt_peek16(*cpu, kt_lin(L, off)); }
    void set_cs16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(L, off), v); }
};

// The frame period in cycles at the fixture's rate.
uint64_t kt_jo_frame_cycles();
