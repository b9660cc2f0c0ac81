/*
 * part.h: the registers of a made-up 8052 derivative, written the way
 * portable headers write them.
 */
#ifndef PART_H
#define PART_H

#include "common.h"

SFR(P0,     0x80);      /* port 0 */
SFR(SP,     0x81);      /* predefined by sfrtab: left out */
SFR(TCON,   0x88);
SFR(P1,     0x90);
SFR(T2CON,  0xC8);
SFR(RCAP2L, 0xCA);
SFR(RCAP2H, 0xCB);
SFR16(RCAP2, 0xCA);     /* a 16-bit view: left out */
SFRX(XCTL,  0xF000);    /* external memory: left out */

SBIT(TF1,   0x88, 7);
SBIT(TR2,   0xC8, 2);
SBIT(CY,    0xD0, 7);

#endif
