// A stage's data through the game's real code: any of the ten stages of
// either build inside the translated main program, the stage's story
// overlay and stage overlay under their real translations.
//
// The world is that of the main program's tests (the synthetic "JO.EXE"
// with its reviewed service tables, the weapon tables and the direction
// finder's steps as the weapons' tests place them, fake drivers and
// decoder) with the
// files of the synthetic whole game: each stage's story overlay, whose
// start names the stage's tiles, palette, map and stage overlay, each stage
// overlay with its real code (the library and the stage's own routines).
// Each build's main program is started once per process and run up to the
// stage start after a new game is chosen on the title; there the machine is
// kept in memory (the save-state snapshot) with the main program's DOS run
// and its base frame. Every input starts from that snapshot: the stage
// number is set, the input's files are put in the game folder and the stage
// start runs, which reads them (story overlay, map, stage overlay) through
// the main program's own loaders. In the stage the player is kept alive and
// the keys are the input's: the play lasts as long as they do (at least
// MIN_FRAMES from the stage start, so that the data is read and the stage
// runs a few frames; at most STAGE_FRAMES, three seconds of the stage), or
// less at the program's own end.
//
// Input: byte 0 the stage and the build (k = byte % 20: stage k % 10 + 1,
// the English build when k >= 10) and the keys' form (from 200 to 219 the
// wide form, with every key the player reads), a word n and n bytes of the
// stage overlay "ENEMYn.COM", a word m and m bytes of the map file the story
// names, a word s and s bytes of the story overlay "STORYn.COM" (s = 0: the
// synthetic game's own), a word d and d bytes of the door list that the
// main program keeps in its data (6 bytes a door: column, row, closed flag,
// kind; FFFFh ends it; at most 64 doors and the end word), then the keys
// (fuzz_stage_stretches, two bytes a stretch in the wide form). A length
// past the input's end takes what is there.
#include <setjmp.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/replay.h"
#include "runtime/host/slots.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/stage_fuzz.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/jo/jo.h"
#include "translated/programs/programs.h"

