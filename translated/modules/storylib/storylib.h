// The story library: the block of routines that every story overlay
// ("STORY1.COM" to "STORY10.COM") carries at its own base X, and the ring
// event routine that eight of them carry in their scene code. The main
// program reads an overlay into its story area and far-calls it through the
// image's header words and lists; the library keeps the main program's
// registers in the image, calls its story services through the far pointer
// saved there, disarms the trigger or camera-event record that fired, walks
// the camera-event lists, and holds a scene intro and a pattern cycle.
//
// Each routine is written once here and takes the overlay's layout record,
// which holds the overlay's base X and the few values in which the copies
// differ; every other offset (the saved registers, the phase byte, the ring
// tables, return points and polling keys) lies at a fixed distance from X.
// Each overlay has one-line entry functions under its own names, and the
// library's internal near calls go through the overlay's own entries.
//
// Other descriptions of the overlays name some of these routines otherwise:
// storylib_event_routine is storylib_main_routine; storylib_event_animate
// is an overlay's per-frame routine (story1_0990); storylib_anim_offset_
// forward/_backward are storylib_phase_offset_add/_sub;
// storylib_step_anim_frames is the pattern cycle that
// storylib_call_service_44 runs on into; storylib_set_flag10/_clear_flag10
// are STORY1's camera-event handlers 0742h/074Bh.
#pragma once
#include "runtime/core/entries.h"
#include "runtime/core/insn.h"

// The overlay image (offsets into the story area's segment, which is the
// overlay's code segment while it runs).
enum StoryOverlayImage : uint16_t {
    STORY_MAIN_ENTRY = 0x0000,    // story_main_entry: far-called at load and every frame
    STORY_EVENT_ENTRY = 0x0002,   // story_event_entry: far-called twice per frame
    // Words 4 and 6: the main program far-calls them at stage clear, before
    // (story_clear_entry) and after (story_finish_entry) its bonus tally.
    STORY_CLEAR_ENTRY = 0x0004,
    STORY_FINISH_ENTRY = 0x0006,
    STORY_TRIGGER_LISTS = 0x0008, // word n: StoryTrigger list n
    STORY_TRIGGER_BYTES = 10,     // x, y, width, height, handler
    STORY_CAMERA_EVENT_BYTES = 6, // a, b, handler
    STORY_LIST_END = 0xFFFF,      // first word of a list's end record
    STORY_ANY = 0xFFFE,           // camera-event word matching every camera value
};

