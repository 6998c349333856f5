// Test support for runs of the start-up programs with the three translated
// sound drivers: the drivers' install images with what the runs' songs need,
// the songs (the logo's, and the opening's two in the byte code of the music
// driver), and the opening with a scene table of its first music scene, its
// PCM scene (with a sample of alternating nibbles 0 and Fh) and its second
// music scene, with the files it loads.
#pragma once
#include <stdint.h>

#include <string>

#include "tests/support/kt_program.h"

// The notes of the songs: octave and semitone of the pitch table.
enum {
    KT_RUN_LOGO_OCTAVE = 1, KT_RUN_LOGO_SEMITONE = 0,                  // SSG A: 12 steps on, 12 off
    KT_RUN_OP_OCTAVE = 2, KT_RUN_SONG1_SEMITONE = 0, KT_RUN_SONG2_SEMITONE = 7,  // SSG A held
    KT_RUN_SSG_C_OCTAVE = 1, KT_RUN_SSG_C_SEMITONE = 4,                // SSG C: 6 on, 6 off
    KT_RUN_PCM_BYTES = 0x1F01,                                         // the opening's sample
};

// The SSG period of a note: the pitch table's word shifted right by the
// octave, plus the last bit shifted out; its tone is 124 800 Hz over it.
int kt_run_ssg_period(int octave, int semitone);
double kt_run_ssg_hz(int octave, int semitone);

// The logo's song: SSG A at full volume, a note of 12 steps and a rest of
// 12, for ever.
KtBytes kt_run_logo_song();
// An opening song: SSG A holding one note, SSG C short notes, and a bass
// drum every 8 steps.
KtBytes kt_run_opening_song(int semitone);

// The PCM driver with one-stream levels (nibble v gives level v).
KtImage kt_run_pdr_image();
// The effect driver with a buffer that holds the logo's effect data.
KtImage kt_run_pps_image();
// The music driver with the pitch table, the song and loop commands, the
// links for the PCM driver, and the services 04h and 0Dh.
KtImage kt_run_pmd_image();

// The opening into `dir` as OP.COM with the glyph, decoder, effect (records
// of offset 0: its drums' effects play nothing) and song files beside it,
// and a twin of `module` over it unless that is null; the image.
KtImage kt_run_put_opening(const std::string& dir, const ModuleDescriptor* module);

// The three drivers from their images into the game folder `dir`, each with a
// twin of its translation over it, then installed in that order (PDR.COM,
// PPSDRV.COM, PMDB2.COM) through dos_run_file.
void kt_run_install_drivers(CpuState* cpu, const std::string& dir);

// A song into the music driver's buffer (INT 60h AH=06h) and started (AH=00h).
void kt_run_start_song(CpuState* cpu, const KtBytes& song);
