// The fake main program: its dispatchers, data segment and calls into the
// overlays.
#include "tests/support/kt_host.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "runtime/core/insn.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/video.h"
#include "translated/programs/programs.h"

namespace {

KtHost* active = nullptr;

// Offsets of this fake's own code (nothing of the overlays reaches them but
// the dispatchers' near calls): one service routine per dispatcher and the
// return offsets of its calls.
enum : uint16_t {
    ENEMY_SERVICE = 0x4700,
    ENEMY_DISPATCH_RETURN = 0x45BA,
    STORY_SERVICE = 0x6500,
    STORY_DISPATCH_RETURN = 0x6406,
    OBJECT_LOOP_JUMP = 0x1138,
    RETURN_INIT = 0x1100,
    RETURN_TICK = 0x1110,
    RETURN_SPAWN = 0x1120,
    RETURN_OBJECT = 0x1130,
    RETURN_EXIT = 0x1140,
    RETURN_CONTACT = 0x1150,
};

void host_dispatch(CpuState* cpu, bool story) {
    KtHost& h = *active;
    KtHostCall call;
    call.story = story;
    call.number = cpu->ax;
    call.regs = kt_regs(*cpu);
    call.return_ip = rt_read16(cpu, cpu->ss, cpu->sp);
    call.return_cs = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2));
    h.calls.push_back(call);
    unsigned limit = story ? KT_HOST_STORY_SERVICES : KT_HOST_ENEMY_SERVICES;
    // The main program stops on a story number beyond its table.
    if (story && cpu->ax >= limit) rt_fatal("story service %u lies beyond the table", (unsigned)cpu->ax);
    if (cpu->ax >= limit && h.fatal_beyond_table) rt_fatal("enemy service %u lies beyond the table", (unsigned)cpu->ax);
    if (cpu->ax >= limit)
        ADD_FAILURE() << (story ? "story" : "enemy") << " service " << cpu->ax << " lies beyond the table";
    // PUSH BP; BP = table + 2n; AX doubled; CALL [CS:BP]; POP BP; RETF
    rt_push16(cpu, cpu->bp);
    cpu->bp = (uint16_t)((story ? KT_HOST_STORY_TABLE : KT_HOST_ENEMY_TABLE) + 2 * cpu->ax);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->ax);
    uint16_t ret = story ? STORY_DISPATCH_RETURN : ENEMY_DISPATCH_RETURN;
    rt_push16(cpu, ret);
    rt_call_indirect(cpu, rt_read16(cpu, cpu->cs, cpu->bp));
    if (rt_check_near_return(cpu, ret)) return;
    cpu->bp = rt_pop16(cpu);
    rt_retf(cpu, 0);
}

void mark_registers(CpuState* cpu, uint16_t n, uint32_t keep);

void host_service(CpuState* cpu, bool story) {
    uint16_t table = story ? KT_HOST_STORY_TABLE : KT_HOST_ENEMY_TABLE;
    unsigned n = (uint16_t)(cpu->bp - table) / 2u;
    unsigned limit = story ? KT_HOST_STORY_SERVICES : KT_HOST_ENEMY_SERVICES;
    if (n < limit) {
        KtHostService& s = story ? active->story[n] : active->enemy[n];
        if (s) s(cpu);
        if (!story && active->mark_unrelied)
            mark_registers(cpu, (uint16_t)n, kt_host_enemy_relied((uint16_t)n) | kt_host_enemy_results((uint16_t)n));
    }
    rt_ret(cpu, 0);
}

void kt_host_enemy_dispatch(CpuState* cpu) { host_dispatch(cpu, false); }
void kt_host_enemy_service(CpuState* cpu) { host_service(cpu, false); }
void kt_host_story_dispatch(CpuState* cpu) { host_dispatch(cpu, true); }
void kt_host_story_service(CpuState* cpu) { host_service(cpu, true); }

