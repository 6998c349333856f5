// Drawing of the enemy objects through the fake graphics driver's sprite
// service: animation patterns and their codes, the advance rule, the colour
// nibble from the parent or the object, the facing thresholds, the passes by
// class and the tint reset.
#include <gtest/gtest.h>

#include "tests/translated/ja/jo/jo_objects_fixture.h"

namespace jo_object_draw_test {

namespace {

// The registers of one sprite call. BX holds the colour nibble and the slot in its high byte and
// the sprite number in its low byte, so slot and sprite stand the other way round than in a word
// from slot_sprite; CX and DX are the screen x and y.
struct Put {
    uint16_t bx, cx, dx;
};

// Each test lays out patterns in overlay memory, makes objects live, runs a drawing pass and reads
// back the sprite calls the fake driver recorded.
struct JoObjectDraw : JoObjectsBase {
    uint16_t next = KT_OBJ_DATA;

    // Bytes in the overlay's free data area; returns their offset.
    uint16_t put_words(std::initializer_list<uint16_t> words) {
        // Taken before the loop moves next, so that consecutive calls lay their words end to end
        // and each offset stays valid for pattern() or for another list.
        uint16_t at = next;
        for (uint16_t w : words) {
            eput16(next, w);
            next = (uint16_t)(next + 2);
        }
        return at;
    }
    // A single-sprite picture entry's two words.
    static uint16_t slot_sprite(uint8_t slot, uint8_t sprite) { return (uint16_t)(sprite << 8 | slot); }
    // Type t's pattern (its word of the picture table).
    void pattern(uint8_t type, uint16_t at) { eput16((uint16_t)(KT_OBJ_PICTURES + 2 * type), at); }

    // The sprite service's calls.
    std::vector<Put> puts() {
        std::vector<Put> v;
        for (const KtJoCall& c : kt_jo_calls_of("GRPGDC.COM")) {
            // Entries of the driver are four bytes apart, so the quotient is the service number;
            // calls of services other than 5 are dropped.
            if ((c.off - kt_jo_grp(0, 0)) / 4 != 5) continue;
            EXPECT_EQ(c.regs.si, JO_SLOT_TABLES);
            EXPECT_EQ(c.regs.di, JO_SLOT_SHEETS);
            v.push_back(Put{c.regs.bx, c.regs.cx, c.regs.dx});
        }
        return v;
    }
    // Sprite numbers shown over n frames of the first pass (0 for a frame
    // without a sprite).
    std::vector<int> frames(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; i++) {
            // Without this the calls of earlier frames would stay in the record and p[0] would be
            // the first frame's sprite every time.
            kt_jo_calls.clear();
            EXPECT_TRUE(call(jo_45be));
            auto p = puts();
            // Only the first sprite of the frame is looked at, so a test using this needs one
            // visible object, with a sprite number other than 0.
            v.push_back(p.empty() ? 0 : p[0].bx & 0xFF);
        }
        return v;
    }
};

TEST_F(JoObjectDraw, PatternCodes) {
    struct Case {
        const char* name;
        std::vector<uint16_t> words;  // the pattern: 2 words per entry
        uint8_t redraw_only;
        std::vector<int> shown;
        uint8_t step_after;
    };
    const uint16_t A = slot_sprite(1, 0x11), B = slot_sprite(1, 0x22), C = slot_sprite(1, 0x33);
    // The step moves on after drawing: in "loop" it is 2 after frame 2, frame 3 meets FFFFh there
    // and restarts at entry 0, and frame 6 ends on 2 again. In "hold" the count 2 keeps 11h for
    // three more frames before entry 2 is drawn. FFFCh leaves the step on itself and repeats the
    // last picture.
    const Case cases[] = {
        {"loop", {0, A, 0, B, 0xFFFF, 0}, 0, {0x11, 0x22, 0x11, 0x22, 0x11, 0x22}, 2},
        {"hold", {0, A, 0xFFFE, 2, 0, C, 0xFFFF, 0}, 0, {0x11, 0x11, 0x11, 0x11, 0x33}, 3},
        {"stop", {0, A, 0xFFFC, 0}, 0, {0x11, 0x11, 0x11, 0x11}, 1},
        {"redraw only", {0, A, 0, B, 0xFFFF, 0}, 1, {0x11, 0x11, 0x11}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the previous pattern at the same place.
        next = KT_OBJ_DATA;
        uint16_t at = next;
        // One word per call, since put_words takes only an initializer list; the words still end
        // up contiguous from at.
        for (uint16_t w : c.words) put_words({w});
        pattern(2, at);
        live(0, 40, 100);
        s8(0, JO_OBJ_TYPE, 2);
        set8(JO_REDRAW_ONLY, c.redraw_only);
        EXPECT_EQ(frames((int)c.shown.size()), c.shown);
        EXPECT_EQ(f8(0, JO_OBJ_ANIM_STEP), c.step_after);
    }
}

TEST_F(JoObjectDraw, EndFreesTheObjectAndIndirectDrawsTheJumpEntry) {
    // FFFDh as the very first entry: the object is freed before anything is drawn. That also
    // leaves object 1 as the only one drawn below.
    pattern(1, put_words({0xFFFD, 0}));
    live(0, 40, 100);
    s8(0, JO_OBJ_TYPE, 1);
    EXPECT_EQ(frames(1), std::vector<int>{0});
    EXPECT_EQ(f8(0, JO_OBJ_ACTIVE), 0);
    // Entry 2's second word names the picture entry drawn.
    uint16_t picture = put_words({0, slot_sprite(2, 0x44)});
    // Entry 1 holds a valid sprite, 11h, as a decoy: it would show if the jump value 2 were
    // ignored and the step simply advanced.
    pattern(3, put_words({0xFFFB, 0, 0, slot_sprite(1, 0x11), 0, picture}));
    live(1, 40, 100);
    s8(1, JO_OBJ_TYPE, 3);
    s8(1, JO_OBJ_PATTERN_JUMP, 2);
    EXPECT_EQ(frames(2), (std::vector<int>{0x44, 0x44}));
    EXPECT_EQ(f8(1, JO_OBJ_ANIM_STEP), 0);
}

TEST_F(JoObjectDraw, PictureSetAndScreenPlace) {
    uint16_t second = put_words({0, slot_sprite(3, 0x66)});
    // With picture set 1 the type's word leads to a table of pattern offsets, and word 1 of it is
    // the pattern used.
    uint16_t sets = put_words({0, second});
    pattern(4, sets);
    live(0, 0x130, 0x90);
    s8(0, JO_OBJ_TYPE, 4);
    s8(0, JO_OBJ_PICTURE_SET, 1);
    set_camera(0x100, 0x40);
    set16(JO_VIEW_OFFSET, 3);
    set16(JO_VIEW_OFFSET + 2, 5);
    KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
    ASSERT_TRUE(call(jo_45be));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    auto p = puts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].bx, 0x0366);
    // World place less camera less view offset: 130h - 100h - 3 = 2Dh across, and 90h - 40h - 5 =
    // 4Bh down.
    EXPECT_EQ(p[0].cx, 0x2D);
    EXPECT_EQ(p[0].dx, 0x4B);
}

