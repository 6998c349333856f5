// The map editing services on a small map of the test's, against a model
// of the two map images (copies row by row from the top, byte by byte from
// the left) and of the door list.
#include <vector>

#include "tests/translated/ja/jo/jo_services_fixture.h"

namespace jo_map_edit_test {

namespace {

enum : uint16_t { W_ = 10, H_ = 6, SAVED = 0x7804 };

struct JoMapEdit : JoServicesTest {
    std::vector<uint8_t> model;  // the map segment as the services should leave it

    void SetUp() override {
        JoServicesTest::SetUp();
        reset_map();
    }
    void reset_map() {
        map(W_, H_);
        // Distinct tiles and attributes in both images.
        for (uint16_t i = 0; i < 2 * W_ * H_; i++) {
            kt_poke8(*cpu, kt_lin(map_seg(), (uint16_t)(4 + i)), (uint8_t)(i + 1));
            kt_poke8(*cpu, kt_lin(map_seg(), (uint16_t)(SAVED + 4 + i)), (uint8_t)(0x80 + i));
        }
        set16(JO_DOOR_LIST, 0xFFFF);
        snapshot();
    }
    void snapshot() {
        const uint8_t* m = cpu->mem + (size_t)map_seg() * 16;
        model.assign(m, m + 0xF010);
    }
    // The first difference between the map segment and the model, "" when none.
    std::string map_differs() {
        const uint8_t* m = cpu->mem + (size_t)map_seg() * 16;
        for (size_t i = 0; i < model.size(); i++)
            if (m[i] != model[i]) {
                char buf[80];
                snprintf(buf, sizeof buf, "map byte %04zx is %02x, not %02x", i, m[i], model[i]);
                return buf;
            }
        return "";
    }
    static uint16_t tile_off(uint16_t image, uint16_t x, uint16_t y) { return (uint16_t)(image + 4 + y * W_ + x); }
    static uint16_t attr_off(uint16_t image, uint16_t x, uint16_t y) {
        return (uint16_t)(image + 4 + W_ * H_ + y * W_ + x);
    }
    // The model's copy inside one image, in the order the service copies.
    void model_copy(uint16_t image, uint16_t sx, uint16_t sy, uint16_t dx, uint16_t dy, int w, int h) {
        for (int grid = 0; grid < 2; grid++)
            for (int r = 0; r < h; r++)
                for (int c = 0; c < w; c++) {
                    uint16_t s = grid ? attr_off(image, sx, sy) : tile_off(image, sx, sy);
                    uint16_t d = grid ? attr_off(image, dx, dy) : tile_off(image, dx, dy);
                    model[(uint16_t)(d + r * W_ + c)] = model[(uint16_t)(s + r * W_ + c)];
                }
    }
    void model_door(uint16_t x, uint16_t y) {
        for (int r = 0; r < 3; r++) model[attr_off(0, x, (uint16_t)(y + r))] |= 0x05;
    }
    // An entry of the door list.
    void door(int n, uint16_t x, uint16_t y, uint8_t closed, uint8_t kind) {
        uint16_t at = (uint16_t)(JO_DOOR_LIST + 6 * n);
        set16(at, x);
        set16((uint16_t)(at + 2), y);
        set8((uint16_t)(at + 4), closed);
        set8((uint16_t)(at + 5), kind);
    }
    std::vector<uint8_t> doors(int n) {
        std::vector<uint8_t> v;
        for (int i = 0; i < 6 * n; i++) v.push_back(var8((uint16_t)(JO_DOOR_LIST + i)));
        return v;
    }
    static std::vector<uint8_t> entry(uint16_t x, uint16_t y, uint8_t closed, uint8_t kind) {
        return {(uint8_t)x, (uint8_t)(x >> 8), (uint8_t)y, (uint8_t)(y >> 8), closed, kind};
    }
};

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// ---------------------------------------------------------------------------
// Doors.

TEST_F(JoMapEdit, AddingADoorAtTheEndOrInAFreeEntry) {
    const std::vector<uint8_t> end = {0xFF, 0xFF, 0xFF, 0xFF, 0x77, 0x77};
    // An empty list: entry 0, and both words of entry 1 the end.
    fill(JO_DOOR_LIST, 18, 0x77);
    set16(JO_DOOR_LIST, 0xFFFF);
    cpu->cx = 2;
    cpu->dx = 1;
    cpu->bx = 3;
    ASSERT_TRUE(serve(KT_STORY, 0x6526));
    EXPECT_EQ(doors(3), cat({entry(2, 1, 1, 3), end, {0x77, 0x77, 0x77, 0x77, 0x77, 0x77}}));
    model_door(2, 1);
    EXPECT_EQ(map_differs(), "");
    // An open first entry is reused; the end word stays where it was.
    door(0, 7, 0, 0, 1);
    door(1, 5, 2, 1, 0);
    set16(JO_DOOR_LIST + 12, 0xFFFF);
    set8(JO_DOOR_LIST + 18, 0x66);
    snapshot();
    cpu->cx = 4;
    cpu->dx = 3;
    cpu->bx = 2;
    ASSERT_TRUE(serve(KT_STORY, 0x6526));
    EXPECT_EQ(doors(3), cat({entry(4, 3, 1, 2), entry(5, 2, 1, 0), {0xFF, 0xFF, 0x77, 0x77, 0x77, 0x77}}));
    EXPECT_EQ(var8(JO_DOOR_LIST + 18), 0x66);
    // Both closed doors applied (the one at 5, 2 again: ORing changes nothing more).
    model_door(4, 3);
    model_door(5, 2);
    EXPECT_EQ(map_differs(), "");
}

TEST_F(JoMapEdit, SixtyThreeClosedDoorsWithoutAnEndAddNothing) {
    for (int n = 0; n < 64; n++) door(n, (uint16_t)(n % W_), (uint16_t)(n % 3), 1, 0);
    snapshot();
    std::vector<uint8_t> list = doors(65);
    cpu->cx = 1;
    cpu->dx = 1;
    cpu->bx = 1;
    KtChild r = kt_run_child([&] {
        if (!serve(KT_STORY, 0x6526)) exit(3);
        if (doors(65) != list || !map_differs().empty()) exit(4);
        // A second such request is not logged again.
        if (!serve(KT_STORY, 0x6526)) exit(3);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string line = "jo_add_door: door of kind 1 at column 1, row 1 not added";
    size_t at = r.err.find(line);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(line, at + 1), std::string::npos) << r.err;
}

TEST_F(JoMapEdit, SettingTheDoorList) {
    const uint16_t src = 0x0200;
    auto put_src = [&](int n, uint16_t x, uint16_t y, uint8_t kind, uint8_t unused) {
        uint32_t at = kt_lin(S, (uint16_t)(src + 6 * n));
        kt_poke16(*cpu, at, x);
        kt_poke16(*cpu, at + 2, y);
        kt_poke8(*cpu, at + 4, kind);
        kt_poke8(*cpu, at + 5, unused);
    };
    // An empty source list empties the list and changes no map byte.
    door(0, 2, 1, 1, 0);
    door(1, 3, 1, 1, 0);
    kt_poke16(*cpu, kt_lin(S, src), 0xFFFF);
    cpu->ds = S;
    cpu->si = src;
    ASSERT_TRUE(serve(KT_STORY, 0x6576));
    EXPECT_EQ(var16(JO_DOOR_LIST), 0xFFFF);
    EXPECT_EQ(map_differs(), "");
    EXPECT_EQ(cpu->si, src);
    // Two doors: closed, the kind from byte +4 (+5 not read), then the end.
    put_src(0, 1, 0, 2, 0x99);
    put_src(1, 6, 3, 3, 0x99);
    kt_poke16(*cpu, kt_lin(S, src + 12), 0xFFFF);
    fill(JO_DOOR_LIST, 24, 0x77);
    cpu->ds = S;
    cpu->si = src;
    ASSERT_TRUE(serve(KT_STORY, 0x6576));
    EXPECT_EQ(doors(3), cat({entry(1, 0, 1, 2), entry(6, 3, 1, 3), {0xFF, 0xFF, 0x77, 0x77, 0x77, 0x77}}));
    model_door(1, 0);
    model_door(6, 3);
    EXPECT_EQ(map_differs(), "");
    EXPECT_EQ(cpu->ds, S);
    EXPECT_EQ(cpu->di, JO_DOOR_LIST + 12);
    // 64 doors: the end word right behind the 64th, below the palette.
    for (int n = 0; n < 64; n++) put_src(n, (uint16_t)(n % W_), 0, 0, 0);
    kt_poke16(*cpu, kt_lin(S, src + 6 * 64), 0x0101);  // not read
    set16(JO_BASE_PALETTE, 0x5A5A);
    cpu->ds = S;
    cpu->si = src;
    ASSERT_TRUE(serve(KT_STORY, 0x6576));
    EXPECT_EQ(var16(JO_DOOR_LIST + 6 * 63), (uint16_t)(63 % W_));
    EXPECT_EQ(var16(JO_DOOR_LIST + 6 * 64), 0xFFFF);
    EXPECT_EQ(var16(JO_BASE_PALETTE), 0x5A5A);
}

TEST_F(JoMapEdit, ApplyingDoorsMarksThreeCellsOfTheWorkingMapOnly) {
    door(0, 3, 1, 1, 0);
    door(1, 5, 0, 0, 0);  // open: skipped, the list goes on
    door(2, 8, 2, 1, 0);
    set16(JO_DOOR_LIST + 18, 0xFFFF);
    door(4, 0, 0, 1, 0);  // behind the end
    ASSERT_TRUE(call(jo_apply_doors));
    model_door(3, 1);
    model_door(8, 2);
    EXPECT_EQ(map_differs(), "");
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(map_seg(), attr_off(0, 3, 2))), (uint8_t)((1 + W_ * H_ + 2 * W_ + 3) | 5));
}

// ---------------------------------------------------------------------------
// Rectangles and cells.

TEST_F(JoMapEdit, CopyingRectangles) {
    struct Case {
        const char* name;
        uint16_t off;
        uint16_t sx, sy, dx, dy;
        int w, h;
        bool both;
    };
    const Case cases[] = {
        {"apart", 0x662C, 0, 0, 5, 2, 3, 2, false},
        {"overlapping down-right", 0x662C, 0, 0, 1, 1, 4, 3, false},
        {"overlapping up-left", 0x662C, 2, 2, 1, 1, 4, 3, false},
        {"a whole row", 0x662C, 0, 4, 0, 0, 10, 1, false},
        {"both images", 0x6686, 1, 1, 6, 3, 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_map();
        cpu->cx = c.sx;
        cpu->dx = c.sy;
        cpu->di = c.dx;
        cpu->si = c.dy;
        cpu->bx = (uint16_t)(c.h << 8 | c.w);
        ASSERT_TRUE(serve(KT_STORY, c.off));
        model_copy(0, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        if (c.both) model_copy(SAVED, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        EXPECT_EQ(map_differs(), "");
    }
}

TEST_F(JoMapEdit, PastingABlockFromTheCallersMemory) {
    // A 5 x 4 block at S:0300h (header, tiles, attributes) and its record at
    // S:0200h: the 3 x 2 rectangle from (1, 2) to the map's (6, 3).
    const uint16_t block = 0x0300, rec = 0x0200, bw = 5, bh = 4;
    for (uint16_t i = 0; i < 2 * bw * bh; i++) kt_poke8(*cpu, kt_lin(S, (uint16_t)(block + 4 + i)), (uint8_t)(0x40 + i));
    const uint16_t words[] = {bw, bh, 1, 2, 0x0203, 6, 3, block};
    for (int i = 0; i < 8; i++) kt_poke16(*cpu, kt_lin(S, (uint16_t)(rec + 2 * i)), words[i]);
    for (uint16_t off : {0x66CC, 0x6741}) {
        SCOPED_TRACE(testing::Message() << std::hex << off);
        reset_map();
        for (int i = 0; i < 8; i++) kt_poke16(*cpu, kt_lin(S, (uint16_t)(rec + 2 * i)), words[i]);
        cpu->ds = S;
        cpu->si = rec;
        ASSERT_TRUE(serve(KT_STORY, off));
        for (uint16_t image : {(uint16_t)0, (uint16_t)SAVED}) {
            if (image && off == 0x66CC) continue;
            for (int grid = 0; grid < 2; grid++)
                for (uint16_t r = 0; r < 2; r++)
                    for (uint16_t c = 0; c < 3; c++) {
                        uint16_t d = grid ? attr_off(image, (uint16_t)(6 + c), (uint16_t)(3 + r))
                                          : tile_off(image, (uint16_t)(6 + c), (uint16_t)(3 + r));
                        model[d] = (uint8_t)(0x40 + grid * bw * bh + (2 + r) * bw + 1 + c);
                    }
        }
        EXPECT_EQ(map_differs(), "");
        EXPECT_EQ(cpu->ds, S);
    }
}

TEST_F(JoMapEdit, SettingACellChangesTheWorkingMapOnly) {
    cpu->cx = 9;
    cpu->dx = 5;
    cpu->bx = 0x0FAB;
    ASSERT_TRUE(serve(KT_STORY, 0x67BD));
    model[tile_off(0, 9, 5)] = 0xAB;
    model[attr_off(0, 9, 5)] = 0x0F;
    EXPECT_EQ(map_differs(), "");
}

TEST_F(JoMapEdit, CopyRowsCountsBh0As256Rows) {
    const uint16_t seg = (uint16_t)(S + 0x100);
    for (uint32_t i = 0; i < 0x400; i++) kt_poke8(*cpu, kt_lin(seg, (uint16_t)i), (uint8_t)(i * 3 + 1));
    for (uint32_t i = 0; i < 0x400; i++) kt_poke8(*cpu, kt_lin(seg, (uint16_t)(0x8000 + i)), 0xEE);
    cpu->ds = cpu->es = seg;
    cpu->si = 0;
    cpu->di = 0x8000;
    cpu->bx = 0x0002;  // BH = 0 rows, BL = 2 bytes
    cpu->ax = 3;
    cpu->bp = 3;
    ASSERT_TRUE(call(jo_copy_rows));
    for (uint32_t i = 0; i < 0x400; i++) {
        bool copied = i < 3 * 256 && i % 3 < 2;
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(seg, (uint16_t)(0x8000 + i))), copied ? (uint8_t)(i * 3 + 1) : 0xEE) << i;
    }
    EXPECT_EQ((std::vector<uint16_t>{cpu->bx, cpu->si, cpu->di, cpu->cx}),
              (std::vector<uint16_t>{0x0002, 0, 0x8000, 0}));
}

TEST_F(JoMapEdit, RequestsOutsideTheMapAreServedAndTheFirstIsLogged) {
    KtChild r = kt_run_child([&] {
        // A 3-wide rectangle from column 8 of the 10-wide map.
        cpu->cx = 8;
        cpu->dx = 0;
        cpu->di = 0;
        cpu->si = 3;
        cpu->bx = 0x0103;
        if (!serve(KT_STORY, 0x662C)) exit(3);
        model_copy(0, 8, 0, 0, 3, 3, 1);
        if (!map_differs().empty()) exit(4);
        cpu->cx = 20;
        cpu->dx = 1;
        if (!serve(KT_STORY, 0x67BD)) exit(3);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("jo_copy_map_rect: the source of 3x1 cells at column 8, row 0 leaves the 10x6 map"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("jo_set_map_cell"), std::string::npos) << r.err;
    // A cell outside the map, the first such request, is logged too.
    KtChild cell = kt_run_child([&] {
        cpu->cx = 20;
        cpu->dx = 1;
        cpu->bx = 0x0FAB;
        if (!serve(KT_STORY, 0x67BD)) exit(3);
    });
    EXPECT_EQ(cell.exit_code, 0) << cell.err;
    EXPECT_NE(cell.err.find("jo_set_map_cell: the cell of 1x1 cells at column 20, row 1 leaves the 10x6 map"),
              std::string::npos)
        << cell.err;
    // Inside the map nothing is logged.
    KtChild quiet = kt_run_child([&] {
        cpu->cx = 9;
        cpu->dx = 5;
        serve(KT_STORY, 0x67BD);
        cpu->cx = 7;
        cpu->dx = 3;
        cpu->di = 0;
        cpu->si = 0;
        cpu->bx = 0x0303;
        serve(KT_STORY, 0x6686);
    });
    EXPECT_EQ(quiet.err.find("leaves"), std::string::npos) << quiet.err;
}

// ---------------------------------------------------------------------------
// The redraw.

TEST_F(JoMapEdit, RedrawingTheMapHoldsTheCameraAndDropsTheFrontLayer) {
    set({B(JO_FRONT_LAYER, 1), B(JO_PAN_HOLD, 0), B(JO_PAN_X, 0), B(JO_PAN_Y, 0)});
    ASSERT_TRUE(serve(KT_STORY, 0x65FD));
    EXPECT_EQ(differ({B(JO_FRONT_LAYER, 0), B(JO_PAN_HOLD, 1), B(JO_PAN_X, 1), B(JO_PAN_Y, 1)}), "");
    // The map drawn through service 7 (while the map draw has no
    // translation, the recorder sees it called with DS = the data segment).
    auto draw = calls_at(0x55A7);
    auto services = kt_jo_grp_numbers();
    bool drawn = !draw.empty() || std::find(services.begin(), services.end(), 7) != services.end();
    EXPECT_TRUE(drawn);
    for (const KtJoCall& d : draw) EXPECT_EQ(d.regs.ds, data_seg());
}

}  // namespace

}  // namespace jo_map_edit_test
