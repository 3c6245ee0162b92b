/*
 * Passes the command line to romdisMain and returns its exit code.
 */
#include "romdis.h"

int main(int argc, char** argv) { return romdisMain(argc, argv); }
