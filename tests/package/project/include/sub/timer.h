/* Declares timer 2's control register and its run bit, 0xC8 + 2 = 0xCA. */
__sfr __at (0xC8) T2CON;
__sbit __at (0xCA) TR2;
