// The English build's text drawing: the two string routines and the text
// box with its frame, against their instructions rebuilt at their offsets
// and run by the interpreter, and against models of what they draw (one
// byte per character, the pen 2 bytes on, nothing skipped). Both runs must
// agree in registers, memory, instruction counts and polling points; the
// driver calls the fake driver saw are checked against the models.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_text_listing.h"
#include "tests/translated/en/jo/en_jo_vsync_listing.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_text_diff_test {

namespace {

// A driver call as these tests read it: a character (26 or 27) with its
// code, pen, colour and the script offset SI, a tile (15), a page flip (2),
// the typing sound (19).
struct Ev {
    int what;
    uint16_t code, x, y;
    uint8_t colour;
    uint16_t si;
    bool operator==(const Ev& o) const {
        return what == o.what && code == o.code && x == o.x && y == o.y && colour == o.colour && si == o.si;
    }
};
std::ostream& operator<<(std::ostream& os, const Ev& e) {
    return os << "{" << e.what << " " << std::hex << e.code << " at " << e.x << "," << e.y << " si " << e.si
              << std::dec << "}";
}

// The keys of the text box's page waits, by what the wait just read (AX
// after its AND 30h): released, then button 10h pressed, then released, then
// the word held for the hurry check again. Both runs see the same.
uint16_t g_hurry = 0;
void page_keys(CpuState* cpu, const KtPoll& p) {
    switch ((uint16_t)p.key) {
    case 0x6209: JoMenusTest::hold(cpu->ax ? 0 : 0x10); break;
    case 0x6214: JoMenusTest::hold(cpu->ax ? 0 : 0x10); break;
    case 0x621F: JoMenusTest::hold(cpu->ax ? 0 : g_hurry); break;
    default: break;
    }
}

struct EnJoText : JoMenusTest {
    EnJoText() { program = &en_jo_module; }
    KtBytes strings, box, vsync;
    uint16_t T = 0;  // the script's segment (an overlay's)
    std::vector<Ev> got;
    std::vector<int> redraw_flag_at_events;
    bool in_stage = false;  // inside a redraw's stage drawing (story event 0 to 1)

    void SetUp() override {
        JoMenusTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_strings_listing(), &strings, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_text_box_listing(data_seg()), &box, &error)) << error;
        // The vertical-sync routines and handler, which the interpreted run
        // runs from their bytes.
        ASSERT_TRUE(kt_nasm(en_jo_vsync_listing(), &vsync, &error)) << error;
        T = (uint16_t)(L + JO_SEG_STORY_AREA);
        kt_poke_bytes(*cpu, kt_lin(T, 0), kt_jo_story_file(0));
        // The sheet service moves CX on by a width of each tile's own, so a
        // routine relying on anything but the returned CX draws elsewhere.
        kt_jo_answer(kt_jo_grp(0, 15), [this](CpuState* c) {
            if (!in_stage && c->si == JO_HUD_SHEET) got.push_back(Ev{15, rt_bl(c), c->cx, c->dx, 0, 0});
            c->cx = (uint16_t)(c->cx + width(rt_bl(c)));
            kt_jo_retf(c);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [this](CpuState* c) {
            got.push_back(Ev{2, 0, 0, 0, 0, 0});
            kt_jo_retf(c);
        });
        for (int n : {26, 27})
            kt_jo_answer(kt_jo_grp(0, n), [this, n](CpuState* c) {
                got.push_back(Ev{n, c->bx, c->cx, c->di, rt_dl(c), c->si});
                kt_jo_retf(c);
            });
        kt_jo_answer(KT_JO_STORY_EVENT, [this](CpuState* c) {
            in_stage = rt_al(c) == 0;
            redraw_flag_at_events.push_back(jo_read8(c, data_seg(), JO_REDRAW_ONLY));
            kt_jo_retf(c);
        });
    }
    static uint16_t width(uint8_t tile) { return (uint16_t)(1 + tile % 3); }

