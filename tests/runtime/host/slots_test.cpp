// Save-state slots: the file, saving under "%s.new", every refusal of a slot
// file, a payload that does not fit, the fingerprint, requests and their
// expiry, the checkpoint, slot choice and the environment actions.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/notices.h"
#include "runtime/host/replay.h"
#include "runtime/host/slots.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/runtime/host/host_machine.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_fixture.h"

namespace slots_test {

namespace {

// Adds slot helpers to the machine fixture: slot paths under state_dir, the notices shown to the
// player, and ways to build or alter slot files byte by byte.
struct SlotsTest : HostMachineTest {
    std::string slot_file(int n) { return state_dir + "/state" + std::to_string(n) + ".sav"; }
    bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    // Reads the notice queue directly, oldest first. Tests that compare the whole list need a
    // queue that was empty when they began, hence the calls of host_osd_reset in loops.
    std::vector<std::string> notices() {
        std::vector<std::string> t;
        for (int i = 0; i < host_osd_count; i++) t.push_back(host_osd_queue[i].text);
        return t;
    }
    // Gives an empty string when no notice is queued, so a comparison fails cleanly instead of
    // reading before the queue.
    std::string last_notice() { return host_osd_count ? host_osd_queue[host_osd_count - 1].text : ""; }
    // Runs the work with the error stream captured; returns it.
    std::string quietly(const std::function<void()>& fn) { return hm_stderr(fn); }
    // A file shorter than the header gives an all-zero header, so the checks on its fields fail
    // without reading past the end.
    static StateFileHeader header_of(const KtBytes& file) {
        StateFileHeader h;
        memset(&h, 0, sizeof h);
        if (file.size() >= sizeof h) memcpy(&h, file.data(), sizeof h);
        return h;
    }
    // The file must be at least as long as the header. Neither the length nor the hash is
    // recomputed here; a caller that changes the payload has to set them in `h` itself.
    static KtBytes with_header(const KtBytes& file, const StateFileHeader& h) {
        KtBytes b = file;
        memcpy(b.data(), &h, sizeof h);
        return b;
    }
    // A slot file with a correct header around `payload`.
    KtBytes slot_bytes(const HmBytes& payload) {
        // The stage and the save time stay zero, so a slot built here loads as "stage 0".
        StateFileHeader h;
        memset(&h, 0, sizeof h);
        memcpy(h.magic, "KESTOSAV", 8);
        h.version = STATE_VERSION;
        memcpy(h.game_id, "ja", 2);
        h.cycles_per_ms = (uint32_t)pc98_clock.cycles_per_ms;
        // The fingerprint and the rate come from the machine as it is now, so the file matches
        // only while the programs, the sound setting and the rate stay the same until the load.
        h.fingerprint = state_fingerprint(cpu);
        h.payload_length = payload.size();
        // The hash is made from the payload as given, so even a malformed payload passes the hash
        // check and is judged by its content.
        h.payload_hash = rt_fnv1a(payload.data(), payload.size());
        KtBytes b(sizeof h);
        memcpy(b.data(), &h, sizeof h);
        b.reserve(b.size() + payload.size());
        b.insert(b.end(), payload.begin(), payload.end());
        return b;
    }
    void frame(int n) { pc98_clock.frame_counter = n; }
    // Marks the first DOS file handle as open or closed. While it is open, state_checkpoint leaves
    // a request waiting.
    void open_dos_file(int open) { dos_files[DOS_FIRST_FILE_HANDLE].in_use = open; }
};

}  // namespace

TEST_F(SlotsTest, SaveWritesTheHeaderAndThePayload) {
    synthetic_state(3);
    HmBytes payload = snapshot();
    // The save time is read from the clock during the save, so it can only be bracketed by a
    // reading before and one after.
    int64_t before = (int64_t)time(nullptr);
    std::string log = quietly([&] { state_save_slot(cpu, 2); });
    int64_t after = (int64_t)time(nullptr);
    EXPECT_EQ(notices(), std::vector<std::string>{"Saved to slot 2 (stage 3)"});
    EXPECT_EQ(host_osd_queue[0].seconds, 3);
    EXPECT_NE(log.find("[rt] state: Saved to slot 2 (stage 3)\n"), std::string::npos) << log;
    KtBytes file = kt_read_file(slot_file(2));
    // The header takes 56 bytes and the payload follows directly, with nothing behind it.
    ASSERT_EQ(file.size(), 56 + payload.size());
    StateFileHeader h = header_of(file);
    EXPECT_EQ(memcmp(h.magic, "KESTOSAV", 8), 0);
    EXPECT_EQ(h.version, 3u);
    // The two-letter id is filled up with zeros to four bytes, and all four are compared.
    EXPECT_EQ(memcmp(h.game_id, "ja\0\0", 4), 0);
    EXPECT_EQ(h.stage, 3u);
    EXPECT_EQ(h.cycles_per_ms, 12000u);
    EXPECT_GE(h.save_time, before);
    EXPECT_LE(h.save_time, after);
    EXPECT_EQ(h.fingerprint, state_fingerprint(cpu));
    EXPECT_EQ(h.payload_length, payload.size());
    EXPECT_EQ(h.payload_hash, rt_fnv1a(payload.data(), payload.size()));
    EXPECT_EQ(memcmp(file.data() + 56, payload.data(), payload.size()), 0);
    // The temporary file must have been moved to the slot's name, not copied, so nothing remains
    // under ".new".
    EXPECT_FALSE(exists(slot_file(2) + ".new"));
}

TEST_F(SlotsTest, LoadBringsTheSavedMachineBack) {
    synthetic_state(1);
    HmBytes saved = snapshot();
    quietly([&] { state_save_slot(cpu, 1); });
    // Puts a different machine in place, so the equality below can come only from the slot file.
    synthetic_state(2);
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 1)");
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(rt_poll_deadline, 0u);  // the scheduler runs at the next polling point
}

