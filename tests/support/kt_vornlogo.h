// Test support for the logo program "VORNLOGO.EXE": a synthetic program
// file (the code bytes that are known at its entries, the run-time's vector
// table, message pieces and standard-file name, and data tables with
// distinct tile bytes, palettes, a ramp wave table and a patterned picture),
// the shared fake sound drivers set up for it, and a
// fixture that runs the program through the real DOS loader and machine.
// A test can replace entries of the program's table (probes that observe a
// run, or a scenario in place of the main routine).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_program.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/vornlogo/vornlogo.h"

// The synthetic data, as the image holds it.
struct KtLogoData {
    uint8_t tiles[16][4];  // tile byte of plane p for colour c
    uint8_t palette_a[48], palette_b[48], palette_c[48];
    uint8_t wave[256];
    uint8_t picture[4000];
    uint8_t song[VORNLOGO_SONG_BYTES];
    uint8_t effects[VORNLOGO_EFFECT_BYTES];
    uint8_t vectors[VORNLOGO_VECTOR_COUNT];  // the run-time's vector table
    uint16_t heap_paragraphs;                // word at 3DFEh
};
const KtLogoData& kt_logo_data();

// The message pieces at CS:0201h, 0210h and 0215h.
extern const char* const KT_LOGO_MESSAGE_1;
extern const char* const KT_LOGO_MESSAGE_2;
extern const char* const KT_LOGO_MESSAGE_3;

// The nasm listing of the program's code at its offsets (the first 32 bytes
// give the signature, the bytes at the entries the stated hashes): the
// segment words as the file stores them, or (_at) as a load at segment L
// relocates them.
std::string kt_logo_listing();
std::string kt_logo_listing_at(uint16_t L);
// The load image (program offset 0 = first byte after the MZ header): the
// listing's bytes, then the data.
KtImage kt_logo_image();
// The EXE file around it: CS:IP 0000:03A5h, SS:SP 0C8Ah:4000h, no
// relocations, enough memory for the data segment's areas and the stack.
KtBytes kt_logo_exe(const KtImage& image);
enum : uint16_t { KT_LOGO_STACK_SEG = 0x0C8A, KT_LOGO_STACK_SP = 0x4000 };

// The shared fake sound drivers (kt_sound.h) as the logo meets them: the
// song buffer at S + 320h:0010h and the effect buffer at S + 20h:0400h
// (CX 1234h), S the first of 380h paragraphs taken from the top of the
// arena, both filled with `guard`; the music start notes the song's bytes.
void kt_logo_install_drivers(CpuState* cpu, uint8_t guard = 0xEE);

// An entry table of the program with some functions replaced.
struct KtLogoEntries {
    ModuleEntry rows[VORNLOGO_ENTRY_COUNT + 1];
    void replace(uint16_t seg, uint16_t off, TranslatedFn fn);
};
KtLogoEntries kt_logo_entries();

// The load segment of the program in the fixture's arena (environment at
// 0863h, PSP at 0873h).
enum : uint16_t { KT_LOGO_LOAD_SEG = 0x0883 };

class KtLogoTest : public KtProgramTest {
  protected:
    KtImage image;
    KtLogoEntries entries;

    void SetUp() override;
    void TearDown() override;
    // VORNLOGO.EXE into the game folder, and the twin of the descriptor with
    // the fixture's entry table.
    void install();
    // Runs it through dos_run_file: the exit code (or -1, -2 as the loader).
    int32_t run();
    // Installs and runs in a child process (for fatal paths and console
    // output); the child prints "run returned N".
    KtChild run_child();

  public:
    // For single routines, without a DOS run: installs, places the image at
    // KT_LOGO_LOAD_SEG with a PSP below it (word 0002h = A000h), registers
    // the twin as loaded there and sets CS = L, DS = the data segment, ES =
    // the PSP, SS:SP = the stack of the EXE header, module and load_seg.
    void load_in_place();
    // Far call of fn in segment L + rel_seg from L:return_ip (the routine
    // pops its own arguments); true when it came back there.
    bool far_call(uint16_t rel_seg, TranslatedFn fn, uint16_t return_ip = 0x4321);
    // Near call of fn with CS = L + rel_seg; true when it came back.
    bool near_call(uint16_t rel_seg, TranslatedFn fn, uint16_t return_ip = 0x4321);
    uint16_t data_seg() const { return KT_LOGO_LOAD_SEG + VORNLOGO_DATA_SEG; }
    const ModuleDescriptor* twin = nullptr;
};

// The main routine replaced by a scenario: it runs instead of 0000:03A5h,
// inside the DOS run, with the registers as the loader set them.
typedef void (*KtLogoScenario)(CpuState* cpu);
void kt_logo_set_scenario(KtLogoEntries* entries, KtLogoScenario scenario);

// The standard error message for exit code `code` at seg:off.
std::string kt_logo_message(int code, uint16_t seg, uint16_t off);
