/*
 * Builds a synthetic main-program image, runs it in place or as a DOS program, and logs the calls
 * it makes to addresses outside translated code and to fake overlays. The interpreter hook and
 * most fake entries pass through note_and_answer, which logs the call, may stop the run by longjmp
 * into KtJoTest::run, and otherwise runs the test's answer for that offset. The log, answers,
 * counts and stop are globals, so SetUp and TearDown reset them. The fakes are found by signature,
 * so each descriptor is computed from the same bytes that are written as its file. Image changes
 * go in before the twin and the EXE are made from them.
 */
#include "tests/support/kt_jo.h"

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>
#include <setjmp.h>

#include <map>
#include <utility>

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "runtime/host/slots.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/jo/jo.h"
#include "translated/programs/programs.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"

// ---------------------------------------------------------------------------
// The synthetic image.

void kt_jo_put8(KtImage& image, uint32_t at, uint8_t v) {
    // A write past the end grows the file with zero bytes, so the order of the puts does not
    // matter.
    if (image.file.size() <= at) image.file.resize(at + 1, 0);
    image.file[at] = v;
}

void kt_jo_put16(KtImage& image, uint32_t at, uint16_t v) {
    kt_jo_put8(image, at, (uint8_t)v);
    kt_jo_put8(image, at + 1, (uint8_t)(v >> 8));
}

const KtJoText kt_jo_english_texts[KT_JO_ENGLISH_TEXTS] = {
    {0x0012, "Options"},  {0x0022, "New Game"},  {0x0031, "Continue"}, {0x0040, "Ext. mem"},
    {0x004B, "On"},       {0x0050, "Off"},       {0x0057, "Music test"}, {0x0065, "Back to the menu"},
    {0x007B, "Try again"}, {0x008A, "Save & title"}, {0x0099, "Title"},
};
const char* const kt_jo_text_record = "GAME OVER";

void kt_jo_put_english_texts(KtImage& image) {
    for (const KtJoText& t : kt_jo_english_texts) {
        size_t n = strlen(t.text);
        // The bound is i <= n, so the ending NUL is written too.
        for (size_t i = 0; i <= n; i++) kt_jo_put8(image, kt_jo_ds((uint16_t)(t.off + i)), (uint8_t)t.text[i]);
    }
    // The record is two position words at 0004h and 0006h and the text from 0008h. "GAME OVER"
    // with its NUL takes 10 bytes and ends at 0011h, just before the first menu text at 0012h, so
    // a longer text would run into it.
    kt_jo_put16(image, kt_jo_ds(0x0004), KT_JO_TEXT_RECORD_X);
    kt_jo_put16(image, kt_jo_ds(0x0006), KT_JO_TEXT_RECORD_Y);
    size_t n = strlen(kt_jo_text_record);
    for (size_t i = 0; i <= n; i++) kt_jo_put8(image, kt_jo_ds((uint16_t)(0x0008 + i)), (uint8_t)kt_jo_text_record[i]);
}

// The index is a sum of held directions: up 1, down 2, left 4, right 8. Down with left is 6 and
// gives 3693h. Entries 12 to 15 repeat 0 to 3, because left and right together cancel out.
const uint16_t kt_jo_direction_table[16] = {
    0x3632, 0x369F, 0x374B, 0x3632,  // none, up, down, up and down
    0x3669, 0x3669, 0x3693, 0x3693,  // left, left with up, down-left
    0x364B, 0x364B, 0x3687, 0x3687,  // right, right with up, down-right
    0x3632, 0x369F, 0x374B, 0x3632,  // left and right: as none, up, down
};

KtImage kt_jo_image() {
    KtImage image = kt_image(0, (size_t)JO_OWN_PARAGRAPHS * 16);
    // C3h is a near return, placed at each translated entry up to the row with a null function.
    // The index is not checked, so every entry offset must lie inside the size given to kt_image.
    // The later puts overwrite some of these bytes.
    for (const ModuleEntry* e = jo_module.entries; e->func; e++) image.file[e->off] = 0xC3;
    // The first 32 bytes: the program entry's own (its entries up to 001Fh
    // are translated, so the bytes are not run), a text of the test's.
    kt_image_put_text(image, 0x0000, "kt JO.EXE main program image...");
    kt_jo_put16(image, kt_jo_ds(JO_FRAME_VSYNCS), 1);
    // The direction handlers' table; the player at rest, facing right.
    for (int i = 0; i < 16; i++)
        kt_jo_put16(image, (uint32_t)(JO_DIRECTION_TABLE + 2 * i), kt_jo_direction_table[i]);
    // 8000h stands for speed zero, so the zero of a blank image would not be a player at rest.
    kt_jo_put16(image, kt_jo_ds(JO_PLAYER_SPEED_X), 0x8000);
    kt_jo_put16(image, kt_jo_ds(JO_PLAYER_SPEED_Y), 0x8000);
    kt_jo_put16(image, kt_jo_ds(JO_PLAYER_FACING), 1);
    kt_jo_put8(image, kt_jo_ds(JO_CLIMB_FRAME), 0xFF);
    // No stage has a visual scene, nor a picture after its clear (eleven
    // stages: the loop tests play one more than the game).
    for (int s = 0; s < 11; s++) {
        kt_jo_put8(image, (uint32_t)(JO_VORADA_SCENE_TABLE + s), 0xFF);
        kt_jo_put16(image, kt_jo_ds((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * s)), 0xFFFF);
    }
    // The "$"-ended texts of the set-up, the disk message, the picture
    // guard and the extended-memory copy.
    const struct {
        uint16_t off;
        const char* text;
    } texts[] = {
        {JO_TEXT_SETUP, "\r\n$"},           {JO_TEXT_NO_DISK, "KT NO DISK$"},
        {JO_TEXT_DISK, "KT DISK$"},          {JO_TEXT_DISK_LETTER, "\x82\x60 KT DISK LETTER$"},
        {JO_TEXT_OVERFLOW, "KT OVERFLOW$"},  {JO_TEXT_EXTENDED, "KT EXT$"},
        {JO_TEXT_EXTENDED_DONE, "KT EXT DONE$"},
    };
    // Only the characters up to the C string's NUL are copied; the "$" is what ends the text for
    // DOS.
    for (const auto& t : texts)
        for (size_t i = 0; t.text[i]; i++) kt_jo_put8(image, kt_jo_ds((uint16_t)(t.off + i)), (uint8_t)t.text[i]);
    return image;
}

