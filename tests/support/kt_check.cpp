#include "tests/support/kt_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>

#include "runtime/dos/exepack.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy3_listing.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_story.h"
#include "tests/translated/en/jo/en_jo_collision_listing.h"
#include "tests/translated/en/jo/en_jo_contact_listing.h"
#include "tests/translated/en/jo/en_jo_counters_listing.h"
#include "tests/translated/en/jo/en_jo_directions_listing.h"
#include "tests/translated/en/jo/en_jo_hud_listing.h"
#include "tests/translated/en/jo/en_jo_platforms_listing.h"
#include "tests/translated/en/jo/en_jo_shots_listing.h"
#include "tests/translated/en/jo/en_jo_view_listing.h"
#include "tests/translated/en/jo/en_jo_vsync_listing.h"
#include "translated/modules/enemylib/enemylib.h"

namespace {

std::string gap_define(uint8_t fill) {
    char d[40];
    snprintf(d, sizeof d, "%%define GAP_FILL 0%02Xh\n", fill);
    return d;
}

// A listing whose head is kt_listing_head: the fill defined before it.
KtCheckListing plain(const char* program, const char* what, std::string (*listing)()) {
    return {program, what, [listing](uint8_t fill) { return gap_define(fill) + listing(); }};
}

// The stage overlays' own routines: the listing after the enemy library at
// the overlay's values, as kt_enemy_assemble_stage assembles it.
struct StageListing {
    const char* program;
    const char* defines;
    const char* const* listing;
};

std::vector<KtCheckListing> build_registry() {
    std::vector<KtCheckListing> rows;
    // Stage overlays.
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++) {
        const EnemyLibLayout* layout = &enemylib_layouts[i];
        rows.push_back({layout->name, "enemy library",
                        [layout](uint8_t fill) { return kt_enemy_library_source(layout, fill); }});
    }
    const StageListing stages[] = {
        {"ENEMY2.COM", "", &kt_enemy2_stage_listing},    {"ENEMY3.COM", "", &kt_enemy3_stage_listing},
        {"ENEMY4.COM", "", &kt_enemy4_stage_listing},    {"en/ENEMY4.COM", kt_en_enemy4_texts, &kt_enemy4_stage_listing},
        {"ENEMY5.COM", "", &kt_enemy5_stage_listing},    {"ENEMY6.COM", "", &kt_enemy6_stage_listing},
        {"ENEMY7.COM", "", &kt_enemy7_stage_listing},    {"ENEMY8.COM", "", &kt_enemy8_stage_listing},
        {"ENEMY9.COM", "", &kt_enemy9_stage_listing},    {"en/ENEMY9.COM", kt_en_enemy9_texts, &kt_enemy9_stage_listing},
        {"ENEMY10.COM", "", &kt_enemy10_stage_listing},  {"en/ENEMY10.COM", kt_en_enemy10_texts, &kt_enemy10_stage_listing},
    };
    for (const StageListing& s : stages) {
        const EnemyLibLayout* layout = nullptr;
        for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
            if (strcmp(enemylib_layouts[i].name, s.program) == 0) layout = &enemylib_layouts[i];
        if (!layout) continue;
        std::string more = std::string(s.defines) + *s.listing;
        rows.push_back({s.program, "stage routines (with the enemy library)",
                        [layout, more](uint8_t fill) { return kt_enemy_library_source(layout, fill) + more; }});
    }
    // Story overlays: the library with the routines outside it, and the
    // library with the scene's listing.
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++)
        for (int en = 0; en < 2; en++) {
            const KtStoryValues* v = en ? &kt_story_overlay_en(n) : &kt_story_overlay(n);
            std::string program = std::string(en ? "en/" : "") + v->name;
            rows.push_back({program, "story library and routines",
                            [v](uint8_t fill) { return gap_define(fill) + kt_story_source(*v, false); }});
            if (kt_story_scene_listing_of(n))
                rows.push_back({program, "story library and scene",
                                [v](uint8_t fill) { return gap_define(fill) + kt_story_source(*v, true); }});
        }
    // The graphics drivers' clipped passes.
    rows.push_back({"GRPGDC.COM", "clipped passes",
                    [](uint8_t fill) { return gap_define(fill) + kt_grp_passes_listing(kt_grp_gdc); }});
    for (const char* program : {"VIRURA.COM", "en/VIRURA.COM"})
        rows.push_back({program, "clipped passes",
                        [](uint8_t fill) { return gap_define(fill) + kt_grp_passes_listing(kt_grp_egc); }});
    // The English main program's routines that hold no segment value.
    const struct {
        const char* what;
        std::string (*listing)();
    } jo[] = {
        {"vertical sync", en_jo_vsync_listing},
        {"directions", en_jo_directions_listing},
        {"view", en_jo_view_listing},
        {"platforms", en_jo_platforms_listing},
        {"status line", en_jo_hud_listing},
        {"counters", en_jo_counters_listing},
        {"tally", en_jo_tally_listing},
        {"advance", en_jo_advance_listing},
        {"contact", en_jo_contact_listing},
        {"shots", en_jo_shots_listing},
        {"direction finder", en_jo_direction_finder_listing},
        {"collision", en_jo_collision_listing},
        {"jump", en_jo_jump_listing},
        {"ladder column", en_jo_ladder_column_listing},
    };
    for (const auto& j : jo) rows.push_back(plain("en/JO.EXE", j.what, j.listing));
    return rows;
}

