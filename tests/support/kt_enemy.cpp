// Synthetic stage-overlay images.
#include "tests/support/kt_enemy.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "runtime/core/module.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "translated/programs/programs.h"

// Words go low byte first. The order and the total of 24 must stay in step with the cursor advance
// in kt_enemy_type.
KtBytes kt_enemy_type_bytes(const KtEnemyType& t) {
    return {t.cls,
            t.strength,
            t.gravity,
            t.map_collision,
            t.flags,
            t.contact,
            t.group,
            t.off_screen,
            (uint8_t)t.half_width,
            (uint8_t)(t.half_width >> 8),
            (uint8_t)t.half_height,
            (uint8_t)(t.half_height >> 8),
            t.speed_x,
            t.speed_y,
            t.behaviour_24,
            t.always_run,
            t.behaviour_30,
            t.anim_set,
            (uint8_t)t.aux,
            (uint8_t)(t.aux >> 8),
            (uint8_t)t.exit,
            (uint8_t)(t.exit >> 8),
            (uint8_t)t.tick,
            (uint8_t)(t.tick >> 8)};
}

void kt_enemy_word(KtEnemyImage& im, uint16_t offset, uint16_t w) {
    kt_image_put(im.image, offset, {(uint8_t)w, (uint8_t)(w >> 8)});
}

// Tests index this list, and the cache in kt_enemy_library uses the same positions, so its length
// must match KT_STAGE_OVERLAYS.
const ModuleDescriptor* const kt_stage_overlays[KT_STAGE_OVERLAYS] = {
    &enemy1_module, &enemy2_module, &enemy3_module,    &enemy4_module,    &enemy5_module,
    &enemy6_module, &enemy7_module, &enemy8_module,    &enemy9_module,    &enemy10_module,
    &en_enemy4_module, &en_enemy9_module, &en_enemy10_module,
};

const EnemyLibLayout* kt_enemy_layout(int i) {
    EXPECT_TRUE(i >= 0 && i < KT_STAGE_OVERLAYS) << i << " is no stage overlay's place";
    // EXPECT_TRUE only records the failure and goes on, so this return is what keeps a bad index
    // from reaching the array.
    if (i < 0 || i >= KT_STAGE_OVERLAYS) return nullptr;
    const EnemyLibLayout* layout = kt_stage_overlays[i]->layout.as<EnemyLibLayout>();
    // A record without a layout fails the test here, and the caller still receives null.
    EXPECT_NE(layout, nullptr) << kt_stage_overlays[i]->name << ": its record holds no enemy library layout";
    return layout;
}

const EnemyLibLayout* kt_enemy_layout(const char* name) {
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++)
        if (strcmp(kt_stage_overlays[i]->name, name) == 0) return kt_enemy_layout(i);
    ADD_FAILURE() << name << " is no stage overlay";
    return nullptr;
}

KtEnemyImage kt_enemy_image(const char* name, uint8_t tag) {
    KtEnemyImage im;
    im.image = kt_image(0, KT_ENEMY_IMAGE_BYTES);
    im.layout = kt_enemy_layout(name);
    // Bytes 16h-1Fh are code of the host call in a real image; here they
    // carry the tag.
    for (uint16_t i = 0x16; i < 0x20; i++) kt_image_put(im.image, i, {(uint8_t)(tag + i)});
    return im;
}

void kt_enemy_header(KtEnemyImage& im, uint16_t animations, uint16_t behaviours, uint16_t init,
                     uint16_t spawn, uint16_t tick) {
    const uint16_t words[5] = {animations, behaviours, init, spawn, tick};
    // The five words fill offsets 0, 2, 4, 6 and 8 in parameter order.
    for (int i = 0; i < 5; i++) kt_enemy_word(im, (uint16_t)(2 * i), words[i]);
}

void kt_enemy_type(KtEnemyImage& im, int type, const KtEnemyType& t) {
    // The first descriptor lands at 1900h and the next at 1918h if nothing else is placed between
    // them. Calling again for the same type places a new descriptor and repoints the table word;
    // the old bytes stay.
    uint16_t at = im.next;
    kt_image_put(im.image, at, kt_enemy_type_bytes(t));
    im.next = (uint16_t)(at + 24);
    kt_enemy_word(im, (uint16_t)(im.layout->type_table + 2 * type), at);
}