TEST_F(SlotsTest, EveryRefusalOfASlotFile) {
    synthetic_state(1);
    quietly([&] { state_save_slot(cpu, 1); });
    KtBytes good = kt_read_file(slot_file(1));
    StateFileHeader h = header_of(good);
    // Alters one header field of a good file and leaves the payload and all other fields correct,
    // so each refusal has a single cause.
    auto edit = [&](void (*change)(StateFileHeader&)) {
        StateFileHeader e = h;
        change(e);
        return with_header(good, e);
    };
    KtBytes damaged = good;
    // Flips one bit at payload byte 1000 while the stored hash stays as it was, so the two no
    // longer agree.
    damaged[56 + 1000] ^= 1;
    KtBytes damaged_v2 = damaged;
    // Byte 8 follows the eight bytes of the magic and is the low byte of the version, which goes
    // from 3 to 1. The payload is damaged too, so the expected notice shows that the version is
    // checked before the hash.
    damaged_v2[8] = 1;
    // A missing file, a wrong magic, a cut header and a payload shorter than its stated length all
    // count as an empty slot; the other cases have a header that can be read and name their own
    // reason.
    struct Case {
        const char* what;
        KtBytes file;  // empty: no file
        std::string notice;
    } cases[] = {
        {"no file", {}, "Slot 1: empty"},
        {"magic", edit([](StateFileHeader& e) { e.magic[7] = 'W'; }), "Slot 1: empty"},
        {"header cut", KtBytes(good.begin(), good.begin() + 40), "Slot 1: empty"},
        {"payload one byte short", KtBytes(good.begin(), good.end() - 1), "Slot 1: empty"},
        {"payload length too large", edit([](StateFileHeader& e) { e.payload_length = 0x10000000; }),
         "Slot 1: empty"},
        {"version 1: before the instruction rate", edit([](StateFileHeader& e) { e.version = 1; }),
         "Slot 1: cannot load (made by another version of the program)"},
        {"version 2: before the text display controller", edit([](StateFileHeader& e) { e.version = 2; }),
         "Slot 1: cannot load (made by another version of the program)"},
        {"other build", edit([](StateFileHeader& e) { memcpy(e.game_id, "en\0", 4); }),
         "Slot 1: cannot load (another game version)"},
        {"payload byte", damaged, "Slot 1: cannot load (the file is damaged)"},
        {"version before damage", damaged_v2, "Slot 1: cannot load (made by another version of the program)"},
        {"fingerprint", edit([](StateFileHeader& e) { e.fingerprint ^= 1; }),
         "Slot 1: cannot load (made with other game files or drivers)"},
    };
    // The running machine differs from the one in the slot, so even a partly applied load would
    // show in the snapshot.
    synthetic_state(2);
    HmBytes running = snapshot();
    for (const Case& c : cases) {
        // The file of the previous case has to go first, because the "no file" case writes
        // nothing.
        unlink(slot_file(1).c_str());
        if (!c.file.empty()) kt_write_file(slot_file(1), c.file);
        host_osd_reset();
        std::string log = quietly([&] { state_load_slot(cpu, 1); });
        EXPECT_EQ(last_notice(), c.notice) << c.what;
        EXPECT_NE(log.find("[rt] state: " + c.notice + "\n"), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(snapshot(), running) << c.what;
    }
}

TEST_F(SlotsTest, FingerprintFollowsProgramsRunSoundAndEgc) {
    synthetic_state(1);
    quietly([&] { state_save_slot(cpu, 1); });
    static const ModuleDescriptor driver = {"PMDB2.COM", 0x100, 0, 0, nullptr};
    // Each undo must restore the fixture's value exactly: the fingerprint is compared with `base`
    // afterwards, and the next case builds on it.
    struct Case {
        const char* what;
        void (*change)(CpuState*);
        void (*undo)(CpuState*);
    } cases[] = {
        {"a driver more", [](CpuState*) { rt_module_add(&driver, 0x1000, 0x100); },
         [](CpuState*) { rt_module_remove(0x1000); }},
        {"another DOS run", [](CpuState*) { dos_psp = 0x0900; }, [](CpuState*) { dos_psp = 0; }},
        {"another sound setting", [](CpuState*) { pc98_sound_mode = 3; }, [](CpuState*) { pc98_sound_mode = 2; }},
        {"no EGC", [](CpuState*) { video_egc.egc_present = 0; }, [](CpuState*) { video_egc.egc_present = 1; }},
        {"another running program", [](CpuState* c) { c->load_seg = 0x2345; }, [](CpuState* c) { c->load_seg = 0; }},
    };
    uint64_t base = state_fingerprint(cpu);
    for (const Case& c : cases) {
        c.change(cpu);
        EXPECT_NE(state_fingerprint(cpu), base) << c.what;
        // The slot file stays the same throughout; it is the running machine that has moved away
        // from it.
        quietly([&] { state_load_slot(cpu, 1); });
        EXPECT_EQ(last_notice(), "Slot 1: cannot load (made with other game files or drivers)") << c.what;
        c.undo(cpu);
        EXPECT_EQ(state_fingerprint(cpu), base) << c.what;
    }
    // With every change undone the same file loads, so the refusals came from the changes and not
    // from the file.
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 1)");
}