// The program offset of nasm's first "org".
uint16_t origin_of(const std::string& source) {
    size_t at = source.find("org ");
    if (at == std::string::npos) return 0;
    return (uint16_t)strtoul(source.c_str() + at + 4, nullptr, 16);
}

}  // namespace

const std::vector<KtCheckListing>& kt_check_listings() {
    static const std::vector<KtCheckListing> rows = build_registry();
    return rows;
}

const KtCheckBytes& kt_check_assembled(size_t row) {
    static std::map<size_t, KtCheckBytes> done;
    auto it = done.find(row);
    if (it != done.end()) return it->second;
    KtCheckBytes& b = done[row];
    const KtCheckListing& l = kt_check_listings().at(row);
    std::string zero = l.source(0x00), ones = l.source(0xFF);
    KtBytes a, c;
    if (!kt_nasm(zero, &a, &b.error) || !kt_nasm(ones, &c, &b.error)) return b;
    if (a.size() != c.size()) {
        b.error = "the two fills assemble to different lengths";
        return b;
    }
    b.origin = origin_of(zero);
    b.bytes = a;
    b.held.resize(a.size());
    for (size_t k = 0; k < a.size(); k++) b.held[k] = a[k] == c[k];
    return b;
}

static uint16_t rd16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

bool kt_check_load_image(const KtBytes& file, uint16_t load_offset, uint16_t seg, KtImage* out,
                         std::string* error) {
    out->load_offset = load_offset;
    bool mz = file.size() >= 28 && file[0] == 'M' && file[1] == 'Z';
    if (!mz) {
        out->file = file;
        return true;
    }
    KtBytes image = file;
    if (exepack_detect(file.data(), file.size())) {
        KtBytes unpacked(0x100000);
        size_t n = exepack_unpack(file.data(), file.size(), unpacked.data(), unpacked.size());
        if (!n) {
            *error = "EXEPACK data is corrupt";
            return false;
        }
        unpacked.resize(n);
        image = unpacked;
    }
    size_t header = (size_t)rd16(&image[8]) * 16;
    long long len = (long long)rd16(&image[4]) * 512 - (long long)header;
    if (rd16(&image[2])) len -= 512 - (long long)rd16(&image[2]);
    if (len < 0 || header > image.size() || (size_t)len > image.size() - header) {
        *error = "bad MZ header";
        return false;
    }
    out->load_offset = 0;
    out->file.assign(image.begin() + (long)header, image.begin() + (long)header + len);
    size_t count = rd16(&image[6]), table = rd16(&image[0x18]);
    if (table + 4 * count > image.size()) {
        *error = "relocation table runs past the end of the file";
        return false;
    }
    for (size_t i = 0; i < count; i++) {
        size_t at = (size_t)rd16(&image[table + 4 * i + 2]) * 16 + rd16(&image[table + 4 * i]);
        if (at + 2 > out->file.size()) {
            *error = "a relocation lies outside the image";
            return false;
        }
        uint16_t w = (uint16_t)(rd16(&out->file[at]) + seg);
        out->file[at] = (uint8_t)w;
        out->file[at + 1] = (uint8_t)(w >> 8);
    }
    return true;
}

// The registry's substitution, the check mode's hook (tests/support/kt_check_mode.cpp).
static int substitute(KtDiffRoutine* routine) {
    if (!routine->module) return 0;
    const KtBytes* file = kt_check_program(routine->module->name);
    if (!file) return 0;
    KtImage real;
    std::string error;
    if (!kt_check_load_image(*file, routine->module->load_offset, routine->seg, &real, &error)) return 0;
    KtImage& im = routine->image;
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    // Each stretch of a listing's own bytes that the image holds whole is
    // replaced (a case may place a part of a listing); the stretches are
    // found first, as two listings may share bytes.
    struct Stretch {
        size_t row, from, to;
    };
    std::vector<Stretch> held;
    for (size_t r = 0; r < rows.size(); r++) {
        if (rows[r].program != routine->module->name) continue;
        const KtCheckBytes& b = kt_check_assembled(r);
        if (!b.error.empty()) continue;
        for (size_t k = 0; k < b.bytes.size();) {
            if (!b.held[k]) {
                k++;
                continue;
            }
            size_t end = k;
            bool holds = true;
            for (; end < b.bytes.size() && b.held[end]; end++) {
                long at = (long)b.origin + (long)end - im.load_offset;
                if (at < 0 || (size_t)at >= im.file.size() || im.file[(size_t)at] != b.bytes[end]) holds = false;
            }
            // A stretch of a few bytes may stand in the image by chance.
            if (holds && end - k >= 4) held.push_back({r, k, end});
            k = end;
        }
    }
    for (const Stretch& st : held) {
        const KtCheckBytes& b = kt_check_assembled(st.row);
        for (size_t k = st.from; k < st.to; k++) {
            size_t at = b.origin + k - im.load_offset;
            long from = (long)b.origin + (long)k - real.load_offset;
            im.file[at] = from >= 0 && (size_t)from < real.file.size() ? real.file[(size_t)from] : 0;
        }
    }
    return (int)held.size();
}

[[maybe_unused]] static const bool substitute_registered = (kt_check_substitute_hook = substitute, true);
