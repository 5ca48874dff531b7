#include <emscripten.h>
extern "C" EMSCRIPTEN_KEEPALIVE int sm_placeholder() { return 0; }
