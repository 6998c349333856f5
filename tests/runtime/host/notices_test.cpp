// The on-screen notice queue: four places, the oldest pushed out, texts cut
// to 255 characters.
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host/host.h"
#include "runtime/host/notices.h"

namespace notices_test {

namespace {

// The queue is global, so it is emptied on both sides of a test; notices left by another test
// would shift the expected places.
struct NoticesTest : ::testing::Test {
    void SetUp() override { host_osd_reset(); }
    void TearDown() override { host_osd_reset(); }
    std::vector<std::string> texts() {
        std::vector<std::string> t;
        for (int i = 0; i < host_osd_count; i++) t.push_back(host_osd_queue[i].text);
        return t;
    }
};

}  // namespace

TEST_F(NoticesTest, QueueKeepsTheFourNewest) {
    struct Case {
        int queued;
        std::vector<std::string> kept;
    } cases[] = {
        {1, {"n1"}},
        {4, {"n1", "n2", "n3", "n4"}},
        {5, {"n2", "n3", "n4", "n5"}},
        {7, {"n4", "n5", "n6", "n7"}},
    };
    for (const Case& c : cases) {
        host_osd_reset();
        // Notice i also gets i seconds, which shows that text and duration move together when the
        // queue shifts.
        for (int i = 1; i <= c.queued; i++) host_osd_message(("n" + std::to_string(i)).c_str(), i);
        EXPECT_EQ(texts(), c.kept) << c.queued;
        for (int i = 0; i < host_osd_count; i++) {
            // After seven notices four remain, so place 0 must hold 7 - 4 + 1 + 0 = 4 seconds,
            // which belongs to "n4".
            EXPECT_EQ(host_osd_queue[i].seconds, c.queued - host_osd_count + 1 + i);
            EXPECT_EQ(host_osd_queue[i].expiry, 0u);
        }
    }
}

TEST_F(NoticesTest, AShownNoticeIsPushedOutAsWell) {
    for (int i = 1; i <= 4; i++) host_osd_message("old", 3);
    // A nonzero expiry marks a notice already on screen. It gets no protection: the whole entry
    // leaves, and the waiting notice that moves into place 0 brings its own expiry of 0.
    host_osd_queue[0].expiry = 12345;  // drawn already
    host_osd_message("new", 10);
    ASSERT_EQ(host_osd_count, 4);
    EXPECT_EQ(host_osd_queue[0].expiry, 0u);
    EXPECT_STREQ(host_osd_queue[3].text, "new");
    EXPECT_EQ(host_osd_queue[3].seconds, 10);
    EXPECT_EQ(host_osd_queue[3].expiry, 0u);
}

TEST_F(NoticesTest, TextIsCutTo255CharactersAndKeepsLineFeeds) {
    struct Case {
        // 300 characters lose 45, while exactly 255 must pass whole. This catches a limit that is
        // off by one for the closing zero.
        std::string text;
        size_t length;
    } cases[] = {{std::string(300, 'x'), 255}, {std::string(255, 'y'), 255}, {"a\nb\n", 4}, {"", 0}};
    for (const Case& c : cases) {
        host_osd_reset();
        host_osd_message(c.text.c_str(), 2);
        EXPECT_EQ(strlen(host_osd_queue[0].text), c.length);
        EXPECT_EQ(std::string(host_osd_queue[0].text), c.text.substr(0, c.length));
    }
}

}  // namespace notices_test
