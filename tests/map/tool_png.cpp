// The map tool's PNG code, compiled into this test so that the round trip
// goes through real PNG files.
#include "tools/kbtool/map_png.cpp"