// Fills 256 direction vectors of two signed words, (30000 sin, -30000 cos), over 1E10h to 220Fh,
// and two tables of five words. Angle 0 gives (0, -30000), stored as 0000h and 8AD0h; angle 64
// gives (30000, 0). The offsets count from the start of the image, not from the data segment.
void kt_jo_put_weapon_tables(KtImage& image) {
    enum : uint16_t { VECTORS = 0x1E10 };
    const double pi = 3.14159265358979323846;
    for (int a = 0; a < 256; a++) {
        double t = a * 2 * pi / 256;
        kt_jo_put16(image, (uint32_t)(VECTORS + 4 * a), (uint16_t)(int16_t)lround(30000 * sin(t)));
        kt_jo_put16(image, (uint32_t)(VECTORS + 4 * a + 2), (uint16_t)(int16_t)lround(-30000 * cos(t)));
    }
    const uint16_t weapons[5] = {0x2BE6, 0x2BE7, 0x2C1C, 0x2C83, 0x2CA8};
    const uint16_t shots[5] = {0x3F21, 0x3F84, 0x3F22, 0x3F80, 0x3F85};
    for (int i = 0; i < 5; i++) {
        kt_jo_put16(image, (uint32_t)(JO_SPECIAL_TABLE + 2 * i), weapons[i]);
        kt_jo_put16(image, (uint32_t)(JO_SHOT_KIND_TABLE + 2 * i), shots[i]);
    }
}

// Limit between direction i and i + 1 of a 256-step circle, as a slope in 32nds: the tangent is
// taken half a step past i. Index 0 gives 0.39, rounded to 0; 31 gives 31; 32 gives 33; 63, the
// last one written to the table, gives 2607.
uint16_t kt_jo_direction_step(int i) {
    const double pi = 3.14159265358979323846;
    double t = 32 * tan((i + 0.5) * pi / 128);
    return (uint16_t)(t > 65535 ? 65535 : lround(t));
}

void kt_jo_put_direction_steps(KtImage& image) {
    for (int i = 0; i < 64; i++) kt_jo_put16(image, (uint32_t)(JO_DIRECTION_THRESHOLDS + 2 * i), kt_jo_direction_step(i));
}

KtBytes kt_jo_exe(const KtImage& image) {
    return kt_mz_file(image, JO_SEG_END, 0x0000, 0x0000, JO_SEG_STACK, 0x0400);
}

// ---------------------------------------------------------------------------
// Recorder.

std::vector<KtJoCall> kt_jo_calls;
// Keyed by offset alone, not by module, so an answer also runs for another module's call that is
// noted under the same offset.
static std::map<uint16_t, std::function<void(CpuState*)>> answers;
// Calls noted per offset since the last reset; kt_jo_stop_at compares its n with this.
static std::map<uint16_t, int> reached;
static uint16_t stop_off;
static int stop_n;  // 0: no stop
// Points at the jump buffer on the stack of KtJoTest::run and is null whenever no such run is
// active.
static jmp_buf* stop_jump;

std::vector<uint16_t> kt_jo_call_offsets() {
    std::vector<uint16_t> v;
    for (const KtJoCall& c : kt_jo_calls) v.push_back(c.off);
    return v;
}

// Replaces an earlier answer for the offset. The answer must itself return to the caller, near or
// far as it was called, because the default return is skipped once an answer has run.
void kt_jo_answer(uint16_t off, std::function<void(CpuState*)> fn) { answers[off] = std::move(fn); }

void kt_jo_return(CpuState* cpu) { rt_ret(cpu, 0); }

// Stops at the n-th noted call of the offset, counted from the last recorder reset and not from
// here. With n already passed the run does not stop; n = 0 means no stop.
void kt_jo_stop_at(uint16_t off, int n) {
    stop_off = off;
    stop_n = n;
}

// Module whose code must not reach the interpreter hook: the recorder makes such a call fatal.
// Null refuses none.
const char* kt_jo_refused_module;

// Clearing stop_n is enough to cancel a stop; stop_off has no meaning without it.
void kt_jo_recorder_reset() {
    kt_jo_refused_module = nullptr;
    kt_jo_calls.clear();
    answers.clear();
    reached.clear();
    stop_n = 0;
}

// Does not come back to its caller while KtJoTest::run is active. Elsewhere, as inside the child
// of run_jo, there is nothing to jump to, so the test is marked failed and the function returns.
void kt_jo_stop_now() {
    if (stop_jump) longjmp(*stop_jump, 1);
    ADD_FAILURE() << "recorder stop outside kt_jo_run";
}

// Sets the segments as for a program loaded at load_seg and keeps jo_base registered for unwinding
// only during the near call. A null module leaves the CPU's current one in place.
void kt_jo_read_continue_child(CpuState* cpu, uint16_t load_seg, const ModuleDescriptor* module) {
    if (module) cpu->module = module;
    cpu->cs = load_seg;
    cpu->load_seg = load_seg;
    cpu->ds = (uint16_t)(load_seg + JO_SEG_DATA);
    cpu->es = cpu->ds;
    rt_unwind_set(&jo_base);
    rt_near_call(cpu, jo_read_continue, 0x0100);
    rt_unwind_drop(&jo_base);
}

// Notes a call, stops the run when asked, runs the test's answer: true when
// an answer ran.
static bool note_and_answer(CpuState* cpu, uint16_t ip) {
    // With noting switched off nothing is logged, counted or stopped, but answers still run.
    if (kt_calls_noted) {
        // The copy of the CPU is taken before an answer can change it, with the word at SS:SP: the
        // return offset for near and far calls alike. Logging comes before the stop test, so the
        // call that stops the run is the last one in the log.
        kt_jo_calls.push_back(KtJoCall{ip, *cpu, rt_read16(cpu, cpu->ss, cpu->sp),
                                       cpu->module ? cpu->module->name : ""});
        int n = ++reached[ip];
        if (stop_n && ip == stop_off && n == stop_n) kt_jo_stop_now();
    }
    auto it = answers.find(ip);
    if (it == answers.end()) return false;
    it->second(cpu);
    return true;
}

