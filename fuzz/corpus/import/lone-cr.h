// lines end at a lone CRSFR(P0, 0x80);#define X 1__sfr __at (0x90) P1;// continued \__sfr __at (0xA0) HIDDEN;#include "sub.h"SFR(P2, 0xA0);
