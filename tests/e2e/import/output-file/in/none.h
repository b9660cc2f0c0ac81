/* Defines one plain int and declares no register at all. */
int x;
