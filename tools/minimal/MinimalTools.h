#pragma once
#include <string>
#include <vector>

// Each takes its arguments (without the program name) and returns the exit
// status the real tool would give.
int minimalIconutil(const std::vector<std::string>& args);
int minimalXattr(const std::vector<std::string>& args);
int minimalCodesign(const std::vector<std::string>& args);
int minimalSecurity(const std::vector<std::string>& args);
