// What the runtime asks of the game's own programs. That knowledge (which
// program is a story chapter, where the main program keeps the values the
// play aids touch and what they write there, its continue file, the music
// driver's name, the driver without the EGC) lives with the translation,
// which registers it here when the program starts; until then no program is
// a chapter, the play aids find no main program and there is no notice.
#pragma once
#include <stdint.h>

// The chapter of the program of that name (0 or more), or -1 when it is no
// story program (rt_story_chapter).
typedef int (*RtChapterOfFn)(const char* program_name);
extern RtChapterOfFn rt_chapter_of;

// The main program as the front end's play aids reach it.
struct PlayAidsProgram {
    const char* file_name;     // the game's file that holds the continue reference
    const char* const* names;  // the loaded programs that are it, null-ended
    uint16_t data_paragraphs;  // data segment minus load segment
    // Offsets in the data segment.
    uint16_t frame_vsyncs;     // word: vertical syncs per game frame, 0 to speed_max
    uint16_t health;           // byte
    uint16_t count_99;         // byte
    uint16_t gauge;            // word, at most 7999
    uint16_t stage_cleared;    // byte: 1 from a stage's clear to the next stage
    // The slowest game speed (frame_vsyncs' largest value) and what god mode
    // keeps in health, count_99 and gauge.
    uint16_t speed_max;
    uint8_t god_health;
    uint8_t god_count_99;
    uint16_t god_gauge;
    // The continue file: its name in the game and the save folder, its
    // record's size in bytes (at most PLAY_AIDS_CONTINUE_MAX), and where the
    // reference record that the program's continue-file reader checks
    // against lies in the load image (the same in both builds).
    const char* continue_file;
    uint16_t continue_size;
    uint32_t continue_reference_image;
    // The record that the program's reader takes for stage index 0, 1, ...
    // built from the reference record.
    void (*continue_record)(const uint8_t* reference, int stage_index, uint8_t* record);
};
enum { PLAY_AIDS_CONTINUE_MAX = 64 };
extern const PlayAidsProgram* rt_play_aids_program;

// The program name of the music driver that serves INT 60h: while one of that
// name has a translation, the BIOS keeps no fallback buffers of its own
// (bios_init_music_buffers). Null: none.
extern const char* rt_music_driver_name;

// What an English build run without the EGC shows and logs at start-up
// (pc98_init): the graphics driver that the main program then loads has no
// English text conversion. Null: nothing.
extern const char* rt_no_egc_english_notice;

// Brings the translation's own state (what its routines keep outside the
// machine's memory: notes of what was logged once, and the like) to its
// start-up value; machine_reset calls it. Null: nothing to do.
extern void (*rt_game_reset)();
