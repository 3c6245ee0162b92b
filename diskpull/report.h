#pragma once

// The first command-line word, which heads the program's messages.
extern const char* invocationName;

// The system's report for a file or directory that failed, on standard
// error: "<invocation name>: <name>: <description of errno>".
void reportSystemError(const char* name);
