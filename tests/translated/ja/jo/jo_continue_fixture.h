// Fixture of the continue-file tests: the program placed with the name and
// the reference record of the tests, records of a stage written from the
// game's form, and the reader run in child processes under the test's
// descriptor (the Japanese build's unless a fixture names the English one).
#pragma once
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/dos/files.h"
#include "runtime/host/notices.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"


static const char* const NAME = "GAMEDATA.CFG";
static const char* const REFUSED = "does not pass the game's check";

// The reference record of the tests' program image.
inline KtBytes continue_reference() {
    KtBytes r(16);
    for (int i = 0; i < 16; i++) r[i] = (uint8_t)(0x35 + 29 * i);
    return r;
}

// The record of a stage as the game's form gives it, written here from the
// form itself: byte 0 and the even bytes carry the stage added, the odd ones
// subtracted; `flip` turns the chosen bytes (bit i for byte i) the other way.
inline KtBytes continue_record(int stage, uint16_t flip = 0) {
    KtBytes r = continue_reference();
    for (int i = 0; i < 16; i++) {
        bool adds = i % 2 == 0;
        if (flip >> i & 1) adds = !adds;
        r[i] = (uint8_t)(adds ? r[i] + stage : r[i] - stage);
    }
    return r;
}

inline uint16_t child_L;
inline const ModuleDescriptor* child_module;
// A child program that runs jo_read_continue as the title does, under the
// test's descriptor, and prints the stage when the routine returns.
inline void read_child(CpuState* cpu) {
    kt_jo_read_continue_child(cpu, child_L, child_module);
    printf("stage %d\n", kt_peek8(*cpu, kt_lin((uint16_t)(child_L + JO_SEG_DATA), JO_STAGE)));
}

struct JoContinue : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        put_name(JO_CONTINUE_NAME, NAME);
        KtBytes r = continue_reference();
        for (int i = 0; i < 16; i++) set8((uint16_t)(JO_CONTINUE_REFERENCE + i), r[i]);
        child_L = L;
        child_module = twin;
        put_child("KTREAD.COM", read_child);
    }
    std::string save_file() { return save_dir + "/" + NAME; }
    // Reads each file in turn with the reader in a child process: per file
    // "code N stage S" (S -1 when the program ended), and the log.
    struct Read {
        std::vector<std::string> results;
        std::string log;
    };
    Read read_files(const std::vector<KtBytes>& files) {
        KtChild r = kt_run_child([&] {
            for (const KtBytes& f : files) {
                kt_write_file(save_file(), f);
                printf("[");
                fflush(stdout);
                int32_t code = dos_run_file(cpu, "KTREAD.COM", "");
                printf("code %d]\n", (int)code);
            }
        });
        Read out;
        out.log = r.err;
        size_t at = 0;
        while ((at = r.out.find('[', at)) != std::string::npos) {
            size_t end = r.out.find(']', at);
            std::string part = r.out.substr(at + 1, end - at - 1);
            size_t s = part.find("stage ");
            int stage = s == std::string::npos ? -1 : atoi(part.c_str() + s + 6);
            size_t c = part.find("code ");
            out.results.push_back(part.substr(c) + " stage " + std::to_string(stage));
            at = end;
        }
        return out;
    }
    static std::string passed(int stage) { return "code 0 stage " + std::to_string(stage); }
};
