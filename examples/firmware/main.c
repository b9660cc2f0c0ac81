/* Blinks the LED while the button is up, from the timer 2 overflow. */
#include "regs.h"

#define RELOAD 0x3CB0  /* 50 ms at 12 MHz */

static unsigned char ticks;

void timer2_isr(void) __interrupt(5) {
  TF2 = 0;
  if (++ticks == 10) {
    ticks = 0;
    if (BUTTON) LED = !LED;
  }
}

void main(void) {
  RCAP2H = TH2 = RELOAD >> 8;
  RCAP2L = TL2 = RELOAD & 0xFF;
  ET2 = 1;
  EA = 1;
  TR2 = 1;
  for (;;) PCON |= 0x01;  /* idle until the next interrupt */
}
