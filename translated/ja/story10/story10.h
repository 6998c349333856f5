// The story overlay "STORY10.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0522h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story10/story10_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY10_ENTRIES, story10)

enum { STORY10_ENTRY_COUNT = RT_ENTRY_COUNT(STORY10_ENTRIES) };

extern const StoryLibLayout story10_lib;
extern const ModuleEntry story10_entries[];
