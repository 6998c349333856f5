// The story overlay "STORY2.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0544h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story2/story2_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY2_ENTRIES, story2)

enum { STORY2_ENTRY_COUNT = RT_ENTRY_COUNT(STORY2_ENTRIES) };

extern const StoryLibLayout story2_lib;
extern const ModuleEntry story2_entries[];
