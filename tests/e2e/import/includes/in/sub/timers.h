/*
 * Declares TCON and its bit 4, TR0, at 0x88 + 4 = 0x8C.
 */
#include <bits.h>
__sfr __at (0x88) TCON;
__sbit __at (0x8C) TR0;
