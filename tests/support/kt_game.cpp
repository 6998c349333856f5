#include "tests/support/kt_game.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <list>

#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/host/host.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy3_listing.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_sound_run.h"
#include "tests/support/kt_story.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_scene.h"
#include "tests/support/kt_vornlogo.h"
#include "tests/translated/ja/boot/boot_image.h"
#include "tests/translated/ja/ongchk/ongchk_image.h"
#include "translated/ja/boot/boot.h"
#include "translated/en/enemy10/en_enemy10.h"
#include "translated/en/enemy4/en_enemy4.h"
#include "translated/en/enemy9/en_enemy9.h"
#include "translated/ja/enemy8/enemy8.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/story10/story10.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/ja/vornlogo/vornlogo.h"
#include "translated/programs/programs.h"

namespace {

// The programs of the game and the descriptor each build's table registers
// for them: `ja` in the Japanese table, `en` in the English one (the English
// build's own where it has a program of its own; null: the Japanese one,
// which both builds share).
struct GameProgram {
    const char* name;
    const ModuleDescriptor* ja;
    const ModuleDescriptor* en;
};
const GameProgram game_programs[] = {
    {"BOOT.COM", &boot_module, &en_boot_module},
    {"ONGCHK.COM", &ongchk_module, nullptr},
    {"PDR.COM", &pdr_module, nullptr},
    {"PPSDRV.COM", &ppsdrv_module, nullptr},
    {"PMDB2.COM", &pmdb2_module, nullptr},
    {"VORNLOGO.EXE", &vornlogo_module, nullptr},
    {"OP.COM", &op_module, &en_op_module},
    {"JO.EXE", &jo_module, &en_jo_module},
    {"VIRURA.COM", &virura_module, &en_virura_module},
    {"GRPGDC.COM", &grpgdc_module, nullptr},
    {"MAGLOAD.COM", &magload_module, nullptr},
    {"VORADA.COM", &vorada_module, &en_vorada_module},
    {"ENEMY1.COM", &enemy1_module, nullptr},
    {"ENEMY2.COM", &enemy2_module, nullptr},
    {"STORY1.COM", &story1_module, &en_story1_module},
    {"STORY2.COM", &story2_module, &en_story2_module},
    {"STORY3.COM", &story3_module, &en_story3_module},
    {"STORY4.COM", &story4_module, &en_story4_module},
    {"STORY5.COM", &story5_module, &en_story5_module},
    {"STORY6.COM", &story6_module, &en_story6_module},
    {"STORY7.COM", &story7_module, &en_story7_module},
    {"STORY8.COM", &story8_module, &en_story8_module},
    {"STORY9.COM", &story9_module, &en_story9_module},
    {"STORY10.COM", &story10_module, &en_story10_module},
    // The stage overlays of stages 3 to 10, the real code of each build's
    // (game_stage_overlay).
    {"ENEMY3.COM", &enemy3_module, nullptr},
    {"ENEMY4.COM", &enemy4_module, &en_enemy4_module},
    {"ENEMY5.COM", &enemy5_module, nullptr},
    {"ENEMY6.COM", &enemy6_module, nullptr},
    {"ENEMY7.COM", &enemy7_module, nullptr},
    {"ENEMY8.COM", &enemy8_module, nullptr},
    {"ENEMY9.COM", &enemy9_module, &en_enemy9_module},
    {"ENEMY10.COM", &enemy10_module, &en_enemy10_module},
};

// A stage overlay's image cut to the bytes both builds' main programs read
// of it (the English one reads at most 47D0h bytes, the Japanese one 47E0h):
// a stage overlay both builds share fits the smaller area. The bytes cut
// must be unwritten.
enum { GAME_OVERLAY_BYTES = 0x47D0 };
KtImage fit_overlay_area(KtImage im) {
    for (size_t k = GAME_OVERLAY_BYTES; k < im.file.size(); k++)
        if (im.file[k]) {
            ADD_FAILURE() << "the stage overlay has data at " << k << ", past what the main programs read";
            break;
        }
    if (im.file.size() > GAME_OVERLAY_BYTES) im.file.resize(GAME_OVERLAY_BYTES);
    return im;
}

// A program of the table: its image, the descriptor of its row in `b`.
KtGameFile program(KtGameBuild b, const std::string& name, const KtImage& image, KtBytes file = {}) {
    const GameProgram* row = nullptr;
    for (const GameProgram& g : game_programs)
        if (name == g.name) row = &g;
    if (!row) ADD_FAILURE() << name << " is no program of the game";
    const ModuleDescriptor* real = row ? (b == KT_GAME_ENGLISH && row->en ? row->en : row->ja) : nullptr;
    return KtGameFile{name, file.empty() ? image.file : file, real, image};
}
KtGameFile data(const std::string& name, const KtBytes& bytes) { return KtGameFile{name, bytes, nullptr, {0, {}}}; }

// A JoFileName in the main program's data segment: the disk byte, then the
// name and its zero.
void jo_name(KtImage& jo, uint16_t off, const char* name) {
    KtBytes b{0};
    for (const char* p = name; *p; p++) b.push_back((uint8_t)*p);
    b.push_back(0);
    uint32_t at = kt_jo_ds(off);
    if (jo.file.size() < at + b.size()) jo.file.resize(at + b.size(), 0);
    memcpy(&jo.file[at], b.data(), b.size());
}
void jo_word(KtImage& jo, uint16_t off, uint16_t w) { kt_jo_put16(jo, kt_jo_ds(off), w); }

// A story text of one-byte characters as a build's text box reads it: the
// English one a byte a character, the Japanese one two (the character and a
// byte it passes over); then the end.
KtBytes story_text(const char* text, bool english) {
    KtBytes b;
    for (const char* p = text; *p; p++) {
        b.push_back((uint8_t)*p);
        if (!english) b.push_back(0x20);
    }
    b.push_back(0);
    return b;
}

// The launcher with empty tails for the three drivers (none of their options).
KtImage game_boot() {
    KtImage im = boot_image();
    kt_image_put(im, BOOT_TAIL_PMD_SECOND, {0x0D});
    kt_image_put(im, BOOT_TAIL_PPSDRV, {0x0D});
    kt_image_put(im, BOOT_TAIL_PDR, {0x0D});
    return im;
}

KtImage game_logo() {
    KtImage logo = kt_logo_image();
    KtBytes song = kt_run_logo_song();
    song.resize(VORNLOGO_SONG_BYTES, 0);
    kt_image_put(logo, VORNLOGO_DATA_SEG * 16 + VORNLOGO_SONG, song);
    return logo;
}

KtImage game_opening() {
    KtImage op = kt_op_image();
    kt_op_set_scenes(op, {0x122E, 0x21B6, 0x2316});
    kt_image_put(op, KT_OP_PCM, KtBytes(KT_RUN_PCM_BYTES, 0x0F));
    return op;
}

// A picture slot's sheet: an 8-byte header, then 256 sprites of 16 x 8
// pixels (entries of 12 bytes: data paragraph and offset in the slot, width
// in pixels, height), each 16 bytes a plane further into the slot's data;
// four pictures, repeated (every sprite number the main program draws has
// an entry).
enum { GAME_SHEET_SPRITES = 256, GAME_SLOT_TABLE_BYTES = 0xC10, GAME_SLOTS = 16 };
KtBytes game_sheet() {
    KtBytes b(8 + GAME_SHEET_SPRITES * 12, 0);
    for (int n = 0; n < GAME_SHEET_SPRITES; n++) {
        uint8_t* e = &b[8 + 12 * n];
        e[0] = (uint8_t)(4 * (n % 4));  // paragraph: 64 bytes a sprite
        e[4] = 16;
        e[6] = 8;
    }
    return b;
}

// The status-line sheet: 80-byte records, the mask (8 rows of 2 bytes) all
// set, then the rows of planes A800h, B000h, B800h and E000h.
KtBytes game_hud_sheet() {
    KtBytes b((size_t)KT_GAME_HUD_CELLS * 80, 0xFF);
    for (int n = 0; n < KT_GAME_HUD_CELLS; n++)
        for (int p = 0; p < 4; p++)
            for (int r = 0; r < 8; r++)
                for (int k = 0; k < 2; k++)
                    b[(size_t)(80 * n + 16 * (p + 1) + 2 * r + k)] = kt_game_hud_byte(n, p, r, k);
    return b;
}

// The game-over song: one note of SSG A and the end, no loop, so that the
// game-over screen goes on to its menu when the song has ended.
KtBytes game_over_song() {
    KtPmdSong song;
    song.parts.resize(7);
    KtBytes part = {KT_PMD_CMD_VOLUME, 11};
    KtBytes note = kt_pmd_note(KT_RUN_OP_OCTAVE, KT_RUN_SONG1_SEMITONE, 24);
    part.insert(part.end(), note.begin(), note.end());
    part.push_back(0x80);
    song.parts[6] = part;
    return kt_pmd_song(song);
}

// A part of the stage song: its volume, then its two notes, each followed
// by a rest as long, looped.
KtBytes stage_part(uint8_t volume, const KtGameNote notes[2]) {
    KtBytes b = {KT_PMD_CMD_VOLUME, volume, KT_PMD_CMD_LOOP_POINT};
    for (int i = 0; i < 2; i++) {
        KtBytes n = kt_pmd_note((uint8_t)notes[i].octave, (uint8_t)notes[i].semitone, 12);
        KtBytes r = kt_pmd_rest(12);
        b.insert(b.end(), n.begin(), n.end());
        b.insert(b.end(), r.begin(), r.end());
    }
    b.push_back(0x80);
    return b;
}

// The music driver of the game: the start-up runs' driver with the FM
// pitch and voice tables, for the stage song's FM part.
KtImage game_pmd() {
    KtImage pmd = kt_run_pmd_image();
    kt_pmd_put_fm_tables(pmd);
    return pmd;
}

// Where the main program holds the names of the pictures after the first
// and the tenth stage, and from where those of the second to the ninth,
// ten bytes a name (past the picture table, before the set-up text).
enum : uint16_t { GAME_PICTURE_NAME = 0xA1E0, GAME_LAST_PICTURE_NAME = 0xA1F0, GAME_MIDDLE_PICTURE_NAMES = 0xA262 };

// The main program's names of the programs and files it reads, and the
// files themselves (data of their own patterns where the test reads nothing
// of them).
void game_main(KtGameBuild b, std::vector<KtGameFile>& files) {
    KtImage jo = kt_jo_image();
    kt_jo_put_service_tables(jo);
    if (b == KT_GAME_ENGLISH) kt_jo_put_english_texts(jo);
    jo_name(jo, JO_NAME_VIRURA, "VIRURA.COM");
    jo_name(jo, JO_NAME_GRPGDC, "GRPGDC.COM");
    jo_name(jo, JO_NAME_HUD_SHEET, "HUDSHEET");
    jo_name(jo, JO_NAME_MAGLOAD, "MAGLOAD.COM");
    jo_name(jo, JO_NAME_VORADA, "VORADA.COM");
    files.push_back(data("HUDSHEET", game_hud_sheet()));
    for (int s = 0; s < 10; s++) {
        char name[16];
        snprintf(name, sizeof name, "STORY%d.COM", s + 1);
        uint16_t at = (uint16_t)(0xA150 + 14 * s);
        jo_word(jo, (uint16_t)(JO_STORY_NAMES + 2 * s), at);
        jo_name(jo, at, name);
    }
    const uint16_t slot_names[3][2] = {{0x9C7E, 0x9C89}, {0x9C94, 0x9C9F}, {0x9CAA, 0x9CB5}};
    for (int s = 0; s < 3; s++) {
        char sheet[16], table[16];
        snprintf(sheet, sizeof sheet, "SHEET%d", s);
        snprintf(table, sizeof table, "TABLE%d", s);
        jo_name(jo, slot_names[s][0], sheet);
        jo_name(jo, slot_names[s][1], table);
        files.push_back(data(sheet, kt_pattern((size_t)(0x300 + 0x10 * s), (uint32_t)(20 + s))));
        files.push_back(data(table, game_sheet()));
    }
    // Every slot's table in place before any load (the loads replace those
    // of the slots they fill), so that a sprite of a slot not loaded yet has
    // a size; slots 3 to 15 share one.
    for (int s = 0; s < GAME_SLOTS; s++) {
        uint16_t at = (uint16_t)(0x2C00 + GAME_SLOT_TABLE_BYTES * (s < 3 ? s : 3));
        jo_word(jo, (uint16_t)(JO_SLOT_TABLES + 2 * s), at);
        KtBytes sheet = game_sheet();
        for (size_t i = 0; i < sheet.size(); i++) kt_jo_put8(jo, kt_jo_ds((uint16_t)(at + i)), sheet[i]);
    }
    const struct {
        uint16_t at;
        const char* name;
    } named[] = {{0x9CFA, "TITLEEFF"},
                 {0x9CC0, "TITLESHT"},
                 {0x9CCC, "TITLETBL"},
                 {0x9D45, "TITLE.MAG"},
                 {0xA236, "EXTDAT"},
                 {0xA242, "EXTIDX"},
                 {0x9D10, "EFFTLY"},
                 {0x9CD8, "SONGGO"},
                 {KT_JO_TITLE_PAGE0, "STT0.MAG"},
                 {KT_JO_TITLE_PAGE1, "STT1.MAG"},
                 {KT_JO_TITLE_LATE, "STT2.MAG"},
                 {KT_JO_TITLE_SONG, "STTSONG"},
                 {KT_JO_TITLE_EFFECTS, "STTEFF"}};
    uint32_t seed = 100;
    for (const auto& n : named) {
        jo_name(jo, n.at, n.name);
        KtBytes bytes = kt_pattern(0x100, seed++);
        if (strstr(n.name, ".MAG"))
            bytes = strcmp(n.name, "TITLE.MAG") ? kt_vorada_mag(0, 0, 63, 31) : kt_game_title_mag();
        if (strstr(n.name, "SONG")) bytes = kt_run_opening_song(KT_RUN_SONG2_SEMITONE);
        if (strcmp(n.name, "SONGGO") == 0) bytes = game_over_song();
        if (strstr(n.name, "EFF")) bytes = KtBytes(256 * 6, 0);  // every effect's record at offset 0: silence
        if (strstr(n.name, "TBL")) bytes = game_sheet();
        files.push_back(data(n.name, bytes));
    }
    files.push_back(data("SONGGO2", game_over_song()));  // the game-over song, the other board
    files.push_back(data("STTSONG2", kt_game_stage_song()));  // the stage-title song on the other board
    for (int s = 0; s < 8; s++) {
        jo_word(jo, (uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * s), KT_JO_TITLE_SCROLL_END);
        jo_word(jo, (uint16_t)(JO_STAGE_TITLE_OVERLAY_NAMES + 2 * s), KT_JO_TITLE_PAGE0);
        jo_word(jo, (uint16_t)(JO_STAGE_TITLE_DISSOLVE_NAMES + 2 * s), KT_JO_TITLE_PAGE1);
    }
    for (int s = 0; s < 3; s++) {
        jo_word(jo, (uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * s), KT_JO_TITLE_PAGE0);
        jo_word(jo, (uint16_t)(JO_LATE_TITLE_DISSOLVE_NAMES + 2 * s), KT_JO_TITLE_LATE);
    }
    // The pictures after every stage's clear (the title picture's file
    // under a name of each stage's own), with their song and effects.
    for (int n = 1; n <= 10; n++) {
        uint16_t at = (uint16_t)(GAME_MIDDLE_PICTURE_NAMES + 10 * (n - 2));
        if (n == 1 || n == 10) at = n == 1 ? GAME_PICTURE_NAME : GAME_LAST_PICTURE_NAME;
        jo_word(jo, (uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * (n - 1)), at);
        jo_name(jo, at, kt_game_picture(n));
        files.push_back(data(kt_game_picture(n), kt_game_title_mag()));
    }
    jo_name(jo, 0x9CEE, "PICSONG");
    jo_name(jo, 0x9D1B, "PICEFF");
    // Scene 4 after the first stage's picture.
    kt_jo_put8(jo, (uint32_t)(JO_VORADA_SCENE_TABLE + KT_GAME_SCENE_STAGE), KT_GAME_SCENE);
    // Scene 6 once the tenth stage is cleared: the title again.
    kt_jo_put8(jo, (uint32_t)(JO_VORADA_SCENE_TABLE + KT_GAME_LAST_SCENE_STAGE), KT_GAME_LAST_SCENE);
    files.push_back(data("PICSONG2", kt_run_opening_song(KT_RUN_SONG1_SEMITONE)));
    files.push_back(data("PICEFF", KtBytes(256 * 6, 0)));
    jo_name(jo, JO_CONTINUE_NAME, "GAMEDATA.CFG");
    for (int i = 0; i < 16; i++)
        kt_jo_put8(jo, kt_jo_ds((uint16_t)(JO_CONTINUE_REFERENCE + i)), (uint8_t)(0x52 + 9 * i));
    // The first slot's load address, L + 1119h: the one far pointer of the
    // data segment, relocated by the loader (the header's one row, at 1Ch).
    jo_word(jo, JO_SLOT_LOAD_AT, 0);
    jo_word(jo, (uint16_t)(JO_SLOT_LOAD_AT + 2), JO_OWN_PARAGRAPHS);
    KtBytes exe = kt_jo_exe(jo);
    exe[6] = 1;
    const uint16_t row[2] = {(uint16_t)(JO_SLOT_LOAD_AT + 2), JO_SEG_DATA};
    for (int i = 0; i < 2; i++) {
        exe[0x1C + 2 * i] = (uint8_t)row[i];
        exe[0x1D + 2 * i] = (uint8_t)(row[i] >> 8);
    }
    files.push_back(program(b, "JO.EXE", jo, exe));
}

// The graphics driver's service table as the main program numbers its
// services: which routine each number reaches is the driver file's own, so
// the synthetic game picks, for every number, the routine whose registers
// and effect fit what the main program passes and expects (offsets of the
// EGC build; the GRCG build's routine lies 4Dh lower, its map draw at B0h).
const uint16_t game_grp_services[KT_GAME_GRP_SERVICES] = {
    0x067D,  // 0: display set-up, once at set-up
    0x06BB,  // 1: graphics off
    0x06C6,  // 2: the page drawn is shown
    0x00D6,  // 3: map draw with the view returned
    0x07A5,  // 4: sprite at its bottom-centre point (player, whip, doors)
    0x07D5,  // 5: sprite at its top-left corner
    0x0AD8,  // 6: the front layer's marked cells
    0x06EE,  // 7: map draw with the screen save
    0x0725,  // 8: after the story overlay's start and a restart
    0x1136,  // 9: row window of the map draws (DH, DL)
    0x115D,  // 10: the whole palette
    0x1143,  // 11: one palette entry
    0x06B0,  // 12: graphics on, once at set-up
    0x117E,  // 13: fade in
    0x11C4,  // 14: fade out
    0x12B2,  // 15: cell of a sheet, CX moved on
    0x13D5,  // 16: tall cell, CX moved on
    0x4840,  // 17: the sprite data of a slot's entry (DS:SI, ES:DI): no put
             // routine takes it alone as a service (0820h is a point inside
             // 07D5h that needs that routine's stack), so a lone far return
    0x1598,  // 18: the tile file stored into the tile bank
    0x4B69,  // 19: line
    0x1214,  // 20: from white
    0x125E,  // 21: to white
    0x0741,  // 22: both pages cleared
    0x1084,  // 23: page copy of the picture decoded
    0x4695,  // 24: scroll to line DX
    0x079F,  // 25: attribute flag from DL
    0x477E,  // 26: character with shadow
    0x47DF,  // 27: the same, 32 lines
    0x108C,  // 28: page copy of lines 0-199
    0x10E0,  // 29: page copy of the off-screen half
    0x076A,  // 30: halftone fill of the game-over menu
    0x06A2,  // 31: 400 lines, once on the title
    0x4AFA,  // 32: filled box
    0x4A25,  // 33: box outline
    0x4723,  // 34: GRCG colour
    0x472F,  // 35: GRCG release
    0x0690,  // 36: 200 lines
    0x06DF,  // 37: wait for a retrace
};

uint16_t gdc_offset(uint16_t egc) { return egc == 0x00D6 ? 0x00B0 : (uint16_t)(egc - kt_grp_egc.shift); }

KtImage game_driver(const KtGrpBuild& b) {
    KtImage im = b.module == &virura_module ? kt_virura_image() : kt_grp_image(b);
    // The put routine of each width, as the EGC build's image has them (the
    // GRCG build's image of its own sends every width to the first).
    if (b.module != &virura_module)
        for (int w = 0; w <= 40; w++)
            kt_virura_put_word(im, (uint16_t)(KT_GRP_WIDTH_TABLE + 2 * w),
                               (uint16_t)(kt_virura_width_routine(w) - kt_grp_egc.shift));
    for (int n = 0; n < KT_GAME_GRP_SERVICES; n++) {
        uint16_t off = b.module == &virura_module ? game_grp_services[n] : gdc_offset(game_grp_services[n]);
        im.file[2 * n] = (uint8_t)off;
        im.file[2 * n + 1] = (uint8_t)(off >> 8);
    }
    return im;
}

void story_lists_empty(KtImage& story, const KtStoryValues& v, uint16_t empty);

// STORY1's data: every trigger list and camera-event list empty, the record
// of its start's service 13 (tiles, palette, map and stage overlay), the
// names of its start's 24 and 17 (tiles, palette), of its closing's 14
// (slot 3: sheet, table) and 17, of its scene intro's and of the finish's
// text scene (the build's texts at the offsets of its values).
void story1_files(KtImage& story, const KtStoryValues& v) {
    story_lists_empty(story, v, 0x0C60);
    kt_jo_stage_record(story, 0x0B4C, 0x0B60);
    kt_jo_stage_name(story, 0x0C43, kt_jo_stage_names[0]);
    kt_jo_stage_name(story, 0x0C1D, kt_jo_stage_names[1]);
    kt_jo_stage_name(story, 0x0C27, kt_jo_stage_names[1]);
    kt_jo_stage_name(story, 0x0BDB, "SHEET0");
    kt_jo_stage_name(story, 0x0BE6, "TABLE0");
    // The library's scene intro (the clear): 14's slot files, 24's tiles
    // and 17's palette.
    kt_jo_stage_name(story, v.intro_14_dx, "SHEET0");
    kt_jo_stage_name(story, v.intro_14_bx, "TABLE0");
    kt_jo_stage_name(story, v.intro_24_dx, kt_jo_stage_names[0]);
    kt_jo_stage_name(story, v.intro_17_dx, kt_jo_stage_names[1]);
    // The text scene of the finish: 14's slot files, its first text and the
    // other two empty.
    kt_jo_stage_name(story, 0x0C05, "SHEET0");
    kt_jo_stage_name(story, 0x0C11, "TABLE0");
    const uint16_t* texts = kt_story_texts(v);
    if (v.english)
        kt_image_put(story, texts[0],
                     KtBytes(kt_game_story1_en_text, kt_game_story1_en_text + KT_GAME_STORY1_EN_TEXT_BYTES));
    else
        kt_image_put(story, texts[0], KtBytes(kt_game_story1_text, kt_game_story1_text + KT_GAME_STORY1_TEXT_BYTES));
    kt_image_put(story, texts[1], {0});
    kt_image_put(story, texts[2], {0});
}

// The first stage's overlay of the stage content with the marked walker
// made harmful: its type (1) gets a class with the bits of the objects that
// touch the player and a contact damage; the serial walker becomes type 4,
// the walker as it was (harmless), drawn from the same pictures. One
// contact then costs the whole health, a life.
KtImage game_stage_enemy() {
    KtEnemyImage im;
    im.image = kt_jo_stage_enemy();
    im.layout = kt_enemy_layout("ENEMY1.COM");
    im.next = KT_GAME_STAGE_DATA;
    KtEnemyType d{};
    d.cls = 1, d.strength = 2, d.gravity = 1, d.map_collision = 1, d.contact = 1, d.group = 1;
    d.half_width = 2, d.half_height = 8, d.speed_x = 1, d.anim_set = 0xFF;
    d.aux = d.exit = d.tick = 0x428B;
    kt_enemy_type(im, KT_GAME_SERIAL_WALKER_TYPE, d);
    d.cls = KT_GAME_WALKER_CLASS;
    d.behaviour_30 = KT_GAME_WALKER_DAMAGE;
    kt_enemy_type(im, 1, d);
    const uint8_t* f = im.image.file.data();
    uint16_t pictures = (uint16_t)(f[0] | f[1] << 8);
    uint16_t walker = (uint16_t)(f[pictures + 2] | f[pictures + 3] << 8);
    kt_enemy_word(im, (uint16_t)(pictures + 2 * KT_GAME_SERIAL_WALKER_TYPE), walker);
    for (int sec = 0; sec < 2; sec++)
        kt_enemy_section(im, sec,
                         {{KT_JO_STAGE_WALKER_1_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF},
                          {KT_JO_STAGE_SHOOTER_X, KT_JO_STAGE_SPAWN_Y, 2, 192, 0xFF},
                          {KT_JO_STAGE_END_X, KT_JO_STAGE_SPAWN_Y, 6, 0, 0xFF}},
                         {{KT_JO_STAGE_WALKER_2_X, KT_JO_STAGE_SPAWN_Y, KT_GAME_SERIAL_WALKER_TYPE, 192, 0xFF}});
    return im.image;
}

// The story overlays of stages 2 to 10 and what their starts read: the
// ten-word record of service 13 (tiles, palette, map, stage overlay) and
// the names of service 24 (tiles) and 17 (palette). Each stage reads the
// first stage's tiles, palette and map and a stage overlay of its own.
// STORY5 has a second record and palette name on its other path.
struct GameStoryStart {
    uint16_t record, name_24, name_17;
};
const GameStoryStart game_story_starts[9] = {
    {0x0E1B, 0x0F68, 0x0F42}, {0x0AF6, 0x0C25, 0x0BFF}, {0x0ABA, 0x0BD2, 0x0BAB},
    {0x1155, 0x12C0, 0x128E}, {0x0C87, 0x0DC1, 0x0D9B}, {0x0ADD, 0x0BD4, 0x0BAE},
    {0x0D5C, 0x0EBD, 0x0E97}, {0x0CFD, 0x0E4B, 0x0E1C}, {0x1085, 0x1245, 0x1203},
};
enum : uint16_t { STORY5_OTHER_RECORD = 0x1211, STORY5_OTHER_17 = 0x1298 };
enum : uint16_t { STORY_EMPTY_LIST = 0x3400, STORY_NAMES = 0x3410 };

// Every trigger list and camera-event list of a story overlay's header
// empty (one FFFFh list for all).
void story_lists_empty(KtImage& story, const KtStoryValues& v, uint16_t empty) {
    kt_image_put(story, empty, {0xFF, 0xFF});
    for (uint16_t o = 8; o < (uint16_t)(v.base - 0x4B0); o += 2) kt_image_put(story, o, {(uint8_t)empty, (uint8_t)(empty >> 8)});
}

// A service-13 record at `record` of a story overlay: its four names from
// `names` on (14 bytes each), the slot words FFFFh.
void story_record(KtImage& story, uint16_t record, uint16_t names, const char* const file[4]) {
    for (int w = 0; w < 10; w++) {
        uint16_t v = w < 4 ? (uint16_t)(names + 14 * w) : (uint16_t)0xFFFF;
        kt_image_put(story, (uint16_t)(record + 2 * w), {(uint8_t)v, (uint8_t)(v >> 8)});
    }
    for (int w = 0; w < 4; w++) kt_jo_stage_name(story, (uint16_t)(names + 14 * w), file[w]);
}

// Where the English overlays' trigger list goes (one box,
// kt_game_story_texts); after the start's names.
enum : uint16_t { STORY_TEXT_TRIGGERS = 0x3450 };

// en/STORY10's hook data (KT_GAME_STAGE10_*): the trigger list in every
// section's word, the camera-event list in every camera list's word, the
// stage palette's name for 09AEh's service 17, the names of the services
// 14 of 0D89h and of the finish 0F4Ch, the texts of 08F5h's five text
// calls (the first kt_game_stage10_text, the others empty).
enum : uint16_t {
    STORY10_TRIGGERS = 0x3450,
    STORY10_EVENTS = 0x3470,
    STORY10_0D89_14_DX = 0x11B9,
    STORY10_0D89_14_BX = 0x11C7,
};
void story10_hooks(KtImage& story, const KtStoryValues& v) {
    auto put = [&](uint16_t at, const std::vector<uint16_t>& words) {
        for (size_t w = 0; w < words.size(); w++)
            kt_image_put(story, (uint16_t)(at + 2 * w), {(uint8_t)words[w], (uint8_t)(words[w] >> 8)});
    };
    put(STORY10_TRIGGERS, {0, 0, 0xFFFE, 0xFFFE, KT_GAME_STAGE10_PLACE,                   // every cell
                           0, 0, 0xFFFE, KT_GAME_STAGE10_FLOOR_ROW, KT_GAME_STAGE10_TEXTS,  // down to the floor
                           STORY_LIST_END});
    put(STORY10_EVENTS, {STORY_ANY, STORY_ANY, KT_GAME_STAGE10_CAMERA_EVENT, STORY_LIST_END});
    for (uint16_t o = 8; o < v.camera_table; o += 2) put(o, {STORY10_TRIGGERS});
    for (uint16_t o = v.camera_table; o < (uint16_t)(v.base - 0x4B0); o += 2) put(o, {STORY10_EVENTS});
    kt_jo_stage_name(story, STORY10_09AE_17_DX, kt_jo_stage_names[1]);
    // 0D89h's service 14 (slot 3): the sheet at DX, its table at BX.
    kt_jo_stage_name(story, STORY10_0D89_14_DX, "SHEET0");
    kt_jo_stage_name(story, STORY10_0D89_14_BX, "TABLE0");
    // The finish entry's scene routine 0F4Ch after the tally: its service
    // 14 (slot 0) the same files.
    kt_jo_stage_name(story, STORY10_FINALE_14_DX, "SHEET0");
    kt_jo_stage_name(story, STORY10_FINALE_14_BX, "TABLE0");
    // 08F5h's five texts are the overlay's text operands from the first
    // text's on.
    const uint16_t* texts = kt_story_texts(v) + kt_game_stage10_text.operand;
    const char* text = kt_game_stage10_text.text;
    kt_image_put(story, texts[0], story_text(text, v.english));
    for (int k = 1; k < 5; k++) kt_image_put(story, texts[k], {0});
}

// en/STORY9's first text comes through its closing camera-event handler
// 086Ah, which acts once the camera is at 0, 10h: every section's trigger
// list holds a box over the whole map running 073Bh (the camera to 0, 0,
// the player 90h lines down the view, over the deep map's top ledge), then
// a box over the rows down to that ledge running 0702h (the pan to 0,
// 10h); every camera-event list one record of any camera value running
// 086Ah. 086Ah's three services 14 (slots 3 to 5) read SHEET0 and TABLE0,
// its 17 the stage palette; its service 16 makes the object of type
// KT_GAME_STAGE9_CLOSING_TYPE (en/ENEMY9's closing).
enum : uint16_t {
    STORY9_PLACE = 0x073B,
    STORY9_PAN = 0x0702,
    STORY9_EVENTS = 0x3470,
    STORY9_086A_17_DX = 0x0E26,
};
// Words from `at` of an image.
void put_words(KtImage& im, uint16_t at, const std::vector<uint16_t>& words) {
    for (size_t k = 0; k < words.size(); k++)
        kt_image_put(im, (uint16_t)(at + 2 * k), {(uint8_t)words[k], (uint8_t)(words[k] >> 8)});
}
void story9_closing(KtImage& story, const KtStoryValues& v, const KtGameStoryText& t) {
    put_words(story, STORY_TEXT_TRIGGERS,
              {0, 0, 0xFFFE, 0xFFFE, STORY9_PLACE, 0, 0, 0xFFFE, KT_GAME_DEEP_TOP_ROW, STORY9_PAN, STORY_LIST_END});
    put_words(story, STORY9_EVENTS, {STORY_ANY, STORY_ANY, t.handler, STORY_LIST_END});
    for (uint16_t o = v.camera_table; o < (uint16_t)(v.base - 0x4B0); o += 2) put_words(story, o, {STORY9_EVENTS});
    const uint16_t slots[3][2] = {{0x0DA2, 0x0DAF}, {0x0DBC, 0x0DC9}, {0x0DD6, 0x0DE3}};
    for (const auto& n : slots) {
        kt_jo_stage_name(story, n[0], "SHEET0");
        kt_jo_stage_name(story, n[1], "TABLE0");
    }
    kt_jo_stage_name(story, STORY9_086A_17_DX, kt_jo_stage_names[1]);
}

// The data of stage n's story overlay (2 to 10) for its start; in the
// English build, for the stages of kt_game_story_texts, a trigger list of
// every section with the overlay's text scene, the names of the scene's
// service 14 (slot 0: sheet, table) and the scene's first text; in the
// Japanese build for the sixth to the ninth stage, whose clears need the
// trigger (the scene moves the camera or the player to the closing's
// window, or, in the ninth, its closing's object comes through it), the
// others without a scene.
void story_stage_files(KtImage& story, const KtStoryValues& v, int n) {
    const GameStoryStart& s = game_story_starts[n - 2];
    story_lists_empty(story, v, STORY_EMPTY_LIST);
    const KtGameStoryText* t = kt_game_story_text(n, v.english ? KT_GAME_ENGLISH : KT_GAME_JAPANESE);
    if (t) {
        if (n == 9) {
            story9_closing(story, v, *t);
        } else {
            // The box: x, y, width, height (cells), the handler; the
            // handler `first` runs before the scene's, over the same cells.
            const bool row = t->row >= 0;
            const uint16_t x = row ? 0 : t->cell_x, y = row ? (uint16_t)t->row : 0;
            const uint16_t w = row ? 0xFFFE : 0, h = row ? 0 : 0xFFFE;
            std::vector<uint16_t> list;
            for (uint16_t handler : {t->first, t->handler})
                if (handler) list.insert(list.end(), {x, y, w, h, handler});
            list.push_back(STORY_LIST_END);
            put_words(story, STORY_TEXT_TRIGGERS, list);
        }
        // Every section's list (the words from 8 up to the camera-event
        // table): the start picks the section.
        for (uint16_t o = 8; o < v.camera_table; o += 2)
            kt_image_put(story, o, {(uint8_t)STORY_TEXT_TRIGGERS, (uint8_t)(STORY_TEXT_TRIGGERS >> 8)});
        if (t->sheet_name) kt_jo_stage_name(story, t->sheet_name, "SHEET0");
        if (t->table_name) kt_jo_stage_name(story, t->table_name, "TABLE0");
        kt_image_put(story, kt_story_texts(v)[t->operand], story_text(t->text, v.english));
    }
    if (n == 10) story10_hooks(story, v);
    char overlay[16];
    snprintf(overlay, sizeof overlay, "ENEMY%d.COM", n);
    const char* map = kt_game_stage_map(n, v.english ? KT_GAME_ENGLISH : KT_GAME_JAPANESE);
    const char* const file[4] = {kt_jo_stage_names[0], kt_jo_stage_names[1], map, overlay};
    story_record(story, s.record, STORY_NAMES, file);
    kt_jo_stage_name(story, s.name_24, kt_jo_stage_names[0]);
    kt_jo_stage_name(story, s.name_17, kt_jo_stage_names[1]);
    // The library's scene intro of the clear, where the English stage
    // overlay holds a closing object: 14's slot files, 24's tiles and 17's
    // palette.
    if (kt_game_stage_closing(n)) {
        kt_jo_stage_name(story, v.intro_14_dx, "SHEET0");
        kt_jo_stage_name(story, v.intro_14_bx, "TABLE0");
        kt_jo_stage_name(story, v.intro_24_dx, kt_jo_stage_names[0]);
        kt_jo_stage_name(story, v.intro_17_dx, kt_jo_stage_names[1]);
    }
    if (n == 5) {
        story_record(story, STORY5_OTHER_RECORD, STORY_NAMES, file);
        kt_jo_stage_name(story, STORY5_OTHER_17, kt_jo_stage_names[1]);
    }
}

// A stage overlay's picture table at `pictures` with every type's word
// naming the pattern at `pattern`: sprite 0 of slot 0, looped.
void single_sprite_pictures(KtImage& im, uint16_t pictures, uint16_t pattern) {
    for (int t = 0; t < 100; t++)
        kt_image_put(im, (uint16_t)(pictures + 2 * t), {(uint8_t)pattern, (uint8_t)(pattern >> 8)});
    kt_image_put(im, pattern, {0, 0, 0, 0, 0xFF, 0xFF});
}

// A stage overlay of stages 3 to 10 with its real code: the library and
// the stage's own routines assembled at the overlay's values in build `b`
// (so that every entry's code hash holds and the translations run), the
// header naming the library's init, spawn and tick entries, and every
// section's schedule empty (no object is spawned; the schedule walks run
// over nothing), in the data area at the image's end, past the code.
enum : uint16_t {
    OVERLAY_DATA = 0x4600,
    OVERLAY_BEHAVIOURS = 0x4600,  // no group: zero words
    OVERLAY_PICTURES = 0x4640,    // one word a type
    OVERLAY_PATTERN = 0x4720,     // sprite 0 of slot 0, looped
    OVERLAY_LISTS = 0x4730,
    OVERLAY_SECTIONS = 4,
    OVERLAY_FAR_RETURN = 0x1090,      // the library's do-nothing mode, a lone far return
    OVERLAY_HANDLER_RETURN = 0x0A6C,  // the library's far return that ends its routines
};
const KtEnemyLibrary& stage_code(KtGameBuild b, int n) {
    bool en = b == KT_GAME_ENGLISH;
    switch (n) {
    case 3: return kt_enemy3_stage();
    case 4: return en ? kt_en_enemy4_stage() : kt_enemy4_stage();
    case 5: return kt_enemy5_stage();
    case 6: return kt_enemy6_stage();
    case 7: return kt_enemy7_stage();
    case 8: return kt_enemy8_stage();
    case 9: return en ? kt_en_enemy9_stage() : kt_enemy9_stage();
    default: return en ? kt_en_enemy10_stage() : kt_enemy10_stage();
    }
}
// A failure where `bytes` bytes from `at` of an overlay lie over its held
// code.
void over_code(const KtEnemyLibrary& code, const char* name, uint16_t at, int bytes, const char* what) {
    for (uint16_t k = at; k < at + bytes; k++)
        if (k < code.held.size() && code.held[k]) ADD_FAILURE() << name << ": " << what << " over code at " << k;
}
// The closing's type descriptors: its own type in its group with its
// class, the types it leaves in theirs; strength 100, every handler the
// overlay's far return. Where `code` is given, no type's word of the type
// table may lie over it.
void closing_types(KtEnemyImage& im, const KtGameStageClosing& c, const KtEnemyLibrary* code, const char* name) {
    const int types[4] = {c.type, c.left[0], c.left[1], c.left[2]};
    for (int t : types) {
        if (t == 0) continue;
        bool own = t == c.type;
        KtEnemyType d{};
        d.cls = own ? c.cls : 0, d.strength = 100, d.group = (uint8_t)(own ? c.group : c.left_group);
        d.half_width = 2, d.half_height = 8, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = c.far_return;
        if (code) over_code(*code, name, (uint16_t)(im.layout->type_table + 2 * t), 2, "type table");
        kt_enemy_type(im, t, d);
    }
}
// The closing's schedule record: at its place, direction 0, carried FFh.
KtEnemySpawn closing_record(const KtGameStageClosing& c) {
    return {c.x, c.y, (uint8_t)c.type, 0, 0xFF};
}
// The tenth stage's two hooked closings (KT_GAME_STAGE10_*): 09AEh's
// object, type 2Fh of class 4 (3F3Ch's own sweep sends it to group 19, so
// its hook is called once), leaving type 23; 0D89h's last object, type 32h,
// whose 3FEDh turns it into type 23, beside the final scene's types 30h and
// 31h. No schedule record: the story's service 16 makes them.
const KtGameStageClosing stage10_closings[2] = {
    {10, 0, 0, KT_GAME_STAGE10_CLOSING_TYPE, KT_GAME_STAGE10_CLOSING_GROUP, KT_GAME_STAGE10_CLOSING, {0x17},
     OVERLAY_FAR_RETURN, 0, 0, 4, 9},
    {10, 0, 0, KT_GAME_STAGE10_FINAL_TYPE, KT_GAME_STAGE10_FINAL_GROUP, KT_GAME_STAGE10_FINAL_CLOSING,
     {0x17, 0x30, 0x31}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
};
KtImage game_stage_overlay(KtGameBuild b, int n) {
    char name[24];
    bool own = b == KT_GAME_ENGLISH && (n == 4 || n == 9 || n == 10);
    snprintf(name, sizeof name, "%sENEMY%d.COM", own ? "en/" : "", n);
    KtEnemyImage im = kt_enemy_image(name);
    const KtEnemyLibrary& code = stage_code(b, n);
    for (size_t k = 0; k < code.bytes.size() && k < im.image.file.size(); k++) {
        if (!code.held[k]) continue;
        if (k >= OVERLAY_DATA) {
            ADD_FAILURE() << name << ": code at " << k << " in the data area";
            break;
        }
        im.image.file[k] = code.bytes[k];
    }
    im.next = OVERLAY_LISTS;
    // The picture table's place tells the overlays' signatures apart.
    uint16_t pictures = (uint16_t)(OVERLAY_PICTURES + 2 * (n - 3));
    kt_enemy_header(im, pictures, OVERLAY_BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    single_sprite_pictures(im.image, pictures, OVERLAY_PATTERN);
    // The closing object of the stage, where the table names one.
    const KtGameStageClosing* c = kt_game_stage_closing(n);
    std::vector<KtEnemySpawn> marked;
    if (c) {
        // The closing's group: mode 0 the closing, the modes up to the one
        // it leaves its object in the far return.
        std::vector<uint16_t> modes(1 + c->end_mode, c->far_return);
        modes[0] = c->mode;
        kt_jo_stage_groups(im, OVERLAY_BEHAVIOURS,
                           {{c->group, modes},
                            {9, {c->left_mode ? c->left_mode : c->far_return}},
                            {19, {c->far_return}}});
        if (c->flag) kt_image_put(im.image, c->flag, {0});
        closing_types(im, *c, &code, name);
        if (c->x || c->y) marked.push_back(closing_record(*c));
    }
    if (n == 10) {
        // The objects en/STORY10's hooks make: 09AEh's, whose mode is the
        // closing 3F3Ch (with its text), and 0D89h's last, whose mode is the
        // closing 3FEDh; the types they leave and the final scene's others.
        const KtGameStageClosing* h = stage10_closings;
        kt_jo_stage_groups(im, OVERLAY_BEHAVIOURS,
                           {{h[0].group, {h[0].mode}},
                            {h[1].group, {h[1].mode}},
                            {9, {OVERLAY_FAR_RETURN}},
                            {19, {OVERLAY_FAR_RETURN}}});
        for (int k = 0; k < 2; k++) closing_types(im, h[k], &code, name);
    }
    // The texts of the fourth, ninth and tenth stage's closings (text k the
    // letters 'K' + k, 'k' + k), at the build's rows' offsets (3F3Ch's
    // alone of the tenth's).
    bool en = b == KT_GAME_ENGLISH;
    std::vector<uint16_t> texts;
    if (c && n == 4)
        for (const Enemy4TextRow& r : en ? en_enemy4_closing_rows : enemy4_closing_rows) texts.push_back(r.si);
    if (c && n == 9)
        for (const Enemy9TextRow& r : en ? en_enemy9_closing_rows : enemy9_closing_rows) texts.push_back(r.si);
    if (n == 10) texts.push_back(en ? en_enemy10_closing_rows[0].si : enemy10_closing_rows[0].si);
    for (size_t k = 0; k < texts.size(); k++) {
        over_code(code, name, texts[k], 3, "closing text");
        kt_image_put(im.image, texts[k], {(uint8_t)('K' + k), (uint8_t)('k' + k), 0x00});
    }
    for (int sec = 0; sec < OVERLAY_SECTIONS; sec++) {
        over_code(code, name, (uint16_t)(im.layout->section_table + 4 * sec), 4, "section table");
        kt_enemy_section(im, sec, marked, {});
    }
    return fit_overlay_area(im.image);
}

// The second stage's overlay with its real code: the library and the
// stage's own routines assembled at ENEMY2's values (so that every entry's
// code hash holds and the translations run), the init, spawn and tick
// entries the library's schedule walks, and a schedule near the stage's
// start (the camera stays there while nobody walks): a timed walker and a
// hopper (the stage's own routines 3831h and 3B63h, their other modes the
// stage's idle entry 3942h), each drawn as sprite 0 of slot 0, harmless;
// their handlers the library's lone far return. In the English table the
// schedule holds the stage's closing object as well (3C49h), past the
// place STORY2's start gives the camera, which run 3's walk reaches.
enum : uint16_t {
    STAGE2_DATA = 0x2000,
    STAGE2_PICTURES = 0x2E00,    // one word a type
    STAGE2_PATTERN = 0x2EF0,     // sprite 0 of slot 0, looped
    STAGE2_BEHAVIOURS = 0x2F00,  // one word a group, then the mode tables
    STAGE2_IDLE = 0x3942,
    STAGE2_FAR_RETURN = 0x1090,
};
KtImage game_stage2_enemy(KtGameBuild b) {
    KtEnemyImage im = kt_enemy_image("ENEMY2.COM");
    const KtEnemyLibrary& code = kt_enemy2_stage();
    for (size_t k = 0; k < code.bytes.size() && k < im.image.file.size(); k++)
        if (code.held[k]) im.image.file[k] = code.bytes[k];
    im.next = STAGE2_DATA;
    kt_enemy_header(im, STAGE2_PICTURES, STAGE2_BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // In the English table, the closing object too (kt_game_stage_closings).
    const KtGameStageClosing* c = kt_game_stage_closing(2);
    std::vector<KtJoStageGroup> groups = {{1, {KT_GAME_STAGE2_WALKER, STAGE2_IDLE, STAGE2_IDLE, STAGE2_IDLE}},
                                          {2, {KT_GAME_STAGE2_HOPPER, STAGE2_IDLE, STAGE2_IDLE, STAGE2_IDLE}}};
    if (c) groups.push_back({c->group, {c->mode}}), groups.push_back({c->left_group, {c->far_return}});
    kt_jo_stage_groups(im, STAGE2_BEHAVIOURS, groups);
    for (int g = 0; g < 2; g++) {
        KtEnemyType d{};
        d.cls = 1, d.strength = 2, d.gravity = 1, d.map_collision = 1, d.contact = 1, d.group = (uint8_t)(g + 1);
        d.half_width = 2, d.half_height = 8, d.speed_x = 1, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = STAGE2_FAR_RETURN;
        kt_enemy_type(im, g + 1, d);
    }
    if (c) closing_types(im, *c, nullptr, "ENEMY2.COM");
    single_sprite_pictures(im.image, STAGE2_PICTURES, STAGE2_PATTERN);
    std::vector<KtEnemySpawn> marked = {{KT_GAME_STAGE2_WALKER_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF},
                                        {KT_GAME_STAGE2_HOPPER_X, KT_JO_STAGE_SPAWN_Y, 2, 192, 0xFF}};
    if (c) marked.push_back(closing_record(*c));
    for (int sec = 0; sec < 2; sec++) kt_enemy_section(im, sec, marked, {});
    return im.image;
}

// A scene script: picture `file` on both pages, shadow colour 0Ch, the
// characters of `text` with the pen at byte column x, line y, a wait of
// `wait` frames, the end. The picture's name is the main program's
// JoFileName (the disk number, then the name): the string's first byte,
// which the scene steps over unread, is the disk number that the loader of
// story service 59 skips.
KtBytes scene_script(const char* file, const char* text, int x, int y, uint8_t wait = 2) {
    auto w = kt_vorada_word;
    KtBytes script = {0x07, 0x00};
    const KtBytes parts[] = {kt_vorada_string(file),
                             w(0xFFFF),
                             w(0xFFFF),
                             w(VORADA_PALETTE),
                             KtBytes{0x03, 0x0C, 0x04},
                             w((uint16_t)(80 * y + x)),
                             KtBytes(text, text + strlen(text)),
                             KtBytes{0x05, wait, 0x00}};
    for (const KtBytes& p : parts) script.insert(script.end(), p.begin(), p.end());
    return script;
}

// The visual-scene overlay: scene 4 shows a picture on both pages, then the
// English characters of KT_GAME_SCENE_TEXT (the Japanese build's
// KT_GAME_SCENE_KANJI), waits its frames and ends; scene 6 the same with
// its own picture and KT_GAME_LAST_SCENE_TEXT (no character in the
// Japanese build); each at its script's place in the build's overlay
// (English 1E02h and 2911h, Japanese 1E30h and 2940h). The glyph fetch's
// nibble table widens every font pixel to two.
KtImage game_scene_overlay(KtGameBuild b) {
    bool en = b == KT_GAME_ENGLISH;
    // The Japanese scene 4's one double-byte character takes the frames of
    // the English one's wait (the overlay's delay after a character is 2).
    const char kanji[] = {(char)(KT_GAME_SCENE_KANJI >> 8), (char)(KT_GAME_SCENE_KANJI & 0xFF), 0};
    KtBytes scene4 = scene_script(KT_GAME_SCENE_PICTURE, en ? KT_GAME_SCENE_TEXT : kanji, KT_GAME_SCENE_X,
                                  KT_GAME_SCENE_Y, en ? 2 : 0);
    KtImage im = kt_vorada_scene_overlay(en ? 0x1E02 : 0x1E30, scene4);
    kt_image_put(im, en ? 0x2911 : 0x2940,
                 scene_script(KT_GAME_LAST_SCENE_PICTURE, en ? KT_GAME_LAST_SCENE_TEXT : "", KT_GAME_LAST_SCENE_X,
                              KT_GAME_LAST_SCENE_Y));
    for (int n = 0; n < 16; n++) kt_image_put(im, (uint16_t)(VORADA_GLYPH_NIBBLES + n), {kt_vorada_doubled(n)});
    return im;
}

// A ledge of two solid rows across a map `w` cells wide, `h` tall, from
// row `row` on.
void put_ledge(KtBytes& map, int w, int h, int row) {
    for (int y = row; y < row + 2; y++)
        for (int x = 0; x < w; x++) {
            map[(size_t)(4 + y * w + x)] = 1;
            map[(size_t)(4 + w * h + y * w + x)] = 0x0F;
        }
}

// The tenth stage's map (KT_GAME_STAGE10_*).
KtBytes stage10_map() {
    return kt_jo_stage_map(KT_GAME_STAGE10_MAP_ROWS, KT_GAME_STAGE10_FLOOR_ROW, KT_GAME_STAGE10_MAP_W);
}

// The map of the English stages 4, 8 and 9 (KT_GAME_DEEP_*).
KtBytes deep_map() {
    const int w = KT_GAME_DEEP_MAP_W, h = KT_GAME_DEEP_MAP_ROWS;
    KtBytes b = kt_jo_stage_map(h, KT_GAME_DEEP_FLOOR_ROW, w);
    put_ledge(b, w, h, KT_GAME_DEEP_TOP_ROW);
    put_ledge(b, w, h, KT_GAME_DEEP_LEDGE_ROW);
    return b;
}

// The table of files of build `b`: every program's image with that build's
// values, under the descriptor the program table names for the build; the
// data files the same in both builds.
std::vector<KtGameFile> build(KtGameBuild b) {
    std::vector<KtGameFile> f;
    f.push_back(program(b, "BOOT.COM", game_boot()));
    f.push_back(program(b, "ONGCHK.COM", ongchk_image()));
    f.push_back(program(b, "PDR.COM", kt_run_pdr_image()));
    f.push_back(program(b, "PPSDRV.COM", kt_run_pps_image()));
    f.push_back(program(b, "PMDB2.COM", game_pmd()));
    KtImage logo = game_logo();
    f.push_back(program(b, "VORNLOGO.EXE", logo, kt_logo_exe(logo)));
    f.push_back(program(b, "OP.COM", game_opening()));
    f.push_back(data(kt_op_glyph_file, kt_lzss_pack(kt_pattern(189 * 34, 4))));
    f.push_back(data(kt_op_decoder_file, kt_lzss_pack(kt_pattern(300, 1))));
    f.push_back(data(kt_op_effect_file, kt_lzss_pack(KtBytes(256 * 6, 0))));
    KtBytes song1 = kt_lzss_pack(kt_run_opening_song(KT_RUN_SONG1_SEMITONE));
    f.push_back(data(kt_op_song1_file, song1));
    f.push_back(data("SONGA", song1));
    f.push_back(data(kt_op_song2_file, kt_lzss_pack(kt_run_opening_song(KT_RUN_SONG2_SEMITONE))));
    game_main(b, f);
    f.push_back(program(b, "VIRURA.COM", game_driver(kt_grp_egc)));
    f.push_back(program(b, "GRPGDC.COM", game_driver(kt_grp_gdc)));
    f.push_back(program(b, "MAGLOAD.COM", kt_game_magload_image()));
    f.push_back(program(b, "VORADA.COM", game_scene_overlay(b)));
    f.push_back(data(KT_GAME_SCENE_PICTURE, kt_vorada_mag(0, 0, 63, 31)));
    f.push_back(data(KT_GAME_LAST_SCENE_PICTURE, kt_vorada_mag(0, 0, 63, 31)));
    // The first stage: what STORY1's start loads, its stage overlay.
    f.push_back(data(kt_jo_stage_names[0], kt_jo_stage_tiles()));
    f.push_back(data(kt_jo_stage_names[1], kt_jo_stage_palette()));
    f.push_back(data(kt_jo_stage_names[2], kt_jo_stage_map()));
    f.push_back(data(KT_GAME_STAGE10_MAP, stage10_map()));
    f.push_back(data(KT_GAME_DEEP_MAP, deep_map()));
    f.push_back(program(b, kt_jo_stage_names[3], fit_overlay_area(game_stage_enemy())));
    // Each overlay's main, event, clear and finish entries, where its own
    // scene code places them (the same in both builds: the English scene
    // code differs in the text operands alone). STORY10's event and clear
    // words name its camera-dispatch routine, a far routine that does
    // nothing while the camera-event lists are empty (0651h, the far return
    // a disarmed trigger record names, is no entry of its module).
    static const uint16_t headers[10][4] = {{0x07E6, 0x086E, 0x05F3, 0x099E}, {0x095A, 0x0C00, 0x0C00, 0x062F},
                                            {0x0802, 0x088A, 0x088A, 0x05CF}, {0x0823, 0x08AC, 0x08AC, 0x05D9},
                                            {0x091F, 0x0A05, 0x0A05, 0x0A05}, {0x08E9, 0x0979, 0x05FD, 0x0979},
                                            {0x07DB, 0x089B, 0x05C1, 0x089B}, {0x09C1, 0x0A5E, 0x05DF, 0x0B6E},
                                            {0x0BCC, 0x0C54, 0x05F3, 0x0CF5}, {0x0AEA, 0x0B69, 0x0B69, 0x0F4C}};
    for (int n = 1; n <= 10; n++) {
        char name[16];
        snprintf(name, sizeof name, "STORY%d.COM", n);
        const KtStoryValues& v = b == KT_GAME_ENGLISH ? kt_story_overlay_en(n) : kt_story_overlay(n);
        KtStoryImage im = kt_story_image(v, (uint8_t)n, true);
        const uint16_t* h = headers[n - 1];
        kt_story_header(im, h[0], h[1], h[2], h[3]);
        if (n == 1)
            story1_files(im.image, v);
        else
            story_stage_files(im.image, v, n);
        f.push_back(program(b, name, im.image));
    }
    f.push_back(program(b, "ENEMY2.COM", fit_overlay_area(game_stage2_enemy(b))));
    for (int n = 3; n <= 10; n++) {
        char name[16];
        snprintf(name, sizeof name, "ENEMY%d.COM", n);
        f.push_back(program(b, name, game_stage_overlay(b, n)));
    }
    return f;
}

// The twins of each build, made once (their list keeps pointers into it).
struct GameTwins {
    std::vector<ModuleDescriptor> rows;
    std::list<std::vector<ModuleEntry>> wrapped;  // entry tables of kt_game_wrap_entry
    std::vector<const ModuleDescriptor*> twins;
    std::vector<CodeFile> code_files;
};
GameTwins game_twins[2];
GameTwins& twins_of(KtGameBuild b) { return game_twins[b == KT_GAME_ENGLISH]; }

}  // namespace

const uint8_t kt_game_story1_text[KT_GAME_STORY1_TEXT_BYTES] = {0x82, 0xA0, 0x88, 0x9F, 0x41, 0x20, 0x00};
const uint8_t kt_game_story1_en_text[KT_GAME_STORY1_EN_TEXT_BYTES] = {'H', 'e', 'y', 0x00};

// The text scenes (the overlays' own handlers and the names their service
// 14 reads) and the boxes of their first text calls. The trigger's column
// is the player's start column where the scene moves him out of it before
// its first frame of waiting (its camera or view services), else one that
// the walk right reaches: a box that still holds him would start the
// scene again from each of its frames. en/STORY4's scene (094Dh, the text
// its operand 4, 2960h) moves nobody: its box is the row above the one
// the player lands in on the deep map, which he passes in his fall (the
// player of run 2, whose map is the shallow one, dies higher up).
// en/STORY8's handler 06F2h runs first over the start column (the camera
// to 50h, the player out of the column). en/STORY9's row is its closing
// camera-event handler (story9_closing).
const KtGameStoryText kt_game_story_texts[KT_GAME_STORY_TEXTS] = {
    {2, 2, 0x0C42, 0x0F2A, 0x0F36, 0x06, 0x14, "Two"},
    {3, 2, 0x0928, 0x0BE7, 0x0BF3, 0x02, 0x14, "Three"},
    {5, 2, 0x0A06, 0x1276, 0x1282, 0x00, 0x14, "Five"},
    {6, 3, 0x0A4D, 0x0D83, 0x0D8F, 0x1E, 0x32, "Six"},
    {7, 6, 0x08F3, 0x0B96, 0x0BA2, 0x14, 0x14, "Seven"},
    {4, 0, 0x094D, 0, 0, 0x14, 0x32, "Four", 3, KT_GAME_DEEP_FLOOR_ROW - 2},
    {8, 2, 0x0B6E, 0x0E7F, 0x0E8B, 0x02, 0x32, "Eight", 0, -1, 0x06F2},
    {9, 0, 0x086A, 0, 0, 0x12, 0x14, "Nine"},
};
// Each overlay's closing routine (ENEMY2 3C49h, ENEMY3 3BBDh, en/ENEMY4
// 3E09h, ENEMY5 4357h, ENEMY6 3D38h, ENEMY7 373Bh, ENEMY8 3E79h, en/ENEMY9
// 3D0Ch), in the group and with
// the types its stage-run tests give it, at a place the camera's window
// passes in run 3's walk. ENEMY2's is type 50 of group 9 with class 4 (its
// own sweep ends it); what it leaves is in group 19. STORY3's
// start puts the camera at y 240h and the player low in the map, where he
// stays: its closing lies in that first window (x 40, y 700). The closing
// acts once the stage's text scene has let the objects run again.
// STORY8's start puts the camera at 0, 540h: its closing (3E79h, group 9's
// mode 3C88h, the handlers the library's far return 0A6Ch, its closing flag
// 3E9Fh 0, as its stage-run test has them) lies past that first window, in
// the one of the camera at 50h, 540h where the handler before its text
// scene (06F2h) puts it: the text scene holds the schedule, so the closing
// spawns once the scene has ended. en/ENEMY4's closing lies where the walk
// right brings the window after en/STORY4's text scene (on the deep map's
// floor). en/ENEMY9's has no schedule record: en/STORY9's closing handler
// makes its object (type 2Fh, carrying kind 18h, which the closing drops:
// a type of its own); the closing leaves it in mode 4, the far return.
// ENEMY7's closing, no longer alone among the first five objects once it
// has made its type 17h, drops what it carries (type 24) and becomes type
// 21.
const KtGameStageClosing kt_game_stage_closings[KT_GAME_STAGE_CLOSINGS] = {
    {2, 560, KT_JO_STAGE_SPAWN_Y, 50, 9, 0x3C49, {23}, STAGE2_FAR_RETURN, 0, 0, 4, 19},
    {3, 40, 700, 6, 8, 0x3BBD, {23}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
    {5, 150, KT_JO_STAGE_SPAWN_Y, 6, 6, 0x4357, {0x17}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
    {6, 150, KT_JO_STAGE_SPAWN_Y, 8, 8, 0x3D38, {23}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
    {7, 150, KT_JO_STAGE_SPAWN_Y, 6, 7, 0x373B, {0x17, 21, 24}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
    {8, 150, 1500, 37, 8, 0x3E79, {23}, OVERLAY_HANDLER_RETURN, 0x3C88, ENEMY8_CLOSING_FLAG, 0, 9},
    {9, 0, 0, KT_GAME_STAGE9_CLOSING_TYPE, 7, 0x3D0C, {0x18}, OVERLAY_FAR_RETURN, 0, 0, 0, 9, 4},
    {4, 260, KT_GAME_DEEP_FLOOR_ROW * 16 - 12, 6, 5, 0x3E09, {23}, OVERLAY_FAR_RETURN, 0, 0, 0, 9},
};

const KtGameStoryText kt_game_stage10_text = {10, 0, KT_GAME_STAGE10_TEXTS, 0, 0, 0x0A, 0x14, "Ten", 3};

const KtGameStageClosing* kt_game_stage_closing(int stage) {
    for (const KtGameStageClosing& c : kt_game_stage_closings)
        if (c.stage == stage) return &c;
    return nullptr;
}

const char* kt_game_stage_map(int stage, KtGameBuild b) {
    if (stage == 10) return KT_GAME_STAGE10_MAP;
    if (stage == 4 || stage == 8 || stage == 9) return KT_GAME_DEEP_MAP;
    return kt_jo_stage_names[2];
}

const KtGameStoryText* kt_game_story_text(int stage) {
    for (const KtGameStoryText& t : kt_game_story_texts)
        if (t.stage == stage) return &t;
    return nullptr;
}

const KtGameStoryText* kt_game_story_text(int stage, KtGameBuild b) {
    return b == KT_GAME_ENGLISH || (stage >= 6 && stage <= 9) ? kt_game_story_text(stage) : nullptr;
}

const char* kt_game_picture(int stage) {
    static const char* const names[10] = {KT_GAME_PICTURE, "PIC2.MAG", "PIC3.MAG", "PIC4.MAG", "PIC5.MAG",
                                          "PIC6.MAG",      "PIC7.MAG", "PIC8.MAG", "PIC9.MAG", KT_GAME_LAST_PICTURE};
    return stage >= 1 && stage <= 10 ? names[stage - 1] : "";
}

const KtGameNote kt_game_stage_fm_notes[2] = {{4, 9}, {5, 2}};
const KtGameNote kt_game_stage_ssg_notes[2] = {{3, 5}, {2, 11}};

KtBytes kt_game_stage_song() {
    KtPmdSong song;
    song.parts.resize(11);
    song.parts[0] = stage_part(100, kt_game_stage_fm_notes);
    song.parts[7] = stage_part(11, kt_game_stage_ssg_notes);
    return kt_pmd_song(song);
}

KtImage kt_game_stage_overlay(KtGameBuild b, int n) {
    if (n >= 3 && n <= 10) return game_stage_overlay(b, n);
    const KtGameFile* f = kt_game_file(n == 2 ? "ENEMY2.COM" : "ENEMY1.COM", b);
    return f ? f->image : KtImage{0, {}};
}

const std::vector<KtGameFile>& kt_game_files(KtGameBuild b) {
    static std::vector<KtGameFile> files[2];
    std::vector<KtGameFile>& t = files[b == KT_GAME_ENGLISH];
    if (t.empty()) t = build(b);
    return t;
}

void kt_game_write_folder(const std::string& dir, KtGameBuild b) {
    for (const KtGameFile& f : kt_game_files(b)) kt_write_file(dir + "/" + f.name, f.data);
}

void kt_game_write_fall_folder(const std::string& dir, KtGameBuild b) {
    kt_game_write_folder(dir, b);
    kt_write_file(dir + "/" KT_GAME_DEEP_MAP, kt_jo_stage_map());
}

KtBytes kt_game_hdi(KtGameBuild b) {
    std::vector<KtFile> files;
    size_t bytes = 0;
    for (const KtGameFile& f : kt_game_files(b)) {
        files.push_back(KtFile{f.name, f.data});
        bytes += f.data.size();
    }
    // Room for every file with a cluster's slack each, and the save files.
    int kib = (int)(bytes / 1024) + (int)files.size() + 4096;
    KtBytes volume = kt_mkfs(KtMkfs{16, 512, 1, kib, 512}, files);
    if (volume.empty()) return {};
    return kt_wrap_hdi(volume, KtHdi{512, 17, 8, 1, 0, 0, 0});
}

void kt_game_register(KtGameBuild b) {
    const std::vector<KtGameFile>& files = kt_game_files(b);
    GameTwins& g = twins_of(b);
    std::vector<ModuleDescriptor>& twin_rows = g.rows;
    std::vector<const ModuleDescriptor*>& twins = g.twins;
    std::vector<CodeFile>& code_files = g.code_files;
    if (twins.empty()) {
        twin_rows.reserve(files.size());
        for (const KtGameFile& f : files) {
            if (!f.real) continue;
            const ModuleDescriptor* real = f.real;
            uint8_t first32[32] = {0};
            memcpy(first32, f.image.file.data(), f.image.file.size() < 32 ? f.image.file.size() : 32);
            twin_rows.push_back(rt_module_twin(real, first32));
            const ModuleDescriptor* t = &twin_rows.back();
            twins.push_back(t);
            code_files.push_back(CodeFile{t, f.name.c_str(), rt_fnv1a(f.data.data(), (unsigned long)f.data.size())});
        }
        code_files.push_back(CodeFile{nullptr, nullptr, 0});
    }
    for (const ModuleDescriptor* t : twins) kt_program_add(t);
    rt_registry_set_code_files(code_files.data());
}

uint8_t kt_game_scene_glyph(int line, int half) {
    return (uint8_t)(half ? 0x5A ^ (line * 29) : 0x81 | (line * 37 + 6));
}

uint8_t kt_game_hud_byte(int cell, int plane, int row, int byte) {
    return (uint8_t)(byte ? (cell * 11 + row * 37 + plane * 73 + 5) : (cell + 1 + 80 * plane + 16 * row));
}

uint16_t kt_game_grp_service(int build, int n) {
    return build ? game_grp_services[n] : gdc_offset(game_grp_services[n]);
}

int kt_game_start(const std::string& game, void (*before)(), KtGameBuild b) {
    // The machine's reset is the start-up's own (machine_reset).
    disk_reset();
    kt_program_clear();
    kt_game_register(b);
    if (before) before();
    // Kept outside the frame: a test's probe may leave the run by longjmp.
    static char argv0[] = "kesto";
    static std::string arg;
    arg = game;
    char* argv[] = {argv0, &arg[0], nullptr};
    return host_main(2, argv);
}

const CodeFile* kt_game_code_files(KtGameBuild b) { return twins_of(b).code_files.data(); }

TranslatedFn kt_game_wrap_entry(const char* file, uint16_t off, TranslatedFn fn, KtGameBuild b) {
    kt_game_register(b);
    GameTwins& g = twins_of(b);
    for (ModuleDescriptor& t : g.rows) {
        if (kt_game_twin(file, b) != &t) continue;
        std::vector<ModuleEntry> entries;
        for (const ModuleEntry* e = t.entries; e->func; e++) entries.push_back(*e);
        entries.push_back(ModuleEntry{0, 0, nullptr, 0, 0});
        for (ModuleEntry& e : entries)
            if (e.func && e.seg == 0 && e.off == off) {
                TranslatedFn real = e.func;
                e.func = fn;
                g.wrapped.push_back(std::move(entries));
                t.entries = g.wrapped.back().data();
                return real;
            }
    }
    return nullptr;
}

const ModuleDescriptor* kt_game_twin(const char* name, KtGameBuild b) {
    for (const CodeFile& c : twins_of(b).code_files)
        if (c.module && strcmp(c.file_name, name) == 0) return c.module;
    return nullptr;
}

size_t KtGameRun::at(const std::string& text, size_t from) const {
    size_t a = child.err.find(text, from);
    return a == std::string::npos ? a : a + text.size();
}

std::string KtGameRun::end_state() const {
    size_t a = at("frame limit ");
    size_t s = a == std::string::npos ? a : child.err.find("state ", a);
    return s == std::string::npos ? std::string() : child.err.substr(s + 6, 16);
}

KtGameRun kt_game_run(const std::string& game, const char* keys, int frames, const KtGameRunSettings& s) {
    remove(s.missing_path.c_str());
    std::string frame_text = std::to_string(frames), dump_text = std::to_string(s.dump_every);
    KtGameRun r;
    r.child = kt_run_child([&] {
        kt_setenv("KESTO_FAST", "1");
        kt_setenv("KESTO_MAX_FRAMES", frame_text.c_str());
        kt_setenv("KESTO_MISSING", s.missing_path.c_str());
        kt_setenv("KESTO_FONT_ROM", s.font_path.empty() ? nullptr : s.font_path.c_str());
        kt_setenv("KESTO_KEYS", keys && keys[0] ? keys : nullptr);
        kt_setenv("KESTO_SOUND", nullptr);
        kt_setenv("KESTO_EXEC_CODES", nullptr);
        kt_setenv("KESTO_EGC", s.egc);
        kt_setenv("KESTO_STAGE", s.stage.empty() ? nullptr : s.stage.c_str());
        pc98_scheduler_probe = s.probe;
        kt_setenv("KESTO_DUMP_EVERY", s.dump_every ? dump_text.c_str() : nullptr);
        kt_setenv("KESTO_DUMP_DIR", s.dump_every ? s.dump_dir.c_str() : nullptr);
        if (s.in_child) s.in_child();
        int rc = kt_game_start(game, kt_opna_record, s.build);
        printf("\nhost_main returned %d\n", rc);
    });
    KtBytes m = kt_read_file(s.missing_path);
    std::string text(m.begin(), m.end());
    for (size_t at = 0; at < text.size();) {
        size_t e = text.find('\n', at);
        if (e == std::string::npos) e = text.size();
        size_t n = e > at && text[e - 1] == '\r' ? e - at - 1 : e - at;  // a Windows line end
        if (n) r.missing.push_back(text.substr(at, n));
        at = e + 1;
    }
    return r;
}

void kt_game_expect_no_disagreement(const KtGameRun& r, const std::string& main_module) {
    static const char* const bad[] = {"rt fatal",        "not recompiled",         "unknown service",
                                      "does not match",  "unknown address",        "taken as the code file",
                                      "was cut to its first", "not written",          "is on no drive"};
    char stand_in[64];
    snprintf(stand_in, sizeof stand_in, "] %s: indirect call to 0000:%04x ", main_module.c_str(), KT_JO_STAND_IN_DL0);
    const std::string& log = r.child.err;
    for (const char* b : bad)
        for (size_t at = log.find(b); at != std::string::npos; at = log.find(b, at + 1)) {
            size_t s = log.rfind('\n', at);
            s = s == std::string::npos ? 0 : s + 1;
            std::string line = log.substr(s, log.find('\n', at) - s);
            if (line.find(stand_in) != std::string::npos) continue;
            ADD_FAILURE() << line;
            break;
        }
}

KtGameStateRuns kt_game_state_runs(const std::function<KtGameRun()>& save, const std::function<KtGameRun()>& load,
                                   const char* save_at, const std::string& states) {
    KtGameStateRuns r;
    mkdir(states.c_str(), 0755);
    kt_setenv("KESTO_STATE_DIR", states.c_str());
    kt_setenv("KESTO_STATE_SAVE_AT", save_at);
    r.saved = save();
    kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
    EXPECT_FALSE(r.saved.end_state().empty()) << r.saved.child.err;
    EXPECT_NE(r.saved.at("state: Saved to slot 1"), std::string::npos) << r.saved.child.err;
    kt_setenv("KESTO_STATE_LOAD", "1");
    r.loaded = load();
    kt_setenv("KESTO_STATE_LOAD", nullptr);
    kt_setenv("KESTO_STATE_DIR", nullptr);
    remove((states + "/state1.sav").c_str());
    rmdir(states.c_str());
    EXPECT_NE(r.loaded.at("state: Loaded slot 1"), std::string::npos) << r.loaded.child.err;
    return r;
}

const KtGameFile* kt_game_file(const char* name, KtGameBuild b) {
    for (const KtGameFile& f : kt_game_files(b))
        if (f.name == name) return &f;
    return nullptr;
}

int kt_game_expect_sprite(const std::string& vram, const KtBytes& table, const KtBytes& sheet, int n, int x, int y,
                          const std::string& what) {
    auto word_at = [](const KtBytes& b, size_t at) {
        return at + 1 < b.size() ? (unsigned)(b[at] | b[at + 1] << 8) : 0u;
    };
    size_t e = 8 + 12 * (size_t)n;
    unsigned para = word_at(table, e), off = word_at(table, e + 2);
    int bytes = (int)(word_at(table, e + 4) >> 3), rows = (int)word_at(table, e + 6);
    size_t data = 16 * (size_t)para + off, plane = (size_t)(bytes * rows);
    EXPECT_GT(bytes * rows, 0) << what;
    EXPECT_LE(data + 5 * plane, sheet.size()) << what;
    if (bytes * rows <= 0 || data + 5 * plane > sheet.size()) return 1;
    if (vram.size() < 2u * 4 * 80 * 192) {
        ADD_FAILURE() << what << ": no picture";
        return 1;
    }
    int wrong = 0, seen = 0;
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < bytes; k++) {
            int line = y + r, col = x + k;
            if (line < 0 || line >= 192 || col < 0 || col >= 80) continue;
            seen++;
            uint8_t mask = sheet[data + (size_t)(r * bytes + k)];
            for (int p = 0; p < 4; p++) {
                uint8_t want = sheet[data + plane * (size_t)(1 + p) + (size_t)(r * bytes + k)];
                unsigned got = 0;
                sscanf(vram.c_str() + 2 * ((size_t)p * 80 * 192 + (size_t)(80 * line + col)), "%2x", &got);
                if ((got & mask) == (want & mask) && (got & ~mask & want) == (want & ~mask & 0xFF)) continue;
                if (wrong++ < 3)
                    ADD_FAILURE() << what << ": plane " << p << " line " << line << " column " << col << " is " << got
                                  << ", the sprite's byte " << (int)want << " under mask " << (int)mask;
            }
        }
    EXPECT_GT(seen, 0) << what << " lies off the screen";
    return wrong;
}

// The SSG A tone period in force when SSG A first sounds (its volume first
// set above 0), and when; printed when the child ends (at the frame limit).
static void report_first_tone() {
    int lo = -1, hi = -1;
    for (const KtOpnaWrite& w : kt_opna_writes()) {
        if (w.bank) continue;
        if (w.reg == 0x00) lo = w.value;
        if (w.reg == 0x01) hi = w.value;
        if (w.reg == 0x08 && (w.value & 0x1F) != 0 && lo >= 0 && hi >= 0) {
            printf("\nfirst tone %d at %lld\n", hi << 8 | lo, (long long)w.ns);
            break;
        }
    }
    fflush(stdout);
}

// The notes of FM channel 1 and SSG B as they reach the board, printed when
// the child ends: "fm W at NS" for each new frequency word (block in bits
// 13-11, F-number in bits 10-0) that A4h and then A0h of the first bank
// write, "ssg-b P at NS" for each new tone period that 02h and then 03h
// write (a note's pitch output writes the pair in that order); words of 0
// (the chip's reset) left out.
enum { SONG_EVENTS = 8 };
static void report_stage_song() {
    int a4 = 0, fm_last = 0, fm_n = 0;
    int lo = 0, ssg_last = 0, ssg_n = 0;
    for (const KtOpnaWrite& w : kt_opna_writes()) {
        if (w.bank) continue;
        if (w.reg == 0xA4) a4 = w.value;
        if (w.reg == 0xA0) {
            int f = (a4 << 8 | w.value) & 0x3FFF;
            if (f && f != fm_last && fm_n++ < SONG_EVENTS) printf("\nfm %d at %lld\n", f, (long long)w.ns);
            if (f) fm_last = f;
        }
        if (w.reg == 0x02) lo = w.value;
        if (w.reg == 0x03) {
            int p = (w.value & 0x0F) << 8 | lo;
            if (p && p != ssg_last && ssg_n++ < SONG_EVENTS) printf("\nssg-b %d at %lld\n", p, (long long)w.ns);
            if (p) ssg_last = p;
        }
    }
    fflush(stdout);
}

// The note starts of FM channel 1 and SSG B, printed when the child ends,
// for a whole run, whose every stage title starts the stage song anew (a
// new start of a note the song played last writes no new pitch): "fm-on W
// at NS" for each key-on of channel 1 (register 28h with slot bits, channel
// 0) with the frequency word that A4h and A0h last wrote, "ssg-b-on P at
// NS" for each write of SSG B's volume (09h) above 0 after one of 0 (or the
// first) with the tone period of the note: a note's output raises the
// volume, then writes 02h and 03h in the same play step (the period 03h
// writes within a millisecond of the volume, else the one in force).
enum { NOTE_STARTS = 4000 };
static void report_note_starts() {
    const int64_t ms = 1000000;
    int a4 = 0, a0 = 0, fm_n = 0;
    int lo = 0, hi = 0, ssg_n = 0;
    bool ssg_silent = true;
    int64_t rise = -1;  // the volume's rise whose period is not written yet
    auto ssg_note = [&](int64_t at) {
        if (ssg_n++ < NOTE_STARTS) printf("\nssg-b-on %d at %lld\n", hi << 8 | lo, (long long)at);
        rise = -1;
    };
    for (const KtOpnaWrite& w : kt_opna_writes()) {
        if (w.bank) continue;
        if (rise >= 0 && (w.ns - rise > ms || w.reg == 0x09)) ssg_note(rise);
        if (w.reg == 0xA4) a4 = w.value;
        if (w.reg == 0xA0) a0 = w.value;
        if (w.reg == 0x28 && (w.value & 0x07) == 0 && (w.value & 0xF0) && fm_n++ < NOTE_STARTS)
            printf("\nfm-on %d at %lld\n", (a4 << 8 | a0) & 0x3FFF, (long long)w.ns);
        if (w.reg == 0x02) lo = w.value;
        if (w.reg == 0x03) {
            hi = w.value & 0x0F;
            if (rise >= 0) ssg_note(rise);
        }
        if (w.reg == 0x09) {
            bool sounds = (w.value & 0x1F) != 0;
            if (sounds && ssg_silent) rise = w.ns;
            ssg_silent = !sounds;
        }
    }
    if (rise >= 0) ssg_note(rise);
    fflush(stdout);
}

// The events "tag V at NS" of report_stage_song and report_note_starts,
// in their order.
static std::vector<std::pair<int, long long>> song_events(const std::string& out, const std::string& tag) {
    std::vector<std::pair<int, long long>> v;
    for (size_t a = out.find("\n" + tag + " "); a != std::string::npos; a = out.find("\n" + tag + " ", a + 1)) {
        int value = 0;
        long long ns = 0;
        if (sscanf(out.c_str() + a + tag.size() + 2, "%d at %lld", &value, &ns) == 2) v.push_back({value, ns});
    }
    return v;
}

// The stage song on the board, from its own data: FM channel 1's first
// notes at the frequency word of block = the note's octave and F-number =
// the pitch table's word for its semitone, SSG B's at the period of the
// note-to-period rule (the table's word shifted right by the octave, the
// last bit out added); the two notes in turn as the loop repeats them, the
// first of both parts in the same play step, after the logo's first tone
// (`logo_ns`), each part's second note as long after its first (both
// 24 steps).
static void expect_stage_song(const std::string& out, long long logo_ns) {
    SCOPED_TRACE("the stage song");
    std::vector<std::pair<int, long long>> fm = song_events(out, "fm"), ssg = song_events(out, "ssg-b");
    ASSERT_GE(fm.size(), 4u);
    ASSERT_GE(ssg.size(), 4u);
    for (int i = 0; i < 4; i++) {
        const KtGameNote& f = kt_game_stage_fm_notes[i % 2];
        const KtGameNote& g = kt_game_stage_ssg_notes[i % 2];
        EXPECT_EQ(fm[i].first, (f.octave & 7) << 11 | kt_pmd_fnumbers[f.semitone]) << "FM note " << i;
        EXPECT_EQ(ssg[i].first, kt_run_ssg_period(g.octave, g.semitone)) << "SSG B note " << i;
    }
    const long long ms = 1000000;
    EXPECT_GT(fm[0].second, logo_ns);
    EXPECT_LT(llabs(fm[0].second - ssg[0].second), 2 * ms);
    long long fm_note = fm[1].second - fm[0].second, ssg_note = ssg[1].second - ssg[0].second;
    EXPECT_GT(fm_note, 100 * ms);
    EXPECT_LT(llabs(fm_note - ssg_note), 2 * ms);
}

void kt_game_expect_song_start(const std::string& out, long long from_ns, long long to_ns, const std::string& what) {
    auto within = [&](const std::string& tag) {
        std::vector<std::pair<int, long long>> v;
        for (const auto& e : song_events(out, tag))
            if (e.second >= from_ns && (to_ns <= 0 || e.second < to_ns)) v.push_back(e);
        return v;
    };
    std::vector<std::pair<int, long long>> fm = within("fm-on"), ssg = within("ssg-b-on");
    EXPECT_GE(fm.size(), 2u) << what << ": FM channel 1 plays " << fm.size() << " notes of the stage song";
    EXPECT_GE(ssg.size(), 2u) << what << ": SSG B plays " << ssg.size() << " notes of the stage song";
    if (fm.size() < 2 || ssg.size() < 2) return;
    for (int i = 0; i < 2; i++) {
        const KtGameNote& f = kt_game_stage_fm_notes[i];
        const KtGameNote& g = kt_game_stage_ssg_notes[i];
        EXPECT_EQ(fm[i].first, (f.octave & 7) << 11 | kt_pmd_fnumbers[f.semitone])
            << what << ": FM note " << i << " is not the stage song's";
        EXPECT_EQ(ssg[i].first, kt_run_ssg_period(g.octave, g.semitone))
            << what << ": SSG B note " << i << " is not the stage song's";
    }
    const long long ms = 1000000;
    EXPECT_LT(llabs(fm[0].second - ssg[0].second), 2 * ms) << what << ": the parts do not start together";
    long long fm_note = fm[1].second - fm[0].second, ssg_note = ssg[1].second - ssg[0].second;
    EXPECT_GT(fm_note, 100 * ms) << what;
    EXPECT_LT(llabs(fm_note - ssg_note), 2 * ms) << what << ": the parts' first notes differ in length";
}

void kt_game_report_songs() {
    atexit(report_first_tone);
    atexit(report_stage_song);
    atexit(report_note_starts);
}

void kt_game_expect_songs(const std::string& out) {
    // The logo's song: its first note's SSG A period from the pitch table.
    int period = -1;
    long long ns = 0;
    size_t t = out.find("first tone ");
    ASSERT_NE(t, std::string::npos);
    ASSERT_EQ(sscanf(out.c_str() + t, "first tone %d at %lld", &period, &ns), 2);
    EXPECT_EQ(period, kt_run_ssg_period(KT_RUN_LOGO_OCTAVE, KT_RUN_LOGO_SEMITONE));
    expect_stage_song(out, ns);
}

KtBytes kt_game_english_font(const std::string& chars) {
    memset(video_kanji.font_rom, 0, VIDEO_FONT_SIZE);
    for (unsigned char c : chars)
        for (int a5 = 0; a5 < 0x30; a5++) {
            font_port_out(0xA3, 0x09);
            font_port_out(0xA1, c);
            font_port_out(0xA5, (uint8_t)a5);
            uint32_t i = video_kanji_rom_offset();
            if (i) video_kanji.font_rom[i] = a5 >= 0x20 ? (uint8_t)((i * 151 + (i >> 8) * 11 + 3) & 0x7F) : 0;
        }
    return KtBytes(video_kanji.font_rom, video_kanji.font_rom + VIDEO_FONT_SIZE);
}

int kt_game_calls_above_main() {
    return rt_unwind_base ? rt_call_depth - rt_unwind_base->call_depth - 1 : KT_GAME_NO_BASE;
}

KtBytes kt_game_frame_pixels(const std::string& dir, int frame) {
    char name[64];
    snprintf(name, sizeof name, "/frame_%06d.ppm", frame);
    KtBytes f = kt_read_file(dir + name);
    const char head[] = "P6\n640 400\n255\n";
    if (f.size() != sizeof head - 1 + 640 * 400 * 3 || memcmp(f.data(), head, sizeof head - 1) != 0) return {};
    return KtBytes(f.begin() + (sizeof head - 1), f.end());
}

void kt_game_expect_title_picture(const KtBytes& px) {
    ASSERT_EQ(px.size(), 640u * 400 * 3);
    int wrong = 0;
    std::string first;
    for (int y = KT_GAME_TITLE_Y; y < KT_GAME_TITLE_Y + KT_GAME_TITLE_H; y++)
        for (int x = KT_GAME_TITLE_X; x < KT_GAME_TITLE_X + KT_GAME_TITLE_W; x++) {
            int c = kt_game_title_pixel(x, y);
            // MAG order green, red, blue; the frame's red, green, blue.
            uint8_t want[3] = {(uint8_t)((kt_game_title_palette(c, 1) >> 4) * 17),
                               (uint8_t)((kt_game_title_palette(c, 0) >> 4) * 17),
                               (uint8_t)((kt_game_title_palette(c, 2) >> 4) * 17)};
            const uint8_t* got = &px[(size_t)(y * 640 + x) * 3];
            if (memcmp(got, want, 3) == 0) continue;
            if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