// Distances from the library base X.
enum StoryLibOffsets : int {
    STORYLIB_HOST_REGS = -0x4B0,        // StoryHostRegs, 12 bytes
    STORYLIB_HOST_SI = -0x4B0,          // offset of the service dispatcher
    STORYLIB_HOST_DS = -0x4AE,          // its segment
    STORYLIB_HOST_BP = -0x4AC,          // current trigger record / matched camera event
    STORYLIB_HOST_ES = -0x4AA,          // the story segment
    STORYLIB_HOST_CX = -0x4A8,          // camera x
    STORYLIB_HOST_DX = -0x4A6,          // camera y
    STORYLIB_START_BYTE = -0x4A4,       // set by every start routine
    STORYLIB_PHASE = -0x4A3,            // pattern phase 0-3
    STORYLIB_RING_ANGLES = -0x4A2,      // 256 x two signed words
    STORYLIB_RING_RADII = -0x0A2,       // 40 x two signed words
    STORYLIB_RING_COUNTER = -0x002,     // ring frame counter (word)
    STORYLIB_CALL_HOST = 0x000,
    STORYLIB_CALL_HOST_RETURN = 0x017,  // return point of its far call
    STORYLIB_HOST_POINTER = 0x018,      // its far pointer: offset, then segment
    STORYLIB_HOST_POINTER_SEG = 0x01A,
    STORYLIB_SAVE_HOST_REGS = 0x01C,
    STORYLIB_RESET_HOST_RECORD = 0x03B,
    STORYLIB_RESET_HOST_RECORD_SHORT = 0x068,
    STORYLIB_DISPATCH_CAMERA_EVENTS = 0x089,
    STORYLIB_DISPATCH_SERVICE_38_RETURN = 0x0A0,
    STORYLIB_DISPATCH_HANDLER_RETURN = 0x0D6,
    STORYLIB_DISPATCH_LOOP_JUMP = 0x0DB,
    STORYLIB_SERVICE_0_LOCAL_DS = 0x0DE,
    STORYLIB_SERVICE_0_RETURN = 0x0E9,
    STORYLIB_SCENE_INTRO = 0x0EB,
    STORYLIB_INTRO_SAVE_RETURN = 0x0EE,
    STORYLIB_INTRO_SERVICE_14 = 0x0FE,  // STORY1's inner entry
    STORYLIB_INTRO_SERVICE_14_RETURN = 0x101,
    STORYLIB_INTRO_SERVICE_24_RETURN = 0x10A,
    STORYLIB_INTRO_SERVICE_17_RETURN = 0x119,
    STORYLIB_INTRO_SERVICE_57_RETURN = 0x121,
    STORYLIB_INTRO_WAIT_RETURN = 0x12B,
    STORYLIB_INTRO_LOOP_JUMP = 0x12C,
    STORYLIB_INTRO_FAR_RETURN = 0x12E,
    STORYLIB_LONE_FAR_RETURN = 0x12F,   // handler of a disarmed trigger record
    STORYLIB_LONE_NEAR_RETURN = 0x130,  // handler of a disarmed camera-event record
    STORYLIB_RESET_THEN_SERVICE_7 = 0x131,
    STORYLIB_CALL_SERVICE_44 = 0x13E,
    STORYLIB_SERVICE_44_RETURN = 0x144, // the pattern cycle runs on from here
    STORYLIB_PHASE_OFFSET_ADD = 0x1A8,
    STORYLIB_PHASE_OFFSET_SUB = 0x1B6,
    STORYLIB_SERVICE_0_DATA = 0x1C4,    // what every start routine passes to service 0
};

// The two forms of the camera-event handler that disarms its record and
// calls services 9 and 19.
enum StoryLib919Form : uint8_t {
    STORYLIB_919_NONE = 0,
    STORYLIB_919_XOR_DX,     // XOR DX,DX; MOV CX,imm (STORY1)
    STORYLIB_919_MOV_CX_DX,  // MOV CX,imm; MOV DX,imm: one byte longer (STORY7)
};

// One overlay's values and entry functions; the overlay's record holds it
// (its `layout`), so the record names it.
struct StoryLibLayout {
    uint16_t base;                 // X: offset of storylib_call_host
    uint16_t camera_event_table;   // word n: StoryCameraEvent list n
    // The scene intro's data: BX and DX of service 14, DX of 24, DX of 17.
    uint16_t intro_14_bx, intro_14_dx, intro_24_dx, intro_17_dx;
    uint16_t pattern_data;         // P: four frames of 3C0h bytes (0: no pattern cycle)
    uint16_t main_routine;         // offset of storylib_main_routine (0: none)
    uint16_t far_return;           // offset of its RETF, storylib_far_return
    uint16_t reset_9_19;           // offset of storylib_reset_then_services_9_19 (0: none)
    StoryLib919Form form_9_19;
    uint16_t cx_9_19, dx_9_19;
    // The overlay's own entries that the library calls.
    TranslatedFn call_host;
    TranslatedFn save_host_regs;
    TranslatedFn reset_host_record;
    TranslatedFn reset_host_record_short;
    TranslatedFn dispatch_camera_events;
    TranslatedFn phase_offset_add;
    TranslatedFn phase_offset_sub;
    // The main routine's callee: its offset and, where the module has
    // translated it, its entry (else the call goes through the module's
    // table and, without an entry there, to the interpreter).
    uint16_t per_frame;
    TranslatedFn per_frame_fn;
};

// Where storylib_scene_intro starts.
enum StoryLibIntroStart { STORYLIB_INTRO_FROM_START, STORYLIB_INTRO_FROM_SERVICE_14 };

