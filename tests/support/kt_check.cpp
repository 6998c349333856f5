/*
 * Keeps a list of nasm listings, each covering part of a game program, and uses them to put the
 * user's own program bytes into the images that the differential cases run on. Built-in rows and
 * rows registered by test programs are merged on the first call of kt_check_listings. Each row is
 * assembled on demand, with its gaps and segment words told apart from its own bytes, and the
 * results are cached by row number. The substitution hook then looks for the remaining stretches
 * in a case's image and overwrites them with the same offsets of the user's file.
 */
#include "tests/support/kt_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "runtime/core/detect.h"
#include "runtime/dos/exepack.h"
#include "runtime/dos/mz.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy3_listing.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_story.h"
#include "tests/support/kt_vorada_library.h"
#include "tests/support/kt_vorada_listing.h"
#include "tests/support/kt_vornlogo.h"
#include "tests/translated/ja/ongchk/ongchk_image.h"
#include "tests/translated/en/jo/en_jo_collision_listing.h"
#include "tests/translated/en/jo/en_jo_contact_listing.h"
#include "tests/translated/en/jo/en_jo_control_listing.h"
#include "tests/translated/en/jo/en_jo_counters_listing.h"
#include "tests/translated/en/jo/en_jo_directions_listing.h"
#include "tests/translated/en/jo/en_jo_drawing_listing.h"
#include "tests/translated/en/jo/en_jo_extended_listing.h"
#include "tests/translated/en/jo/en_jo_files_listing.h"
#include "tests/translated/en/jo/en_jo_hud_listing.h"
#include "tests/translated/en/jo/en_jo_input_listing.h"
#include "tests/translated/en/jo/en_jo_loaders_listing.h"
#include "tests/translated/en/jo/en_jo_main_listing.h"
#include "tests/translated/en/jo/en_jo_menus_listing.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"
#include "tests/translated/en/jo/en_jo_platforms_listing.h"
#include "tests/translated/en/jo/en_jo_rope_listing.h"
#include "tests/translated/en/jo/en_jo_services_listing.h"
#include "tests/translated/en/jo/en_jo_shots_listing.h"
#include "tests/translated/en/jo/en_jo_slots_listing.h"
#include "tests/translated/en/jo/en_jo_sound_listing.h"
#include "tests/translated/en/jo/en_jo_stage_files_listing.h"
#include "tests/translated/en/jo/en_jo_stage_title_listing.h"
#include "tests/translated/en/jo/en_jo_state_listing.h"
#include "tests/translated/en/jo/en_jo_system_listing.h"
#include "tests/translated/en/jo/en_jo_text_listing.h"
#include "tests/translated/en/jo/en_jo_view_listing.h"
#include "tests/translated/en/jo/en_jo_vsync_listing.h"
#include "tests/translated/en/jo/en_jo_weapons_listing.h"
#include "translated/ja/jo/jo.h"
#include "translated/modules/enemylib/enemylib.h"

