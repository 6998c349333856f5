// Story overlay listings and images.
#include "tests/support/kt_story.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"

// The overlays' values: base, camera-event table, the intro's four data
// offsets, pattern base, main routine and its callee, the 9-19 handler.
const KtStoryValues kt_story_values[KT_STORY_OVERLAYS] = {
    {"STORY1.COM", 0x0508, 0x2A, 0x0BFB, 0x0BF1, 0x0C38, 0x0C2F, 0x0C8E, 0x0865, 0x0990, 0x0712, false, 0x05F0, 0},
    {"STORY2.COM", 0x0544, 0x88, 0x0F20, 0x0F16, 0x0F5D, 0x0F54, 0x1000, 0, 0, 0, false, 0, 0},
    {"STORY3.COM", 0x04E4, 0x2A, 0x0BDD, 0x0BD3, 0x0C1A, 0x0C11, 0, 0x0881, 0x088B, 0, false, 0, 0},
    {"STORY4.COM", 0x04EE, 0x34, 0x0BA1, 0x0B97, 0x0BC7, 0x0BBE, 0x0C2F, 0x08A3, 0x08AD, 0, false, 0, 0},
    {"STORY5.COM", 0x0526, 0x6E, 0x126C, 0x1262, 0x12B5, 0x12AC, 0, 0, 0, 0, false, 0, 0},
    {"STORY6.COM", 0x0512, 0x5C, 0x0D79, 0x0D6F, 0x0DB6, 0x0DAD, 0, 0x0970, 0x0A0D, 0, false, 0, 0},
    {"STORY7.COM", 0x04D6, 0x16, 0x0B8C, 0x0B82, 0x0BC9, 0x0BC0, 0, 0x0892, 0x089D, 0x06AF, true, 0x0730, 0x00C0},
    {"STORY8.COM", 0x04F4, 0x3C, 0x0E75, 0x0E6B, 0x0EB2, 0x0EA9, 0, 0, 0, 0, false, 0, 0},
    {"STORY9.COM", 0x0508, 0x46, 0x0DFA, 0x0DF0, 0x0E40, 0x0E37, 0x0EA8, 0x0C4B, 0x0C55, 0, false, 0, 0},
    {"STORY10.COM", 0x0522, 0x5A, 0x11DF, 0x11D5, 0x123A, 0x122E, 0, 0x0B69, 0x0F4B, 0, false, 0, 0},
};

const KtStoryValues& kt_story_overlay(int n) { return kt_story_values[n - 1]; }

std::string kt_story_source(const KtStoryValues& v, bool scene) {
    char defs[256];
    snprintf(defs, sizeof defs,
             "%%define X 0%04Xh\n%%define CAMTAB 0%04Xh\n%%define D1 0%04Xh\n%%define D2 0%04Xh\n"
             "%%define D3 0%04Xh\n%%define D4 0%04Xh\n%%define P 0%04Xh\n",
             v.base, v.camera_table, v.intro_14_bx, v.intro_14_dx, v.intro_24_dx, v.intro_17_dx, v.pattern);
    std::string s = kt_listing_head(0) + defs + kt_story_library_listing;
    // The routines outside the block, in address order.
    struct Piece {
        uint16_t at;
        std::string text;
    } pieces[2];
    int n = 0;
    char line[128];
    if (v.reset_9_19) {
        snprintf(line, sizeof line, "    gap_to 0%04Xh\n    svc_9_19_%s 0%04Xh\n", v.reset_9_19,
                 v.form_9_19_mov ? "b" : "a", v.reset_9_19);
        pieces[n++] = {v.reset_9_19, line};
    }
    if (v.main_routine) {
        snprintf(line, sizeof line, "    gap_to 0%04Xh\n    main_routine 0%04Xh, 0%04Xh\n", v.main_routine,
                 v.main_routine, v.per_frame);
        pieces[n++] = {v.main_routine, line};
    }
    if (scene) return s + kt_story_scene_listing(v);
    if (n == 2 && pieces[1].at < pieces[0].at) std::swap(pieces[0], pieces[1]);
    for (int i = 0; i < n; i++) s += pieces[i].text;
    return s;
}

KtBytes kt_story_code(const KtStoryValues& v, bool scene) {
    KtBytes out;
    std::string error;
    if (!kt_nasm(kt_story_source(v, scene), &out, &error)) ADD_FAILURE() << v.name << ": " << error;
    return out;
}

