#include "tests/support/kt_jo_stage.h"

#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include "runtime/host/keyboard.h"
#include "runtime/host/replay.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/enemy1/enemy1.h"
#include "translated/ja/jo/jo.h"

const char* const kt_jo_stage_names[4] = {"ST1.TIL", "ST1.PAL", "ST1.MAP", "ENEMY1.COM"};

KtBytes kt_jo_stage_tiles() {
    // Four planes of 256 tiles of 64 bytes (4 bytes by 16 lines); tile 1 a
    // pattern that differs between planes, every other tile empty.
    KtBytes b(4 * 0x4000, 0);
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 64; i++) b[(size_t)(p * 0x4000 + 64 + i)] = (uint8_t)((i * 37 + p * 11) | (p == 1));
    return b;
}

KtBytes kt_jo_stage_palette() {
    KtBytes b(48);
    for (int i = 0; i < 48; i++) b[(size_t)i] = (uint8_t)(i * 5 % 16);
    return b;
}

KtBytes kt_jo_stage_map() {
    const int w = KT_JO_STAGE_MAP_W, h = KT_JO_STAGE_MAP_H;
    KtBytes b(4 + 2 * (size_t)(w * h), 0);
    b[0] = (uint8_t)w, b[1] = (uint8_t)(w >> 8), b[2] = (uint8_t)h, b[3] = (uint8_t)(h >> 8);
    for (int y = KT_JO_STAGE_FLOOR_ROW; y < h; y++)
        for (int x = 0; x < w; x++) {
            b[(size_t)(4 + y * w + x)] = 1;
            b[(size_t)(4 + w * h + y * w + x)] = 0x0F;
        }
    return b;
}

void kt_jo_stage_name(KtImage& image, uint16_t at, const char* name) {
    KtBytes b{0};
    for (const char* p = name; *p; p++) b.push_back((uint8_t)*p);
    b.push_back(0);
    kt_image_put(image, at, b);
}

uint16_t kt_jo_stage_record(KtImage& overlay, uint16_t record, uint16_t names) {
    for (int w = 0; w < 10; w++) {
        uint16_t v = w < 4 ? (uint16_t)(names + 14 * w) : (uint16_t)0xFFFF;
        kt_image_put(overlay, (uint16_t)(record + 2 * w), {(uint8_t)v, (uint8_t)(v >> 8)});
    }
    for (int w = 0; w < 4; w++) kt_jo_stage_name(overlay, (uint16_t)(names + 14 * w), kt_jo_stage_names[w]);
    return (uint16_t)(names + 14 * 4);
}

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    SETS = 0x26D0,      // eight picture sets, each the pattern
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
};

}  // namespace

KtImage kt_jo_stage_enemy() {
    KtEnemyImage im = kt_enemy_image("ENEMY1.COM", 0x51);
    // Init: the marked walk; spawn: the library's spawn entry; tick: the
    // full walk on request, the edge pass and the marked walk.
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: walkers, the shooter, its shots, the stage
    // end and what the stage end leaves, where the end's sweep sends its
    // class.
    const struct {
        int group;
        uint16_t modes[2];
    } groups[] = {{1, {0x37DE, 0x3809}}, {2, {0x3A67, 0}}, {3, {0x3A9C, 0}},
                  {8, {0x428E, 0}},      {9, {0x1090, 0}}, {19, {0x428B, 0}}};
    uint16_t at = BEHAVIOURS + 2 * 20;
    for (const auto& g : groups) {
        kt_enemy_word(im, (uint16_t)(BEHAVIOURS + 2 * g.group), at);
        for (uint16_t r : g.modes)
            if (r) kt_enemy_word(im, at, r), at += 2;
    }
    const struct {
        int type, group;
        uint8_t cls, gravity, map, contact, speed_x;
    } types[] = {{1, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 0, 0, 1, 0}, {6, 8, 1, 0, 0, 0, 0},
                 {23, 9, 0, 0, 0, 0, 0}, {75, 3, 0, 0, 0, 1, 2}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.cls, d.strength = 2, d.gravity = t.gravity, d.map_collision = t.map;
        d.contact = t.contact, d.group = (uint8_t)t.group, d.half_width = 2, d.half_height = 8;
        d.speed_x = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x428B;
        kt_enemy_type(im, t.type, d);
    }
    // Every type drawn as sprite 0 of slot 0; the walker's behaviour picks
    // a picture set (its facing), so its word names a table of sets.
    for (int t = 0; t < 100; t++) kt_enemy_word(im, (uint16_t)(PICTURES + 2 * t), t == 1 ? SETS : PATTERN);
    for (int s = 0; s < 8; s++) kt_enemy_word(im, (uint16_t)(SETS + 2 * s), PATTERN);
    kt_enemy_word(im, PATTERN, 0x0000);
    kt_enemy_word(im, PATTERN + 2, 0x0000);
    kt_enemy_word(im, PATTERN + 4, 0xFFFF);
    // The same lists in sections 0 and 1 (the story's start may set either).
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{KT_JO_STAGE_WALKER_1_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF},
                          {KT_JO_STAGE_SHOOTER_X, KT_JO_STAGE_SPAWN_Y, 2, 192, 0xFF},
                          {KT_JO_STAGE_END_X, KT_JO_STAGE_SPAWN_Y, 6, 0, 0xFF}},
                         {{KT_JO_STAGE_WALKER_2_X, KT_JO_STAGE_SPAWN_Y, 1, 192, 0xFF}});
    return im.image;
}

