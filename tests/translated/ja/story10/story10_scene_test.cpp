// STORY10's scene code against what the overlay's description states:
// the object hooks far-called as the tenth stage's overlay calls them (DS =
// the main program's data, other registers arbitrary), the closings, the
// countdown and the final scene with its particle records and cell pattern,
// the hooks written only into a record service 16 made, the texts, and the
// start, finale and ring run from the listing against the translation.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/programs/programs.h"

namespace story10_scene_test {

namespace {

// The tests call the translated routines directly and read what they did from story.calls and from
// memory. Changes to im come before place() loads it; after that, memory is changed with set_word
// and set_byte.
struct Story10Scene : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_image(kt_story_overlay_of(10, GetParam()), 10, true);

    void SetUp() override {
        KtStoryTest::SetUp();
        kt_story_camera_events(im, 0, {});
        // Service 48 changes nothing here, so a routine that waits by calling it must count its
        // calls itself.
        story.script[48] = [](CpuState*) {};
        kt_ring_put(im, kt_ring_tables(), STORY10_RING_ANGLES, STORY10_RING_RADII);
        kt_story_word(im, STORY10_SPRITE_X, 0x0140);
    }
    // Registers as the stage overlay's closing routine leaves them before
    // its far call of a hook: DS = the main program's data, the rest
    // arbitrary.
    void stage_overlay_regs(uint16_t seed) {
        // Each register gets a value that depends on the seed, so a hook that leaves a constant or
        // another register's value behind cannot pass for all the seeds.
        cpu->ax = (uint16_t)(0x1357 * seed);
        cpu->bx = (uint16_t)(0x2468 * seed + 1);
        cpu->cx = (uint16_t)(0x0F0F ^ seed);
        cpu->dx = (uint16_t)(0x7531 + seed);
        cpu->si = (uint16_t)(0x0102 * seed);
        cpu->di = (uint16_t)(0x2000 + seed);
        cpu->bp = (uint16_t)(0x4321 - seed);
        // The overlay's words are not in this segment. A hook that wrote through DS would change
        // the main program's data and leave the countdown as it was.
        cpu->ds = host.data;
        cpu->es = (uint16_t)(host.data + seed);
        // Odd seeds set carry and zero, even seeds set sign, so flags changed by a hook show up as
        // well.
        cpu->flags = (uint16_t)(0x0202 | (seed & 1 ? RT_CF | RT_ZF : RT_SF));
    }
    // A camera-event record of a closing at `rec` and the camera copy (x, y).
    void closing_at(uint16_t rec, uint16_t handler, uint16_t x, uint16_t y) {
        // The position words start non-zero, so that a disarmed record, whose words are 0, can be
        // told from an untouched one.
        set_word(rec, 0x0011);
        set_word((uint16_t)(rec + 2), 0x0022);
        set_word((uint16_t)(rec + 4), handler);
        host_regs(kt_story_overlay_of(10, GetParam()), rec, x, y);
    }
    // The registers that differ from `before`, the far return's own words
    // (CS as the caller restores it, the return offset and segment) aside.
    std::string kept(const KtRegs& before) {
        KtRegs after = kt_regs(*cpu);
        // These three words belong to the far call itself and differ after any such call. They are
        // copied from `before`, so an empty result means that the routine kept all the rest.
        for (int w : {8, 13, 14}) after.w[w] = before.w[w];
        return kt_changed(before, after);
    }
};

TEST_P(Story10Scene, ObjectHooksWriteThroughCsAndKeepEveryRegister) {
    place(im, GetParam());
    // 0B69h is the entry that the start routine leaves, so the hook's change to 0D89h can be seen.
    set_word(STORY_MAIN_ENTRY, 0x0B69);
    const uint16_t guard = 0x0040;  // main-program data around 0043h-0046h stays as it is
    for (uint16_t o = 0; o < 8; o++) kt_host_set_byte(cpu, (uint16_t)(guard + o), (uint8_t)(0xA0 + o));
    for (uint16_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        // 0F2Eh: countdown 20, main entry 0D89h; a second call sets 20 again.
        set_word(STORY10_COUNTDOWN, 7);
        // The registers are set and recorded after the countdown is written and directly before
        // the call, so the comparison covers the hook alone.
        stage_overlay_regs(seed);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f2e, 0x0ABC, 0x0100));
        EXPECT_EQ(kept(before), "");
        EXPECT_EQ(word(STORY10_COUNTDOWN), 20);
        EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0D89);
        // 0F43h: the finale count 1, no register changed.
        set_word(STORY10_FINALE_COUNT, 0x0033);
        // Seeds 11 to 13 give the second hook other registers than the first one had.
        stage_overlay_regs((uint16_t)(seed + 10));
        before = kt_regs(*cpu);
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f43, 0x0ABC, 0x0200));
        EXPECT_EQ(kept(before), "");
        EXPECT_EQ(word(STORY10_FINALE_COUNT), 1);
    }
    for (uint16_t o = 0; o < 8; o++) EXPECT_EQ(kt_host_byte(cpu, (uint16_t)(guard + o)), 0xA0 + o) << o;
    // The hooks only store words: neither may call a service.
    EXPECT_TRUE(story.calls.empty());
}

using namespace kt_call;