// Runs in place of the interpreter. Without an answer it makes a near return, so an address that
// is far-called needs an answer ending in a far return, such as kt_jo_retf.
static void recorder(CpuState* cpu, uint16_t ip) {
    if (kt_jo_refused_module && cpu->module && strcmp(cpu->module->name, kt_jo_refused_module) == 0)
        rt_fatal("%s: %04x:%04x would run in the interpreter", cpu->module->name, cpu->cs, ip);
    if (!note_and_answer(cpu, ip)) kt_jo_return(cpu);
}

// ---------------------------------------------------------------------------
// Fakes.

const char* const kt_jo_grp_names[2] = {"GRPGDC.COM", "VIRURA.COM"};
// While true, the fake decoder holds a key from the stage title's decode call until graphics
// service 22, to cut the title short. SetUp turns it on again for each test.
bool kt_jo_quick_stage_titles = true;
static bool scene_in_runs;  // kt_jo_add_scene was called: run_jo's list holds the scene fake too
static void add_scene_module();
uint8_t kt_jo_decoder_palette[48];
KtJoStoryView kt_jo_story_view;
// Data segment that the fake story reads and writes. kt_jo_world_placed sets it, so that must run
// before the story's main entry is called.
uint16_t kt_jo_story_data;
// Bytes 2A25h to 2A73h of the data segment, 79 in all, as they stood at the last full call of the
// story's main entry; index = offset - 2A25h.
std::vector<uint8_t> kt_jo_story_seen;

// The extra row, here and in the tables below, is for the null function that ends the list.
static ModuleEntry grp_entries[2][KT_JO_GRP_SERVICES + 1];
static ModuleEntry decoder_entries[2];
static ModuleEntry story_entries[4 + KT_JO_STORY_HANDLERS + 1];
// The module list holds the addresses of these descriptors, so they must outlive a test, and the
// address is how a second add is noticed.
static ModuleDescriptor grp_modules[2], decoder_module, story_module;

// Hash of the first 32 bytes; a shorter file counts as padded with zeros.
static uint64_t signature_of(const KtBytes& file) {
    uint8_t head[32] = {};
    memcpy(head, file.data(), file.size() < 32 ? file.size() : 32);
    return rt_fnv1a(head, 32);
}

KtBytes kt_jo_grp_file(int build) {
    KtBytes f;
    for (int n = 0; n < KT_JO_GRP_SERVICES; n++) {
        uint16_t off = kt_jo_grp(build, n);
        f.push_back((uint8_t)off);
        f.push_back((uint8_t)(off >> 8));
    }
    for (const char* c = kt_jo_grp_names[build]; *c; c++) f.push_back((uint8_t)*c);
    return f;
}

// The text takes bytes 2 to 28, inside the 32 bytes that make the signature, so it sets this file
// apart from other files.
KtBytes kt_jo_decoder_file() {
    KtBytes f(64, 0x90);
    const char* text = "kt fake MAGLOAD.COM decoder";
    memcpy(f.data() + 2, text, strlen(text));
    return f;
}

// The tag fills only bytes 32 to 63, behind the signature, so all story files match the one fake
// module while a test can still tell which was loaded. The header holds four entry words and then
// eight list words, which all lead to the same word FFFFh.
KtBytes kt_jo_story_file(uint8_t tag) {
    KtBytes f(KT_JO_STORY_SIZE, 0);
    memset(f.data() + 32, tag, 32);
    const uint16_t words[4] = {KT_JO_STORY_MAIN, KT_JO_STORY_EVENT, KT_JO_STORY_CLEAR, KT_JO_STORY_FINISH};
    for (int i = 0; i < 12; i++) {
        uint16_t w = i < 4 ? words[i] : (uint16_t)KT_JO_STORY_LISTS;
        f[2 * i] = (uint8_t)w;
        f[2 * i + 1] = (uint8_t)(w >> 8);
    }
    memcpy(f.data() + 24, "ktstory.", 8);  // the signature's bytes: the same for every tag
    f[KT_JO_STORY_LISTS] = 0xFF;
    f[KT_JO_STORY_LISTS + 1] = 0xFF;
    return f;
}

static bool title_button_held;  // the fake decoder holds button 2 for the stage title
static void title_stop_end();

// Serves every row of both builds, since the caller passes the entry's offset in AX; that offset
// is what gets noted. At service 22 the title's key is let go first, so an answer for that call
// already finds it released.
static void fake_grp(CpuState* cpu) {
    if (title_button_held && (cpu->ax == kt_jo_grp(0, 22) || cpu->ax == kt_jo_grp(1, 22))) {
        host_key_set_held(0x2A, 0);
        title_button_held = false;
    }
    if (!note_and_answer(cpu, cpu->ax)) rt_retf(cpu, 0);
}

static void fake_decoder(CpuState* cpu) {
    // Called by jo_decode_mag (under its far return and its ten words) from
    // the stage title: button 2 held until the title's end.
    uint16_t caller = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24));
    // The caller is the word at SP + 24: 4 bytes of far return and 20 of saved words lie below it.
    // The range 5C7Ch to 5F83h picks out the stage title, so that decodes made from elsewhere
    // leave the key alone.
    if (kt_jo_quick_stage_titles && cpu->ax == 0x0F00 && caller >= 0x5C7C && caller < 0x5F84) {
        host_key_set_held(0x2A, 1);
        title_button_held = true;
    }
    // Noted under offset 0. An answer there replaces the palette and the far return as well.
    if (note_and_answer(cpu, 0)) return;
    for (int i = 0; i < 48; i++) rt_write8(cpu, cpu->es, (uint16_t)(cpu->di + i), kt_jo_decoder_palette[i]);
    rt_retf(cpu, 0);
}

