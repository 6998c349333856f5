// The English build's launcher runs the same code at the same offsets as the
// Japanese one: its entries are the Japanese launcher's functions.
#pragma once
#include "translated/ja/boot/boot.h"

constexpr TranslatedFn en_boot_0100 = boot_0100;
constexpr TranslatedFn en_boot_01a6 = boot_01a6;
constexpr TranslatedFn en_boot_026f = boot_026f;
constexpr TranslatedFn en_boot_0278 = boot_0278;
constexpr TranslatedFn en_boot_0292 = boot_0292;
constexpr TranslatedFn en_boot_02e5 = boot_02e5;
constexpr TranslatedFn en_boot_02f0 = boot_02f0;
constexpr TranslatedFn en_boot_0303 = boot_0303;
constexpr TranslatedFn en_boot_0316 = boot_0316;
constexpr TranslatedFn en_boot_0319 = boot_0319;

constexpr TranslatedFn en_boot_main = boot_main;
constexpr TranslatedFn en_boot_exec = boot_exec;
constexpr TranslatedFn en_boot_critical_error = boot_critical_error;
constexpr TranslatedFn en_boot_load_drivers = boot_load_drivers;