TEST_P(Story10Scene, ClosingsActOnlyAtTheOrigin) {
    const uint16_t rec = 0x3400;
    // Each handler is tried with only x and with only y non-zero. The x of 8000h has a low byte of
    // 0, so a test of the low byte alone would wrongly act on it.
    struct Case {
        uint16_t handler, x, y;
        bool acts;
    } cases[] = {{0x09AE, 0, 1, false}, {0x09AE, 1, 0, false}, {0x09AE, 0, 0, true},
                 {0x0A43, 0, 1, false}, {0x0A43, 0x8000, 0, false}, {0x0A43, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.handler << " at " << c.x << ", " << c.y);
        // The image is placed anew for each case, since an acting case disarms its record and sets
        // objects.
        place(im, GetParam());
        closing_at(rec, c.handler, c.x, c.y);
        story.calls.clear();
        ASSERT_TRUE(kt_near_call(*cpu, kt_story_entry(GetParam(), c.handler)));
        // Away from the origin the handler must leave the record armed, so that it can still act
        // when the camera does arrive.
        if (!c.acts) {
            EXPECT_TRUE(story.calls.empty());
            EXPECT_EQ(word(rec), 0x0011);
            EXPECT_EQ(word((uint16_t)(rec + 4)), c.handler);
            continue;
        }
        // Disarmed: position words 0, the handler the lone near return.
        EXPECT_EQ(word(rec), 0);
        EXPECT_EQ(word((uint16_t)(rec + 2)), 0);
        EXPECT_EQ(word((uint16_t)(rec + 4)), 0x0652);
        // The two closings share the run 27, 21, 17, 18 and end with the spawn, service 16. The
        // second one opens with three calls of service 14, which are checked as boxes below.
        std::vector<uint16_t> want = c.handler == 0x09AE
                                         ? std::vector<uint16_t>{50, 6, 76, 27, 21, 17, 18, 15, 16}
                                         : std::vector<uint16_t>{14, 14, 14, 50, 6, 27, 21, 17, 18, 16};
        ASSERT_EQ(kt_host_story_numbers(story), want);
        const KtStoryCall& spawn = story.calls.back();
        // Service 27 is at index 3 in the first list and 5 in the second. The search ends because
        // the list of numbers has just been asserted, and two further on is the call of service 17
        // in both.
        size_t i27 = 0;
        while (story.calls[i27].number != 27) i27++;
        const KtStoryCall& c27 = story.calls[i27];
        EXPECT_EQ(bx(c27), 0);
        EXPECT_EQ(di(c27), 0);
        EXPECT_EQ(cx(c27), 0x28);
        EXPECT_EQ(dx(c27), 0x70);
        EXPECT_EQ(dx(story.calls[i27 + 2]), c.handler == 0x09AE ? 0x1222 : 0x121A);
        // The DI that service 16 returned is the new object's offset in the main program's data.
        // Its words at +44h and +46h take the hook's offset and segment, and stay 0 for an object
        // without a hook.
        uint16_t hooked = spawn.out.w[5];
        if (c.handler == 0x09AE) {
            EXPECT_EQ(bx(spawn), 0x002F);
            EXPECT_EQ(dx(spawn) & 0xFF, 0xFF);
            EXPECT_EQ(cx(spawn), 0x28);
            EXPECT_EQ(di(spawn), 0xAF);
            EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x44)), 0x0F2E);
            EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x46)), story.area);
        } else {
            // Each row holds BX, CX and DX of one call of service 14, in the order of the calls.
            const uint16_t boxes[3][3] = {{0x111F, 3, 0x1111}, {0x113B, 4, 0x112D}, {0x1157, 5, 0x1149}};
            for (int k = 0; k < 3; k++) {
                EXPECT_EQ(bx(story.calls[k]), boxes[k][0]);
                EXPECT_EQ(cx(story.calls[k]), boxes[k][1]);
                EXPECT_EQ(dx(story.calls[k]), boxes[k][2]);
            }
            EXPECT_EQ(bx(spawn), 0xC033);
            EXPECT_EQ(dx(spawn) & 0xFF, 3);
            EXPECT_EQ(cx(spawn), 0x44);
            EXPECT_EQ(di(spawn), 0xA0);
            EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x44)), 0);
            EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x46)), 0);
        }
    }
}