// Always noted as the main entry, whatever AX holds. An answer that still wants the default work
// can end with kt_jo_story_main_part, which makes the far return.
static void fake_story(CpuState* cpu) {
    if (note_and_answer(cpu, KT_JO_STORY_MAIN)) return;
    kt_jo_story_main_part(cpu);
}

void kt_jo_story_main_part(CpuState* cpu) {
    // BP equal to ES tells the tick's call from the other one. The tick changes nothing; the other
    // call takes the snapshot and sets the view.
    if (cpu->bp == cpu->es) {  // the story tick's call
        rt_retf(cpu, 0);
        return;
    }
    uint16_t d = kt_jo_story_data;
    kt_jo_story_seen.clear();
    // Taken before the writes below, so it shows what the main program had set and not the test's
    // view.
    for (uint16_t o = 0x2A25; o <= 0x2A73; o++) kt_jo_story_seen.push_back(rt_read8(cpu, d, o));
    const KtJoStoryView& v = kt_jo_story_view;
    rt_write16(cpu, d, JO_CAMERA, v.camera_x);
    rt_write16(cpu, d, JO_CAMERA + 2, v.camera_y);
    rt_write16(cpu, d, JO_PLAYER_VIEW_X, v.view_x);
    rt_write16(cpu, d, JO_PLAYER_VIEW_Y, v.view_y);
    rt_write8(cpu, d, JO_FRONT_LAYER, v.front_layer);
    rt_write8(cpu, d, JO_PAN_X, v.pan_x);
    rt_write8(cpu, d, JO_PAN_Y, v.pan_y);
    cpu->ds = 0x1234;  // the caller puts its own back
    rt_retf(cpu, 0);
}

// One function per offset, because an entry function gets only the CPU state and could not tell
// which row led to it.
template <uint16_t Off>
static void fake_story_entry(CpuState* cpu) {
    if (!note_and_answer(cpu, Off)) rt_retf(cpu, 0);
}

template <int... N>
static void story_handler_rows(ModuleEntry* rows, std::integer_sequence<int, N...>) {
    // The template argument must be a constant, so the offset is spelled out as 7110h + 4n. It has
    // to agree with kt_jo_story_handler, or a handler would be noted under another offset than the
    // one it was called at.
    const TranslatedFn fns[] = {fake_story_entry<(uint16_t)(0x7110 + 4 * N)>...};
    for (int n = 0; n < KT_JO_STORY_HANDLERS; n++) rows[n] = {0, kt_jo_story_handler(n), fns[n], 0, 0};
}

void kt_jo_add_fakes() {
    for (const ModuleDescriptor* const* m = rt_module_list(); *m; m++)
        if (*m == &grp_modules[0]) return;  // already in the list
    for (int b = 0; b < 2; b++) {
        for (int n = 0; n < KT_JO_GRP_SERVICES; n++) grp_entries[b][n] = {0, kt_jo_grp(b, n), fake_grp, 0, 0};
        grp_entries[b][KT_JO_GRP_SERVICES] = {0, 0, nullptr, 0, 0};
        // The mask has all 32 bits set, so every byte of the hashed head counts.
        grp_modules[b] = {kt_jo_grp_names[b], 0, signature_of(kt_jo_grp_file(b)), 0xFFFFFFFFu, grp_entries[b]};
        kt_program_add(&grp_modules[b]);
    }
    decoder_entries[0] = {0, 0, fake_decoder, 0, 0};
    decoder_module = {"MAGLOAD.COM", 0, signature_of(kt_jo_decoder_file()), 0xFFFFFFFFu, decoder_entries};
    kt_program_add(&decoder_module);
    story_entries[0] = {0, KT_JO_STORY_MAIN, fake_story, 0, 0};
    story_entries[1] = {0, KT_JO_STORY_EVENT, fake_story_entry<KT_JO_STORY_EVENT>, 0, 0};
    story_entries[2] = {0, KT_JO_STORY_CLEAR, fake_story_entry<KT_JO_STORY_CLEAR>, 0, 0};
    story_entries[3] = {0, KT_JO_STORY_FINISH, fake_story_entry<KT_JO_STORY_FINISH>, 0, 0};
    story_handler_rows(story_entries + 4, std::make_integer_sequence<int, KT_JO_STORY_HANDLERS>());
    story_entries[4 + KT_JO_STORY_HANDLERS] = {0, 0, nullptr, 0, 0};
    // Mask bits stand for bytes: FF0000FFh takes 0 to 7, the four entry words, and 24 to 31,
    // "ktstory.". The list words between them do not count.
    story_module = {"STORY.COM", 0, rt_signature_of(kt_jo_story_file(0).data(), 0xFF0000FFu), 0xFF0000FFu,
                    story_entries};
    kt_program_add(&story_module);
}

static ModuleEntry enemy_entries[KT_JO_ENEMY_ENTRIES + 1];
static ModuleDescriptor enemy_module;

// For answers to entries that are far-called, where kt_jo_return would leave the return segment on
// the stack.
void kt_jo_retf(CpuState* cpu) { rt_retf(cpu, 0); }

template <int N>
static void fake_enemy(CpuState* cpu) {
    if (!note_and_answer(cpu, kt_jo_enemy(N))) rt_retf(cpu, 0);
}

template <int... N>
static void enemy_rows(std::integer_sequence<int, N...>) {
    const TranslatedFn fns[] = {fake_enemy<N>...};
    for (int n = 0; n < KT_JO_ENEMY_ENTRIES; n++) enemy_entries[n] = {0, kt_jo_enemy(n), fns[n], 0, 0};
}

// Copies the image into the loaded program's enemy area, so cpu->load_seg must be that program's.
// The descriptor is computed anew on every call, even when it is already in the list, so a
// different image is still recognised.
void kt_jo_place_enemy(CpuState* cpu, const KtBytes& image) {
    uint16_t seg = (uint16_t)(cpu->load_seg + JO_SEG_ENEMY_AREA);
    memcpy(cpu->mem + (size_t)seg * 16, image.data(), image.size());
    enemy_rows(std::make_integer_sequence<int, KT_JO_ENEMY_ENTRIES>());
    enemy_entries[KT_JO_ENEMY_ENTRIES] = {0, 0, nullptr, 0, 0};
    uint8_t head[32] = {};
    memcpy(head, image.data(), image.size() < 32 ? image.size() : 32);
    // FFC003FFh takes bytes 0 to 9, the five header words, and 22 to 31, the text; bytes 10 to 21
    // may differ.
    enemy_module = {"KTENEMY.COM", 0, rt_signature_of(head, 0xFFC003FFu), 0xFFC003FFu, enemy_entries};
    for (const ModuleDescriptor* const* m = rt_module_list(); *m; m++)
        if (*m == &enemy_module) return;  // already in the list
    kt_program_add(&enemy_module);
}

