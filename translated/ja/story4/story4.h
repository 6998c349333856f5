// The story overlay "STORY4.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 04EEh
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story4/story4_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY4_ENTRIES, story4)

enum { STORY4_ENTRY_COUNT = RT_ENTRY_COUNT(STORY4_ENTRIES) };

extern const StoryLibLayout story4_lib;
extern const ModuleEntry story4_entries[];
