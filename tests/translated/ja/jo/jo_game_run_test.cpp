// A whole game of the synthetic "JO.EXE" through the DOS loader in a child
// process, with the files it loads, fake drivers, decoder, story and stage
// overlays and keys scripted through KESTO_KEYS: the title's new game, the
// lives taken by a harmful object's contacts, the game over with its song,
// the retry from the game-over menu, a second game over, "save and title",
// the title's continue choice into the stage saved; ended by the frame
// limit. The frames at which the menus read the keys are found by the runs
// themselves: each run is the one before it with one more key, so it runs
// the same up to that key.
#include "tests/translated/ja/jo/jo_game_run_fixture.h"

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

}  // namespace