    // Both runs of a routine of the listings from the machine as it stands.
    KtDiffResult diff(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x08A4, strings);
        kt_image_put(now, 0x6103, box);
        kt_image_put(now, 0x15A0, vsync);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call},   {0x1BDB, jo_read_input}, {0x1DF5, jo_flush_keys},
                     {0x0253, jo_draw_frame}, {0x69AC, jo_play_effect}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA)};
        s.on_poll = page_keys;
        s.max_instructions = 20000000;  // a vertical sync is some 200000
        got.clear();
        redraw_flag_at_events.clear();
        kt_int_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, 0x3333);
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   c->flags |= RT_IF;  // the vertical syncs arrive
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        return r;
    }
    // The translated run's half of what the fake driver saw (the first half
    // is the interpreted run's, the same).
    std::vector<Ev> translated(const std::vector<Ev>& all) {
        EXPECT_EQ(all.size() % 2, 0u);
        std::vector<Ev> first(all.begin(), all.begin() + (long)(all.size() / 2));
        std::vector<Ev> second(all.begin() + (long)(all.size() / 2), all.end());
        EXPECT_EQ(first, second);
        return second;
    }
    // The typing sounds of both runs, each run's half.
    size_t sounds() {
        std::vector<int> all = effects();
        for (int n : all) EXPECT_EQ(n, 0x13);
        EXPECT_EQ(all.size() % 2, 0u);
        return all.size() / 2;
    }
};

// ---------------------------------------------------------------------------
// Strings.

TEST_F(EnJoText, StringsDrawEveryByteTwoColumnsApart) {
    struct Case {
        const char* name;
        std::vector<uint8_t> text;                         // 00h added
        std::vector<std::pair<uint16_t, uint16_t>> drawn;  // code, x
    } cases[] = {
        {"letters and a blank", {'A', 'B', ' ', 'C'}, {{0x8241, 0x10}, {0x8242, 0x12}, {0x8220, 0x14}, {0x8243, 0x16}}},
        {"empty", {}, {}},
        {"81h 40h: two characters", {0x81, 0x40}, {{0x8281, 0x10}, {0x8240, 0x12}}},
        {"bytes of 80h and above", {0x80, 0xFF, 0xA0}, {{0x8280, 0x10}, {0x82FF, 0x12}, {0x82A0, 0x14}}},
    };
    struct Routine {
        uint16_t entry;
        TranslatedFn fn;
        int service;
        uint16_t jump;
    } routines[] = {{0x08CB, jo_draw_string, 26, 0x08EC}, {0x08A4, jo_draw_string_27, 27, 0x08C5}};
    for (const Routine& rt : routines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " service " << rt.service);
            for (size_t i = 0; i < c.text.size(); i++) put8((uint16_t)(0x0012 + i), c.text[i]);
            put8((uint16_t)(0x0012 + c.text.size()), 0);
            KtRegs entry_regs;
            KtDiffResult r = diff(rt.entry, rt.fn, c.name, [&](CpuState* cp) {
                cp->si = 0x0012;
                cp->cx = 0x10;
                cp->dx = 0x0050;
                cp->bx = 0x4402;
                entry_regs = kt_regs(*cp);
            });
            // Every register, DS and ES as on entry.
            EXPECT_EQ(kt_jo_changed(entry_regs, r.translation.regs), "");
            std::vector<Ev> expect;
            for (const auto& d : c.drawn) expect.push_back(Ev{rt.service, d.first, d.second, 0x50, 2, 0});
            std::vector<Ev> drawn = translated(got);
            for (Ev& e : drawn) e.si = 0;  // SI is the routine's own read position
            EXPECT_EQ(drawn, expect);
            size_t at_jump = 0;
            for (const KtPoll& p : r.translation.polls) at_jump += (uint16_t)p.key == rt.jump;
            EXPECT_EQ(at_jump, c.drawn.size());
            EXPECT_EQ(r.translation.polls.size(), c.drawn.size());
        }
    }
}

// ---------------------------------------------------------------------------
// The text box.

struct Box {
    uint16_t x, y;
    uint8_t bl, bh, delay, colour;
};

