/* A made-up part in the keyword dialect. */
#ifndef PART_H
#define PART_H

sfr P0   = 0x80;
sfr P1   = 0x90;
sfr TCON = 0x88;   // timer control
sfr16 DPTR1 = 0x84;

/* sfr OLD = 0xA0;   a declaration in a comment is none
   sbit OLD_0 = OLD ^ 0; */
// sfr OLD2 = 0xA8;

sbit IT0  = TCON ^ 0;
sbit TR0  = TCON ^ 4;
sbit P1_7 = P1 ^ 7;
sbit CY   = PSW ^ 7;    /* PSW is predefined */
sbit OV   = 0xD0 ^ 2;
sbit RI   = SCON ^ 0;   /* SCON comes too late */
sfr  SCON = 0x98;
sbit BAD  = P1 ^ 8;

#endif