const ModuleEntry host_entries[] = {
    {0, KT_HOST_ENEMY_DISPATCH, kt_host_enemy_dispatch, 0, 0},
    {0, ENEMY_SERVICE, kt_host_enemy_service, 0, 0},
    {0, KT_HOST_STORY_DISPATCH, kt_host_story_dispatch, 0, 0},
    {0, STORY_SERVICE, kt_host_story_service, 0, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor host_module = {"JO.EXE", 0, 0, 0, host_entries};

// Registers of a call from the main program into a stage overlay.
void overlay_call_regs(CpuState* cpu) {
    KtHost& h = *active;
    cpu->ax = cpu->es = h.load;
    cpu->di = KT_HOST_ENEMY_DISPATCH;
    cpu->bx = KT_HOST_OBJECT_TABLE;
    cpu->cx = kt_host_word(cpu, KT_HOST_CAMERA_X);
    cpu->dx = kt_host_word(cpu, KT_HOST_CAMERA_Y);
    cpu->ds = h.data;
}

// Runs a call into the overlay with the host's own registers put back after it.
template <typename F>
void with_host_regs(CpuState* cpu, F body) {
    KtRegs saved = kt_regs(*cpu);
    cpu->cs = active->load;
    cpu->ss = active->stack_seg;
    cpu->sp = active->stack_top;
    cpu->module = &host_module;
    cpu->load_seg = active->load;
    body();
    active->after = kt_regs(*cpu);
    memcpy(&cpu->ax, saved.w, sizeof saved.w);
}

}  // namespace

KtHost& kt_host() { return *active; }

void kt_host_install(CpuState* cpu, KtHost* host, uint16_t load) {
    active = host;
    host->load = load;
    host->data = (uint16_t)(load + KT_HOST_DATA_REL);
    host->overlay = (uint16_t)(load + KT_HOST_ENEMY_AREA_REL);
    host->stack_seg = host->data;
    host->calls.clear();
    for (unsigned n = 0; n < KT_HOST_ENEMY_SERVICES; n++)
        rt_write16(cpu, load, (uint16_t)(KT_HOST_ENEMY_TABLE + 2 * n), ENEMY_SERVICE);
    for (unsigned n = 0; n < KT_HOST_STORY_SERVICES; n++)
        rt_write16(cpu, load, (uint16_t)(KT_HOST_STORY_TABLE + 2 * n), STORY_SERVICE);
    rt_module_remove(load);
    rt_module_add(&host_module, load, KT_HOST_ENEMY_AREA_REL);
    kt_host_set_camera(cpu, 0, 0);
    kt_host_set_player(cpu, 0, 0);
    kt_host_set_word(cpu, KT_HOST_PLAYER_VSPEED, 0x8000);
    for (uint16_t o = KT_HOST_LIST_0; o < KT_HOST_LISTS_END; o++) kt_host_set_byte(cpu, o, 0);
    kt_host_clear_records(cpu);
}

void kt_host_uninstall(CpuState* cpu) {
    (void)cpu;
    if (active) rt_module_remove(active->load);
    active = nullptr;
}

void kt_host_put_overlay(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real) {
    KtHost& h = *active;
    EXPECT_LE(image.file.size(), (size_t)KT_HOST_ENEMY_AREA_BYTES) << "overlay larger than its area";
    kt_poke_bytes(*cpu, kt_lin(h.overlay, image.load_offset), image.file);
    h.overlay_module = real ? kt_program_twin(real, image) : nullptr;
}

std::vector<KtHostCall> kt_host_calls_of(uint16_t number, bool story) {
    std::vector<KtHostCall> out;
    for (const KtHostCall& c : active->calls)
        if (c.story == story && c.number == number) out.push_back(c);
    return out;
}

std::vector<uint16_t> kt_host_numbers(bool story) {
    std::vector<uint16_t> out;
    for (const KtHostCall& c : active->calls)
        if (c.story == story) out.push_back(c.number);
    return out;
}

KtHostService kt_host_answer_dl(uint8_t dl) {
    return [dl](CpuState* cpu) { rt_set_lo(&cpu->dx, dl); };
}

void kt_host_keep_spawns(KtHostSpawnBook* book) {
    auto seen = [](const std::vector<uint16_t>& v, uint16_t n) {
        for (uint16_t x : v)
            if (x == n) return true;
        return false;
    };
    KtHost& h = *active;
    h.enemy[26] = [book](CpuState* cpu) { book->serial.push_back(cpu->dx); };
    h.enemy[30] = [book](CpuState* cpu) { book->marked.push_back(cpu->dx); };
    h.enemy[27] = [book, seen](CpuState* cpu) { rt_set_lo(&cpu->dx, seen(book->serial, cpu->dx) ? 1 : 0); };
    h.enemy[31] = [book, seen](CpuState* cpu) { rt_set_lo(&cpu->dx, seen(book->marked, cpu->dx) ? 1 : 0); };
}

// ---------------------------------------------------------------------------
// Data segment.

uint8_t kt_host_byte(CpuState* cpu, uint16_t off) { return kt_peek8(*cpu, kt_lin(active->data, off)); }
uint16_t kt_host_word(CpuState* cpu, uint16_t off) { return kt_peek16(*cpu, kt_lin(active->data, off)); }
void kt_host_set_byte(CpuState* cpu, uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(active->data, off), v); }
void kt_host_set_word(CpuState* cpu, uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(active->data, off), v); }

void kt_host_set_camera(CpuState* cpu, uint16_t x, uint16_t y) {
    kt_host_set_word(cpu, KT_HOST_CAMERA_X, x);
    kt_host_set_word(cpu, KT_HOST_CAMERA_Y, y);
}
void kt_host_set_player(CpuState* cpu, uint16_t x, uint16_t y) {
    kt_host_set_word(cpu, KT_HOST_PLAYER_X, x);
    kt_host_set_word(cpu, KT_HOST_PLAYER_Y, y);
}

uint8_t kt_host_rec8(CpuState* cpu, int slot, int field) {
    return kt_host_byte(cpu, (uint16_t)(kt_host_record(slot) + field));
}
uint16_t kt_host_rec16(CpuState* cpu, int slot, int field) {
    return kt_host_word(cpu, (uint16_t)(kt_host_record(slot) + field));
}
void kt_host_set_rec8(CpuState* cpu, int slot, int field, uint8_t v) {
    kt_host_set_byte(cpu, (uint16_t)(kt_host_record(slot) + field), v);
}
void kt_host_set_rec16(CpuState* cpu, int slot, int field, uint16_t v) {
    kt_host_set_word(cpu, (uint16_t)(kt_host_record(slot) + field), v);
}
void kt_host_clear_records(CpuState* cpu) {
    for (int i = 0; i < KT_HOST_RECORDS * KT_HOST_RECORD_BYTES; i++)
        kt_host_set_byte(cpu, (uint16_t)(KT_HOST_OBJECT_TABLE + i), 0);
}

// ---------------------------------------------------------------------------
// Calls into the stage overlay.

