// A stage's data through the game's real code, in one of two forms (byte 0
// of the input, modulo 2):
//
// 0: a stage overlay's data through "ENEMY1.COM"'s real code, run frame by
// frame as the main program runs a stage: the fuzzed bytes are the overlay
// image (header words, type descriptors, the two-level behaviour table,
// direction, value and drop tables, schedules and sections), put into the
// overlay area of the tests' host with a twin of the overlay's descriptor,
// placed as the overlay's tests place it.
// The host far-calls the init entry, then for each frame the tick entry, the
// behaviour routine of every record in use and the tick handler of each one
// that touches the player, with the camera and the player moving on as the
// host's data words give them; its services answer as the main program's do
// (the player's place, the section, the spawn book), and a small stand-in
// for the main program's own work between the calls (animation step, a floor,
// the view, taking out what has left it) keeps the stage going.
// Input: the image from offset 1 (at most the overlay area; the rest 00h).
//
// 1: the first stage inside the translated main program: the tests'
// synthetic "JO.EXE" through the DOS loader (in this process, the machine
// reset per input) in the world of the main program's tests (fake drivers
// and decoder), the game's first story overlay "STORY1.COM" of the
// synthetic whole game under its real translation, whose start loads the
// stage's tiles, palette, map and overlay through the main program's stage
// loaders; the overlay and the map are the fuzzed files, and the door list
// the main program keeps in its data is fuzzed in the program file. A new
// game is chosen on the title; in the stage the player is kept alive and
// the keys follow a script: right held, the whip and a jump at intervals
// that the input chooses. The run ends STAGE_FRAMES frames after the title
// (about four seconds of the stage), or earlier at the program's own end.
// Input: byte 1 the key script, a word n and n bytes of "ENEMY1.COM", a
// word m and m bytes of the map file, then the door list (6 bytes a door:
// column, row, closed flag, kind; FFFFh ends it; at most 64 doors and the
// end word). A length past the input's end takes what is there.
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/replay.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"
#include "translated/ja/jo/jo.h"
#include "translated/programs/programs.h"

namespace {

enum : uint16_t { FRAMES = 120, CAM_Y = 150, FLOOR = 300, PLAYER_Y = 290, PLAYER_AHEAD = 40 };

uint16_t cam_x;

// Data that sends the overlay's code to bytes without translation (a routine
// word of 0, say) ends the input there: what the interpreter would make of
// the overlay's tables or the vector table is guest code, not this target's.
void no_interpreter(CpuState*, uint16_t) { rt_end_process(RT_EXIT_FATAL); }

struct StageRig : KtEnemy1Test {
    using KtEnemyTest::cpu;
    using KtEnemyTest::game_dir;
    using KtEnemyTest::save_dir;
    KtHostSpawnBook book;
    void TestBody() override {}
    void begin(const uint8_t* data, size_t size) {
        SetUp();
        im.image = kt_image(0, KT_ENEMY_IMAGE_BYTES);
        memcpy(im.image.file.data(), data, size < im.image.file.size() ? size : im.image.file.size());
        twin = nullptr;  // the twin made anew over this image
        place();
        kt_host_clear_records(cpu);
        host.enemy[0] = [](CpuState* c) {
            c->cx = kt_host_word(c, KT_HOST_PLAYER_X);
            c->dx = kt_host_word(c, KT_HOST_PLAYER_Y);
            c->bx = 0x8000;
        };
        host.enemy[17] = [](CpuState* c) { rt_set_lo(&c->dx, cam_x >= 450 ? 1 : 0); };
        host.enemy[38] = kt_host_answer_dl(0);
        host.enemy[44] = kt_host_answer_dl(0);
        kt_host_keep_spawns(&book);
        rt_dispatch_set_interpreter(no_interpreter);
    }
    void end() {
        rt_dispatch_set_interpreter(nullptr);
        TearDown();
        fuzz_remove_dir(game_dir.c_str());
        fuzz_remove_dir(save_dir.c_str());
    }
    // The main program's own work after the calls.
    void main_program_pass() {
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1) continue;
            uint8_t step = kt_host_rec8(cpu, s, ENEMY_OBJ_ANIM_STEP);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_ANIM_STEP, (uint8_t)((step + 1) % 10));
            int16_t x = (int16_t)kt_host_rec16(cpu, s, ENEMY_OBJ_X), y = (int16_t)kt_host_rec16(cpu, s, ENEMY_OBJ_Y);
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_MAP_COLLISION) == 1) {
                bool ground = (int8_t)kt_host_rec8(cpu, s, ENEMY_OBJ_FALL_SPEED) >= 0 && y >= FLOOR;
                if (ground) kt_host_set_rec16(cpu, s, ENEMY_OBJ_Y, FLOOR), y = FLOOR;
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_ON_GROUND, ground ? 1 : 0);
            }
            bool in_view = x >= cam_x - 80 && x <= cam_x + 300 && y >= CAM_Y - 100 && y <= CAM_Y + 250;
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_VIEW, in_view ? 1 : 0);
            if (x + 64 < cam_x || y > CAM_Y + 250) {
                kt_host_exit_handler(cpu, s);
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 0);
            }
        }
    }
    static void stage(void* arg) {
        StageRig* r = (StageRig*)arg;
        CpuState* cpu = r->cpu;
        cam_x = 0;
        kt_host_set_camera(cpu, 0, CAM_Y);
        kt_host_set_player(cpu, PLAYER_AHEAD, PLAYER_Y);
        kt_host_enemy_init(cpu);
        r->main_program_pass();
        for (int frame = 1; frame <= FRAMES; frame++) {
            cam_x = (uint16_t)(5 * frame);
            kt_host_set_camera(cpu, cam_x, CAM_Y);
            kt_host_set_player(cpu, (uint16_t)(cam_x + PLAYER_AHEAD), PLAYER_Y);
            kt_host_enemy_tick(cpu);
            kt_host_object_routines(cpu);
            for (int s = 0; s < KT_HOST_RECORDS; s++)
                if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) kt_host_tick_handler(cpu, s);
            r->main_program_pass();
            // A frame's time for the machine: the timer and the frame end.
            cpu->cycles += (uint64_t)pc98_clock.cycles_per_ms * 16;
            rt_poll_deadline = 0;
            pc98_run_scheduler(cpu);
        }
    }
};


