/*
 * Prepares an overlay image for the schedule walks: stage() fills its type table and the default
 * service answers, lists() adds a section's spawns, and ready() places the result. Edits to the
 * image after ready() reach memory only at the next place().
 */
#include "tests/translated/ja/enemy1/enemy1_schedule_rig.h"

#include <string.h>

#include "translated/modules/modules.h"

const ModuleDescriptor* kt_stage_module(const char* name) {
    static const ModuleDescriptor* const all[] = {
        &enemy1_module, &enemy2_module, &enemy3_module,    &enemy4_module,    &enemy5_module,
        &enemy6_module, &enemy7_module, &enemy8_module,    &enemy9_module,    &enemy10_module,
        &en_enemy4_module, &en_enemy9_module, &en_enemy10_module,
    };
    for (const ModuleDescriptor* m : all)
        if (strcmp(m->name, name) == 0) return m;
    // An unknown name fails the test but still yields a usable descriptor, so callers need no null
    // check.
    ADD_FAILURE() << name << " is no stage overlay";
    return &enemy1_module;
}

void KtEnemySchedule::SetUp() {
    KtEnemyTest::SetUp();
    stage("ENEMY1.COM", &enemy1_module);
}

void KtEnemySchedule::stage(const char* name, const ModuleDescriptor* module) {
    im = kt_enemy_image(name);
    if (module != real) {
        // Another overlay: its twin replaces the last one in the module list.
        kt_program_clear();
        // Without this, switching away and back before place() would match the old twin, already
        // cleared.
        twin = nullptr;
    }
    real = module;
    for (int t = 0; t < 10; t++) {
        KtEnemyType ty = kt_distinct_type();
        // The class equals the type number, so a spawned record shows which entry was read.
        ty.cls = (uint8_t)t;
        ty.off_screen = 0;
        kt_enemy_type(im, t, ty);
    }
    // Reads section at call time, so a test may set it after stage().
    host.enemy[17] = [this](CpuState* c) { rt_set_lo(&c->dx, section); };
    for (int n : {27, 31, 38, 44}) host.enemy[n] = kt_host_answer_dl(0);
}

uint16_t KtEnemySchedule::lists(int s, const std::vector<KtEnemySpawn>& marked,
                                const std::vector<KtEnemySpawn>& serial) {
    return kt_enemy_section(im, s, marked, serial);
}

void KtEnemySchedule::ready(uint16_t cam_x, uint16_t cam_y) {
    place();
    // Follows place(), whose save_regs() would overwrite the saved camera words.
    camera(cam_x, cam_y);
    kt_host_clear_records(cpu);
    host.calls.clear();
}

std::vector<int> KtEnemySchedule::used_slots() {
    std::vector<int> out;
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(s);
    return out;
}
