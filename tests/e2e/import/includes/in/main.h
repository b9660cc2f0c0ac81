/* The registers of a made-up part, spread over nested includes. */
#include "sub/timers.h"
SFR(P0, 0x80);
#include "missing.h"
#include "sub/timers.h"   /* read once already: not again */
SFR(P1, 0x90);
