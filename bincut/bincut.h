// The whole run of bincut, callable more than once in one process.
#pragma once

int bincutMain(int argc, char** argv);