namespace {

enum { STAGE_FRAMES = 180, MIN_FRAMES = 8, TITLE_FRAMES = 400, DOORS = 64, STAGES = 10, BUILDS = 2 };
enum : uint16_t { STORY_NAMES_AT = 0xA150 };
// The keys' codes (keypad 6, X, Z, keypad 4, 8, 2, ESC, f-1, f-10), in the
// order of the play's key bits.
const uint8_t key_codes[] = {0x48, 0x2A, 0x29, 0x46, 0x43, 0x4B, 0x00, 0x62, 0x6B};
enum { KEYS = sizeof key_codes };

void hold_keys(uint16_t keys) {
    for (int i = 0; i < KEYS; i++) host_key_set_held(key_codes[i], (keys >> i) & 1);
}

KtGameBuild game_build(int b) { return b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE; }

const KtGameFile& story_file(int b, int n) {
    char name[16];
    snprintf(name, sizeof name, "STORY%d.COM", n);
    return *kt_game_file(name, game_build(b));
}

// The synthetic game's own files of stage n in build b, made once.
struct StageFiles {
    KtBytes enemy, map;
};
const StageFiles& stage_files(int b, int n) {
    static StageFiles files[BUILDS][STAGES];
    static bool made[BUILDS][STAGES];
    StageFiles& f = files[b][n - 1];
    if (!made[b][n - 1]) {
        made[b][n - 1] = true;
        f.enemy = kt_game_stage_overlay(game_build(b), n).file;
        f.map = kt_game_file(kt_game_stage_map(n, game_build(b)), game_build(b))->data;
    }
    return f;
}

char* enemy_name(int n) {
    static char name[16];
    snprintf(name, sizeof name, "ENEMY%d.COM", n);
    return name;
}

struct MainRun {
    uint16_t data;      // the main program's data segment (0: not placed yet)
    int32_t left_title; // the frame the stage started on (0: not yet)
    int32_t last_frame;
    bool placed;
    int32_t frames;     // the play's length
    uint8_t parity;     // the main program's frame parity at the last frame
    uint16_t passes;    // its changes seen in the play
} main_run;
// The keys of each frame of the play (FUZZ_STAGE_RIGHT ...).
uint16_t frame_keys[STAGE_FRAMES];
// The camera and the player's point of each frame of the play.
FuzzStageCamera cameras[STAGE_FRAMES];
int camera_frames;
// The last play ended by a fatal error or a halt.
bool refused;

// Once a frame in the stage: the player's health back to full, the keys of
// the frame held; the play's end ends the input here (the frame limit, a
// frame later, is only the backstop: its log line hashes the whole machine).
//
// The graphics screen hidden ends the input: in the stage the program hides
// it only to ask for the disk of a file no drive has (a name the fuzzed data
// gave), and then waits for that disk as long as the window stays open, each
// press of a button trying the drives again.
bool graphics_seen;
void main_frame(CpuState* cpu, uint32_t, uint64_t) {
    if (video_flags.graphics_on) graphics_seen = true;
    else if (graphics_seen) rt_end_process(0);
    int32_t f = pc98_frame_counter();
    if (f == main_run.last_frame || !main_run.left_title || !main_run.data) return;
    main_run.last_frame = f;
    int32_t t = f - main_run.left_title;
    if (t >= main_run.frames) rt_end_process(0);
    rt_write8(cpu, main_run.data, JO_HEALTH, 6);
    const uint8_t parity = rt_read8(cpu, main_run.data, JO_FRAME_PARITY);
    if (parity != main_run.parity) main_run.passes++;
    main_run.parity = parity;
    if (camera_frames < STAGE_FRAMES) {
        cameras[camera_frames].passes = main_run.passes;
        cameras[camera_frames].x = rt_read16(cpu, main_run.data, JO_CAMERA);
        cameras[camera_frames].y = rt_read16(cpu, main_run.data, (uint16_t)(JO_CAMERA + 2));
        cameras[camera_frames].player_x = rt_read16(cpu, main_run.data, JO_PLAYER_X);
        cameras[camera_frames].player_y = rt_read16(cpu, main_run.data, JO_PLAYER_Y);
        camera_frames++;
    }
    hold_keys(t >= 0 && t < STAGE_FRAMES ? frame_keys[t] : 0);
}

// Enemy service 9 through its stand-in (a JMP to jo_end_stage): the stage end.
void main_service_9(CpuState* cpu) { rt_call(cpu, jo_end_stage); }

// The machine at the stage start, with what the snapshot leaves to its
// owners: the main program's DOS run, the loaded-program table, the fake
// drivers' settings and the function the base frame runs there.
struct StageStart {
    uint8_t* state = nullptr;
    uint64_t length = 0;
    DosRunFrame runs[DOS_MAX_RUNS];
    int32_t run_depth = 0;
    uint16_t psp = 0;
    LoadedModule loaded[RT_MAX_LOADED];
    int loaded_count = 0;
    KtSound sound;
    CpuState cpu;  // the fields that the snapshot leaves out (the running program, its load segment)
    TranslatedFn next = nullptr;
    uint16_t data = 0;
};

// The stage start reached: the main program's base frame jumps here (its
// jump buffer made to point at the boot's frame once the title is left).
jmp_buf boot_jump;
bool boot_armed;

struct MainRig : KtJoStageRun {
    using KtJoTest::cpu;
    using KtJoTest::game_dir;
    int build = 0;
    StageStart start;
    void TestBody() override {}

    // The module list: the main program's twin, twins of the overlays of
    // stage n (over the images given) and of the next stage (a stage clear
    // goes on there), then the fakes (whose story overlay's signature must
    // not take the real ones' place).
    void modules(int n, const KtBytes& enemy, const KtBytes& story) {
        make_twin();
        kt_program_twin(fuzz_stage_enemy_module(build, n), KtImage{0, enemy});
        const KtGameFile& s = story_file(build, n);
        kt_program_twin(s.real, KtImage{s.image.load_offset, story});
        if (n < STAGES) {
            kt_program_twin(fuzz_stage_enemy_module(build, n + 1), KtImage{0, stage_files(build, n + 1).enemy});
            const KtGameFile& next = story_file(build, n + 1);
            kt_program_twin(next.real, next.image);
        }
        kt_jo_add_fakes();
        kt_jo_refused_module = fuzz_stage_enemy_module(build, n)->name;
    }
    void put_stage(int n) {
        put_game_file(enemy_name(n), stage_files(build, n).enemy);
        put_game_file(kt_game_stage_map(n, game_build(build)), stage_files(build, n).map);
        put_game_file(story_file(build, n).name, story_file(build, n).data);
    }