// Service 16 making no object (DI = FFFFh, ES = the main program's data):
// no hook is written there, one log line per hook, and the routine goes on.
TEST_P(Story10Scene, NoHookWrittenWhenNoObjectWasMade) {
    // With DI = FFFFh the hook words would wrap around the segment: FFFFh + 44h is 0043h and FFFFh
    // + 46h is 0045h. The eight guarded bytes from 0040h cover both words and one or more bytes on
    // each side.
    const uint16_t guard = 0x0040;
    // The run is in a child process so that its log lines can be read afterwards. What it finds is
    // printed and compared as text in the parent.
    KtChild child = kt_run_child([&] {
        place(im, GetParam());
        for (uint16_t o = 0; o < 8; o++) kt_host_set_byte(cpu, (uint16_t)(guard + o), (uint8_t)(0xA0 + o));
        story.table_full = {true};
        // Two rounds, because the second failure of the same hook must add no second log line.
        // closing_at arms the record again after the first round has disarmed it.
        for (int i = 0; i < 2; i++) {
            closing_at(0x3400, 0x09AE, 0, 0);
            story.calls.clear();
            if (!kt_near_call(*cpu, story10_09ae)) printf("no return\n");
            printf("calls %zu, last %u\n", story.calls.size(), story.calls.back().number);
        }
        // The final scene whose third object is not made.
        story.table_full = {false, false, true, false};
        // The list of answers is read from its start again, so that the third answer, the refusal,
        // meets the third spawn of the scene, whose hook is 0F43h.
        story.at_16 = 0;
        // A countdown of 1 makes the very next call run the scene.
        set_word(STORY10_COUNTDOWN, 1);
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        if (!kt_far_call(*cpu, story.area, story10_0d89)) printf("no return\n");
        // The scene must still set both entries and end with service 51 although one object is
        // missing.
        printf("main %04x, event %04x, last %u\n", word(STORY_MAIN_ENTRY), word(STORY_EVENT_ENTRY),
               story.calls.back().number);
        int changed = 0;
        for (uint16_t o = 0; o < 8; o++) changed += kt_host_byte(cpu, (uint16_t)(guard + o)) != 0xA0 + o;
        printf("guard bytes changed %d\n", changed);
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.out,
              "calls 9, last 16\ncalls 9, last 16\nmain 0d2e, event 0b73, last 51\nguard bytes changed 0\n");
    // The lines name the running module.
    if (!kt_story_overlay_of(10, GetParam()).english) {
        EXPECT_EQ(child.err.find("en/"), std::string::npos);
    }
    for (uint16_t hook : {0x0F2E, 0x0F43}) {
        char line[80];
        snprintf(line, sizeof line, "%s: no object made: hook to %04Xh not written", GetParam()->name, hook);
        size_t first = child.err.find(line);
        EXPECT_NE(first, std::string::npos) << child.err;
        // The search goes on from just behind the first match, so this fails if the same hook was
        // logged twice.
        EXPECT_EQ(child.err.find(line, first + 1), std::string::npos) << child.err;
    }
}

// The cells as the test writes them: 12 rows of 20, zero where
// (row + column) is a multiple of 3.
uint8_t test_cell(int i) { return (uint8_t)((i / 20 + i % 20) % 3 == 0 ? 0 : 0x20 + i % 50); }

TEST_P(Story10Scene, CountdownThenTheFinalScene) {
    for (int i = 0; i < STORY10_CELL_COLUMNS * STORY10_CELL_ROWS; i++) {
        kt_image_put(im.image, (uint16_t)(STORY10_CELLS + i), {test_cell(i)});
        // XOR with a constant gives the 240 cells 240 different second bytes, so BH alone tells
        // which cell a call came from.
        kt_image_put(im.image, (uint16_t)(STORY10_CELLS + STORY10_CELL_BYTES + i), {(uint8_t)(0xC0 ^ i)});
    }
    // Services 63 and 62 answer from their registers, as a model of what
    // the records get.
    story.script[63] = [](CpuState* c) { c->dx = (uint16_t)(c->cx * 0x0321 + c->di); };
    story.script[62] = [](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)(c->cx * 3 + rt_hi(c->dx) + (c->di >> 4))); };
    story.positions = {{0x0DC0, 0x0010}};
    place(im, GetParam());
    cpu->ds = host.data;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f2e));
    EXPECT_EQ(word(STORY10_COUNTDOWN), 20);
    bool hooked_again = false;
    // The hook is called again after call 7, when the countdown stands at 13. Setting `call` to 0
    // lets the loop begin again at 1 with a full countdown; the flag keeps the second pass from
    // stopping there too.
    for (int call = 1; call <= 20; call++) {
        SCOPED_TRACE(call);
        // Cleared before each call, so that after the loop the list holds the calls of the scene
        // alone.
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0d89));
        if (call == 7 && !hooked_again) {
            // A new call of the hook sets the countdown to 20 again.
            ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f2e));
            hooked_again = true;
            call = 0;
            EXPECT_EQ(word(STORY10_COUNTDOWN), 20);
            continue;
        }
        // Calls 1 to 19 only count down and ask for no service; the twentieth reaches 0 and runs
        // the scene.
        if (call < 20) {
            EXPECT_TRUE(story.calls.empty());
            EXPECT_EQ(word(STORY10_COUNTDOWN), 20 - call);
        }
    }
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0D2E);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0B73);
    EXPECT_EQ(byte(STORY10_SCROLL_STEP), 0);
    // The calls: 52, 28, 29, 30, 14, 2, 9, three spawns, 60 records of 63
    // and two 62s, the pattern's 70s, 53 three times and 51.
    const std::vector<KtStoryCall>& c = story.calls;
    std::vector<uint16_t> head = {52, 28, 29, 30, 14, 2, 9, 16, 16, 16};
    // Ten calls in the head and three for each of the 60 records: checked first, so that the
    // indexing below stays inside the list.
    ASSERT_GT(c.size(), head.size() + 180);
    for (size_t i = 0; i < head.size(); i++) EXPECT_EQ(c[i].number, head[i]) << i;
    EXPECT_EQ(dx(c[1]), 0x10E7);
    EXPECT_EQ(dx(c[2]), 0x1103);
    EXPECT_EQ(dx(c[3]), 0x10F5);
    EXPECT_EQ(ds(c[3]), story.area);
    EXPECT_EQ(bx(c[4]), 0x11C7);
    EXPECT_EQ(cx(c[4]), 3);
    EXPECT_EQ(dx(c[4]), 0x11B9);
    EXPECT_EQ(cx(c[5]), 0x0DC0);
    EXPECT_EQ(dx(c[5]), 0);
    // The spawns from service 9's position (0DC0h, 10h).
    const uint16_t x = 0x0DC0, y = 0x0010;
    // Position and offset are added per spawn. The first, for example, is at CX 0DC0h + 12h =
    // 0DD2h and DI 10h + 190h = 01A0h.
    struct Spawn {
        uint16_t bx, cx, di;
    } spawns[3] = {{0x0031, x + 0x12, y + 0x190}, {0x0030, x + 0x3C, y + 0xFA}, {0x0032, x + 0x28, y + 0x32}};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(bx(c[7 + k]), spawns[k].bx) << k;
        EXPECT_EQ(cx(c[7 + k]), spawns[k].cx) << k;
        EXPECT_EQ(di(c[7 + k]), spawns[k].di) << k;
        EXPECT_EQ(dx(c[7 + k]) & 0xFF, 0xFF) << k;
    }
    uint16_t hooked = c[9].out.w[5];
    EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x44)), 0x0F43);
    EXPECT_EQ(kt_host_word(cpu, (uint16_t)(hooked + 0x46)), story.area);
    // Only the third object gets a hook; the words of the second stay 0.
    EXPECT_EQ(kt_host_word(cpu, (uint16_t)(c[8].out.w[5] + 0x44)), 0);
    // The particle records, from the answers of 63 and 62.
    size_t at = head.size();
    for (int i = 0; i < STORY10_PARTICLE_COUNT; i++) {
        SCOPED_TRACE(i);
        bool low = i < STORY10_PARTICLES_LOW;
        // CX is the loop counter of two separate loops. It starts at STORY10_PARTICLES_LOW for the
        // first group and at the number of remaining records for the second, and both count down
        // to 1.
        uint16_t count = (uint16_t)(low ? STORY10_PARTICLES_LOW - i : STORY10_PARTICLE_COUNT - i);
        uint16_t r = (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * i);
        ASSERT_EQ(c[at].number, 63);
        EXPECT_EQ(cx(c[at]), count);
        EXPECT_EQ(di(c[at]), r);
        EXPECT_EQ(dx(c[at]), 0x7530);
        EXPECT_EQ(c[at + 1].number, 62);
        // DH is the argument that tells the two calls of service 62 apart: 7 for the sprite byte,
        // then 50h or 28h for x.
        EXPECT_EQ(dx(c[at + 1]) >> 8, 7);
        EXPECT_EQ(dx(c[at + 2]) >> 8, low ? 0x50 : 0x28);
        uint8_t sprite = (uint8_t)(count * 3 + 7 + (r >> 4));
        uint8_t px = (uint8_t)(count * 3 + (low ? 0x50 : 0x28) + (r >> 4));
        // The second group's x is moved right by 14h after the answer; the first group stores the
        // answer as it is.
        EXPECT_EQ(word(r), (uint16_t)(px + (low ? 0 : 0x14)));
        EXPECT_EQ(word((uint16_t)(r + 2)), low ? 0x0480 : 0x0240);
        EXPECT_EQ(byte((uint16_t)(r + 4)), sprite);
        // 7530h is added to the answer of service 63. The fraction after it starts at 0.
        EXPECT_EQ(word((uint16_t)(r + 5)), (uint16_t)(count * 0x0321 + r + 0x7530));
        EXPECT_EQ(word((uint16_t)(r + 7)), 0);
        at += 3;
    }
    // The cell pattern: each row of 20 repeated 44 times side by side, a
    // call only for the non-zero cells.
    for (int row = 0; row < STORY10_CELL_ROWS; row++)
        for (int col = 0; col < STORY10_CELL_COLUMNS; col++)
            for (int k = 0; k < STORY10_CELL_REPEATS; k++) {
                int i = row * STORY10_CELL_COLUMNS + col;
                // A zero cell takes up its column but makes no call, so `at` must not advance for
                // it.
                if (!test_cell(i)) continue;
                ASSERT_LT(at, c.size());
                ASSERT_EQ(c[at].number, 70) << row << " " << col << " " << k;
                // BH comes from the second block and BL from the cell. Cell 1 holds 21h and its
                // second byte is C1h, giving BX C121h, at columns 1, 21, 41 and so on up to 861.
                EXPECT_EQ(bx(c[at]), (uint16_t)((0xC0 ^ i) << 8 | test_cell(i)));
                EXPECT_EQ(cx(c[at]), col + 20 * k);
                EXPECT_EQ(dx(c[at]), row);
                at++;
            }
    EXPECT_EQ(std::vector<KtStoryCall>(c.begin() + (long)at, c.end()).size(), 4u);
    // Three calls of service 53, and service 51 as the last of all.
    for (size_t i = at; i < c.size(); i++) EXPECT_EQ(c[i].number, i + 1 < c.size() ? 53 : 51);
}

