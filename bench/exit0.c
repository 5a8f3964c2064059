/* The floor of the start-up benchmark: a process that starts and ends, doing nothing between. */
#include <stdlib.h>

int main(void) { exit(0); }