void kt_host_far_call(CpuState* cpu, uint16_t seg, uint16_t off, TranslatedFn fn, uint16_t return_ip) {
    uint16_t cs = cpu->cs;
    if (!fn) {
        rt_far_call_checked(cpu, seg, off, return_ip);
        return;
    }
    const ModuleDescriptor* module = cpu->module;
    uint16_t load_seg = cpu->load_seg;
    rt_push16(cpu, cs);
    rt_push16(cpu, return_ip);
    cpu->cs = seg;
    cpu->module = active->overlay_module;
    cpu->load_seg = seg;
    rt_call(cpu, fn);
    cpu->module = module;
    cpu->load_seg = load_seg;
    rt_check_far_return(cpu, cs, return_ip);
    cpu->cs = cs;
}

uint16_t kt_host_header(CpuState* cpu, uint16_t off) { return kt_peek16(*cpu, kt_lin(active->overlay, off)); }

void kt_host_enemy_init(CpuState* cpu, TranslatedFn fn) {
    for (uint16_t o = KT_HOST_LIST_0; o < KT_HOST_LISTS_END; o++) kt_host_set_byte(cpu, o, 0);
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->si = KT_HOST_OBJECT_TABLE;
        kt_host_far_call(cpu, active->overlay, kt_host_header(cpu, 4), fn, RETURN_INIT);
    });
}

void kt_host_enemy_tick(CpuState* cpu, TranslatedFn fn) {
    if (kt_host_byte(cpu, KT_HOST_GAME_OVER) == 1) return;
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->si = KT_HOST_OBJECT_TABLE;
        kt_host_far_call(cpu, active->overlay, kt_host_header(cpu, 8), fn, RETURN_TICK);
    });
}

uint16_t kt_host_enemy_spawn(CpuState* cpu, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx,
                             TranslatedFn fn) {
    uint16_t di = 0xFFFF;
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->ax = ax;
        cpu->cx = cx;
        cpu->dx = dx;
        cpu->si = active->load;
        kt_host_far_call(cpu, active->overlay, kt_host_header(cpu, 6), fn, RETURN_SPAWN);
        di = cpu->di;
    });
    if (di != 0xFFFF) {
        kt_host_set_byte(cpu, (uint16_t)(di + 10), rt_hi(bx));
        kt_host_set_byte(cpu, (uint16_t)(di + 15), rt_lo(bx));
    }
    return di;
}

void kt_host_object_routines(CpuState* cpu, TranslatedFn fn) {
    for (int slot = 0; slot < KT_HOST_RECORDS; slot++) {
        with_host_regs(cpu, [&] { rt_poll(cpu, OBJECT_LOOP_JUMP); });
        if (kt_host_rec8(cpu, slot, 2) != 1) continue;
        if (kt_host_rec8(cpu, slot, 14) >= 28 && kt_host_byte(cpu, KT_HOST_HOLD_HIGH_TYPES) != 0 &&
            (kt_host_word(cpu, KT_HOST_FRAME_WORD) & 3) != 0)
            continue;
        if (kt_host_rec8(cpu, slot, 22) == 0xFF && kt_host_rec8(cpu, slot, 25) != 1 &&
            kt_host_rec8(cpu, slot, 0) != 1 && kt_host_byte(cpu, KT_HOST_GAME_OVER) != 1)
            continue;
        kt_host_object_routine(cpu, slot, fn);
    }
}

void kt_host_object_routine(CpuState* cpu, int slot, TranslatedFn fn) {
    kt_host_set_rec16(cpu, slot, 32, (uint16_t)(kt_host_rec16(cpu, slot, 32) + 1));
    uint16_t routine = 0;
    if (!fn) {
        uint16_t group_table =
            kt_peek16(*cpu, kt_lin(active->overlay, (uint16_t)(kt_host_header(cpu, 2) + 2 * kt_host_rec8(cpu, slot, 16))));
        routine = kt_peek16(*cpu, kt_lin(active->overlay, (uint16_t)(group_table + 2 * kt_host_rec8(cpu, slot, 17))));
    }
    kt_host_object_call(cpu, slot, fn, active->overlay, routine);
    kt_host_set_rec16(cpu, slot, 42, (uint16_t)(kt_host_rec16(cpu, slot, 42) + kt_host_rec16(cpu, slot, 34)));
    kt_host_set_rec16(cpu, slot, 46, (uint16_t)(kt_host_rec16(cpu, slot, 46) + kt_host_rec16(cpu, slot, 36)));
    kt_host_set_rec16(cpu, slot, 34, 0);
    kt_host_set_rec16(cpu, slot, 36, 0);
}

void kt_host_object_call(CpuState* cpu, int slot, TranslatedFn fn, uint16_t seg, uint16_t off) {
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->si = kt_host_record(slot);
        kt_host_far_call(cpu, fn ? active->overlay : seg, off, fn, RETURN_OBJECT);
    });
}

void kt_host_exit_handler(CpuState* cpu, int slot, TranslatedFn fn) {
    uint16_t id = kt_host_rec16(cpu, slot, 62);
    if (id >= 0x8000) kt_host_set_byte(cpu, (uint16_t)(KT_HOST_LIST_0 + (uint16_t)(id - 0x8000)), 0xFF);
    kt_host_set_rec8(cpu, slot, 23, 0);
    kt_host_set_rec8(cpu, slot, 3, 0);
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->si = kt_host_record(slot);
        kt_host_far_call(cpu, kt_host_rec16(cpu, slot, 54), kt_host_rec16(cpu, slot, 56), fn, RETURN_EXIT);
    });
}