    // The world of build b, its main program run to the stage start.
    void boot(int b) {
        build = b;
        program = b ? &en_jo_module : &jo_module;
        image = kt_jo_image();
        kt_jo_put_weapon_tables(image);
        kt_jo_put_direction_steps(image);
        L = psp = 0;
        SetUp();
        // No one reads the fakes' and the recorder's notes here: not kept.
        kt_calls_noted = false;
        // The story overlays under the names of the synthetic game.
        for (int s = 0; s < STAGES; s++) {
            char name[16];
            snprintf(name, sizeof name, "STORY%d.COM", s + 1);
            put_name((uint16_t)(STORY_NAMES_AT + 14 * s), name);
        }
        for (const KtGameFile& f : kt_game_files(game_build(b)))
            if (!f.real) put_game_file(f.name, f.data);
        for (int n = 1; n <= STAGES; n++) put_stage(n);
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
        kt_jo_title_new_game([](CpuState*) {
            if (boot_armed) return;
            boot_armed = true;
            memcpy(&jo_base.jump, &boot_jump, sizeof boot_jump);
        });
        put_jo();
        modules(1, stage_files(b, 1).enemy, story_file(b, 1).data);
        main_run = MainRun{0, 0, -1, false, 0, 0, 0};
        replay_state.clock_base = KT_JO_STAGE_CLOCK_BASE;
        pc98_clock.max_frames = pc98_clock.frame_counter + TITLE_FRAMES;
        pc98_scheduler_probe = nullptr;
        state_slots_reset();
        boot_armed = false;
        fuzz_watch(cpu);
        fuzz_guard(run_to_stage_start, this);
        fuzz_watch(&fuzz_cpu);
        rt_unwind_base = nullptr;
        kt_calls_noted = true;
        if (!start.state) {
            fprintf(stderr, "fuzz-stage: build %d's main program did not reach the stage start\n", b);
            abort();
        }
    }
    static void run_to_stage_start(void* arg) {
        MainRig* r = (MainRig*)arg;
        if (setjmp(boot_jump) == 0) {
            dos_run_file(r->cpu, "JO.EXE", "");
            return;
        }
        r->take_start();
    }
    void take_start() {
        start.next = rt_unwind_next;
        pc98_settle_clocks(cpu);
        StateStream s;
        memset(&s, 0, sizeof s);
        state_serialize_machine(cpu, &s);
        if (s.error) abort();
        start.state = s.data;
        start.length = s.length;
        memcpy(start.runs, dos_run_frames, sizeof start.runs);
        start.run_depth = dos_run_depth;
        start.psp = dos_psp;
        memcpy(start.loaded, rt_loaded_modules, sizeof start.loaded);
        start.loaded_count = rt_loaded_count;
        start.sound = kt_sound;
        start.cpu = *cpu;
        start.data = main_run.data;
        if (!start.data || dos_run_depth < 1) abort();
    }

