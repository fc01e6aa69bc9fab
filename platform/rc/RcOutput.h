// Writes compiled resources as a C++ source: the byte arrays and the module table.
#pragma once

#include "platform/rc/RcScript.h"

#include <ostream>

// `symbol` names the RcModule the source defines (tessalyResources for the program).
void writeResourceSource(std::ostream& out, const std::vector<RcResource>& resources,
                         const std::string& symbol);
// A make-style dependency file: the output depends on every input.
void writeDependencies(std::ostream& out, const std::string& target,
                       const std::vector<std::string>& inputs);
