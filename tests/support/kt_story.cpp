// Story overlay listings and images.
#include "tests/support/kt_story.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/support/kt_diff.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_nasm.h"

// The overlays' values: base, camera-event table, the intro's four data
// offsets, pattern base, main routine and its callee, the 9-19 handler.
const KtStoryValues kt_story_values[KT_STORY_OVERLAYS] = {
    {"STORY1.COM", 0x0508, 0x2A, 0x0BFB, 0x0BF1, 0x0C38, 0x0C2F, 0x0C8E, 0x0865, 0x0990, 0x0712, false, 0x05F0, 0,
     {0x32A2, 0x32C4, 0x334A, 0}, {0x32A2, 0x32BE, 0x334A, 0}, {0, 0}, false, {}},
    {"STORY2.COM", 0x0544, 0x88, 0x0F20, 0x0F16, 0x0F5D, 0x0F54, 0x1000, 0x09E0, 0x0C01, 0, false, 0, 0,
     {0x3490, 0x34B9, 0x34FA, 0x358E}, {0x3490, 0x34AC, 0x34F1, 0x3587}, {0x0920, 0x0D2E}, false, {}},
    {"STORY3.COM", 0x04E4, 0x2A, 0x0BDD, 0x0BD3, 0x0C1A, 0x0C11, 0, 0x0881, 0x088B, 0, false, 0, 0,
     {0x3584, 0x35AA, 0x35F5, 0x3745}, {0x3584, 0x35A6, 0x35E7, 0x375C}, {0, 0}, false, {}},
    {"STORY4.COM", 0x04EE, 0x34, 0x0BA1, 0x0B97, 0x0BC7, 0x0BBE, 0x0C2F, 0x08A3, 0x08AD, 0, false, 0, 0,
     {0x28B1, 0x2943, 0x28FB, 0x2967}, {0x28B1, 0x2942, 0x2903, 0x2960}, {0, 0}, false, {}},
    {"STORY5.COM", 0x0526, 0x6E, 0x126C, 0x1262, 0x12B5, 0x12AC, 0, 0, 0, 0, false, 0, 0,
     {0x3640, 0x367D, 0x3689, 0x3714, 0x3757, 0x37AF}, {0x3640, 0x367E, 0x3689, 0x3706, 0x3737, 0x3790}, {0, 0}, false, {}},
    {"STORY6.COM", 0x0512, 0x5C, 0x0D79, 0x0D6F, 0x0DB6, 0x0DAD, 0, 0x0970, 0x0A0D, 0, false, 0, 0,
     {0x1CD3, 0x1CDD, 0x1D28, 0x1D4F, 0x1D73, 0x1D77, 0x1DEE}, {0x1CD3, 0x1CDE, 0x1D25, 0x1D58, 0x1D75, 0x1D7B, 0x1DF1},
     {0, 0}, false, {{"TBX1", 0x0104, 0x0105}, {"TBX5", 0x0101, 0x0102}}},
    {"STORY7.COM", 0x04D6, 0x16, 0x0B8C, 0x0B82, 0x0BC9, 0x0BC0, 0, 0x0892, 0x089D, 0x06AF, true, 0x0730, 0x00C0,
     {0x226C, 0x2280, 0x22A6, 0x22D7}, {0x226C, 0x227D, 0x22A1, 0x22D6}, {0, 0}, false, {}},
    {"STORY8.COM", 0x04F4, 0x3C, 0x0E75, 0x0E6B, 0x0EB2, 0x0EA9, 0, 0, 0, 0, false, 0, 0,
     {0x1EB0, 0x1ED6, 0x1EFA, 0x1F37, 0x1F8E}, {0x1EB0, 0x1ECE, 0x1EF2, 0x1F30, 0x1F8E}, {0, 0}, false,
     {{"TBX4", 0x0410, 0x0210}}},
    {"STORY9.COM", 0x0508, 0x46, 0x0DFA, 0x0DF0, 0x0E40, 0x0E37, 0x0EA8, 0x0C4B, 0x0C55, 0, false, 0, 0,
     {0x32AA, 0x32C0, 0x3447, 0x32DA, 0x346F, 0x331D, 0x347B, 0x33A3, 0x342F},
     {0x32AA, 0x32C6, 0x3468, 0x32E9, 0x3490, 0x332F, 0x3497, 0x33CB, 0x3452}, {0, 0}, false,
     {{"TBX1", 0x010A, 0x010D}, {"TBX5", 0x0105, 0x0103}}},
    {"STORY10.COM", 0x0522, 0x5A, 0x11DF, 0x11D5, 0x123A, 0x122E, 0, 0x0B69, 0x0F4B, 0, false, 0, 0,
     {0x258E, 0x2601, 0x2623, 0x2658, 0x25D6, 0x268D, 0x25B0, 0x2743},
     {0x258E, 0x2605, 0x262C, 0x2663, 0x25D9, 0x2694, 0x25B6, 0x2765}, {0, 0}, false,
     {{"TBX1", 0x0110, 0x0113}, {"TCX1", 0x0006, 0x0000}}},
};

// Overlays count from 1, and n is not checked here: it must lie between 1 and KT_STORY_OVERLAYS.
const KtStoryValues& kt_story_overlay(int n) { return kt_story_values[n - 1]; }