// The scroll-in from its first call: CX of service 2 as the description's
// steps give it, the switch to the wobble on the 87th call without a service.
TEST_P(Story10Scene, ScrollInThenTheWobble) {
    place(im, GetParam());
    // The final scene's countdown word is used again here, now counting up from 0.
    set_word(STORY10_COUNTDOWN, 0);
    int p = 0, count = 0;
    for (int call = 1; call <= 87; call++) {
        SCOPED_TRACE(call);
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0d2e));
        if (p >= 26) {
            EXPECT_TRUE(story.calls.empty());
            EXPECT_EQ(call, 87);
            EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0CB5);
            p = 0;
        } else {
            ASSERT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{2, 9, 55}));
            // The position changes on every second step. Call 62 has p = 1 and still gives 0DC0h,
            // call 63 has p = 2 and gives 0E10h, and call 86 has p = 25: 0DC0h + 12 * 50h = 1180h.
            uint16_t want = (uint16_t)(0x0DC0 + 0x50 * (p >> 1));
            EXPECT_EQ(cx(story.calls[0]), want);
            if (call <= 62) {
                EXPECT_EQ(want, 0x0DC0);
            }
            if (call == 86) {
                EXPECT_EQ(want, 0x1180);
            }
            // Sixty calls stand still. The 61st sees the count at 60 and makes p 1, so from then
            // on p after a call is the call's number less 60.
            if (count >= 60) p++;
        }
        // The count rises on the switching call too, although that call asks for no service.
        count++;
        EXPECT_EQ(byte(STORY10_SCROLL_STEP), p);
        EXPECT_EQ(word(STORY10_COUNTDOWN), count);
    }
    // The wobble: (p, counter, the table step read) -> (p, counter).
    struct Case {
        uint8_t p;
        uint16_t counter;
        int8_t step;
        uint8_t p_after;
        uint16_t counter_after;
    } cases[] = {{0, 7, -1, 43, 8}, {43, 100, 1, 0, 101}, {20, 30, 3, 23, 31}, {5, 287, 2, 7, 0}, {42, 0, 5, 3, 1}};
    // Positions run from 0 to 43 and wrap both ways: 0 - 1 gives 43 and 42 + 5 = 47 gives 3. The
    // counter wraps from 287 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.p << " " << c.counter);
        set_byte(STORY10_SCROLL_STEP, c.p);
        set_word(STORY10_WOBBLE_COUNT, c.counter);
        // The entry is chosen by the counter after its advance, so the case's counter_after gives
        // the index.
        set_byte((uint16_t)(STORY10_WOBBLE_STEPS + (c.counter_after >> 3)), (uint8_t)c.step);
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0cb5));
        ASSERT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{2, 9, 55}));
        // The services get the position from before this call's step; the new one is first used by
        // the next call.
        EXPECT_EQ(cx(story.calls[0]), 0x50 * c.p);
        EXPECT_EQ(byte(STORY10_SCROLL_STEP), c.p_after);
        EXPECT_EQ(word(STORY10_WOBBLE_COUNT), c.counter_after);
    }
}