bool kt_host_contact(CpuState* cpu, int slot) {
    int x = (int16_t)kt_host_rec16(cpu, slot, 42), y = (int16_t)kt_host_rec16(cpu, slot, 46);
    int dx = (int16_t)kt_host_rec16(cpu, slot, 34), dy = (int16_t)kt_host_rec16(cpu, slot, 36);
    int hw = (int16_t)kt_host_rec16(cpu, slot, 38), hh = (int16_t)kt_host_rec16(cpu, slot, 40);
    int px = (int16_t)kt_host_word(cpu, KT_HOST_PLAYER_X), py = (int16_t)kt_host_word(cpu, KT_HOST_PLAYER_Y);
    int reach = kt_host_byte(cpu, KT_HOST_PLAYER_LOW) == 1 ? 20 : 34;
    return x + dx - hw <= px + 2 && x + dx + hw >= px - 2 && y + dy - hh + 2 <= py && y + dy + 4 >= py - reach;
}

bool kt_host_tick_handler(CpuState* cpu, int slot, TranslatedFn fn) {
    if (kt_host_rec8(cpu, slot, 0) != 1 || kt_host_rec8(cpu, slot, 9) != 1 || !kt_host_contact(cpu, slot))
        return false;
    with_host_regs(cpu, [&] {
        overlay_call_regs(cpu);
        cpu->si = kt_host_record(slot);
        kt_host_far_call(cpu, kt_host_rec16(cpu, slot, 58), kt_host_rec16(cpu, slot, 60), fn, RETURN_CONTACT);
    });
    return true;
}

// ---------------------------------------------------------------------------
// Story services of the visual-scene overlay.

uint8_t kt_host_mag_byte(int plane, int line, int column) {
    return (uint8_t)(0x11 * (plane + 1) ^ (line * 3) ^ (column * 29));
}
uint8_t kt_host_mag_palette(int i) { return (uint8_t)((i * 5 + 1) & 0x0F); }

namespace {

// The string at seg:off up to its 00h (at most 255 bytes).
std::string guest_string(CpuState* cpu, uint16_t seg, uint16_t off) {
    std::string s;
    for (int i = 0; i < 255; i++) {
        uint8_t c = rt_read8(cpu, seg, (uint16_t)(off + i));
        if (!c) break;
        s += (char)c;
    }
    return s;
}

// The rectangle of the MAG header at DS:DX: the first 00h byte from there
// (DS raised by 1000h each time the offset wraps), x1, y1, x2, y2 at +4 ... +10.
struct MagRect {
    uint16_t column, top, width, lines;
};
MagRect mag_rect(CpuState* cpu) {
    uint16_t seg = cpu->ds, off = cpu->dx;
    for (uint32_t n = 0; rt_read8(cpu, seg, off) != 0 && n < 0x100000; n++)
        if (++off == 0) seg = (uint16_t)(seg + 0x1000);
    auto word = [&](int at) { return rt_read16(cpu, seg, (uint16_t)(off + at)); };
    MagRect r;
    r.column = (uint16_t)(word(4) >> 3);
    r.top = word(6);
    r.width = (uint16_t)((word(8) >> 3) - r.column + 1);
    r.lines = (uint16_t)(word(10) - r.top + 1);
    return r;
}

void story_draw_mag(CpuState* cpu) {
    MagRect r = mag_rect(cpu);
    uint8_t* page = video_vram.vram_bytes + (size_t)video_vram.access_page * VIDEO_PAGE_BYTES;
    for (int y = r.top; y < r.top + r.lines && y < 400; y++)
        for (int c = r.column; c < r.column + r.width && c < 80; c++)
            for (int p = 0; p < 4; p++) page[p * VIDEO_PLANE_BYTES + y * 80 + c] = kt_host_mag_byte(p, y, c);
    for (int i = 0; i < 48; i++) rt_write8(cpu, cpu->es, (uint16_t)(cpu->di + i), kt_host_mag_palette(i));
    cpu->ax = r.column;
    cpu->bx = r.top;
    cpu->cx = r.width;
    cpu->dx = r.lines;
    rt_clc(cpu);
}

void story_read_file(CpuState* cpu, KtHostStory* story) {
    std::string name = guest_string(cpu, cpu->ds, cpu->dx);
    story->files.push_back(name);
    FILE* f = fopen((story->folder + "/" + name).c_str(), "rb");
    if (!f) {
        cpu->ax = cpu->dx = 0;
        rt_stc(cpu);
        return;
    }
    std::vector<uint8_t> bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back((uint8_t)c);
    fclose(f);
    if (cpu->cx != 0xFFFF && bytes.size() > cpu->cx) bytes.resize(cpu->cx);
    uint32_t to = kt_lin(cpu->es, cpu->bx);
    for (size_t i = 0; i < bytes.size() && to + i < RT_MEM_SIZE; i++) cpu->mem[to + i] = bytes[i];
    cpu->dx = (uint16_t)(bytes.size() / 0x8000);
    cpu->ax = (uint16_t)(bytes.size() % 0x8000);
    rt_clc(cpu);
}

template <typename T>
const T* next_answer(const std::vector<T>& answers, size_t* at) {
    if (answers.empty()) return nullptr;
    const T* a = &answers[*at < answers.size() ? *at : answers.size() - 1];
    (*at)++;
    return a;
}

}  // namespace

