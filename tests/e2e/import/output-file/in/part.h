/* made-up part */
SFR(P0, 0x80);
SBIT(P0_1, 0x80, 1);
