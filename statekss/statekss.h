// The whole run of statekss, callable more than once in one process.
#pragma once

int statekssMain(int argc, char** argv);
