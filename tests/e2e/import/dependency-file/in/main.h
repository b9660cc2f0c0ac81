/*
 * Includes regs.h twice, around a path with a space, $ and #.
 */
#include "regs.h"
#include "my dir/$x#.h"
#include "regs.h"
SFR(P1, 0x90);