// ---------------------------------------------------------------------------
// A stage overlay run inside the translated main program.

namespace {

enum : uint16_t {
    RET_LOOP_HEAD = 0x00D7,  // the frame loop's call of the story tick
    STORY_RECORD = 0x0080,   // the ten words in the stage's story overlay
    STORY_NAMES = 0x0094,    // and its four names
    STORY_13_RETURN = 0x7101,
};
enum : uint8_t { KEY_RIGHT = 0x48, KEY_WHIP = 0x2A };
enum { RECORDS = 25 };  // jo_object_table

// The child's side of the run.
struct StageRun {
    int stage;           // the stage under test
    uint16_t data;       // the main program's data segment
    int heads;           // loop heads of that stage so far
    bool cleared;
    bool placed;         // the world's variables placed (once)
} stage_run;

// The story overlay's start (DS:SI the main program's story dispatcher):
// story service 13 with DS:SI = the record in the overlay's own segment,
// every register put back.
void request_stage_files(CpuState* cpu) {
    uint16_t regs[10] = {cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->si, cpu->di, cpu->bp, cpu->ds, cpu->es, cpu->flags};
    uint16_t jo_cs = cpu->ds, dispatch = cpu->si;
    cpu->ax = 13;
    cpu->ds = cpu->cs;
    cpu->si = STORY_RECORD;
    rt_far_call_checked(cpu, jo_cs, dispatch, STORY_13_RETURN);
    cpu->ax = regs[0], cpu->bx = regs[1], cpu->cx = regs[2], cpu->dx = regs[3], cpu->si = regs[4];
    cpu->di = regs[5], cpu->bp = regs[6], cpu->ds = regs[7], cpu->es = regs[8], cpu->flags = regs[9];
}

// The records in use, as " slot:type:+16:+17:+32:x:y:+10:+21:+62:+3:+25:+40".
void print_objects(CpuState* cpu, uint16_t d) {
    for (int slot = 0; slot < RECORDS; slot++) {
        uint16_t r = (uint16_t)(JO_OBJECT_TABLE + 128 * slot);
        auto b = [&](int field) { return (unsigned)rt_read8(cpu, d, (uint16_t)(r + field)); };
        auto w = [&](int field) { return (unsigned)rt_read16(cpu, d, (uint16_t)(r + field)); };
        if (b(ENEMY_OBJ_IN_USE) != 1) continue;
        printf(" %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u", slot, b(ENEMY_OBJ_TYPE), b(ENEMY_OBJ_GROUP),
               b(ENEMY_OBJ_MODE), w(ENEMY_OBJ_FRAME), w(ENEMY_OBJ_X), w(ENEMY_OBJ_Y), b(ENEMY_OBJ_DIRECTION),
               b(ENEMY_OBJ_FALL_SPEED), w(ENEMY_OBJ_SPAWN_ID), b(ENEMY_OBJ_STRENGTH), b(ENEMY_OBJ_ALWAYS_RUN),
               w(ENEMY_OBJ_HALF_HEIGHT));
    }
    printf("\n");
    fflush(stdout);
}

// A loop head of the stage under test: its line, the player kept alive,
// right held and the whip swung 8 heads of every 16.
void stage_head(CpuState* cpu) {
    uint16_t d = stage_run.data;
    printf("stagedepth %d\n", rt_call_depth);
    printf("stagehead %d %u %u %u %u |", (int)pc98_frame_counter(), rt_read16(cpu, d, JO_CAMERA),
           rt_read16(cpu, d, JO_CAMERA + 2), rt_read16(cpu, d, JO_PLAYER_X), rt_read16(cpu, d, JO_PLAYER_Y));
    print_objects(cpu, d);
    rt_write8(cpu, d, JO_HEALTH, 6);
    host_key_set_held(KEY_RIGHT, 1);
    host_key_set_held(KEY_WHIP, (stage_run.heads++ / 8) % 2 == 0);
}

// Enemy service 9 (its stand-in, which a JMP to jo_end_stage ends): jo_end_stage
// run, then the line with the clear flag it left. The first one of the stage
// ends the run a little later, when the main program has left the frame loop
// for the stage clear.
void stage_service_9(CpuState* cpu) {
    rt_call(cpu, jo_end_stage);
    uint16_t d = stage_run.data;
    int f = (int)pc98_frame_counter();
    printf("stage9 %d %u %u %u |", f, rt_read16(cpu, d, JO_CAMERA), rt_read16(cpu, d, JO_CAMERA + 2),
           rt_read8(cpu, d, JO_STAGE_CLEARED));
    print_objects(cpu, d);
    if (!stage_run.cleared) {
        stage_run.cleared = true;
        host_key_set_held(KEY_RIGHT, 0);
        host_key_set_held(KEY_WHIP, 0);
        pc98_clock.max_frames = f + KT_JO_STAGE_AFTER_CLEAR;
    }
}

void story_main(CpuState* cpu) {
    bool start = cpu->bp != cpu->es;
    if (start) {
        stage_run.data = (uint16_t)(cpu->ds + JO_SEG_DATA);
        kt_jo_story_data = stage_run.data;
        if (rt_read8(cpu, stage_run.data, JO_STAGE) == stage_run.stage) request_stage_files(cpu);
    } else if (rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == RET_LOOP_HEAD) {
        uint8_t now = rt_read8(cpu, stage_run.data, JO_STAGE);
        if (now < stage_run.stage)
            rt_write8(cpu, stage_run.data, JO_STAGE_CLEARED, 1);  // a stage before: cleared at once
        else if (now == stage_run.stage)
            stage_head(cpu);
    }
    kt_jo_story_main_part(cpu);
}

}  // namespace

