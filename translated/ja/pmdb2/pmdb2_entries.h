// The music driver's entry list, the one source of its declarations and of
// its descriptor's entry table: every entry offset in ascending order with
// its function and, where the routine has one, its role name. Entries whose
// routine is not translated yet lie in pmdb2_pending.cpp.
//
// PMDB2_ENTRIES(E, R) expands E(offset, function) or R(offset, function, role).
#pragma once

// Generates one piece of code per driver routine: whoever uses the list passes two macros, and
// each row becomes a call of one of them. The rows have no separators, so E and R must supply
// their own semicolon or comma. R(0x1F05, pmdb2_1f05, pmd_ssg_ext_envelope_step) ties three names
// together: the body is defined under the second, while other routines call it by the third, so
// renaming a role means changing its callers too. Each row but the last needs its trailing
// backslash, and a line comment between rows would swallow the rows after it, because lines are
// joined before comments are removed.
#define PMDB2_ENTRIES(E, R) \
    R(0x0100, pmdb2_0100, pmd_install) \
    R(0x0103, pmdb2_0103, pmd_int60_entry) \
    E(0x011C, pmdb2_011c) \
    R(0x012C, pmdb2_012c, pmd_int60_return) \
    R(0x0146, pmdb2_0146, pmd_adpcm_part) \
    R(0x024A, pmdb2_024a, pmd_adpcm_dispatch) \
    R(0x02C8, pmdb2_02c8, pmd_adpcm_set_repeat) \
    R(0x02F3, pmdb2_02f3, pmd_adpcm_portamento) \
    R(0x033B, pmdb2_033b, pmd_adpcm_volume_up) \
    R(0x0348, pmdb2_0348, pmd_adpcm_volume_add) \
    R(0x034E, pmdb2_034e, pmd_adpcm_volume_down) \
    R(0x0359, pmdb2_0359, pmd_adpcm_volume_sub) \
    R(0x0367, pmdb2_0367, pmd_adpcm_set_pan) \
    R(0x0372, pmdb2_0372, pmd_adpcm_set_instrument) \
    R(0x03A0, pmdb2_03a0, pmd_adpcm_volume_out) \
    R(0x043C, pmdb2_043c, pmd_adpcm_key_on) \
    R(0x04D5, pmdb2_04d5, pmd_adpcm_key_off) \
    R(0x0526, pmdb2_0526, pmd_adpcm_freq_out) \
    R(0x0555, pmdb2_0555, pmd_adpcm_note_freq) \
    R(0x058B, pmdb2_058b, pmd_effect_request) \
    E(0x0594, pmdb2_0594) \
    E(0x059B, pmdb2_059b) \
    E(0x0600, pmdb2_0600) \
    E(0x0602, pmdb2_0602) \
    R(0x0637, pmdb2_0637, pmd_effect_step) \
    R(0x0644, pmdb2_0644, pmd_effect_load_step) \
    E(0x0645, pmdb2_0645) \
    E(0x0675, pmdb2_0675) \
    E(0x0678, pmdb2_0678) \
    R(0x06A6, pmdb2_06a6, pmd_effect_write_reg) \
    R(0x06AF, pmdb2_06af, pmd_effect_stop) \
    E(0x06B3, pmdb2_06b3) \
    E(0x06C3, pmdb2_06c3) \
    E(0x0700, pmdb2_0700) \
    E(0x0705, pmdb2_0705) \
    E(0x073D, pmdb2_073d) \
    E(0x0742, pmdb2_0742) \
    E(0x074C, pmdb2_074c) \
    R(0x0751, pmdb2_0751, pmd_fm_effect_step) \
    R(0x079B, pmdb2_079b, pmd_song_start) \
    E(0x07AF, pmdb2_07af) \
    E(0x07E4, pmdb2_07e4) \
    E(0x0805, pmdb2_0805) \
    E(0x0874, pmdb2_0874) \
    R(0x088C, pmdb2_088c, pmd_clear_song_state) \
    R(0x0919, pmdb2_0919, pmd_init_chip) \
    E(0x0974, pmdb2_0974) \
    R(0x09AC, pmdb2_09ac, pmd_song_stop) \
    E(0x09C0, pmdb2_09c0) \
    E(0x09C1, pmdb2_09c1) \
    R(0x09DF, pmdb2_09df, pmd_play_step) \
    E(0x0A12, pmdb2_0a12) \
    E(0x0A39, pmdb2_0a39) \
    E(0x0A3C, pmdb2_0a3c) \
    E(0x0A45, pmdb2_0a45) \
    E(0x0A8A, pmdb2_0a8a) \
    R(0x0AAE, pmdb2_0aae, pmd_select_bank2) \
    E(0x0AC1, pmdb2_0ac1) \
    R(0x0AC2, pmdb2_0ac2, pmd_select_bank1) \
    R(0x0AD6, pmdb2_0ad6, pmd_fm_part) \
    E(0x0B2B, pmdb2_0b2b) \
    E(0x0B74, pmdb2_0b74) \
    R(0x0B88, pmdb2_0b88, pmd_keyoff_threshold) \
    R(0x0C09, pmdb2_0c09, pmd_ssg_part) \
    E(0x0CC3, pmdb2_0cc3) \
    R(0x0CF7, pmdb2_0cf7, pmd_ssg_reclaim) \
    E(0x0D0A, pmdb2_0d0a) \
    E(0x0D29, pmdb2_0d29) \
    R(0x0D2A, pmdb2_0d2a, pmd_rhythm_part) \
    E(0x0D2E, pmdb2_0d2e) \
    E(0x0D30, pmdb2_0d30) \
    E(0x0D34, pmdb2_0d34) \
    E(0x0D44, pmdb2_0d44) \
    R(0x0DA3, pmdb2_0da3, pmd_fm_dispatch) \
    R(0x0DA8, pmdb2_0da8, pmd_rhythm_dispatch) \
    R(0x0DAD, pmdb2_0dad, pmd_ssg_dispatch) \
    R(0x0F26, pmdb2_0f26, pmd_skip_operands) \
    E(0x0F27, pmdb2_0f27) \
    E(0x0F28, pmdb2_0f28) \
    E(0x0F29, pmdb2_0f29) \
    E(0x0F2A, pmdb2_0f2a) \
    E(0x0F2B, pmdb2_0f2b) \
    R(0x0F2D, pmdb2_0f2d, pmd_cmd_volume_slot_mask) \
    E(0x0F36, pmdb2_0f36) \
    R(0x0F47, pmdb2_0f47, pmd_cmd_fm3_extra_parts) \
    R(0x0F77, pmdb2_0f77, pmd_start_extra_part) \
    R(0x0F8B, pmdb2_0f8b, pmd_cmd_option_bit0) \
    R(0x0F96, pmdb2_0f96, pmd_cmd_option_bit1) \
    R(0x0FA3, pmdb2_0fa3, pmd_cmd_option_bit2) \
    R(0x0FB2, pmdb2_0fb2, pmd_cmd_lfo_waveform) \
    R(0x0FB7, pmdb2_0fb7, pmd_cmd_ssg_envelope_ext) \
    R(0x0FFB, pmdb2_0ffb, pmd_cmd_fm3_detune_add) \
    R(0x1035, pmdb2_1035, pmd_cmd_fm3_detune) \
    R(0x107F, pmdb2_107f, pmd_update_fm3_mode) \
    R(0x10A9, pmdb2_10a9, pmd_cmd_slot_mask) \
    R(0x10FF, pmdb2_10ff, pmd_slot_key_bits) \
    R(0x1124, pmdb2_1124, pmd_cmd_ssg_effect) \
    R(0x1139, pmdb2_1139, pmd_cmd_fm_effect) \
    R(0x117A, pmdb2_117a, pmd_cmd_fade) \
    R(0x117F, pmdb2_117f, pmd_cmd_lfo_depth_sweep) \
    R(0x118B, pmdb2_118b, pmd_portamento_step) \
    R(0x11A7, pmdb2_11a7, pmd_cmd_fm_portamento) \
    R(0x1212, pmdb2_1212, pmd_cmd_ssg_portamento) \
    E(0x1244, pmdb2_1244) \
    R(0x1253, pmdb2_1253, pmd_cmd_status) \
    R(0x1258, pmdb2_1258, pmd_cmd_status_add) \
    R(0x1261, pmdb2_1261, pmd_cmd_fm_next_volume) \
    R(0x1276, pmdb2_1276, pmd_cmd_ssg_next_volume) \
    R(0x1282, pmdb2_1282, pmd_cmd_adpcm_next_volume) \
    R(0x128F, pmdb2_128f, pmd_cmd_next_volume_down) \
    R(0x129D, pmdb2_129d, pmd_cmd_fm_lfo_sensitivity) \
    R(0x12E5, pmdb2_12e5, pmd_cmd_hw_lfo) \
    E(0x1345, pmdb2_1345) \
    E(0x13A0, pmdb2_13a0) \
    R(0x13A3, pmdb2_13a3, pmd_cmd_bar_length) \
    R(0x13A8, pmdb2_13a8, pmd_cmd_fm_voice) \
    R(0x13E1, pmdb2_13e1, pmd_cmd_keyoff_fixed) \
    R(0x13E6, pmdb2_13e6, pmd_cmd_keyoff_fraction) \
    R(0x13EB, pmdb2_13eb, pmd_cmd_volume) \
    R(0x13F0, pmdb2_13f0, pmd_cmd_tempo) \
    R(0x13F5, pmdb2_13f5, pmd_cmd_tie) \
    R(0x13FB, pmdb2_13fb, pmd_cmd_detune) \
    R(0x1400, pmdb2_1400, pmd_cmd_detune_add) \
    R(0x1405, pmdb2_1405, pmd_cmd_loop_start) \
    R(0x141B, pmdb2_141b, pmd_cmd_loop_end) \
    R(0x1447, pmdb2_1447, pmd_cmd_loop_exit) \
    R(0x1468, pmdb2_1468, pmd_cmd_loop_point) \
    R(0x146C, pmdb2_146c, pmd_cmd_transpose) \
    R(0x1471, pmdb2_1471, pmd_cmd_transpose_add) \
    E(0x1475, pmdb2_1475) \
    R(0x1479, pmdb2_1479, pmd_cmd_fm_volume_up4) \
    R(0x1488, pmdb2_1488, pmd_cmd_fm_volume_up) \
    R(0x148E, pmdb2_148e, pmd_cmd_ssg_volume_up1) \
    R(0x149B, pmdb2_149b, pmd_cmd_ssg_volume_up) \
    R(0x14A1, pmdb2_14a1, pmd_cmd_volume_down4) \
    R(0x14AC, pmdb2_14ac, pmd_cmd_volume_down) \
    R(0x14BA, pmdb2_14ba, pmd_cmd_volume_down1) \
    R(0x14C5, pmdb2_14c5, pmd_cmd_volume_down_alt) \
    R(0x14D3, pmdb2_14d3, pmd_cmd_lfo) \
    R(0x14F2, pmdb2_14f2, pmd_cmd_lfo_switch) \
    R(0x1505, pmdb2_1505, pmd_cmd_ssg_envelope) \
    R(0x152D, pmdb2_152d, pmd_cmd_register_write) \
    R(0x1536, pmdb2_1536, pmd_cmd_noise_period) \
    R(0x153B, pmdb2_153b, pmd_cmd_noise_period_add) \
    R(0x1550, pmdb2_1550, pmd_cmd_ssg_mix) \
    R(0x1555, pmdb2_1555, pmd_cmd_fm_pan) \
    R(0x15A3, pmdb2_15a3, pmd_cmd_rhythm_key) \
    R(0x15FB, pmdb2_15fb, pmd_cmd_rhythm_level) \
    R(0x1625, pmdb2_1625, pmd_cmd_rhythm_level_add) \
    R(0x1658, pmdb2_1658, pmd_cmd_rhythm_pan) \
    R(0x1668, pmdb2_1668, pmd_cmd_rhythm_total_level) \
    R(0x167C, pmdb2_167c, pmd_write_rhythm_total_level) \
    R(0x168E, pmdb2_168e, pmd_cmd_rhythm_total_level_add) \
    R(0x16AA, pmdb2_16aa, pmd_transpose_note) \
    R(0x16FF, pmdb2_16ff, pmd_fm_note_pitch) \
    E(0x1704, pmdb2_1704) \
    R(0x1729, pmdb2_1729, pmd_ssg_note_period) \
    E(0x1745, pmdb2_1745) \
    R(0x1756, pmdb2_1756, pmd_fm_pitch_out) \
    E(0x1789, pmdb2_1789) \
    E(0x1800, pmdb2_1800) \
    R(0x185C, pmdb2_185c, pmd_fm_block_normalise) \
    R(0x1891, pmdb2_1891, pmd_ssg_pitch_out) \
    E(0x18BA, pmdb2_18ba) \
    R(0x191A, pmdb2_191a, pmd_fm_volume_out) \
    E(0x1945, pmdb2_1945) \
    E(0x1954, pmdb2_1954) \
    R(0x1998, pmdb2_1998, pmd_fm_tl_write) \
    R(0x19D9, pmdb2_19d9, pmd_ssg_volume_out) \
    R(0x1A6F, pmdb2_1a6f, pmd_fm_key_on) \
    R(0x1AC3, pmdb2_1ac3, pmd_ssg_key_on) \
    R(0x1B12, pmdb2_1b12, pmd_ssg_mixer_bits) \
    R(0x1B28, pmdb2_1b28, pmd_fm_key_off) \
    E(0x1B2F, pmdb2_1b2f) \
    R(0x1B6B, pmdb2_1b6b, pmd_ssg_key_off) \
    E(0x1B72, pmdb2_1b72) \
    R(0x1B82, pmdb2_1b82, pmd_fm_voice_load) \
    E(0x1BBA, pmdb2_1bba) \
    R(0x1C35, pmdb2_1c35, pmd_fm_voice_find) \
    R(0x1C70, pmdb2_1c70, pmd_fm_voice_mute) \
    E(0x1C73, pmdb2_1c73) \
    R(0x1CA1, pmdb2_1ca1, pmd_lfo_step) \
    R(0x1CC3, pmdb2_1cc3, pmd_lfo_waveform_step) \
    R(0x1D6C, pmdb2_1d6c, pmd_lfo_step_change) \
    R(0x1D90, pmdb2_1d90, pmd_random) \
    R(0x1DAC, pmdb2_1dac, pmd_ssg_note_start) \
    R(0x1E3D, pmdb2_1e3d, pmd_fm_note_start) \
    E(0x1E45, pmdb2_1e45) \
    E(0x1E52, pmdb2_1e52) \
    E(0x1E75, pmdb2_1e75) \
    R(0x1E90, pmdb2_1e90, pmd_ssg_envelope_step) \
    R(0x1EA8, pmdb2_1ea8, pmd_ssg_envelope_body) \
    E(0x1F00, pmdb2_1f00) \
    R(0x1F05, pmdb2_1f05, pmd_ssg_ext_envelope_step) \
    R(0x1FDD, pmdb2_1fdd, pmd_fade_step) \
    R(0x201D, pmdb2_201d, pmd_timer_init) \
    R(0x203D, pmdb2_203d, pmd_set_bar_count) \
    R(0x2049, pmdb2_2049, pmd_silence) \
    E(0x2072, pmdb2_2072) \
    R(0x2107, pmdb2_2107, pmd_write_opna) \
    R(0x212E, pmdb2_212e, pmd_write_opna_ext) \
    R(0x2155, pmdb2_2155, pmd_write_opna_cur) \
    E(0x2174, pmdb2_2174) \
    E(0x2178, pmdb2_2178) \
    R(0x217C, pmdb2_217c, pmd_read_ssg_mixer) \
    R(0x2198, pmdb2_2198, pmd_int60_board) \
    E(0x21CD, pmdb2_21cd) \
    E(0x2207, pmdb2_2207) \
    R(0x22B5, pmdb2_22b5, pmd_get_bar_count) \
    R(0x22BC, pmdb2_22bc, pmd_get_music_buffer) \
    R(0x22C9, pmdb2_22c9, pmd_get_voice_buffer) \
    R(0x22D5, pmdb2_22d5, pmd_get_effect_buffer) \
    R(0x22E1, pmdb2_22e1, pmd_get_fade_status) \
    R(0x22E9, pmdb2_22e9, pmd_set_fade_level) \
    R(0x22EE, pmdb2_22ee, pmd_get_board_status) \
    R(0x22F9, pmdb2_22f9, pmd_get_song_status) \
    R(0x2304, pmdb2_2304, pmd_get_adpcm_table) \
    R(0x2310, pmdb2_2310, pmd_get_work_area) \
    R(0x231C, pmdb2_231c, pmd_get_fm_effect) \
    R(0x2323, pmdb2_2323, pmd_get_adpcm_effect) \
    R(0x232A, pmdb2_232a, pmd_set_step_hook) \
    R(0x2347, pmdb2_2347, pmd_set_tick_hook) \
    R(0x2364, pmdb2_2364, pmd_get_effect_state) \
    R(0x2371, pmdb2_2371, pmd_get_effect_driver_flag) \
    R(0x2378, pmdb2_2378, pmd_set_effect_driver_flag) \
    R(0x239C, pmdb2_239c, pmd_get_joystick) \
    E(0x240A, pmdb2_240a) \
    R(0x242C, pmdb2_242c, pmd_pause) \
    R(0x2441, pmdb2_2441, pmd_resume) \
    R(0x24E3, pmdb2_24e3, pmd_get_memo) \
    R(0x2540, pmdb2_2540, pmd_skip_to_bar) \
    R(0x2580, pmdb2_2580, pmd_mask_part) \
    E(0x2600, pmdb2_2600) \
    R(0x279A, pmdb2_279a, pmd_play_adpcm_effect) \
    R(0x27D0, pmdb2_27d0, pmd_adpcm_effect_address) \
    R(0x27E4, pmdb2_27e4, pmd_adpcm_effect_level) \
    R(0x27EC, pmdb2_27ec, pmd_adpcm_effect_rate) \
    R(0x27FB, pmdb2_27fb, pmd_adpcm_effect_start) \
    R(0x284E, pmdb2_284e, pmd_play_fm_effect) \
    R(0x28B0, pmdb2_28b0, pmd_stop_fm_effect) \
    R(0x28DC, pmdb2_28dc, pmd_board_irq) \
    E(0x2900, pmdb2_2900) \
    E(0x2941, pmdb2_2941) \
    E(0x295E, pmdb2_295e) \
    R(0x29C7, pmdb2_29c7, pmd_tempo_tick) \
    E(0x2A05, pmdb2_2a05) \
    R(0x2A10, pmdb2_2a10, pmd_music_tick) \
    R(0x2A82, pmdb2_2a82, pmd_count_bar) \
    R(0x2A97, pmdb2_2a97, pmd_reload_timer_b) \
    E(0x3B57, pmdb2_3b57) \
    E(0x3BA0, pmdb2_3ba0) \
    E(0x3D1F, pmdb2_3d1f) \
    E(0x3D45, pmdb2_3d45) \
    R(0x3D79, pmdb2_3d79, pmd_detect_board) \
    E(0x3E45, pmdb2_3e45) \
    E(0x3EBA, pmdb2_3eba) \
    R(0x3EEE, pmdb2_3eee, pmd_check_effect_driver) \
    R(0x3F11, pmdb2_3f11, pmd_init_board) \
    R(0x3F35, pmdb2_3f35, pmd_probe_write) \
    R(0x3F61, pmdb2_3f61, pmd_find_board) \
    R(0x3FDE, pmdb2_3fde, pmd_scan_opna) \
    R(0x4173, pmdb2_4173, pmd_print_byte) \
    R(0x4188, pmdb2_4188, pmd_print_byte_digit) \
    R(0x4262, pmdb2_4262, pmd_unmask_board_irq) \
    E(0x4281, pmdb2_4281) \
    R(0x42B7, pmdb2_42b7, pmd_parse_options) \
    R(0x42EB, pmdb2_42eb, pmd_option_music_size) \
    R(0x42F8, pmdb2_42f8, pmd_option_voice_size) \
    R(0x4305, pmdb2_4305, pmd_option_effect_size) \
    R(0x4312, pmdb2_4312, pmd_option_volume_down) \
    R(0x434D, pmdb2_434d, pmd_option_keys) \
    E(0x4350, pmdb2_4350) \
    R(0x4409, pmdb2_4409, pmd_read_number) \
    R(0x4433, pmdb2_4433, pmd_print_word) \
    E(0x4441, pmdb2_4441) \
    R(0x4456, pmdb2_4456, pmd_print_word_digit) \
    R(0x44E7, pmdb2_44e7, pmd_calibrate_delay) \
    E(0x4503, pmdb2_4503) \
    E(0x4588, pmdb2_4588) \
    E(0x458A, pmdb2_458a) \
    R(0x4594, pmdb2_4594, pmd_calibrate_tick)
