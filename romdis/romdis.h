// The whole run of romdis, callable more than once in one process: each
// call starts from the default settings.
#pragma once

int romdisMain(int argc, char** argv);