// A model of one particle-routine call with AL = 0, from the description.
struct ParticleModel {
    struct Rec {
        uint16_t x, y, speed, frac;
        uint8_t sprite;
    } rec[STORY10_PARTICLE_COUNT];
    uint16_t count = 0;
    uint8_t dl_62 = 0;  // what service 62 answers
    struct Draw {
        uint16_t bx, cx, dx;
    };
    std::vector<Draw> step() {
        std::vector<Draw> drawn;
        // FFFFh marks the finale as over: nothing is drawn or moved from then on.
        if (count == 0xFFFF) return drawn;
        // At count 0 the particles move on every call. Once the count runs they move at 1, 3 and
        // so on up to 15, every second call, and from 16 on they stay where they are.
        if (count == 0 || (count % 2 == 1 && count <= 16)) {
            for (Rec& r : rec) {
                // BH is 3, or F3h when service 62 answers 0; it is worked out anew for each
                // record.
                uint8_t bh = (uint8_t)(3 | (dl_62 == 0 ? 0xF0 : 0));
                // Drawing comes before moving, so a particle is shown at the height it had when
                // the call began. One above 176 is not drawn but still moves.
                if (r.y <= 176) drawn.push_back({(uint16_t)(bh << 8 | r.sprite), r.x, r.y});
                // Eighteen small steps a call, each carry out of the fraction taking one from y.
                // Speed 7530h from fraction 0 adds up to 540000, which is 8 carries and a rest of
                // 3D60h.
                for (int s = 0; s < 18; s++) {
                    uint32_t f = (uint32_t)r.frac + r.speed;
                    r.frac = (uint16_t)f;
                    if (f > 0xFFFF) r.y--;
                }
                // Tested once, after all 18 steps. At most 18 are taken off, so a y that went
                // below 0 comes back between 174 and 191.
                if (r.y & 0x8000) r.y = (uint16_t)(r.y + 192);
            }
        }
        return drawn;
    }
};

