// Start-up of the kesto program: the real binary's texts and exit codes for
// the ways a start can fail, and the whole start-up order run in a child
// process with small nasm-assembled programs whose twins stand for their
// translations (return codes, resident drivers, the drivers' play-on, the
// program-file argument with its tail).
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/host/host.h"
#include "runtime/host/text_lines.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"
#include "tests/support/kt_proc.h"

namespace startup_test {

namespace {

// Starts at the full stop because the folder comes before it: the message reads "No game found in
// ", the folder, then this text.
const char NO_GAME_TAIL[] =
    ".\n\nPut the disk image (.hdi) next to the program, or start the program with the image as "
    "argument (drag the image onto the program).\n";
// A printf format with one 64-bit hexadecimal argument, padded to 16 digits. unknown_version()
// puts the file's path in front after formatting, so a percent sign in a path is never read as a
// format.
const char UNKNOWN_TAIL[] =
    ": unknown version of this code file (hash %016llx). Supported: the Japanese original and the "
    "English translation by Lanternfall (v1.0.3)\n";

// A tiny COM program; `tag` makes its first 32 bytes (its signature) its own.
KtBytes com_program(const std::string& tag, const std::string& body = "mov ax, 4C00h\nint 21h") {
    // The short jump takes 2 bytes, so the tag starts at offset 2, and the 40 zero bytes after it
    // keep the body out of the first 32 bytes. With the tag "FOO" the body starts at 2 + 3 + 40 =
    // 45, address 12Dh. Two programs with the same tag therefore share a signature even if their
    // bodies differ. The tag stands in single quotes in the source, so it must not contain one.
    return kt_nasm("org 100h\njmp short start\ndb '" + tag + "'\ntimes 40 db 0\nstart:\n" + body + "\n");
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds the expected message from the hash of the whole file, not just of its signature, so the
// caller must pass exactly the bytes it wrote to disk.
std::string unknown_version(const std::string& where, const KtBytes& file) {
    char text[256];
    snprintf(text, sizeof text, UNKNOWN_TAIL, (unsigned long long)rt_fnv1a(file.data(), file.size()));
    return "rt fatal: " + where + text;
}

// Runs the built kesto program.
KtProc kesto(const std::vector<std::string>& args, std::vector<std::pair<std::string, const char*>> env = {},
             const std::string& program = "") {
    // An empty `program` means the built binary where it lies. Tests that depend on what lies
    // beside the program pass a copy in a folder of their own.
    KtSpawn s;
    s.argv.push_back(program.empty() ? kt_kesto_path() : program);
    for (const std::string& a : args) s.argv.push_back(a);
    // The environment list keeps a bare pointer into this string, so it must stay alive and
    // unchanged until kt_spawn() has been called.
    static std::string appdata;
    appdata = kt_temp_dir() + "/appdata";
    s.env = {{"KESTO_HEADLESS", "1"},    {"KESTO_FAST", "1"},        {"KESTO_SOUND", "none"},
             {"KESTO_FONT_ROM", ""},     {"KESTO_RHYTHM_ROM", ""},   {"KESTO_DRIVERS", nullptr},
             {"KESTO_GAME_DIR", nullptr}, {"APPDATA", appdata.c_str()}};
    // The caller's entries come after the defaults, so a name can stand in the list twice. The
    // driver test relies on the later one taking effect: KESTO_DRIVERS is null above and set here.
    for (auto& e : env) s.env.push_back(e);
    return kt_spawn(s);
}

}  // namespace

// ---------------------------------------------------------------------------
// The real binary.

TEST(KestoProcess, NoArgumentAndNoGameBesideTheProgram) {
    // The copy goes into a new folder, so the search beside the program finds nothing, whatever
    // the build folder holds.
    std::string dir = kt_new_dir("empty_beside");
    std::string exe = kt_place_kesto(dir);
    KtProc r = kesto({}, {}, exe);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    // A search backwards from position 0 can only match at the start, so this checks that the
    // version line is the very first output.
    EXPECT_EQ(r.err.rfind("[rt] kesto 0.1.0\n", 0), 0u) << r.err;
    std::string usage = "usage: " + exe + " <disk image | game folder | program file [command tail]>\n(";
    size_t at = r.err.find(usage);
    EXPECT_NE(at, std::string::npos) << r.err;
    size_t fatal = r.err.find("rt fatal: No game found in " + dir + NO_GAME_TAIL);
    EXPECT_NE(fatal, std::string::npos) << r.err;
    // The usage text has to come before the fatal line, so that the reason for the stop is the
    // later thing read.
    EXPECT_LT(at, fatal);
}

TEST(KestoProcess, MissingFile) {
    std::string path = kt_new_dir("missing") + "/NOPE.COM";
    KtProc r = kesto({path});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(has(r.err, "rt fatal: cannot open " + path + "\n")) << r.err;
}

// The file exists and can be read, so the start gets past opening it and stops at the match
// against the translated modules. The second argument must not change that.
TEST(KestoProcess, ProgramFileThatNoTranslationMatches) {
    std::string dir = kt_new_dir("progfile");
    std::string path = dir + "/FOO.COM";
    kt_write_file(path, com_program("FOO"));
    KtProc r = kesto({path, " /x tail"});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(has(r.err, "rt fatal: " + path + ": no recompiled module matches this file\n")) << r.err;
}

TEST(KestoProcess, FolderWhoseBootComIsOfAnUnknownVersion) {
    std::string dir = kt_new_dir("unknown_boot");
    KtBytes boot = com_program("BOOT");
    kt_write_file(dir + "/BOOT.COM", boot);
    KtProc r = kesto({dir});
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(has(r.err, unknown_version(dir + "/BOOT.COM", boot))) << r.err;
}

// The made-up BOOT.COM serves as a marker: the complaint about its hash proves that the folder
// beside the program was really opened as the game, not only named in the log.
TEST(KestoProcess, GameBesideTheProgramIsTakenWithoutArgument) {
    std::string dir = kt_new_dir("game_beside");
    KtBytes boot = com_program("BESIDE");
    kt_write_file(dir + "/BOOT.COM", boot);
    KtProc r = kesto({}, {}, kt_place_kesto(dir));
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_TRUE(has(r.err, "[rt] no game argument: " + dir + "\n")) << r.err;
    EXPECT_TRUE(has(r.err, unknown_version(dir + "/BOOT.COM", boot))) << r.err;
}

TEST(KestoProcess, DriverFailuresBeforeTheProgramRuns) {
    std::string dir = kt_new_dir("drivers_fatal");
    kt_write_file(dir + "/FOO.COM", com_program("FOO"));
    kt_write_file(dir + "/JUNK.COM", com_program("JUNK"));
    std::string long_name(70, 'D');
    // "none" is special only as the whole value; in a list it is taken as a file name. JUNK.COM
    // exists but has no translation, and its tail "-x" stays out of the message. The last value
    // has 600 characters, over the limit of 511 for the whole variable.
    struct Case {
        std::string drivers, text;
    } cases[] = {
        {"NOPE.COM", "rt fatal: driver NOPE.COM: file not found\n"},
        {"none;JUNK.COM -x", "rt fatal: driver none: file not found\n"},
        {"JUNK.COM -x", "rt fatal: driver JUNK.COM: no recompiled module\n"},
        {long_name, "rt fatal: driver " + long_name + ": name too long\n"},
        {std::string(600, 'A'), "rt fatal: KESTO_DRIVERS is longer than 511 characters\n"},
    };
    for (const Case& c : cases) {
        KtProc r = kesto({dir + "/FOO.COM"}, {{"KESTO_DRIVERS", c.drivers.c_str()}});
        EXPECT_EQ(r.exit_code, 3) << c.drivers;
        EXPECT_TRUE(has(r.err, c.text)) << c.drivers << "\n" << r.err;
        // FOO.COM has no translation either and would end the start with this message. Its absence
        // shows that the drivers are dealt with before the program file is matched.
        EXPECT_FALSE(has(r.err, "no recompiled module matches")) << c.drivers;
    }
}

// ---------------------------------------------------------------------------
// The start-up order with twins, in a child process.

namespace {

// What the twins saw, printed by the child after host_main.
char seen_tail[DOS_TAIL_MAX + 2];
// The clock's offset in nanoseconds as the twin ends its program. start() subtracts it from the
// offset after host_main to get the time that passed during the play-on. Only hook_and_exit and
// plain_exit set it; with the other twins it stays 0.
int64_t offset_at_program_end;

// Must run before the twin changes DS, which at program start is the segment of the PSP. The
// tail's length is at offset 80h and its text follows from 81h. The length is cut to DOS_TAIL_MAX,
// so the closing zero still fits into seen_tail. A tail of " -s 3" has the length 5.
void remember_tail(CpuState* cpu) {
    uint32_t psp = (uint32_t)cpu->ds * 16;
    int n = cpu->mem[psp + 0x80];
    if (n > DOS_TAIL_MAX) n = DOS_TAIL_MAX;
    memcpy(seen_tail, cpu->mem + psp + 0x81, (size_t)n);
    seen_tail[n] = 0;
}

// Interrupt vectors take 4 bytes, so the one for INT 60h is at 60h * 4 = 180h. It is written low
// byte first as offset 0100h, then CS, and so points at the program's own entry. The play-on test
// needs no working handler, only a vector that has changed.
void hook_int60(CpuState* cpu) {
    cpu->mem[0x180] = 0x00;
    cpu->mem[0x181] = 0x01;
    cpu->mem[0x182] = (uint8_t)cpu->cs;
    cpu->mem[0x183] = (uint8_t)(cpu->cs >> 8);
}

// In the twins that follow, a second argument of 16 ends the program resident, and -1 ends it
// without staying. The first argument is the return code, which the tests expect back as the exit
// code of the process.
void exit5_resident(CpuState*) { dos_end_program(5, 16); }
void exit_ff(CpuState*) { dos_end_program(0xFF, -1); }
void resident_ff(CpuState*) { dos_end_program(0xFF, 16); }
// Only the low byte of the return code counts: 1234h has to come out as 34h.
void exit_1234(CpuState*) { dos_end_program(0x1234, -1); }
void exit_tail(CpuState* cpu) {
    remember_tail(cpu);
    dos_end_program(0x42, -1);
}
void halt(CpuState*) { rt_hlt(); }
void fatal(CpuState*) { rt_fatal("twin gave up"); }
// Never returns by itself. The frame limit has to end the process from inside the idle step.
void idle_forever(CpuState* cpu) {
    for (;;) pc98_idle_step(cpu);
}
// Acts as a resident music driver would: it notes its tail, hooks INT 60h and stays in memory. A
// test that runs it has to set KESTO_TAIL_SECONDS to 0 unless it wants the play-on.
void driver_hook(CpuState* cpu) {
    remember_tail(cpu);
    hook_int60(cpu);
    dos_end_program(0, 16);
}
// Ends without staying resident. The start-up logs that with the code 7 and goes on to the next
// driver.
void driver_quit(CpuState*) { dos_end_program(7, -1); }
// Reads the clock as the last step before the end, so that the difference taken later holds only
// what the play-on added.
void hook_and_exit(CpuState* cpu) {
    hook_int60(cpu);
    offset_at_program_end = pc98_clock.time_offset_ns;
    dos_end_program(3, -1);
}
void plain_exit(CpuState*) {
    offset_at_program_end = pc98_clock.time_offset_ns;
    dos_end_program(0, -1);
}

// The real binary refuses a BOOT.COM that it does not know. start() installs this table, whose
// only row is null, before it registers the twins, so the small BOOT.COM made here gets to run.
const CodeFile no_code_files[] = {{nullptr, nullptr, 0}};

struct StartupTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = kt_new_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Puts a program into the game folder with its twin.
    void program(const std::string& file, TranslatedFn fn, const std::string& folder = "") {
        // The file name is also the tag, which gives differently named programs different
        // signatures. The same image goes to the disk and to the twin, since the match is made on
        // the bytes.
        KtBytes image = com_program(file);
        kt_write_file((folder.empty() ? dir : folder) + "/" + file, image);
        programs.push_back({file, image, fn});
    }
    struct Program {
        std::string name;
        KtBytes image;
        TranslatedFn fn;
    };
    std::vector<Program> programs;