// Writes seven bytes per record and leaves im.next alone, so a caller who picks the offset must
// keep the list clear of what the cursor places. An empty list is just the end word. A record with
// x = FFFFh would begin with the same bytes as that end word.
void kt_enemy_list(KtEnemyImage& im, uint16_t offset, const std::vector<KtEnemySpawn>& list) {
    uint16_t at = offset;
    for (const KtEnemySpawn& r : list) {
        kt_image_put(im.image, at,
                     {(uint8_t)r.x, (uint8_t)(r.x >> 8), (uint8_t)r.y, (uint8_t)(r.y >> 8), r.type,
                      r.direction, r.carried});
        at = (uint16_t)(at + 7);
    }
    kt_enemy_word(im, at, 0xFFFF);
}

uint16_t kt_enemy_section(KtEnemyImage& im, int section, const std::vector<KtEnemySpawn>& marked,
                          const std::vector<KtEnemySpawn>& serial) {
    uint16_t m = im.next;
    kt_enemy_list(im, m, marked);
    // Each list takes 7 bytes per record plus 2 for its end word. Two marked records at 1900h put
    // the serial list at 1910h; if that one is empty, the cursor moves on to 1912h.
    uint16_t s = (uint16_t)(m + 7 * marked.size() + 2);
    kt_enemy_list(im, s, serial);
    im.next = (uint16_t)(s + 7 * serial.size() + 2);
    // A section's entry is four bytes, the marked list's offset and then the serial list's.
    uint16_t entry = (uint16_t)(im.layout->section_table + 4 * section);
    kt_enemy_word(im, entry, m);
    kt_enemy_word(im, (uint16_t)(entry + 2), s);
    return m;
}

void kt_enemy_value(KtEnemyImage& im, int type, uint16_t value) {
    // This table's place varies with the layout, while the direction and outcome tables below sit
    // at fixed offsets.
    kt_enemy_word(im, (uint16_t)(im.layout->value_table + 2 * type), value);
}

void kt_enemy_direction(KtEnemyImage& im, int direction, int16_t dx, int16_t dy) {
    uint16_t at = (uint16_t)(ENEMY_DIRECTION_TABLE + 4 * direction);
    // Negative steps are stored in two's complement, -1 as FFFFh.
    kt_enemy_word(im, at, (uint16_t)dx);
    kt_enemy_word(im, (uint16_t)(at + 2), (uint16_t)dy);
}

void kt_enemy_outcome(KtEnemyImage& im, int type, uint16_t action) {
    kt_enemy_word(im, (uint16_t)(ENEMY_OUTCOME_TABLE + 2 * type), action);
}

void kt_enemy_drops(KtEnemyImage& im, const KtBytes& fe, const KtBytes& fd) {
    EXPECT_LE(fe.size(), 53u);
    EXPECT_LE(fd.size(), 10u);
    kt_image_put(im.image, KT_ENEMY_DROP_FE, fe);
    kt_image_put(im.image, KT_ENEMY_DROP_FD, fd);
}

void kt_enemy_hitbox(KtEnemyImage& im, uint16_t table, int step, int8_t half_width, int8_t half_height,
                     int8_t box_x, int8_t box_y) {
    kt_image_put(im.image, (uint16_t)(table + 4 * step),
                 {(uint8_t)half_width, (uint8_t)half_height, (uint8_t)box_x, (uint8_t)box_y});
}

std::string kt_enemy_library_source(const EnemyLibLayout* layout, uint8_t gap_fill) {
    char defs[160];
    // The leading 0 makes nasm read a value such as FFh as a number and not as a symbol. The
    // defines must come ahead of the listing that uses them.
    snprintf(defs, sizeof defs,
             "%%define ENEMY_TYPES 0%04Xh\n%%define ENEMY_SECTIONS 0%04Xh\n%%define ENEMY_VALUES 0%04Xh\n"
             "%%define GAP_FILL 0%02Xh\n",
             layout->type_table, layout->section_table, layout->value_table, gap_fill);
    return kt_listing_head(0) + defs + kt_enemy_library_listing;
}