// The header's second word, 0020h, leads to the behaviour table and the next three to entries 0 to
// 2.
KtBytes kt_jo_enemy_file() {
    KtBytes f(0x40, 0);
    const uint16_t words[] = {0x0000, 0x0020, kt_jo_enemy(0), kt_jo_enemy(1), kt_jo_enemy(2)};
    for (int i = 0; i < 5; i++) {
        f[2 * i] = (uint8_t)words[i];
        f[2 * i + 1] = (uint8_t)(words[i] >> 8);
    }
    const char* text = "kt fake stage";
    // Cut to 10 bytes, "kt fake st", because the behaviour table begins at 20h, right after 16h +
    // 10.
    memcpy(f.data() + 0x16, text, strlen(text) < 10 ? strlen(text) : 10);
    // Behaviour table at 20h: every group's word 30h, every mode's word the
    // behaviour entry.
    for (int i = 0; i < 8; i++) {
        // Even bytes are low halves, odd ones high, so this makes four words 0030h at 20h and four
        // words with the offset of entry 4 at 30h. Groups and modes 0 to 3 are covered; higher
        // ones would read past the tables.
        f[0x20 + i] = (uint8_t)(i & 1 ? 0x00 : 0x30);
        f[0x30 + i] = (uint8_t)(i & 1 ? kt_jo_enemy(4) >> 8 : kt_jo_enemy(4));
    }
    return f;
}

std::vector<KtJoCall> kt_jo_calls_of(const char* module) {
    std::vector<KtJoCall> v;
    for (const KtJoCall& c : kt_jo_calls)
        if (strcmp(c.module, module) == 0) v.push_back(c);
    return v;
}

std::vector<int> kt_jo_grp_numbers(int build) {
    std::vector<int> v;
    // Entries lie 4 bytes apart, so an offset 38h past the first one is service 14.
    for (const KtJoCall& c : kt_jo_calls_of(kt_jo_grp_names[build])) v.push_back((c.off - kt_jo_grp(build, 0)) / 4);
    return v;
}

void kt_jo_recorder_install() { rt_dispatch_set_interpreter(recorder); }
void kt_jo_recorder_remove() { rt_dispatch_set_interpreter(nullptr); }

// ---------------------------------------------------------------------------
// Fixture.

std::string kt_jo_build_name(const testing::TestParamInfo<const ModuleDescriptor*>& info) {
    return info.param == &en_jo_module ? "English" : "Japanese";
}

// Compares only words 0 to 11: the flags and return words are copied from `after` first, so a
// change there is not reported.
std::string kt_jo_changed(const KtRegs& before, const KtRegs& after) {
    KtRegs x = before;
    for (int i = 12; i < RT_REG_WORDS; i++) x.w[i] = after.w[i];  // flags, ret_ip, ret_cs
    return kt_changed(x, after);
}

// Gives each general register its own value, so a lost or swapped one shows. ES is the caller's
// choice, and DS, SS and SP stay as they are. The result is the `before` for kt_jo_changed.
KtRegs kt_jo_mark_registers(CpuState* cpu, uint16_t es) {
    cpu->ax = 0x1111;
    cpu->bx = 0x2222;
    cpu->cx = 0x3333;
    cpu->dx = 0x4444;
    cpu->si = 0x5555;
    cpu->di = 0x6666;
    cpu->bp = 0x7777;
    cpu->es = es;
    return kt_regs(*cpu);
}

// The division is cut to whole cycles and 1 added, so the step is longer than a frame and never
// falls short of it: 1000.4 gives 1001.
uint64_t kt_jo_frame_cycles() {
    return (uint64_t)((double)PC98_FRAME_PERIOD_NS / pc98_clock.ns_per_cycle) + 1;
}

void KtJoTest::SetUp() {
    KtProgramTest::SetUp();
    kt_int_reset();
    kt_jo_recorder_reset();
    kt_jo_recorder_install();
    kt_jo_quick_stage_titles = true;
    scene_in_runs = false;
    title_button_held = false;
    // Small driver buffers: the program's regions need most of the arena.
    kt_sound.song_seg = dos_lower_mem_top(0x100);
    kt_sound.effect_seg = dos_lower_mem_top(0x100);
    kt_sound_install_apart(cpu);
    make_twin();
}

void KtJoTest::TearDown() {
    // The poll hook, the interpreter hook and held keys are global and would carry over into the
    // next test, so they are taken down before the base fixture.
    title_stop_end();
    kt_jo_recorder_remove();
    kt_jo_recorder_reset();
    rt_unwind_base = nullptr;
    host_keyboard = KeyboardState{};
    kt_int_reset();
    KtProgramTest::TearDown();
}

void KtJoTest::make_twin() {
    // Empties the module list before adding the twin, so fakes added earlier are gone afterwards
    // and must be added again.
    kt_program_clear();
    twin = kt_program_twin(program, image);
}

