#include "platform/base/Profile.h"

#include "platform/base/Files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A larger file is not a settings file: it is neither read nor rewritten.
constexpr size_t MAX_PROFILE_BYTES = 16u * 1024 * 1024;

profile::WriteHook writeHook = nullptr;

struct Line {
    std::string text; // without its line end
    std::string end;  // "\r\n", "\n" or "" for a last line without one
};

struct Profile {
    std::vector<Line> lines;
    std::string newline{"\r\n"}; // for lines we add: the file's own style
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A name of the file against a caller's name. The file's names are read without their blanks,
// so the caller's are dropped too: a name that a write accepts is found by the next read.
bool sameText(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), trim(b).c_str()) == 0;
}

// The section's name when the line heads one.
std::optional<std::string> sectionOf(const Line& line) {
    std::string t = trim(line.text);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    size_t close = t.find(']');
    return trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

bool isComment(const std::string& trimmed) {
    return !trimmed.empty() && trimmed[0] == ';';
}

// The key of a "key=value" line; none for comments, headers and lines without '='.
std::optional<std::string> keyOf(const Line& line) {
    std::string t = trim(line.text);
    if (t.empty() || isComment(t) || t[0] == '[')
        return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return trim(t.substr(0, eq));
}

std::string valueOf(const Line& line) {
    size_t eq = line.text.find('=');
    std::string v = trim(line.text.substr(eq + 1));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

// False when the file exists but cannot be read (or is too large to be one).
bool load(const std::string& path, Profile& p, bool& existed) {
    struct stat st;
    existed = ::stat(path.c_str(), &st) == 0;
    if (!existed)
        return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(st.st_mode) || size_t(st.st_size) > MAX_PROFILE_BYTES)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() > MAX_PROFILE_BYTES)
        return false;
    size_t pos = 0;
    bool first = true;
    while (pos < data.size()) {
        size_t nl = data.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = data.substr(pos);
            pos = data.size();
        } else {
            line.text = data.substr(pos, nl - pos);
            line.end = "\n";
            pos = nl + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        if (first && !line.end.empty())
            p.newline = line.end == "\r" ? "\r\n" : line.end;
        first = false;
        p.lines.push_back(std::move(line));
    }
    return true;
}

// Writes beside the file and renames over it, so that a failed write loses nothing.
bool save(const std::string& path, const Profile& p) {
    std::string data;
    for (const Line& line : p.lines)
        data += line.text + line.end;
    std::string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

// Index of the section's header, or -1.
long findSection(const Profile& p, const char* section) {
    for (size_t i = 0; i < p.lines.size(); ++i) {
        auto name = sectionOf(p.lines[i]);
        if (name && sameText(*name, section))
            return long(i);
    }
    return -1;
}

// One past the section's last line.
size_t sectionEnd(const Profile& p, long header) {
    size_t i = size_t(header) + 1;
    while (i < p.lines.size() && !sectionOf(p.lines[i]))
        ++i;
    return i;
}

long findKey(const Profile& p, long header, const char* key) {
    size_t end = sectionEnd(p, header);
    for (size_t i = size_t(header) + 1; i < end; ++i) {
        auto k = keyOf(p.lines[i]);
        if (k && sameText(*k, key))
            return long(i);
    }
    return -1;
}

// Gives a line an end before another is added behind it. A bare CR ends a line only at the
// end of the file: it becomes CR LF, which keeps the bytes that were there.
void endLine(Line& line, const std::string& newline) {
    if (line.end.empty())
        line.end = newline;
    else if (line.end == "\r")
        line.end = "\r\n";
}

bool hasLineBreak(const char* s) {
    return s && std::strpbrk(s, "\r\n") != nullptr;
}

int16_t copyOut(const std::string& text, char* buffer, int16_t size) {
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int16_t(n);
}

// Names each followed by a terminator, and one more at the end; a list that does not fit
// is cut and closed with two terminators.
int16_t copyList(const std::vector<std::string>& names, char* buffer, int16_t size) {
    std::string all;
    for (const std::string& name : names)
        all += name + '\0';
    all += '\0';
    if (all.size() <= size_t(size)) {
        std::memcpy(buffer, all.data(), all.size());
        return int16_t(all.size() - 1);
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), size_t(size - 2));
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return int16_t(size - 2);
}

// What a read finds: the value, or nothing for a missing key.
std::optional<std::string> lookup(const char* section, const char* key, const char* fileName) {
    Profile p;
    bool existed;
    if (!section || !key || !load(profile::filePath(fileName), p, existed))
        return std::nullopt;
    long header = findSection(p, section);
    if (header < 0)
        return std::nullopt;
    long at = findKey(p, header, key);
    if (at < 0)
        return std::nullopt;
    return valueOf(p.lines[size_t(at)]);
}