KtEnemyLibrary kt_enemy_assemble(const EnemyLibLayout* layout, const char* more) {
    // Assembled with the gaps filled twice, 00h and FFh: a byte that both
    // assemblies share is the listing's.
    KtEnemyLibrary lib;
    KtBytes zero, ones;
    std::string error;
    // The second assembly runs only if the first succeeds, so the message belongs to the one that
    // failed.
    if (!kt_nasm(kt_enemy_library_source(layout, 0x00) + more, &zero, &error) ||
        !kt_nasm(kt_enemy_library_source(layout, 0xFF) + more, &ones, &error)) {
        ADD_FAILURE() << "the enemy library with its type table at " << std::hex << layout->type_table << "h: "
                      << error;
        return lib;
    }
    EXPECT_EQ(zero.size(), ones.size());
    lib.bytes = zero;
    lib.held.assign(zero.size(), false);
    // A listing byte B8h is B8h in both results and counts as held; a gap byte is 00h in one and
    // FFh in the other and does not.
    for (size_t k = 0; k < zero.size() && k < ones.size(); k++) lib.held[k] = zero[k] == ones[k];
    return lib;
}

KtEnemyLibrary kt_enemy_assemble_stage(const char* name, const char* defines, const char* listing) {
    // The defines go in front of the stage listing, but both follow the library's listing, whose
    // labels the stage routines call.
    const std::string source = std::string(defines) + listing;
    const EnemyLibLayout* layout = kt_enemy_layout(name);
    if (!layout) return KtEnemyLibrary{};
    KtEnemyLibrary done = kt_enemy_assemble(layout, source.c_str());
    EXPECT_FALSE(done.bytes.empty()) << name << ": no stage routines assembled";
    return done;
}

const KtEnemyLibrary& kt_enemy_library(const EnemyLibLayout* layout) {
    // One assembly per layout; the English build's three share their twins'.
    static KtEnemyLibrary done[KT_STAGE_OVERLAYS];
    static bool made[KT_STAGE_OVERLAYS];
    int i = 0;
    while (i < KT_STAGE_OVERLAYS && kt_stage_overlays[i]->layout.as<EnemyLibLayout>() != layout) i++;
    EXPECT_TRUE(i < KT_STAGE_OVERLAYS) << "no stage overlay's record holds this layout";
    // An unknown layout has already failed the test; slot 0 still gives the caller a valid
    // reference to return.
    if (i == KT_STAGE_OVERLAYS) i = 0;
    if (made[i]) return done[i];
    // Marked before assembling, so a failed assembly is reported once and later calls get the same
    // empty library without another run.
    made[i] = true;
    done[i] = kt_enemy_assemble(kt_enemy_layout(i), "");
    return done[i];
}

void kt_enemy_put_library(KtEnemyImage& im) {
    const KtEnemyLibrary& lib = kt_enemy_library(im.layout);
    // Bytes not held keep what the image has, and an empty library from a failed assembly changes
    // nothing.
    for (size_t k = 0; k < lib.bytes.size() && k < im.image.file.size(); k++)
        if (lib.held[k]) im.image.file[k] = lib.bytes[k];
}

void kt_enemy_put_stage(KtEnemyImage& im, const KtEnemyLibrary& stage) {
    // The stage result also contains the library, which ends at 1836h, so the copy starts just
    // past it. The builder's data area at 1900h lies in this range: where the listing holds a
    // byte, whichever was written last stays.
    for (size_t k = 0x1837; k < stage.bytes.size() && k < im.image.file.size(); k++)
        if (stage.held[k]) im.image.file[k] = stage.bytes[k];
}

uint64_t kt_enemy_code_hash(const KtBytes& bytes, uint16_t off, int len) {
    // A range that runs past the end gives 0 instead of a hash; one that ends exactly at the last
    // byte is still hashed.
    if ((size_t)off + len > bytes.size()) return 0;
    return rt_fnv1a(bytes.data() + off, (unsigned long)len);
}
