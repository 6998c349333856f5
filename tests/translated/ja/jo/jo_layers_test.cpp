// The map layers through the fake driver: the view offset kept inside the
// map, the driver values and map calls of the back, main and front layers
// (stage 7's own set-up), the camera settled from the view the driver drew,
// the doors in view with their three sprites, and the saved map.
#include "tests/translated/ja/jo/jo_flow_fixture.h"

namespace jo_layers_test {

namespace {

// A driver call as the layers make it: the service and the registers that
// matter to it.
struct GrpCall {
    int service;
    uint16_t dx = 0, si = 0, di = 0, bx = 0;  // a call noted by service and DX alone has 0 in the rest
    bool operator==(const GrpCall& o) const {
        return service == o.service && dx == o.dx && si == o.si && di == o.di && bx == o.bx;
    }
};
std::ostream& operator<<(std::ostream& os, const GrpCall& c) {
    return os << std::hex << "{" << std::dec << c.service << std::hex << " dx " << c.dx << " si " << c.si
              << " di " << c.di << " bx " << c.bx << "}";
}

struct JoLayers : JoFlowTest {
    void SetUp() override {
        JoFlowTest::SetUp();
        map(100, 40);
    }
    // The calls of services 9 and 25 (DX), 3, 6 and 7 (SI, DI, BX; each
    // with the map segment in DS and the map size in CX and DX; BP is the
    // gate's own at the driver).
    std::vector<GrpCall> layer_calls() {
        std::vector<GrpCall> v;
        for (const KtJoCall& c : grp_calls()) {
            int n = service_of(c);
            if (n == 9 || n == 25) {
                v.push_back(GrpCall{n, n == 25 ? (uint16_t)(c.regs.dx & 0xFF) : c.regs.dx, 0, 0, 0});
            } else if (n == 3 || n == 6 || n == 7) {
                EXPECT_EQ(c.regs.ds, map_seg());
                EXPECT_EQ(c.regs.cx, map_width);
                EXPECT_EQ(c.regs.dx, map_height);
                v.push_back(GrpCall{n, 0, c.regs.si, c.regs.di, c.regs.bx});
            }
        }
        return v;
    }
    // The layer calls of one routine, with the registers it changed
    // (`changed`, the drivers' AX and DX of service 9 for the back layer).
    std::vector<GrpCall> layers(TranslatedFn fn, const char* changed = "") {
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        EXPECT_TRUE(call(fn));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), changed);
        EXPECT_EQ(cpu->ds, data_seg());
        return layer_calls();
    }
    void offset(uint16_t x, uint16_t y) {
        set16(JO_VIEW_OFFSET, x);
        set16(JO_VIEW_OFFSET + 2, y);
    }
    uint16_t off_x() { return var16(JO_VIEW_OFFSET); }
    uint16_t off_y() { return var16(JO_VIEW_OFFSET + 2); }
};

TEST_F(JoLayers, ClampViewOffset) {
    struct Case {
        const char* name;
        uint16_t width, height, cam_x, cam_y, off_x, off_y;
        bool keep_x, keep_y;
    };
    const Case cases[] = {
        {"y -2 at camera 0", 100, 40, 0, 0, 0, 0xFFFE, true, false},
        {"x -1 at camera 0", 100, 40, 0, 0, 0xFFFF, 0, false, true},
        {"20 cells wide, offset 0", 20, 40, 0, 0, 0, 0, true, true},
        {"20 cells wide, offset 1", 20, 40, 0, 0, 1, 0, false, true},
        {"20 cells wide, offset 4", 20, 40, 0, 0, 4, 0, false, true},
        {"inside", 100, 40, 100, 100, 3, 5, true, true},
        {"right edge exactly", 100, 40, 316, 0, 4, 0, true, true},
        {"one past the right edge", 100, 40, 317, 0, 4, 0, false, true},
        {"bottom edge exactly", 100, 40, 0, 440, 0, 8, true, true},
        {"one past the bottom", 100, 40, 0, 441, 0, 8, true, false},
        {"shake up at the top", 100, 40, 0, 2, 0, 0xFFFE, true, true},
    };
    for (const Case& c : cases) {
        map(c.width, c.height);
        set_camera(c.cam_x, c.cam_y);
        offset(c.off_x, c.off_y);
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        ASSERT_TRUE(call(jo_clamp_view_offset)) << c.name;
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "") << c.name;
        EXPECT_EQ(off_x(), c.keep_x ? c.off_x : 0) << c.name;
        EXPECT_EQ(off_y(), c.keep_y ? c.off_y : 0) << c.name;
    }
}

