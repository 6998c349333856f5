// The core's tests link no host objects; the registry's saver needs the real
// save-state stream.
#include "runtime/host/state_stream.cpp"
