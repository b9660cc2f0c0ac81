# 0 "board.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "board.c"
# 1 "part.h" 1
# 12 "part.h"
__sfr __at (0x80) P0;
__sfr __at (0x90) P1;

__sfr __at (0x7F) WRONG;
# 2 "board.c" 2
__sbit __at (0x97) P1_7;
__sfr __at (0x90) P1;
__sfr __at (0x91) P1;