void KtJoStageRun::SetUp() {
    KtJoTest::SetUp();
    start_machine("none");
    kt_sound_install_apart(cpu);
    kt_sound.song_state = 0xFF;  // the music driver's song at its end: the waits on it end
    put_world();
    put_play_files();
    kt_jo_put_service_tables(image);
    // Enemy service 9 through its stand-in: JMP 5042h.
    kt_jo_put16(image, (uint32_t)(JO_ENEMY_SERVICE_TABLE + 2 * 9), KT_JO_STAGE_SERVICE_9);
    kt_jo_put8(image, KT_JO_STAGE_SERVICE_9, 0xE9);
    kt_jo_put16(image, KT_JO_STAGE_SERVICE_9 + 1, (uint16_t)(0x5042 - (KT_JO_STAGE_SERVICE_9 + 3)));
}

KtJoStageRunResult KtJoStageRun::run_stage() {
    KtJoStageRunResult r;
    if (!overlay_module || stage < 0 || stage > 9) {
        ADD_FAILURE() << "no overlay or stage chosen";
        return r;
    }
    const char* name = overlay_module->name;
    bool english = strncmp(name, "en/", 3) == 0;
    const char* file = english ? name + 3 : name;
    if (english) {
        EXPECT_LE(overlay.file.size(), 0x47D0u) << "the English main program reads at most 47D0h bytes";
    }
    for (int i = 0; i < 3; i++) {
        const KtBytes bytes = i == 0 ? kt_jo_stage_tiles() : i == 1 ? kt_jo_stage_palette() : kt_jo_stage_map();
        put_game_file(kt_jo_stage_names[i], bytes);
    }
    put_game_file(file, overlay.file);
    // The stage's story overlay: its start requests the files of its record.
    KtImage story{0, kt_jo_story_file((uint8_t)stage)};
    kt_jo_stage_record(story, STORY_RECORD, STORY_NAMES);
    kt_jo_stage_name(story, (uint16_t)(STORY_NAMES + 14 * 3), file);
    char story_name[16];
    snprintf(story_name, sizeof story_name, "KTSTORY%d.COM", stage);
    put_game_file(story_name, story.file);
    stage_run = StageRun{stage, 0, 0, false, false};
    kt_jo_answer(KT_JO_STORY_MAIN, story_main);
    kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
        if (!stage_run.placed) kt_jo_world_placed_at_driver(cpu);
        stage_run.placed = true;
        kt_jo_retf(cpu);
    });
    kt_jo_answer(KT_JO_STAGE_SERVICE_9, stage_service_9);
    kt_jo_answer_stand_ins();
    const ModuleDescriptor* real = overlay_module;
    KtImage image_of_overlay = overlay;
    int32_t limit = frame_limit;
    r.child = run_jo("", [real, image_of_overlay, limit] {
        kt_program_twin(real, image_of_overlay);
        kt_jo_refused_module = real->name;
        kt_jo_title_new_game();
        pc98_clock.max_frames = limit;
        // The calendar the program reads from a fixed start, so that runs in
        // other processes (and seconds apart) end on the same state.
        replay_state.clock_base = KT_JO_STAGE_CLOCK_BASE;
    });
    // The lines: "stagehead F camera-x camera-y player-x player-y |" and
    // "stage9 F camera-x camera-y cleared |", each with its records.
    const std::string& out = r.child.out;
    int depth = -1;  // from the line before a head
    for (size_t at = 0; at < out.size();) {
        size_t e = out.find('\n', at);
        if (e == std::string::npos) e = out.size();
        std::string line = out.substr(at, e - at);
        at = e + 1;
        if (sscanf(line.c_str(), "stagedepth %d", &depth) == 1) continue;
        KtJoStageHead h;
        int n = 0;
        unsigned a = 0, b = 0;
        bool head = sscanf(line.c_str(), "stagehead %d %u %u %u %u |%n", &h.frame, &h.camera_x, &h.camera_y, &a, &b,
                           &n) == 5 && n;
        bool nine = !head && sscanf(line.c_str(), "stage9 %d %u %u %u |%n", &h.frame, &h.camera_x, &h.camera_y, &a,
                                    &n) == 4 && n;
        if (!head && !nine) continue;
        if (head) h.player_x = a, h.player_y = b, h.depth = depth;
        h.cleared = nine && a;
        for (const char* p = line.c_str() + n; *p;) {
            KtJoStageObject o;
            int k = 0;
            if (sscanf(p, " %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u%n", &o.slot, &o.type, &o.group, &o.mode, &o.frame,
                       &o.x, &o.y, &o.direction, &o.fall, &o.spawn_id, &o.strength, &o.ground, &o.half_height,
                       &k) != 13)
                break;
            h.objects.push_back(o);
            p += k;
        }
        (head ? r.heads : r.service9).push_back(h);
    }
    size_t limit_at = r.child.err.find("frame limit");
    size_t s = limit_at == std::string::npos ? limit_at : r.child.err.find("state ", limit_at);
    if (s != std::string::npos) r.state = r.child.err.substr(s + 6, 16);
    return r;
}

std::vector<KtJoStageBirth> kt_jo_stage_births(const std::vector<KtJoStageHead>& heads) {
    std::vector<KtJoStageBirth> v;
    unsigned type_in[RECORDS] = {0};
    bool used[RECORDS] = {false};
    for (const KtJoStageHead& h : heads) {
        bool now[RECORDS] = {false};
        for (const KtJoStageObject& o : h.objects) {
            if (o.slot < 0 || o.slot >= RECORDS) continue;
            now[o.slot] = true;
            if (!used[o.slot] || type_in[o.slot] != o.type)
                v.push_back({h.frame, o.type, o.x, o.y, h.camera_x, o.spawn_id});
            type_in[o.slot] = o.type;
        }
        for (int i = 0; i < RECORDS; i++) used[i] = now[i];
    }
    return v;
}

const KtJoStageHead* kt_jo_stage_head_before(const std::vector<KtJoStageHead>& heads, int f) {
    const KtJoStageHead* last = nullptr;
    for (const KtJoStageHead& h : heads)
        if (h.frame < f) last = &h;
    return last;
}