void KtJoTest::place(const char* tail) {
    // Memory is taken and the twin registered only the first time. Later calls copy the image and
    // set the registers again at the same segment, which undoes what a run changed in the image.
    if (!L) {
        psp = dos_lower_mem_top((uint16_t)(JO_SEG_END + 0x10));
        L = (uint16_t)(psp + 0x10);
        rt_module_add(twin, L, (uint16_t)((image.file.size() + 15) / 16));
    }
    memcpy(cpu->mem + (size_t)L * 16, image.file.data(), image.file.size());
    size_t n = strlen(tail);
    // DOS form of the command tail: the count at 80h, the text from 81h, then a carriage return
    // that is not counted. "AB" gives 02 41 42 0D.
    kt_poke8(*cpu, kt_lin(psp, 0x80), (uint8_t)n);
    kt_poke_str(*cpu, kt_lin(psp, 0x81), tail, false);
    kt_poke8(*cpu, kt_lin(psp, (uint16_t)(0x81 + n)), 0x0D);
    cpu->cs = L;
    cpu->ds = cpu->es = data_seg();
    cpu->ss = (uint16_t)(L + JO_SEG_STACK);
    cpu->sp = JO_STACK_TOP;
    // Interrupts enabled, all arithmetic flags clear; bit 1 is always set on this processor.
    cpu->flags = 0x0202;
    cpu->module = twin;
    cpu->load_seg = L;
}

// Runs fn until it returns (false) or until kt_jo_stop_now jumps back here (true).
bool KtJoTest::run(TranslatedFn fn) {
    jmp_buf jump;
    int depth = rt_call_depth;
    stop_jump = &jump;
    bool stopped = setjmp(jump) != 0;
    if (!stopped) rt_call(cpu, fn);
    stop_jump = nullptr;
    // A jump skips the returns of all calls in between, so the call depth, a pending tail call and
    // the unwind entries above this level are put back by hand.
    rt_call_depth = depth;
    rt_tail_next = nullptr;
    rt_unwind_forget_above(depth);
    return stopped;
}

void KtJoTest::put_jo() {
    make_twin();
    // Written from the same image as the twin made just above, so the loaded file matches its
    // signature. Later changes to the image need another put_jo.
    put_game_file("JO.EXE", kt_jo_exe(image));
}

KtChild KtJoTest::run_jo(const char* tail, const std::function<void()>& before) {
    put_jo();
    // Has to follow put_jo, which empties the module list.
    if (fakes) kt_jo_add_fakes();
    if (scene_in_runs) add_scene_module();
    return kt_run_child([&] {
        state_slots_reset();
        if (before) before();
        int32_t r = dos_run_file(cpu, "JO.EXE", tail);
        // The child's output is the way the result gets back to the test.
        printf("run returned %d\n", (int)r);
    });
}

// Writes to the image and, once the program is placed, to its memory too, so it works before and
// after place.
void KtJoTest::put8(uint16_t off, uint8_t v) {
    kt_jo_put8(image, kt_jo_ds(off), v);
    if (L) set8(off, v);
}

// A name record is the disk byte and then the NUL-ended name: for A150h the disk is at A150h and
// the name starts at A151h.
void KtJoTest::put_name(uint16_t off, const char* name, uint8_t disk) {
    put8(off, disk);
    size_t n = strlen(name);
    for (size_t i = 0; i <= n; i++) put8((uint16_t)(off + 1 + i), (uint8_t)name[i]);
}

void KtJoTest::put_world(bool both_builds) {
    put_name(JO_NAME_VIRURA, "VIRURA.COM");
    put_name(JO_NAME_GRPGDC, "GRPGDC.COM");
    put_name(JO_NAME_HUD_SHEET, "KTHUDSHT");
    put_name(JO_NAME_MAGLOAD, "MAGLOAD.COM");
    put_name(JO_NAME_VORADA, "VORADA.COM");
    put_game_file("GRPGDC.COM", kt_jo_grp_file(0));
    // Unless both builds are asked for, this name also holds build 0, so the service offsets are
    // the same whichever driver the program loads.
    put_game_file("VIRURA.COM", kt_jo_grp_file(both_builds ? 1 : 0));
    put_game_file("KTHUDSHT", kt_pattern(0x100, 7));
    put_game_file("MAGLOAD.COM", kt_jo_decoder_file());
    put_game_file("VORADA.COM", kt_pattern(0x80, 8));
    for (int s = 0; s < 10; s++) {
        char name[16];
        snprintf(name, sizeof name, "KTSTORY%d.COM", s);
        // A record takes exactly 14 bytes: disk, the 12 characters of "KTSTORY0.COM" and the NUL.
        // A longer name would overwrite the next record's disk byte.
        uint16_t at = (uint16_t)(0xA150 + 14 * s);
        put8((uint16_t)(JO_STORY_NAMES + 2 * s), (uint8_t)at);
        put8((uint16_t)(JO_STORY_NAMES + 2 * s + 1), (uint8_t)(at >> 8));
        put_name(at, name);
        put_game_file(name, kt_jo_story_file((uint8_t)s));
    }
    const uint16_t slot_names[3][2] = {{0x9C7E, 0x9C89}, {0x9C94, 0x9C9F}, {0x9CAA, 0x9CB5}};
    for (int s = 0; s < 3; s++) {
        char sheet[16], table[16];
        snprintf(sheet, sizeof sheet, "KTSHEET%d", s);
        snprintf(table, sizeof table, "KTTABLE%d", s);
        put_name(slot_names[s][0], sheet);
        put_name(slot_names[s][1], table);
        // Size and pattern differ by slot (300h, 310h, 320h bytes), so a file loaded into the
        // wrong slot can be told.
        put_game_file(sheet, kt_pattern((size_t)(0x300 + 0x10 * s), (uint32_t)(20 + s)));
        put_game_file(table, kt_pattern(0x20, (uint32_t)(30 + s)));
        uint16_t t = (uint16_t)(0x3400 + 0x40 * s);
        put8((uint16_t)(JO_SLOT_TABLES + 2 * s), (uint8_t)t);
        put8((uint16_t)(JO_SLOT_TABLES + 2 * s + 1), (uint8_t)(t >> 8));
    }
    // The title's effect data, slot 0 and picture.
    const struct {
        uint16_t at;
        const char* name;
    } title_files[] = {{0x9CFA, "KTEFFECT"}, {0x9CC0, "KTTSHEET"}, {0x9CCC, "KTTTABLE"}, {0x9D45, "KTTITLE"}};
    for (const auto& t : title_files) {
        put_name(t.at, t.name);
        put_game_file(t.name, kt_pattern(0x40, t.at));
    }
    put_name(0xA236, "KTEXTDAT");
    put_name(0xA242, "KTEXTIDX");
    put_game_file("KTEXTDAT", kt_pattern(0x100, 9));
    put_game_file("KTEXTIDX", kt_pattern(0x140, 10));
    put_stage_title_files();
    kt_jo_story_view = KtJoStoryView{};
    fakes = true;
    // A program already in memory gets its load address, enemy overlay and fakes now. Otherwise
    // run_jo adds the fakes, and kt_jo_world_placed has to be called once the program is loaded.
    if (L) {
        kt_jo_world_placed(cpu);
        kt_jo_add_fakes();
    }
}