TEST_P(Story10Scene, ParticleRoutineAgainstItsModel) {
    ParticleModel m;
    for (int i = 0; i < STORY10_PARTICLE_COUNT; i++) {
        static const uint16_t ys[] = {176, 177, 0, 2, 0x0480, 0x0240, 100, 181};
        // Record 2 starts at height 0 with speed FFFFh: its first move makes 18 carries, and 0 -
        // 18 + 192 puts it at 174.
        m.rec[i] = {(uint16_t)(3 * i), ys[i % 8], (uint16_t)(i == 2 ? 0xFFFF : 0x7530 + 0x0456 * i),
                    (uint16_t)(0x0F0F * i), (uint8_t)(0x30 + i)};
        uint16_t r = (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * i);
        // The same values go into the image as into the model, in the record's layout: x, y, the
        // sprite byte, speed and fraction.
        kt_story_word(im, r, m.rec[i].x);
        kt_story_word(im, (uint16_t)(r + 2), m.rec[i].y);
        kt_image_put(im.image, (uint16_t)(r + 4), {m.rec[i].sprite});
        kt_story_word(im, (uint16_t)(r + 5), m.rec[i].speed);
        kt_story_word(im, (uint16_t)(r + 7), m.rec[i].frac);
    }
    for (int i = 0; i < 16; i++) kt_image_put(im.image, (uint16_t)(STORY10_FADE_TABLE + i), {(uint8_t)(0xD0 + i)});
    place(im, GetParam());
    // The camera words start non-zero, so that their return to 0 when the count becomes 30 can be
    // seen.
    set_word(STORY10_CAMERA_X, 0x0100);
    set_word(STORY10_CAMERA_Y, 0x0020);
    story.positions = {{0x0000, 0x0000}};
    auto call = [&](uint8_t al) {
        story.calls.clear();
        cpu->ds = host.load;
        cpu->si = KT_HOST_STORY_DISPATCH;
        // AH is non-zero in both kinds of call, so a routine that tested the whole of AX would not
        // take AL = 0 for 0.
        cpu->ax = (uint16_t)(0x1300 | al);
        ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0b73));
    };
    // AL = 1: nothing at all.
    call(1);
    EXPECT_TRUE(story.calls.empty());
    // Count 0 (before the hook): the particles move every frame; then the
    // hook starts the count and 60 frames run it to FFFFh, a second call
    // of the hook at count 10 starting it again at 1.
    for (int frame = 0; frame < 75; frame++) {
        SCOPED_TRACE(frame);
        if (frame == 3 || (frame == 12)) {
            ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f43));
            m.count = 1;
        }
        // The answer is 0 on every third frame, so both values of BH come up.
        m.dl_62 = (uint8_t)(frame % 3);
        story.script[62] = [&m](CpuState* c) { rt_set_lo(&c->dx, m.dl_62); };
        uint16_t n = m.count;
        // The model steps before the routine is called, from the same count and records; its count
        // is advanced only further down, once the expected services are known.
        std::vector<ParticleModel::Draw> want = m.step();
        call(0);
        std::vector<uint16_t> got61;
        size_t i = 0;
        for (; i < story.calls.size() && (story.calls[i].number == 62 || story.calls[i].number == 61); i++)
            if (story.calls[i].number == 61) {
                const KtStoryCall& d = story.calls[i];
                size_t k = got61.size();
                // Only the number of draws is kept here, as the index of the model's draw to
                // compare with.
                got61.push_back(0);
                ASSERT_LT(k, want.size());
                EXPECT_EQ(bx(d), want[k].bx) << k;
                EXPECT_EQ(cx(d), want[k].cx) << k;
                EXPECT_EQ(dx(d), want[k].dx) << k;
            }
        EXPECT_EQ(got61.size(), want.size());
        std::vector<uint16_t> rest;
        for (; i < story.calls.size(); i++) rest.push_back(story.calls[i].number);
        std::vector<uint16_t> expect_rest;
        // The services of the finale depend on the count before the call for the fade and on the
        // count after it for the rest. Counts 0 and FFFFh have none and do not advance.
        if (n != 0xFFFF && n != 0) {
            if (n <= 28) expect_rest.push_back(68);
            uint16_t next = (uint16_t)(n + 1);
            if (next == 30) expect_rest.insert(expect_rest.end(), {52, 28, 29, 30, 2, 9});
            if (next == 32) expect_rest.push_back(51);
            if (next == 50) expect_rest.push_back(16);
            // The spawn at 50 ends the count: FFFFh is stored in place of 50.
            m.count = next == 50 ? 0xFFFF : next;
        }
        ASSERT_EQ(rest, expect_rest);
        if (!rest.empty() && rest[0] == 68) {
            // The fade goes through the 16 table bytes once and then stays on the last: count 3
            // gives D3h, count 20 gives DFh. `i` is at the end of the list, so going back by the
            // size of `rest` finds its first call.
            EXPECT_EQ(dx(story.calls[i - rest.size()]) & 0xFF, 0xD0 + (n < 15 ? n : 15));
        }
        if (n + 1 == 30) {
            // The reset at 30 puts the main entry back to 0B69h, and the camera takes the scripted
            // position 0.
            EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0B69);
            EXPECT_EQ(word(STORY10_CAMERA_X), 0);
        }
        if (n + 1 == 50) {
            const KtStoryCall& sp = story.calls.back();
            EXPECT_EQ(bx(sp), 0x8018);
            EXPECT_EQ(cx(sp), 0x28);
            EXPECT_EQ(di(sp), 0x1E);
        }
        EXPECT_EQ(word(STORY10_FINALE_COUNT), m.count);
        // All records are compared on every frame, also when nothing may move, so a step made on a
        // wrong count is found at once.
        for (int r = 0; r < STORY10_PARTICLE_COUNT; r++) {
            uint16_t o = (uint16_t)(STORY10_PARTICLES + STORY10_PARTICLE_BYTES * r);
            ASSERT_EQ(word((uint16_t)(o + 2)), m.rec[r].y) << r;
            ASSERT_EQ(word((uint16_t)(o + 7)), m.rec[r].frac) << r;
        }
    }
    EXPECT_EQ(m.count, 0xFFFF);
}

