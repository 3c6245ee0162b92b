/*
 * Passes the command line to quolinkMain and returns its result as the exit status.
 */
#include "quolink.h"

int main(int argc, char** argv) { return quolinkMain(argc, argv); }