TEST_F(JoObjectDraw, ColourNibbleFromTheParentOrTheObject) {
    struct Case {
        bool carried;
        uint8_t parent_flash, parent_tint, flash, tint;
        uint8_t nibble;
    };
    // The order of precedence is parent flash, parent tint, own flash, own tint; a tint of 14
    // passes the choice on. A flash timer of 4 gives Fh, 3 gives Dh, and the other running values
    // tested give 0, even over a tint: parent 5/6 with own 4/9 yields 0.
    const Case cases[] = {
        {false, 0, 14, 5, 7, 0x0},  {false, 0, 14, 4, 14, 0xF}, {false, 0, 14, 3, 14, 0xD},
        {false, 0, 14, 2, 14, 0x0}, {false, 0, 14, 0, 7, 0x7},  {true, 4, 14, 0, 14, 0xF},
        {true, 3, 14, 0, 14, 0xD},  {true, 0, 6, 3, 14, 0x6},   {true, 0, 14, 4, 14, 0xF},
        {true, 0, 14, 0, 9, 0x9},   {true, 5, 6, 4, 9, 0x0},    {true, 2, 14, 0, 14, 0x0},
    };
    pattern(1, put_words({0, slot_sprite(1, 0x11), 0xFFFC, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "carried " << c.carried << " parent " << (int)c.parent_flash << "/"
                                        << (int)c.parent_tint << " own " << (int)c.flash << "/" << (int)c.tint);
        live(8, 0, 0);  // the parent: not drawn (class bit 7)
        s8(8, JO_OBJ_CLASS, 0x80);
        s8(8, JO_OBJ_FLASH_TIMER, c.parent_flash);
        s8(8, JO_OBJ_TINT, c.parent_tint);
        live(3, 40, 100);
        s8(3, JO_OBJ_TYPE, 1);
        s8(3, JO_OBJ_PARENT, c.carried ? 8 : JO_OBJ_NONE);
        s8(3, JO_OBJ_FLASH_TIMER, c.flash);
        s8(3, JO_OBJ_TINT, c.tint);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_45be));
        auto p = puts();
        ASSERT_EQ(p.size(), 1u);
        // Nibble Fh with slot 1 and sprite 11h makes F111h.
        EXPECT_EQ(p[0].bx, (uint16_t)((c.nibble << 4 | 1) << 8 | 0x11));
    }
}