    // One input from the stage start.
    void play(int n, bool wide, const uint8_t* data, size_t size) {
        const uint8_t* p = data + 1;
        const uint8_t* e = data + size;
        auto part = [&](KtBytes& out) {
            size_t k = e - p >= 2 ? (size_t)(p[0] | p[1] << 8) : 0;
            p += e - p >= 2 ? 2 : e - p;
            if (k > (size_t)(e - p)) k = (size_t)(e - p);
            out.assign(p, p + k);
            p += k;
        };
        static KtBytes enemy, map, story, doors;
        part(enemy);
        part(map);
        part(story);
        part(doors);
        // The keys: the rest, a byte a stretch (two in the wide form), to
        // STAGE_FRAMES at most.
        int frames = 0;
        for (; p < e && frames < STAGE_FRAMES; p++) {
            uint16_t keys = *p & FUZZ_STAGE_KEY_BITS;
            int length = (*p >> 3) + 1;
            if (wide && p + 1 < e) keys = (uint16_t)(keys | (*++p << 3 & FUZZ_STAGE_WIDE_KEY_BITS));
            for (int i = 0; i < length && frames < STAGE_FRAMES; i++) frame_keys[frames++] = keys;
        }
        for (; frames < MIN_FRAMES; frames++) frame_keys[frames] = 0;
        if (story.empty()) story = story_file(build, n).data;
        const std::string names[3] = {enemy_name(n), kt_game_stage_map(n, game_build(build)), story_file(build, n).name};
        for (size_t i = 0; i < changed.size();) {
            if (changed[i].name != names[0] && changed[i].name != names[1] && changed[i].name != names[2]) {
                put_game_file(changed[i].name, *changed[i].own);
                changed.erase(changed.begin() + (long)i);
            } else {
                i++;
            }
        }
        put_input_file(names[0], enemy, stage_files(build, n).enemy);
        put_input_file(names[1], map, stage_files(build, n).map);
        put_input_file(names[2], story, story_file(build, n).data);
        disk_set_game_dir(game_dir.c_str());
        modules(n, enemy, story);

        // The machine and its owners' parts as the stage start left them.
        dos_files_reset();
        uint8_t* mem = cpu->mem;
        *cpu = start.cpu;
        cpu->mem = mem;
        StateStream in;
        memset(&in, 0, sizeof in);
        in.loading = 1;
        in.data = start.state;
        in.length = in.capacity = start.length;
        if (!state_serialize_machine(cpu, &in) || in.error || in.position != in.length) abort();
        pc98_resync_after_load();
        memcpy(dos_run_frames, start.runs, sizeof start.runs);
        dos_run_depth = start.run_depth;
        dos_psp = start.psp;
        memcpy(rt_loaded_modules, start.loaded, sizeof start.loaded);
        rt_loaded_count = start.loaded_count;
        kt_sound = start.sound;
        rt_reset_polling();
        state_slots_reset();

        // The stage, and the doors: the input's bytes, the end word after the last.
        rt_write8(cpu, start.data, JO_STAGE, (uint8_t)(n - 1));
        size_t door_bytes = doors.size() < 6 * DOORS ? doors.size() : 6 * DOORS;
        for (size_t i = 0; i < door_bytes; i++) rt_write8(cpu, start.data, (uint16_t)(JO_DOOR_LIST + i), doors[i]);
        rt_write16(cpu, start.data, (uint16_t)(JO_DOOR_LIST + door_bytes), 0xFFFF);

        main_run = MainRun{start.data, pc98_frame_counter(), -1, true, frames, rt_read8(cpu, start.data, JO_FRAME_PARITY), 0};
        graphics_seen = false;
        pc98_clock.max_frames = main_run.left_title + frames + 1;
        pc98_scheduler_probe = main_frame;
        kt_calls_noted = false;
        fuzz_watch(cpu);
        int end = fuzz_guard(resume, this);
        refused = end == 1 + RT_EXIT_FATAL || end == 1 + RT_EXIT_HLT;
        fuzz_watch(&fuzz_cpu);
        kt_calls_noted = true;
        pc98_scheduler_probe = nullptr;
        rt_unwind_base = nullptr;
        hold_keys(0);
        dos_files_reset();
    }
    // The files of the game folder that hold an input's bytes in place of
    // the synthetic game's, with the game's own bytes of that name. An input
    // puts back those of other names before it starts; its own three files
    // are written only when they differ from what the folder holds.
    struct Changed {
        std::string name;
        const KtBytes* own;
    };
    std::vector<Changed> changed;
    void put_input_file(const std::string& name, const KtBytes& bytes, const KtBytes& own) {
        size_t i = 0;
        while (i < changed.size() && changed[i].name != name) i++;
        bool is_own = bytes == own;
        if (is_own && i == changed.size()) return;
        put_game_file(name, bytes);
        if (is_own)
            changed.erase(changed.begin() + (long)i);
        else if (i == changed.size())
            changed.push_back({name, &own});
    }
    // The main program's DOS run and base frame, then the stage start.
    static void resume(void* arg) {
        MainRig* r = (MainRig*)arg;
        DosRunFrame* f = &dos_run_frames[dos_run_depth - 1];
        f->call_depth = rt_call_depth;
        if (setjmp(f->jump) != 0) return;
        TranslatedFn volatile fn = r->start.next;
        rt_unwind_set(&jo_base);
        if (setjmp(jo_base.jump) != 0) fn = rt_unwind_next;
        rt_call(r->cpu, fn);
        rt_unwind_drop(&jo_base);
    }
};

MainRig* rigs[BUILDS];

}  // namespace

void fuzz_stage_input(const uint8_t* data, size_t size) {
    if (!rigs[0]) {
        for (int b = 0; b < BUILDS; b++) {
            rigs[b] = new MainRig;
            rigs[b]->boot(b);
        }
    }
    camera_frames = 0;
    refused = false;
    if (size < 1) return;
    int k = data[0] % 20;
    rigs[k / 10]->play(k % 10 + 1, data[0] / 20 == FUZZ_STAGE_WIDE / 20, data, size);
}

bool fuzz_stage_refused() { return refused; }

int fuzz_stage_cameras(FuzzStageCamera* out, int room) {
    int n = camera_frames < room ? camera_frames : room;
    memcpy(out, cameras, sizeof *out * (size_t)n);
    return n;
}
