// The story overlay "STORY3.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 04E4h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story3/story3_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY3_ENTRIES, story3)

enum { STORY3_ENTRY_COUNT = RT_ENTRY_COUNT(STORY3_ENTRIES) };

extern const StoryLibLayout story3_lib;
extern const ModuleEntry story3_entries[];
