// The whole first stage: a synthetic overlay image (header naming the
// schedule entries and the spawn entry, type descriptors whose behaviour
// table names stage routines and library entries, a schedule over two
// sections) run frame by frame through the fake main program's calls, with
// a camera that moves, holds and moves on and a player that walks with it.
// A small model of the main program's own work between the calls (the
// animation step, a floor, the view area, taking objects out) stands in for
// the game's. Checked: each schedule record appears once, on the frame the
// camera reaches it; the objects move, turn, fire, replace themselves and
// are taken out; the stage end calls service 9; nothing runs in the
// interpreter.
#include <map>

#include "runtime/core/dispatch.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_stage_test {

namespace {

using V = std::vector<uint16_t>;

enum : uint16_t {
    BEHAVIOURS = 0x2800,  // the two-level behaviour table
    CAM_Y = 150,
    FLOOR = 300,
    PLAYER_Y = 290,
    PLAYER_AHEAD = 40,  // the player's x less the camera's
};

int interpreted = 0;
void no_interpreter(CpuState*, uint16_t ip) {
    interpreted++;
    ADD_FAILURE() << "the interpreter ran at " << std::hex << ip;
}

// An object as it appeared in a record, at the end of that frame.
struct Birth : KtStageRecord {
    int frame;
    uint16_t cycle;  // word +68: an attached part's calls so far
};

// Run with and without every register the overlays do not rely on marked
// after each service: the same stage either way.
class KtEnemyWholeStage : public KtEnemy1Test, public ::testing::WithParamInterface<bool> {
  protected:
    // The groups' mode tables: group -> routine offsets by mode.
    std::vector<KtJoStageGroup> groups = {
        {1, {0x37DE, 0x3809}},  // walker, falling in the air
        {2, {0x3A67}},          // shooter
        {3, {0x3A9C}},          // its shots
        {4, {0x41DD}},          // replacing spawner
        {5, {0x3FE4, 0x3F6E}},  // its replacement: rises to a line, then falls and steps
        {6, {0x3F7D, 0x428B}},  // builder, then nothing
        {7, {0x40A4}},          // attached parts
        {8, {0x428E}},          // stage end
        {9, {0x1090}},          // what the stage end leaves: the library's empty behaviour
        {10, {0x3904, 0x3B2F}},  // in-band trigger, then hopper
        {11, {0x3F6E}},         // the parts' shots
        {19, {0x428B}},         // where the stage end's sweep sends its class objects
    };
    int frame = 0;
    uint16_t cam_x = 0;
    std::vector<Birth> births;
    std::vector<Birth> taken_out;
    std::map<int, int> reported;  // section << 8 | marked number (or 8000h + serial): frame
    std::vector<std::pair<int, uint16_t>> services;  // frame, number (47 and 9)
    uint8_t prev_use[KT_HOST_RECORDS] = {0}, prev_type[KT_HOST_RECORDS] = {0};

    void SetUp() override {
        KtEnemyTest::SetUp();
        build_image();
        place();
        kt_host_clear_records(cpu);
        answers();
        host.mark_unrelied = GetParam();
        rt_dispatch_set_interpreter(no_interpreter);
        interpreted = 0;
    }
    void TearDown() override {
        rt_dispatch_set_interpreter(nullptr);
        KtEnemyTest::TearDown();
    }
    static uint8_t section_of(uint16_t cam_x) { return cam_x >= 450 ? 1 : 0; }

