// What the runs of both builds' tenth stage overlays inside the main
// program share: the image's stage tables, types, schedule and texts, and
// the run's set-up with the story side (the story overlay makes the closing
// object through story service 16 and stores its hook, the story overlay's
// first trigger handler, in it; the hook's call is noted; the lines parsed).
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"

// The path's steps about the anchor.
inline int16_t kt_enemy10_path_dx(int k) { return (int16_t)(k % 8 - 4); }
inline int16_t kt_enemy10_path_dy(int k) { return (int16_t)(k / 8 - 2); }
// The stage's tables: the path's, the wave's bytes k, the wobble's words
// from `wobble`; a looped pattern of 100 steps at `long_pattern` (the
// pattern byte runs up to 99) for each type of `long_types`; the build's
// texts at their rows' offsets, each two bytes and 00h ("Aa" ... for the
// dialogue, "Kk" ... for the closings).
inline void kt_enemy10_stage_tables(KtEnemyImage& im, int16_t (*wobble)(int), uint16_t pictures,
                                    uint16_t long_pattern, const std::vector<int>& long_types,
                                    const Enemy10TextRow* dialogue, const Enemy10TextRow* closing) {
    for (int t : long_types) kt_enemy_word(im, (uint16_t)(pictures + 2 * t), long_pattern);
    for (int k = 0; k < 100; k++) {
        kt_enemy_word(im, (uint16_t)(long_pattern + 4 * k), 0x0000);
        kt_enemy_word(im, (uint16_t)(long_pattern + 4 * k + 2), 0x0000);
    }
    kt_enemy_word(im, (uint16_t)(long_pattern + 400), 0xFFFF);
    for (int k = 0; k < 16; k++) kt_enemy_word(im, (uint16_t)(ENEMY10_WOBBLE_TABLE + 2 * k), (uint16_t)wobble(k));
    for (int k = 0; k < 32; k++) {
        kt_enemy_word(im, (uint16_t)(ENEMY10_PATH_TABLE + 4 * k), (uint16_t)kt_enemy10_path_dx(k));
        kt_enemy_word(im, (uint16_t)(ENEMY10_PATH_TABLE + 4 * k + 2), (uint16_t)kt_enemy10_path_dy(k));
        im.image.file[ENEMY10_WAVE_TABLE + k] = (uint8_t)k;
    }
    for (int k = 0; k < ENEMY10_DIALOGUE_TEXTS; k++)
        kt_image_put(im.image, dialogue[k].si, {(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00});
    for (int k = 0; k < ENEMY10_CLOSING_TEXTS; k++)
        kt_image_put(im.image, closing[k].si, {(uint8_t)('K' + k), (uint8_t)('k' + k), 0x00});
}

// Once the camera brings x into the marked walk's window: an object of
// `type` at (x, the spawn y) with the hook in its words +68/+70, and the
// line "stagestory <head> <slot>" (-1: no record free). True when made.
inline bool kt_enemy10_story_closing(CpuState* cpu, int head, uint16_t x, uint8_t type) {
    if (rt_read16(cpu, kt_jo_story_data, JO_CAMERA) + 112 < x) return false;
    cpu->ax = 16;
    cpu->bx = type;  // BL the type, BH the direction
    cpu->cx = x;
    cpu->di = KT_JO_STAGE_SPAWN_Y;
    rt_set_lo(&cpu->dx, 0xFF);
    kt_jo_stage_story_service(cpu);
    printf("stagestory %d %d\n", head, cpu->di == 0xFFFF ? -1 : (cpu->di - JO_OBJECT_TABLE) / 128);
    if (cpu->di == 0xFFFF) return false;
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + ENEMY10_OBJ_CALLBACK_OFF), kt_jo_story_handler(0));
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->di + ENEMY10_OBJ_CALLBACK_SEG), cpu->cs);
    return true;
}
// In the hook: the line "stagehook <frame> <return offset>".
inline void kt_enemy10_hook_line(CpuState* cpu) {
    printf("stagehook %d %04x\n", (int)pc98_frame_counter(), rt_read16(cpu, cpu->ss, cpu->sp));
    fflush(stdout);
}

// The types of a synthetic tenth-stage image: strength 9, a box of 2 by 8,
// no animation set, kept however far they go, 0A6Ch (a lone RETF) for the
// three call-backs; `speed` both ways.
struct KtEnemy10Type {
    int type, group;
    uint8_t speed;
};
inline void kt_enemy10_stage_types(KtEnemyImage& im, const std::vector<KtEnemy10Type>& types) {
    for (const KtEnemy10Type& t : types) {
        KtEnemyType d{};
        d.strength = 9, d.half_width = 2, d.half_height = 8;
        d.group = (uint8_t)t.group, d.speed_x = t.speed, d.speed_y = t.speed, d.anim_set = 0xFF;
        d.off_screen = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t.type, d);
    }
}
// The same marked list in sections 0 and 1, no serial list.
inline void kt_enemy10_stage_schedule(KtEnemyImage& im, const std::vector<KtEnemySpawn>& marked) {
    for (int s = 0; s < 2; s++) kt_enemy_section(im, s, marked, {});
}

// A run of a tenth-stage image on stage 9: the story side makes the closing
// object of `closing_type` once the camera brings `closing_x` into view
// (kt_enemy10_story_closing, once), and the hook notes its call; with
// `hook_mode` >= 0 it also sets the object's (DS:SI) mode to it, handing it
// on.
class KtEnemy10StageRun : public KtJoStageRun {
  protected:
    void set_up_stage(KtImage image, const ModuleDescriptor* module, uint16_t closing_x, uint8_t closing_type,
                      int hook_mode, int32_t frames) {
        KtJoStageRun::SetUp();
        closing() = {closing_x, closing_type, false};
        kt_jo_stage_at_head = [](CpuState* cpu, int head) {
            Closing& c = closing();
            if (!c.made) c.made = kt_enemy10_story_closing(cpu, head, c.x, c.type);
        };
        kt_jo_answer(kt_jo_story_handler(0), [hook_mode](CpuState* cpu) {
            kt_enemy10_hook_line(cpu);
            if (hook_mode >= 0) rt_write8(cpu, cpu->ds, (uint16_t)(cpu->si + ENEMY_OBJ_MODE), (uint8_t)hook_mode);
            kt_jo_retf(cpu);
        });
        overlay = image;
        overlay_module = module;
        stage = 9;
        frame_limit = frames;
    }

  private:
    struct Closing {
        uint16_t x;
        uint8_t type;
        bool made;
    };
    static Closing& closing() {
        static Closing c;
        return c;
    }
};
// The lines of a run: the slot of the last "stagestory" (the one made),
// the first hook call's frame and return offset, the hook calls, and where
// the first hook line stands in the output.
struct KtEnemy10StoryLines {
    int made_slot = -1, hook_frame = -1, hooks = 0;
    unsigned hook_return = 0;
    size_t hook_line = std::string::npos;
};
inline KtEnemy10StoryLines kt_enemy10_story_lines(const std::string& out) {
    KtEnemy10StoryLines l;
    int head = -1;
    size_t made = out.rfind("stagestory ");
    if (made != std::string::npos) sscanf(out.c_str() + made, "stagestory %d %d", &head, &l.made_slot);
    l.hook_line = out.find("stagehook ");
    if (l.hook_line != std::string::npos) sscanf(out.c_str() + l.hook_line, "stagehook %d %x", &l.hook_frame, &l.hook_return);
    for (size_t at = l.hook_line; at != std::string::npos; at = out.find("stagehook ", at + 1)) l.hooks++;
    return l;
}