TranslatedFn kt_story_entry(const ModuleDescriptor* m, uint16_t off) {
    for (const ModuleEntry* e = m->entries; e->func; e++)
        if (e->off == off) return e->func;
    return nullptr;
}

KtStoryImage kt_story_image(const KtStoryValues& v, uint8_t tag, bool scene) {
    KtStoryImage im;
    im.values = &v;
    im.image = kt_image(0, KT_STORY_IMAGE_BYTES);
    KtBytes code = kt_story_code(v, scene);
    for (size_t i = 0; i < code.size() && i < KT_STORY_IMAGE_BYTES; i++) im.image.file[i] = code[i];
    // The code starts with the ring tables' room: nothing below X but 00h.
    im.image.file[4] = (uint8_t)(0xA5 ^ tag);
    im.image.file[5] = tag;
    return im;
}

void kt_story_word(KtStoryImage& im, uint16_t off, uint16_t w) {
    kt_image_put(im.image, off, {(uint8_t)w, (uint8_t)(w >> 8)});
}

uint16_t kt_story_word_at(const KtStoryImage& im, uint16_t off) {
    return (uint16_t)(kt_image_at(im.image, off) | kt_image_at(im.image, (uint16_t)(off + 1)) << 8);
}

void kt_story_header(KtStoryImage& im, uint16_t main_entry, uint16_t event_entry, uint16_t clear_entry,
                     uint16_t finish_entry) {
    kt_story_word(im, 0, main_entry);
    kt_story_word(im, 2, event_entry);
    kt_story_word(im, 4, clear_entry);
    kt_story_word(im, 6, finish_entry);
}

void kt_story_ring_tables(KtStoryImage& im, uint16_t angles, uint16_t radii) {
    for (int a = 0; a < 256; a++) {
        kt_story_word(im, (uint16_t)(angles + 4 * a), (uint16_t)(int16_t)(a * 97 - 12000));
        kt_story_word(im, (uint16_t)(angles + 4 * a + 2), (uint16_t)(int16_t)(a * 83 - 11000));
    }
    for (int r = 0; r < 40; r++) {
        kt_story_word(im, (uint16_t)(radii + 4 * r), (uint16_t)(0x1000 + 0x100 * r));
        kt_story_word(im, (uint16_t)(radii + 4 * r + 2), (uint16_t)(0x0800 + 0x80 * r));
    }
}

uint16_t kt_story_triggers(KtStoryImage& im, int n, const std::vector<KtStoryTrigger>& list, uint16_t at) {
    if (!at) at = im.next;
    uint16_t o = at;
    for (const KtStoryTrigger& t : list) {
        for (uint16_t w : {t.x, t.y, t.width, t.height, t.handler}) kt_story_word(im, o, w), o = (uint16_t)(o + 2);
    }
    kt_story_word(im, o, 0xFFFF);
    o = (uint16_t)(o + 2);
    if (at == im.next) im.next = o;
    kt_story_word(im, (uint16_t)(8 + 2 * n), at);
    return at;
}

uint16_t kt_story_camera_events(KtStoryImage& im, int n, const std::vector<KtStoryCameraEvent>& list,
                                uint16_t at) {
    if (!at) at = im.next;
    uint16_t o = at;
    for (const KtStoryCameraEvent& e : list) {
        for (uint16_t w : {e.a, e.b, e.handler}) kt_story_word(im, o, w), o = (uint16_t)(o + 2);
    }
    kt_story_word(im, o, 0xFFFF);
    o = (uint16_t)(o + 2);
    if (at == im.next) im.next = o;
    kt_story_word(im, (uint16_t)(im.values->camera_table + 2 * n), at);
    return at;
}

// ---------------------------------------------------------------------------
// Fixture.

void KtStoryTest::SetUp() {
    KtProgramTest::SetUp();
    kt_host_install(cpu, &host);
    kt_host_story_install(cpu, &story);
}

void KtStoryTest::TearDown() {
    kt_host_uninstall(cpu);
    KtProgramTest::TearDown();
}

void KtStoryTest::host_regs(const KtStoryValues& v, uint16_t bp, uint16_t cx, uint16_t dx) {
    uint16_t r = (uint16_t)(v.base - 0x4B0);
    set_word(r, KT_HOST_STORY_DISPATCH);
    set_word((uint16_t)(r + 2), host.load);
    set_word((uint16_t)(r + 4), bp);
    set_word((uint16_t)(r + 6), story.area);
    set_word((uint16_t)(r + 8), cx);
    set_word((uint16_t)(r + 10), dx);
}

