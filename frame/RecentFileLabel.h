// The label of a recent-file item of the File menu: "&1. c:\maps\...\sub\file.qza".
#pragma once

#include <string>

// The number (1 to 4) and the path, its directory shortened to its first and last
// components when it has more than two.
std::string recentFileLabel(int number, const char* path);
