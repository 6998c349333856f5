// The schedule tests' stage: types 0-9, a section chosen by service 17, and
// the main program's answers to the schedule's questions (nothing spawned
// yet, no restriction) unless a test says otherwise.
#pragma once
#include <vector>

#include "tests/translated/ja/enemy1/enemy1_rig.h"

class KtEnemySchedule : public KtEnemyTest {
  protected:
    uint8_t section = 0;

    void SetUp() override;
    // The stage's types (0-9) and the host's default answers, for an image
    // of the overlay named `name` (its descriptor `module`).
    void stage(const char* name, const ModuleDescriptor* module);
    // Section s's lists; returns the offset of the marked list (the serial
    // list follows it, 7 bytes a record and the end word).
    uint16_t lists(int s, const std::vector<KtEnemySpawn>& marked, const std::vector<KtEnemySpawn>& serial);
    // Places the image, sets the camera (main program and saved words) and
    // empties the call record.
    void ready(uint16_t cam_x, uint16_t cam_y);
    // Runs a near-called walk or a far-called entry from the overlay.
    bool near(TranslatedFn fn) { return call(fn); }
    bool far(TranslatedFn fn) { return kt_far_call(*cpu, host.overlay, fn); }
    // The slots in use, in slot order.
    std::vector<int> used_slots();
};

// The descriptor of a stage overlay by name (a placeholder without entries
// for the overlays not translated yet: only its name matters here).
const ModuleDescriptor* kt_stage_module(const char* name);
