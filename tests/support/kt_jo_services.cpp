// The two host-service tables of the synthetic "JO.EXE": which main-program
// routine serves each enemy and story service number. In the game the
// tables are data of the program file; here each row names the routine
// whose registers and effect fit what the overlays pass and read back, and
// says why. Numbers that no routine fits get the main program's lone RET
// (50EEh) when the overlays read nothing back, or the stand-in that answers
// DL = 0 when they read DL.
#include <stdint.h>

#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

namespace {

// A row with this value still gets a callable routine, and because that routine is a bare RET the
// overlay finds its registers as it passed them. Rows marked "kept as passed" depend on this:
// enemy service 33 is called with DL = 9 and the overlay reads 9 back as its next effect.
constexpr uint16_t NONE = 0x50EE;            // returns at once
// Used where a bare RET would be wrong because the overlay reads DL: it would get back whatever it
// had passed. Enemy service 54 is the one row that uses it. There 1 means that the falling object
// holds still, so DL = 0 lets it go on falling.
constexpr uint16_t DL0 = KT_JO_STAND_IN_DL0;  // DL = 0, RET

}  // namespace

// The row's position is the service number, so a row added or dropped in the middle renumbers
// every service after it; keep the "not called" rows as place holders. Too few rows would still
// compile and leave the last ones with routine 0. Some rows share state and have to stay matched:
// 26 sets the serial state that 27 reads and 51 clears, 30 sets the marked state that 31 reads,
// and 38 reads the byte that 39 writes. stage_traced also takes the routine from here, since the
// image then holds its stub instead.
const KtJoService kt_jo_enemy_services[KT_JO_ENEMY_SERVICES] = {
    {0x4FAD, "jo_get_player: CX, DX = the player, BX = the biased vertical speed"},
    {0x4FC1, "jo_host_add_score: DX = 10 or 500 points, or the dying type's word"},
    {0x4FCE, "jo_host_add_count_99: DL = 1, one life more"},
    {0x4FDB, "jo_host_add_health: DL = 6, the full health"},
    {0x4FE8, "jo_host_add_item: DH = kind 0-3, DL = 1"},
    {NONE, "the type-17 remains: AX only, nothing read"},
    {0x5058, "the point probe: CX, DX a map point, the probe's answer read"},
    {NONE, "not called"},
    {NONE, "not called"},
    {0x5042, "jo_end_stage: DL = 7, the stage end's fade speed"},
    {NONE, "not called"},
    {NONE, "not called"},
    {0x69AC, "jo_play_effect: BX = the effect, DH = 0"},
    {NONE, "not called"},
    {NONE, "not called"},
    {NONE, "BX = FFh, DX = 9C04h or CE04h: nothing read back"},
    {NONE, "not called"},
    {0x5063, "DL = the stage section, the index of the section table"},
    {0x50EF, "DL = the map attribute at CX, DX (bit 4 keeps the wall walker's way)"},
    {0x511D, "jo_set_player_position: CX, DX where the player is to stand"},
    {0x5143, "AX = jo_attack_started: the one player service answering in AX"},
    {0x501C, "jo_set_special_weapon: DL = weapon 1-4 (outcome actions)"},
    {0x500F, "jo_host_add_energy: DL = 1, 10 or 50 (the energy's top is 50)"},
    {0x5150, "DL = a random number below DH, every other register kept, AH 00h"},
    {NONE, "not called"},
    {NONE, "AL = 80h, CX, DX the object's place: nothing read back"},
    {0x524D, "jo_serial_state[DX] = 1: the serial record just spawned"},
    {0x5271, "DL = jo_serial_state[DX]: not 0 = do not spawn it now"},
    {0x52B6, "jo_aim_at_player: DL = the direction from CX, DX to the player"},
    {0x4FF5, "jo_host_add_gauge: DX = 1600 or 8000 frames (the gauge's top is 7999)"},
    {0x5293, "jo_marked_state[DX] = 1: the marked record just spawned"},
    {0x52A5, "DL = jo_marked_state[DX]: not 0 = already spawned"},
    {0x52D7, "jo_aim_at_point: DL = the direction from CX, DX to BX, DI"},
    {NONE, "DL = 9 read back as the next effect, DX passed on to 12: kept as passed"},
    {0x6103, "jo_text_box: DS:SI the text, CX, DI the box, BL, BH its size, DL, DH"},
    {NONE, "CX read back: kept as passed"},
    {0x52F8, "DX = the player's facing (1 right, FFFFh left), which the fifth stage's follower reads"},
    {0x5304, "DL = jo_player_crouch: a walker facing left reacts while it is not 0, the fifth stage's follower "
             "sits 12 higher while it is 0 (the routine between 36's 52F8h and 38's 5310h)"},
    {0x5310, "DL = byte 2A84h (set with a new section): not 0 = the full serial walk"},
    {0x531C, "byte 2A84h = DL (0 after the full walk)"},
    {NONE, "not called"},
    {NONE, "nothing read back"},
    {NONE, "not called"},
    {NONE, "DH = 0, DX a counter word: nothing read back"},
    {0x53B1, "DL = byte 29F3h: 1 = the spawn filter's x test"},
    {NONE, "CX passed on to 36: kept as passed"},
    {NONE, "nothing read back"},
    {NONE, "once per sweep: AX only"},
    {NONE, "nothing read back"},
    {0x538A, "DL = jo_player_airborne, CX kept (the player's x of service 0, compared with the object's): "
             "0, the player on his feet, pushes the falling object away from him"},
    {NONE, "not called"},
    {0x525F, "jo_serial_state[DX] = 0: the serial record taken out"},
    {NONE, "DI = 0 when a platform carries the player: nothing read back"},
    {0x5282, "jo_serial_respawn[DX] = BL (20 or 200)"},
    {DL0, "DL read: 1 = the falling object holds still this frame; every DL getter fits the registers, "
          "none the hold (no routine answers jo_time_stop), so the stand-in's DL = 0"},
    {NONE, "after 52: AX only"},
};