TEST_F(SlotsTest, APayloadThatDoesNotFitLeavesTheGameRunning) {
    synthetic_state(1);
    HmBytes good = snapshot();
    HmBytes bad_keys = good;
    int32_t index = 77;
    // Counts from the end of the payload: skip what follows the keyboard block, go back over its
    // 168 bytes, then forward 160 to a four-byte index. The value 77 lies outside its range.
    memcpy(&bad_keys[good.size() - bytes_after_keyboard() - 168 + 160], &index, 4);
    struct Case {
        const char* what;
        HmBytes payload;
        const char* log;
    } cases[] = {
        {"one byte short", HmBytes(good.begin(), good.end() - 1), "it ends early"},
        {"one byte long", [&] { HmBytes b = good; b.push_back(0); return b; }(), "bytes left over"},
        {"keyboard index out of range", bad_keys, "values out of range"},
    };
    synthetic_state(2);
    // The key recording of the running game survives the failed load too.
    replay_apply_key(5, 0x1C, 1);
    replay_apply_key(6, 0x1C, 0);
    size_t recorded = replay_state.recording.count;
    // Kept together with the recording's length, because a load that fails halfway must not have
    // touched either.
    int32_t loaded_before = replay_state.loaded_from_state;
    HmBytes running = snapshot();
    for (const Case& c : cases) {
        // Header, length and hash all match this payload, so the load gets as far as unpacking it.
        // The three cases share one notice; only the log tells them apart.
        kt_write_file(slot_file(1), slot_bytes(c.payload));
        std::string log = quietly([&] { state_load_slot(cpu, 1); });
        EXPECT_EQ(last_notice(), "Slot 1: cannot load (the snapshot does not match this program)") << c.what;
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(snapshot(), running) << c.what;
        EXPECT_EQ(replay_state.recording.count, recorded) << c.what;
        EXPECT_EQ(replay_state.loaded_from_state, loaded_before) << c.what;
    }
    // The same file with the whole payload loads.
    kt_write_file(slot_file(1), slot_bytes(good));
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 0)");  // slot_bytes leaves the stage 0
    EXPECT_EQ(snapshot(), good);
}

// The payload buffer is kept from one read to the next: each read, after a
// larger or a failed one, gives exactly its own file's payload.
TEST_F(SlotsTest, EachReadGivesItsOwnFilesPayload) {
    synthetic_state(1);
    HmBytes whole = snapshot();
    HmBytes small(64, 0xA5);
    // This payload is 4096 bytes longer than a whole snapshot, so the kept buffer has to grow for
    // it.
    HmBytes longer = whole;
    longer.resize(whole.size() + 4096, 0x5A);
    KtBytes claims_more = slot_bytes(longer);
    // The header still gives the full length while the last byte is gone, so the read fails after
    // the larger size has been asked for.
    claims_more.resize(claims_more.size() - 1);
    // The order of the steps matters: small after large would show stale bytes, and success after
    // a refusal would show a buffer left in a bad state.
    struct Step {
        const char* what;
        KtBytes file;
        bool read;  // false: refused as empty
        HmBytes payload;
    } steps[] = {
        {"a whole snapshot", slot_bytes(whole), true, whole},
        {"a smaller payload", slot_bytes(small), true, small},
        {"a file one byte shorter than its header says", claims_more, false, {}},
        {"an empty payload", slot_bytes({}), true, {}},
        {"a payload larger than any before", slot_bytes(longer), true, longer},
        {"the smaller payload again", slot_bytes(small), true, small},
    };
    for (const Step& s : steps) {
        kt_write_file(slot_file(1), s.file);
        StateFileHeader h;
        // The start value is a marker that fits none of the payload lengths, so a read that left
        // the length unset would be noticed.
        uint64_t n = 12345;
        // Null means refused, while an empty payload gives a non-null pointer with length 0. The
        // bytes must be compared before the next read, which uses the same buffer; the test does
        // not free it.
        uint8_t* p = state_read_slot_file(1, &h, &n);
        ASSERT_EQ(p != nullptr, s.read) << s.what;
        if (!p) continue;
        EXPECT_EQ(HmBytes(p, p + n), s.payload) << s.what;
        EXPECT_EQ(h.payload_length, s.payload.size()) << s.what;
    }
    // A load reads through the same buffer.
    kt_write_file(slot_file(1), slot_bytes(whole));
    synthetic_state(2);
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 0)");
    EXPECT_EQ(snapshot(), whole);
}

