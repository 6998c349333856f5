// What the runtime asks of the game's own programs. That knowledge (which
// program is a story chapter, where the main program keeps the values the
// play aids touch) lives with the translation, which registers it here when
// the program starts; until then no program is a chapter and the play aids
// find no main program.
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
    uint16_t frame_vsyncs;     // word: vertical syncs per game frame, 0-10
    uint16_t health;           // byte
    uint16_t count_99;         // byte
    uint16_t gauge;            // word, at most 7999
    uint16_t stage_cleared;    // byte: 1 from a stage's clear to the next stage
    // Where the reference record that the program's continue-file reader
    // checks against lies in the load image (the same in both builds).
    uint32_t continue_reference_image;
};
extern const PlayAidsProgram* rt_play_aids_program;

// The program name of the music driver that serves INT 60h: while one of that
// name has a translation, the BIOS keeps no fallback buffers of its own
// (bios_init_music_buffers). Null: none.
extern const char* rt_music_driver_name;
