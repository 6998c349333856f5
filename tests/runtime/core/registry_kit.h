// Shared helpers of the registry, detection, dispatcher and BIOS-stub tests: a
// machine with empty registry tables, small descriptors installed as the list
// of all programs, and a recording stand-in for the interpreter.
#pragma once
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/fakes/fakes_core.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt.h"

// One interpreter run that rt_untranslated asked for.
struct KtInterpreted {
    uint16_t cs, ip;
    const ModuleDescriptor* module;
    uint16_t load_seg;
};
extern std::vector<KtInterpreted> kt_interpreted;
// How the stand-in's code returns: 1 RETF (the start value of each test), 0 RET.
extern int kt_interpret_far;

// Stand-in interpreter: records the call and returns as the code would.
static inline void kt_record_interpret(CpuState* cpu, uint16_t ip) {
    kt_interpreted.push_back({cpu->cs, ip, cpu->module, cpu->load_seg});
    if (kt_interpret_far)
        rt_retf(cpu, 0);
    else
        rt_ret(cpu, 0);
}

struct RegistryTest : ::testing::Test {
    KtMachine m;
    CpuState* cpu = &m.cpu;
    void SetUp() override {
        rt_registry_reset();
        rt_dispatch_reset();
        kt_core_fakes_clear();
        kt_interpreted.clear();
        kt_interpret_far = 1;
        rt_registry_set_modules(nullptr);
        rt_registry_set_code_files(nullptr);
        rt_dispatch_set_interpreter(kt_record_interpret);
        kt_setenv("KESTO_NO_INTERPRETER", nullptr);
        kt_setenv("KESTO_MISSING", nullptr);
    }
    void TearDown() override {
        rt_registry_reset();
        rt_dispatch_reset();
        rt_registry_set_modules(nullptr);
        rt_registry_set_code_files(nullptr);
        rt_dispatch_set_interpreter(nullptr);
        kt_setenv("KESTO_NO_INTERPRETER", nullptr);
        kt_setenv("KESTO_MISSING", nullptr);
    }
    // Installs a null-terminated list built from the given descriptors.
    std::vector<const ModuleDescriptor*> list;
    void use(std::initializer_list<const ModuleDescriptor*> mods) {
        list.assign(mods.begin(), mods.end());
        list.push_back(nullptr);
        rt_registry_set_modules(list.data());
    }
};

// Runs fn with the error stream captured and returns what it wrote.
template <typename Fn>
static std::string kt_stderr_of(Fn fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
}

static inline size_t kt_count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// A whole file as text; empty when it cannot be read.
static inline std::string kt_file_text(const std::string& path) {
    KtBytes b = kt_read_file(path);
    return std::string(b.begin(), b.end());
}
