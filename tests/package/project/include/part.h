/* A made-up part: its ports here, its timer in a header of its own. */
__sfr __at (0xE8) P4;
#include <sub/timer.h>
/* Its watchdog moved in the second revision of the board's part. */
#if BOARD_REVISION >= 2
__sfr __at (0xC0) WDCON;
#else
__sfr __at (0xD8) WDCON;
#endif
