/*
 * Builds the menu text for one recent file from its number and the parts of its path. A directory
 * with three or more components keeps its first and last ones around "..."; shorter or unusual
 * ones stay whole.
 */
#include "frame/RecentFileLabel.h"

#include "platform/base/VPathString.h"

namespace {

// Room for a DOS name of eight characters, a dot and an extension of three.
constexpr size_t COMPONENT_ROOM = 12;

// The component with its trailing separator, cut to its room.
std::string component(const std::string& text, char separator) {
    std::string s = text.substr(0, COMPONENT_ROOM);
    return s + separator;
}

std::string shortenedDirectory(const std::string& directory) {
    if (directory.size() < 2)
        return directory;
    const char separator = directory.front();
    if ((separator != '\\' && separator != '/') || directory.back() != separator)
        return directory;
    size_t separators = 0;
    for (size_t i = 1; i < directory.size(); ++i)
        if (directory[i] == separator)
            ++separators;
    // "\maps\work\sub\" has three separators after the first and becomes "\maps\...\sub\";
    // "\maps\sub\" has two and is returned unchanged.
    if (separators < 3)
        return directory;
    const size_t firstEnd = directory.find(separator, 1);
    // The search starts before the closing separator, or it would find that one and give an empty
    // last component.
    const size_t lastStart = directory.rfind(separator, directory.size() - 2) + 1;
    std::string out(1, separator);
    out += component(directory.substr(1, firstEnd - 1), separator);
    out += "...";
    out += separator;
    out += component(directory.substr(lastStart, directory.size() - 1 - lastStart), separator);
    return out;
}

} // namespace

std::string recentFileLabel(int number, const char* path) {
    const VPathString p(path);
    // The digit must stay right after the "&", because KelvoView::openRecentFile reads it there.
    std::string label = "&" + std::to_string(number) + ". ";
    label += p.drive();
    label += shortenedDirectory(p.directory());
    label += p.name();
    if (p.hasExtension())
        label += "." + p.extension();
    return label;
}