const KtStoryValues& kt_story_overlay_en(int n) {
    enum { EN_OVERLAYS = KT_STORY_OVERLAYS };  // the English build's overlays 1 to 10
    // Built once, at the first call, as a copy of the shared table with the flag set. References
    // handed out stay valid for the whole run, which matters because images keep a pointer to
    // their values.
    static const KtStoryValues* en = [] {
        static KtStoryValues v[EN_OVERLAYS];
        for (int i = 0; i < EN_OVERLAYS; i++) {
            v[i] = kt_story_values[i];
            v[i].english = true;
        }
        return v;
    }();
    if (n < 1 || n > EN_OVERLAYS) {
        ADD_FAILURE() << "no English values of overlay " << n;
        // The failure is already noted; overlay 1 merely gives the caller a valid reference to go
        // on with.
        n = 1;
    }
    return en[n - 1];
}

const KtStoryValues& kt_story_overlay_of(int n, const ModuleDescriptor* m) {
    // The name's prefix decides. A null module or a module without a name counts as Japanese.
    bool en = m && m->name && strncmp(m->name, "en/", 3) == 0;
    return en ? kt_story_overlay_en(n) : kt_story_overlay(n);
}

const uint16_t* kt_story_texts(const KtStoryValues& v) { return v.english ? v.en_texts : v.texts; }

// Assembles one listing twice, with the Japanese and with the English values, and returns the
// offsets of the bytes that differ. The listing is the same, so a difference can come only from
// the values put into it.
std::vector<size_t> kt_story_builds_differ(int n) {
    const char* listing = kt_story_scene_listing_of(n);
    KtBytes ja = kt_story_scene_code(kt_story_overlay(n), listing);
    KtBytes en = kt_story_scene_code(kt_story_overlay_en(n), listing);
    std::vector<size_t> out;
    EXPECT_EQ(ja.size(), en.size());
    // Bounded by both sizes, since the size check above does not stop the function.
    for (size_t i = 0; i < ja.size() && i < en.size(); i++)
        if (ja[i] != en[i]) out.push_back(i);
    return out;
}

// Checks in both directions: each differing byte must belong to an operand word whose English
// value is in the list, and each value in the list must turn up at some differing byte.
void kt_story_expect_moved_operands(int n, const std::vector<uint16_t>& english) {
    std::vector<size_t> differ = kt_story_builds_differ(n);
    KtBytes en = kt_story_scene_code(kt_story_overlay_en(n), kt_story_scene_listing_of(n));
    std::vector<bool> met(english.size());
    EXPECT_FALSE(differ.empty());
    for (size_t d : differ) {
        bool in_moved = false;
        // A differing byte can be the low or the high half of the operand, so the opcode lies one
        // or two bytes before it. For byte 102h the places tried are 100h and 101h; B8h to BFh are
        // the 8086's moves of a word constant into a register.
        for (size_t at = d >= 2 ? d - 2 : 0; at < d && at + 2 < en.size(); at++)
            for (size_t k = 0; k < english.size(); k++)
                if ((en[at] & 0xF8) == 0xB8 && (en[at + 1] | en[at + 2] << 8) == english[k]) {
                    in_moved = true;
                    met[k] = true;
                }
        EXPECT_TRUE(in_moved) << std::hex << "byte " << d << " differs outside a moved operand";
    }
    for (size_t k = 0; k < english.size(); k++) EXPECT_TRUE(met[k]) << std::hex << english[k] << " not met";
}

void kt_story_expect_rows_but_one_hash(const ModuleDescriptor* en, const ModuleDescriptor* ja, size_t count,
                                       uint16_t off, uint64_t en_hash) {
    size_t rows = 0;
    // Stops at the end of the shorter table; the check after the loop then tells whether the other
    // one goes on.
    for (; en->entries[rows].func && ja->entries[rows].func; rows++) {
        const ModuleEntry& e = en->entries[rows];
        const ModuleEntry& j = ja->entries[rows];
        SCOPED_TRACE(e.off);
        EXPECT_EQ(e.off, j.off);
        EXPECT_EQ(e.func, j.func);
        EXPECT_EQ(e.code_len, j.code_len);
        // The row at `off` is the one place where the builds may have different code, so its hash
        // is given by the caller. Every other row must have the Japanese hash.
        EXPECT_EQ(e.code_hash, e.off == off ? en_hash : j.code_hash);
    }
    EXPECT_EQ(rows, count);
    EXPECT_FALSE(en->entries[rows].func || ja->entries[rows].func) << "the tables end apart";
}

void kt_story_expect_outside_rows(const std::vector<KtEntryRow>& rows, const std::vector<size_t>& at) {
    // A row is taken to cover the eight bytes from its offset: a row at 0900h rules out
    // differences at 0900h to 0907h and allows one at 0908h.
    for (const KtEntryRow& r : rows)
        for (size_t d : at) EXPECT_FALSE(r.off <= d && d < r.off + 8u) << std::hex << d << " in the row " << r.off;
}

const char* kt_story_build_name(const ModuleDescriptor* m) {
    return m && m->name && strncmp(m->name, "en/", 3) == 0 ? "English" : "Japanese";
}

