// Shared pieces of the whole-output cases run against the test builds of
// nsfwave and nsflog, whose sound library is the recording stand-in: each
// case sees the calls made to the library as the file calls.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit_harness.h"

// Path of a program's test build linked against the recording stand-in.
std::string recordedProgram(const std::string& program);

// An NSF file of `size` bytes (at least the 128 of the header) whose start
// song is `startSong`; `mark` tells files apart.
std::string nsfFile(int startSong, size_t size = 200, char mark = 'x');

// The WAV file the stand-in's samples make: 0, 1, 2, ... after the header.
std::string expectedWav(uint32_t rate, uint32_t samples);

// The call record of a run that plays `samples` in calls of at most 2048:
// "Render <kind> 2048 xN" and the last call.
std::string renderCalls(const std::string& kind, uint32_t samples);

// The whole call record of a run that plays: `open` is the Load or StartNSD
// line, `afterRender` the lines between the last render and Terminate.
std::string playCalls(const std::string& open, int32_t songNo, int32_t rate, const std::string& kind, uint32_t samples,
                      const std::string& afterRender = "");

// A case: arguments, input files, the lines expected on standard error, the
// files expected (calls.txt included when the library was called), and
// extra environment entries.
kit::Case recordedCase(std::string name, std::vector<std::string> args, kit::Files files, std::string err,
                       kit::Files written, std::vector<std::string> env = {});

// The closing line of a run that took well under a second.
extern const std::string finished;