void kt_host_story_services(KtHostStory* story) {
    KtHost& h = kt_host();
    for (uint16_t n : {17, 18, 21})
        h.story[n] = [story, n](CpuState* cpu) { story->texts.push_back({n, guest_string(cpu, cpu->ds, cpu->dx)}); };
    h.story[58] = story_draw_mag;
    h.story[59] = [story](CpuState* cpu) { story_read_file(cpu, story); };
    h.story[60] = [story](CpuState* cpu) {
        const uint16_t* a = next_answer(story->skip_dx, &story->skip_at);
        cpu->dx = a ? *a : 0;
    };
    h.story[72] = [story](CpuState* cpu) {
        const KtHostStory::Pcm* a = next_answer(story->pcm, &story->pcm_at);
        rt_set_lo(&cpu->cx, a ? a->cl : 0);
        if (a && a->cf)
            rt_stc(cpu);
        else
            rt_clc(cpu);
    };
}

void kt_host_story_real_decoder(CpuState* cpu, const KtImage& decoder) {
    KtHost& h = kt_host();
    uint16_t area = (uint16_t)(h.load + KT_HOST_DRIVER_AREA_REL);
    EXPECT_LE(decoder.file.size(), (size_t)KT_HOST_DRIVER_AREA_BYTES) << "decoder larger than its area";
    kt_poke_bytes(*cpu, kt_lin(area, decoder.load_offset), decoder.file);
    kt_program_twin(&magload_module, decoder);
    h.story[58] = [area](CpuState* cpu) {
        cpu->ax = 0x0F00;
        kt_host_far_call(cpu, area, 0x0000, nullptr, 0x1160);
    };
}

bool kt_host_run_vorada_scene(CpuState* cpu, int scene, uint16_t free_seg, uint16_t free_off, uint16_t map_seg,
                              TranslatedFn fn) {
    KtHost& h = kt_host();
    KtRegs saved = kt_regs(*cpu);
    cpu->cs = h.load;
    cpu->ss = h.stack_seg;
    cpu->sp = h.stack_top;
    cpu->module = &host_module;
    cpu->load_seg = h.load;
    rt_push16(cpu, (uint16_t)scene);
    uint16_t sp = cpu->sp;
    cpu->es = free_seg;
    cpu->di = free_off;
    cpu->si = (uint16_t)(2 * scene);
    cpu->ds = h.overlay;
    cpu->bx = map_seg;
    uint16_t entry = rt_read16(cpu, cpu->ds, cpu->si);
    cpu->si = KT_HOST_STORY_DISPATCH;
    cpu->ax = cpu->ds = h.load;
    kt_host_far_call(cpu, h.overlay, entry, fn, 0x1170);
    h.after = kt_regs(*cpu);
    bool ok = cpu->ss == h.stack_seg && cpu->sp == sp && rt_read16(cpu, cpu->ss, cpu->sp) == scene;
    cpu->sp = (uint16_t)(cpu->sp + 2);
    memcpy(&cpu->ax, saved.w, sizeof saved.w);
    return ok;
}

// ---------------------------------------------------------------------------
// Story overlays.

