// The continue file "GAMEDATA.CFG" through the main program's reader and the
// stage-select play aid, on the tests' synthetic main program: the file in
// the save folder is read by jo_read_continue as the title menu calls it (in
// a child program, as its tests run it, so that an end of the program ends
// that child only); the stage select then builds its record from the
// program file's reference record, with the same bytes as the game's own
// shipped file beside it, keeps the player's file aside and writes its own,
// which the reader reads back; at the end the player's file must be back
// byte for byte.
//
// Without the stage select, the game's own save may follow the read (as a
// stage clear makes it): the record of the stage in the program's data
// written to the file, which the reader then reads back; at the end the
// player's file must hold the record of that stage by the rule (the
// reference record with the stage index added at the even positions and
// subtracted at the odd ones).
//
// Without the file in either folder the reader asks for the disk that holds
// it and waits for a button, which does not come: the run ends at its frame
// limit, a short one.
//
// Input: byte 0 the stage of the stage select (its value modulo 10, plus 1;
// bit 7 set: no stage select, and bit 6 set with it: the save; A0h alone:
// no file), then the file.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/dos/dos.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_continue_rule.h"

// Of runtime/host/play_aids.h, whose names of the program's data clash with
// the translation's own header.
void replay_stage_select(int stage, uint8_t* record);
void replay_restore_player_continue_file();

namespace {

const char* const NAME = "GAMEDATA.CFG";
enum { NO_FILE_FRAMES = 10 };

uint16_t child_L;
// A child program that runs jo_read_continue as the title does.
void read_child(CpuState* cpu) {
    kt_jo_read_continue_child(cpu, child_L);
}
// A child program that runs jo_save_continue as a stage clear does.
void save_child(CpuState* cpu) {
    cpu->cs = child_L;
    cpu->load_seg = child_L;
    cpu->ds = (uint16_t)(child_L + JO_SEG_DATA);
    cpu->es = cpu->ds;
    rt_unwind_set(&jo_base);
    rt_near_call(cpu, jo_save_continue, 0x0100);
    rt_unwind_drop(&jo_base);
}

struct ContinueRig : KtJoTest {
    using KtJoTest::cpu;
    using KtJoTest::game_dir;
    using KtJoTest::save_dir;
    void TestBody() override {}
    void begin() {
        image = kt_jo_image();
        SetUp();
        L = psp = 0;  // placed anew on the machine just reset
        place();
        put_name(JO_CONTINUE_NAME, NAME);
        for (int i = 0; i < 16; i++) put8((uint16_t)(JO_CONTINUE_REFERENCE + i), (uint8_t)(0x35 + 29 * i));
        put_jo();
        child_L = L;
        put_child("KTREAD.COM", read_child);
        put_child("KTSAVE.COM", save_child);
    }
    void end() {
        TearDown();
        fuzz_remove_dir(game_dir.c_str());
        fuzz_remove_dir(save_dir.c_str());
    }
};

struct Run {
    ContinueRig* rig;
    int stage;  // 0: none
    bool save;
};

void read_once(CpuState* cpu) { dos_run_file(cpu, "KTREAD.COM", ""); }

void run(void* arg) {
    Run* r = (Run*)arg;
    read_once(r->rig->cpu);
    if (r->save) {
        dos_run_file(r->rig->cpu, "KTSAVE.COM", "");
        read_once(r->rig->cpu);
    }
    if (!r->stage) return;
    uint8_t record[JO_CONTINUE_SIZE];
    replay_stage_select(r->stage, record);
    read_once(r->rig->cpu);
}

ContinueRig* rig;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 1) return 0;
    if (!rig) rig = new ContinueRig;
    rig->begin();
    fuzz_watch(rig->cpu);
    pc98_clock.max_frames = pc98_clock.frame_counter + 200;
    std::string player = rig->save_dir + "/" + NAME;
    bool none = data[0] == 0xA0;
    if (none) {
        pc98_clock.max_frames = pc98_clock.frame_counter + NO_FILE_FRAMES;
    } else {
        kt_write_file(player, KtBytes(data + 1, data + size));
        kt_write_file(rig->game_dir + "/" + NAME, KtBytes(data + 1, data + size));
    }
    Run r = {rig, data[0] & 0x80 ? 0 : data[0] % 10 + 1, (data[0] & 0xC0) == 0xC0};
    fuzz_guard(run, &r);
    fuzz_watch(&fuzz_cpu);
    replay_restore_player_continue_file();
    // The player's file is back as it was, whatever the run did; after the
    // game's save it holds the record of the stage the program has.
    KtBytes want(data + 1, data + (none ? 1 : size));
    if (r.save) {
        uint8_t stage = rt_read8(rig->cpu, (uint16_t)(child_L + JO_SEG_DATA), JO_STAGE);
        want.resize(JO_CONTINUE_SIZE);
        for (int i = 0; i < JO_CONTINUE_SIZE; i++)
            want[(size_t)i] = (uint8_t)(0x35 + 29 * i + (i % 2 == 0 ? stage : -stage));
    }
    if (kt_read_file(player) != want) {
        static const char text[] = "\nfuzz: the player's continue file is not the one it should be\n";
        if (fwrite(text, 1, sizeof text - 1, stdout)) fflush(stdout);
        abort();
    }
    rig->end();
    return 0;
}
