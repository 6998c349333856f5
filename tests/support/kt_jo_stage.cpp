#include "tests/support/kt_jo_stage.h"

#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/pc98/keyboard.h"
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

KtBytes kt_jo_stage_map() { return kt_jo_stage_map(KT_JO_STAGE_MAP_H, KT_JO_STAGE_FLOOR_ROW); }

KtBytes kt_jo_stage_map(int rows, int floor_row, int width) {
    const int w = width, h = rows;
    KtBytes b(4 + 2 * (size_t)(w * h), 0);
    b[0] = (uint8_t)w, b[1] = (uint8_t)(w >> 8), b[2] = (uint8_t)h, b[3] = (uint8_t)(h >> 8);
    for (int y = floor_row; y < h; y++)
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
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x37DE, 0x3809}}, {2, {0x3A67}}, {3, {0x3A9C}}, {8, {0x428E}}, {9, {0x1090}}, {19, {0x428B}}});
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

// The groups' rows from `at` on.
static void put_group_rows(KtEnemyImage& im, uint16_t table, uint16_t at, const std::vector<KtJoStageGroup>& groups) {
    for (const KtJoStageGroup& g : groups) {
        kt_enemy_word(im, (uint16_t)(table + 2 * g.group), at);
        for (uint16_t r : g.modes) kt_enemy_word(im, at, r), at = (uint16_t)(at + 2);
    }
}

void kt_jo_stage_groups(KtEnemyImage& im, uint16_t table, const std::vector<KtJoStageGroup>& groups) {
    put_group_rows(im, table, (uint16_t)(table + 2 * 20), groups);
}

void kt_jo_stage_groups_idle(KtEnemyImage& im, uint16_t table, uint16_t idle, const std::vector<KtJoStageGroup>& groups) {
    const uint16_t none = (uint16_t)(table + 2 * 32);
    for (int m = 0; m < 4; m++) kt_enemy_word(im, (uint16_t)(none + 2 * m), idle);
    for (int g = 0; g < 32; g++) kt_enemy_word(im, (uint16_t)(table + 2 * g), none);
    put_group_rows(im, table, (uint16_t)(none + 2 * 4), groups);
}

void kt_jo_stage_pictures(KtEnemyImage& im, uint16_t pictures, uint16_t pattern) {
    for (int t = 0; t < 100; t++) kt_enemy_word(im, (uint16_t)(pictures + 2 * t), pattern);
    kt_enemy_word(im, pattern, 0x0000);
    kt_enemy_word(im, (uint16_t)(pattern + 2), 0x0000);
    kt_enemy_word(im, (uint16_t)(pattern + 4), 0xFFFF);
}

// ---------------------------------------------------------------------------
// A stage overlay run inside the translated main program.