TEST_P(Story10Scene, TextsAndSceneHandlers) {
    // The texts from the description: SI, CX, BX, DX, DI of each call; the
    // English build's at other SI, its first box at BX 0113h with CX 0.
    uint16_t texts[][6] = {
        {0x06F0, 0x258E, 6, 0x0110, 0x0C03, 0x14},   {0x0717, 0x2601, 6, 0x0210, 0x0303, 0x14},
        {0x073E, 0x2623, 8, 0x020F, 0x0303, 0x14},   {0x08F5, 0x2658, 0x0A, 0x020E, 0x0303, 0x14},
        {0x08F5, 0x25D6, 0x10, 0x020B, 0x0103, 0x32}, {0x08F5, 0x268D, 6, 0x0310, 0x0303, 0x14},
        {0x08F5, 0x25B0, 2, 0x0112, 0x0C03, 0x14},   {0x08F5, 0x2743, 2, 0x0112, 0x0303, 0x14},
    };
    const KtStoryValues& v = kt_story_overlay_of(10, GetParam());
    if (v.english) {
        // The English build differs in the text addresses and in the first box; the other
        // registers must be the same in both.
        for (int k = 0; k < 8; k++) texts[k][1] = v.en_texts[k];
        texts[0][2] = 0;
        texts[0][3] = 0x0113;
    }
    // This index runs on through all the handlers, so the rows of `texts` must stay grouped in the
    // order of the handler list.
    size_t t = 0;
    for (uint16_t handler : {0x06F0, 0x0717, 0x073E, 0x08F5}) {
        SCOPED_TRACE(handler);
        place(im, GetParam());
        cpu->bp = 0x3400;  // the trigger record that was hit
        // The handler word is at +8 of the trigger record, 3408h for the record at 3400h. It must
        // start as something other than the 0651h expected afterwards.
        set_word(0x3408, 0x06F0);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(GetParam(), handler)));
        EXPECT_EQ(word(0x3408), 0x0651);  // the trigger record disarmed
        size_t i = 0;
        for (; t < 8 && texts[t][0] == handler; t++, i++) {
            ASSERT_LT(i, story.calls.size());
            const KtStoryCall& c = story.calls[i];
            EXPECT_EQ(c.number, 64);
            EXPECT_EQ(si(c), texts[t][1]);
            EXPECT_EQ(cx(c), texts[t][2]);
            EXPECT_EQ(bx(c), texts[t][3]);
            EXPECT_EQ(dx(c), texts[t][4]);
            EXPECT_EQ(di(c), texts[t][5]);
            EXPECT_EQ(ds(c), story.area);
        }
        std::vector<uint16_t> after;
        for (; i < story.calls.size(); i++) after.push_back(story.calls[i].number);
        // 08F5h alone follows its five texts with services 19 and 9; the other three handlers end
        // with their text.
        EXPECT_EQ(after, (handler == 0x08F5 ? std::vector<uint16_t>{19, 9} : std::vector<uint16_t>{}));
    }
    // The scene handlers: their services and the DL stored at 007Eh.
    struct Handler {
        uint16_t off;
        std::vector<uint16_t> numbers;
        // -1 stands for a handler that leaves the list byte alone: it must then still hold the 55h
        // set before the call.
        int list_byte;
    } handlers[] = {
        {0x0765, {39, 15, 29, 0, 4, 2, 10, 50, 7, 15, 40, 33}, 1},
        {0x07DF, {39, 15, 19, 32, 28, 29, 30, 14, 14, 14, 4, 2, 10, 9, 50, 7, 15, 40, 16, 21, 17, 18, 33, 31}, 2},
        {0x08DC, {19, 9}, -1},
    };
    for (const Handler& h : handlers) {
        SCOPED_TRACE(h.off);
        place(im, GetParam());
        set_byte(STORY10_LIST_BYTE, 0x55);
        host_regs(kt_story_overlay_of(10, GetParam()), 0x3400, 0, 0);
        story.positions = {{0x0123, 0x0045}};
        // The scripted position is read from the start again for each handler, since the one
        // before it may have used it up.
        story.at_positions = 0;
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(GetParam(), h.off)));
        EXPECT_EQ(kt_host_story_numbers(story), h.numbers);
        EXPECT_EQ(byte(STORY10_LIST_BYTE), h.list_byte < 0 ? 0x55 : h.list_byte);
        // 08DCh calls only services 19 and 9, so it gives the camera no new position to check.
        if (h.off == 0x08DC) continue;
        // Service 2's position is the camera copy from then on.
        EXPECT_EQ(word(STORY10_CAMERA_X), 0x0123);
        EXPECT_EQ(word(STORY10_CAMERA_Y), 0x0045);
    }
}