TEST_F(JoLayers, MainLayerSetUp) {
    struct Case {
        const char* name;
        uint8_t stage, section, back, front;
        uint16_t cam_x;
        std::vector<GrpCall> calls;  // up to service 25
    };
    const uint16_t params = 0x1122;  // the low bytes of 2A42h and 2A72h: 22h, 44h
    const Case cases[] = {
        {"no back layer", 2, 0, 0, 1, 100, {{9, 0x0B00}, {25, 1}}},
        {"back layer", 2, 1, 1, 0, 100, {{9, 0x0B00}, {9, 0x0B08}, {25, 0}}},
        {"stage 7, section 0", 7, 0, 1, 0, 300, {{9, 0x0B00}, {25, 0}}},
        {"stage 7, section 1, inside", 7, 1, 1, 0, 224, {{9, 0x0B00}, {9, 0x0BFF}, {25, 0}}},
        {"stage 7, section 1, at 520", 7, 1, 1, 0, 520, {{9, 0x0B00}, {9, 0x0BFF}, {25, 0}}},
        {"stage 7, section 1, left", 7, 1, 1, 0, 223, {{9, 0x0B00}, {9, 0x0B0A}, {25, 0}}},
        {"stage 7, section 1, right", 7, 1, 1, 0, 521, {{9, 0x0B00}, {9, 0x0B0A}, {25, 0}}},
        {"stage 7 without back layer", 7, 1, 0, 2, 300, {{9, 0x0B00}, {25, 2}}},
    };
    for (const Case& c : cases) {
        set({B(JO_STAGE, c.stage), B(0x29F2, c.section), B(JO_BACK_LAYER, c.back), B(JO_FRONT_LAYER, c.front),
             W(JO_LAYER_PARAMS, params), W(JO_LAYER_PARAMS + 0x30, 0x3344)});
        set_camera(c.cam_x, 16);
        offset(0, 0);
        std::vector<GrpCall> got = layers(jo_draw_main_layer);
        std::vector<GrpCall> want = c.calls;
        want.push_back({3, 0, 0, c.cam_x, 16});
        EXPECT_EQ(got, want) << c.name;
        // Stage 7 outside section 1 passes 2A72h's byte in DH to service 25.
        for (const KtJoCall& k : grp_calls())
            if (service_of(k) == 25) {
                EXPECT_EQ(k.regs.dx >> 8, c.stage == 7 && c.back && c.section != 1 ? 0x44 : 0x0B) << c.name;
            }
        for (const KtJoCall& k : grp_calls())
            if (service_of(k) == 9 && k.regs.dx != 0x0B00) {
                EXPECT_EQ(k.regs.si, 0x2A72) << c.name;
            }
    }
}

TEST_F(JoLayers, MainLayerTakesTheViewTheDriverDrew) {
    struct Case {
        const char* name;
        int16_t dx, dy;  // what the driver moved the view by
    };
    for (Case c : {Case{"4 bytes left", -4, 0}, Case{"2 bytes right", 2, 0}, Case{"8 lines up", 0, -8}}) {
        kt_jo_answer(kt_jo_grp(0, 3), [&](CpuState* cpu) {
            cpu->di = (uint16_t)(cpu->di + c.dx);
            cpu->bx = (uint16_t)(cpu->bx + c.dy);
            rt_retf(cpu, 0);
        });
        set_camera(120, 64);
        offset(4, 8);
        set16(JO_PLAYER_VIEW_X, 30);
        set16(JO_PLAYER_VIEW_Y, 50);
        std::vector<GrpCall> got = layers(jo_draw_main_layer);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), (GrpCall{3, 0, 0, 124, 72})) << c.name;
        EXPECT_EQ(var16(JO_CAMERA), 120 + c.dx) << c.name;
        EXPECT_EQ(var16(JO_CAMERA + 2), 64 + c.dy) << c.name;
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), 30 - c.dx) << c.name;
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), 50) << c.name;
    }
}

TEST_F(JoLayers, BackAndFrontLayers) {
    struct Case {
        const char* name;
        uint8_t stage, section, back, front;
        uint16_t cam_x;
        std::vector<GrpCall> back_calls, front_calls;
    };
    const Case cases[] = {
        {"off", 2, 0, 0, 0, 100, {}, {}},
        {"two passes", 2, 0, 1, 1, 100, {{9, 0x0300}, {3, 0, 1, 0, 0}, {9, 0x0704}, {3, 0, 1, 50, 0}}, {{6, 0, 0, 100, 32}}},
        {"odd camera x", 3, 2, 5, 0, 101, {{9, 0x0300}, {3, 0, 1, 0, 0}, {9, 0x0704}, {3, 0, 1, 50, 0}}, {}},
        {"stage 7, section 0", 7, 0, 1, 0, 300, {}, {}},
        {"stage 7, section 1, inside", 7, 1, 1, 0, 300, {{9, 0x0B00}, {3, 0, 1, 0, 0}}, {}},
        {"stage 7, section 1, outside", 7, 1, 1, 0, 100, {{9, 0x0900}, {3, 0, 1, 0, 0}}, {}},
        {"front layer 2 is none", 2, 0, 0, 2, 100, {}, {}},
    };
    for (const Case& c : cases) {
        set({B(JO_STAGE, c.stage), B(0x29F2, c.section), B(JO_BACK_LAYER, c.back), B(JO_FRONT_LAYER, c.front)});
        set_camera(c.cam_x, 32);
        offset(0, 0);
        EXPECT_EQ(layers(jo_draw_back_layer, c.back_calls.empty() ? "" : "ax dx"), c.back_calls) << c.name;
        EXPECT_EQ(layers(jo_draw_front_layer), c.front_calls) << c.name;
    }
    // The front layer clamps the offset first; service 7 does not.
    set({B(JO_FRONT_LAYER, 1)});
    set_camera(0, 0);
    offset(0, 0xFFFE);
    EXPECT_EQ(layers(jo_draw_map_7), (std::vector<GrpCall>{{7, 0, 0, 0, 0xFFFE}}));
    EXPECT_EQ(layers(jo_draw_front_layer), (std::vector<GrpCall>{{6, 0, 0, 0, 0}}));
}