namespace {

// The listing's head, the overlay's values and the library block.
std::string library_source(const KtStoryValues& v) {
    char defs[256];
    snprintf(defs, sizeof defs,
             "%%define X 0%04Xh\n%%define CAMTAB 0%04Xh\n%%define D1 0%04Xh\n%%define D2 0%04Xh\n"
             "%%define D3 0%04Xh\n%%define D4 0%04Xh\n%%define P 0%04Xh\n",
             v.base, v.camera_table, v.intro_14_bx, v.intro_14_dx, v.intro_24_dx, v.intro_17_dx, v.pattern);
    // The defines go ahead of the library block because the assembler must know a name before the
    // block uses it.
    std::string s = kt_listing_head(0) + defs;
    // The text operands of the values' build.
    const uint16_t* t = kt_story_texts(v);
    // Names count from 1 while the array counts from 0, so t[0] becomes TEXT1. Operands that an
    // overlay does not have are defined as 0.
    for (int i = 0; i < KT_STORY_TEXT_OPERANDS; i++) {
        snprintf(defs, sizeof defs, "%%define TEXT%d 0%04Xh\n", i + 1, t[i]);
        s += defs;
    }
    // Slots of the fixed array that an overlay leaves empty have a null name and give no define.
    for (const KtStoryOperand& o : v.ops)
        if (o.name) {
            snprintf(defs, sizeof defs, "%%define %s 0%04Xh\n", o.name, v.english ? o.en : o.ja);
            s += defs;
        }
    return s + kt_story_library_listing;
}

KtBytes assemble(const KtStoryValues& v, const std::string& source) {
    KtBytes out;
    std::string error;
    // ADD_FAILURE does not stop the test: the caller goes on with whatever bytes are in `out`.
    if (!kt_nasm(source, &out, &error)) ADD_FAILURE() << v.name << ": " << error;
    return out;
}

KtStoryImage image_of(const KtStoryValues& v, uint8_t tag, const KtBytes& code) {
    KtStoryImage im;
    // A pointer and not a copy, so the values must outlive the image. kt_story_camera_events and
    // place read them later.
    im.values = &v;
    im.image = kt_image(0, KT_STORY_IMAGE_BYTES);
    // Code past the image's fixed size is cut off, and the room after shorter code keeps what
    // kt_image put there.
    for (size_t i = 0; i < code.size() && i < KT_STORY_IMAGE_BYTES; i++) im.image.file[i] = code[i];
    // The code starts with the ring tables' room: nothing below X but 00h.
    im.image.file[4] = (uint8_t)(0xA5 ^ tag);
    // The two bytes tell images with different tags apart: tag 3 gives A6h, 03h. The signature
    // check in kt_story_expect_descriptor counts on byte 4 being part of the signature.
    im.image.file[5] = tag;
    return im;
}

}  // namespace

// Gives the library block followed by either the overlay's full scene listing or, when `scene` is
// false or there is no listing, just the one or two routines that the values name outside the
// block.
std::string kt_story_source(const KtStoryValues& v, bool scene) {
    std::string s = library_source(v);
    // The routines outside the block, in address order.
    struct Piece {
        uint16_t at;
        std::string text;
    } pieces[2];
    int n = 0;
    char line[128];
    // An offset of 0 means that the overlay has no such routine, so between none and two pieces
    // are filled.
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
    // The number is read from the file name: past the five letters of "STORY10.COM" atoi sees
    // "10.COM" and stops at the point.
    const char* listing = kt_story_scene_listing_of(atoi(v.name + 5));
    if (scene && listing) return s + kt_story_scene_macros + listing;
    // Each piece first fills the gap up to its own address, so the lower address has to come first
    // in the source.
    if (n == 2 && pieces[1].at < pieces[0].at) std::swap(pieces[0], pieces[1]);
    for (int i = 0; i < n; i++) s += pieces[i].text;
    return s;
}

KtBytes kt_story_code(const KtStoryValues& v, bool scene) { return assemble(v, kt_story_source(v, scene)); }

// Null for a number outside 1 to 10. kt_story_source tests for it; the functions that take a
// listing directly do not.
const char* kt_story_scene_listing_of(int n) {
    switch (n) {
    case 1: return kt_story1_scene_listing;
    case 2: return kt_story2_scene_listing;
    case 3: return kt_story3_scene_listing;
    case 4: return kt_story4_scene_listing;
    case 5: return kt_story5_scene_listing;
    case 6: return kt_story6_scene_listing;
    case 7: return kt_story7_scene_listing;
    case 8: return kt_story8_scene_listing;
    case 9: return kt_story9_scene_listing;
    case 10: return kt_story10_scene_listing;
    default: return nullptr;
    }
}

std::string kt_story_scene_source(const KtStoryValues& v, const char* scene) {
    // `scene` must not be null, because it is appended as a C string.
    return library_source(v) + kt_story_scene_macros + scene;
}

KtBytes kt_story_scene_code(const KtStoryValues& v, const char* scene) {
    return assemble(v, kt_story_scene_source(v, scene));
}

KtStoryImage kt_story_scene_image(const KtStoryValues& v, const char* scene, uint8_t tag) {
    return image_of(v, tag, kt_story_scene_code(v, scene));
}

TranslatedFn kt_story_entry(const ModuleDescriptor* m, uint16_t off) {
    // The row with a null function ends the table. An offset without a row gives null, which
    // callers must expect.
    for (const ModuleEntry* e = m->entries; e->func; e++)
        if (e->off == off) return e->func;
    return nullptr;
}

KtStoryImage kt_story_image(const KtStoryValues& v, uint8_t tag, bool scene) {
    return image_of(v, tag, kt_story_code(v, scene));
}

void kt_story_word(KtStoryImage& im, uint16_t off, uint16_t w) {
    // Low byte first, as the 8086 stores words: 1234h becomes 34h, 12h.
    kt_image_put(im.image, off, {(uint8_t)w, (uint8_t)(w >> 8)});
}

uint16_t kt_story_word_at(const KtStoryImage& im, uint16_t off) {
    return (uint16_t)(kt_image_at(im.image, off) | kt_image_at(im.image, (uint16_t)(off + 1)) << 8);
}

void kt_story_header(KtStoryImage& im, uint16_t main_entry, uint16_t event_entry, uint16_t clear_entry,
                     uint16_t finish_entry) {
    // The first four words of an overlay are its entry points. The third lies on bytes 4 and 5, so
    // setting it replaces the tag that image_of wrote there.
    kt_story_word(im, 0, main_entry);
    kt_story_word(im, 2, event_entry);
    kt_story_word(im, 4, clear_entry);
    kt_story_word(im, 6, finish_entry);
}