TEST_P(Story10Scene, FinaleRoutinePointsTheEventEntryAtTheRingAndWaits) {
    place(im, GetParam());
    cpu->ds = host.load;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0f4c));
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0FA3);
    std::vector<uint16_t> want = {32, 14, 47, 4, 7, 75, 31};
    // The wait is 120 calls of service 48 after the seven set-up services, 127 calls in all.
    for (int i = 0; i < 120; i++) want.push_back(48);
    EXPECT_EQ(kt_host_story_numbers(story), want);
    const KtStoryCall& c14 = story.calls[1];
    // The words of a recorded call are numbered by register: 1 is BX, 2 CX, 3 DX, 4 SI, 5 DI and 9
    // DS.
    EXPECT_EQ(c14.in.w[1], STORY10_FINALE_14_BX);
    EXPECT_EQ(c14.in.w[2], 0);
    EXPECT_EQ(c14.in.w[3], STORY10_FINALE_14_DX);
    EXPECT_EQ(c14.in.w[9], story.area);
    EXPECT_EQ(story.calls[2].in.w[3] & 0xFF, 1);
    EXPECT_EQ(story.calls[3].in.w[2], 0x10);
    EXPECT_EQ(story.calls[3].in.w[3], 0xA0);
}

TEST_P(Story10Scene, StartRoutine) {
    place(im, GetParam());
    // A value other than 0, so the 0 that the start routine stores can be told from a byte it
    // never wrote.
    set_byte(STORY10_LIST_BYTE, 0x55);
    story.positions = {{0x1111, 0x2222}};
    cpu->dx = 0x0ACE;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0aea));
    EXPECT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{38, 77, 43, 39, 13, 24, 17, 18, 0, 4, 2}));
    // A copy, because story.calls is cleared further down for the second routine.
    std::vector<KtStoryCall> c = story.calls;
    EXPECT_EQ(c[1].in.w[3], 0xFFFF);
    EXPECT_EQ(c[2].in.w[3] & 0xFF, 0);
    EXPECT_EQ(c[3].in.w[3] & 0xFF, 0);
    EXPECT_EQ(c[4].in.w[4], STORY10_START_13_DATA);
    EXPECT_EQ(c[4].in.w[9], story.area);
    EXPECT_EQ(c[5].in.w[3], STORY10_START_24_DX);
    EXPECT_EQ(c[6].in.w[3], STORY10_START_17_DX);
    EXPECT_EQ(c[8].in.w[4], STORY10_START_0_DATA);
    EXPECT_EQ(c[9].in.w[2], 4);
    EXPECT_EQ(c[9].in.w[3], 0x90);
    EXPECT_EQ(c[10].in.w[2], 0);
    EXPECT_EQ(c[10].in.w[3], 0x3C0);
    EXPECT_EQ(byte(STORY10_LIST_BYTE), 0);
    // The routine leaves 0B69h as the main entry, and that is the routine called next.
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0B69);
    // The camera dispatch from then on: 38 and nothing else.
    story.calls.clear();
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    ASSERT_TRUE(kt_far_call(*cpu, story.area, story10_0b69));
    EXPECT_EQ(kt_host_story_numbers(story), (std::vector<uint16_t>{38}));
}

TEST_P(Story10Scene, ListingAgainstTranslation) {
    auto regs = [this](std::function<void(CpuState*)> more = nullptr) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(10, GetParam()), 0x0400, 0x0080);
            if (more) more(c);
        };
    };
    auto hook_regs = [this](CpuState* c) {
        c->ds = host.data;
        // 0ED7h sets all the arithmetic flags as well as interrupt and direction, so a flag that
        // either run clears shows as a difference.
        c->flags = 0x0ED7;
    };
    diff_expect(diff(im, GetParam(), 0x0AEA, story10_0aea, true), {{"start", regs()}});
    diff_expect(diff(im, GetParam(), 0x0B69, story10_0b69, true), {{"camera dispatch", regs()}});
    diff_expect(diff(im, GetParam(), 0x0F2E, story10_0f2e, true), {{"first hook", regs(hook_regs)}});
    diff_expect(diff(im, GetParam(), 0x0F43, story10_0f43, true), {{"second hook", regs(hook_regs)}});
    // A near return, so it is run without the final true of the far routines around it.
    diff_expect(diff(im, GetParam(), 0x0F4B, story10_0f4b), {{"lone return", regs()}});
    diff_expect(diff(im, GetParam(), 0x0F4C, story10_0f4c, true), {{"finale", regs()}});
    // Sets the three words and bytes the ring works from, and AL, which is 0 except in the case
    // that expects it to be skipped.
    auto ring = [&](uint16_t counter, uint16_t y, uint8_t step, uint8_t al = 0) {
        return regs([this, counter, y, step, al](CpuState* c) {
            kt_poke16(*c, kt_lin(story.area, STORY10_RING_COUNTER), counter);
            kt_poke16(*c, kt_lin(story.area, STORY10_SPRITE_Y), y);
            kt_poke8(*c, kt_lin(story.area, STORY10_SPRITE_STEP), step);
            rt_set_lo(&c->ax, al);
        });
    };
    // Counters 38 and 39 and heights 174 and 175 are neighbours, so that a comparison that is off
    // by one in the translation differs from the listing.
    diff_expect(diff(im, GetParam(), 0x0FA3, story10_0fa3, true),
                {{"AL 1", ring(10, 100, 0, 1)},
                 {"counter 38", ring(38, 100, 0)},
                 {"counter 39", ring(39, 100, 0)},
                 {"counter 60, y 174", ring(60, 174, 5)},
                 {"counter 120, y 175", ring(120, 175, 10)}});
}

INSTANTIATE_TEST_SUITE_P(Builds, Story10Scene, ::testing::Values(&story10_module, &en_story10_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             // The build's name becomes part of the test's name, so a failure
                             // tells which of the two builds it came from.
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story10_scene_test