TEST_F(SlotsTest, AFailedSaveLeavesNoNewFileAndTheOldSlot) {
    synthetic_state(1);
    // The slot path is a folder: the move fails.
    ASSERT_EQ(mkdir(slot_file(3).c_str(), 0755), 0);
    quietly([&] { state_save_slot(cpu, 3); });
    EXPECT_EQ(last_notice(), "Slot 3: cannot write " + slot_file(3));
    struct stat st;
    ASSERT_EQ(stat(slot_file(3).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The data was written under the temporary name before the move failed, so that file has to be
    // removed again.
    EXPECT_FALSE(exists(slot_file(3) + ".new"));

    // Writing fails (a full disk): the old slot stays as it was.
    quietly([&] { state_save_slot(cpu, 4); });
    KtBytes old = kt_read_file(slot_file(4));
    ASSERT_FALSE(old.empty());
    synthetic_state(2);
    // Opening the temporary name follows the link to /dev/full, where writes fail for lack of
    // space. This gives a full disk without filling one.
    ASSERT_EQ(symlink("/dev/full", (slot_file(4) + ".new").c_str()), 0);
    quietly([&] { state_save_slot(cpu, 4); });
    EXPECT_EQ(last_notice(), "Slot 4: cannot write " + slot_file(4));
    EXPECT_EQ(kt_read_file(slot_file(4)), old);
    struct stat lst;
    // lstat looks at the link itself and not at its target, so a non-zero result means that the
    // temporary name is gone.
    EXPECT_NE(lstat((slot_file(4) + ".new").c_str(), &lst), 0);

    // The temporary name is taken by a folder: it cannot be opened, and the
    // folder is not removed.
    ASSERT_EQ(mkdir((slot_file(4) + ".new").c_str(), 0755), 0);
    quietly([&] { state_save_slot(cpu, 4); });
    EXPECT_EQ(last_notice(), "Slot 4: cannot write " + slot_file(4));
    // The old slot is replaced only by the final move, so a save that cannot even open its
    // temporary file leaves every byte of it.
    EXPECT_EQ(kt_read_file(slot_file(4)), old);
    ASSERT_EQ(stat((slot_file(4) + ".new").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(SlotsTest, ASlotPathThatDoesNotFitIsAnError) {
    // One folder name of 620 characters makes the slot path longer than the buffer of
    // STATE_PATH_SIZE. The folder is never created, as the path is refused before it is used.
    std::string deep = state_dir + "/" + std::string(620, 'd');
    kt_setenv("KESTO_STATE_DIR", deep.c_str());
    char path[STATE_PATH_SIZE];
    EXPECT_EQ(state_slot_path(1, path, sizeof path), -1);
    EXPECT_STREQ(path, "");
    std::string log = quietly([&] { state_save_slot(cpu, 1); });
    // rfind with position 0 tests only the start of the text. The whole path cannot be expected,
    // because messages are cut to 255 characters.
    EXPECT_EQ(last_notice().rfind("Slot 1: cannot write, the path is too long: " + state_dir + "/ddd", 0), 0u)
        << last_notice();
    // A load has no message of its own for this: a path that cannot be built counts as an empty
    // slot.
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Slot 1: empty");
    kt_setenv("KESTO_STATE_DIR", state_dir.c_str());
    // The same call succeeds once the variable is back, so the folder is looked up anew for each
    // path.
    EXPECT_EQ(state_slot_path(1, path, sizeof path), 0);
    EXPECT_EQ(std::string(path), slot_file(1));
}

TEST_F(SlotsTest, ARequestExpiresAfterSixtyFramesWithoutACheckpoint) {
    const std::string only = "Saving and loading work only during play (not in menus or the pause)";
    // The request is made at frame 100 and lasts 60 frames: it is still pending at 160 and dropped
    // at 161. A checkpoint visited at 130 moves this to 190 and 191, a new request at 150 to 210
    // and 211.
    struct Case {
        const char* what;
        int checkpoint_at;  // -1: none; a visit while a DOS file is open
        int again_at;       // -1: none; a new request then
        int kept_until, dropped_at;
    } cases[] = {
        {"no checkpoint", -1, -1, 160, 161},
        {"a checkpoint that returned early", 130, -1, 190, 191},
        {"a new request restarts", -1, 150, 210, 211},
    };
    for (const Case& c : cases) {
        // Forgets the request and the chosen slot of the case before, so that each count starts
        // afresh.
        state_slots_reset();
        host_osd_reset();
        frame(100);
        // The argument 0 asks for a save and 1 for a load.
        state_request(0);
        // With a DOS file open, the checkpoint at frame 130 cannot carry out the save. It only
        // restarts the waiting time.
        open_dos_file(1);
        for (int f = 101; f <= c.dropped_at; f++) {
            frame(f);
            if (f == c.checkpoint_at) quietly([&] { state_checkpoint(cpu, 0x00D4); });
            if (f == c.again_at) state_request(1);
            // Expiry is tested last in each frame, so a checkpoint or a new request in the same
            // frame counts first.
            quietly([] { state_expire_request(); });
            if (f <= c.kept_until) {
                ASSERT_NE(state_pending_request(), 0) << c.what << " frame " << f;
            }
        }
        open_dos_file(0);
        EXPECT_EQ(state_pending_request(), 0) << c.what;
        // Exactly one notice is expected, also in the case where a second request replaced the
        // first.
        EXPECT_EQ(notices(), std::vector<std::string>{only}) << c.what;
        EXPECT_FALSE(exists(slot_file(1))) << c.what;
    }
}

TEST_F(SlotsTest, TheCheckpointCarriesOutRequestsWhenNoFileIsOpen) {
    synthetic_state(1);
    HmBytes saved = snapshot();
    state_request(0);
    open_dos_file(1);
    quietly([&] { state_checkpoint(cpu, 0x00D4); });
    // The request is put off, not lost: it waits as the value 1, which stands for a save, until a
    // checkpoint finds no open file.
    EXPECT_EQ(state_pending_request(), 1);
    EXPECT_FALSE(exists(slot_file(1)));
    open_dos_file(0);
    // The file is closed now, so the waiting request is carried out without being made again.
    quietly([&] { state_checkpoint(cpu, 0x00D4); });
    EXPECT_EQ(state_pending_request(), 0);
    EXPECT_EQ(last_notice(), "Saved to slot 1 (stage 1)");
    ASSERT_TRUE(exists(slot_file(1)));
    synthetic_state(2);
    state_request(1);
    quietly([&] { state_checkpoint(cpu, 0x00D4); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 1)");
    EXPECT_EQ(snapshot(), saved);
    // Without a request the checkpoint does nothing.
    host_osd_reset();
    quietly([&] { state_checkpoint(cpu, 0x00D4); });
    EXPECT_EQ(host_osd_count, 0);
}

TEST_F(SlotsTest, SlotChoiceWrapsAndTellsWhatTheSlotHolds) {
    synthetic_state(4);
    quietly([&] { state_save_slot(cpu, 2); });
    StateFileHeader h = header_of(kt_read_file(slot_file(2)));
    // The expected text is made from the time stored in the file, shown as local time to the
    // minute. Reading the clock again could give a later minute.
    time_t t = (time_t)h.save_time;
    struct tm local;
    localtime_r(&t, &local);
    char when[32];
    strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    // Each step goes on from the slot before. The choice starts at slot 1, so -1 wraps to 9 and +1
    // wraps back to 1.
    struct Step {
        int delta, slot;
        std::string notice;
    } steps[] = {
        {-1, 9, "Slot 9: empty"},
        {+1, 1, "Slot 1: empty"},
        {+1, 2, std::string("Slot 2: stage 4, saved ") + when},
        {-1, 1, "Slot 1: empty"},
    };
    for (const Step& s : steps) {
        quietly([&] { state_select_slot(s.delta); });
        EXPECT_EQ(state_current_slot(), s.slot);
        EXPECT_EQ(last_notice(), s.notice);
    }
    // There are nine slots, so nine steps forward end where they began.
    for (int i = 0; i < 9; i++) quietly([] { state_select_slot(+1); });
    EXPECT_EQ(state_current_slot(), 1);
    // F5 and F9 use the chosen slot.
    quietly([] { state_select_slot(+1); });
    state_request(1);
    quietly([&] { state_checkpoint(cpu, 0x00D4); });
    EXPECT_EQ(last_notice(), "Loaded slot 2 (stage 4)");
}

TEST_F(SlotsTest, EnvironmentSavesAndLoadsAtTheFirstCheckpoints) {
    synthetic_state(1);
    quietly([&] { state_save_slot(cpu, 5); });
    HmBytes five = snapshot();
    // The save variable reads as frame:slot and the load variable as a slot. Text without a slot,
    // a frame that is no number and slot 0 are ignored without a notice, while a frame too large
    // for its type is reported in the log. When both are set, the load comes first.
    struct Case {
        const char* save_at;
        const char* load;
        int frame_before, frame_at;  // checkpoints at these frames
        std::vector<std::string> notices;
        const char* log;
    } cases[] = {
        {"300:4", nullptr, 299, 300, {"Saved to slot 4 (stage 1)"}, nullptr},
        {"300", nullptr, 299, 300, {}, nullptr},
        {"x:4", nullptr, 299, 300, {}, nullptr},
        {"99999999999:4", nullptr, 299, 300, {}, "KESTO_STATE_SAVE_AT=99999999999:4 is out of range"},
        {nullptr, "5", 10, 11, {"Loaded slot 5 (stage 1)"}, nullptr},
        {nullptr, "7", 10, 11, {"Slot 7: empty"}, nullptr},
        {nullptr, "0", 10, 11, {}, nullptr},
        {"0:6", "5", 10, 11, {"Loaded slot 5 (stage 1)", "Saved to slot 6 (stage 1)"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.save_at ? c.save_at : "-") + " / " + (c.load ? c.load : "-");
        // The variables are read once, at the first checkpoint; the reset makes the next
        // checkpoint count as the first again.
        state_slots_reset();
        host_osd_reset();
        // Only the slots that the cases write are removed. Slot 5 stays, since two cases load it.
        unlink(slot_file(4).c_str());
        unlink(slot_file(6).c_str());
        kt_setenv("KESTO_STATE_SAVE_AT", c.save_at);
        kt_setenv("KESTO_STATE_LOAD", c.load);
        std::string log;
        frame(c.frame_before);
        log += quietly([&] { state_checkpoint(cpu, 0x00D4); });
        // Read at the first checkpoint only.
        kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
        kt_setenv("KESTO_STATE_LOAD", nullptr);
        frame(c.frame_at);
        log += quietly([&] { state_checkpoint(cpu, 0x00D4); });
        // A third checkpoint one frame later must do nothing: a repeated save or load would add a
        // notice to the list.
        frame(c.frame_at + 1);
        log += quietly([&] { state_checkpoint(cpu, 0x00D4); });
        EXPECT_EQ(notices(), c.notices) << what;
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << what << "\n" << log;
        }
        // Sets up the same stage 1 machine again, since a case may have loaded a slot and moved
        // the frame counter.
        synthetic_state(1);
    }
    // Slot 6 was written by the last case, after its load of slot 5, so it holds a whole payload
    // of the same length.
    EXPECT_EQ(kt_read_file(slot_file(6)).size(), 56 + five.size());
}

TEST_F(SlotsTest, MessagesAreCutTo255Characters) {
    std::string long_text(400, 'm');
    // The limit applies to the message alone; the prefix and the line end in the log come on top
    // of the 255 characters.
    std::string log = quietly([&] { state_message("%s", long_text.c_str()); });
    EXPECT_EQ(last_notice(), long_text.substr(0, 255));
    EXPECT_EQ(log, "[rt] state: " + long_text.substr(0, 255) + "\n");
}

// ---------------------------------------------------------------------------
// Loaded slots are outside input: a slot saved by the program, then changed
// in one field (its hash made right again, as anyone can), is refused with
// the game going on as it was.

namespace {

// Works on slots whose header, length and hash are all correct, so that the checks on the
// payload's own fields are what refuses them. The helpers find a field, overwrite it and make the
// hash match again.
struct SlotFaultTest : SlotsTest {
    // A machine some frames into play: prescaler 2, timer A running, an FM
    // note, the clocks advanced through the scheduler.
    void played_state() {
        synthetic_state(1);
        // A register write takes two steps: the number goes to port 0, then the value to port 1,
        // both at the current machine time.
        auto reg = [&](uint8_t r, uint8_t v) {
            board_write(0, r, pc98_clock.now_ns);
            board_write(1, v, pc98_clock.now_ns);
        };
        // Selecting address 2Fh is enough to set the prescaler; no data write follows. The test
        // below relies on the value 2.
        board_write(0, 0x2F, pc98_clock.now_ns);
        reg(0x24, 0x80);
        // 15h loads timer A, lets it raise its flag and clears an old flag. Without it there would
        // be no deadline to falsify.
        reg(0x27, 0x15);
        reg(0xB0, 0x07);
        reg(0x40, 0x00);
        // The high pitch byte goes first, because the chip holds it in a latch until the low byte
        // at A0h arrives.
        reg(0xA4, 0x22);
        reg(0xA0, 0x69);
        reg(0x28, 0xF0);
        // 2000 steps of 1777 instructions are 3554000, about 296 ms at 12000 per ms, so the chip
        // state is no longer that of a fresh start.
        for (int i = 0; i < 2000; i++) {
            cpu->cycles += 1777;
            pc98_run_scheduler(cpu);
        }
        cpu->cycles += 123;  // the counter ahead of the last polling point
    }
    // Runs a block's saver on an empty stream and measures what it wrote, so the offsets follow
    // the format instead of being fixed numbers. The stream's buffer belongs to the caller and is
    // freed here.
    static size_t block_length(int (*saver)(StateStream*)) {
        StateStream s;
        memset(&s, 0, sizeof s);
        saver(&s);
        size_t n = (size_t)s.length;
        free(s.data);
        return n;
    }
    // Payload offsets of the machine-core, board and DOS blocks.
    size_t pc98_at() { return 38 + RT_MEM_SIZE; }
    // The payload holds 38 bytes, the memory, the machine core, video, the board and then DOS.
    // Each offset is the one before plus the length of the blocks between.
    size_t board_at() { return pc98_at() + block_length(pc98_save_state) + block_length(video_save_state); }
    size_t dos_at() { return board_at() + block_length(board_save_state); }
    // The slot file with the payload changed and its hash recomputed.
    KtBytes changed(const KtBytes& file, size_t at, const std::vector<uint8_t>& bytes) {
        // `at` counts from the start of the payload, hence the 56 added for the header. The new
        // bytes replace old ones, so the field must lie wholly inside the file and the length
        // stays the same.
        KtBytes b = file;
        memcpy(&b[56 + at], bytes.data(), bytes.size());
        StateFileHeader h = header_of(b);
        // Has to come after the change: with the old hash the file would be refused as damaged and
        // the field never looked at.
        h.payload_hash = rt_fnv1a(b.data() + 56, b.size() - 56);
        return with_header(b, h);
    }
    // Gives the lowest byte first, the order used in the file: le(0x0100, 2) is 00h, 01h.
    static std::vector<uint8_t> le(uint64_t v, int n) {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
        return b;
    }
    // Loads slot 1 and checks that it is refused for the reason in the log
    // line, with the running machine unchanged.
    void expect_refused(const std::string& what, const std::string& log_part) {
        // A load brings the running clocks up to the counter first, as the
        // next polling point would.
        pc98_settle_clocks(cpu);
        HmBytes running = snapshot();
        int64_t now = pc98_clock.now_ns;
        host_osd_reset();
        std::string log = quietly([&] { state_load_slot(cpu, 1); });
        // Every bad payload gives the player this one notice; which field was wrong stands only in
        // the log.
        EXPECT_EQ(last_notice(), "Slot 1: cannot load (the snapshot does not match this program)") << what;
        EXPECT_NE(log.find(log_part), std::string::npos) << what << "\n" << log;
        EXPECT_EQ(snapshot(), running) << what;
        EXPECT_EQ(pc98_clock.now_ns, now) << what;
    }
};

}  // namespace

TEST_F(SlotFaultTest, EveryChangedFieldIsRefused) {
    played_state();
    quietly([&] { state_save_slot(cpu, 1); });
    ASSERT_EQ(last_notice(), "Saved to slot 1 (stage 1)");
    KtBytes good = kt_read_file(slot_file(1));
    // The payload without its header, so the offsets below index it directly.
    HmBytes saved(good.begin() + 56, good.end());
    uint64_t cycles;
    // The instruction counter takes the last 8 of the 38 bytes before the memory.
    memcpy(&cycles, &saved[30], 8);
    int64_t now;
    memcpy(&now, &saved[pc98_at() + 34], 8);
    ASSERT_EQ(pc98_time_of_cycles(cycles), now);  // saving settled the clocks
    // The chip state starts 5 bytes into the board block, and the board's own fields follow it.
    size_t chip = board_at() + 5, board = chip + board_chip_state_size(), dos = dos_at();
    // Chip fields are found by name, so the table does not depend on where the chip state keeps
    // them.
    auto in_chip = [&](const char* name) { return chip + (size_t)board_chip_field_offset(name); };
    // These checks confirm the offsets on a good file first. With a wrong offset the cases would
    // change some other field.
    ASSERT_EQ(saved[board_at()], 1);
    ASSERT_EQ(saved[in_chip("fm.clock_prescale")], 2);
    int64_t deadline;
    memcpy(&deadline, &saved[board + 8], 8);
    ASSERT_GT(deadline, now);  // timer A runs
    // The counter and the machine time must agree, so moving either alone is refused. Adding 0x31
    // << 32 instructions, for example, is nearly five hours at 12000 per ms, and 0x10 << 40 ns is
    // about as long. The other cases put one field outside its range.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* log;
    } cases[] = {
        // Clocks and counters.
        {"counter far ahead", 30, le(cycles + (0x31ull << 32), 8), "instruction counter"},
        {"counter of 1.7e19", 30, le(cycles | 0xF000000000000000ull, 8), "instruction counter"},
        {"counter behind", 30, le(cycles - 1000, 8), "instruction counter"},
        {"machine time far ahead", pc98_at() + 34, le((uint64_t)now + (0x10ull << 40), 8), "instruction counter"},
        {"frame counter INT32_MAX", pc98_at() + 18, le(INT32_MAX, 4), "frame_counter"},
        {"board behind the machine", board + 34, le(0, 8), "chip_position"},
        {"timer A deadline behind the machine time", board + 8, le((uint64_t)(now - 5000000), 8),
         "timer_deadline_ns[0]"},
        // Chip state that would reach ymfm, each with a value the chip never holds.
        {"last FM sample", in_chip("chip.last_fm[0]"), le(0x7FFFFFFF, 4), "chip.last_fm[0] is 2147483647"},
        {"prescaler 0", in_chip("fm.clock_prescale"), {0}, "fm.clock_prescale is 0"},
        {"envelope state 5", in_chip("fm.operator[5].env_state"), {5}, "fm.operator[5].env_state is 5"},
        {"envelope state 0", in_chip("fm.operator[23].env_state"), {0}, "fm.operator[23].env_state is 0"},
        {"attenuation", in_chip("fm.operator[7].env_attenuation"), le(0x400, 2), "fm.operator[7].env_attenuation"},
        {"feedback", in_chip("fm.channel[2].feedback[1]"), le(0x7FFF, 2), "fm.channel[2].feedback[1] is 32767"},
        {"frequency latch", in_chip("fm.registers[184]"), {0x05}, "fm.registers[184] is 5"},
        {"high frequency byte", in_chip("fm.registers[420]"), {0x40}, "fm.registers[420] is 64"},
        {"SSG resampler", in_chip("ssg_resampler.last[1]"), le(0x7FFFFFFF, 4), "ssg_resampler.last[1]"},
        {"SSG noise", in_chip("ssg.noise_state"), le(0x20000, 4), "ssg.noise_state"},
        {"rhythm accumulator", in_chip("adpcm_a.channel[3].accumulator"), le(0xFFFFFFFF, 4),
         "adpcm_a.channel[3].accumulator is -1"},
        {"rhythm step index", in_chip("adpcm_a.channel[0].step_index"), le(49, 4), "adpcm_a.channel[0].step_index"},
        {"ADPCM-B nibble", in_chip("adpcm_b.nibble"), le(12, 4), "adpcm_b.nibble is 12"},
        {"ADPCM-B accumulator", in_chip("adpcm_b.accumulator"), le(0x7FFFFFFF, 4), "adpcm_b.accumulator"},
        {"ADPCM-B previous", in_chip("adpcm_b.previous_accumulator"), le(0x80000000, 4),
         "adpcm_b.previous_accumulator"},
        {"ADPCM-B step", in_chip("adpcm_b.step"), le(0x7FFFFFFF, 4), "adpcm_b.step"},
        {"ADPCM-B position", in_chip("adpcm_b.position"), le(0x10000, 4), "adpcm_b.position"},
        // DOS arena.
        {"arena start FFFFh", dos + 772, le(0xFFFF, 2), "DOS: the loaded arena start"},
        {"arena start 0", dos + 772, le(0, 2), "DOS: the loaded arena start"},
        {"top above A000h", dos + 779, le(0xB000, 2), "DOS: the loaded top of memory"},
        {"a row below the arena", dos + 0, le(0x0100, 2), "DOS: the loaded block row"},
        {"a row that is not in use", dos + 4, le(0, 4), "DOS: the loaded block row"},
        {"65 rows", dos + 768, le(65, 4), "DOS: the loaded block count"},
    };
    // The DOS rows of the fixture: one program block.
    dos_blocks[0] = DosMemBlock{0x0863, 0x1000, 1, 0x0873};
    // The count makes the row part of the saved state. The row cases then change its start at
    // offset 0 or its in-use field at offset 4.
    dos_block_count = 1;
    // Saved again to include the row. Nothing has run since the first save, so `cycles`, `now` and
    // the offsets taken from it still hold for this file.
    quietly([&] { state_save_slot(cpu, 1); });
    good = kt_read_file(slot_file(1));
    // Takes the row out of the running game again once it is in the slot file.
    dos_block_count = 0;
    memset(dos_blocks, 0, sizeof dos_blocks);
    // The running game: another machine, further on.
    synthetic_state(2);
    for (const Case& c : cases) {
        kt_write_file(slot_file(1), changed(good, c.at, c.bytes));
        expect_refused(c.what, c.log);
    }
    // The slot as saved loads.
    kt_write_file(slot_file(1), good);
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 1)");
    EXPECT_EQ(dos_block_count, 1);
}

TEST_F(SlotFaultTest, ASlotOfAnotherInstructionRateIsRefused) {
    played_state();
    quietly([&] { state_save_slot(cpu, 1); });
    KtBytes file = kt_read_file(slot_file(1));
    EXPECT_EQ(header_of(file).cycles_per_ms, 12000u);
    for (int32_t rate : {6000, 24000}) {
        // The program started again with KESTO_CYCLES at half or double the rate.
        pc98_clock.cycles_per_ms = rate;
        // Must follow the rate, as both describe the same speed: 6000 instructions per ms make
        // about 166.7 ns each.
        pc98_clock.ns_per_cycle = 1000000.0 / rate;
        synthetic_state(2);
        int32_t frames = pc98_clock.frame_counter;
        expect_refused("rate " + std::to_string(rate), "slot 1 was saved at KESTO_CYCLES=12000 instructions per ms, "
                                                      "this program runs at KESTO_CYCLES=" + std::to_string(rate));
        // No leap: the next polling point finds the time where it was.
        int64_t now = pc98_clock.now_ns;
        // The counter has not moved since the refused load, so the time must not move either. A
        // rate or time offset taken over from the slot would show here as a jump.
        pc98_run_scheduler(cpu);
        EXPECT_EQ(pc98_clock.now_ns, now) << rate;
        EXPECT_EQ(pc98_clock.frame_counter, frames) << rate;
    }
    // Back at the slot's own rate the same file loads, so the rate was the only reason for the
    // refusals.
    pc98_clock.cycles_per_ms = 12000;
    pc98_clock.ns_per_cycle = 1000000.0 / 12000;
    synthetic_state(2);
    quietly([&] { state_load_slot(cpu, 1); });
    EXPECT_EQ(last_notice(), "Loaded slot 1 (stage 1)");
}

TEST(SlotClock, CounterToTimeIsSafeForAnyCount) {
    // This test has no fixture, so it keeps the global clock itself and puts it back at the end.
    Pc98Clock saved = pc98_clock;
    // 12000 instructions at 12000 per ms are 1000000 ns, and the offset 5 makes 1000005. The
    // product is held at 2^62 before the offset is added, so an offset of 7 gives 2^62 + 7, and a
    // sum too large for the type stays at INT64_MAX.
    struct Case {
        int32_t rate;
        uint64_t cycles;
        int64_t offset, want;
    } cases[] = {
        {12000, 0, 0, 0},
        {12000, 12000, 5, 1000005},
        {12000, 3216131, 0, 268010916},
        {12000, 50000000000000000ull, 0, 4166666666666666496},
        {12000, 110000000000000000ull, 0, 4611686018427387904},  // past 2^62 ns: held there
        {12000, UINT64_MAX, 0, 4611686018427387904},
        {1, UINT64_MAX, 7, 4611686018427387911},
        {1, UINT64_MAX, INT64_MAX, INT64_MAX},
        {INT32_MAX, UINT64_MAX, 0, 8589934596000000},
    };
    for (const Case& c : cases) {
        pc98_clock.cycles_per_ms = c.rate;
        pc98_clock.ns_per_cycle = 1000000.0 / c.rate;
        pc98_clock.time_offset_ns = c.offset;
        EXPECT_EQ(pc98_time_of_cycles(c.cycles), c.want) << c.rate << " " << c.cycles;
    }
    // And back: a deadline in the far future or past gives a count in range.
    pc98_clock.cycles_per_ms = 1;
    pc98_clock.ns_per_cycle = 1000000.0;
    pc98_clock.time_offset_ns = 0;
    // At 1000000 ns per instruction the largest time gives 9223372036854 whole instructions; the
    // fraction is dropped.
    EXPECT_EQ(pc98_cycles_of_time(INT64_MAX, 5), 9223372036854ull);
    pc98_clock.ns_per_cycle = 1000000.0 / INT32_MAX;
    // Here an instruction takes under a thousandth of a nanosecond, so the quotient is beyond 64
    // bits and is held at the largest count.
    EXPECT_EQ(pc98_cycles_of_time(INT64_MAX, 5), UINT64_MAX);
    // A time in the past would give a negative count; the second argument is returned instead.
    EXPECT_EQ(pc98_cycles_of_time(-1000, 5), 5u);
    pc98_clock = saved;
}

// A gzip-packed finding unpacked by gzip; the Windows tests, which have no
// gzip, read the bytes the Linux run stored.
static bool unpacked_finding(const std::string& path, KtBytes* out) {
    // The recipe is the key under which the bytes are stored and found again. It holds only the
    // file name, so it stays the same wherever the folder lies, and both branches must use the
    // same text.
    std::string recipe = "gzip -dc " + path.substr(path.rfind('/') + 1);
#ifdef _WIN32
    std::string error;
    if (!kt_fixture_load("gzip", recipe, out, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
#else
    std::string command = "gzip -dc " + kt_sh_word(path);
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) out->insert(out->end(), buffer, buffer + got);
    // gzip's exit status is known only after closing. On failure `out` may already hold part of
    // the data, so the result is false and nothing is stored.
    if (pclose(p) != 0) return false;
    kt_fixture_store("gzip", recipe, *out);
    return true;
#endif
}

// The slots that fuzzing found (../shared/fuzz-findings, see its README),
// through the normal load: as they are (the previous format), and under a
// header of this format and machine, where the changed field is named.
TEST_F(SlotFaultTest, FuzzFindingsAreRefused) {
    const char* env = getenv("KT_FUZZ_FINDINGS");
    std::string dir = env && env[0] ? env : std::string(kt_shared_dir) + "/fuzz-findings";
    // Only the first file decides whether the test is skipped. If that one is there and a later
    // one is missing, the test fails.
    if (access((dir + "/slot-1.sav.gz").c_str(), R_OK) != 0) GTEST_SKIP() << "no fuzz findings in " << dir;
    struct Case {
        int n;
        const char* log;
    } cases[] = {
        {1, "adpcm_b.position is 1073741824"}, {2, "fm.clock_prescale is 0"},
        {3, "the loaded machine time now_ns is 17592454055332"}, {4, "instruction counter 210456613635"},
        {5, "instruction counter 17293822569105920771"}, {6, "fm.operator[23].env_state is 0"},
        {7, "ssg_resampler.last[0] is 1845510142"}, {8, "adpcm_b.status is 101"},
    };
    played_state();
    for (const Case& c : cases) {
        std::string what = "slot-" + std::to_string(c.n);
        KtBytes file;
        ASSERT_TRUE(unpacked_finding(dir + "/" + what + ".sav.gz", &file)) << what;
        ASSERT_GT(file.size(), 56u) << what;
        // The load settles the clocks itself, so they are settled before the snapshot; otherwise
        // the comparison would show a difference that is no part of the slot.
        pc98_settle_clocks(cpu);
        HmBytes running = snapshot();
        kt_write_file(slot_file(1), file);
        quietly([&] { state_load_slot(cpu, 1); });
        // In its old form the file is turned away by its version, before any payload field is
        // read.
        EXPECT_EQ(last_notice(), "Slot 1: cannot load (made by another version of the program)") << what;
        EXPECT_EQ(snapshot(), running) << what;
        // The findings are older states: give them the text display
        // controller's registers that close the video block now, so that the
        // fault each holds is met where it was found.
        StateFileHeader h = header_of(file);
        // A file already in the present format would get the registers twice, and everything
        // behind them would be shifted.
        ASSERT_LT(h.version, 3u) << what;
        // board_at() is measured in the present format, where the registers are the last part of
        // the video block. Going back by their length gives the place where the older file lacks
        // them.
        size_t at = 56 + board_at() - TEXT_CRTC_REGS;
        ASSERT_LE(at, file.size()) << what;
        file.insert(file.begin() + (long)at, video_crtc.crtc_regs, video_crtc.crtc_regs + TEXT_CRTC_REGS);
        h.version = STATE_VERSION;
        h.cycles_per_ms = (uint32_t)pc98_clock.cycles_per_ms;
        h.fingerprint = state_fingerprint(cpu);
        // Length and hash are taken after the insertion, so the file passes all header checks and
        // the load reaches the field named in the case.
        h.payload_length = file.size() - 56;
        h.payload_hash = rt_fnv1a(file.data() + 56, file.size() - 56);
        kt_write_file(slot_file(1), with_header(file, h));
        expect_refused(what, c.log);
    }
}

}  // namespace slots_test