    void build_image() {
        // Init: the marked walk; spawn: the library's spawn entry; tick: the
        // full walk on request, the edge pass and the marked walk.
        kt_enemy_header(im, 0x2700, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
        kt_jo_stage_groups(im, BEHAVIOURS, groups);
        struct T {
            int type, group;
            uint8_t cls, gravity, map, contact, speed_x, speed_y;
        } types[] = {
            {1, 1, 1, 1, 1, 1, 8, 0},   {2, 2, 1, 0, 0, 0, 0, 0},  {3, 4, 1, 0, 0, 0, 0, 0},
            {4, 6, 1, 0, 0, 0, 0, 0},   {5, 10, 1, 1, 1, 1, 4, 0}, {6, 8, 1, 0, 0, 0, 0, 0},
            {23, 9, 0, 0, 0, 0, 0, 0},  {48, 7, 4, 0, 0, 0, 0, 0}, {49, 7, 4, 0, 0, 0, 0, 0},
            {51, 11, 0, 1, 0, 0, 0, 0}, {52, 11, 0, 1, 0, 0, 0, 0}, {53, 11, 0, 1, 0, 0, 0, 0},
            {54, 11, 0, 1, 0, 0, 0, 0}, {55, 11, 0, 1, 0, 0, 0, 0}, {56, 5, 0, 0, 0, 0, 0, 32},
            {75, 3, 0, 0, 0, 0, 16, 0},
        };
        for (const T& t : types) {
            KtEnemyType d{};
            d.cls = t.cls, d.strength = 100, d.gravity = t.gravity, d.map_collision = t.map;
            d.contact = t.contact, d.group = (uint8_t)t.group, d.half_width = 8, d.half_height = 8;
            d.speed_x = t.speed_x, d.speed_y = t.speed_y;
            d.aux = d.exit = d.tick = 0x428B;
            kt_enemy_type(im, t.type, d);
        }
        // Direction 0 rises (the replacement's way up); the others are flat.
        kt_enemy_direction(im, 0, 0, (int16_t)0xC000);
        // The attached part's four places on its parent.
        const int16_t off[4][2] = {{-8, -4}, {-4, -8}, {0, -12}, {4, -16}};
        for (int n = 0; n < 4; n++) {
            kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n), (uint16_t)off[n][0]);
            kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n + 2), (uint16_t)off[n][1]);
        }
        kt_enemy_section(im, 0,
                         {{150, FLOOR, 1, 0, 0xFF},     // walker
                          {250, 200, 3, 0, 0xFF},       // replacing spawner
                          {300, 250, 2, 192, 0xFF},     // shooter facing left
                          {360, FLOOR, 5, 0, 0xFF},     // in-band trigger
                          {380, 260, 4, 64, 0xFF}},     // builder
                         {{330, FLOOR, 1, 192, 0xFF}});  // a serial walker
        kt_enemy_section(im, 1, {{560, FLOOR, 1, 0, 0xFF}, {600, 260, 6, 0, 0xFF}}, {});
    }

    void answers() {
        // The player's place (and vertical speed at rest).
        host.enemy[0] = [this](CpuState* c) {
            c->cx = kt_host_word(c, KT_HOST_PLAYER_X), c->dx = kt_host_word(c, KT_HOST_PLAYER_Y), c->bx = 0x8000;
        };
        host.enemy[17] = [this](CpuState* c) { rt_set_lo(&c->dx, section_of(cam_x)); };
        host.enemy[38] = kt_host_answer_dl(0);
        host.enemy[44] = kt_host_answer_dl(0);
        // The main program's spawn book, by section and record number.
        auto key = [this](uint16_t n) { return section_of(cam_x) << 16 | n; };
        host.enemy[30] = [this, key](CpuState* c) { note(key(c->dx)); };
        host.enemy[26] = [this, key](CpuState* c) { note(key((uint16_t)(0x8000 + c->dx))); };
        host.enemy[31] = [this, key](CpuState* c) { rt_set_lo(&c->dx, reported.count(key(c->dx)) ? 1 : 0); };
        host.enemy[27] = [this, key](CpuState* c) {
            rt_set_lo(&c->dx, reported.count(key((uint16_t)(0x8000 + c->dx))) ? 1 : 0);
        };
        host.enemy[47] = [this](CpuState*) { services.push_back({frame, 47}); };
        host.enemy[9] = [this](CpuState*) { services.push_back({frame, 9}); };
    }
    void note(int k) {
        EXPECT_EQ(reported.count(k), 0u) << "reported twice: " << std::hex << k;
        reported[k] = frame;
    }

    // The main program's work after the calls: the animation step, the
    // floor for objects under the map collision, the view area, taking out
    // what has left it; new records noted.
    void main_program_pass() {
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1) continue;
            uint8_t step = kt_host_rec8(cpu, s, ENEMY_OBJ_ANIM_STEP);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_ANIM_STEP, (uint8_t)((step + 1) % 10));
            int16_t x = (int16_t)kt_host_rec16(cpu, s, ENEMY_OBJ_X), y = (int16_t)kt_host_rec16(cpu, s, ENEMY_OBJ_Y);
            // The floor stands an object on it unless it is moving upwards.
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_MAP_COLLISION) == 1) {
                bool rising = (int8_t)kt_host_rec8(cpu, s, ENEMY_OBJ_FALL_SPEED) < 0;
                bool ground = !rising && y >= FLOOR;
                if (ground) kt_host_set_rec16(cpu, s, ENEMY_OBJ_Y, FLOOR), y = FLOOR;
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_ON_GROUND, ground ? 1 : 0);
            }
            bool in_view = x >= cam_x - 80 && x <= cam_x + 300 && y >= CAM_Y - 100 && y <= CAM_Y + 250;
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_VIEW, in_view ? 1 : 0);
            if (x + 64 < cam_x || y > CAM_Y + 250) {
                taken_out.push_back(record(s));
                kt_host_exit_handler(cpu, s);
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 0);
            }
        }
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            uint8_t use = kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE), type = kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE);
            EXPECT_LE(use, 1) << "slot " << s;
            // A record newly in use, or taken again within the frame by another type.
            if (use == 1 && (prev_use[s] != 1 || prev_type[s] != type)) births.push_back(record(s));
            prev_use[s] = use, prev_type[s] = type;
        }
    }
    Birth record(int s) {
        Birth b;
        static_cast<KtStageRecord&>(b) = kt_stage_record(cpu, s);
        b.frame = frame;
        b.cycle = kt_host_rec16(cpu, s, ENEMY1_OBJ_CYCLE);
        return b;
    }
    std::vector<Birth> births_of(uint8_t type) {
        std::vector<Birth> out;
        for (const Birth& b : births)
            if (b.type == type) out.push_back(b);
        return out;
    }
};

