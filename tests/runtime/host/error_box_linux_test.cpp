// The error box under Xvfb: the real program started on a game folder whose
// BOOT.COM is of no known version shows SDL's box, which the test finds among
// the X windows, reads back and closes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/host/host.h"
#include "runtime/host/text_lines.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"
#include "tests/support/kt_proc.h"
#include "tests/support/kt_window.h"

namespace error_box_test {

namespace {

void sleep_ms(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

bool is(const uint8_t* p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; }

// SDL's X11 box draws its text in (209, 207, 205) on (56, 54, 53), its button
// framed in (140, 135, 129) below the text. The rows of text pixels above the
// button's frame, in bands: one band a line of text. 0 until the frame is
// drawn, which SDL draws after the text.
int text_lines_shown(int w, int h, const std::vector<uint8_t>& rgb) {
    int lines = 0;
    bool in_line = false;
    for (int y = 0; y < h; y++) {
        bool text = false, frame = false;
        for (int x = 0; x < w; x++) {
            const uint8_t* p = &rgb[((size_t)y * w + x) * 3];
            text = text || is(p, 209, 207, 205);
            frame = frame || is(p, 140, 135, 129);
        }
        if (frame) return lines;
        if (text && !in_line) lines++;
        in_line = text;
    }
    return 0;
}

}  // namespace

TEST(HostWindow, ErrorBoxOfAnUnknownBootComLiesWithinTheScreen) {
    KT_REQUIRE_DISPLAY();
    int screen_w = 0, screen_h = 0;
    ASSERT_TRUE(kt_x11_screen_size(&screen_w, &screen_h));
    // A folder as deep as a user's may be: the text on one line would not
    // fit the screen even in Xvfb's built-in font of 6 pixels a character.
    std::string dir = kt_new_dir("unknown_boot") + "/games";
    mkdir(dir.c_str(), 0755);
    dir += "/Kesto (PC-9801) as copied from the floppy disks";
    mkdir(dir.c_str(), 0755);
    kt_write_file(dir + "/BOOT.COM", kt_nasm("org 100h\njmp short start\ndb 'BOOT'\ntimes 40 db 0\n"
                                             "start:\nmov ax, 4C00h\nint 21h\n"));
    std::vector<unsigned long> before = kt_x11_dialogs("Kesto");
    std::string err_path = kt_new_dir("run") + "/stderr.txt";
    std::string appdata = kt_new_dir("appdata");
    std::string kesto = kt_kesto_path();
    // The program in a process group of its own: SDL shows the box from a
    // child of its own, which goes with the group if the test has to end it.
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const std::pair<const char*, const char*> env[] = {
            {"KESTO_HEADLESS", nullptr}, {"KESTO_FAST", nullptr},        {"KESTO_SOUND", "none"},
            {"KESTO_MUTE", "1"},         {"SDL_AUDIO_DRIVER", "dummy"}, {"KESTO_FONT_ROM", ""},
            {"KESTO_RHYTHM_ROM", ""},    {"KESTO_DRIVERS", nullptr},    {"KESTO_GAME_DIR", nullptr},
            {"APPDATA", appdata.c_str()}};
        for (const auto& e : env) kt_setenv(e.first, e.second);
        int out = open("/dev/null", O_RDWR), err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd = 3; fd < 256; fd++) close(fd);
        execl(kesto.c_str(), kesto.c_str(), dir.c_str(), (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    int status = 0;
    bool ended = false;
    auto poll_end = [&] {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
        return ended;
    };
    // The box: a new dialog titled Kesto, once its text is drawn.
    unsigned long box = 0;
    int x = 0, y = 0, w = 0, h = 0, shown = 0;
    std::vector<uint8_t> rgb;
    for (int wait = 0; wait < 600 && !shown && !poll_end(); wait++) {
        sleep_ms(50);
        for (unsigned long d : kt_x11_dialogs("Kesto"))
            if (std::find(before.begin(), before.end(), d) == before.end()) box = d;
        if (box && kt_x11_geometry(box, &x, &y, &w, &h) && kt_x11_pixels(box, &w, &h, &rgb))
            shown = text_lines_shown(w, h, rgb);
    }
    // Closed as its window's close button would; the program then ends.
    if (box) kt_x11_close(box);
    for (int wait = 0; wait < 200 && !poll_end(); wait++) sleep_ms(50);
    if (!ended) {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    KtBytes log = kt_read_file(err_path);
    KtProc r = {ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", std::string(log.begin(), log.end())};
    EXPECT_TRUE(ended) << "the program did not end after the box was closed";
    ASSERT_NE(box, 0ul) << r.err;
    EXPECT_GE(x, 0);
    EXPECT_LE(x + w, screen_w);
    EXPECT_LE(w, 1280);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    // The stream's text, as it was.
    const std::string start = "rt fatal: " + dir + "/BOOT.COM: unknown version of this code file (hash ";
    size_t at = r.err.find(start);
    ASSERT_NE(at, std::string::npos) << r.err;
    std::string text = r.err.substr(at + 10, r.err.find('\n', at) - at - 10);
    const std::string tail = "). Supported: the Japanese original and the English translation by Lanternfall (v1.0.3)";
    EXPECT_EQ(text.size() > tail.size() ? text.substr(text.size() - tail.size()) : "", tail) << text;
    // The box shows the text's lines, which joined are the text again: a
    // line broken at a space loses that space, a word longer than a line (a
    // deep folder's path) is cut at the full width and goes on at the next.
    HostTextLine lines[16];
    int n = host_text_lines(text.c_str(), HOST_ERROR_BOX_COLUMNS, lines, 16);
    EXPECT_GE(n, 2);
    EXPECT_EQ(shown, n) << host_error_box_text(text.c_str());
    std::string joined;
    for (int i = 0; i < n; i++) {
        EXPECT_LE(lines[i].columns, HOST_ERROR_BOX_COLUMNS);
        if (i) {
            size_t end = (size_t)(lines[i - 1].start + lines[i - 1].length);
            std::string gap = text.substr(end, (size_t)lines[i].start - end);
            EXPECT_TRUE(gap == " " || (gap.empty() && lines[i - 1].columns == HOST_ERROR_BOX_COLUMNS &&
                                       text[end - 1] != ' ' && text[end] != ' '))
                << "line " << i << " after \"" << gap << "\"";
            joined += gap.empty() ? "" : " ";
        }
        joined += text.substr((size_t)lines[i].start, (size_t)lines[i].length);
    }
    EXPECT_EQ(joined, text);
}

}  // namespace error_box_test