void KtJoTest::put_play_files() {
    const struct {
        uint16_t at;
        const char* name;
        uint32_t seed;
    } files[] = {{0x9D10, "KTEFFTLY", 42}, {0x9CD8, "KTSONGGO", 43}};
    for (const auto& f : files) {
        put_name(f.at, f.name);
        put_game_file(f.name, kt_pattern(0x40, f.seed));
        // The same contents under the name with "2" added, so either name gives the same data.
        put_game_file(std::string(f.name) + "2", kt_pattern(0x40, f.seed));
    }
    put_name(JO_CONTINUE_NAME, "GAMEDATA.CFG");
    for (int i = 0; i < 16; i++) put8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(0x52 + 9 * i));
}

// Works on a program already in memory, through cpu->load_seg. The slot load address is a far
// pointer, offset first, to the first paragraph after the program's own.
void kt_jo_world_placed(CpuState* cpu) {
    uint16_t d = (uint16_t)(cpu->load_seg + JO_SEG_DATA);
    rt_write16(cpu, d, JO_SLOT_LOAD_AT, 0);
    rt_write16(cpu, d, JO_SLOT_LOAD_AT + 2, (uint16_t)(cpu->load_seg + JO_OWN_PARAGRAPHS));
    kt_jo_story_data = d;
    kt_jo_place_enemy(cpu, kt_jo_enemy_file());
}

void kt_jo_world_placed_at_driver(CpuState* cpu) {
    uint16_t seg = cpu->load_seg;
    // At a driver's entry load_seg is the driver's. The main program's segment is taken from the
    // far return address, its second word, and the driver's is put back afterwards.
    cpu->load_seg = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2));
    kt_jo_world_placed(cpu);
    cpu->load_seg = seg;
}

static const uint8_t KT_JO_KEY_BUTTON_1 = 0x29;

void kt_jo_hold_title_confirm() { host_key_set_held(KT_JO_KEY_BUTTON_1, 1); }

// Holds button 1 until graphics service 14 is called, then lets it go before `then` runs, so
// `then` may hold keys of its own. The answer is tied to build 0's offset, and it runs at every
// call of that service, not just the first.
void kt_jo_title_new_game(std::function<void(CpuState*)> then) {
    kt_jo_hold_title_confirm();
    kt_jo_answer(kt_jo_grp(0, 14), [then](CpuState* cpu) {
        host_key_set_held(KT_JO_KEY_BUTTON_1, 0);
        if (then) then(cpu);
        rt_retf(cpu, 0);
    });
}

void KtJoTest::run_frames(int frames) {
    uint64_t step = kt_jo_frame_cycles();
    // The scheduler runs after each frame's step, not once after a single long one.
    for (int i = 0; i < frames; i++) {
        cpu->cycles += step;
        pc98_run_scheduler(cpu);
    }
}

// ---------------------------------------------------------------------------
// The stage title in the world.

void KtJoTest::put_stage_title_files() {
    const struct {
        uint16_t at;
        const char* name;
    } files[] = {
        {KT_JO_TITLE_PAGE0, "KTTTL0.MAG"}, {KT_JO_TITLE_PAGE1, "KTTTL1.MAG"}, {KT_JO_TITLE_LATE, "KTTTL2.MAG"},
        {KT_JO_TITLE_SONG, "KTTTLSNG"},    {KT_JO_TITLE_EFFECTS, "KTTTLEFF"},
    };
    for (const auto& f : files) {
        put_name(f.at, f.name);
        put_game_file(f.name, kt_pattern(0x40, f.at));
    }
    put_game_file("KTTTLSNG2", kt_pattern(0x40, KT_JO_TITLE_SONG));  // the song's name on the other board
    auto word = [this](uint16_t off, uint16_t v) {
        put8(off, (uint8_t)v);
        put8((uint16_t)(off + 1), (uint8_t)(v >> 8));
    };
    // Every entry leads to the same few files, so a title can be shown for any stage; only the
    // late stages get a dissolve picture of their own.
    for (int s = 0; s < 8; s++) {
        word((uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * s), KT_JO_TITLE_SCROLL_END);
        word((uint16_t)(JO_STAGE_TITLE_OVERLAY_NAMES + 2 * s), KT_JO_TITLE_PAGE0);
        word((uint16_t)(JO_STAGE_TITLE_DISSOLVE_NAMES + 2 * s), KT_JO_TITLE_PAGE1);
    }
    for (int s = 0; s < 3; s++) {
        word((uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * s), KT_JO_TITLE_PAGE0);
        word((uint16_t)(JO_LATE_TITLE_DISSOLVE_NAMES + 2 * s), KT_JO_TITLE_LATE);
    }
}

static uint16_t title_stop_sp;
static bool title_stop_recording;  // the recorder was started for the stop

static void title_stop_end() {
    kt_polls_set_hook(nullptr);
    // Stops the poll recorder only when it was started for this stop, so a recording of the test's
    // own goes on.
    if (title_stop_recording) kt_polls_stop();
    title_stop_recording = false;
}

static void title_stop_hook(CpuState* cpu, const KtPoll&) {
    // The title is recognised by its return offset, 00BCh, at the stack place given; polls before
    // that are passed over.
    if (rt_read16(cpu, cpu->ss, title_stop_sp) != 0x00BC) return;
    // Must come before the stop, which jumps away and would leave the hook in place.
    title_stop_end();
    kt_jo_stop_now();
}

void kt_jo_stop_in_stage_title(uint16_t sp) {
    title_stop_sp = sp;
    title_stop_recording = pc98_scheduler_probe == nullptr;
    if (title_stop_recording) kt_polls_start();
    kt_polls_set_hook(title_stop_hook);
}

