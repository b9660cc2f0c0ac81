/* A made-up part with slips of the kinds a register set shows. */
__sfr __at (0x88) TCON;
__sbit __at (0x8D) TFO;       /* letter O for the digit 0 */
__sfr __at (0xC0) P4;
__sfr __at (0xC0) P5;         /* a second port at P4's byte */
__sbit __at (0xC0) P6_0;      /* a pin of a port the part lacks */
__sfr __at (0xC8) T2CON;
__sbit __at (0xCE) TF2;       /* TF2 is bit 7 */
__sbit __at (0xCF) EXF2;
__sfr __at (0xD0) PSW;
__sfr __at (0xD8) ADCON;
__sfr __at (0xD9) ADDAT;
__sfr __at (0xD8) DAPR;       /* the line above copied, its address kept */
__sfr __at (0xE0) ACC;
__sfr __at (0xE8) PCA0MD;     /* 0D9H on every part that has it */
