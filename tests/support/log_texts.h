#pragma once

#include <string>
#include <vector>

// The texts of a log in the program folder C:\Prog, each line without its timestamp
// (everything after the first "| "), in the order written; empty when there is no log.
std::vector<std::string> LogTexts(const std::string& fileName);
