/* A made-up part with one slip of each kind that only the source shows. */
__sfr __at (0x88) TCON;
__sfr __at (0x98) SCON0;
__sfr __at (0x98) SCON1;      /* a second UART at the first one's address */
__sfr __at (0xA8) IE;
__sbit __at (0xA8) EX0;
__sbit __at (0xA9) ET0;
__sfr __at (0xB8) IP;
__sbit __at (0xA8) PX0;       /* IP's bits at IE's byte */
__sbit __at (0xA9) PT0;
__sfr __at (0xC8) T2CON;
__sbit __at (0xCF) TF2;
__sbit __at (0xCE) EXF2;
__sbit __at (0xAD) ET2;       /* IE's bit among T2CON's */
__sbit __at (0xCA) TR2;

/* Bits of TCON */
__sbit __at (0x8D) TF0;
__sbit __at (0x8C) TR0;
__sbit __at (0x9E) TSM1;      /* a bit of SCON0 under TCON's heading */

__sfr __at (0xF8) XCON;
__sbit __at (0xFA) PC;        /* sfrtab's program counter */
__sfr __at (0xE0) A;          /* another name of the accumulator: silent */
__xdata __at (0x7F90) unsigned char P1;

__sfr __at (0xB0) IP1;
__sbit __at (0xB0) IP1_0;
#define PT1 IP1_0
#define ET1 IP1_0
#define EA  IP1_0
#define PX9 IP1_0
__sbit __at (0xB3) PX9;