namespace {

KtStoryHost* story_active = nullptr;

// Return offsets of the fake main program's calls into the story overlay and
// the polling point of its trigger walk.
enum : uint16_t {
    STORY_RETURN_LOAD = 0x1190,
    STORY_RETURN_TRIGGER = 0x11A0,
    STORY_RETURN_MAIN = 0x11B0,
    STORY_RETURN_EVENT = 0x11C0,
    STORY_RETURN_CLEAR = 0x11D0,
    STORY_RETURN_FINISH = 0x11E0,
    STORY_WALK_JUMP = 0x11F0,
    STORY_RETURN_HOOK = 0x1200,
};

// The reliance table (see the docs beside the story services): the
// registers the story library and the translated story overlays read after
// a service or pass on to a later service without reloading them.
struct Reliance {
    uint16_t number;
    uint32_t relied, results;
};
const Reliance reliance[] = {
    {1, 0, KT_REG_CX | KT_REG_DX},
    {2, 0, KT_REG_CX | KT_REG_DX},
    {3, KT_REG_BL, KT_REG_CX},        // STORY7's ring adds 0Bh to the BL it passed
    {7, KT_REG_DX, 0},                // STORY8's start passes 2's DX on to 18
    {9, 0, KT_REG_CX | KT_REG_DX},
    {10, KT_REG_DS, 0},               // STORY6's and STORY7's per-frame flip their flag through DS
    {12, 0, KT_REG_DX},
    {14, KT_REG_DS | KT_REG_DX, 0},   // the intro's 24 and the closing's 18 go on with them
    // 075Eh passes its DL to 22; STORY7's closing spawns five times with one
    // BX and DL, STORY5's 0ECDh a second time with the same CX; STORY8's ten
    // spawns go on from what the call before left.
    {16, KT_REG_BX | KT_REG_CX | KT_REG_DL, KT_REG_ES | KT_REG_DI},
    {21, KT_REG_DS | KT_REG_DX, 0},   // the closing's 18 gets them through a push
    // STORY2's scripted sequence passes its CX to 45; STORY5's animation
    // step reads its table through the SI it had before 22.
    {22, KT_REG_CX | KT_REG_SI, 0},
    {24, KT_REG_DS | KT_REG_DX, 0},   // the intro's 17 and 57, the start's 17
    {29, KT_REG_DS, 0},               // STORY6's closing passes its DS on to three 14s
    {35, KT_REG_CX | KT_REG_DL, 0},   // STORY2's timed cycle passes both to 22
    // The pattern cycle's next 37; CX: STORY3's and STORY4's loop counts and
    // STORY9's four-pattern LOOP.
    {37, KT_REG_DS | KT_REG_CX, 0},
    {38, KT_REG_CX, KT_REG_DL},       // the walk compares the returned CX
    {44, KT_REG_DS, KT_REG_DL},       // the pattern cycle's 37
    {45, 0, KT_REG_DX},               // 08ACh passes its DL to 22
    {46, KT_REG_BX, 0},               // STORY2's fifteen passes keep BL for the next 62 and 46
    // STORY5's and STORY6's loops step the BL they passed; STORY6's effect
    // reads its flag through the DS it had before.
    {54, KT_REG_BL | KT_REG_DS, 0},
    {61, KT_REG_BX | KT_REG_DI, 0},   // the ring's twelve sprites with one BX; STORY8's table walk in DI
    // STORY2 adds to the CX it leaves and keeps BL; STORY10's particle
    // records count in CX (LOOP) and point DI at the record across 63 and
    // 62, and its particle pass keeps BH for 61.
    {62, KT_REG_CX | KT_REG_BX | KT_REG_DI, KT_REG_DL},
    {63, KT_REG_CX | KT_REG_DI, KT_REG_DX},
    {67, 0, KT_REG_DX},
    // STORY10's cell pattern: x, row and cell pointer go on across each
    // call, the cells read through DS.
    {70, KT_REG_CX | KT_REG_DX | KT_REG_SI | KT_REG_DS, 0},
    {71, 0, KT_REG_DX},
};

const Reliance* reliance_of(uint16_t n) {
    for (const Reliance& r : reliance)
        if (r.number == n) return &r;
    return nullptr;
}

// Every register word that neither the table nor the results name gets a
// value that no overlay could have left there.
void mark_unrelied(CpuState* cpu, uint16_t n) {
    mark_registers(cpu, n, kt_host_story_relied(n) | kt_host_story_results(n));
}

void mark_registers(CpuState* cpu, uint16_t n, uint32_t keep) {
    uint16_t* w = &cpu->ax;
    for (int r : {0, 1, 2, 3, 4, 5, 9, 10}) {
        uint32_t bit = 1u << r;
        uint16_t mark = (uint16_t)(0x5A00 | r << 4 | (n & 0x0F));
        if (keep & bit) continue;
        if (r == 3 && (keep & KT_REG_DL)) {
            rt_set_hi(&cpu->dx, (uint8_t)(mark >> 8));
            continue;
        }
        if (r == 1 && (keep & KT_REG_BL)) {
            rt_set_hi(&cpu->bx, (uint8_t)(mark >> 8));
            continue;
        }
        w[r] = mark;
    }
    if (!(keep & KT_REG_FLAGS)) cpu->flags = (uint16_t)(cpu->flags ^ (RT_CF | RT_ZF | RT_SF | RT_OF | RT_PF | RT_AF));
}

template <typename T>
const T* story_next(const std::vector<T>& answers, size_t* at) {
    if (answers.empty()) return nullptr;
    const T* a = &answers[*at < answers.size() ? *at : answers.size() - 1];
    (*at)++;
    return a;
}

void story_spawn(CpuState* cpu, KtStoryHost& s) {
    KtHost& h = *active;
    bool full = false;
    if (!s.table_full.empty()) {
        full = s.table_full[s.at_16 < s.table_full.size() ? s.at_16 : s.table_full.size() - 1];
        s.at_16++;
    }
    cpu->es = h.data;
    cpu->di = 0xFFFF;
    if (full) return;
    for (int slot = 0; slot < KT_HOST_RECORDS; slot++) {
        if (kt_host_rec8(cpu, slot, 2) != 0) continue;
        kt_host_set_rec8(cpu, slot, 2, 1);
        kt_host_set_rec8(cpu, slot, 0x0A, rt_hi(cpu->bx));
        kt_host_set_rec8(cpu, slot, 0x0F, rt_lo(cpu->dx));
        cpu->di = kt_host_record(slot);
        return;
    }
}

void story_default(CpuState* cpu, KtStoryHost& s, uint16_t n) {
    switch (n) {
    case 1: case 2: case 9:
        if (const KtStoryHost::Pair* p = story_next(s.positions, &s.at_positions)) {
            cpu->cx = p->cx;
            cpu->dx = p->dx;
        }
        break;
    case 3: cpu->cx = s.cx_3; break;
    case 12: case 45: case 67: case 71:
        if (const uint16_t* d = story_next(s.dx_answers, &s.at_dx)) cpu->dx = *d;
        break;
    case 16: story_spawn(cpu, s); break;
    case 38: rt_set_lo(&cpu->dx, s.list_index); break;
    case 39: s.list_index = rt_lo(cpu->dx); break;
    case 44: {
        const uint8_t* d = story_next(s.dl_44, &s.at_44);
        rt_set_lo(&cpu->dx, d ? *d : 0);
        break;
    }
    case 48: kt_host_story_frame(cpu, s.walk_service == 48); break;
    case 64:
        for (int i = 0; i < s.text_frames; i++) kt_host_story_frame(cpu, s.walk_service == 64);
        break;
    default: break;
    }
}

void story_service(CpuState* cpu, uint16_t n) {
    KtStoryHost& s = *story_active;
    KtStoryCall c{};
    c.number = n;
    c.in = active->calls.back().regs;
    c.frame = s.frames;
    c.depth = s.depth;
    c.native_depth = rt_call_depth;
    size_t index = s.calls.size();
    s.calls.push_back(c);
    s.events.push_back({"service " + std::to_string(n), c.in, cpu->cycles});
    s.depth++;
    if (s.script[n])
        s.script[n](cpu);
    else
        story_default(cpu, s, n);
    s.depth--;
    if (s.mark_unrelied) mark_unrelied(cpu, n);
    s.calls[index].out = kt_regs(*cpu);
}

std::string story_what(const char* kind, uint16_t off) {
    char b[32];
    snprintf(b, sizeof b, "%s %04X", kind, off);
    return b;
}

// A far call of the main program into the story overlay: its registers set
// by `regs`, every register put back afterwards. At the top level the call
// runs on the host's stack; inside a service (a frame run by a service) it
// goes on below the current stack.
template <typename F>
void story_call(CpuState* cpu, const std::string& what, uint16_t off, uint16_t return_ip, F regs) {
    KtHost& h = *active;
    KtStoryHost& s = *story_active;
    KtRegs saved = kt_regs(*cpu);
    const ModuleDescriptor* module = cpu->module;
    uint16_t load_seg = cpu->load_seg;
    cpu->cs = h.load;
    if (s.depth == 0) {
        cpu->ss = h.stack_seg;
        cpu->sp = h.stack_top;
    }
    cpu->module = &host_module;
    cpu->load_seg = h.load;
    regs();
    s.events.push_back({what, kt_regs(*cpu), cpu->cycles});
    kt_host_far_call(cpu, s.area, off, nullptr, return_ip);
    h.after = kt_regs(*cpu);
    memcpy(&cpu->ax, saved.w, sizeof saved.w);
    cpu->module = module;
    cpu->load_seg = load_seg;
}

// DS:SI = the story dispatcher, ES = the story segment, CX/DX = the camera.
void story_regs(CpuState* cpu) {
    KtHost& h = *active;
    cpu->ax = cpu->ds = h.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    cpu->es = story_active->area;
    cpu->cx = kt_host_word(cpu, KT_HOST_CAMERA_X);
    cpu->dx = kt_host_word(cpu, KT_HOST_CAMERA_Y);
}

}  // namespace