KtJoTitleEntry kt_jo_stage_title_entry(CpuState* cpu, uint16_t sp) {
    // PUSHA (AX, CX, DX, BX, SP, BP, SI, DI), PUSH DS, PUSH ES below the
    // return offset.
    auto at = [&](int k) { return rt_read16(cpu, cpu->ss, (uint16_t)(sp - 2 * k)); };
    // Word k lies 2k bytes below the return offset: AX is 1, BP 6, ES 10. Index 5 is left out,
    // being the SP that PUSHA stores. The words hold only while the title still has them on the
    // stack.
    return KtJoTitleEntry{at(0), at(1), at(2), at(3), at(4), at(6), at(7), at(8), at(9), at(10)};
}

// ---------------------------------------------------------------------------
// The fake visual-scene overlay.

std::vector<KtJoSceneCall> kt_jo_scene_calls;
// When set, it takes the place of the default far return, so it must make that return itself. It
// gets the scene number.
std::function<void(CpuState*, int)> kt_jo_scene_answer;

template <int N>
static void fake_scene(CpuState* cpu) {
    // Logged in a list of its own, with both words of the far return address. Offset answers,
    // stops and kt_calls_noted do not apply to scenes.
    kt_jo_scene_calls.push_back(KtJoSceneCall{N, *cpu, rt_read16(cpu, cpu->ss, cpu->sp),
                                              rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2))});
    if (kt_jo_scene_answer) {
        kt_jo_scene_answer(cpu, N);
    } else {
        rt_retf(cpu, 0);
    }
}

static ModuleEntry scene_entries[KT_JO_SCENES + 1] = {
    {0, kt_jo_scene(0), fake_scene<0>, 0, 0}, {0, kt_jo_scene(1), fake_scene<1>, 0, 0},
    {0, kt_jo_scene(2), fake_scene<2>, 0, 0}, {0, kt_jo_scene(3), fake_scene<3>, 0, 0},
    {0, kt_jo_scene(4), fake_scene<4>, 0, 0}, {0, kt_jo_scene(5), fake_scene<5>, 0, 0},
    {0, kt_jo_scene(6), fake_scene<6>, 0, 0}, {0, 0, nullptr, 0, 0},
};
static ModuleDescriptor scene_module;

// Seven entry words, then a text from byte 14 to 28, all under the signature. put_world stores a
// plain pattern as VORADA.COM, so a test that wants the fake scenes must store this file after it.
KtBytes kt_jo_scene_file() {
    KtBytes f(0x80, 0);
    for (int n = 0; n < KT_JO_SCENES; n++) {
        f[2 * n] = (uint8_t)kt_jo_scene(n);
        f[2 * n + 1] = (uint8_t)(kt_jo_scene(n) >> 8);
    }
    memcpy(f.data() + 14, "kt fake scenes.", 15);
    return f;
}

static void add_scene_module() {
    for (const ModuleDescriptor* const* m = rt_module_list(); *m; m++)
        if (*m == &scene_module) return;  // already in the list
    scene_module = {"VORADA.COM", 0, rt_signature_of(kt_jo_scene_file().data(), 0xFFFFFFFFu), 0xFFFFFFFFu,
                    scene_entries};
    kt_program_add(&scene_module);
}

void kt_jo_add_scene() {
    kt_jo_scene_calls.clear();
    kt_jo_scene_answer = nullptr;
    // Makes run_jo add the module again after it has emptied the list.
    scene_in_runs = true;
    add_scene_module();
}

// ---------------------------------------------------------------------------
// The BIOS block move.

std::vector<KtJoBlockMove> kt_jo_block_moves;
// Number of the move that fails, counted from 0 since the last reset; -1 for none.
int kt_jo_block_move_fail = -1;
uint32_t kt_jo_block_move_fail_at = 0;

void kt_jo_block_moves_reset() {
    kt_jo_block_moves.clear();
    kt_jo_block_move_fail = -1;
    kt_jo_block_move_fail_at = 0;
}

static uint32_t move_base(CpuState* cpu, uint16_t at) {
    // A descriptor's base has 24 bits, a low word and a high byte: 0000h and 10h give 100000h.
    return rt_read16(cpu, cpu->es, at) | (uint32_t)rt_read8(cpu, cpu->es, (uint16_t)(at + 2)) << 16;
}

// A byte by its linear address: graphics VRAM through the video memory.
static uint8_t move_byte(CpuState* cpu, uint32_t a) {
    return a >= 0xA8000 && a < 0xE8000 ? video_vram_read8(cpu, a) : cpu->mem[a];
}

void kt_jo_block_move(CpuState* cpu) {
    // Only function 90h in AH is played; for any other the registers, flags and memory stay as
    // they are.
    if (rt_hi(cpu->ax) != 0x90) return;
    // ES:BX points at the descriptor table: the source base is at +12h and the target base at
    // +1Ah. SI and DI are added as offsets.
    uint32_t src = move_base(cpu, (uint16_t)(cpu->bx + 0x12)) + cpu->si;
    uint32_t dst = move_base(cpu, (uint16_t)(cpu->bx + 0x1A)) + cpu->di;
    kt_jo_block_moves.push_back({src, dst, cpu->cx, move_byte(cpu, src)});
    // The move is already in the list, hence the size less 1. A failing move is thus noted too,
    // but copies nothing and only sets the carry flag.
    if ((int)kt_jo_block_moves.size() - 1 == kt_jo_block_move_fail || dst == kt_jo_block_move_fail_at) {
        cpu->flags |= RT_CF;
        return;
    }
    for (uint32_t i = 0; i < cpu->cx; i++) cpu->mem[dst + i] = move_byte(cpu, src + i);
    cpu->flags &= (uint16_t)~RT_CF;
}

KtBytes kt_jo_extended_index() {
    KtBytes index = kt_pattern(0x140, 11);
    // Bytes 12 to 15 become the words 0100h and 0234h, known values in place of the pattern's.
    index[12] = 0x00;
    index[13] = 0x01;
    index[14] = 0x34;
    index[15] = 0x02;
    return index;
}