// ---------------------------------------------------------------------------
// The first stage inside the main program.

enum { STAGE_FRAMES = 280, TITLE_FRAMES = 400, DOORS = 64 };
enum : uint8_t { KEY_RIGHT = 0x48, KEY_WHIP = 0x2A, KEY_JUMP = 0x29 };

// The game files of the synthetic whole game that STORY1's start names
// besides the fuzzed ones.
const KtGameFile* game_file(const char* name) {
    for (const KtGameFile& f : kt_game_files())
        if (f.name == name) return &f;
    return nullptr;
}

struct MainRun {
    uint16_t data;      // the main program's data segment (0: not placed yet)
    int32_t left_title; // the frame the title was left on (0: not yet)
    int32_t last_frame;
    uint8_t script;
    bool placed;
} main_run;

// Once a frame after the title: the player's health back to full, the keys
// of the script byte s: right held (with bit 6 let go one stretch of 64
// frames in four), the whip swung in turns of 4 + (s & 7) frames, a jump of 6
// frames every 16 + 8 * (s >> 3 & 7).
void main_frame(CpuState* cpu, uint32_t, uint64_t) {
    int32_t f = pc98_frame_counter();
    if (f == main_run.last_frame || !main_run.left_title || !main_run.data) return;
    main_run.last_frame = f;
    int32_t t = f - main_run.left_title;
    rt_write8(cpu, main_run.data, JO_HEALTH, 6);
    int whip = 4 + (main_run.script & 7), jump = 16 + 8 * ((main_run.script >> 3) & 7);
    host_key_set_held(KEY_RIGHT, !(main_run.script & 0x40) || (t / 64) % 4 != 3);
    host_key_set_held(KEY_WHIP, (t / whip) % 2 == 0);
    host_key_set_held(KEY_JUMP, t % jump < 6);
}

// Enemy service 9 through its stand-in (a JMP to jo_end_stage): the stage end.
void main_service_9(CpuState* cpu) { rt_call(cpu, jo_end_stage); }