namespace {

enum : uint16_t {
    RET_LOOP_HEAD = 0x00D7,      // the frame loop's call of the story tick
    STORY_RECORD = 0x0080,       // the ten words in the stage's story overlay
    STAGE_STORY_NAMES = 0x0094,  // and its four names
    STORY_13_RETURN = 0x7101,
};
enum { STORY_SET_SECTION = 43 };
enum : uint8_t { KEY_RIGHT = 0x48, KEY_WHIP = 0x2A };
enum { RECORDS = 25 };  // jo_object_table

// The child's side of the run.
struct StageRun {
    int stage;           // the stage under test
    uint16_t data;       // the main program's data segment
    int heads;           // loop heads of that stage so far
    bool cleared;
    bool placed;         // the world's variables placed (once)
    int section_1_from_x;
    bool section_1;      // section 1 set
    uint16_t jo_cs, dispatch;  // the story dispatcher the start was given
    bool in_traced;      // a traced service runs
    bool in_status;      // between story events 0 and 1
} stage_run;

// Story service n with DL = dl through the dispatcher, every register put back.
void story_service(CpuState* cpu, uint16_t n, uint8_t dl) {
    uint16_t regs[10] = {cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->si, cpu->di, cpu->bp, cpu->ds, cpu->es, cpu->flags};
    cpu->ax = n;
    rt_set_lo(&cpu->dx, dl);
    rt_far_call_checked(cpu, stage_run.jo_cs, stage_run.dispatch, STORY_13_RETURN);
    cpu->ax = regs[0], cpu->bx = regs[1], cpu->cx = regs[2], cpu->dx = regs[3], cpu->si = regs[4];
    cpu->di = regs[5], cpu->bp = regs[6], cpu->ds = regs[7], cpu->es = regs[8], cpu->flags = regs[9];
}

// The story overlay's start (DS:SI the main program's story dispatcher):
// story service 13 with DS:SI = the record in the overlay's own segment,
// every register put back.
void request_stage_files(CpuState* cpu) {
    uint16_t regs[10] = {cpu->ax, cpu->bx, cpu->cx, cpu->dx, cpu->si, cpu->di, cpu->bp, cpu->ds, cpu->es, cpu->flags};
    uint16_t jo_cs = cpu->ds, dispatch = cpu->si;
    stage_run.jo_cs = jo_cs, stage_run.dispatch = dispatch;
    cpu->ax = 13;
    cpu->ds = cpu->cs;
    cpu->si = STORY_RECORD;
    rt_far_call_checked(cpu, jo_cs, dispatch, STORY_13_RETURN);
    cpu->ax = regs[0], cpu->bx = regs[1], cpu->cx = regs[2], cpu->dx = regs[3], cpu->si = regs[4];
    cpu->di = regs[5], cpu->bp = regs[6], cpu->ds = regs[7], cpu->es = regs[8], cpu->flags = regs[9];
}

// A record, as " slot:type:+16:+17:+32:x:y:+10:+21:+62:+3:+25:+40".
void print_object(CpuState* cpu, uint16_t d, int slot) {
    uint16_t r = (uint16_t)(JO_OBJECT_TABLE + 128 * slot);
    auto b = [&](int field) { return (unsigned)rt_read8(cpu, d, (uint16_t)(r + field)); };
    auto w = [&](int field) { return (unsigned)rt_read16(cpu, d, (uint16_t)(r + field)); };
    printf(" %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u", slot, b(ENEMY_OBJ_TYPE), b(ENEMY_OBJ_GROUP), b(ENEMY_OBJ_MODE),
           w(ENEMY_OBJ_FRAME), w(ENEMY_OBJ_X), w(ENEMY_OBJ_Y), b(ENEMY_OBJ_DIRECTION), b(ENEMY_OBJ_FALL_SPEED),
           w(ENEMY_OBJ_SPAWN_ID), b(ENEMY_OBJ_STRENGTH), b(ENEMY_OBJ_ALWAYS_RUN), w(ENEMY_OBJ_HALF_HEIGHT));
}

// The records in use, each as print_object shows it.
void print_objects(CpuState* cpu, uint16_t d) {
    for (int slot = 0; slot < RECORDS; slot++)
        if (rt_read8(cpu, d, (uint16_t)(JO_OBJECT_TABLE + 128 * slot + ENEMY_OBJ_IN_USE)) == 1)
            print_object(cpu, d, slot);
    printf("\n");
    fflush(stdout);
}

// The slot of the record at DS:SI (-1: SI names no record of the table).
int slot_at(uint16_t ds, uint16_t si) {
    unsigned rel = (unsigned)si - JO_OBJECT_TABLE;
    if (ds != stage_run.data || si < JO_OBJECT_TABLE || rel % 128 != 0 || rel / 128 >= (unsigned)RECORDS) return -1;
    return (int)(rel / 128);
}

// A loop head of the stage under test: its line, the player kept alive,
// right held and the whip swung 8 heads of every 16.
void stage_head(CpuState* cpu) {
    uint16_t d = stage_run.data;
    printf("stagedepth %d\n", rt_call_depth);
    printf("stagehead %d %u %u %u %u |", (int)pc98_frame_counter(), rt_read16(cpu, d, JO_CAMERA),
           rt_read16(cpu, d, JO_CAMERA + 2), rt_read16(cpu, d, JO_PLAYER_X), rt_read16(cpu, d, JO_PLAYER_Y));
    print_objects(cpu, d);
    if (stage_run.section_1_from_x >= 0 && !stage_run.section_1 &&
        rt_read16(cpu, d, JO_CAMERA) >= stage_run.section_1_from_x) {
        stage_run.section_1 = true;
        story_service(cpu, STORY_SET_SECTION, 1);
        printf("stagesection 1\n");
    }
    rt_write8(cpu, d, JO_HEALTH, 6);
    host_key_set_held(KEY_RIGHT, 1);
    host_key_set_held(KEY_WHIP, (stage_run.heads / 8) % 2 == 0);
    if (kt_jo_stage_at_head) {
        CpuState keep = *cpu;
        kt_jo_stage_at_head(cpu, stage_run.heads);
        keep.cycles = cpu->cycles;
        *cpu = keep;
    }
    stage_run.heads++;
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

// A traced enemy service: its line (while the stage under test runs, to the
// end of the pass that cleared it), with the record at DS:SI when SI names
// one, then the routine that serves it, to its own return.
void stage_traced(CpuState* cpu, int number) {
    if (stage_run.heads > 0 && rt_read8(cpu, stage_run.data, JO_STAGE) == stage_run.stage) {
        printf("stagesvc %d %d %u %u %u %u %u %u |", number, (int)pc98_frame_counter(), cpu->ax, cpu->bx, cpu->cx,
               cpu->dx, cpu->si, cpu->di);
        int slot = slot_at(cpu->ds, cpu->si);
        if (slot >= 0) print_object(cpu, stage_run.data, slot);
        printf("\n");
        fflush(stdout);
    }
    bool was_in = stage_run.in_traced;
    stage_run.in_traced = true;
    uint16_t routine = kt_jo_enemy_services[number].routine;
    const ModuleDescriptor* module = nullptr;
    uint16_t base = 0;
    TranslatedFn fn = rt_resolve(cpu, cpu->cs, routine, &module, &base);
    if (fn)
        rt_call(cpu, fn);
    else
        rt_untranslated(cpu, routine, "traced service");
    stage_run.in_traced = was_in;
}

// A driver call inside a traced service, as "stagegrp what code x y colour".
void stage_driver(CpuState* cpu, int what, unsigned code, unsigned x, unsigned y, unsigned colour) {
    if (stage_run.in_traced && !stage_run.in_status) {
        printf("stagegrp %d %u %u %u %u\n", what, code, x, y, colour);
        fflush(stdout);
    }
}

void story_main(CpuState* cpu) {
    bool start = cpu->bp != cpu->es;
    if (start) {
        stage_run.data = (uint16_t)(cpu->ds + JO_SEG_DATA);
        stage_run.jo_cs = cpu->ds, stage_run.dispatch = cpu->si;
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

void (*kt_jo_stage_at_head)(CpuState* cpu, int head);

void kt_jo_stage_story_service(CpuState* cpu) {
    rt_far_call_checked(cpu, stage_run.jo_cs, stage_run.dispatch, STORY_13_RETURN);
}

void KtJoStageRun::SetUp() {
    kt_jo_stage_at_head = nullptr;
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

namespace {

// The records of a line, as print_object shows them.
std::vector<KtJoStageObject> parse_objects(const char* p) {
    std::vector<KtJoStageObject> v;
    while (*p) {
        KtJoStageObject o;
        int k = 0;
        if (sscanf(p, " %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u%n", &o.slot, &o.type, &o.group, &o.mode, &o.frame, &o.x,
                   &o.y, &o.direction, &o.fall, &o.spawn_id, &o.strength, &o.ground, &o.half_height, &k) != 13)
            break;
        v.push_back(o);
        p += k;
    }
    return v;
}

}  // namespace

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
    kt_jo_stage_record(story, STORY_RECORD, STAGE_STORY_NAMES);
    kt_jo_stage_name(story, (uint16_t)(STAGE_STORY_NAMES + 14 * 3), file);
    char story_name[16];
    snprintf(story_name, sizeof story_name, "KTSTORY%d.COM", stage);
    put_game_file(story_name, story.file);
    stage_run = StageRun{stage, 0, 0, false, false, section_1_from_x, false, 0, 0, false, false};
    if (trace_driver) {
        kt_jo_answer(kt_jo_grp(0, 15), [](CpuState* cpu) {
            stage_driver(cpu, 15, cpu->bx & 0xFF, cpu->cx, cpu->dx, 0);
            cpu->cx = (uint16_t)(cpu->cx + 1 + (cpu->bx & 0xFF) % 3);
            kt_jo_retf(cpu);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [](CpuState* cpu) {
            stage_driver(cpu, 2, 0, 0, 0, 0);
            kt_jo_retf(cpu);
        });
        kt_jo_answer(kt_jo_grp(0, 26), [](CpuState* cpu) {
            stage_driver(cpu, 26, cpu->bx, cpu->cx, cpu->di, cpu->dx & 0xFF);
            kt_jo_retf(cpu);
        });
        kt_jo_answer(KT_JO_STORY_EVENT, [](CpuState* cpu) {
            stage_run.in_status = (cpu->ax & 0xFF) == 0;
            kt_jo_retf(cpu);
        });
    }
    kt_jo_answer(KT_JO_STORY_MAIN, story_main);
    kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
        if (!stage_run.placed) kt_jo_world_placed_at_driver(cpu);
        stage_run.placed = true;
        kt_jo_retf(cpu);
    });
    kt_jo_answer(KT_JO_STAGE_SERVICE_9, stage_service_9);
    if (traced_services.size() > (size_t)KT_JO_STAGE_TRACED) ADD_FAILURE() << "too many traced services";
    for (size_t k = 0; k < traced_services.size() && k < (size_t)KT_JO_STAGE_TRACED; k++) {
        int number = traced_services[k];
        if (number < 0 || number >= KT_JO_ENEMY_SERVICES || number == 9) {
            ADD_FAILURE() << "service " << number << " cannot be traced";
            continue;
        }
        uint16_t stub = (uint16_t)(KT_JO_STAGE_TRACE + k);
        kt_jo_put16(image, (uint32_t)(JO_ENEMY_SERVICE_TABLE + 2 * number), stub);
        kt_jo_answer(stub, [number](CpuState* cpu) { stage_traced(cpu, number); });
    }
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
        KtJoStageDriverCall dc;
        if (sscanf(line.c_str(), "stagegrp %d %u %u %u %u", &dc.what, &dc.code, &dc.x, &dc.y, &dc.colour) == 5) {
            dc.service = (int)r.services.size() - 1;
            r.driver.push_back(dc);
            continue;
        }
        if (line == "stagesection 1") {
            r.section_1_head = (int)r.heads.size() - 1;
            continue;
        }
        KtJoStageService sv;
        int n = 0;
        if (sscanf(line.c_str(), "stagesvc %d %d %u %u %u %u %u %u |%n", &sv.number, &sv.frame, &sv.ax, &sv.bx,
                   &sv.cx, &sv.dx, &sv.si, &sv.di, &n) == 8 && n) {
            std::vector<KtJoStageObject> at = parse_objects(line.c_str() + n);
            if (!at.empty()) sv.slot = at[0].slot, sv.record = at[0];
            sv.head = (int)r.heads.size() - 1;
            r.services.push_back(sv);
            continue;
        }
        KtJoStageHead h;
        unsigned a = 0, b = 0;
        bool head = sscanf(line.c_str(), "stagehead %d %u %u %u %u |%n", &h.frame, &h.camera_x, &h.camera_y, &a, &b,
                           &n) == 5 && n;
        bool nine = !head && sscanf(line.c_str(), "stage9 %d %u %u %u |%n", &h.frame, &h.camera_x, &h.camera_y, &a,
                                    &n) == 4 && n;
        if (!head && !nine) continue;
        if (head) h.player_x = a, h.player_y = b, h.depth = depth;
        h.cleared = nine && a;
        h.objects = parse_objects(line.c_str() + n);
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

void kt_jo_stage_expect_native(const KtJoStageRunResult& r, const char* file) {
    const std::string name = file;
    EXPECT_NE(r.child.err.find("open \"A:" + name + "\""), std::string::npos) << name << " not read";
    EXPECT_EQ(r.child.err.find(name + ": far call"), std::string::npos);
    EXPECT_EQ(r.child.err.find("would run in the interpreter"), std::string::npos);
}

const KtJoStageObject* kt_jo_stage_in_slot(const KtJoStageHead& h, int slot) {
    for (const KtJoStageObject& o : h.objects)
        if (o.slot == slot) return &o;
    return nullptr;
}

std::vector<const KtJoStageObject*> kt_jo_stage_of_type(const KtJoStageHead& h, unsigned type) {
    std::vector<const KtJoStageObject*> v;
    for (const KtJoStageObject& o : h.objects)
        if (o.type == type) v.push_back(&o);
    return v;
}

const KtJoStageObject* kt_jo_stage_first_of_type(const KtJoStageHead& h, unsigned type) {
    for (const KtJoStageObject& o : h.objects)
        if (o.type == type) return &o;
    return nullptr;
}

const KtJoStageHead* kt_jo_stage_head_before(const std::vector<KtJoStageHead>& heads, int f) {
    const KtJoStageHead* last = nullptr;
    for (const KtJoStageHead& h : heads)
        if (h.frame < f) last = &h;
    return last;
}

void kt_jo_stage_expect_reached(const std::vector<KtJoStageHead>& heads, const KtJoStageHead& at, unsigned x,
                                unsigned reach) {
    EXPECT_GE(at.camera_x + reach, x) << "frame " << at.frame;
    const KtJoStageHead* before = kt_jo_stage_head_before(heads, at.frame);
    ASSERT_NE(before, nullptr) << "no head before frame " << at.frame;
    EXPECT_LT(before->camera_x + reach, x) << "frame " << before->frame;
}

const KtJoStageHead* kt_jo_stage_expect_spawned_on_reach(const std::vector<KtJoStageHead>& heads,
                                                         const KtJoStageBirth& o, unsigned x, unsigned reach) {
    SCOPED_TRACE("born on frame " + std::to_string(o.frame));
    const KtJoStageHead* spawned = kt_jo_stage_head_before(heads, o.frame);
    EXPECT_NE(spawned, nullptr) << "no head before the birth";
    if (spawned) kt_jo_stage_expect_reached(heads, *spawned, x, reach);
    return spawned;
}

void kt_jo_stage_expect_closing_texts(const KtJoStageRunResult& r, unsigned x) {
    ASSERT_FALSE(r.heads.empty());
    ASSERT_FALSE(r.service9.empty());
    const KtJoStageHead& last = r.heads.back();
    kt_jo_stage_expect_reached(r.heads, last, x);
    EXPECT_GT(r.service9[0].frame, last.frame + 5) << "the text boxes' frames";
}

std::ostream& operator<<(std::ostream& os, const KtJoStageBoxPiece& p) {
    return os << "{" << p.what << " " << std::hex << p.code << std::dec << " at " << p.x << "," << p.y << "}";
}

std::vector<KtJoStageBoxPiece> kt_jo_stage_text_box(unsigned cx, unsigned di, unsigned bx, unsigned dx,
                                                    const KtBytes& text) {
    std::vector<KtJoStageBoxPiece> v;
    unsigned w = (uint8_t)(2 * (bx & 0xFF) + 2), h = (uint8_t)(2 * (bx >> 8) + 1);
    for (int k = 0; k < 2; k++) {
        unsigned y = di;
        for (unsigned r = 0; r < h; r++, y += 8) {
            unsigned first = r == 0 ? 0x3F : r + 1 == h ? 0x45 : 0x42, x = cx;
            for (unsigned c = 0; c < w; c++) {
                unsigned piece = first + (c == 0 ? 0 : c + 1 == w ? 2 : 1);
                v.push_back({15, piece, x, y, 0});
                x += 1 + piece % 3;
            }
        }
        v.push_back({2, 0, 0, 0, 0});
    }
    unsigned x = cx + 2, y = di + 4;
    for (size_t i = 0; i < text.size() && text[i]; i += 2, x += 4) v.push_back({26, text[i], x, y, dx >> 8});
    return v;
}

std::vector<KtJoStageBoxPiece> kt_jo_stage_driver_of(const KtJoStageRunResult& r, int service) {
    std::vector<KtJoStageBoxPiece> v;
    for (const KtJoStageDriverCall& d : r.driver)
        if (d.service == service) v.push_back({d.what, d.code, d.x, d.y, d.colour});
    return v;
}