TEST_F(JoLayers, DoorsInView) {
    struct Door {
        uint16_t x, y;
        uint8_t closed, kind;
        bool drawn;
    };
    // The camera at cell (10, 5) plus a little.
    set_camera(10 * 4 + 2, 5 * 16 + 3);
    offset(0, 0);
    const Door doors[] = {
        {9, 5, 1, 0, true},    // one left of the camera's cell
        {8, 5, 1, 1, false},   // two left
        {32, 5, 1, 2, false},  // 22 right
        {31, 5, 1, 2, false},  // 21 right
        {30, 3, 1, 3, true},   // 20 right, two rows up
        {12, 2, 1, 0, false},  // three rows up
        {12, 17, 1, 1, true},  // 12 rows down
        {12, 18, 1, 0, false}, // 13 down
        {15, 6, 0, 0, false},  // open
    };
    uint16_t at = JO_DOOR_LIST;
    for (const Door& d : doors) {
        set16(at, d.x);
        set16((uint16_t)(at + 2), d.y);
        set8((uint16_t)(at + 4), d.closed);
        set8((uint16_t)(at + 5), d.kind);
        at = (uint16_t)(at + 6);
    }
    set16(at, 0xFFFF);
    kt_jo_calls.clear();
    ASSERT_TRUE(call(jo_draw_doors));
    std::vector<JoPut> want;
    for (const Door& d : doors) {
        if (!d.drawn) continue;
        uint16_t sx = (uint16_t)(4 * d.x - var16(JO_CAMERA) + 1), sy = (uint16_t)(16 * d.y - var16(JO_CAMERA + 2));
        want.push_back(JoPut{4, 19, sx, sy});
        want.push_back(JoPut{4, 19, sx, (uint16_t)(sy + 32)});
        want.push_back(JoPut{4, (uint8_t)(20 + d.kind), (uint16_t)(sx - 1), (uint16_t)(sy + 16)});
    }
    EXPECT_EQ(puts(), want);
    for (const KtJoCall& k : grp_calls()) {
        EXPECT_EQ(k.regs.bx >> 8, 2);
        EXPECT_EQ(k.regs.si, JO_SLOT_TABLES);
        EXPECT_EQ(k.regs.di, JO_SLOT_SHEETS);
        EXPECT_EQ(k.regs.ds, data_seg());
    }
    // A list of 64 records without its end mark: no more than 64 are read.
    for (int i = 0; i < 65; i++) {
        uint16_t r = (uint16_t)(JO_DOOR_LIST + 6 * i);
        set16(r, 12);
        set16((uint16_t)(r + 2), 6);
        set8((uint16_t)(r + 4), 1);
        set8((uint16_t)(r + 5), 0);
    }
    kt_jo_calls.clear();
    ASSERT_TRUE(call(jo_draw_doors));
    EXPECT_EQ(puts().size(), 64u * 3u);
}

TEST_F(JoLayers, SavedMap) {
    uint8_t* m = cpu->mem + (size_t)map_seg() * 16;
    for (int i = 0; i < 0x7804; i++) m[i] = (uint8_t)(i * 7 + 1);
    memset(m + 0x7804, 0xEE, 0x7804);
    m[0xF008] = 0x5A;  // the byte behind the area
    KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
    ASSERT_TRUE(call(jo_save_map));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(memcmp(m, m + 0x7804, 0x7804), 0);
    EXPECT_EQ(m[0xF008], 0x5A);
    // Changed cells go back; the saved copy stays.
    memset(m, 0x11, 0x7804);
    ASSERT_TRUE(call(jo_restore_map));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(m[0x7803], (uint8_t)(0x7803 * 7 + 1));
    EXPECT_EQ(memcmp(m, m + 0x7804, 0x7804), 0);
}

}  // namespace

}  // namespace jo_layers_test