    // host_main in a child with the twins installed (`times` times over, one
    // start after the other); the child prints what the twins saw after each,
    // and exits with the last host_main's result.
    KtChild start(std::vector<std::string> args, std::vector<std::pair<const char*, const char*>> env = {},
                  int times = 1) {
        // host_main changes the environment, the registry and the machine's global state, and some
        // cases end the process from within. In a child none of this reaches the next test, but
        // the results have to come back as printed text and an exit code.
        return kt_run_child([&] {
            kt_setenv("KESTO_FAST", "1");
            kt_setenv("KESTO_SOUND", "none");
            kt_setenv("KESTO_FONT_ROM", "");
            kt_setenv("KESTO_RHYTHM_ROM", "");
            kt_setenv("KESTO_DRIVERS", nullptr);
            kt_setenv("KESTO_TAIL_SECONDS", nullptr);
            kt_setenv("KESTO_GAME_DIR", nullptr);
            kt_setenv("KESTO_MAX_FRAMES", nullptr);
            kt_setenv("APPDATA", (kt_temp_dir() + "/appdata").c_str());
            // Set after the defaults, so that the test's values win. A null value leaves the
            // variable unset.
            for (auto& e : env) kt_setenv(e.first, e.second);
            // The reset has to come first, since it would otherwise undo what follows; the twins
            // are registered last, into the emptied registry.
            rt_registry_reset();
            rt_registry_set_code_files(no_code_files);
            kt_twin_clear();
            for (const Program& p : programs) kt_twin_com(p.name.c_str(), p.image, p.fn);
            std::vector<char*> argv;
            // host_main takes pointers to writable characters, so the program name is a string
            // object and not a literal. The vector ends with a null pointer, which the argument
            // count leaves out.
            static std::string argv0 = "kesto";
            argv.push_back(&argv0[0]);
            for (std::string& a : args) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            int rc = 0;
            for (int i = 0; i < times; i++) {
                disk_reset();
                rc = host_main((int)argv.size() - 1, argv.data());
                char game[DOS_PATH_SIZE];
                disk_game_dir(game, sizeof game);
                // The last field counts units of 10000 ns: 3 s are 3000000000 ns, which gives
                // 300000. The division drops the rest, so a play-on of 1000 ns shows as 0.
                printf("tail=[%s] game=[%s] idle=%lld\n", seen_tail, game,
                       (long long)((pc98_clock.time_offset_ns - offset_at_program_end) / 10000));
            }
            // _exit() does not flush the stdio buffers, so without this line the printed results
            // could be lost.
            fflush(stdout);
            _exit(rc);
        });
    }
};

}  // namespace

TEST_F(StartupTest, ExitCodeIsTheProgramsReturnCodeAndFFh) {
    // The log text tells apart ends that share a code: FFh comes once from a normal exit and once
    // from a resident one. HLT and a fatal error have exit codes of their own, which no program
    // returned.
    struct Case {
        TranslatedFn fn;
        int code;
        const char* log;
    } cases[] = {
        {exit5_resident, 5, "keep resident"},
        {exit_ff, 0xFF, "exit with code 255"},
        {resident_ff, 0xFF, "keep resident"},
        {exit_1234, 0x34, "exit with code"},
        {halt, RT_EXIT_HLT, "[rt] HLT executed: stop\n"},
        {fatal, RT_EXIT_FATAL, "rt fatal: twin gave up\n"},
    };
    for (const Case& c : cases) {
        programs.clear();
        program("BOOT.COM", c.fn);
        KtChild r = start({dir});
        EXPECT_EQ(r.exit_code, c.code) << r.err;
        EXPECT_TRUE(has(r.err, c.log)) << r.err;
        EXPECT_TRUE(has(r.err, "run BOOT.COM \"\"")) << r.err;
    }
}

TEST_F(StartupTest, FrameLimitEndsWithExitCodeZero) {
    program("BOOT.COM", idle_forever);
    KtChild r = start({dir}, {{"KESTO_MAX_FRAMES", "3"}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] frame limit 3 reached: stop")) << r.err;
}

TEST_F(StartupTest, StartUpOrderInTheLog) {
    program("BOOT.COM", plain_exit);
    program("DRV.COM", driver_hook);
    // DRV.COM leaves INT 60h hooked, so the play-on is turned off with 0 seconds.
    KtChild r = start({dir}, {{"KESTO_DRIVERS", "DRV.COM"}, {"KESTO_TAIL_SECONDS", "0"}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const char* order[] = {"[rt] kesto 0.1.0\n", "[rt] pc98: ", "run DRV.COM", "run BOOT.COM"};
    // The search goes on from the last hit, so a text that stands only before the previous one
    // counts as missing. This is what checks the order.
    size_t at = 0;
    for (const char* part : order) {
        size_t next = r.err.find(part, at);
        EXPECT_NE(next, std::string::npos) << part << "\n" << r.err;
        if (next != std::string::npos) at = next;
    }
}

TEST_F(StartupTest, DriverListPiecesTailsAndNone) {
    program("BOOT.COM", plain_exit);
    program("DRV.COM", driver_hook);
    program("QUIT.COM", driver_quit);
    // The list is split at semicolons and empty pieces are skipped. Within a piece the tail starts
    // at the first blank and keeps its blanks: "DRV.COM /a  /b" runs DRV.COM with " /a  /b".
    // BOOT.COM's twin does not record its tail, so the text printed at the end is the one DRV.COM
    // saw, or empty if it never ran.
    struct Case {
        const char* drivers;  // null: unset
        std::vector<std::string> runs;
        std::string tail;     // the tail DRV.COM saw
    } cases[] = {
        {nullptr, {}, ""},
        {"none", {}, ""},
        {"DRV.COM", {"run DRV.COM \"\""}, ""},
        {"QUIT.COM;;DRV.COM /a  /b", {"run QUIT.COM \"\"", "run DRV.COM \" /a  /b\""}, " /a  /b"},
        {";DRV.COM x;", {"run DRV.COM \" x\""}, " x"},
    };
    for (const Case& c : cases) {
        KtChild r = start({dir}, {{"KESTO_DRIVERS", c.drivers}, {"KESTO_TAIL_SECONDS", "0"}});
        std::string what = c.drivers ? c.drivers : "(unset)";
        EXPECT_EQ(r.exit_code, 0) << what << "\n" << r.err;
        size_t at = 0;
        for (const std::string& run : c.runs) {
            size_t next = r.err.find(run, at);
            EXPECT_NE(next, std::string::npos) << what << ": " << run << "\n" << r.err;
            if (next != std::string::npos) at = next;
        }
        // `at` now holds the position of the last driver's line, or 0 without drivers, and the
        // program has to come after it.
        size_t boot = r.err.find("run BOOT.COM");
        EXPECT_GT(boot, at) << what;
        if (c.runs.empty()) {
            EXPECT_FALSE(has(r.err, "run DRV.COM")) << what;
            EXPECT_FALSE(has(r.err, "run QUIT.COM")) << what;
        }
        // Expected exactly when QUIT.COM is in the list. The null test comes first, because
        // strstr() must not get a null pointer.
        EXPECT_EQ(has(r.err, "[rt] driver QUIT.COM did not stay resident (code 7)\n"),
                  c.drivers && strstr(c.drivers, "QUIT.COM") != nullptr)
            << what;
        EXPECT_TRUE(has(r.out, "tail=[" + c.tail + "]")) << what << "\n" << r.out;
    }
}

TEST_F(StartupTest, DriversPlayOnOnlyWhileInt60IsHooked) {
    // Unset means 3 seconds, and so does a number out of range such as 1e30. Zero, a negative
    // value or text that is no number turns the play-on off. 0.000001 s is above zero, so the line
    // is logged, but it is shorter than one unit of 10000 ns and counts 0 steps.
    struct Case {
        const char* seconds;  // null: unset
        bool hooked;
        const char* log;  // null: no play-on line
        long long steps;
    } cases[] = {
        {nullptr, true, "[rt] program ended: the drivers play for 3.0 s more\n", 300000},
        {"0.5", true, "[rt] program ended: the drivers play for 0.5 s more\n", 50000},
        {"0.5", false, nullptr, 0},
        {"0", true, nullptr, 0},
        {"-2", true, nullptr, 0},
        {"abc", true, nullptr, 0},
        {"0.000001", true, "[rt] program ended: the drivers play for 0.0 s more\n", 0},
        {"1e30", true, "[rt] program ended: the drivers play for 3.0 s more\n", 300000},
    };
    for (const Case& c : cases) {
        programs.clear();
        program("BOOT.COM", c.hooked ? hook_and_exit : plain_exit);
        KtChild r = start({dir}, {{"KESTO_TAIL_SECONDS", c.seconds}});
        std::string what = c.seconds ? c.seconds : "(unset)";
        // The play-on must not change the result: hook_and_exit still gives 3 and plain_exit 0.
        EXPECT_EQ(r.exit_code, c.hooked ? 3 : 0) << what << "\n" << r.err;
        EXPECT_EQ(has(r.err, "program ended: the drivers play"), c.log != nullptr) << what << "\n" << r.err;
        if (c.log) {
            EXPECT_TRUE(has(r.err, c.log)) << what << "\n" << r.err;
        }
        EXPECT_TRUE(has(r.out, "idle=" + std::to_string(c.steps) + "\n")) << what << "\n" << r.out;
    }
    // Values that are not numbers or are out of range say so.
    programs.clear();
    program("BOOT.COM", hook_and_exit);
    EXPECT_TRUE(has(start({dir}, {{"KESTO_TAIL_SECONDS", "abc"}}).err, "KESTO_TAIL_SECONDS=abc is not a number"));
    EXPECT_TRUE(has(start({dir}, {{"KESTO_TAIL_SECONDS", "1e30"}}).err, "KESTO_TAIL_SECONDS=1e30 is out of range"));
}

TEST_F(StartupTest, ProgramFileWithItsTailAndGameFolder) {
    std::string other = kt_new_dir("other_game");
    program("PROG.COM", exit_tail);
    // The second argument is the tail, taken with its leading blank, and further arguments are
    // ignored. The game folder is the one that holds the program file, unless KESTO_GAME_DIR names
    // another.
    struct Case {
        std::vector<std::string> args;
        const char* game_dir_env;
        std::string tail, game;
    } cases[] = {
        {{dir + "/PROG.COM", " -s 3"}, nullptr, " -s 3", dir},
        {{dir + "/PROG.COM"}, nullptr, "", dir},
        {{dir + "/PROG.COM", " x", "ignored"}, nullptr, " x", dir},
        {{dir + "/PROG.COM", ""}, other.c_str(), "", other},
    };
    for (const Case& c : cases) {
        KtChild r = start(c.args, {{"KESTO_GAME_DIR", c.game_dir_env}});
        EXPECT_EQ(r.exit_code, 0x42) << r.err;
        EXPECT_TRUE(has(r.err, "run PROG.COM \"" + c.tail + "\"")) << r.err;
        EXPECT_TRUE(has(r.out, "tail=[" + c.tail + "] game=[" + c.game + "]")) << r.out;
    }
}

// A second start in one process finds the machine as the first did: the
// BIOS's music buffers (no music driver hooks INT 60h) and the program at the
// same segments with the same room (DOS's memory top fell by the buffers at
// each start before the machine had its reset), the same tail and exit code.
TEST_F(StartupTest, ASecondStartInOneProcessFindsTheMachineAsTheFirst) {
    program("PROG.COM", exit_tail);
    KtChild r = start({dir + "/PROG.COM", " again"}, {}, 2);
    EXPECT_EQ(r.exit_code, 0x42) << r.err;
    // The lines are gathered by kind and not in log order: 0 and 1 are the "bios" lines of the two
    // starts, 2 and 3 their "run" lines. Each pair must be equal in full, including the segments
    // and sizes they show.
    std::vector<std::string> lines;
    for (const char* line : {"] bios: ", "] run "})
        for (size_t at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1))
            lines.push_back(r.err.substr(at, r.err.find('\n', at) - at));
    ASSERT_EQ(lines.size(), 4u) << r.err;
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(lines[3], lines[2]);
    EXPECT_EQ(r.out, "tail=[ again] game=[" + dir + "] idle=0\ntail=[ again] game=[" + dir + "] idle=0\n");
}

TEST_F(StartupTest, PathSplitsAtTheLaterSeparator) {
    // Backslashes are ordinary name characters here, so these folders and
    // names exist as written.
    mkdir((dir + "/x\\y").c_str(), 0755);
    mkdir((dir + "/x").c_str(), 0755);
    program("PROG.COM", exit_tail, dir + "/x\\y");
    // All three files share this image, so the one twin registered for PROG.COM also runs for
    // NOSEP.COM: the bytes decide, not the name.
    KtBytes image = programs.back().image;
    kt_write_file(dir + "/x/y\\PROG.COM", image);
    kt_write_file(dir + "/NOSEP.COM", image);
    // Whichever of the two separators comes last splits the path: "x\y/PROG.COM" lies in the
    // folder "x\y", "x/y\PROG.COM" in "x/y". A path with neither gives "." as the game folder.
    struct Case {
        std::string path, cwd, game, name;
    } cases[] = {
        {dir + "/x\\y/PROG.COM", "", dir + "/x\\y", "PROG.COM"},
        {dir + "/x/y\\PROG.COM", "", dir + "/x/y", "PROG.COM"},
        {"NOSEP.COM", dir, ".", "NOSEP.COM"},
    };
    for (const Case& c : cases) {
        // The child inherits the working directory, which the bare file name depends on. It is
        // changed just around the start and put back before the results are checked, so the next
        // case begins from the same place.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        if (!c.cwd.empty()) {
            ASSERT_EQ(chdir(c.cwd.c_str()), 0);
        }
        KtChild r = start({c.path});
        if (!c.cwd.empty()) {
            ASSERT_EQ(chdir(here), 0);
        }
        EXPECT_EQ(r.exit_code, 0x42) << c.path << "\n" << r.err;
        EXPECT_TRUE(has(r.err, "run " + c.name + " \"\"")) << r.err;
        EXPECT_TRUE(has(r.out, "game=[" + c.game + "]")) << c.path << "\n" << r.out;
    }
}

// The box's text: the error stream's text in lines of at most 80 characters,
// the same on every platform (SDL's box on X11 shows each line as it is).
TEST(ErrorBox, TextInLinesOfAtMost80Characters) {
    std::string a85, a80, a5;
    // The first 80 letters go to a80 and the other 5 to a5. Since 80 letters are 240 bytes, a
    // limit counted in bytes would break the line far too early.
    for (int i = 0; i < 85; i++) (i < 80 ? a80 : a5) += "\xE3\x81\x82";  // a hiragana letter, 3 bytes
    a85 = a80 + a5;
    std::string path = "/" + std::string(99, 'p');
    // Lines break at the last blank that fits, and that blank is dropped. The first line of the
    // first case has 72 characters; the hash with its bracket and full stop needs 18 more and a
    // blank, 91 in all, so it moves down. Line feeds in the text are kept, blank lines too, except
    // for one at the very end. The path of 100 characters starts on a new line and is cut into 80
    // and 20.
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"/home/user/games/kesto/BOOT.COM: unknown version of this code file (hash 0123456789abcdef). "
         "Supported: the Japanese original and the English translation by Lanternfall (v1.0.3)",
         "/home/user/games/kesto/BOOT.COM: unknown version of this code file (hash\n"
         "0123456789abcdef). Supported: the Japanese original and the English translation\n"
         "by Lanternfall (v1.0.3)"},
        {"No game found in /home/user/kesto/build.\n\nPut the disk image (.hdi) next to the program, or start "
         "the program with the image as argument (drag the image onto the program).\n",
         "No game found in /home/user/kesto/build.\n\nPut the disk image (.hdi) next to the program, or start "
         "the program with the\nimage as argument (drag the image onto the program)."},
        // A word longer than a line is cut after 80 characters.
        {"cannot open " + path, "cannot open\n" + path.substr(0, 80) + "\n" + path.substr(80)},
        {a85 + " x", a80 + "\n" + a5 + " x"},
        {"test", "test"},
    };
    for (const Case& c : cases) EXPECT_EQ(host_error_box_text(c.text.c_str()), c.shown) << c.text;
    // Every line of these is at most 80 characters, never a character cut in
    // two, and the lines joined again (by the space or line feed that went at
    // each break, or by nothing where a word was cut) are the text.
    for (const Case& c : cases) {
        HostTextLine lines[16];
        int n = host_text_lines(c.text.c_str(), HOST_ERROR_BOX_COLUMNS, lines, 16);
        std::string joined;
        for (int i = 0; i < n; i++) {
            EXPECT_LE(lines[i].columns, 80) << c.text;
            std::string line = c.text.substr((size_t)lines[i].start, (size_t)lines[i].length);
            int characters = 0;
            // Continuation bytes in UTF-8 have the top bits 10. Counting the others gives the
            // characters, which must agree with the reported columns; a letter cut in two would
            // upset the count or the joined text.
            for (unsigned char b : line) characters += (b & 0xC0) != 0x80;
            EXPECT_EQ(characters, lines[i].columns) << line;
            if (i) {
                // `joined` has so far rebuilt the text from its start, so its size is also the
                // position where the previous line ended. What lies between there and this line's
                // start is what the break swallowed.
                std::string gap = c.text.substr(joined.size(), (size_t)lines[i].start - joined.size());
                EXPECT_TRUE(gap == "" || gap == " " || gap == "\n") << "[" << gap << "] in " << c.text;
                joined += gap;
            }
            joined += line;
        }
        // A line feed at the very end belongs to no line and is added back before comparing.
        EXPECT_EQ(joined + (c.text.back() == '\n' ? "\n" : ""), c.text);
    }
    // A character is a byte and at most three continuation bytes: a stray
    // fourth is a character of its own.
    HostTextLine lines[4];
    // The literal is split before the b because b is a hexadecimal digit and would be read as part
    // of the escape. With 2 columns, "a" and F0h with three continuation bytes fill the first
    // line; the stray 80h and "b" make the second.
    const char odd[] = "a\xF0\x80\x80\x80\x80" "b";
    ASSERT_EQ(host_text_lines(odd, 2, lines, 4), 2);
    EXPECT_EQ(std::string(odd + lines[0].start, (size_t)lines[0].length), "a\xF0\x80\x80\x80");
    EXPECT_EQ(std::string(odd + lines[1].start, (size_t)lines[1].length), "\x80" "b");
}

TEST(ErrorBox, NotShownHeadlessOrFast) {
    // A box would wait for a click; these return at once.
    const char* cases[][2] = {{"1", nullptr}, {nullptr, "1"}, {"", ""}};
    for (auto& c : cases) {
        KtChild r = kt_run_child([&] {
            kt_setenv("KESTO_HEADLESS", c[0]);
            kt_setenv("KESTO_FAST", c[1]);
            // Without the X11 and Wayland displays the child has no desktop to open a window on,
            // so the test does not depend on where it runs.
            kt_setenv("DISPLAY", nullptr);
            kt_setenv("WAYLAND_DISPLAY", nullptr);
            host_error_box("test");
        });
        EXPECT_EQ(r.exit_code, 0);
    }
}

}  // namespace startup_test
