// A stage overlay's data through "ENEMY1.COM"'s real code, run frame by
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
//
// Input: the image from offset 0 (at most the overlay area; the rest 00h).
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    StageRig* rig = new StageRig;
    rig->begin(data, size);
    fuzz_watch(rig->cpu);
    pc98_clock.max_frames = pc98_clock.frame_counter + FRAMES + 30;
    fuzz_guard(StageRig::stage, rig);
    fuzz_watch(&fuzz_cpu);
    rig->end();
    delete rig;
    return 0;
}
