/* Declares a plain int and no register. */
int x;
