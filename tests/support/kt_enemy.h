// Synthetic stage-overlay images for the tests of the enemy library and the
// stage overlays: the overlay's own data at the offsets of a given overlay
// (the library's layout its record holds), with room for the tests' code
// bytes. Nothing of the game's files is in them: every value is the
// test's.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_program.h"
#include "translated/modules/enemylib/enemylib.h"

// The stage overlays' records in a fixed order: "ENEMY1.COM" to
// "ENEMY10.COM", then the English build's "en/ENEMY4.COM", "en/ENEMY9.COM"
// and "en/ENEMY10.COM".
enum { KT_STAGE_OVERLAYS = 13 };
extern const ModuleDescriptor* const kt_stage_overlays[KT_STAGE_OVERLAYS];
// The enemy library's layout held by the record of overlay i of that list.
const EnemyLibLayout* kt_enemy_layout(int i);
// The same by the overlay's name; a name of no stage overlay fails the test
// (and gives null).
const EnemyLibLayout* kt_enemy_layout(const char* name);

// One schedule record: position, type byte (bit 7: service 53 after a
// serial spawn), direction and carried kind.
struct KtEnemySpawn {
    uint16_t x, y;
    uint8_t type, direction, carried;
};

// An EnemyTypeDescriptor, field by field.
struct KtEnemyType {
    uint8_t cls, strength, gravity, map_collision, flags, contact, group, off_screen;
    uint16_t half_width, half_height;
    uint8_t speed_x, speed_y, behaviour_24, always_run, behaviour_30, anim_set;
    uint16_t aux, exit, tick;
};
// Its 24 bytes.
KtBytes kt_enemy_type_bytes(const KtEnemyType& t);

enum : uint16_t {
    KT_ENEMY_IMAGE_BYTES = 0x47E0,  // the main program's overlay area
    KT_ENEMY_DATA = 0x1900,         // where the builder puts descriptors and lists first
    KT_ENEMY_DROP_FE = ENEMY_DROP_FE,  // drop choices of carried kind FEh (53 bytes)
    KT_ENEMY_DROP_FD = ENEMY_DROP_FD,  // of carried kind FDh (10 bytes)
};

// The image being built, with the layout whose offsets it uses and a cursor
// in the free data area for what the builder places itself.
struct KtEnemyImage {
    KtImage image{0, {}};
    const EnemyLibLayout* layout = nullptr;
    uint16_t next = KT_ENEMY_DATA;
};

// An image of the overlay named `name` ("ENEMY1.COM", "en/ENEMY10.COM" ...):
// KT_ENEMY_IMAGE_BYTES of 00h, the header words 0, the first 32 bytes made
// distinct by `tag` so that images of one test keep their own signatures.
KtEnemyImage kt_enemy_image(const char* name, uint8_t tag = 0);
void kt_enemy_header(KtEnemyImage& im, uint16_t animations, uint16_t behaviours, uint16_t init,
                     uint16_t spawn, uint16_t tick);
// Type n: its descriptor placed in the data area and its word of the type table.
void kt_enemy_type(KtEnemyImage& im, int type, const KtEnemyType& t);
// Section s: both lists placed in the data area (each ended by FFFFh) and
// the section's entry of the section table. Returns the marked list's offset
// (the serial list follows it).
uint16_t kt_enemy_section(KtEnemyImage& im, int section, const std::vector<KtEnemySpawn>& marked,
                          const std::vector<KtEnemySpawn>& serial);
// A list at a given offset, ended by FFFFh.
void kt_enemy_list(KtEnemyImage& im, uint16_t offset, const std::vector<KtEnemySpawn>& list);
// The per-type word table, the direction table, the outcome table and the
// drop tables.
void kt_enemy_value(KtEnemyImage& im, int type, uint16_t value);
void kt_enemy_direction(KtEnemyImage& im, int direction, int16_t dx, int16_t dy);
void kt_enemy_outcome(KtEnemyImage& im, int type, uint16_t action);
void kt_enemy_drops(KtEnemyImage& im, const KtBytes& fe, const KtBytes& fd);
// A hit-box table at its offset: per animation step four signed bytes, the
// half width and height and the two box offsets.
void kt_enemy_hitbox(KtEnemyImage& im, uint16_t table, int step, int8_t half_width, int8_t half_height,
                     int8_t box_x, int8_t box_y);
