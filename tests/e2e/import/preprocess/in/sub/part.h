/*
 * Declares registers through REG and REGBIT; the compiler's macros decide which exist.
 */
#include <ports.h>
#include "macros.h"

REG(P1, PORT1);
REGBIT(P1_0, PORT1, 0);
#ifdef SDCC_mcs51
REG(SCON, 0x98);
#else
REG(SCON_WRONG, 0x98);
#endif
#ifdef WITH_P4
REG(P4, P4_ADDR);
#endif
#if defined(SDCC)
REG(BAD, 0xC9H);
REG(MISSING, P5_ADDR);
#endif
