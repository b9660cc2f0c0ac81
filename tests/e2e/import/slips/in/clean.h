/* Aliases that resemble the slips, and no slip. */
__sfr __at (0x98) SCON;
__sfr __at (0x98) SCON0;
__sfr __at (0xA8) IE;
__sfr __at (0xA8) IEN0;
__sbit __at (0xAF) EA;
__sbit __at (0xD7) CY;
__sbit __at (0xD7) C;
__sfr __at (0xE0) ACC;
__sfr __at (0xE0) A;
#define IEN0_7 EA
#define CARRY CY