void kt_host_story_install(CpuState* cpu, KtStoryHost* story) {
    (void)cpu;
    KtHost& h = *active;
    story_active = story;
    story->area = (uint16_t)(h.load + KT_HOST_STORY_AREA_REL);
    for (uint16_t n = 0; n < KT_HOST_STORY_SERVICES; n++) h.story[n] = [n](CpuState* c) { story_service(c, n); };
}

void kt_host_put_story(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real) {
    KtHost& h = *active;
    EXPECT_LE(image.file.size(), (size_t)KT_HOST_STORY_AREA_BYTES) << "story overlay larger than its area";
    kt_poke_bytes(*cpu, kt_lin(story_active->area, image.load_offset), image.file);
    if (real) h.overlay_module = kt_program_twin(real, image);
}

uint16_t kt_host_story_word(CpuState* cpu, uint16_t off) { return kt_peek16(*cpu, kt_lin(story_active->area, off)); }

void kt_host_story_load(CpuState* cpu, const KtImage& image) {
    kt_poke_bytes(*cpu, kt_lin(story_active->area, image.load_offset), image.file);
    story_call(cpu, story_what("load", kt_host_story_word(cpu, 0)), kt_host_story_word(cpu, 0), STORY_RETURN_LOAD, [&] {
        story_regs(cpu);
        // BX, CX, DX, BP, DI as the file's loading leaves them.
        cpu->bx = 0x0005;
        cpu->cx = KT_HOST_STORY_AREA_BYTES;
        cpu->dx = KT_HOST_STORY_NAME;
        cpu->bp = 0x2A00;
        cpu->di = 0x0000;
    });
    story_active->events.push_back({"driver 18", kt_regs(*cpu), cpu->cycles});
    story_active->events.push_back({"driver 8", kt_regs(*cpu), cpu->cycles});
}

void kt_host_story_tick(CpuState* cpu) {
    KtStoryHost& s = *story_active;
    uint16_t x = (uint16_t)(kt_host_word(cpu, KT_HOST_PLAYER_X) >> 2);
    uint16_t y = (uint16_t)(kt_host_word(cpu, KT_HOST_PLAYER_Y) >> 4);
    uint16_t list = kt_host_story_word(cpu, (uint16_t)(8 + 2 * kt_host_byte(cpu, KT_HOST_TRIGGER_LIST)));
    for (uint16_t rec = list;; rec = (uint16_t)(rec + 10)) {
        {
            KtRegs saved = kt_regs(*cpu);
            const ModuleDescriptor* module = cpu->module;
            cpu->cs = active->load;
            cpu->module = &host_module;
            rt_poll(cpu, STORY_WALK_JUMP);
            memcpy(&cpu->ax, saved.w, sizeof saved.w);
            cpu->module = module;
        }
        uint16_t rx = kt_host_story_word(cpu, rec);
        if (rx == 0xFFFF) break;
        uint16_t ry = kt_host_story_word(cpu, (uint16_t)(rec + 2));
        uint16_t rw = kt_host_story_word(cpu, (uint16_t)(rec + 4));
        uint16_t rh = kt_host_story_word(cpu, (uint16_t)(rec + 6));
        // 16-bit sums: a box whose sum wraps holds no position.
        if (rx <= x && x <= (uint16_t)(rx + rw) && ry <= y && y <= (uint16_t)(ry + rh)) {
            uint16_t handler = kt_host_story_word(cpu, (uint16_t)(rec + 8));
            story_call(cpu, story_what("trigger", handler), handler, STORY_RETURN_TRIGGER, [&] {
                story_regs(cpu);
                cpu->bp = rec;
            });
        }
    }
    uint16_t main = kt_host_story_word(cpu, 0);
    story_call(cpu, story_what("main", main), main, STORY_RETURN_MAIN, [&] {
        story_regs(cpu);
        cpu->bp = s.area;
    });
}

