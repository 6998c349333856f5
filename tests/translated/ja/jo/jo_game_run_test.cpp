// A whole game of the synthetic "JO.EXE" through the DOS loader in a child
// process, with the files it loads, fake drivers, decoder, story and stage
// overlays and keys scripted through KESTO_KEYS: the title's new game, the
// lives taken by a harmful object's contacts, the game over with its song,
// the retry from the game-over menu, a second game over, "save and title",
// the title's continue choice into the stage saved; ended by the frame
// limit. A second game clears every stage through the story overlay's host
// service, with the tallies, the pictures between stages and the visual
// scenes, back to the title after scene 6. The frames at which the menus
// read the keys are found by the runs themselves: each run is the one before
// it with one more key, so it runs the same up to that key.
#include "runtime/pc98/keyboard.h"
#include "tests/translated/ja/jo/jo_game_run_fixture.h"

namespace jo_game_run_test {

namespace {

TEST_F(JoGameRun, TitleGameOversRetrySaveAndContinue) {
    std::vector<Line> lines;
    std::string keys = find_keys();
    if (HasFailure()) return;
    KtChild c = run_with(keys, frame_limit, &lines);
    check_whole_game(c, lines);
}

TEST_F(JoGameRun, StateSavedInTheRetrysLoopLoadsInAFreshRun) {
    std::vector<Line> lines;
    std::string keys = find_keys();
    if (HasFailure()) return;
    // The save asked for 40 frames after the first game-over menu took its
    // retry: a checkpoint of the retry's loop.
    KtChild probe = run_with(keys, frame_limit, &lines);
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    int retry = frame_of(lines, "read menu", 0);
    ASSERT_GT(retry, 0) << probe.out;
    int save_frame = retry + 40;
    std::string at = std::to_string(save_frame) + ":4";
    kt_setenv("KESTO_STATE_SAVE_AT", at.c_str());
    KtChild first = run_with(keys, frame_limit, &lines);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_NE(first.err.find("Saved to slot 4"), std::string::npos) << first.err;
    // Taken in the retry's game: after the first game over's song, before
    // the second's.
    size_t saved_at = first.err.find("Saved to slot 4");
    size_t song1 = first.err.find("KTSONGGO");
    size_t song2 = song1 == std::string::npos ? song1 : first.err.find("KTSONGGO", song1 + 1);
    EXPECT_LT(song1, saved_at);
    EXPECT_LT(saved_at, song2);
    // The fresh run marks its memory before its first checkpoint, where it
    // loads the state: both end in the same state, which the mark alone
    // changes.
    kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
    mark_memory = true;
    KtChild marked = run_with(keys, frame_limit, &lines);
    ASSERT_EQ(marked.exit_code, 0) << marked.err;
    EXPECT_NE(end_state(marked), end_state(first));
    kt_setenv("KESTO_STATE_LOAD", "4");
    KtChild second = run_with(keys, frame_limit, &lines);
    mark_memory = false;
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("Loaded slot 4"), std::string::npos) << second.err;
    EXPECT_NE(end_state(first), "(none)");
    EXPECT_EQ(end_state(second), end_state(first));
    // The loaded run plays on from there: its heads after the load are
    // those of the second game on.
    std::vector<Line> heads;
    for (const Line& l : lines)
        if (l.kind == "head") heads.push_back(l);
    ASSERT_GT(heads.size(), 2u);
    for (size_t i = 1; i < heads.size(); i++) EXPECT_EQ(heads[i].a, heads[0].a) << "loop head " << i;
}

// The second whole run: the title's new game, then every stage cleared
// through the story overlay's host service (at its third loop head), each
// clear's tally, the picture of each stage cleared, the visual scenes of the
// stages that have one and, after stage 9, scene 6 of stage 10: the title
// again.
enum { SERVICE_END_STAGE = 40 };  // the test's own number in the story table
const uint16_t PICTURE_NAMES_AT = 0x3200;
const uint16_t RET_PICTURE_FADE_IN = 0x6306, RET_PICTURE_FADE_OUT = 0x631F;
const uint8_t KEY_X = 0x2A;  // button 2
// The scenes of the stages (the others have none).
const struct {
    int stage, scene;
} stage_scenes[] = {{2, 1}, {5, 3}, {10, 6}};

int heads_of_stage = 0, head_stage = -1;
void clear_at_third_head(CpuState* cpu) {
    uint16_t d = kt_jo_story_data;
    int stage = rt_read8(cpu, d, JO_STAGE);
    if (stage != head_stage) heads_of_stage = 0;
    head_stage = stage;
    if (++heads_of_stage != 3 || rt_read8(cpu, d, JO_STAGE_CLEARED) != 0) return;
    // Time, energy and health of the test's own for the tally, different by
    // stage (time below and above steps of 112 frames, energy 0-3, health
    // 4-6).
    rt_write16(cpu, d, JO_GAUGE, (uint16_t)(0x6F + 0x2B1 * stage));
    rt_write8(cpu, d, JO_SPECIAL_ENERGY, (uint8_t)(stage % 4));
    rt_write8(cpu, d, JO_HEALTH, (uint8_t)(6 - stage % 3));
    // The host service through DS:SI, as the overlay calls it; its
    // registers as they were for the rest of the fake's part.
    uint16_t ax = cpu->ax, bx = cpu->bx, cx = cpu->cx, dx = cpu->dx, si = cpu->si, di = cpu->di, bp = cpu->bp,
             ds = cpu->ds, es = cpu->es;
    cpu->ax = SERVICE_END_STAGE;
    rt_far_call_checked(cpu, ds, si, 0x0ABC);
    printf("line ended %d %d 0 0 0\n", stage, rt_read8(cpu, d, JO_STAGE_CLEARED));
    fflush(stdout);
    cpu->ax = ax, cpu->bx = bx, cpu->cx = cx, cpu->dx = dx, cpu->si = si, cpu->di = di, cpu->bp = bp;
    cpu->ds = ds, cpu->es = es;
}

// The tally's figures at the clear entry and the finish entry: the stage,
// the score, the time, the energy and the health.
void print_tally(CpuState* cpu, const char* kind) {
    uint16_t d = kt_jo_story_data;
    printf("line %s %d %d %d %d %d\n", kind, rt_read8(cpu, d, JO_STAGE), rt_read16(cpu, d, JO_SCORE),
           rt_read16(cpu, d, JO_GAUGE), rt_read8(cpu, d, JO_SPECIAL_ENERGY), rt_read8(cpu, d, JO_HEALTH));
    fflush(stdout);
}

struct JoGameRun2 : JoGameRun {
    void SetUp() override {
        JoGameRun::SetUp();
        harmful_heads = false;
        head_extra = clear_at_third_head;
        heads_of_stage = 0;
        head_stage = -1;
        // The service in the story table; the pictures of stages 0-9 (one
        // file each) with their song and effects; the scenes.
        kt_jo_put16(image, (uint32_t)(JO_STORY_SERVICE_TABLE + 2 * SERVICE_END_STAGE), 0x5042);
        for (int s = 0; s < 10; s++) {
            char name[16];
            snprintf(name, sizeof name, "KTPIC%d.MAG", s);
            uint16_t at = (uint16_t)(PICTURE_NAMES_AT + 12 * s);
            put_name(at, name);
            put8((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * s), (uint8_t)at);
            put8((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * s + 1), (uint8_t)(at >> 8));
            put_game_file(name, kt_pattern(0x200, (uint32_t)(60 + s)));
        }
        put_name(0x9CEE, "KTPICSNG");
        put_name(0x9D1B, "KTPFX");
        put_game_file("KTPICSNG", kt_pattern(0x80, 70));
        put_game_file("KTPICSNG2", kt_pattern(0x80, 70));  // the board's form
        put_game_file("KTPFX", kt_pattern(0x40, 71));
        for (const auto& sc : stage_scenes)
            kt_jo_put8(image, (uint32_t)(JO_VORADA_SCENE_TABLE + sc.stage), (uint8_t)sc.scene);
        put_game_file("VORADA.COM", kt_jo_scene_file());
        kt_jo_add_scene();
        // Each scene notes itself, then puts the fake stage overlay back
        // into the area it was loaded into (as the story overlay's start
        // would load the stage's own).
        kt_jo_scene_answer = [](CpuState* c, int n) {
            printf("line scene %d %d %d 0 0\n", n, rt_read8(c, kt_jo_story_data, JO_STAGE), rt_call_depth);
            fflush(stdout);
            kt_jo_world_placed_at_driver(c);
            rt_retf(c, 0);
        };
        // The title's set-up (its driver's set-up with the base palette,
        // called from the title): the native depth, the stage and the stack.
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* c) {
            kt_jo_world_placed_at_driver(c);
            uint16_t caller = rt_read16(c, c->ss, (uint16_t)(c->sp + 6));
            if (c->si == JO_BASE_PALETTE && caller >= 0x02A9 && caller < 0x0365) {
                printf("line title %d %d %d %d 0\n", rt_call_depth, rt_read8(c, kt_jo_story_data, JO_STAGE), c->sp,
                       (int)pc98_frame_counter());
                fflush(stdout);
            }
            kt_jo_retf(c);
        });
        // Each picture: button 2 held from its fade-in to its fade-out.
        kt_jo_answer(kt_jo_grp(0, 13), [](CpuState* c) {
            if (rt_read16(c, c->ss, (uint16_t)(c->sp + 6)) == RET_PICTURE_FADE_IN) {
                printf("line picture %d %d 0 0 0\n", rt_read8(c, kt_jo_story_data, JO_STAGE), rt_call_depth);
                fflush(stdout);
                host_key_set_held(KEY_X, 1);
            }
            kt_jo_retf(c);
        });
        kt_jo_answer(kt_jo_grp(0, 14), [](CpuState* c) {
            if (rt_read16(c, c->ss, (uint16_t)(c->sp + 6)) == RET_PICTURE_FADE_OUT) host_key_set_held(KEY_X, 0);
            kt_jo_retf(c);
        });
        kt_jo_answer(KT_JO_STORY_CLEAR, [](CpuState* c) {
            print_tally(c, "clear");
            kt_jo_retf(c);
        });
        kt_jo_answer(KT_JO_STORY_FINISH, [](CpuState* c) {
            print_tally(c, "finish");
            kt_jo_retf(c);
        });
    }
    void TearDown() override {
        kt_jo_scene_answer = nullptr;
        harmful_heads = true;
        head_extra = nullptr;
        JoGameRun::TearDown();
    }
    static std::vector<Line> of_kind(const std::vector<Line>& lines, const char* kind) {
        std::vector<Line> r;
        for (const Line& l : lines)
            if (l.kind == kind) r.push_back(l);
        return r;
    }
};