// Writes a list of five-word triggers closed by FFFFh and enters its address in slot n of the
// table at offset 8. With `at` 0 the list goes to the image's next free place. Two triggers take 2
// * 10 + 2 = 22 bytes.
uint16_t kt_story_triggers(KtStoryImage& im, int n, const std::vector<KtStoryTrigger>& list, uint16_t at) {
    if (!at) at = im.next;
    uint16_t o = at;
    for (const KtStoryTrigger& t : list) {
        for (uint16_t w : {t.x, t.y, t.width, t.height, t.handler}) kt_story_word(im, o, w), o = (uint16_t)(o + 2);
    }
    kt_story_word(im, o, 0xFFFF);
    o = (uint16_t)(o + 2);
    // The free place moves on only when the list was written there; a list at an address of the
    // caller's choice leaves it alone.
    if (at == im.next) im.next = o;
    // The slots run up to the camera table: in overlay 7, where that starts at 16h, n can go from
    // 0 to 6.
    kt_story_word(im, (uint16_t)(8 + 2 * n), at);
    return at;
}

// Works as kt_story_triggers does, with three words to an event and the overlay's own camera
// table. In overlay 1, whose table is at 2Ah, the address for n = 3 goes to 30h.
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
    // The base class comes first, since the host and then the story services are installed on its
    // CPU.
    KtProgramTest::SetUp();
    kt_host_install(cpu, &host);
    kt_host_story_install(cpu, &story);
}

void KtStoryTest::TearDown() {
    // The reverse of SetUp: the host is taken off while the CPU still exists.
    kt_host_uninstall(cpu);
    KtProgramTest::TearDown();
}

void KtStoryTest::host_regs(const KtStoryValues& v, uint16_t bp, uint16_t cx, uint16_t dx) {
    // The six words lie at a fixed distance below the overlay's base, at 58h in overlay 1 (0508h -
    // 04B0h). They hold the same values that the entry registers SI, DS, BP, ES, CX and DX get in
    // place.
    uint16_t r = (uint16_t)(v.base - 0x4B0);
    set_word(r, KT_HOST_STORY_DISPATCH);
    set_word((uint16_t)(r + 2), host.load);
    set_word((uint16_t)(r + 4), bp);
    set_word((uint16_t)(r + 6), story.area);
    set_word((uint16_t)(r + 8), cx);
    set_word((uint16_t)(r + 10), dx);
}

void KtStoryTest::entry_regs(CpuState* c, const KtStoryValues& v, uint16_t cx, uint16_t dx) {
    // Writes through the fixture's own CPU, while the registers below go into `c`.
    host_regs(v, 0x3380, cx, dx);
    c->ax = 0x1300;
    c->bx = 0x5566;
    c->cx = cx;
    c->dx = dx;
    c->si = KT_HOST_STORY_DISPATCH;
    c->di = 0x4444;
    c->bp = 0x3380;
    c->ds = host.load;
    // In the 8086's layout this sets CF, AF, SF, IF and OF and leaves PF, ZF and DF clear, so a
    // routine that wrongly relies on cleared flags has a chance to show it.
    c->flags = 0x0A93;
}

// Puts the overlay into the machine and sets the registers as they are on entry from the host,
// ready for a direct call. Unlike entry_regs it points BP at the overlay's segment.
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
    // Comes after the image has been put in, so that the image cannot overwrite these words.
    host_regs(*im.values, story.area, cx, dy);
}

// Only describes the routine; it runs when diff_expect passes the description to kt_diff_case with
// an input.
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
        // Emptied for each case, because the comparison below splits the log in two halves and
        // would pair wrong calls if older ones were left.
        story.calls.clear();
        story.events.clear();
        KtDiffResult r = kt_diff_case(cpu, s, c);
        EXPECT_EQ(r.difference, "") << s.module->name << " " << std::hex << s.entry << "h, input \"" << c.name << "\"";
        EXPECT_EQ(r.listing.end, "return") << c.name;
        // Both runs logged their calls one after the other.
        size_t n = story.calls.size() / 2;
        // An odd number means that one run made more calls than the other. With six calls, call i
        // of the first run is compared with call 3 + i of the second.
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
        // Four digits with leading zeros keep each word at the same width, so two digests stay
        // aligned up to their first difference.
        snprintf(b, sizeof b, "%04x ", r.w[i]);
        s += b;
    }
    return s;
}

}  // namespace

// Turns what a run did into text that can be compared: its calls, its events, then the overlay's
// memory and the host's object records as hex. Without `registers` the register values and cycle
// counts are left out, for runs that may differ in those.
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
    // Read from the machine's memory and not from the image, so everything the overlay changed in
    // itself counts.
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

// Collects the offsets from the lines that report code as not recompiled. The offset is taken as
// up to four hex digits after the last colon before the phrase, so "1234:0A5C not recompiled"
// gives 0A5Ch.
std::vector<uint16_t> kt_story_interpreted(const std::string& err) {
    std::vector<uint16_t> out;
    size_t at = 0;
    while ((at = err.find("not recompiled", at)) != std::string::npos) {
        size_t line = err.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        size_t colon = err.rfind(':', at);
        unsigned off = 0xFFFFFFFFu;
        // A colon from an earlier line is refused. Without a readable offset the entry becomes
        // FFFFh, so the report still shows up in the result.
        if (colon != std::string::npos && colon >= line) sscanf(err.c_str() + colon + 1, "%4x", &off);
        out.push_back((uint16_t)off);
        // Moves past the start of this match; without it the search would find the same phrase for
        // ever.
        at++;
    }
    return out;
}

