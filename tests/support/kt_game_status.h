// The main program's counters and its status line in a whole run of either
// build: a probe's lines of the counters frame by frame and of the status
// line on the page shown, the stages' order from the counters, and the
// status line's cells against a model of the run's scripted events.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/kt_game.h"

struct CpuState;

// For a whole run's scheduler probe (call it from the probe): while build
// b's main program is loaded, once a frame, one line "counters F stage
// cleared health lives score score-high gauge energy weapon k0 k1 k2 k3" of
// its data; and whenever the status line of the page shown (lines 192-199)
// holds other cells than it held at the last line printed, one line "hud F"
// with the status-line sheet's cell in each of its 40 two-byte columns (-1:
// none of the sheet's cells).
void kt_game_report_counters(CpuState* cpu, KtGameBuild b);

// For a whole run's probe (call it from the probe): at the first probe of
// each frame of `frames`, the picture the CPU renderer makes of the page
// shown into the run's KESTO_DUMP_DIR, as its dumps are written
// (kt_game_frame_pixels reads it); for frames that the run's one
// KESTO_DUMP_EVERY does not reach. Nothing when the run dumps no frames.
void kt_game_dump_frames(const std::vector<int>& frames);

// For a whole run's probe: a line "TAG P HEX" of each page P, the bytes of
// `bytes` byte columns from x of `lines` lines from y, plane after plane,
// line after line, in hexadecimal.
void kt_game_print_vram_block(const char* tag, int x, int y, int lines, int bytes);

// The "counters" lines of a run's output.
struct KtGameCounters {
    int frame = 0;
    unsigned stage = 0, cleared = 0, health = 0, lives = 0, score = 0, score_high = 0, gauge = 0, energy = 0,
             weapon = 0;
    unsigned keys[4] = {0, 0, 0, 0};
};
std::vector<KtGameCounters> kt_game_counters(const std::string& out);

// The "hud" lines of a run's output.
enum { KT_GAME_HUD_COLUMNS = 40 };
struct KtGameStatusLine {
    int frame = 0;
    int cells[KT_GAME_HUD_COLUMNS] = {};
};
std::vector<KtGameStatusLine> kt_game_status_lines(const std::string& out);

// A run from the title's new game (chosen before frame 600) through the ten
// stages in order, from the counters frame by frame: stage n (jo_stage
// n - 1) runs uncleared until its closing clears it (the stage-cleared
// byte), and only then does stage n + 1 begin; the tenth stage's clear
// leads to the title (jo_stage 0 again, uncleared). Each stage begins with
// full health and the stage's full time, from the third on with god mode's
// nine lives; the score never falls.
void kt_game_expect_stage_order(const std::vector<KtGameCounters>& c);

// The events of a run that the status-line model follows: a new game
// (two lives in stock, full health, ten energy points, no weapon, no key,
// score 0, the full time), one life lost in the first stage (the marked
// walker's contact takes the whole health), god mode switched on by its
// key at `god_frame` (its nine lives, full health and full time at every
// frame end while the stage is not cleared); no weapon fired, no key taken
// and no point scored but by each stage's tally, which turns the time left
// at the clear (the stage's own, read from the counters at the clear; in
// steps of 112 frames after the low four bits are dropped) and each energy
// point (10) into score, grants a life at each new thousand and fills the
// health.
struct KtGameScript {
    int god_frame = 0;
};

// The status line at every stage boundary of a run (the stages the
// counters show begun), against the model: at the start of stage n the
// first status line on the page shown from the advance on (the new game
// for the first) that shows the stage's full time, and at its end the
// frame of the tally's last step, the first status line after the clear
// that shows the last energy point spent (each step draws its frame before
// it adds its points). Its fields: the stock's two digits at byte column
// 2, six health cells from 8 (a full one, sprite 47, for each point, then
// empty ones, 48), the weapon's icon at 22 (54 + the weapon), the energy's
// two digits at 24, the time's three digits at 32 (the frames left / 16 +
// 1, or 0), the four keys' digits at 42, 46, 50 and 54, the score's
// ten-thousands digit at 66 and its four digits at 68; a field another
// picture covers (a story overlay draws after the status line) is left
// out, but four fields at least are compared. A failure names the field.
// Returns the number of status lines compared.
int kt_game_expect_status_lines(const std::vector<KtGameCounters>& c, const std::vector<KtGameStatusLine>& hud,
                                const KtGameScript& script);

// The stage song at the start of every stage the counters show begun
// (kt_game_expect_song_start): its notes from their start, after the
// advance to the stage (for the first stage, after the run's start) and
// before the stage's clear, for the stage title starts the song anew.
// Returns the number of stages checked.
int kt_game_expect_stage_songs(const std::vector<KtGameCounters>& c, const std::string& out);

// A whole run from the new game to the title after the tenth stage, from
// its output: the stages in their order (kt_game_expect_stage_order), the
// status line at the start and the end of each of the ten stages
// (kt_game_expect_status_lines) and the stage song at each start
// (kt_game_expect_stage_songs).
void kt_game_expect_start_to_end(const std::string& out, const KtGameScript& script);

// The files a whole run from the new game to the title after the tenth
// stage opens after the title's, in their order: stage n's story overlay,
// the map its record names in build b, the stage overlay, then at its
// clear the tally's effects and the picture after the stage
// (kt_game_picture); after the first stage's picture scene 4 with its
// picture, after the tenth's scene 6 with its picture and the title again.
std::vector<std::string> kt_game_start_to_end_files(KtGameBuild b);

// The files of kt_game_start_to_end_files opened in their order in a run's
// log, after the title's picture; up to the first named `last` where it is
// given (empty: all). A failure names the file not opened.
void kt_game_expect_start_to_end_files(const KtGameRun& r, KtGameBuild b, const std::string& last = "");

// A deliberate break: `checks` run with their failures caught; they fail,
// and one of the failures names `what`.
void kt_game_expect_failure_naming(const std::function<void()>& checks, const std::string& what);