namespace {

// The zero before the digits is needed because nasm takes a number with an h suffix only when it
// starts with a digit: fill FFh gives "0FFh", where "FFh" would be read as a symbol.
std::string gap_define(uint8_t fill) {
    char d[40];
    snprintf(d, sizeof d, "%%define GAP_FILL 0%02Xh\n", fill);
    return d;
}

// A listing whose head is kt_listing_head: the fill defined before it.
KtCheckListing plain(const char* program, const char* what, std::string (*listing)()) {
    // The row ignores the load segment and leaves by_segment unset, so kt_check_assembled
    // assembles it for segment 0 only.
    return {program, what, [listing](uint8_t fill, uint16_t) { return gap_define(fill) + listing(); }};
}

// A segment of the main program loaded at segment L.
uint16_t jo_seg(uint16_t L, uint16_t seg) { return (uint16_t)(L + seg); }

// The English build's read of the enemy area (its loaders' limit).
const uint16_t EN_JO_ENEMY_AREA_READ = 0x47D0;

// The stage overlays' own routines: the listing after the enemy library at
// the overlay's values, as kt_enemy_assemble_stage assembles it.
struct StageListing {
    const char* program;
    const char* defines;
    // Points at the variable that holds the listing, so the text is fetched when build_registry
    // runs and not when the table entry is written.
    const char* const* listing;
};

// Program and what together identify a row, and one program has many rows. Builds of the same
// program differ by the "en/" prefix, also where both take the same listing. The functions stored
// in the rows run long after this one has returned, so they capture values or pointers to lasting
// objects, never its locals by reference.
std::vector<KtCheckListing> build_registry() {
    std::vector<KtCheckListing> rows;
    // Stage overlays.
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        const EnemyLibLayout* layout = kt_enemy_layout(i);
        rows.push_back({kt_stage_overlays[i]->name, "enemy library",
                        [layout](uint8_t fill, uint16_t) { return kt_enemy_library_source(layout, fill); }});
    }
    // A translated overlay pairs the same listing as its Japanese counterpart with a text of
    // definitions that goes in front of it.
    const StageListing stages[] = {
        {"ENEMY1.COM", "", &kt_enemy1_stage_listing},
        {"ENEMY2.COM", "", &kt_enemy2_stage_listing},    {"ENEMY3.COM", "", &kt_enemy3_stage_listing},
        {"ENEMY4.COM", "", &kt_enemy4_stage_listing},    {"en/ENEMY4.COM", kt_en_enemy4_texts, &kt_enemy4_stage_listing},
        {"ENEMY5.COM", "", &kt_enemy5_stage_listing},    {"ENEMY6.COM", "", &kt_enemy6_stage_listing},
        {"ENEMY7.COM", "", &kt_enemy7_stage_listing},    {"ENEMY8.COM", "", &kt_enemy8_stage_listing},
        {"ENEMY9.COM", "", &kt_enemy9_stage_listing},    {"en/ENEMY9.COM", kt_en_enemy9_texts, &kt_enemy9_stage_listing},
        {"ENEMY10.COM", "", &kt_enemy10_stage_listing},  {"en/ENEMY10.COM", kt_en_enemy10_texts, &kt_enemy10_stage_listing},
    };
    for (const StageListing& s : stages) {
        const EnemyLibLayout* layout = kt_enemy_layout(s.program);
        // A program without a library layout gets no row, since its listing is assembled behind
        // that library.
        if (!layout) continue;
        // Joined here and captured by value: the stages table is a local and is gone when the
        // row's source is asked for.
        std::string more = std::string(s.defines) + *s.listing;
        rows.push_back({s.program, "stage routines (with the enemy library)",
                        [layout, more](uint8_t fill, uint16_t) { return kt_enemy_library_source(layout, fill) + more; }});
    }
    // Story overlays: the library with the routines outside it, and the
    // library with the scene's listing.
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++)
        for (int en = 0; en < 2; en++) {
            // The row keeps this address, so the values must live as long as the registry.
            // Overlays are numbered from 1.
            const KtStoryValues* v = en ? &kt_story_overlay_en(n) : &kt_story_overlay(n);
            std::string program = std::string(en ? "en/" : "") + v->name;
            rows.push_back({program, "story library and routines",
                            [v](uint8_t fill, uint16_t) { return gap_define(fill) + kt_story_source(*v, false); }});
            // The second row exists only for overlays that have a scene listing; the last argument
            // of kt_story_source chooses between the two forms.
            if (kt_story_scene_listing_of(n))
                rows.push_back({program, "story library and scene",
                                [v](uint8_t fill, uint16_t) { return gap_define(fill) + kt_story_source(*v, true); }});
        }
    // The graphics drivers' clipped passes.
    rows.push_back({"GRPGDC.COM", "clipped passes",
                    [](uint8_t fill, uint16_t) { return gap_define(fill) + kt_grp_passes_listing(kt_grp_gdc); }});
    for (const char* program : {"VIRURA.COM", "en/VIRURA.COM"})
        rows.push_back({program, "clipped passes",
                        [](uint8_t fill, uint16_t) { return gap_define(fill) + kt_grp_passes_listing(kt_grp_egc); }});
    // The drivers' text routines, the English build's with its own code
    // conversion.
    rows.push_back(plain("GRPGDC.COM", "text", [] { return kt_grp_text_listing(kt_grp_gdc); }));
    rows.push_back(plain("VIRURA.COM", "text", [] { return kt_grp_text_listing(kt_grp_egc); }));
    rows.push_back(plain("en/VIRURA.COM", "text", [] { return kt_grp_text_listing(kt_grp_egc, true); }));
    // Their display controller and GRCG routines.
    rows.push_back(plain("GRPGDC.COM", "display controller and GRCG", [] { return kt_grp_grcg_listing(kt_grp_gdc); }));
    rows.push_back(plain("VIRURA.COM", "GRCG", [] { return kt_grp_grcg_listing(kt_grp_egc); }));
    rows.push_back(plain("en/VIRURA.COM", "display controller and GRCG", [] { return kt_grp_grcg_listing(kt_grp_egc, true); }));
    // Their cell puts.
    rows.push_back(plain("GRPGDC.COM", "cell puts", [] { return kt_grp_cells_listing(kt_grp_gdc); }));
    for (const char* program : {"VIRURA.COM", "en/VIRURA.COM"})
        rows.push_back(plain(program, "cell puts", [] { return kt_grp_cells_listing(kt_grp_egc); }));
    // The sprite puts of the driver without the EGC: the dispatcher and the
    // members of every width.
    rows.push_back(plain("GRPGDC.COM", "sprite puts", [] { return kt_grp_put_listing(kt_grp_gdc); }));
    // The visual-scene overlay and the logo.
    rows.push_back(plain("VORADA.COM", "scene routines", [] { return kt_vorada_build_listing(false); }));
    rows.push_back(plain("en/VORADA.COM", "scene routines", [] { return kt_vorada_build_listing(true); }));
    for (const char* program : {"VORADA.COM", "en/VORADA.COM"})
        rows.push_back(plain(program, "visual library", kt_vorada_library_listing));
    // The logo's far calls and its data segment hold segment words.
    rows.push_back({"VORNLOGO.EXE", "logo",
                    [](uint8_t fill, uint16_t L) { return gap_define(fill) + kt_logo_listing_at(L); }, true});
    rows.push_back(plain("ONGCHK.COM", "board check", ongchk_listing));
    // The English main program's routines that hold no segment value.
    const struct {
        const char* what;
        // A plain function pointer. Listings that take parameters, even defaulted ones, need a
        // captureless lambda around them, because default arguments are not part of a function's
        // type.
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
        {"player frame", en_jo_player_frame_listing},
        {"direction dispatch", [] { return en_jo_dispatch_listing(); }},
        {"shot record", en_jo_shot_record_listing},
        {"weapon", en_jo_weapon_listing},
        {"shot drawing", en_jo_shot_drawing_listing},
        {"player drawing", en_jo_draw_player_listing},
        {"pose", en_jo_pose_listing},
        {"frame wait", en_jo_frame_wait_listing},
        {"decimal reader", en_jo_read_decimal_listing},
        {"set-up", en_jo_setup_listing},
        {"title", en_jo_title_listing},
        {"game over", en_jo_game_over_listing},
        {"file writer", en_jo_file_writer_listing},
        {"lose count", en_jo_lose_count_listing},
        {"exit handler", en_jo_exit_handler_listing},
        {"update pass", en_jo_update_pass_listing},
        {"tick handler", en_jo_tick_handler_listing},
        {"shot test", en_jo_shot_test_listing},
        {"hit sound", en_jo_hit_sound_listing},
        {"object conveyor", [] { return en_jo_conveyor_listing(); }},
        {"draw passes", en_jo_draw_passes_listing},
        {"rope", en_jo_rope_listing},
        {"service dispatch", [] { return en_jo_dispatch_listing(false); }},
        {"story service dispatch", [] { return en_jo_dispatch_listing(true); }},
        {"stage files", en_jo_stage_files_listing},
        {"picture", en_jo_picture_listing},
        {"random seed", en_jo_seed_random_listing},
        {"random services", en_jo_random_services_listing},
        {"strings", en_jo_strings_listing},
        {"weapons", en_jo_weapons_listing},
        {"shot clearing", en_jo_clear_shots_listing},
        {"shot pass", en_jo_shot_pass_listing},
    };
    // The Japanese main program runs the same code at the same offsets but
    // for the text scheme (the string routines, which are the English
    // build's only, and the text box's characters), the stage-cleared pose's
    // step and the enemy area's read limit, which the listings take as
    // values.
    auto japanese_too = [](const char* what) { return strcmp(what, "strings") != 0; };
    // Each entry gives an English row and, unless it is the string routines, a Japanese one from
    // the same listing function.
    for (const auto& j : jo) {
        rows.push_back(plain("en/JO.EXE", j.what, j.listing));
        if (!japanese_too(j.what)) continue;
        // A copy for the lambda to capture, as j refers to an element of a local table.
        auto listing = j.listing;
        // The definition is placed ahead of the listing, so nasm already knows it when it reads
        // the code. Every other routine gets an empty text here.
        const char* step = strcmp(j.what, "player drawing") == 0 ? "%define CLEARED_X 4\n" : "";
        rows.push_back({"JO.EXE", j.what, [listing, step](uint8_t fill, uint16_t) {
                            return gap_define(fill) + step + listing();
                        }});
    }
    // Its routines that hold segments, which the loader relocates: the
    // listing for load segment L.
    const struct {
        const char* what;
        // L is the segment the program is loaded at, and jo_seg adds it to each segment of the
        // program. The same listing made for L = 0 and L = 1234h therefore differs by 1234h in
        // each such word, which is how kt_check_segment_words finds them. Rows made from this
        // table must pass true for by_segment, or they would be assembled for segment 0 alone.
        std::string (*listing)(uint16_t L);
    } jo_segments[] = {
        {"solid test", [](uint16_t L) { return en_jo_solid_listing(jo_seg(L, JO_SEG_MAP)); }},
        {"momentum and doors", [](uint16_t L) { return en_jo_momentum_doors_listing(jo_seg(L, JO_SEG_MAP)); }},
        {"conveyors", [](uint16_t L) { return en_jo_conveyor_listing(jo_seg(L, JO_SEG_MAP)); }},
        {"trail", [](uint16_t L) { return en_jo_trail_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"layers", [](uint16_t L) { return en_jo_layers_listing(jo_seg(L, JO_SEG_MAP)); }},
        {"redraw", [](uint16_t L) { return en_jo_redraw_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"extended memory", [](uint16_t L) { return en_jo_extended_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"files", [](uint16_t L) { return en_jo_files_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"input", [](uint16_t L) { return en_jo_input_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"main routine", [](uint16_t L) { return en_jo_main_routine_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_STACK)); }},
        {"frame", [](uint16_t L) { return en_jo_frame_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_STORY_AREA)); }},
        {"continue", [](uint16_t L) { return en_jo_continue_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"object pass", [](uint16_t L) { return en_jo_object_pass_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_ENEMY_AREA)); }},
        {"respawn", [](uint16_t L) { return en_jo_respawn_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"movement", [](uint16_t L) { return en_jo_movement_listing(jo_seg(L, JO_SEG_MAP)); }},
        {"point service", [](uint16_t L) { return en_jo_point_service_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"object drawing", [](uint16_t L) { return en_jo_draw_object_listing(jo_seg(L, JO_SEG_ENEMY_AREA)); }},
        {"enemy calls", [](uint16_t L) { return en_jo_enemy_calls_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_ENEMY_AREA)); }},
        {"enemy services", [](uint16_t L) { return en_jo_enemy_services_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"story tick", [](uint16_t L) { return en_jo_story_tick_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_STORY_AREA)); }},
        {"story calls", [](uint16_t L) { return en_jo_story_calls_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_STORY_AREA)); }},
        {"variable services", [](uint16_t L) { return en_jo_variable_services_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"counter services", [](uint16_t L) { return en_jo_counter_services_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"camera services", [](uint16_t L) { return en_jo_camera_services_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"map services", [](uint16_t L) { return en_jo_map_services_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_MAP)); }},
        {"frame services", [](uint16_t L) { return en_jo_frame_services_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_DRIVER_AREA)); }},
        {"slots", [](uint16_t L) { return en_jo_slots_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_FILE_BUFFER), jo_seg(L, JO_SEG_DRIVER_AREA)); }},
        {"readers", [](uint16_t L) { return en_jo_readers_listing(jo_seg(L, JO_SEG_DATA)); }},
        // HOLD: a byte of data that the tests choose, not the listing's own.
        {"sound", [](uint16_t L) { return "%define HOLD GAP_FILL\n" + en_jo_sound_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"stage title", [](uint16_t L) { return en_jo_stage_title_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"scene", [](uint16_t L) { return en_jo_scene_listing(jo_seg(L, JO_SEG_DATA), jo_seg(L, JO_SEG_ENEMY_AREA), jo_seg(L, JO_SEG_MAP)); }},
        {"state check", [](uint16_t L) { return en_jo_state_check_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"map attribute", [](uint16_t L) { return en_jo_map_attribute_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"gauge", [](uint16_t L) { return en_jo_gauge_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"spawn clearing", [](uint16_t L) { return en_jo_clear_spawns_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"lives", [](uint16_t L) { return en_jo_lives_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"map copy", [](uint16_t L) { return en_jo_map_copy_listing(jo_seg(L, JO_SEG_MAP), jo_seg(L, JO_SEG_DATA)); }},
        {"quit", [](uint16_t L) { return en_jo_quit_listing(jo_seg(L, JO_SEG_DATA)); }},
        {"service gate", [](uint16_t L) { return en_jo_gate_listing(jo_seg(L, JO_SEG_DRIVER_AREA)); }},
        {"text box", [](uint16_t L) { return en_jo_text_box_listing(jo_seg(L, JO_SEG_DATA)); }},
    };
    for (const auto& j : jo_segments) {
        auto listing = j.listing;
        // The first letter tells the two programs apart in this loop: only the Japanese name
        // starts with J, the English one starts with "en/".
        for (const char* program : {"en/JO.EXE", "JO.EXE"}) {
            if (program[0] == 'J' && !japanese_too(j.what)) continue;
            const char* text =
                program[0] == 'J' && strcmp(j.what, "text box") == 0 ? "%define DOUBLE_BYTE_TEXT 1\n" : "";
            rows.push_back({program, j.what,
                            [listing, text](uint8_t fill, uint16_t L) { return gap_define(fill) + text + listing(L); },
                            true});
        }
    }
    // The loaders, at each build's read limit.
    const struct {
        const char* what;
        // A pointer to a member: en_jo_loaders_listing returns the texts of several loaders at
        // once, and each row picks one of them.
        std::string EnJoLoadersListing::*piece;
    } loaders[] = {{"first loader", &EnJoLoadersListing::first},
                   {"picture loader", &EnJoLoadersListing::magload},
                   {"guarded loader", &EnJoLoadersListing::guarded}};
    for (const auto& l : loaders) {
        auto piece = l.piece;
        for (const char* program : {"en/JO.EXE", "JO.EXE"}) {
            // The read limit becomes part of the assembled code, so each build needs a source of
            // its own even where the loaders are otherwise the same.
            const uint16_t limit = program[0] == 'J' ? jo_japanese_build.enemy_read_limit : EN_JO_ENEMY_AREA_READ;
            rows.push_back({program, l.what, [piece, limit](uint8_t fill, uint16_t L) {
                                // The concatenation makes a new string, so nothing refers to the
                                // temporary listing object after the return.
                                return gap_define(fill) + en_jo_loaders_listing(L, limit).*piece;
                            }, true});
        }
    }
    for (const EnJoWrapper& w : en_jo_wrappers) {
        char what[32];
        // The number keeps the names of the wrappers' rows apart, which the lookup by program and
        // what depends on. With at = 12ABh the name is "service wrapper 12ABh", 21 characters in
        // the buffer of 32.
        snprintf(what, sizeof what, "service wrapper %04Xh", w.at);
        for (const char* program : {"en/JO.EXE", "JO.EXE"})
            rows.push_back({program, what, [w](uint8_t fill, uint16_t L) {
                                return gap_define(fill) + en_jo_wrapper_listing(w, jo_seg(L, JO_SEG_DATA));
                            }, true});
    }
    return rows;
}

// The program offset of nasm's first "org".
uint16_t origin_of(const std::string& source) {
    // Takes the first "org " anywhere in the text, so no comment or definition before the
    // directive may contain it. The number is read as hexadecimal and stops at the suffix: "org
    // 100h" gives 100h. A source without one counts as starting at 0.
    size_t at = source.find("org ");
    if (at == std::string::npos) return 0;
    return (uint16_t)strtoul(source.c_str() + at + 4, nullptr, 16);
}

}  // namespace

// The rows the test programs register beside their own listings.
static std::vector<KtCheckListing>& local_rows() {
    // Created on the first call, so a registration made from another source file's static
    // initialiser finds the vector ready whatever order the files are initialised in.
    static std::vector<KtCheckListing> rows;
    return rows;
}

// Refuses a second row with the same program and what and returns false, leaving the first in
// place. Registrations must come before the first call of kt_check_listings, which copies these
// rows once.
bool kt_check_register_source(const KtCheckListing& row) {
    for (const KtCheckListing& r : local_rows())
        if (r.program == row.program && r.what == row.what) return false;
    local_rows().push_back(row);
    // Marks the stored copy, not the caller's row; write_listings writes only rows with this mark.
    local_rows().back().local = true;
    return true;
}

bool kt_check_register(const char* program, const char* what, std::string (*listing)()) {
    return kt_check_register_source(plain(program, what, listing));
}

const std::vector<KtCheckListing>& kt_check_listings() {
    // Built once and never changed afterwards. Row numbers therefore stay valid for the whole run,
    // and the caches in kt_check_assembled and kt_check_segment_words use them as keys.
    static const std::vector<KtCheckListing> rows = [] {
        std::vector<KtCheckListing> all = build_registry();
        for (const KtCheckListing& r : local_rows()) {
            bool known = false;
            // A built-in row wins over a registered one with the same program and what. That one
            // is dropped here and so does not appear in write_listings either.
            for (const KtCheckListing& a : all) known = known || (a.program == r.program && a.what == r.what);
            if (!known) all.push_back(r);
        }
        return all;
    }();
    return rows;
}

// Returns the number of rows when nothing matches. Callers must test for that, as
// kt_check_assembled looks the row up with at(), which throws for it.
size_t kt_check_listing_row(const std::string& program, const std::string& what) {
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    size_t row = 0;
    while (row < rows.size() && !(rows[row].program == program && rows[row].what == what)) row++;
    return row;
}

// Finds the bytes that belong to the listing by assembling it twice, with gaps filled with 00h and
// then with FFh. A byte that is the same in both is held; one that reads 00h and then FFh is gap.
// The returned reference stays valid, because a std::map does not move its entries when others are
// added.
const KtCheckBytes& kt_check_assembled(size_t row, uint16_t seg) {
    static std::map<std::pair<size_t, uint16_t>, KtCheckBytes> done;
    const KtCheckListing& l = kt_check_listings().at(row);
    // A source that does not depend on the segment shares one cache entry for all segments.
    if (!l.by_segment) seg = 0;
    auto key = std::make_pair(row, seg);
    auto it = done.find(key);
    if (it != done.end()) return it->second;
    // The entry exists before nasm runs, so a failure is cached too: later calls get the same
    // error with empty bytes, and nasm is not run again.
    KtCheckBytes& b = done[key];
    std::string zero = l.source(0x00, seg), ones = l.source(0xFF, seg);
    KtBytes a, c;
    if (!kt_nasm(zero, &a, &b.error) || !kt_nasm(ones, &c, &b.error)) return b;
    // With different lengths, equal indices would no longer mean the same place in the listing,
    // and the comparison below would mark the wrong bytes.
    if (a.size() != c.size()) {
        b.error = "the two fills assemble to different lengths";
        return b;
    }
    // Either source would do, as they differ only in the value of the fill.
    b.origin = origin_of(zero);
    b.bytes = a;
    b.held.resize(a.size());
    for (size_t k = 0; k < a.size(); k++) b.held[k] = a[k] == c[k];
    return b;
}

// "listing", program, what, origin, then the bytes in hexadecimal with ".."
// for a byte that is not the listing's own, or "error" and nasm's messages.
std::string kt_check_listing_line(const std::string& program, const std::string& what, const KtCheckBytes& b,
                                  const std::vector<uint32_t>& words) {
    std::string line = "listing\t" + kt_check_field(program) + "\t" + kt_check_field(what) + "\t";
    if (!b.error.empty()) return line + "error\t" + kt_check_field(b.error) + "\n";
    // Room for a separator, five hexadecimal digits and the terminator, the longest text printed
    // into it.
    char h[8];
    snprintf(h, sizeof h, "%04X\t", b.origin);
    line += h;
    // Capital letters only: the digit function of kt_check_parse_listing_line does not convert
    // small ones.
    static const char digits[] = "0123456789ABCDEF";
    for (size_t k = 0; k < b.bytes.size(); k++) {
        line += b.held[k] ? digits[b.bytes[k] >> 4] : '.';
        line += b.held[k] ? digits[b.bytes[k] & 15] : '.';
    }
    // The words form a sixth field that is absent when there are none. Offsets 100h and 105h are
    // written as a tab and then "00100,00105".
    for (size_t i = 0; i < words.size(); i++) {
        snprintf(h, sizeof h, "%c%05X", i ? ',' : '\t', words[i]);
        line += h;
    }
    return line + "\n";
}

// Reads back what kt_check_listing_line writes. It returns true for a listing that failed to
// assemble as well, with the message in bytes.error, and false for a line of another kind or with
// an incomplete byte. Callers must look at the error before they use the bytes.
bool kt_check_parse_listing_line(const std::string& line, KtCheckAssembled* out) {
    std::vector<std::string> f;
    size_t at = 0;
    for (;;) {
        size_t tab = line.find('\t', at);
        // Empty fields are kept, so a field's position always tells its meaning.
        f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    if (f.size() < 5 || f[0] != "listing") return false;
    *out = KtCheckAssembled{f[1], f[2], {}, {}};
    if (f[3] == "error") {
        // Callers recognise a failed listing by a non-empty error, so an empty message is replaced
        // by a text.
        out->bytes.error = f[4].empty() ? "does not assemble" : f[4];
        return true;
    }
    out->bytes.origin = (uint16_t)strtoul(f[3].c_str(), nullptr, 16);
    const std::string& hex = f[4];
    if (hex.size() % 2) return false;
    auto digit = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
    for (size_t k = 0; k < hex.size(); k += 2) {
        // The first character decides for the pair. "B8..4C" becomes B8h, a gap stored as 00h, and
        // 4Ch, with held true, false, true; bytes and held keep equal lengths.
        bool held = hex[k] != '.';
        out->bytes.held.push_back(held);
        out->bytes.bytes.push_back(held ? (uint8_t)(digit(hex[k]) << 4 | digit(hex[k + 1])) : 0);
    }
    if (f.size() > 5)
        for (const char* p = f[5].c_str(); *p;) {
            char* end;
            out->words.push_back((uint32_t)strtoul(p, &end, 16));
            if (end == p) break;
            // Steps over a comma to the next number, or stays on the end of the text, which ends
            // the loop.
            p = *end == ',' ? end + 1 : end;
        }
    return true;
}

// A file that cannot be opened gives an empty list, which makes searched_rows fall back to
// assembling the listings itself.
std::vector<KtCheckAssembled> kt_check_read_listings(const std::string& path) {
    std::vector<KtCheckAssembled> rows;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return rows;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // The last line counts even without a newline after it.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // A carriage return left by Windows line ends would otherwise become part of the last
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        KtCheckAssembled a;
        // Lines that do not parse as listings are passed over, so the file may hold other lines as
        // well.
        if (kt_check_parse_listing_line(line, &a)) rows.push_back(a);
        at = end + 1;
    }
    return rows;
}

// The listings this test program registered itself (the check mode's hook).
static bool write_listings(FILE* out) {
    // Built-in rows are left out, as every program linked with this source has them. Returns false
    // as soon as a write fails.
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    for (size_t r = 0; r < rows.size(); r++)
        if (rows[r].local &&
            fputs(kt_check_listing_line(rows[r].program, rows[r].what, kt_check_assembled(r), {}).c_str(), out) < 0)
            return false;
    return true;
}

// Turns a program file into the bytes that stand in memory once it is loaded at seg. A file
// without an MZ header is taken as it is and keeps load_offset; an MZ file is unpacked if
// necessary, placed and relocated, and then starts at offset 0. On failure it returns false with a
// message in error, and out->file is not set.
bool kt_check_load_image(const KtBytes& file, uint16_t load_offset, uint16_t seg, KtImage* out,
                         std::string* error) {
    out->load_offset = load_offset;
    // A packed file as the start-up check reads it: unpacked, as the
    // program that reads it runs it.
    static std::vector<uint8_t> unpacked(RT_CODE_FILE_BUFFER);
    // A negative result means there was nothing to unpack that way, and the file's own bytes are
    // used.
    int32_t n = rt_unpack_code_file(file.data(), (int32_t)file.size(), unpacked.data(), (int32_t)unpacked.size());
    KtBytes image = n >= 0 ? KtBytes(unpacked.begin(), unpacked.begin() + n) : file;
    // 28 bytes is the length of the fixed MZ header; a shorter file cannot be one, whatever its
    // first two letters.
    bool mz = image.size() >= 28 && image[0] == 'M' && image[1] == 'Z';
    if (!mz) {
        out->file = image;
        return true;
    }
    // Unpacking yields another MZ file, with its own header and relocations, so it replaces the
    // image and goes through the same loading steps as one that was never packed.
    if (exepack_detect(image.data(), image.size())) {
        KtBytes plain(0x100000);
        size_t m = exepack_unpack(image.data(), image.size(), plain.data(), plain.size());
        if (!m) {
            *error = "EXEPACK data is corrupt";
            return false;
        }
        plain.resize(m);
        image = plain;
    }
    // The loader's own steps, in a memory of this function's.
    DosMz layout;
    // The size is tested again because image may by now be the unpacked file and not the one
    // tested above.
    if (image.size() < 28 || dos_mz_measure(image.data(), image.size(), &layout) != DOS_MZ_OK) {
        *error = "bad MZ header";
        return false;
    }
    // Worked out in 32 bits, since a linear address does not fit in 16: segment 1000h and a length
    // of 5000h give the range 10000h to 15000h.
    const uint32_t base = (uint32_t)seg * 16, end = base + (uint32_t)layout.length;
    if (end > 0xA0000) {
        *error = "the image does not fit below the video memory at that segment";
        return false;
    }
    // Kept from one call to the next. Only the bytes between base and end are copied out, so what
    // earlier loads left outside that range does not reach the result.
    static std::vector<uint8_t> memory(RT_MEM_SIZE);
    CpuState scratch;
    memset(&scratch, 0, sizeof scratch);
    scratch.mem = memory.data();
    switch (dos_mz_place(&scratch, image.data(), image.size(), &layout, seg, end)) {
    case DOS_MZ_OK:
        break;
    case DOS_MZ_BAD_TABLE:
        *error = "relocation table runs past the end of the file";
        return false;
    default:
        *error = "a relocation lies outside the image";
        return false;
    }
    // The header is gone and the first byte now lies at seg:0000, so the offset given by the
    // caller no longer applies.
    out->load_offset = 0;
    out->file.assign(memory.begin() + base, memory.begin() + end);
    return true;
}

// Returns the program offsets of the words that move with the load segment, found by comparing the
// listing assembled for segment 0 with the same listing for another segment. The result is empty
// for a row that does not depend on the segment and for one that fails to assemble. Like the
// assembled bytes, it is computed once per row, empty results included.
std::vector<uint32_t> kt_check_segment_words(size_t row) {
    static std::map<size_t, std::vector<uint32_t>> done;
    auto it = done.find(row);
    if (it != done.end()) return it->second;
    std::vector<uint32_t>& at = done[row];
    if (!kt_check_listings().at(row).by_segment) return at;
    // Both bytes of this value are non-zero, so a segment word changes in its low and its high
    // byte: 0800h at segment 0 reads 1A34h here.
    const uint16_t moved = 0x1234;
    const KtCheckBytes& a = kt_check_assembled(row, 0);
    // At the moved segment one fill is enough: which bytes are the
    // listing's own does not depend on the segment.
    KtBytes b;
    std::string error;
    if (!a.error.empty() || !kt_nasm(kt_check_listings().at(row).source(0x00, moved), &b, &error) ||
        a.bytes.size() != b.size())
        return at;
    for (size_t k = 0; k + 1 < a.bytes.size(); k++) {
        // Both bytes must be the listing's own; a word that touches a gap is not one the listing
        // defines.
        if (!a.held[k] || !a.held[k + 1]) continue;
        uint16_t w0 = (uint16_t)(a.bytes[k] | a.bytes[k + 1] << 8), w1 = (uint16_t)(b[k] | b[k + 1] << 8);
        // Compared in 16 bits, so a word that passes FFFFh still matches: FFF0h becomes 1224h, and
        // the difference is 1234h.
        if ((uint16_t)(w1 - w0) != moved) continue;
        at.push_back((uint32_t)(a.origin + k));
        // Skips the word's second byte, so that no other word is found overlapping this one.
        k++;
    }
    return at;
}

// The listings a case's image is searched for, each with the bytes that
// are its own at every load segment (held, and no byte of a segment word):
// those the game check hands the test program (KESTO_CHECK_ASSEMBLED,
// assembled once for the whole check), else this program's own, assembled
// here.
struct Searched {
    // The program name is kept from the row; searched_rows has already chosen by it, so the search
    // itself does not compare it.
    std::string program;
    uint16_t origin;
    KtBytes bytes;
    // Starts as a copy of held, then loses both bytes of every segment word.
    std::vector<bool> own;
    // The stretches [from, to) of own bytes, found once: every case's
    // image is searched for them (this file is built unoptimised).
    std::vector<std::pair<size_t, size_t>> stretches;
};

// Splits a listing into runs of bytes that are its own at every segment. With ten bytes, a gap at
// 3 and a segment word at 6, the own bytes form [0, 3), [4, 6) and [8, 10).
static Searched searched_row(const std::string& program, const KtCheckBytes& b, const std::vector<uint32_t>& words) {
    Searched r{program, b.origin, b.bytes, b.held, {}};
    // The words are program offsets, so the origin is taken off to get an index. The size test
    // keeps a word at the very end, or one from a file that does not match the bytes, inside the
    // vector.
    for (uint32_t at : words)
        for (uint32_t k = at - b.origin; k < at - b.origin + 2 && k < r.own.size(); k++) r.own[k] = false;
    for (size_t k = 0; k < r.bytes.size();) {
        if (!r.own[k]) {
            k++;
            continue;
        }
        size_t end = k;
        while (end < r.bytes.size() && r.own[end]) end++;
        r.stretches.push_back({k, end});
        k = end;
    }
    return r;
}

// Returns the listings to search for in images of one program, prepared on the first request and
// reused for every later case. They come from one source only, the file or this program's own
// list, never a mixture.
static const std::vector<Searched>& searched_rows(const std::string& program) {
    static std::map<std::string, std::vector<Searched>> done;
    static std::vector<KtCheckAssembled> given;
    static bool read = false;
    if (!read) {
        // Set before the attempt, so a missing or empty file is not opened again for each program.
        read = true;
        const char* path = getenv("KESTO_CHECK_ASSEMBLED");
        if (path && *path) given = kt_check_read_listings(path);
    }
    auto it = done.find(program);
    if (it != done.end()) return it->second;
    std::vector<Searched>& rows = done[program];
    // Once the file has given any listing, it speaks for all programs: one it does not mention
    // gets an empty list, and nothing is assembled here.
    if (!given.empty()) {
        for (const KtCheckAssembled& a : given)
            if (a.program == program && a.bytes.error.empty()) rows.push_back(searched_row(program, a.bytes, a.words));
        return rows;
    }
    const std::vector<KtCheckListing>& own = kt_check_listings();
    for (size_t r = 0; r < own.size(); r++) {
        // Only the requested program's rows are assembled, so a test program does not run nasm for
        // listings its cases never need.
        if (own[r].program != program) continue;
        const KtCheckBytes& b = kt_check_assembled(r);
        // A row that failed to assemble is left out and simply does not take part in the
        // substitution.
        if (b.error.empty()) rows.push_back(searched_row(program, b, kt_check_segment_words(r)));
    }
    return rows;
}

// The registry's substitution, the check mode's hook (tests/support/kt_check_mode.cpp).
static int substitute(KtDiffRoutine* routine) {
    // Zero tells that nothing was replaced and the case's image is as it was. That is the result
    // for a case without a module, a program with no file to use, an image that could not be
    // loaded, and an image in which no listing is found.
    if (!routine->module) return 0;
    const KtBytes* file = kt_check_program(routine->module->name);
    if (!file) return 0;
    // The user's image, loaded once per program and segment.
    static std::map<std::pair<std::string, uint16_t>, KtImage> loaded;
    // The segment belongs to the key because relocation writes it into the image, so the same file
    // differs between segments.
    auto key = std::make_pair(std::string(routine->module->name), routine->seg);
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        KtImage image;
        std::string error;
        // A failed load is stored as an empty image, which later cases with the same key find
        // here, so the load is not tried again for each of them.
        if (!kt_check_load_image(*file, routine->module->load_offset, routine->seg, &image, &error)) image.file.clear();
        found = loaded.emplace(key, image).first;
    }
    const KtImage& real = found->second;
    if (real.file.empty()) return 0;
    KtImage& im = routine->image;
    const std::vector<Searched>& rows = searched_rows(routine->module->name);
    // Each stretch of a listing's own bytes that the image holds whole is
    // replaced (a case may place a part of a listing; a segment word ends a
    // stretch, as a case may place the listing with segments of its own
    // choosing); the stretches are found first, as two listings may share
    // bytes.
    struct Stretch {
        // From and to are indices into the bytes of the listing given by row, with to just past
        // the last byte; they are not offsets into the image.
        size_t row, from, to;
    };
    std::vector<Stretch> held;
    // Signed, so that a stretch lying before the start of the image gives a negative position to
    // test and not a huge one.
    const long size = (long)im.file.size();
    for (size_t r = 0; r < rows.size(); r++) {
        const Searched& b = rows[r];
        for (const std::pair<size_t, size_t>& s : b.stretches) {
            const size_t k = s.first, end = s.second;
            // Every byte of the stretch in the image and equal there.
            const long at = (long)b.origin + (long)k - im.load_offset;
            const bool holds =
                at >= 0 && at + (long)(end - k) <= size && memcmp(im.file.data() + at, b.bytes.data() + k, end - k) == 0;
            // A stretch of a few bytes may stand in the image by chance,
            // unless the image is the listings' own view (the generated
            // check, which gives their bytes as `held`).
            if (holds && (end - k >= 4 || routine->held)) held.push_back({r, k, end});
        }
    }
    const long real_size = (long)real.file.size();
    // Writing starts only after the search has ended. A replacement made during the search could
    // change bytes that another listing still had to match, and that listing would then not be
    // found.
    for (const Stretch& st : held) {
        const Searched& b = rows[st.row];
        // The user's bytes where the image holds them, 00h past its ends.
        uint8_t* to = im.file.data() + (b.origin + st.from - im.load_offset);
        // The same program offset, now as a position in the user's image. The two images may start
        // at different offsets, so it can be negative or past the end.
        const long from = (long)b.origin + (long)st.from - real.load_offset;
        const long n = (long)(st.to - st.from);
        // Splits the stretch into zeros up to first, user bytes up to last, then zeros again. For
        // ten bytes with from = -2 and five bytes in the user's image, first is 2 and last is 7:
        // two zeros, the five bytes, three zeros. The outer limits keep first and last in order
        // even when the stretch misses the image entirely, which leaves it all zeros.
        const long first = std::min(std::max(-from, 0L), n), last = std::max(std::min(real_size - from, n), first);
        memset(to, 0, (size_t)first);
        if (last > first) memcpy(to + first, real.file.data() + from + first, (size_t)(last - first));
        memset(to + last, 0, (size_t)(n - last));
    }
    // Counts stretches, not bytes, and includes those whose user bytes equal the old ones.
    return (int)held.size();
}

// Sets both hooks while the program's statics are initialised, so linking this source is enough to
// connect them and no test has to call anything.
[[maybe_unused]] static const bool substitute_registered =
    (kt_check_substitute_hook = substitute, kt_check_write_listings_hook = write_listings, true);