std::string kt_story_digest_difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    // When one text is the beginning of the other, the loop stops at the end of the shorter one.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    size_t from = a.rfind('\n', at);
    from = from == std::string::npos ? 0 : from + 1;
    return "first: " + a.substr(from, 300) + "\nsecond: " + b.substr(from, 300);
}

// Enters a far routine at a point after its own pushes. `pushed` stands in for the words it would
// have saved by then, in the order of pushing, so that its pops and far return come out right.
bool kt_story_far_call_inner(CpuState* cpu, uint16_t cs, TranslatedFn fn, const std::vector<uint16_t>& pushed) {
    uint16_t sp = cpu->sp;
    rt_push16(cpu, 0x1234);
    rt_push16(cpu, 0xBEEF);
    for (uint16_t w : pushed) rt_push16(cpu, w);
    uint16_t caller = cpu->cs;
    cpu->cs = cs;
    rt_call(cpu, fn);
    // The marker address must have been taken as the return address, and SP must be back where it
    // was before the marker. A pop too many or too few fails one of these.
    bool ok = cpu->ret_cs == 0x1234 && cpu->ret_ip == 0xBEEF && cpu->sp == sp;
    cpu->cs = caller;
    return ok;
}

KtChild kt_story_stage_child(CpuState* cpu, KtStoryHost& story, const KtImage& image, const ModuleDescriptor* desc,
                             bool mark, bool registers, const std::function<void()>& run) {
    // The digest goes to stdout because the parent gets the child's result as text, in KtChild's
    // `out`.
    return kt_run_child([cpu, &story, &image, desc, mark, registers, &run] {
        kt_host_put_story(cpu, image, desc);
        story.mark_unrelied = mark;
        run();
        fputs(kt_story_digest(cpu, story, registers).c_str(), stdout);
    });
}

void kt_story_expect_same_runs(const KtChild& a, const KtChild& b, const std::vector<uint16_t>& lone) {
    ASSERT_EQ(a.exit_code, 0) << a.err;
    ASSERT_EQ(b.exit_code, 0) << b.err;
    // Two runs that did next to nothing would agree as well, so a minimum length is asked for.
    EXPECT_GT(a.out.size(), 10000u);
    EXPECT_EQ(kt_story_digest_difference(a.out, b.out), "") << "the runs differ";
    // Looks at the first run's reports alone: code it left to the interpreter must be listed in
    // `lone`.
    for (uint16_t off : kt_story_interpreted(a.err)) {
        bool listed = false;
        for (uint16_t l : lone) listed |= off == l;
        EXPECT_TRUE(listed) << std::hex << off;
    }
}

// `frame_start` needs one entry more than there are frames: frame f owns the calls from
// frame_start[f] up to, not including, frame_start[f + 1]. With {0, 3, 3, 7}, frame 1 is empty and
// call 4 belongs to frame 2.
std::vector<int> kt_story_frames_of(const KtStoryHost& story, const std::vector<size_t>& frame_start, uint16_t n) {
    std::vector<int> out;
    for (size_t f = 0; f + 1 < frame_start.size(); f++)
        for (size_t i = frame_start[f]; i < frame_start[f + 1]; i++)
            if (story.calls[i].number == n) {
                out.push_back((int)f);
                // One hit is enough, so a frame appears once however often it makes the call.
                break;
            }
    return out;
}

void kt_story_play_stage(CpuState* cpu, KtStoryHost& story, const KtImage& image, int frames,
                         const std::function<void(int, uint16_t[4])>& at, std::vector<size_t>* frame_start) {
    kt_host_story_load(cpu, image);
    // Plays one frame more than asked: for the last one `at` is not called, and the camera and
    // player are at 0.
    for (int f = 0; f <= frames; f++) {
        frame_start->push_back(story.calls.size());
        uint16_t pos[4] = {0, 0, 0, 0};
        if (f < frames) at(f, pos);
        kt_host_set_camera(cpu, pos[0], pos[1]);
        kt_host_set_player(cpu, pos[2], pos[3]);
        kt_host_story_play_frame(cpu);
    }
    // Closes the last frame, so that calls made by the clearing below belong to no frame. Calls
    // made while loading lie before the first entry in the same way.
    frame_start->push_back(story.calls.size());
    kt_host_story_clear(cpu);
}

std::vector<std::string> kt_story_events_of(const KtStoryHost& story, const std::vector<std::string>& kinds) {
    std::vector<std::string> out;
    for (const KtStoryEvent& e : story.events)
        for (const std::string& k : kinds)
            if (e.what.rfind(k, 0) == 0) {
                out.push_back(e.what);
                break;
            }
    return out;
}

// ---------------------------------------------------------------------------
// The ring model.

KtRingTables kt_ring_tables() {
    // The tables are made up, but they use both signs and fit 16 bits: angle values go from -12800
    // to 12700, and the largest radius is 2000h + 123h * 39 = 19541. As 71 and 29 are odd, no
    // value repeats within a column.
    KtRingTables r;
    for (int a = 0; a < 256; a++) {
        r.angle[a][0] = (int16_t)(((a * 71) % 256 - 128) * 100);
        r.angle[a][1] = (int16_t)(((a * 29) % 256 - 128) * 90);
    }
    for (int i = 0; i < 40; i++) {
        r.radius[i][0] = (int16_t)(0x2000 + 0x123 * i);
        r.radius[i][1] = (int16_t)(0x1800 + 0x0F1 * i);
    }
    return r;
}