void storylib_call_host(CpuState* cpu, const StoryLibLayout* lay);
void storylib_save_host_regs(CpuState* cpu, const StoryLibLayout* lay);
void storylib_reset_host_record(CpuState* cpu, const StoryLibLayout* lay);
void storylib_reset_host_record_short(CpuState* cpu, const StoryLibLayout* lay);
void storylib_dispatch_camera_events(CpuState* cpu, const StoryLibLayout* lay);
void storylib_service_0_local_ds(CpuState* cpu, const StoryLibLayout* lay);
void storylib_scene_intro(CpuState* cpu, const StoryLibLayout* lay, StoryLibIntroStart start);
void storylib_reset_then_service_7(CpuState* cpu, const StoryLibLayout* lay);
void storylib_call_service_44(CpuState* cpu, const StoryLibLayout* lay);
void storylib_phase_offset_add(CpuState* cpu, const StoryLibLayout* lay);
void storylib_phase_offset_sub(CpuState* cpu, const StoryLibLayout* lay);
void storylib_main_routine(CpuState* cpu, const StoryLibLayout* lay);
void storylib_far_return(CpuState* cpu);
void storylib_near_return(CpuState* cpu);
void storylib_reset_then_services_9_19(CpuState* cpu, const StoryLibLayout* lay);

// A service call of the overlay's code: AX = n, near call of the overlay's
// storylib_call_host returning at return_ip. Nonzero when the call did not
// come back there (the caller returns at once).
static inline int storylib_service(CpuState* cpu, const StoryLibLayout* lay, uint16_t n, uint16_t return_ip) {
    cpu->ax = n;
    return rt_near_call(cpu, lay->call_host, return_ip);
}
// An offset at a distance from X.
static inline uint16_t storylib_at(const StoryLibLayout* lay, int delta) {
    return (uint16_t)(lay->base + delta);
}

// ---------------------------------------------------------------------------
// The ring event routine (the event entry of eight overlays' scenes): on the
// calls with AL = 0, twelve sprites on an ellipse for the first 40 frames,
// then one sprite that falls to its y limit; the frame counter stops at 120.

// Distances from the routine's start.
enum StoryRingOffsets : int {
    STORYRING_SAVE_RETURN = 0x03,
    STORYRING_SERVICE_61_RETURN = 0x72,
    STORYRING_LOOP_JUMP = 0x7A,
    STORYRING_SINGLE_RETURN = 0xBE,
    // The form that asks service 3 before the single sprite (STORY7).
    STORYRING_PICKED_SERVICE_3_RETURN = 0xB2,
    STORYRING_PICKED_SINGLE_RETURN = 0xDA,
};

struct StoryRingLayout {
    const StoryLibLayout* lib;
    uint16_t start;             // offset of the routine
    uint16_t centre_x, centre_y;
    uint16_t sprite_x, sprite_y, sprite_step;  // the single sprite's variables (word, word, byte)
    uint16_t y_limit;
};

void storylib_ring_event(CpuState* cpu, const StoryRingLayout* ring);
// The form whose single sprite is picked by service 3: BL = 6 + step goes to
// service 3 first; when the CX it returns is 28h or more the sprite is drawn
// at x 1Eh with BL + 0Bh, else at x 32h (the x word is rewritten each call).
void storylib_ring_event_picked(CpuState* cpu, const StoryRingLayout* ring);
// The routine entered at its y step (start + C6h, standard form): y += 2,
// at most the limit; RETF.
enum { STORYRING_FALL = 0xC6 };
void storylib_ring_fall(CpuState* cpu, const StoryRingLayout* ring);

// Calls that pass no register of their own: MOV AX,n; CALL call_host for
// each {n, return offset}. Nonzero when a call did not come back.
int storylib_services(CpuState* cpu, const StoryLibLayout* lay, const uint16_t (*calls)[2], int n);
// PUSHA; PUSH DS; PUSH ES and POP ES; POP DS; POPA.
void storylib_save_all(CpuState* cpu);
void storylib_restore_all(CpuState* cpu);
// MOV CX,count; then count times PUSH CX; MOV AX,30h; CALL call_host (the
// one-frame wait, returning at call_return); POP CX; LOOP (polling point
// loop_jump). Nonzero when a call did not come back.
int storylib_wait_frames(CpuState* cpu, const StoryLibLayout* lay, uint16_t count, uint16_t call_return,
                         uint16_t loop_jump);