// Numbered by position like the enemy table, with its own numbering: effects are 12 there and 22
// here. Four routines serve both tables, so a change of address has to be made twice: 69ACh, 5150h
// (enemy 23, story 62), 6103h (34, 64) and 53B1h (44, 38). The last one ties the tables together,
// because story service 39 writes the byte 29F3h that enemy service 44 reads for the spawn filter.
// The stage run itself calls rows 13 (load the stage's files) and 43 (set the section).
const KtJoService kt_jo_story_services[KT_JO_STORY_SERVICES] = {
    {NONE, "DS:SI a block of the overlay: no routine's records fit it"},
    {0x640A, "jo_get_camera: CX, DX kept as the base of later placements"},
    {0x641A, "jo_set_camera: CX, DX the camera (0/0C0h ...), returned and kept as its words"},
    {0x6437, "jo_get_player_view: CX read back (compared with 28h), BL kept"},
    {0x6447, "jo_set_player_view: CX = 4-28h bytes, DX = 50h-A0h lines"},
    {NONE, "not called"},
    {NONE, "DL = 1: nothing read back, no routine fits alone"},
    {0x64B9, "jo_save_restart_point: no registers, called by trigger handlers"},
    {NONE, "no registers: nothing read back"},
    {0x6497, "jo_pan_to: FFFFh no pan on that axis (every overlay's reset), CX, DX returned"},
    {0x6620, "jo_set_front_layer: BL = 0 or 1"},
    {NONE, "not called"},
    {0x6686, "jo_copy_map_rect_both: CX, DX from, DI, SI to, BL, BH the size"},
    {0x67E4, "jo_load_stage_files: DS:SI the ten-word record"},
    {0x6867, "jo_load_slots wrapper: DX, BX two names, CX the slot"},
    {NONE, "no registers: nothing read back"},
    {0x6889, "jo_spawn_object: BL type, BH direction, CX, DI, DL; ES:DI back"},
    {0x685D, "jo_load_palette wrapper: DS:DX a name; before 18 in the starts and closings"},
    {0x6A5E, "fade in with the stage palette: after 17, DS and DX not read"},
    {0x693C, "jo_music_fade_out: DL = 7 in the stage ends (jo_end_stage's value)"},
    {NONE, "AX only at the visual overlay's exit"},
    {0x6A73, "fade out with the stage palette: before 17 and 18 in the closings"},
    {0x69AC, "jo_play_effect: BX = the effect, DH = 0"},
    {NONE, "not called"},
    {0x6849, "jo_load_tiles wrapper: DS:DX a name, before the palette's 17"},
    {NONE, "not called"},
    {NONE, "not called"},
    {0x6501, "jo_set_restart_point: CX, DX the view, BX, DI the camera"},
    {NONE, "DS:DX data: a name for a loader, which one is not told"},
    {NONE, "DS:DX data: a name for a loader, which one is not told"},
    {NONE, "DS:DX data: a name for a loader, which one is not told"},
    {NONE, "no registers: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "DS:SI a 3-byte record, DL = 0Eh: nothing read back"},
    {NONE, "DS:SI data: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "DS:SI an animation cell, DL the slot: nothing read back"},
    {0x53B1, "DL = byte 29F3h: the camera-event list that 39 set (cleared by the load)"},
    {0x6D1A, "byte 29F3h = DL: the camera-event list, all registers kept"},
    {NONE, "no registers: nothing read back"},
    {NONE, "DS:SI an animation cell: nothing read back"},
    {NONE, "DS:SI data: nothing read back"},
    {0x6B39, "jo_set_section: DL = the trigger list, 0 at the start"},
    {0x6B65, "jo_get_conveyors: DL = jo_conveyors_on; the conveyor tiles' pattern cycle (service 37) runs "
             "while it is not 0"},
    {0x6B71, "jo_set_view_offset: CX, DX, 0, 0 to end"},
    {NONE, "a rectangle and a value: nothing read back"},
    {0x6474, "jo_set_schedule_hold: DL = 1 at a scene's start, 0 at its end"},
    {0x6BE7, "jo_story_frame: one frame of waiting"},
    {0x6C03, "jo_set_back_layer: BX = n, CX, DX its words"},
    {0x6C23, "jo_set_pan_flags: CX, DX each 1 or FFFFh"},
    {NONE, "no registers: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "BH, BL, DL, CX: nothing read back"},
    {0x6C94, "jo_shift_world: CX, DX the saved camera"},
    {NONE, "not called"},
    {0x65FD, "jo_redraw_map: after a scene intro's new files, no registers"},
    {0x6CCD, "jo_call_driver_area: AX = CX = 0F00h, the decoder at DS:DX, ES:DI"},
    {0x1B54, "jo_load_guarded: DS:DX a JoFileName (the script string's first byte, which the scene never "
             "reads, its disk number), ES:BX the place, CX = FFFFh; AX, DX the size"},
    {0x6CE3, "jo_get_input: DX = the input word, bits 4 and 5 the skip"},
    {0x6C49, "jo_put_slot_sprite: BL sprite of slot BH at CX, DX, BX kept"},
    {0x5150, "DL = a random number below DH, CX, BX, DI kept"},
    {0x5154, "two random numbers: DX = 7530h (mode, range), DX read back"},
    {0x6103, "jo_text_box: DS:SI the text, CX, DI the box, BX its size, DX"},
    {NONE, "not called"},
    {NONE, "not called"},
    {NONE, "BL, CX, DX; DX read back: kept as passed"},
    {NONE, "DL from a table: nothing read back"},
    {NONE, "not called"},
    {0x67BD, "jo_set_map_cell: CX, DX the cell, BL the tile, BH the attribute"},
    {0x6D0D, "driver service 24: DX the line offset (8, 0, 4, 2, then 0)"},
    {0x1511, "jo_fetch_extended: CX = FFFFh or a sample, ES:DX the buffer"},
    {NONE, "not called"},
    {NONE, "DL = 1: nothing read back"},
    {NONE, "no registers: nothing read back"},
    {NONE, "DL = 1: nothing read back"},
    {0x6D2A, "jo_set_restart_facing: DX = 1 or FFFFh, the facing"},
};

void kt_jo_put_service_tables(KtImage& image) {
    // An entry is one 16-bit offset, hence the step of 2: service 9 goes to the table's start + 18
    // and holds 5042h. The description stays on the test's side and never enters the image.
    for (int n = 0; n < KT_JO_ENEMY_SERVICES; n++)
        kt_jo_put16(image, (uint32_t)(JO_ENEMY_SERVICE_TABLE + 2 * n), kt_jo_enemy_services[n].routine);
    // The same layout for the story table: service 13 lies at + 26 and holds 67E4h, which is what
    // request_stage_files reaches with AX = 13.
    for (int n = 0; n < KT_JO_STORY_SERVICES; n++)
        kt_jo_put16(image, (uint32_t)(JO_STORY_SERVICE_TABLE + 2 * n), kt_jo_story_services[n].routine);
    // The stand-in: XOR DL,DL; RET.
    kt_jo_put8(image, KT_JO_STAND_IN_DL0, 0x30);
    // The operand byte of the XOR: D2h is 11 010 010 in binary, register to register with DL (2)
    // on both sides. DH is not touched.
    kt_jo_put8(image, KT_JO_STAND_IN_DL0 + 1, 0xD2);
    // C3h is the near RET, which takes only an offset off the stack, as the table's entries are
    // offsets without a segment.
    kt_jo_put8(image, KT_JO_STAND_IN_DL0 + 2, 0xC3);
}

void kt_jo_answer_stand_ins() {
    kt_jo_answer(KT_JO_STAND_IN_DL0, [](CpuState* cpu) {
        // Clears DL and keeps DH, as the XOR does: DX = 1234h becomes 1200h. Clearing all of DX
        // would also lose a value that the caller may still hold in DH.
        cpu->dx &= 0xFF00;
        // The near return that stands for the C3h byte; the driver answers in the stage run end
        // with kt_jo_retf instead, because they are called far.
        kt_jo_return(cpu);
    });
}