TEST_F(JoGameRun2, EveryStageClearedPicturesTallyAndSceneSixBackToTheTitle) {
    enum { RUN_FRAMES = 1400 };
    std::vector<Line> lines;
    KtChild probe = run_with("", 400, &lines);
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    int f = frame_of(lines, "read title", 1);
    ASSERT_GT(f, 1) << probe.out << probe.err;
    KtChild c = run_with(key_at(f, "29"), RUN_FRAMES, &lines);
    ASSERT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.err.find("frame limit"), std::string::npos) << c.err;

    // The stages in order, each cleared by the service at its third head,
    // every head at one native depth; the pages shown (the fake driver's
    // service 2) grow from head to head.
    std::vector<Line> heads = of_kind(lines, "head"), ended = of_kind(lines, "ended");
    ASSERT_EQ(heads.size(), 30u) << c.out;
    for (size_t i = 0; i < heads.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heads[i].a, heads[0].a);
        EXPECT_EQ(heads[i].b, (int)i / 3);
        if (i) {
            EXPECT_GT(heads[i].e, heads[i - 1].e);
        }
    }
    ASSERT_EQ(ended.size(), 10u) << c.out;
    for (int s = 0; s < 10; s++) {
        EXPECT_EQ(ended[s].a, s);
        EXPECT_EQ(ended[s].b, 1);  // cleared
    }
    // The tally of each stage from what its clear entry saw: a point for
    // each 112 frames of the time (its low four bits dropped), 10 for each
    // point of energy, the health filled to 6; the score carried on.
    std::vector<Line> clears = of_kind(lines, "clear"), finishes = of_kind(lines, "finish");
    ASSERT_EQ(clears.size(), 10u) << c.out;
    ASSERT_EQ(finishes.size(), 10u) << c.out;
    int score = 0;
    for (int s = 0; s < 10; s++) {
        SCOPED_TRACE(s);
        const Line &in = clears[s], &out = finishes[s];
        EXPECT_EQ(in.a, s);
        EXPECT_EQ(in.b, score);
        EXPECT_EQ(in.c, 0x6F + 0x2B1 * s);
        EXPECT_EQ(in.d, s % 4);
        EXPECT_EQ(in.e, 6 - s % 3);
        score = in.b + (in.c & 0xFFF0) / 0x70 + 10 * in.d;
        EXPECT_EQ(out.a, s);
        EXPECT_EQ(out.b, score);
        EXPECT_EQ(out.c, 0);
        EXPECT_EQ(out.d, 0);
        EXPECT_EQ(out.e, 6);
    }
    // The ten pictures, of stages 0-9, each after its stage's advance; the
    // tally's effect file loaded for each clear.
    std::vector<Line> pictures = of_kind(lines, "picture");
    ASSERT_EQ(pictures.size(), 10u) << c.out;
    size_t at = 0;
    for (int s = 0; s < 10; s++) {
        EXPECT_EQ(pictures[s].a, s + 1);
        at = c.err.find("KTPIC" + std::to_string(s) + ".MAG", at);
        EXPECT_NE(at, std::string::npos) << s;
    }
    size_t tallies = 0;
    for (size_t k = c.err.find("KTEFFTLY"); k != std::string::npos; k = c.err.find("KTEFFTLY", k + 1)) tallies++;
    EXPECT_EQ(tallies, 10u);
    // The scenes of the stages that have one, at one native depth; after
    // scene 6 (stage 10) the title again, with stage 0 at the first title's
    // native depth and stack, and no head after it.
    std::vector<Line> scenes = of_kind(lines, "scene"), titles = of_kind(lines, "title");
    ASSERT_EQ(scenes.size(), sizeof stage_scenes / sizeof stage_scenes[0]) << c.out;
    for (size_t k = 0; k < scenes.size(); k++) {
        EXPECT_EQ(scenes[k].a, stage_scenes[k].scene);
        EXPECT_EQ(scenes[k].b, stage_scenes[k].stage);
        EXPECT_EQ(scenes[k].c, scenes[0].c);
    }
    ASSERT_EQ(titles.size(), 2u) << c.out;
    EXPECT_EQ(titles[1].a, titles[0].a);
    EXPECT_EQ(titles[1].b, 0);
    EXPECT_EQ(titles[1].c, titles[0].c);
    // Behind it only the title menu's reads, up to the frame limit.
    size_t second = 0;
    for (size_t k = 0; k < lines.size(); k++)
        if (lines[k].kind == "title") second = k;
    ASSERT_LT(second + 1, lines.size());
    for (size_t k = second + 1; k < lines.size(); k++) EXPECT_EQ(lines[k].kind, "read title") << k;
    expect_nothing_interpreted(c);
}

}  // namespace

}  // namespace jo_game_run_test
