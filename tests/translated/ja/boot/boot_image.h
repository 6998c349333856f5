// A synthetic launcher image and the fixture that runs it.
#pragma once
#include <string>

#include "tests/support/kt_program.h"
#include "translated/ja/boot/boot.h"
#include "translated/programs/programs.h"

// Names, tails and messages at the launcher's offsets; code bytes at the
// entries where they are known (the first 32 bytes give the twin its
// signature).
KtImage boot_image();

// The texts the image holds, for the expectations.
extern const char* const BOOT_TEXT_EXEC_FAILED;    // at 0169h
extern const char* const BOOT_TEXT_RESIZE_FAILED;  // at 0188h
extern const char* const BOOT_TEXT_NO_MEMORY;      // at 0713h
extern const char* const BOOT_TEXT_LOADED;         // at 07F9h, without its '$'
extern const char* const BOOT_TEXT_BAD_MACHINE;    // at 0813h, without its '$'

// "EXEC NAME           tail="..." -> return code N" as DOS reports a
// program without translation.
std::string boot_exec_line(const char* name, const char* tail, int code);

class BootTest : public KtProgramTest {
  protected:
    KtImage image;
    // The launcher's descriptor: the Japanese one, or the English one, whose
    // table is the same.
    const ModuleDescriptor* descriptor = &boot_module;
    void SetUp() override;
    // BOOT.COM from `image` into the game folder, and a twin of `descriptor`.
    void install();
    // Every program the launcher EXECs as a file without translation.
    void put_all_untranslated();
    // The launcher with empty tails for the three drivers (none of their
    // options), installed, and the translated board check beside it.
    void install_for_drivers();
};