TEST_P(KtEnemyWholeStage, FirstStage) {
    // Frames: the camera moves 1 pixel a frame to x 300, holds there for 300
    // frames, then moves on; the player walks 40 pixels ahead of it.
    std::vector<uint8_t> walker_dirs;
    int walker_slot = -1;
    uint16_t walker_x0 = 0, walker_x1 = 0;
    int trigger_mode_frame = -1;
    uint16_t trigger_min_y = 0xFFFF;
    int stage_end = -1;
    kt_host_set_camera(cpu, 0, CAM_Y);
    kt_host_set_player(cpu, PLAYER_AHEAD, PLAYER_Y);
    kt_host_enemy_init(cpu);
    main_program_pass();
    for (frame = 1; frame <= 1000 && (stage_end < 0 || frame <= stage_end + 2); frame++) {
        cam_x = (uint16_t)(frame <= 300 ? frame : frame <= 600 ? 300 : frame - 300);
        kt_host_set_camera(cpu, cam_x, CAM_Y);
        kt_host_set_player(cpu, (uint16_t)(cam_x + PLAYER_AHEAD), PLAYER_Y);
        kt_host_enemy_tick(cpu);
        kt_host_object_routines(cpu);
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) kt_host_tick_handler(cpu, s);
        main_program_pass();
        for (const auto& e : services)
            if (e.second == 9 && stage_end < 0) stage_end = e.first;
        // The first walker and the trigger, followed.
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1) continue;
            uint8_t type = kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE);
            if (type == 1 && kt_host_rec16(cpu, s, ENEMY_OBJ_SPAWN_ID) == 0 && walker_slot < 0) walker_slot = s;
            if (s == walker_slot) {
                if (!walker_x0) walker_x0 = kt_host_rec16(cpu, s, ENEMY_OBJ_X);
                walker_x1 = kt_host_rec16(cpu, s, ENEMY_OBJ_X);
                uint8_t d = kt_host_rec8(cpu, s, ENEMY_OBJ_DIRECTION);
                if (walker_dirs.empty() || walker_dirs.back() != d) walker_dirs.push_back(d);
            }
            if (type == 5) {
                if (kt_host_rec8(cpu, s, ENEMY_OBJ_MODE) == 1 && trigger_mode_frame < 0) trigger_mode_frame = frame;
                trigger_min_y = std::min(trigger_min_y, kt_host_rec16(cpu, s, ENEMY_OBJ_Y));
            }
        }
    }
    EXPECT_EQ(interpreted, 0);

    // Each schedule record once, on the first frame that puts it in its
    // walk's window: the marked walk's x from camera x - 32 to + 112, the
    // edge pass's from - 30 to + 110 (outside its inner box); the camera's
    // x by frame as above, each in its own section.
    auto first_frame = [](uint16_t x, int reach, uint8_t section) {
        for (int f = 0; f <= 1000; f++) {
            uint16_t c = (uint16_t)(f <= 300 ? f : f <= 600 ? 300 : f - 300);
            if (section_of(c) == section && x <= c + reach) return f;
        }
        return -1;
    };
    std::map<int, int> want = {
        {0x0000, first_frame(150, 112, 0)}, {0x0001, first_frame(250, 112, 0)},
        {0x0002, first_frame(300, 112, 0)}, {0x0003, first_frame(360, 112, 0)},
        {0x0004, first_frame(380, 112, 0)}, {0x8000, first_frame(330, 110, 0)},
        {0x10000, first_frame(560, 112, 1)}, {0x10001, first_frame(600, 112, 1)},
    };
    EXPECT_EQ(reported, want);

    // The walker turns to the player (left first, right once the player is
    // past it) and moves.
    ASSERT_GE(walker_slot, 0);
    EXPECT_GE(walker_dirs.size(), 2u);
    EXPECT_EQ(walker_dirs.front(), 192);
    EXPECT_EQ(walker_dirs.back(), 64);
    EXPECT_NE(walker_x0, walker_x1);

    // The shooter's shots: at its place less 9 in its direction, moving
    // left, taken out behind the camera.
    // A record after the spawner's in the pass has made its first step of
    // 2 pixels by the end of the frame.
    std::vector<Birth> shots = births_of(75);
    int shooter = births_of(2).at(0).slot;
    EXPECT_GE(shots.size(), 10u);
    for (const Birth& b : shots) {
        EXPECT_EQ(b.x, b.slot > shooter ? 298 : 300) << "frame " << b.frame;
        EXPECT_EQ(b.y, 250 - 9);
        EXPECT_EQ(b.direction, 192);
        EXPECT_EQ(b.parent, 0xFF);
    }
    int shots_out = 0;
    for (const Birth& b : taken_out) shots_out += b.type == 75 && b.x + 64 < 300;
    EXPECT_GE(shots_out, 5);

    // The replacing spawner's fourth call: gone, a type-56 object at its x
    // and camera y + 176, which rises to the line camera y + 90.
    std::vector<Birth> rep = births_of(56);
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep[0].x, 250);
    int spawner = births_of(3).at(0).slot;
    EXPECT_EQ(rep[0].y, CAM_Y + 176 - (rep[0].slot > spawner ? 2 : 0));  // its first rise of 2
    EXPECT_EQ(rep[0].frame, births_of(3).at(0).frame + 3);
    for (int s = 0; s < KT_HOST_RECORDS; s++)
        EXPECT_FALSE(kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1 && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 3);
    EXPECT_LE(kt_host_rec16(cpu, rep[0].slot, ENEMY_OBJ_Y), CAM_Y + 90);
    EXPECT_EQ(kt_host_rec8(cpu, rep[0].slot, ENEMY_OBJ_MODE), 1);

    // The builder's two parts, its children, and their shots: the types in
    // turn from 52, each a child of the part that fired it.
    std::vector<Birth> builder = births_of(4), p49 = births_of(49), p48 = births_of(48);
    ASSERT_EQ(builder.size(), 1u);
    ASSERT_EQ(p49.size(), 1u);
    ASSERT_EQ(p48.size(), 1u);
    EXPECT_EQ(p49[0].parent, builder[0].slot);
    EXPECT_EQ(p48[0].parent, builder[0].slot);
    // Each part's n-th call (n its cycle counter) fires from n = 325 on
    // every second call: at 321-323 it moves out to position 3, at 324 the
    // toggle is 1. Its j-th firing spawns type 51 + (j + 1) mod 5, a failed
    // spawn (no eighth free record) still taking its turn.
    int part_shots = 0;
    for (const Birth& part : {p49[0], p48[0]}) {
        SCOPED_TRACE(part.type);
        int first = -1;
        for (const Birth& b : births) {
            if (b.type < 51 || b.type > 55 || b.parent != part.slot) continue;
            int n = b.frame - part.frame + part.cycle;  // the call that fired it
            EXPECT_GE(n, 325);
            EXPECT_LE(n, 399);
            EXPECT_EQ((n - 325) % 2, 0) << "call " << n;
            EXPECT_EQ(b.type, 51 + ((n - 325) / 2 + 1) % 5) << "call " << n;
            if (first < 0) first = n;
            part_shots++;
        }
        EXPECT_EQ(first, 325) << "the first firing spawns";
    }
    EXPECT_GE(part_shots, 20);

    // The trigger took mode 1 when the player came within 20 pixels, and hops.
    EXPECT_EQ(trigger_mode_frame, first_frame(360 - 20 - PLAYER_AHEAD, 0, 0));
    EXPECT_LT(trigger_min_y, FLOOR);

    // The stage end: the sweep's service 47, then service 9, each frame it
    // runs; a type-23 object at its place.
    ASSERT_GE(stage_end, 0);
    EXPECT_EQ(stage_end, reported[0x10001]);
    ASSERT_GE(services.size(), 2u);
    EXPECT_EQ(services[0], (std::pair<int, uint16_t>{stage_end, 47}));
    EXPECT_EQ(services[1], (std::pair<int, uint16_t>{stage_end, 9}));
    EXPECT_EQ(kt_host_calls_of(9).at(0).regs.w[3] & 0xFF, 7);
    std::vector<Birth> ends = births_of(23);
    ASSERT_GE(ends.size(), 1u);
    EXPECT_EQ(ends[0].x, 600);
    EXPECT_EQ(ends[0].y, 260);
    EXPECT_EQ(ends[0].frame, stage_end);
}

INSTANTIATE_TEST_SUITE_P(Marking, KtEnemyWholeStage, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Marked" : "Plain"; });

}  // namespace

}  // namespace enemy1_stage_test