// ---------------------------------------------------------------------------
// One call of the text service (64) as the story scenes make it: PUSHA;
// PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI; MOV DI; MOV BX; MOV CX;
// MOV DX; MOV AX,40h; CALL call_host; POP ES; POP DS; POPA. Nonzero when the
// call did not come back (return at once).
struct StoryTextRow {
    uint16_t si, di, bx, cx, dx;
    uint16_t return_ip;  // the service call's return point
};
int storylib_text(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* row);
// The same call entered after its MOV SI (SI, DS and the pushed frame the
// caller's).
int storylib_text_after_si(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* row);
// The rows of a table one after the other.
int storylib_texts(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* rows, int n);

// ---------------------------------------------------------------------------
// The two cell animations that the per-frame routines of STORY3 and STORY4
// step through service 37 (DS = CS).

// The strip: its phase byte steps 0-3 and its half picks one of two frames
// 140h apart; `count` cells 280h apart go to the slots from `slot` down.
enum StoryStripOffsets : int {
    STORYSTRIP_LOOP = 0x24,            // the loop's start (an inner entry of STORY3)
    STORYSTRIP_SERVICE_RETURN = 0x2C,
    STORYSTRIP_LOOP_JUMP = 0x34,
};
struct StoryStripLayout {
    const StoryLibLayout* lib;
    uint16_t start;   // offset of the routine
    uint16_t phase;   // byte
    uint16_t cells;   // first cell of frame 0
    uint16_t count;
    uint8_t slot;
};
enum StoryStripStart { STORYSTRIP_FROM_START, STORYSTRIP_FROM_LOOP };
void storylib_strip_cells(CpuState* cpu, const StoryStripLayout* strip, StoryStripStart start);

// Three cells at once: the phase byte steps 0-11, each third of it picks a
// word of each of the three tables.
enum { STORYTHREE_SERVICE_RETURN_1 = 0x2F, STORYTHREE_SERVICE_STEP = 0x12 };
struct StoryThreeCellsLayout {
    const StoryLibLayout* lib;
    uint16_t start;      // offset of the routine
    uint16_t phase;      // byte
    uint16_t tables[3];  // three words each
    uint8_t slots[3];
};
void storylib_three_cells(CpuState* cpu, const StoryThreeCellsLayout* three);

// ---------------------------------------------------------------------------
// The scene with texts (a trigger handler of STORY1, STORY2, STORY3 and
// STORY8): services 32 and 14, the event entry switched to the overlay's
// ring, 47 with DL = 1, 4 (and in STORY2 2), 7, 75, 31, 120 frame waits, the
// texts, 20 waits, 47 with DL = 0. STORY10's finale is its head alone.