void kt_ring_put(KtStoryImage& im, const KtRingTables& t, uint16_t angles, uint16_t radii) {
    // Each entry is two words, so the angle table takes 1024 bytes and the radius table 160. The
    // two ranges must not overlap.
    for (int a = 0; a < 256; a++)
        for (int k = 0; k < 2; k++) kt_story_word(im, (uint16_t)(angles + 4 * a + 2 * k), (uint16_t)t.angle[a][k]);
    for (int i = 0; i < 40; i++)
        for (int k = 0; k < 2; k++) kt_story_word(im, (uint16_t)(radii + 4 * i + 2 * k), (uint16_t)t.radius[i][k]);
}

// Advances the model by one call and returns the sprites that the call should draw. Up to counter
// 39 these are the twelve of the ring; from 40 on it is a single one that changes its picture and
// then moves down to y_limit.
std::vector<KtRingSprite> kt_ring_step(KtRingModel& m, uint16_t cx_3) {
    std::vector<KtRingSprite> out;
    if (m.counter < 120) m.counter++;
    if (m.counter <= 39) {
        uint8_t a = (uint8_t)(m.counter * 4);
        // Pictures 1 to 4 in turn, two calls each: counters 2 and 3 give 2, 6 and 7 give 4, and 8
        // starts again with 1.
        uint16_t sprite = (uint16_t)(((m.counter >> 1) & 3) + 1);
        // Steps of 21 spread twelve sprites over the 256 angles, and the byte wraps round past
        // 255.
        for (int i = 0; i < 12; i++, a = (uint8_t)(a + 21)) {
            // The high word of the signed product is the distance from the centre. At counter 1
            // the first sprite has angle 4: -10000 * 8483 = -84830000, whose high word is -1295,
            // rounded down and not towards zero.
            int32_t px = (int32_t)m.t->angle[a][0] * m.t->radius[m.counter][0];
            int32_t py = (int32_t)m.t->angle[a][1] * m.t->radius[m.counter][1];
            out.push_back({sprite, (uint16_t)(((uint32_t)px >> 16) + m.centre_x),
                           (uint16_t)(((uint32_t)py >> 16) + m.centre_y)});
        }
        return out;
    }
    // Every fourth count moves the picture on, but only while the sprite rests at the top or at
    // the limit. Once the counter stays at 120, which is divisible by 4, each call at rest does so
    // until step 10.
    if ((m.counter & 3) == 0 && m.step != 10 && (m.y == 100 || m.y == m.y_limit)) m.step++;
    uint16_t bx = (uint16_t)(6 + m.step);
    if (m.picked) {
        m.x = 0x32;
        // The answer of host call 3 chooses between two looks. From 28h on, step 3 gives picture 9
        // + 11 = 20 at x = 1Eh; below that it stays 9 at x = 32h.
        if (cx_3 >= 0x28) {
            bx = (uint8_t)(bx + 0x0B);
            m.x = 0x1E;
        }
    }
    out.push_back({bx, m.x, m.y});
    // Comes after the sprite is stored, so a call draws at the old height and the move shows in
    // the next one. The limit is never passed.
    if (m.counter > 52) m.y = (uint16_t)(m.y + 2 >= m.y_limit ? m.y_limit : m.y + 2);
    return out;
}

void kt_ring_expect(const std::vector<KtStoryCall>& drawn, const std::vector<KtRingSprite>& want) {
    // The counts must match before the loop pairs the two lists by index.
    ASSERT_EQ(drawn.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(drawn[i].number, 61);
        EXPECT_EQ(drawn[i].in.w[1], want[i].bx) << i;
        EXPECT_EQ(drawn[i].in.w[2], want[i].cx) << i;
        EXPECT_EQ(drawn[i].in.w[3], want[i].dx) << i;
    }
}

// ---------------------------------------------------------------------------
// Checks of the overlays' descriptors.

namespace {

// Its null function makes this a table that ends at once. It is static because the descriptors
// handed out point to it.
const ModuleEntry no_entry_row = {0, 0, nullptr, 0, 0};

}  // namespace

ModuleDescriptor kt_story_no_entries(const ModuleDescriptor* real) {
    // All but the entry table is kept, so the copy still matches the same image while no routine
    // can be found in it.
    ModuleDescriptor d = *real;
    d.entries = &no_entry_row;
    return d;
}

// Checks a module's descriptor against code assembled afresh from the listing, so the expected
// bytes come from the source and not from the table under test. The build is chosen by the
// module's name.
void kt_story_expect_descriptor(int n, const ModuleDescriptor* m, const std::vector<KtEntryRow>& rows,
                                size_t count, uint64_t signature, const std::vector<uint16_t>& far_returns,
                                uint32_t mask, const std::vector<std::pair<uint16_t, size_t>>& lengths) {
    const KtStoryValues& v = kt_story_overlay_of(n, m);
    KtBytes code = kt_story_scene_code(v, kt_story_scene_listing_of(n));
    ASSERT_EQ(rows.size(), count);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        bool one = false;
        for (uint16_t f : far_returns) one |= f == r.off;
        // Eight bytes are the rule and a lone far return has one. An entry in `lengths` overrides
        // both.
        size_t len = one ? 1 : 8;
        for (const auto& l : lengths)
            if (l.first == r.off) len = l.second;
        // Must hold before the bytes are cut out, or the copy would read past the code's end.
        ASSERT_LE(r.off + len, code.size()) << std::hex << r.off;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    std::string name = v.english ? std::string("en/") + v.name : std::string(v.name);
    kt_expect_module(m, name.c_str(), 0, signature, mask, kt_with_code_bytes(rows, known));
    // Rewritten entry words leave the signature as it was; byte 4 counts.
    KtStoryImage im = kt_story_scene_image(v, kt_story_scene_listing_of(n), (uint8_t)n);
    KtImage changed = im.image;
    // Bit i of the mask stands for byte i. Bytes the mask leaves out are altered, and the
    // signature must not notice; a change in byte 4 must alter it.
    for (int i = 0; i < 4; i++)
        if (!(mask >> i & 1)) changed.file[i] ^= 0x5A;
    EXPECT_EQ(rt_signature_of(changed.file.data(), m->signature_mask), rt_signature_of(im.image.file.data(), m->signature_mask));
    changed.file[4] ^= 1;
    EXPECT_NE(rt_signature_of(changed.file.data(), m->signature_mask), rt_signature_of(im.image.file.data(), m->signature_mask));
}