TEST_F(JoObjectDraw, FacingThresholdsOfPartOffsetsAndSlots) {
    struct Case {
        uint8_t direction, mirrored;
        int dx;         // the first part's offset as applied
        uint8_t slot;   // its slot (2, raised to 3)
    };
    // The two thresholds differ at 80h. The offset is negated only for mirrored 1 with a direction
    // above 80h, while slot 2 becomes 3 for a mirrored object below 80h; 80h itself does neither.
    const Case cases[] = {
        {0x80, 1, 2, 2}, {0x81, 1, -2, 2}, {0xFF, 1, -2, 2}, {0x81, 2, 2, 2},
        {0x7F, 2, 2, 3}, {0x00, 1, 2, 3},  {0x7F, 0, 2, 2},  {0xC0, 0, 2, 2},
    };
    uint16_t parts = put_words({slot_sprite(2, 0x55), 0xFF02, slot_sprite(5, 0x56), 0x0000, 0xFFFF});
    // A nonzero first word makes the entry a list of parts instead of a single sprite.
    pattern(6, put_words({parts, 0, 0xFFFC, 0}));
    set_camera(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "direction " << (int)c.direction << " mirrored "
                                        << (int)c.mirrored);
        live(0, 40, 100);
        s8(0, JO_OBJ_TYPE, 6);
        s8(0, JO_OBJ_DIRECTION, c.direction);
        s8(0, JO_OBJ_MIRRORED, c.mirrored);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_45be));
        auto p = puts();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].bx, (uint16_t)(c.slot << 8 | 0x55));
        EXPECT_EQ(p[0].cx, (uint16_t)(40 + c.dx));
        EXPECT_EQ(p[0].dx, 99);
        EXPECT_EQ(p[1].bx, 0x0556);  // slot 5 is never raised
        EXPECT_EQ(p[1].cx, 40);
    }
}

TEST_F(JoObjectDraw, PassesByClassAndTheTintReset) {
    struct Rec {
        uint8_t cls, in_view, active;
        int pass;  // 1, 2 (after the player), 3 (the last), 0 never
    };
    // Class 3 is drawn even out of view, unlike classes 0 and 5; bit 7 of the class keeps a record
    // out of all passes.
    const Rec recs[] = {
        {0, 1, 1, 1}, {5, 1, 1, 2}, {3, 0, 1, 3}, {0x80, 1, 1, 0}, {0, 0, 1, 0},
        {3, 1, 1, 3}, {0x85, 1, 1, 0}, {1, 1, 1, 1}, {5, 0, 1, 0}, {0, 1, 0, 0},
    };
    set_camera(0, 0);
    for (int n = 0; n < 10; n++) {
        // A type and a sprite of its own for each record, so that the sprite number tells which
        // record was drawn.
        pattern((uint8_t)(10 + n), put_words({0, slot_sprite(1, (uint8_t)(0x80 + n)), 0xFFFC, 0}));
        live(n, 40, 100);
        s8(n, JO_OBJ_TYPE, (uint8_t)(10 + n));
        s8(n, JO_OBJ_CLASS, recs[n].cls);
        s8(n, JO_OBJ_IN_VIEW, recs[n].in_view);
        s8(n, JO_OBJ_ACTIVE, recs[n].active);
    }
    for (int n = 0; n < JO_OBJ_COUNT; n++) s8(n, JO_OBJ_TINT, 2);
    // The second routine draws pass 2, then pass 3.
    std::vector<int> want[3];
    // Passes on the outside, records inside: the second routine's list becomes 81h, 82h, 85h, in
    // drawing order and not merely the right set.
    for (int pass : {1, 2, 3})
        for (int n = 0; n < 10; n++)
            if (recs[n].pass == pass) want[pass == 1 ? 1 : 2].push_back(0x80 + n);
    for (int pass = 1; pass <= 2; pass++) {
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        ASSERT_TRUE(call(pass == 1 ? jo_45be : jo_4601));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        std::vector<int> shown;
        // The high byte is masked off because the tint of 2 set above appears there as the colour
        // nibble.
        for (const Put& p : puts()) shown.push_back(p.bx & 0xFF);
        EXPECT_EQ(shown, want[pass]) << pass;
        // The first routine must leave the tints alone, as the second still draws with them; only
        // after it are all slots reset, undrawn and inactive ones included.
        if (pass == 1) {
            EXPECT_EQ(f8(0, JO_OBJ_TINT), 2);
        }
    }
    for (int n = 0; n < JO_OBJ_COUNT; n++) EXPECT_EQ(f8(n, JO_OBJ_TINT), JO_OBJ_TINT_NONE) << n;
}

TEST_F(JoObjectDraw, TimeStopHoldsThePatternOfSlowedTypes) {
    pattern(30, put_words({0, slot_sprite(1, 0x11), 0, slot_sprite(1, 0x22), 0xFFFF, 0}));
    live(0, 40, 100);
    s8(0, JO_OBJ_TYPE, 30);
    set8(JO_TIME_STOP, 1);
    set16(JO_SPECIAL_TIMER, 2);
    // With the timer at 2 the object is still drawn, but its step stays at 0.
    EXPECT_EQ(frames(2), (std::vector<int>{0x11, 0x11}));
    set16(JO_SPECIAL_TIMER, 4);
    // Starting again from 11h shows that the held frames did not move the step; at 4 the pattern
    // runs normally.
    EXPECT_EQ(frames(2), (std::vector<int>{0x11, 0x22}));
}

}  // namespace

}  // namespace jo_object_draw_test