// Distances from the routine's start, before the optional service 2 (whose
// block moves everything after it by STORYSCENE_SERVICE_2_BYTES); the texts
// follow one another STORYSCENE_TEXT_BYTES apart, and the last three
// distances are from the end of the last text.
enum StorySceneOffsets : int {
    STORYSCENE_SAVE_RETURN = 0x03,
    STORYSCENE_32_RETURN = 0x09,
    STORYSCENE_14_RETURN = 0x1C,
    STORYSCENE_47_RETURN = 0x2B,
    STORYSCENE_4_RETURN = 0x37,
    STORYSCENE_SERVICE_2_BYTES = 0x0B,
    STORYSCENE_7_RETURN = 0x3D,
    STORYSCENE_75_RETURN = 0x43,
    STORYSCENE_31_RETURN = 0x49,
    STORYSCENE_WAIT_RETURN = 0x53,
    STORYSCENE_WAIT_JUMP = 0x54,
    STORYSCENE_FIRST_TEXT = 0x56,
    STORYSCENE_TEXT_BYTES = 0x20,
    STORYSCENE_LAST_WAIT_RETURN = 0x0A,
    STORYSCENE_LAST_WAIT_JUMP = 0x0B,
    STORYSCENE_LAST_47_RETURN = 0x15,
};
struct StorySceneLayout {
    const StoryLibLayout* lib;
    uint16_t start;
    uint16_t bx_14, dx_14;       // service 14's data
    uint16_t event;              // the event routine installed in word 2
    uint16_t cx_4, dx_4;
    uint16_t cx_2;               // service 2's CX (DX 0); 0: no service 2
    const StoryTextRow* texts;
    int count;                   // the number of texts
};
// Where the scene starts: its start, its last text after the MOV SI, its
// last waits with the caller's CX, the LOOP of its last wait with the
// caller's CX (the LOOP runs first).
enum StorySceneStart {
    STORYSCENE_FROM_START,
    STORYSCENE_LAST_TEXT_AFTER_SI,
    STORYSCENE_LAST_WAITS,
    STORYSCENE_AT_LAST_LOOP,
};
enum { STORYSCENE_TEXTS = 4 };  // STORY2's and STORY3's
void storylib_text_scene(CpuState* cpu, const StorySceneLayout* scene, StorySceneStart start);
// Entered at the return point of text `done` (counting from 1): the
// registers that call saved are on the stack; the texts after it and the
// rest of the scene follow.
void storylib_text_scene_after_text(CpuState* cpu, const StorySceneLayout* scene, int done);
// Up to the texts: the services and the 120 frame waits. Nonzero when a
// call did not come back.
int storylib_text_scene_head(CpuState* cpu, const StorySceneLayout* scene);

// ---------------------------------------------------------------------------
// The services that end the start routines of STORY2 and STORY4 and the
// middle of those of STORY1, STORY8 and STORY10: with every register saved
// and DS = CS, service 13 (SI = si_13); then with DS and DX saved and
// DS = CS, 24 (DX = dx_24) and 17 (DX = dx_17); DS and DX back, 18;
// SI = si_0 and service 0 through storylib_service_0_local_ds.
// `returns` holds the return points of the 13, 24, 17, 18 and service-0
// calls. Nonzero when a call did not come back (return at once).
struct StoryStartServices {
    uint16_t si_13, dx_24, dx_17, si_0;
    uint16_t returns[5];
};
int storylib_start_services(CpuState* cpu, const StoryLibLayout* lay, TranslatedFn service_0_local_ds,
                            const StoryStartServices* start);

// ---------------------------------------------------------------------------
// The middle of the closings of STORY2 and STORY4: DS = CS and three calls
// of service 14 (BX, CX, DX each), service 21, then with DS and DX saved and
// DS = CS service 17 (DX = dx_17), DS and DX back, 18. `returns` holds the
// return points of the six calls. Nonzero when a call did not come back.
struct StoryClosingBoxes {
    uint16_t boxes[3][3];  // BX, CX, DX
    uint16_t dx_17;
    uint16_t returns[6];
};
int storylib_closing_boxes(CpuState* cpu, const StoryLibLayout* lay, const StoryClosingBoxes* closing);

// ---------------------------------------------------------------------------
// Service calls in the plain forms of the scene code, `at` the offset of
// the form's first instruction. Nonzero when a call did not come back.

// MOV AX,n; CALL call_host for each number in turn.
int storylib_services_in_turn(CpuState* cpu, const StoryLibLayout* lay, const uint16_t* n, int count, uint16_t at);
// MOV reg8,v; MOV AX,n; CALL call_host (reg: the word whose low byte it is).
int storylib_service_byte(CpuState* cpu, const StoryLibLayout* lay, uint16_t* reg, uint8_t v, uint16_t n,
                          uint16_t at);
// MOV CX,cx; MOV DX,dx; MOV AX,n; CALL call_host.
int storylib_service_cx_dx(CpuState* cpu, const StoryLibLayout* lay, uint16_t cx, uint16_t dx, uint16_t n,
                           uint16_t at);
// MOV DX,dx[i]; MOV AX,28+i; CALL call_host for services 28, 29 (, 30).
int storylib_services_28_on(CpuState* cpu, const StoryLibLayout* lay, const uint16_t* dx, int count, uint16_t at);