// ---------------------------------------------------------------------------
// Inputs and checks of the fixture.

std::function<void(CpuState*)> KtStoryTest::entry_regs(const KtStoryValues& v, std::function<void(CpuState*)> more) {
    // `v` is held by reference, so it must outlive the returned function. `more` runs last and can
    // override what was set before it.
    return [this, &v, more](CpuState* c) {
        entry_regs(c, v, 0x0400, 0x0080);
        if (more) more(c);
    };
}

std::function<void(CpuState*)> KtStoryTest::entry_poke8(const KtStoryValues& v, uint16_t off, uint8_t value,
                                                        std::function<void(CpuState*)> more) {
    // The byte is written after the standard registers and before `more`, which therefore sees it
    // and may change it.
    return entry_regs(v, [this, off, value, more](CpuState* c) {
        kt_poke8(*c, kt_lin(story.area, off), value);
        if (more) more(c);
    });
}

std::function<void(CpuState*)> KtStoryTest::ring_input(const KtStoryValues& v, RingVars ring, uint16_t counter,
                                                       uint16_t y, uint8_t step, uint8_t al) {
    return entry_regs(v, [this, ring, counter, y, step, al](CpuState* c) {
        kt_poke16(*c, kt_lin(story.area, ring.counter), counter);
        kt_poke16(*c, kt_lin(story.area, ring.y), y);
        kt_poke8(*c, kt_lin(story.area, ring.step), step);
        // Changes the low half only; AH keeps the 13h from entry_regs.
        rt_set_lo(&c->ax, al);
    });
}

void KtStoryTest::ring_against_model(TranslatedFn fn, KtRingModel m, RingVars ring, std::function<uint16_t(int)> cx_3) {
    // The registers are loaded anew for each call, because the routine may return with others.
    auto far = [&] {
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        cpu->es = story.area;
        return kt_far_call(*cpu, story.area, fn);
    };
    story.calls.clear();
    // AL = 1 asks for a fresh start: nothing may be drawn, and the counter must equal the model's
    // starting value.
    cpu->ax = 0x0001;
    ASSERT_TRUE(far());
    EXPECT_TRUE(story.calls.empty());
    EXPECT_EQ(word(ring.counter), m.counter);
    // Enough calls for the counter to reach 120 and for the picture to run through its last steps,
    // which the checks after the loop confirm.
    for (int call = 0; call < 140; call++) {
        SCOPED_TRACE(call);
        story.calls.clear();
        // Set before the call, since the routine asks for it on the way; the model is then given
        // the same answer.
        story.cx_3 = cx_3 ? cx_3(call) : 0;
        cpu->ax = 0x3300;  // AL = 0, AH as the screen update leaves it
        ASSERT_TRUE(far());
        std::vector<KtRingSprite> want = kt_ring_step(m, story.cx_3);
        kt_ring_expect(kt_host_story_calls_of(story, 61), want);
        std::vector<KtStoryCall> asked = kt_host_story_calls_of(story, 3);
        if (!m.picked || m.counter <= 39) {
            EXPECT_TRUE(asked.empty());
        } else {
            ASSERT_EQ(asked.size(), 1u);
            // The question is asked with the plain picture number, before any 0Bh is added for the
            // second look.
            EXPECT_EQ(kt_call::bx(asked[0]) & 0xFF, 6 + m.step);
        }
        // Drawing and asking must account for the whole log, so a stray call to any other service
        // fails here.
        EXPECT_EQ(story.calls.size(), want.size() + asked.size());
        EXPECT_EQ(word(ring.counter), m.counter);
        EXPECT_EQ(word(ring.y), m.y);
        EXPECT_EQ(byte(ring.step), m.step);
    }
    EXPECT_EQ(m.step, 10);
    EXPECT_EQ(m.y, m.y_limit);
}

uint64_t KtStoryTest::cost(const KtStoryImage& im, const ModuleDescriptor* real, TranslatedFn fn, bool far_call,
                           const std::function<void(CpuState*)>& setup) {
    place(im, cost_placed ? nullptr : real, 0x0400, 0x0080);
    // From now on place gets a null descriptor: the real one is passed in the first measurement
    // alone.
    cost_placed = true;
    setup(cpu);
    story.calls.clear();
    uint64_t c0 = cpu->cycles;
    EXPECT_TRUE(far_call ? kt_far_call(*cpu, story.area, fn) : kt_near_call(*cpu, fn));
    // Takes 8 cycles off for each logged host call, leaving the routine's own cost: 500 cycles
    // with three calls count as 476.
    return cpu->cycles - c0 - 8 * story.calls.size();
}

std::vector<std::vector<uint16_t>> KtStoryTest::text_calls() {
    std::vector<std::vector<uint16_t>> out;
    for (const KtStoryCall& c : kt_host_story_calls_of(story, 64)) {
        EXPECT_EQ(kt_call::ds(c), story.area);
        // The order SI, DI, BX, CX, DX is the one that expect_text_scene uses for its rows.
        out.push_back({kt_call::si(c), kt_call::di(c), kt_call::bx(c), kt_call::cx(c), kt_call::dx(c)});
    }
    return out;
}

