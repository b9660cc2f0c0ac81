/* The SFRs and SFR bits of part.dat, written by sfrdump. */
#ifndef PART_DAT_H
#define PART_DAT_H

__sfr __at (0x81) SP;
__sfr __at (0x82) DPL;
__sfr __at (0x83) DPH;

__sfr __at (0xD0) PSW;

__sfr __at (0xE8) P4;
__sbit __at (0xE8) P4_0;  /* P4.0 */

__sfr __at (0xF0) B;

#endif /* PART_DAT_H */
