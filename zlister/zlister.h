// The whole run of zlister, callable more than once in one process: each
// call starts from the default settings.
#pragma once

int zlisterMain(int argc, char** argv);