void KtStoryTest::expect_text_scene(const std::vector<uint16_t>& head, const std::vector<std::vector<uint16_t>>& rows) {
    std::vector<uint16_t> want = head, got = kt_host_story_numbers(story);
    // The whole run must be the head, 120 calls of 48, one 64 for each text row, 20 more of 48 and
    // a final 47. With three rows that makes 144 calls after the head.
    for (int i = 0; i < 120; i++) want.push_back(48);
    for (size_t i = 0; i < rows.size(); i++) want.push_back(64);
    for (int i = 0; i < 20; i++) want.push_back(48);
    want.push_back(47);
    EXPECT_EQ(got, want);
    std::vector<KtStoryCall> t = kt_host_story_calls_of(story, 64);
    ASSERT_EQ(t.size(), rows.size());
    // Each row needs at least five words, as they are read without a check.
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kt_call::si(t[i]), rows[i][0]);
        EXPECT_EQ(kt_call::di(t[i]), rows[i][1]);
        EXPECT_EQ(kt_call::bx(t[i]), rows[i][2]);
        EXPECT_EQ(kt_call::cx(t[i]), rows[i][3]);
        EXPECT_EQ(kt_call::dx(t[i]), rows[i][4]);
        EXPECT_EQ(kt_call::ds(t[i]), story.area);
    }
    ASSERT_FALSE(story.calls.empty());
    EXPECT_EQ(kt_call::dx(story.calls.back()) & 0xFF, 0);
}

void kt_story_path_to_closing(int f, uint16_t pos[4], uint16_t x, uint16_t y) {
    pos[0] = (uint16_t)(0x100 + 8 * f);
    pos[1] = 0;
    // Two near misses come first, one off in x and then one off in y, so a trigger that tests a
    // single coordinate fires too early. Frames 22 and 23 hit the point exactly, twice running.
    if (f == 20) pos[0] = (uint16_t)(x + 1), pos[1] = y;
    if (f == 21) pos[0] = x, pos[1] = (uint16_t)(y + 1);
    if (f == 22 || f == 23) pos[0] = x, pos[1] = y;
    // The last element is left as it is; kt_story_play_stage has zeroed it for the frame.
    pos[2] = (uint16_t)(f * 4);
}

// ---------------------------------------------------------------------------
// Whole-stage fixture.

void KtStoryStage::stage_image(int n, const ModuleDescriptor* module) {
    im = kt_story_image(kt_story_overlay_of(n, module), (uint8_t)n, true);
    real = module;
    // Kept in the fixture because expect_runs_agree passes its address on to a child run.
    no_entries = kt_story_no_entries(module);
}

void KtStoryStage::frame(uint16_t x, uint16_t y) {
    // Noted before the frame is played, so frame f starts at the f-th entry. A stage that sets its
    // frames in another way has to keep to this.
    frame_start.push_back(story.calls.size());
    kt_host_set_camera(cpu, x, y);
    kt_host_set_player(cpu, x, y);
    kt_host_story_play_frame(cpu);
}

void KtStoryStage::run_stage() {
    kt_host_story_load(cpu, im.image);
    frames();
    // The closing entry that kt_story_frames_of needs; the calls of the clearing that follows stay
    // outside the last frame.
    frame_start.push_back(story.calls.size());
    kt_host_story_clear(cpu);
}

KtChild KtStoryStage::stage_child(const ModuleDescriptor* desc, bool mark, bool registers) {
    return kt_story_stage_child(cpu, story, im.image, desc, mark, registers, [this] { run_stage(); });
}

// Works on the log in this process, so the stage must have been played here and not merely in a
// child.
std::vector<int> KtStoryStage::frames_of(uint16_t n) { return kt_story_frames_of(story, frame_start, n); }

void KtStoryStage::expect_runs_agree(const std::vector<uint16_t>& lone) {
    KtChild native = stage_child(real, false, true);
    // Plays the stage with the module's routines and again with none of them. Calls, registers,
    // cycles and memory must come out alike.
    kt_story_expect_same_runs(native, stage_child(&no_entries, false, true), lone);
    EXPECT_GE(kt_story_interpreted(native.err).size(), 1u);
}

void KtStoryStage::expect_marked_run_agrees() {
    // Registers stay out of both digests, so the two runs are held to the same calls, events and
    // memory, but not to the same register values.
    KtChild plain = stage_child(real, false, false);
    KtChild marked = stage_child(real, true, false);
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    EXPECT_EQ(kt_story_digest_difference(plain.out, marked.out), "");
}

void KtStoryTest::spawns_from_host_data(uint16_t count, uint16_t full) {
    // Answers host call 16 from data in the host's segment. The counts are captured by value
    // because the function stays in the script after this method has returned.
    story.script[16] = [count, full](CpuState* c) {
        uint8_t k = kt_host_byte(c, count);
        // Counted even when the request is then refused, so each request looks at the next byte
        // after `full`.
        kt_host_set_byte(c, count, (uint8_t)(k + 1));
        c->es = kt_host().data;
        c->di = 0xFFFF;
        // A nonzero byte refuses request k, and DI stays FFFFh. If the byte is 0, request k gets
        // record k, with BH stored at 0Ah and DL at 0Fh.
        if (kt_host_byte(c, (uint16_t)(full + k))) return;
        c->di = kt_host_record(k);
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0A), rt_hi(c->bx));
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0F), rt_lo(c->dx));
    };
}