void KtStoryTest::place(const KtStoryImage& im, const ModuleDescriptor* real, uint16_t cx, uint16_t dy) {
    kt_host_put_story(cpu, im.image, real);
    cpu->cs = story.area;
    cpu->module = host.overlay_module;
    cpu->load_seg = story.area;
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    cpu->es = story.area;
    cpu->ss = host.stack_seg;
    cpu->sp = host.stack_top;
    cpu->cx = cx;
    cpu->dx = dy;
    cpu->bp = story.area;
    cpu->flags = 0x0202;
    host_regs(*im.values, story.area, cx, dy);
}

KtDiffRoutine KtStoryTest::diff(const KtStoryImage& im, const ModuleDescriptor* real, uint16_t entry,
                                TranslatedFn fn, bool far_call) {
    KtDiffRoutine s = kt_diff_routine(real, im.image, entry, fn);
    s.seg = story.area;
    s.sp = 0xFF00;
    s.far_call = far_call;
    s.native_segments = {host.load};
    return s;
}

void KtStoryTest::diff_expect(const KtDiffRoutine& s, const std::vector<KtDiffCase>& cases) {
    for (const KtDiffCase& c : cases) {
        story.calls.clear();
        story.events.clear();
        KtDiffResult r = kt_diff_case(cpu, s, c);
        EXPECT_EQ(r.difference, "") << s.module->name << " " << std::hex << s.entry << "h, input \"" << c.name << "\"";
        EXPECT_EQ(r.listing.end, "return") << c.name;
        // Both runs logged their calls one after the other.
        size_t n = story.calls.size() / 2;
        ASSERT_EQ(story.calls.size(), 2 * n) << c.name;
        for (size_t i = 0; i < n; i++) {
            EXPECT_EQ(story.calls[i].number, story.calls[n + i].number) << c.name << " call " << i;
            EXPECT_EQ(kt_changed(story.calls[i].in, story.calls[n + i].in), "") << c.name << " call " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole-stage runs.

namespace {

std::string regs_text(const KtRegs& r) {
    std::string s;
    char b[8];
    for (int i = 0; i < RT_REG_WORDS; i++) {
        snprintf(b, sizeof b, "%04x ", r.w[i]);
        s += b;
    }
    return s;
}

}  // namespace

std::string kt_story_digest(CpuState* cpu, const KtStoryHost& story, bool registers) {
    std::string out;
    char b[160];
    for (const KtStoryCall& c : story.calls) {
        snprintf(b, sizeof b, "call %u frame %d depth %d", c.number, c.frame, c.depth);
        out += b;
        if (registers) out += " in " + regs_text(c.in) + " out " + regs_text(c.out);
        out += "\n";
    }
    for (const KtStoryEvent& e : story.events) {
        out += e.what;
        if (registers) {
            snprintf(b, sizeof b, " cycles %llu ", (unsigned long long)e.cycles);
            out += b + regs_text(e.regs);
        }
        out += "\n";
    }
    for (int i = 0; i < KT_STORY_IMAGE_BYTES; i++) {
        snprintf(b, sizeof b, "%02x", kt_peek8(*cpu, kt_lin(story.area, (uint16_t)i)));
        out += b;
    }
    out += "\n";
    for (int i = 0; i < KT_HOST_RECORDS * KT_HOST_RECORD_BYTES; i++) {
        snprintf(b, sizeof b, "%02x", kt_host_byte(cpu, (uint16_t)(KT_HOST_OBJECT_TABLE + i)));
        out += b;
    }
    return out + "\n";
}

std::vector<uint16_t> kt_story_interpreted(const std::string& err) {
    std::vector<uint16_t> out;
    size_t at = 0;
    while ((at = err.find("not recompiled", at)) != std::string::npos) {
        size_t line = err.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        size_t colon = err.rfind(':', at);
        unsigned off = 0xFFFFFFFFu;
        if (colon != std::string::npos && colon >= line) sscanf(err.c_str() + colon + 1, "%4x", &off);
        out.push_back((uint16_t)off);
        at++;
    }
    return out;
}

std::string kt_story_digest_difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    size_t from = a.rfind('\n', at);
    from = from == std::string::npos ? 0 : from + 1;
    return "first: " + a.substr(from, 300) + "\nsecond: " + b.substr(from, 300);
}

bool kt_story_far_call_inner(CpuState* cpu, uint16_t cs, TranslatedFn fn, const std::vector<uint16_t>& pushed) {
    uint16_t sp = cpu->sp;
    rt_push16(cpu, 0x1234);
    rt_push16(cpu, 0xBEEF);
    for (uint16_t w : pushed) rt_push16(cpu, w);
    uint16_t caller = cpu->cs;
    cpu->cs = cs;
    rt_call(cpu, fn);
    bool ok = cpu->ret_cs == 0x1234 && cpu->ret_ip == 0xBEEF && cpu->sp == sp;
    cpu->cs = caller;
    return ok;
}

// ---------------------------------------------------------------------------
// Whole-stage fixture.

void KtStoryStage::stage_image(int n, const ModuleDescriptor* module) {
    im = kt_story_image(kt_story_overlay(n), (uint8_t)n, true);
    real = module;
    no_entries = *module;
    no_entries.entries = &end_row;
}

void KtStoryStage::frame(uint16_t x, uint16_t y) {
    frame_start.push_back(story.calls.size());
    kt_host_set_camera(cpu, x, y);
    kt_host_set_player(cpu, x, y);
    kt_host_story_play_frame(cpu);
}

void KtStoryStage::run_stage() {
    kt_host_story_load(cpu, im.image);
    frames();
    frame_start.push_back(story.calls.size());
    kt_host_story_clear(cpu);
}

KtChild KtStoryStage::stage_child(const ModuleDescriptor* desc, bool mark, bool registers) {
    return kt_run_child([this, desc, mark, registers] {
        kt_host_put_story(cpu, im.image, desc);
        story.mark_unrelied = mark;
        run_stage();
        fputs(kt_story_digest(cpu, story, registers).c_str(), stdout);
    });
}

std::vector<int> KtStoryStage::frames_of(uint16_t n) {
    std::vector<int> out;
    for (size_t f = 0; f + 1 < frame_start.size(); f++)
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
            if (story.calls[i].number == n) {
                out.push_back((int)f);
                break;
            }
    return out;
}

void KtStoryStage::expect_runs_agree(const std::vector<uint16_t>& lone) {
    KtChild native = stage_child(real, false, true);
    KtChild interp = stage_child(&no_entries, false, true);
    ASSERT_EQ(native.exit_code, 0) << native.err;
    ASSERT_EQ(interp.exit_code, 0) << interp.err;
    EXPECT_GT(native.out.size(), 10000u);
    EXPECT_EQ(kt_story_digest_difference(native.out, interp.out), "");
    std::vector<uint16_t> ran = kt_story_interpreted(native.err);
    EXPECT_GE(ran.size(), 1u);
    for (uint16_t off : ran) {
        bool listed = false;
        for (uint16_t l : lone) listed |= off == l;
        EXPECT_TRUE(listed) << std::hex << off;
    }
}

void KtStoryStage::expect_marked_run_agrees() {
    KtChild plain = stage_child(real, false, false);
    KtChild marked = stage_child(real, true, false);
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    EXPECT_EQ(kt_story_digest_difference(plain.out, marked.out), "");
}

void KtStoryTest::entry_regs(CpuState* c, const KtStoryValues& v, uint16_t cx, uint16_t dx) {
    host_regs(v, 0x3380, cx, dx);
    c->ax = 0x1300;
    c->bx = 0x5566;
    c->cx = cx;
    c->dx = dx;
    c->si = KT_HOST_STORY_DISPATCH;
    c->di = 0x4444;
    c->bp = 0x3380;
    c->ds = host.load;
    c->flags = 0x0A93;
}

void KtStoryTest::spawns_from_host_data(uint16_t count, uint16_t full) {
    story.script[16] = [count, full](CpuState* c) {
        uint8_t k = kt_host_byte(c, count);
        kt_host_set_byte(c, count, (uint8_t)(k + 1));
        c->es = kt_host().data;
        c->di = 0xFFFF;
        if (kt_host_byte(c, (uint16_t)(full + k))) return;
        c->di = kt_host_record(k);
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0A), rt_hi(c->bx));
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0F), rt_lo(c->dx));
    };
}
