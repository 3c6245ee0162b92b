// The whole run of diskpull, callable more than once in one process: each
// call opens and closes its own image. Host files land in the working
// directory, or in the one named by -d, which the run enters.
#pragma once

int diskpullMain(int argc, char** argv);
