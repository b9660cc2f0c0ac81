/*
 * Includes regs.h first, then declares P2 at 0xA0.
 */
#include "regs.h"
SFR(P2, 0xA0);
