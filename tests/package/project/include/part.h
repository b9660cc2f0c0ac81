/* A made-up part: its ports here, its timer in a header of its own. */
__sfr __at (0xE8) P4;
#include <sub/timer.h>
