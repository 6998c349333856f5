// The core's tests link no translation; the registry's story chapter needs
// the rule that the translation registers.
#include "translated/modules/storylib/story_chapter.cpp"
