// The story overlay "STORY8.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 04F4h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story8/story8_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY8_ENTRIES, story8)

enum { STORY8_ENTRY_COUNT = RT_ENTRY_COUNT(STORY8_ENTRIES) };

extern const StoryLibLayout story8_lib;
extern const ModuleEntry story8_entries[];