// The frame: rows of 8 lines, each tile where the sheet service left CX.
void model_frame(std::vector<Ev>& v, const Box& b) {
    int w = (uint8_t)(2 * b.bl + 2), h = (uint8_t)(2 * b.bh + 1);
    uint16_t y = b.y;
    auto row = [&](int first) {
        uint16_t x = b.x;
        auto put = [&](int tile) {
            v.push_back(Ev{15, (uint16_t)tile, x, y, 0, 0});
            x = (uint16_t)(x + EnJoText::width((uint8_t)tile));
        };
        put(first);
        for (int i = 0; i < w - 2; i++) put(first + 1);
        put(first + 2);
        y = (uint16_t)(y + 8);
    };
    row(0x3F);
    for (int r = 0; r < h - 2; r++) row(0x42);
    row(0x45);
}

// The whole text, one script byte at a time: per page the box twice, each
// with its flip, then the characters from the text edge (a byte above 80h
// as byte:byte, any other as 00h:byte, each followed by the typing sound,
// 2 columns on); 0Dh a new line; 09h flips and starts the next page; 00h
// ends without a flip.
std::vector<Ev> model_text(const Box& b, const std::vector<uint8_t>& t, uint16_t base) {
    std::vector<Ev> v;
    size_t i = 0;
    for (;;) {
        if (t[i] == 0) return v;
        for (int k = 0; k < 2; k++) {
            model_frame(v, b);
            v.push_back(Ev{2, 0, 0, 0, 0, 0});
        }
        uint16_t x = (uint16_t)(b.x + 2), y = (uint16_t)(b.y + 4);
        for (;; i++) {
            uint8_t c = t[i];
            if (c == 0) return v;
            if (c == 0x09) break;
            if (c == 0x0D) {
                x = (uint16_t)(b.x + 2);
                y = (uint16_t)(y + 0x10);
                continue;
            }
            uint16_t code = c > 0x80 ? (uint16_t)(c << 8 | c) : c;
            v.push_back(Ev{26, code, x, y, b.colour, (uint16_t)(base + i)});
            v.push_back(Ev{19, 0, 0, 0, 0, 0});
            x = (uint16_t)(x + 2);
        }
        v.push_back(Ev{2, 0, 0, 0, 0, 0});
        i++;
    }
}

// The typing sounds merged after each character of the recorded calls.
std::vector<Ev> with_sounds(const std::vector<Ev>& calls) {
    std::vector<Ev> v;
    for (const Ev& e : calls) {
        v.push_back(e);
        if (e.what == 26) v.push_back(Ev{19, 0, 0, 0, 0, 0});
    }
    return v;
}

struct EnJoTextBox : EnJoText {
    // The text box as the overlays' services call it: the script at
    // T:0100h, the box's registers, `hurry` the input word held but at the
    // page waits. Both runs, checked against the model.
    KtDiffResult show(const char* name, const Box& b, const std::vector<uint8_t>& text, uint16_t hurry = 0) {
        kt_poke_bytes(*cpu, kt_lin(T, 0x0100), KtBytes(text.begin(), text.end()));
        g_hurry = hurry;
        hold(hurry);
        KtRegs entry_regs;
        KtDiffResult r = diff(0x6103, jo_text_box, name, [&](CpuState* c) {
            c->ds = T;
            c->si = 0x0100;
            c->cx = b.x;
            c->di = b.y;
            c->bx = (uint16_t)(b.bh << 8 | b.bl);
            c->dx = (uint16_t)(b.colour << 8 | b.delay);
            entry_regs = kt_regs(*c);
        });
        EXPECT_EQ(kt_jo_changed(entry_regs, r.translation.regs), "") << name;
        std::vector<Ev> calls = translated(got);
        size_t chars = 0;
        for (const Ev& e : calls) chars += e.what == 26;
        EXPECT_EQ(sounds(), chars) << name;
        EXPECT_EQ(with_sounds(calls), model_text(b, text, 0x0100)) << name;
        EXPECT_EQ(var8(JO_REDRAW_ONLY), 0);
        return r;
    }
    static size_t visits(const KtDiffRun& run, uint16_t key) {
        size_t n = 0;
        for (const KtPoll& p : run.polls) n += (uint16_t)p.key == key;
        return n;
    }
};

