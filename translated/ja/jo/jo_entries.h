// The main program's entry list: segment, offset, name, role, code hash,
// code length (see runtime/core/entries.h). All 404 entries lie in the code
// segment (segment 0); every code hash is taken from the user's file at
// start-up.
#pragma once
#include "runtime/core/entries.h"

// Expands the caller's macro X once per entry, in ascending offset order, handing the prefix p
// through unchanged, so one list can produce different tables or declarations. The offset appears
// twice: as a hex number, and as four bare digits fit only for pasting or stringizing, since a
// token such as 0008 is not a valid number. Many rows share the role _, so the offset identifies
// an entry. Lengths run from 1 to 8 bytes and ranges may overlap, as at 0x0000 and 0x0001. Notes
// inside must stay in block form: a line comment would swallow every spliced row after it.
#define JO_ENTRIES(X, p) \
    X(p, 0, 0x0000, 0000, main, RT_CODE_HASH_FROM_FILE, 8)                    \
    X(p, 0, 0x0001, 0001, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0002, 0002, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0003, 0003, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0006, 0006, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0007, 0007, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0008, 0008, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x000B, 000b, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x000D, 000d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x001A, 001a, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x001F, 001f, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0022, 0022, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0027, 0027, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x002B, 002b, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0032, 0032, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0040, 0040, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0057, 0057, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0064, 0064, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x006D, 006d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0088, 0088, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0099, 0099, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x00C8, 00c8, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x010F, 010f, game_over, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x013B, 013b, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0140, 0140, _, RT_CODE_HASH_FROM_FILE, 5)                       \
    X(p, 0, 0x0145, 0145, idle_frame, RT_CODE_HASH_FROM_FILE, 8) /* also called frame_no_player */ \
    X(p, 0, 0x0169, 0169, idle_frame_text, RT_CODE_HASH_FROM_FILE, 8) /* also called frame_no_player_text */ \
    X(p, 0, 0x018D, 018d, frame_wait, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x0190, 0190, _, RT_CODE_HASH_FROM_FILE, 7)                       \
    X(p, 0, 0x0197, 0197, stage_clear, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x0210, 0210, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0229, 0229, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x023B, 023b, player_frame, RT_CODE_HASH_FROM_FILE, 8) /* also called player_frame_body */ \
    X(p, 0, 0x0253, 0253, draw_frame, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x0276, 0276, screen_update, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x0286, 0286, screen_update_alt, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x0296, 0296, screen_update_text, RT_CODE_HASH_FROM_FILE, 8)      \
    X(p, 0, 0x02A9, 02a9, title, RT_CODE_HASH_FROM_FILE, 8)                   \
    X(p, 0, 0x0365, 0365, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x03E8, 03e8, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0402, 0402, _, RT_CODE_HASH_FROM_FILE, 3)                       \
    X(p, 0, 0x0418, 0418, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x0640, 0640, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x06A0, 06a0, game_over_menu, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x07D5, 07d5, read_continue, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x0841, 0841, save_continue, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x089D, 089d, _, RT_CODE_HASH_FROM_FILE, 7)                       \
    X(p, 0, 0x08A4, 08a4, draw_string_27, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x08CB, 08cb, draw_string, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x08FE, 08fe, read_tail_number, RT_CODE_HASH_FROM_FILE, 8) /* also called read_decimal */ \
    X(p, 0, 0x0E10, 0e10, system_init, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x0E5B, 0e5b, quit, RT_CODE_HASH_FROM_FILE, 8)                    \
    X(p, 0, 0x0E6C, 0e6c, grp_call, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x0E8C, 0e8c, seed_random, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x0EC3, 0ec3, random, RT_CODE_HASH_FROM_FILE, 8)                  \
    X(p, 0, 0x0F1B, 0f1b, read_tiles, RT_CODE_HASH_FROM_FILE, 8) /* also called load_planes */ \
    X(p, 0, 0x0F68, 0f68, load_file, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x0F85, 0f85, _, RT_CODE_HASH_FROM_FILE, 6)                       \
    X(p, 0, 0x0FD5, 0fd5, disk_message, RT_CODE_HASH_FROM_FILE, 8) /* also called disk_prompt */ \
    X(p, 0, 0x1050, 1050, read_file, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x1145, 1145, read_body, RT_CODE_HASH_FROM_FILE, 8) /* also called read_data */ \
    X(p, 0, 0x11A7, 11a7, close_file, RT_CODE_HASH_FROM_FILE, 8) /* also called close_load_file */ \
    X(p, 0, 0x11C5, 11c5, save_load_request, RT_CODE_HASH_FROM_FILE, 8) /* also called save_request */ \
    X(p, 0, 0x11DF, 11df, read_word, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x11EC, 11ec, read_byte, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x125D, 125d, lzss_decode, RT_CODE_HASH_FROM_FILE, 8) /* also called lz_decode */ \
    X(p, 0, 0x1387, 1387, write_continue, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x13A7, 13a7, create_file, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x13BC, 13bc, write_file, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x1404, 1404, _, RT_CODE_HASH_FROM_FILE, 8) /* another close_file: the write handle */ \
    X(p, 0, 0x1422, 1422, load_extended, RT_CODE_HASH_FROM_FILE, 8) /* also called copy_to_extended */ \
    X(p, 0, 0x150B, 150b, set_descriptor_base, RT_CODE_HASH_FROM_FILE, 6) /* also called set_move_address */ \
    X(p, 0, 0x1511, 1511, fetch_extended, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x15A0, 15a0, wait_vsync, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x15AE, 15ae, get_vsync_counter, RT_CODE_HASH_FROM_FILE, 5) /* also called read_vsync_count */ \
    X(p, 0, 0x15B3, 15b3, reset_vsync_counter, RT_CODE_HASH_FROM_FILE, 8) /* also called reset_vsync_count */ \
    X(p, 0, 0x15BB, 15bb, install_vsync, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x1629, 1629, remove_vsync, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x164F, 164f, vsync_handler, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x1680, 1680, load_slots, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x175A, 175a, load_map, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x17B8, 17b8, load_tiles, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x17E4, 17e4, load_driver, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x1811, 1811, load_palette, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x1842, 1842, load_story, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x18EB, 18eb, load_enemy, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x1928, 1928, load_hud_sheet, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x1945, 1945, read_song, RT_CODE_HASH_FROM_FILE, 8) /* also called read_music_file */ \
    X(p, 0, 0x197D, 197d, read_effects, RT_CODE_HASH_FROM_FILE, 8) /* also called read_effect_file */ \
    X(p, 0, 0x198A, 198a, load_magload, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x19A6, 19a6, load_picture, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x1A4C, 1a4c, decode_mag, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x1AA5, 1aa5, decode_mag_buffered, RT_CODE_HASH_FROM_FILE, 8) /* also called decode_mag_buffers */ \
    X(p, 0, 0x1B54, 1b54, load_guarded, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x1BAF, 1baf, load_vorada, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x1BD0, 1bd0, wait_release, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x1BDB, 1bdb, read_input, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x1C27, 1c27, demo_record, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x1C9A, 1c9a, demo_play, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x1CEA, 1cea, read_keys, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x1DC8, 1dc8, joystick_bits, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x1DF5, 1df5, flush_keys, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x2210, 2210, draw_player, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x2397, 2397, hurt_pose, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x23F8, 23f8, draw_afterimages, RT_CODE_HASH_FROM_FILE, 8) /* also called draw_trail */ \
    X(p, 0, 0x247D, 247d, trail_shift, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x24A5, 24a5, trail_store_position, RT_CODE_HASH_FROM_FILE, 8)    \
    X(p, 0, 0x24B4, 24b4, trail_store_sprite, RT_CODE_HASH_FROM_FILE, 8)      \
    X(p, 0, 0x24CE, 24ce, draw_weapon, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x2590, 2590, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x25FD, 25fd, attack_hitbox, RT_CODE_HASH_FROM_FILE, 8) /* also called swing_hitbox */ \
    X(p, 0, 0x260D, 260d, _, RT_CODE_HASH_FROM_FILE, 4)                       \
    X(p, 0, 0x2613, 2613, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2678, 2678, clear_shots, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x268D, 268d, player, RT_CODE_HASH_FROM_FILE, 8)                  \
    X(p, 0, 0x2734, 2734, speed_keys, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x2766, 2766, pause, RT_CODE_HASH_FROM_FILE, 8)                   \
    X(p, 0, 0x2785, 2785, sync_player_position, RT_CODE_HASH_FROM_FILE, 8) /* also called world_pos */ \
    X(p, 0, 0x27A0, 27a0, choose_pose, RT_CODE_HASH_FROM_FILE, 8) /* also called select_pose */ \
    X(p, 0, 0x282D, 282d, _, RT_CODE_HASH_FROM_FILE, 5)                       \
    X(p, 0, 0x2837, 2837, _, RT_CODE_HASH_FROM_FILE, 5)                       \
    X(p, 0, 0x28B7, 28b7, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x28CF, 28cf, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x28FF, 28ff, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x290F, 290f, _, RT_CODE_HASH_FROM_FILE, 6)                       \
    X(p, 0, 0x2958, 2958, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2972, 2972, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2988, 2988, _, RT_CODE_HASH_FROM_FILE, 6)                       \
    X(p, 0, 0x2994, 2994, swing, RT_CODE_HASH_FROM_FILE, 8) /* also called rope */ \
    X(p, 0, 0x299A, 299a, _, RT_CODE_HASH_FROM_FILE, 4)                       \
    X(p, 0, 0x29AA, 29aa, _, RT_CODE_HASH_FROM_FILE, 3)                       \
    X(p, 0, 0x2A42, 2a42, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2A62, 2a62, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2A86, 2a86, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2AEC, 2aec, attack, RT_CODE_HASH_FROM_FILE, 8)                  \
    X(p, 0, 0x2AF1, 2af1, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x2B56, 2b56, special_trigger, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x2BE6, 2be6, _, RT_CODE_HASH_FROM_FILE, 1)                       \
    X(p, 0, 0x2BE7, 2be7, special_afterimage, RT_CODE_HASH_FROM_FILE, 8) /* also called weapon_shield */ \
    X(p, 0, 0x2C06, 2c06, clear_trail, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x2C1C, 2c1c, special_burst, RT_CODE_HASH_FROM_FILE, 8) /* also called weapon_burst */ \
    X(p, 0, 0x2C83, 2c83, special_time_stop, RT_CODE_HASH_FROM_FILE, 8) /* also called weapon_freeze */ \
    X(p, 0, 0x2CA8, 2ca8, _, RT_CODE_HASH_FROM_FILE, 1)                       \
    X(p, 0, 0x2CA9, 2ca9, spawn_weapon4_shot, RT_CODE_HASH_FROM_FILE, 8) /* also called weapon4_shot */ \
    X(p, 0, 0x2D46, 2d46, ground_speed, RT_CODE_HASH_FROM_FILE, 8) /* also called apply_momentum */ \
    X(p, 0, 0x2E65, 2e65, check_doors, RT_CODE_HASH_FROM_FILE, 8) /* also called door_check */ \
    X(p, 0, 0x2EEC, 2eec, open_door, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x2F4F, 2f4f, push_clear, RT_CODE_HASH_FROM_FILE, 8) /* also called step_reset */ \
    X(p, 0, 0x2F5A, 2f5a, player_collide, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x328E, 328e, push_release, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x329A, 329a, stop_fall, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x32B0, 32b0, limit_player_view, RT_CODE_HASH_FROM_FILE, 8) /* also called player_bounds */ \
    X(p, 0, 0x334D, 334d, scroll_view, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x346F, 346f, player_jump, RT_CODE_HASH_FROM_FILE, 8) /* also called jump */ \
    X(p, 0, 0x35C5, 35c5, player_direction, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x3632, 3632, dir_none, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x364B, 364b, dir_right, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x3669, 3669, dir_left, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x3687, 3687, dir_down_right, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x3693, 3693, dir_down_left, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x369F, 369f, dir_up, RT_CODE_HASH_FROM_FILE, 8)                  \
    X(p, 0, 0x374B, 374b, dir_down, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x37F6, 37f6, walk_left, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x3833, 3833, walk_right, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x3872, 3872, walk_sample, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x3884, 3884, ladder_right, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x38B2, 38b2, ladder_left, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x38E0, 38e0, set_facing, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x38FC, 38fc, swing_input, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x3928, 3928, probe_solid, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x398C, 398c, probe_platforms, RT_CODE_HASH_FROM_FILE, 8) /* also called object_solid_at */ \
    X(p, 0, 0x3A08, 3a08, player_fall_out, RT_CODE_HASH_FROM_FILE, 8) /* also called player_reset */ \
    X(p, 0, 0x3A69, 3a69, state_check, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x3B34, 3b34, new_game_state, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x3B81, 3b81, apply_restart_point, RT_CODE_HASH_FROM_FILE, 8) /* also called rewind */ \
    X(p, 0, 0x3BBD, 3bbd, place_player, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x3C2B, 3c2b, story_tick, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x3CD7, 3cd7, map_attr_at, RT_CODE_HASH_FROM_FILE, 8) /* also called map_attribute */ \
    X(p, 0, 0x3D13, 3d13, player_contact, RT_CODE_HASH_FROM_FILE, 8) /* also called contact_check */ \
    X(p, 0, 0x3E18, 3e18, mirror_offset, RT_CODE_HASH_FROM_FILE, 8) /* also called mirror_x */ \
    X(p, 0, 0x3E27, 3e27, draw_shots, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x3EE9, 3ee9, update_shots, RT_CODE_HASH_FROM_FILE, 8) /* also called shot_pass */ \
    X(p, 0, 0x3F21, 3f21, _, RT_CODE_HASH_FROM_FILE, 1)                       \
    X(p, 0, 0x3F22, 3f22, shot_spiral, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x3F80, 3f80, shot_stop, RT_CODE_HASH_FROM_FILE, 4)               \
    X(p, 0, 0x3F84, 3f84, _, RT_CODE_HASH_FROM_FILE, 1)                       \
    X(p, 0, 0x3F85, 3f85, shot_circling, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x4000, 4000, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4199, 4199, direction_step, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x4200, 4200, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4211, 4211, spawn_shot, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x4277, 4277, free_shot, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x4286, 4286, gauge_tick, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x42CD, 42cd, terrain_hazard, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x4336, 4336, map_tile, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x4358, 4358, conveyor, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x43B5, 43b5, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x43D2, 43d2, ladder_column, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x4405, 4405, shift_shots, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x4446, 4446, stage_clear_tally, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x44EC, 44ec, advance_stage, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x45B0, 45b0, enemy_service_dispatch, RT_CODE_HASH_FROM_FILE, 8)  \
    X(p, 0, 0x45BE, 45be, draw_back_objects, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x4601, 4601, draw_front_objects, RT_CODE_HASH_FROM_FILE, 8)      \
    X(p, 0, 0x4644, 4644, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4676, 4676, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4687, 4687, call_object_routines, RT_CODE_HASH_FROM_FILE, 8)    \
    X(p, 0, 0x4750, 4750, carry_riders, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x47A2, 47a2, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x47AE, 47ae, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x47BD, 47bd, object_terrain, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x488A, 488a, point_blocked, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x48E8, 48e8, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4938, 4938, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x49A7, 49a7, update_objects, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x4A8F, 4a8f, respawn_countdown, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x4ABA, 4aba, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4AC9, 4ac9, object_shot_test, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x4BAD, 4bad, object_hit_sound, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x4BCE, 4bce, call_exit_handler, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x4C00, 4c00, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4C1B, 4c1b, call_contact_handler, RT_CODE_HASH_FROM_FILE, 8) /* also called call_tick_handler */ \
    X(p, 0, 0x4CA5, 4ca5, draw_object, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x4EB3, 4eb3, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x4ECA, 4eca, enemy_init, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x4F24, 4f24, enemy_tick, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x4F64, 4f64, enemy_spawn, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x4FAD, 4fad, get_player, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x4FC1, 4fc1, host_add_score, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x4FCE, 4fce, host_add_count_99, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x4FDB, 4fdb, host_add_health, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x4FE8, 4fe8, host_add_item, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x4FF5, 4ff5, host_add_gauge, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x500F, 500f, host_add_energy, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x501C, 501c, set_special_weapon, RT_CODE_HASH_FROM_FILE, 8)      \
    X(p, 0, 0x5042, 5042, end_stage, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x5058, 5058, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5063, 5063, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x506F, 506f, apply_conveyor, RT_CODE_HASH_FROM_FILE, 8) /* also called conveyor_push */ \
    X(p, 0, 0x50D1, 50d1, conveyor_cell, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x50EE, 50ee, _, RT_CODE_HASH_FROM_FILE, 1)                       \
    X(p, 0, 0x50EF, 50ef, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x50FE, 50fe, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x510B, 510b, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x511D, 511d, set_player_position, RT_CODE_HASH_FROM_FILE, 8)     \
    X(p, 0, 0x5143, 5143, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5150, 5150, random_service, RT_CODE_HASH_FROM_FILE, 4)          \
    X(p, 0, 0x5154, 5154, random_pair_service, RT_CODE_HASH_FROM_FILE, 8)     \
    X(p, 0, 0x517F, 517f, hook_rope, RT_CODE_HASH_FROM_FILE, 8) /* also called rope_attach */ \
    X(p, 0, 0x51FF, 51ff, reset_spawned_objects, RT_CODE_HASH_FROM_FILE, 8) /* also called clear_spawns */ \
    X(p, 0, 0x524D, 524d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x525F, 525f, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5271, 5271, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5282, 5282, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5293, 5293, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x52A5, 52a5, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x52B6, 52b6, aim_at_player, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x52D7, 52d7, aim_at_point, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x52EC, 52ec, start_shake, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x52F8, 52f8, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5304, 5304, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5310, 5310, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x531C, 531c, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5328, 5328, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5338, 5338, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5348, 5348, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5354, 5354, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5360, 5360, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5370, 5370, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x537D, 537d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x538A, 538a, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x5396, 5396, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x53A6, 53a6, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x53B1, 53b1, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x53BD, 53bd, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x53D0, 53d0, view_step, RT_CODE_HASH_FROM_FILE, 8) /* also called camera_step */ \
    X(p, 0, 0x545C, 545c, pan_x_stop, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x5468, 5468, pan_x_to, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x5471, 5471, pan_y_stop, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x547D, 547d, pan_y_to, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x5486, 5486, clamp_view_offset, RT_CODE_HASH_FROM_FILE, 8) /* also called clamp_view_offsets */ \
    X(p, 0, 0x54C9, 54c9, draw_main_layer, RT_CODE_HASH_FROM_FILE, 8) /* also called draw_map_layer */ \
    X(p, 0, 0x5571, 5571, draw_front_layer, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x55A7, 55a7, draw_map_7, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x55D3, 55d3, draw_back_layer, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x5688, 5688, draw_doors, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x571A, 571a, draw_hud, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_draw */ \
    X(p, 0, 0x5730, 5730, draw_hud_frame, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_redraw_all */ \
    X(p, 0, 0x57A1, 57a1, draw_hud_text, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_text */ \
    X(p, 0, 0x581A, 581a, draw_hud_text_16, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_text_16 */ \
    X(p, 0, 0x5893, 5893, draw_hud_count_99, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x58B3, 58b3, draw_hud_special, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x58E8, 58e8, draw_hud_items, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x5947, 5947, draw_hud_health, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x59A6, 59a6, draw_hud_score, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x59D2, 59d2, draw_hud_gauge, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x59E7, 59e7, draw_digit, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_one_digit */ \
    X(p, 0, 0x5A02, 5a02, draw_2_digits, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_two_digits */ \
    X(p, 0, 0x5A38, 5a38, draw_3_digits, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_three_digits */ \
    X(p, 0, 0x5A89, 5a89, draw_4_digits, RT_CODE_HASH_FROM_FILE, 8) /* also called hud_four_digits */ \
    X(p, 0, 0x5AFC, 5afc, add_score, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x5B5F, 5b5f, add_count_99, RT_CODE_HASH_FROM_FILE, 8) /* also called add_count */ \
    X(p, 0, 0x5B7A, 5b7a, take_life, RT_CODE_HASH_FROM_FILE, 8) /* also called lose_count */ \
    X(p, 0, 0x5B8E, 5b8e, add_item, RT_CODE_HASH_FROM_FILE, 8) /* also called add_key */ \
    X(p, 0, 0x5BC2, 5bc2, add_health, RT_CODE_HASH_FROM_FILE, 8) /* also called add_lives */ \
    X(p, 0, 0x5BE6, 5be6, sub_health, RT_CODE_HASH_FROM_FILE, 8) /* also called damage */ \
    X(p, 0, 0x5BFC, 5bfc, set_health, RT_CODE_HASH_FROM_FILE, 8) /* also called set_lives */ \
    X(p, 0, 0x5C0A, 5c0a, set_count_99, RT_CODE_HASH_FROM_FILE, 8) /* also called set_count */ \
    X(p, 0, 0x5C18, 5c18, add_energy, RT_CODE_HASH_FROM_FILE, 8) /* also called add_magic */ \
    X(p, 0, 0x5C33, 5c33, spend_energy, RT_CODE_HASH_FROM_FILE, 8) /* also called spend_magic */ \
    X(p, 0, 0x5C4C, 5c4c, save_map, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x5C64, 5c64, restore_map, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x5C7C, 5c7c, stage_title, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x5F84, 5f84, stage_title_overlay, RT_CODE_HASH_FROM_FILE, 8) /* also called title_extra_plane */ \
    X(p, 0, 0x5FCC, 5fcc, stage_title_load_dissolve, RT_CODE_HASH_FROM_FILE, 8) /* also called title_load_reveal */ \
    X(p, 0, 0x5FF1, 5ff1, stage_title_copy_line, RT_CODE_HASH_FROM_FILE, 8) /* also called title_copy_line */ \
    X(p, 0, 0x607A, 607a, plane3_or_copy, RT_CODE_HASH_FROM_FILE, 8) /* also called or_plane3 */ \
    X(p, 0, 0x609F, 609f, run_vorada_scene, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x6103, 6103, text_box, RT_CODE_HASH_FROM_FILE, 8) /* also called text_box_service */ \
    X(p, 0, 0x622A, 622a, text_box_frame, RT_CODE_HASH_FROM_FILE, 8) /* also called draw_text_box */ \
    X(p, 0, 0x627F, 627f, text_box_row, RT_CODE_HASH_FROM_FILE, 8) /* also called draw_box_row */ \
    X(p, 0, 0x62B6, 62b6, show_picture, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x632F, 632f, fill_bottom_text_row, RT_CODE_HASH_FROM_FILE, 8) /* also called fill_text_row24 */ \
    X(p, 0, 0x63FC, 63fc, story_service_dispatch, RT_CODE_HASH_FROM_FILE, 8)  \
    X(p, 0, 0x640A, 640a, get_camera, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x641A, 641a, set_camera, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x6437, 6437, get_player_view, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x6447, 6447, set_player_view, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x6464, 6464, get_player_position, RT_CODE_HASH_FROM_FILE, 8)     \
    X(p, 0, 0x6474, 6474, set_schedule_hold, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x648B, 648b, set_keep_music, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x6497, 6497, pan_to, RT_CODE_HASH_FROM_FILE, 8) /* also called camera_pan */ \
    X(p, 0, 0x64B9, 64b9, save_restart_point, RT_CODE_HASH_FROM_FILE, 8) /* also called save_restart_view */ \
    X(p, 0, 0x6501, 6501, set_restart_point, RT_CODE_HASH_FROM_FILE, 8) /* also called set_restart_view */ \
    X(p, 0, 0x6526, 6526, add_door, RT_CODE_HASH_FROM_FILE, 8)                \
    X(p, 0, 0x6576, 6576, set_doors, RT_CODE_HASH_FROM_FILE, 8) /* also called load_doors */ \
    X(p, 0, 0x65AE, 65ae, apply_doors, RT_CODE_HASH_FROM_FILE, 8) /* also called mark_doors */ \
    X(p, 0, 0x65FD, 65fd, redraw_map, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x6620, 6620, set_front_layer, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x662C, 662c, copy_map_rect, RT_CODE_HASH_FROM_FILE, 8) /* also called copy_map_block */ \
    X(p, 0, 0x666D, 666d, copy_rows, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x6686, 6686, copy_map_rect_both, RT_CODE_HASH_FROM_FILE, 8) /* also called copy_map_block_both */ \
    X(p, 0, 0x66CC, 66cc, paste_map_block, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x6741, 6741, paste_map_block_both, RT_CODE_HASH_FROM_FILE, 8)    \
    X(p, 0, 0x67BD, 67bd, set_map_cell, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x67E4, 67e4, load_stage_files, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x6849, 6849, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6853, 6853, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x685D, 685d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6867, 6867, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6873, 6873, clear_objects, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x6889, 6889, spawn_object, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x68A8, 68a8, load_music, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x68D3, 68d3, music_start, RT_CODE_HASH_FROM_FILE, 8) /* also called start_music */ \
    X(p, 0, 0x68EB, 68eb, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6903, 6903, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x691B, 691b, music_start_exclusive, RT_CODE_HASH_FROM_FILE, 8) /* also called start_music_hold */ \
    X(p, 0, 0x693C, 693c, music_fade_out, RT_CODE_HASH_FROM_FILE, 8) /* also called fade_music */ \
    X(p, 0, 0x6956, 6956, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x696D, 696d, music_stop, RT_CODE_HASH_FROM_FILE, 8) /* also called stop_music */ \
    X(p, 0, 0x698B, 698b, music_status, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x69AC, 69ac, play_effect, RT_CODE_HASH_FROM_FILE, 8) /* also called fm_effect */ \
    X(p, 0, 0x69D7, 69d7, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x69EF, 69ef, load_effects, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x6A1A, 6a1a, play_pcm_effect, RT_CODE_HASH_FROM_FILE, 8) /* also called pcm_effect */ \
    X(p, 0, 0x6A3B, 6a3b, pcm_effect_stop, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x6A46, 6a46, pcm_effect_status, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x6A5E, 6a5e, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6A73, 6a73, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6A88, 6a88, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6A9D, 6a9d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6AB2, 6ab2, rewind_frame, RT_CODE_HASH_FROM_FILE, 8)            \
    X(p, 0, 0x6ACA, 6aca, _, RT_CODE_HASH_FROM_FILE, 8) /* another player_frame: the player's frame alone */ \
    X(p, 0, 0x6ADC, 6adc, keep_frame, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x6AF1, 6af1, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6AFE, 6afe, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B0B, 6b0b, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B20, 6b20, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B2D, 6b2d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B39, 6b39, set_section, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x6B4A, 6b4a, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B59, 6b59, set_conveyors, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x6B65, 6b65, get_conveyors, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x6B71, 6b71, set_view_offset, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x6B81, 6b81, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6B8E, 6b8e, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6BA6, 6ba6, story_event, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x6BDB, 6bdb, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6BE7, 6be7, story_frame, RT_CODE_HASH_FROM_FILE, 8)             \
    X(p, 0, 0x6C03, 6c03, set_back_layer, RT_CODE_HASH_FROM_FILE, 8)          \
    X(p, 0, 0x6C23, 6c23, set_pan_flags, RT_CODE_HASH_FROM_FILE, 8)           \
    X(p, 0, 0x6C49, 6c49, put_slot_sprite, RT_CODE_HASH_FROM_FILE, 8) /* also called draw_slot_sprite */ \
    X(p, 0, 0x6C94, 6c94, shift_world, RT_CODE_HASH_FROM_FILE, 8) /* also called shift_positions */ \
    X(p, 0, 0x6CC2, 6cc2, get_health, RT_CODE_HASH_FROM_FILE, 8)              \
    X(p, 0, 0x6CCD, 6ccd, call_driver_area, RT_CODE_HASH_FROM_FILE, 8) /* also called call_driver_entry */ \
    X(p, 0, 0x6CE3, 6ce3, get_input, RT_CODE_HASH_FROM_FILE, 8)               \
    X(p, 0, 0x6CF0, 6cf0, get_player_speed, RT_CODE_HASH_FROM_FILE, 8)        \
    X(p, 0, 0x6D00, 6d00, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6D0D, 6d0d, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6D1A, 6d1a, _, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x6D2A, 6d2a, set_restart_facing, RT_CODE_HASH_FROM_FILE, 8)      \
    X(p, 0, 0x6D40, 6d40, direction, RT_CODE_HASH_FROM_FILE, 8) /* also called direction_to */ \
    X(p, 0, 0x6D52, 6d52, direction_worker, RT_CODE_HASH_FROM_FILE, 8)