bool makeFolder(const std::string& dir) {
    // Each level in turn; an existing level is fine.
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos < dir.size() && dir[pos] != '/')
            continue;
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::string profile::settingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    if (base.back() != '/')
        base += '/';
    return base + "tessaly/";
}

std::string profile::filePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (name.find_first_of("\\/:") == std::string::npos)
        return dosFile::nativePath((settingsFolder() + name).c_str());
    return dosFile::nativePath(name.c_str());
}

void profile::setWriteHook(WriteHook hook) {
    writeHook = hook;
}

int16_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, int16_t size, const char* fileName) {
    if (!buffer || size <= 0)
        return 0;
    if (!section || !key) {
        Profile p;
        bool existed;
        std::vector<std::string> names;
        if (load(profile::filePath(fileName), p, existed)) {
            long header = section ? findSection(p, section) : -1;
            if (!section) {
                for (const Line& line : p.lines)
                    if (auto name = sectionOf(line))
                        names.push_back(*name);
            } else if (header >= 0) {
                size_t end = sectionEnd(p, header);
                for (size_t i = size_t(header) + 1; i < end; ++i)
                    if (auto k = keyOf(p.lines[i]))
                        names.push_back(*k);
            }
        }
        return copyList(names, buffer, size);
    }
    auto value = lookup(section, key, fileName);
    return copyOut(value ? *value : std::string(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int16_t defaultValue,
                          const char* fileName) {
    auto value = lookup(section, key, fileName);
    if (!value || value->empty())
        return UINT(defaultValue);
    const char* s = value->c_str();
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    int base = 10;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(s[2]))) {
        base = 16;
        s += 2;
    }
    uint32_t n = 0;
    for (; *s; ++s) {
        int c = static_cast<unsigned char>(*s);
        int digit = std::isdigit(c)                  ? c - '0'
                    : base == 16 && std::isxdigit(c) ? std::tolower(c) - 'a' + 10
                                                     : -1;
        if (digit < 0)
            break;
        n = n * uint32_t(base) + uint32_t(digit); // only the low 16 bits matter
    }
    return UINT(negative ? 0u - n : n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
    if (!section || hasLineBreak(section) || std::strchr(section, ']'))
        return FALSE;
    if (key && (hasLineBreak(key) || std::strchr(key, '=') || trim(key).empty() ||
                trim(key)[0] == '[' || trim(key)[0] == ';'))
        return FALSE;
    if (hasLineBreak(value))
        return FALSE;
    std::string path = profile::filePath(fileName);
    Profile p;
    bool existed;
    if (!load(path, p, existed))
        return FALSE;

    long header = findSection(p, section);
    if (!key || !value) {
        if (header < 0)
            return TRUE; // nothing to delete
        if (!key) {
            p.lines.erase(p.lines.begin() + header, p.lines.begin() + long(sectionEnd(p, header)));
        } else {
            long at = findKey(p, header, key);
            if (at < 0)
                return TRUE;
            p.lines.erase(p.lines.begin() + at);
        }
    } else if (header < 0) {
        if (!p.lines.empty())
            endLine(p.lines.back(), p.newline);
        if (!p.lines.empty() && !trim(p.lines.back().text).empty())
            p.lines.push_back({"", p.newline});
        p.lines.push_back({"[" + std::string(section) + "]", p.newline});
        p.lines.push_back({std::string(key) + "=" + value, p.newline});
    } else if (long at = findKey(p, header, key); at >= 0) {
        Line& line = p.lines[size_t(at)];
        // The key keeps the spelling and indentation it has in the file.
        line.text = line.text.substr(0, line.text.find('=') + 1) + value;
    } else {
        // After the section's last line that is not blank.
        size_t end = sectionEnd(p, header);
        size_t insert = end;
        while (insert > size_t(header) + 1 && trim(p.lines[insert - 1].text).empty())
            --insert;
        if (insert > 0)
            endLine(p.lines[insert - 1], p.newline);
        p.lines.insert(p.lines.begin() + long(insert), {std::string(key) + "=" + value, p.newline});
    }

    if (!existed && path.rfind(profile::settingsFolder(), 0) == 0 &&
        !makeFolder(profile::settingsFolder().substr(0, profile::settingsFolder().size() - 1)))
        return FALSE;
    if (!save(path, p))
        return FALSE;
    if (writeHook)
        writeHook(fileName, section);
    return TRUE;
}

int16_t GetProfileString(const char* section, const char* key, const char* defaultValue,
                         char* buffer, int16_t size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

UINT GetProfileInt(const char* section, const char* key, int16_t defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