TEST_F(EnJoTextBox, ScriptsOneBytePerCharacter) {
    const Box box = {0x10, 0x32, 2, 1, 0, 0x05};
    struct Case {
        const char* name;
        std::vector<uint8_t> text;
        size_t pages;  // page ends passed (the jump at 6223h)
    } cases[] = {
        {"two letters, no flip after the last", {0x48, 0x69, 0x00}, 0},
        {"0Dh a new line, nothing drawn", {0x41, 0x0D, 0x42, 0x00}, 0},
        {"09h: two pages", {0x41, 0x09, 0x42, 0x00}, 1},
        {"80h as 0080h", {0x80, 0x00}, 0},
        {"81h as 8181h", {0x81, 0x00}, 0},
        {"FFh as FFFFh", {0xFF, 0x00}, 0},
        {"the blank drawn with its sound", {0x20, 0x00}, 0},
        {"81h 40h: two characters", {0x81, 0x40, 0x00}, 0},
        {"nothing: no redraw, no box", {0x00}, 0},
        {"a page end last", {0x41, 0x09, 0x00}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffResult r = show(c.name, box, c.text);
        EXPECT_EQ(visits(r.translation, 0x6223), c.pages);
        // Each page end waits for release, press and release: one pass of
        // each wait, each finding its keys.
        for (uint16_t k : {0x6209, 0x6214, 0x621F}) EXPECT_EQ(visits(r.translation, k), c.pages);
        // The stage redrawn twice per page, under jo_redraw_only.
        size_t pages = c.text[0] == 0 ? 0 : c.pages + (c.text[c.text.size() - 2] == 0x09 ? 0 : 1);
        std::vector<int> flags(redraw_flag_at_events.begin() + (long)(redraw_flag_at_events.size() / 2),
                               redraw_flag_at_events.end());
        EXPECT_EQ(flags, std::vector<int>(4 * pages, 1));
    }
}

TEST_F(EnJoTextBox, TheDelayAndTheHurry) {
    // Six letters with a delay of 3: every byte, the final 00h too, waits
    // three vertical syncs; button 10h skips the wait only once ten have
    // passed since the service began (four bytes waited: 3, 6, 9, 12); button
    // 20h never.
    std::vector<uint8_t> text(6, 'a');
    text.push_back(0);
    const Box box = {0x08, 0x20, 10, 1, 3, 0x07};
    struct Case {
        const char* name;
        uint16_t hurry;
        size_t waits;  // visits of the delay loop's jump
    } cases[] = {
        {"nothing held", 0x00, 3 * 7},
        {"button 10h held", 0x10, 3 * 4},
        {"button 20h held", 0x20, 3 * 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffResult r = show(c.name, box, text, c.hurry);
        EXPECT_EQ(visits(r.translation, 0x61A4), c.waits);
    }
    // A page end and the new line wait their delay too.
    KtDiffResult r = show("delay before 0Dh and 09h", box, {0x41, 0x0D, 0x42, 0x09, 0x43, 0x00});
    EXPECT_EQ(visits(r.translation, 0x61A4), 3u * 6);
}

TEST_F(EnJoTextBox, BoxesOfEachSize) {
    struct Case {
        const char* name;
        Box box;
        std::vector<uint8_t> text;
    } cases[] = {
        {"the smallest: 4 tiles by 3 rows, one line fills it", {0x20, 0x40, 1, 1, 0, 2}, {'a', 'b', 'c', 0}},
        {"two lines in a box of two", {0x04, 0x10, 3, 2, 0, 2}, {'a', 0x0D, 'b', 0}},
        {"wide and tall", {0x00, 0x00, 12, 4, 0, 6}, {'x', 0x0D, 0x0D, 0x0D, 'y', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.name, c.box, c.text);
    }
    // The smallest box as the tiles go.
    std::vector<Ev> frame;
    model_frame(frame, {0x20, 0x40, 1, 1, 0, 2});
    std::vector<uint16_t> tiles;
    for (const Ev& e : frame) tiles.push_back(e.code);
    EXPECT_EQ(tiles, (std::vector<uint16_t>{0x3F, 0x40, 0x40, 0x41, 0x42, 0x43, 0x43, 0x44, 0x45, 0x46, 0x46, 0x47}));
}

}  // namespace

}  // namespace en_jo_text_diff_test