void kt_host_story_event(CpuState* cpu, uint8_t al) {
    uint16_t entry = kt_host_story_word(cpu, 2);
    story_call(cpu, story_what(al ? "event 1" : "event 0", entry), entry, STORY_RETURN_EVENT, [&] {
        uint16_t ah = (uint16_t)(cpu->ax & 0xFF00);  // AH as the screen update leaves it
        story_regs(cpu);
        cpu->ax = (uint16_t)(ah | al);
    });
}

void kt_host_story_frame(CpuState* cpu, bool walk) {
    story_active->frames++;
    if (walk) kt_host_story_tick(cpu);
    kt_host_story_event(cpu, 0);
    kt_host_story_event(cpu, 1);
}

void kt_host_story_play_frame(CpuState* cpu) { kt_host_story_frame(cpu, true); }

void kt_host_story_clear(CpuState* cpu) {
    uint16_t clear = kt_host_story_word(cpu, 4);
    story_call(cpu, story_what("clear", clear), clear, STORY_RETURN_CLEAR, [&] { story_regs(cpu); });
    uint16_t finish = kt_host_story_word(cpu, 6);
    story_call(cpu, story_what("finish", finish), finish, STORY_RETURN_FINISH, [&] { story_regs(cpu); });
}

void kt_host_story_hooks(CpuState* cpu) {
    KtHost& h = *active;
    for (int slot = 0; slot < KT_HOST_RECORDS; slot++) {
        uint16_t rec = kt_host_record(slot);
        uint16_t off = kt_host_word(cpu, (uint16_t)(rec + 0x44));
        if (kt_host_word(cpu, (uint16_t)(rec + 0x46)) != story_active->area) continue;
        kt_host_set_word(cpu, (uint16_t)(rec + 0x44), 0);
        kt_host_set_word(cpu, (uint16_t)(rec + 0x46), 0);
        story_call(cpu, story_what("hook", off), off, STORY_RETURN_HOOK, [&] {
            // The stage overlay's registers at its call: DS its data, the
            // rest whatever its object code left.
            cpu->ds = h.data;
            cpu->es = h.data;
            cpu->ax = (uint16_t)(0x1357 * (slot + 1));
            cpu->bx = (uint16_t)(0x2468 + slot);
            cpu->cx = (uint16_t)(0x0F0F ^ slot);
            cpu->dx = 0x7531;
            cpu->si = rec;
            cpu->di = rec;
            cpu->bp = 0x4321;
        });
    }
}

namespace {

// Across every enemy service the overlays keep BP, SI and DS (and the
// stack); the rows add what each service's callers keep or read.
const uint32_t ENEMY_KEPT = KT_REG_BP | KT_REG_SI | KT_REG_DS;
const Reliance enemy_reliance[] = {
    {0, KT_REG_DI, KT_REG_CX | KT_REG_DX | KT_REG_BX},  // the player's place and vertical speed; enemy8_38d7's DI
    {6, 0, KT_REG_AX},                         // AL: the probe's answer
    {12, KT_REG_CX, 0},                        // enemy4_bounce_in_view
    {17, 0, KT_REG_DL},
    {18, 0, KT_REG_DL},                        // enemy5_patrol_attribute: the attribute
    {20, 0, KT_REG_AX},
    {23, KT_REG_CX | KT_REG_DI, KT_REG_DL | KT_REG_AX},  // enemy10_3865, enemy7_36ad; the AH the emit passes on
    {26, KT_REG_DX | KT_REG_DI, 0},            // on into 53
    {27, 0, KT_REG_DL},
    {28, 0, KT_REG_DL},
    {31, 0, KT_REG_DL},
    {32, 0, KT_REG_DL},
    {33, 0, KT_REG_DX},                        // DL the next 12's effect
    {35, KT_REG_DI, KT_REG_CX},                // enemy8_38d7: DI on into 41, CX the table index
    {36, 0, KT_REG_DX},                        // enemy5_follow_player: the facing
    {37, 0, KT_REG_DL},
    {38, 0, KT_REG_DL},
    {44, KT_REG_CX, KT_REG_DL},                // enemylib_spawn_filter
    {45, KT_REG_CX, 0},                        // enemy6_3547: three times into 36
    {49, 0, KT_REG_DL | KT_REG_CX},
    {54, 0, KT_REG_DL},
};

}  // namespace

uint32_t kt_host_enemy_relied(uint16_t number) {
    for (const Reliance& r : enemy_reliance)
        if (r.number == number) return ENEMY_KEPT | r.relied;
    return ENEMY_KEPT;
}

uint32_t kt_host_enemy_results(uint16_t number) {
    for (const Reliance& r : enemy_reliance)
        if (r.number == number) return r.results;
    return 0;
}

uint32_t kt_host_story_relied(uint16_t number) {
    const Reliance* r = reliance_of(number);
    return r ? r->relied : 0;
}

uint32_t kt_host_story_results(uint16_t number) {
    const Reliance* r = reliance_of(number);
    return r ? r->results : 0;
}

std::vector<KtStoryCall> kt_host_story_calls_of(const KtStoryHost& story, uint16_t number) {
    std::vector<KtStoryCall> out;
    for (const KtStoryCall& c : story.calls)
        if (c.number == number) out.push_back(c);
    return out;
}

std::vector<uint16_t> kt_host_story_numbers(const KtStoryHost& story) {
    std::vector<uint16_t> out;
    for (const KtStoryCall& c : story.calls) out.push_back(c.number);
    return out;
}