void kt_enemy_word(KtEnemyImage& im, uint16_t offset, uint16_t w);

// The library's listing (kt_enemy_library_listing.asm), its source at
// an overlay's values with the gaps filled with `gap_fill`, and the library
// assembled at those values: bytes 0000h-1836h, `held` true where the listing
// holds the byte (false below 0016h and in the gaps, whose bytes are 00h).
// Assembled once per overlay; an assembly that fails (an `offset_is` that
// does not hold) is a test failure and leaves the bytes empty.
extern const char* const kt_enemy_library_listing;
std::string kt_enemy_library_source(const EnemyLibLayout* layout, uint8_t gap_fill = 0);
struct KtEnemyLibrary {
    KtBytes bytes;
    std::vector<bool> held;
};
const KtEnemyLibrary& kt_enemy_library(const EnemyLibLayout* layout);
// The library's listing at an overlay's values followed by `more` (an
// overlay's own routines, whose calls name the library's labels), assembled
// as above.
KtEnemyLibrary kt_enemy_assemble(const EnemyLibLayout* layout, const char* more);
// A build's stage listing: `defines` (its own symbols, "" for none), then
// `listing`, after the library's listing at the values of the overlay named
// `name`, assembled as above; an empty result is a test failure.
KtEnemyLibrary kt_enemy_assemble_stage(const char* name, const char* defines, const char* listing);
// The first stage overlay's own routines (kt_enemy1_stage_listing.asm)
// and the library with them at ENEMY1's values, assembled once.
extern const char* const kt_enemy1_stage_listing;
const KtEnemyLibrary& kt_enemy1_stage();
// The second stage overlay's own routines (kt_enemy2_stage_listing.asm)
// and the library with them at ENEMY2's values, assembled once.
extern const char* const kt_enemy2_stage_listing;
const KtEnemyLibrary& kt_enemy2_stage();
// The fourth stage overlay's (kt_enemy4_stage_listing.asm), at
// ENEMY4's values.
extern const char* const kt_enemy4_stage_listing;
const KtEnemyLibrary& kt_enemy4_stage();
// The English fourth stage: the same listing with the English build's text
// offsets (kt_en_enemy4_texts, its defines) in front.
extern const char* const kt_en_enemy4_texts;
const KtEnemyLibrary& kt_en_enemy4_stage();
// The fifth stage overlay's (kt_enemy5_stage_listing.asm), at
// ENEMY5's values.
extern const char* const kt_enemy5_stage_listing;
const KtEnemyLibrary& kt_enemy5_stage();
// The sixth stage overlay's own routines (kt_enemy6_stage_listing.asm),
// with the library at ENEMY6's values, assembled once.
extern const char* const kt_enemy6_stage_listing;
const KtEnemyLibrary& kt_enemy6_stage();
// The eighth stage overlay's own routines (kt_enemy8_stage_listing.asm),
// with the library at ENEMY8's values, assembled once.
extern const char* const kt_enemy8_stage_listing;
const KtEnemyLibrary& kt_enemy8_stage();
// The seventh's (kt_enemy7_stage_listing.asm), the same way.
extern const char* const kt_enemy7_stage_listing;
const KtEnemyLibrary& kt_enemy7_stage();
// The ninth stage overlay's (kt_enemy9_stage_listing.asm), at
// ENEMY9's values.
extern const char* const kt_enemy9_stage_listing;
const KtEnemyLibrary& kt_enemy9_stage();
// The English ninth stage: the same listing with the English build's text
// offsets (kt_en_enemy9_texts, its defines) in front.
extern const char* const kt_en_enemy9_texts;
const KtEnemyLibrary& kt_en_enemy9_stage();
// The builder: the listing's bytes at the image's own overlay values written
// into the image (the gaps keep the image's bytes). The library's code
// replaces the tag of bytes 16h-1Fh: images with the library that one test
// places side by side differ in their header words.
void kt_enemy_put_library(KtEnemyImage& im);
// The same for a stage listing (kt_enemy4_stage() ...): its bytes from 1837h
// on, the overlay's own past the library's, written into the image where
// the listing holds them.
void kt_enemy_put_stage(KtEnemyImage& im, const KtEnemyLibrary& stage);
// FNV-1a 64 of `len` bytes at `off` (an entry's code hash).
uint64_t kt_enemy_code_hash(const KtBytes& bytes, uint16_t off, int len);
