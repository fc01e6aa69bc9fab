/*
 * Checks where settings end up and how values survive a round trip through the profile layer. The
 * fixture points the settings folder at a scratch directory and clears TESSALY, since an IniFile
 * works out its path from the environment when it is built. Tests therefore set the variable
 * first, construct second, and compare the raw file text where line ends matter.
 */
#include "foundation/IniFile.h"
#include "platform/base/Profile.h"

#include "TestFiles.h"

#include <cstdlib>

namespace {

class IniFiles : public ScratchDir {
protected:
    void SetUp() override {
        // The base goes first because the directory it prepares is used in the next statement.
        ScratchDir::SetUp();
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        ::unsetenv("TESSALY");
    }
    void TearDown() override {
        ::unsetenv("TESSALY");
        ::unsetenv("XDG_CONFIG_HOME");
        // The base goes last, after nothing in the environment names its directory any more.
        ScratchDir::TearDown();
    }
    std::string text(const std::string& path) const {
        // Binary mode keeps the \r\n pairs visible on every platform; a missing file reads as
        // empty.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(IniFiles, ThePathIsTheVariableFollowedDirectlyByTheName) {
    struct Case {
        const char* variable; // value of TESSALY, nullptr: not set
        const char* name;     // variable name handed to the constructor
        const char* path;
    } cases[] = {
        {"C:\\TESS\\", "TESSALY", "C:\\TESS\\QZS.INI"},
        {"C:\\TESS", "TESSALY", "C:\\TESSQZS.INI"},
        {"C:\\APPS\\", "TESSALY", "C:\\APPS\\QZS.INI"},
        {nullptr, "TESSALY", "QZS.INI"},
        {"C:\\TESS\\", "", "QZS.INI"},
        {"C:\\TESS\\", nullptr, "QZS.INI"},
    };
    for (const Case& c : cases) {
        if (c.variable)
            ::setenv("TESSALY", c.variable, 1);
        else
            ::unsetenv("TESSALY");
        // Name and value are simply joined: "C:\TESS" without a separator gives "C:\TESSQZS.INI".
        // An unset variable, or an empty or null variable name, leaves the bare file name.
        IniFile ini("QZS.INI", c.name);
        EXPECT_STREQ(ini.path.gets(), c.path) << (c.variable ? c.variable : "unset");
        EXPECT_STREQ(ini.fileName.gets(), "QZS.INI");
    }
    IniFile registryDefault;
    EXPECT_STREQ(registryDefault.path.gets(), "win.ini");
}

TEST_F(IniFiles, UnsetVariableMeansTheSettingsFolder) {
    IniFile ini("QZS.INI", "TESSALY");
    EXPECT_TRUE(ini.putString("Ostrelle Tessaly", "MapAuthor", VString("Ann")));
    // A bare name is placed in the settings folder by the profile layer, which also creates the
    // file.
    EXPECT_EQ(text(profile::settingsFolder() + "QZS.INI"),
              "[Ostrelle Tessaly]\r\nMapAuthor=Ann\r\n");
}

TEST_F(IniFiles, AVariableWithASeparatorNamesTheFolder) {
    ::setenv("TESSALY", (dir.string() + "/").c_str(), 1);
    IniFile ini("QZS.INI", "TESSALY");
    EXPECT_TRUE(ini.putInt("Ostrelle Tessaly", "HoursPerDay", 8));
    EXPECT_EQ(text(at("QZS.INI")), "[Ostrelle Tessaly]\r\nHoursPerDay=8\r\n");
}

TEST_F(IniFiles, ReadsAndWrites) {
    IniFile ini("QZS.INI", "TESSALY");
    // Ten characters over the 120 that getString returns. The file keeps all 130, as the last
    // check shows.
    const std::string longValue(130, 'v');
    ini.putString("s", "long", VString(longValue.c_str()));
    ini.putEmpty("s", "empty");
    ini.putInt("s", "minus", -5);
    ini.putInt("s", "big", 70000);

    VString out("stale");
    EXPECT_EQ(ini.getString("s", "long", out), 1);
    EXPECT_EQ(out.str(), longValue.substr(0, 120));
    EXPECT_EQ(out.size(), 120u);

    out.puts("stale");
    // An empty value and a missing key both give 0 and clear the target, so callers can't tell
    // them apart here.
    EXPECT_EQ(ini.getString("s", "empty", out), 0);
    EXPECT_TRUE(out.empty());
    out.puts("stale");
    EXPECT_EQ(ini.getString("s", "missing", out), 0);
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(ini.getString("s", "minus", out), 1);
    EXPECT_STREQ(out.gets(), "-5");
    // Results are unsigned 16-bit: -5 reads as 65531, and 70000 as 70000 - 65536 = 4464.
    EXPECT_EQ(ini.getInt("s", "minus"), uint16_t(-5));
    EXPECT_EQ(ini.getInt("s", "big"), uint16_t(70000 & 0xFFFF));
    EXPECT_EQ(ini.getInt("s", "missing"), 0);

    EXPECT_TRUE(ini.deleteKey("s", "minus"));
    EXPECT_EQ(ini.getString("s", "minus", out), 0);
    // Only the deleted line is gone, and "big" is still 70000: the cut happens on reading.
    EXPECT_EQ(text(profile::settingsFolder() + "QZS.INI"),
              "[s]\r\nlong=" + longValue + "\r\nempty=\r\nbig=70000\r\n");
}

TEST_F(IniFiles, AValueThatWouldAddLinesIsRefused) {
    IniFile ini("QZS.INI", "TESSALY");
    ini.putString("s", "MapPath", VString("C:\\MAPS"));
    std::string before = text(profile::settingsFolder() + "QZS.INI");
    // Written as given, the break would start a second setting. The value is refused whole and the
    // file stays byte for byte the same.
    EXPECT_FALSE(ini.putString("s", "MapPath", VString("C:\\X\r\nShowQuads=OFF")));
    EXPECT_EQ(text(profile::settingsFolder() + "QZS.INI"), before);
}

} // namespace
