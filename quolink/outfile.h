// Writing the output files: each first under a temporary name beside its
// final one, and renamed only when every file has been written whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

// (name, contents) of each output. Returns an empty text, or the message of
// the first file that could not be written; then no output is left behind.
std::string writeOutputs(const std::vector<std::pair<std::string, std::string>>& outputs);
