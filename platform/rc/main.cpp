// tessaly_rc: the resource compiler. It reads a resource script (UTF-8; texts become
// Windows-1252) and writes a C++ source holding the compiled resources as an RcModule
// (platform/base/ResourceTable.h), which FindResource, LoadResource and LoadString serve.
//
//   tessaly_rc SCRIPT.rc OUTPUT.cpp [--symbol NAME] [--depfile FILE.d]
//
// Script syntax is the usual resource-script subset: // and /* */ comments, #define NAME
// value, #undef, #include "file" (its #defines count), #pragma (ignored), BEGIN/END or
// { }, numbers in decimal or 0x hex, and expressions of numbers and #define names with
// + - * | & ~ NOT and ( ). Texts take "" for a quote and the escapes \n \r \t \a \\ \"
// \xHH \ooo (the escapes give bytes as they are; other characters are converted).
//
// Adding a resource kind (BITMAP, MENU, DIALOG, ...):
//  1. Write a class deriving from RcKind (RcKind.h) in its own file pair, e.g.
//     MenuKind.{h,cpp}: keyword() is the script keyword, named() is true for the
//     "name KEYWORD ..." form (all kinds but STRINGTABLE). statement() is called with the
//     name after the keyword has been read: read the rest with the RcScript services
//     (lexer(), number16(), text(), expect("BEGIN", '{'), accept(), skipOptions(),
//     readFile() for a file the statement names, error() for a message with the line), and
//     hand each compiled resource to add() with its type number (RT_MENU is 4, RT_DIALOG
//     5, RT_BITMAP 2 ...) and its name. Write the Win16 binary layout the program reads,
//     field by field, little-endian. finish() runs after the whole script, for kinds that
//     gather statements into shared resources as STRINGTABLE does.
//  2. Add one line to allResourceKinds() in RcKinds.cpp and the file pair to SOURCES in
//     platform/rc/CMakeLists.txt.
//  3. Test it in tests/platform/ through RcScript::compileText, as rc_compiler_test.cpp does.
#include "platform/rc/RcOutput.h"
#include "platform/rc/RcScript.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

int usage() {
    std::cerr << "usage: tessaly_rc SCRIPT.rc OUTPUT.cpp [--symbol NAME] [--depfile FILE]\n";
    return 2;
}

// Leaves an unchanged output untouched, so that nothing rebuilds for nothing.
bool writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string old((std::istreambuf_iterator<char>(in)), {});
        if (old == text)
            return true;
    }
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string script, output, depfile, symbol = "tessalyResources";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--symbol" || arg == "--depfile") && i + 1 < argc)
            (arg == "--symbol" ? symbol : depfile) = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (script.empty())
            script = arg;
        else if (output.empty())
            output = arg;
        else
            return usage();
    }
    if (script.empty() || output.empty())
        return usage();

    RcScript rc;
    if (!rc.compileFile(script)) {
        for (const auto& message : rc.errors())
            std::cerr << message << "\n";
        return 1;
    }
    std::ostringstream source;
    writeResourceSource(source, rc.resources(), symbol);
    if (!writeIfChanged(output, source.str())) {
        std::cerr << output << ": cannot be written\n";
        return 1;
    }
    if (!depfile.empty()) {
        std::ostringstream deps;
        writeDependencies(deps, output, rc.inputs());
        if (!writeIfChanged(depfile, deps.str())) {
            std::cerr << depfile << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