struct MainRig : KtJoStageRun {
    using KtJoTest::cpu;
    using KtJoTest::game_dir;
    using KtJoTest::save_dir;
    void TestBody() override {}
    // The world and the files; false when the input holds too little.
    bool begin(const uint8_t* data, size_t size) {
        if (size < 2) return false;
        const uint8_t* p = data + 2;
        const uint8_t* e = data + size;
        auto part = [&](KtBytes& out) {
            size_t n = e - p >= 2 ? (size_t)(p[0] | p[1] << 8) : 0;
            p += e - p >= 2 ? 2 : e - p;
            if (n > (size_t)(e - p)) n = (size_t)(e - p);
            out.assign(p, p + n);
            p += n;
        };
        KtBytes enemy, map;
        part(enemy);
        part(map);
        image = kt_jo_image();
        L = psp = 0;
        SetUp();
        // The door list: the input's bytes, the end word after the last.
        size_t doors = (size_t)(e - p) < 6 * DOORS ? (size_t)(e - p) : 6 * DOORS;
        for (size_t i = 0; i < doors; i++) put8((uint16_t)(JO_DOOR_LIST + i), p[i]);
        put8((uint16_t)(JO_DOOR_LIST + doors), 0xFF);
        put8((uint16_t)(JO_DOOR_LIST + doors + 1), 0xFF);
        // Stage 0's story overlay: STORY1 of the whole game, with the files
        // its start and closing read.
        put_name(0xA150, "STORY1.COM");  // the name the story table's first word points at
        put8(JO_STORY_NAMES, 0x50);
        put8(JO_STORY_NAMES + 1, 0xA1);
        const KtGameFile* story = game_file("STORY1.COM");
        put_game_file("STORY1.COM", story->data);
        for (const char* name : {"SHEET0", "TABLE0"}) put_game_file(name, game_file(name)->data);
        put_game_file(kt_jo_stage_names[0], kt_jo_stage_tiles());
        put_game_file(kt_jo_stage_names[1], kt_jo_stage_palette());
        put_game_file(kt_jo_stage_names[2], map);
        put_game_file(kt_jo_stage_names[3], enemy);
        main_run = MainRun{0, 0, -1, data[1], false};
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
            if (!main_run.placed) {
                kt_jo_world_placed_at_driver(cpu);
                main_run.data = (uint16_t)(rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2)) + JO_SEG_DATA);
            }
            main_run.placed = true;
            kt_jo_retf(cpu);
        });
        kt_jo_answer(KT_JO_STAGE_SERVICE_9, main_service_9);
        kt_jo_answer_stand_ins();
        // The frames counted from the first time the title is left (a game
        // over comes back to it, and a new game starts again).
        kt_jo_title_new_game([](CpuState*) {
            if (main_run.left_title) return;
            main_run.left_title = pc98_frame_counter();
            pc98_clock.max_frames = main_run.left_title + STAGE_FRAMES;
        });
        put_jo();
        kt_jo_add_fakes();
        KtImage overlay_image{0, enemy};
        kt_program_twin(&enemy1_module, overlay_image);
        kt_program_twin(&story1_module, story->image);
        kt_jo_refused_module = "ENEMY1.COM";
        replay_state.clock_base = KT_JO_STAGE_CLOCK_BASE;
        pc98_clock.max_frames = pc98_clock.frame_counter + TITLE_FRAMES;
        pc98_scheduler_probe = main_frame;
        return true;
    }
    void end() {
        pc98_scheduler_probe = nullptr;
        kt_jo_refused_module = nullptr;
        host_key_set_held(KEY_RIGHT, 0);
        host_key_set_held(KEY_WHIP, 0);
        host_key_set_held(KEY_JUMP, 0);
        TearDown();
        fuzz_remove_dir(game_dir.c_str());
        fuzz_remove_dir(save_dir.c_str());
    }
    static void run(void* arg) { dos_run_file(((MainRig*)arg)->cpu, "JO.EXE", ""); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 1) return 0;
    if (data[0] % 2) {
        MainRig* rig = new MainRig;
        if (rig->begin(data, size)) {
            fuzz_watch(rig->cpu);
            fuzz_guard(MainRig::run, rig);
            fuzz_watch(&fuzz_cpu);
            rig->end();
        }
        delete rig;
        return 0;
    }
    StageRig* rig = new StageRig;
    rig->begin(data + 1, size - 1);
    fuzz_watch(rig->cpu);
    pc98_clock.max_frames = pc98_clock.frame_counter + FRAMES + 30;
    fuzz_guard(StageRig::stage, rig);
    fuzz_watch(&fuzz_cpu);
    rig->end();
    delete rig;
    return 0;
}
