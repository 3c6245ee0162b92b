// The whole run of quolink, callable more than once in one process.
#pragma once

int quolinkMain(int argc, char** argv);
