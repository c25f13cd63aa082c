// What the Windows build carries for Windows itself, read back out of the .exe with icoutils'
// wrestool: the icon, in each size and made from the project's own pictures; the version
// information of the file's properties, with the project's name, version and copyright; and
// the manifest. Then, under Wine at several display scales, that the window shows that icon,
// in the sizes of the scale, and keeps its 700 x 500 pixels.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xatom.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/process.h"
#include "support/program.h"
#include "support/properties.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

// The sizes that the .exe's icon holds, each the project's own picture of that size; the
// largest one is kept as PNG, the others as bitmaps.
const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};
const int kPngIconSize = 256;
// The icon's name, which freeglut for Windows loads for its window class.
const char kIconName[] = "GLUT_ICON";

const char kProductName[] = "Ilumina\xC3\xA7\xC3\xA3o";  // "Iluminação" in UTF-8

// The Windows versions that the program declares itself made for: Vista, 7, 8, 8.1, 10 and 11.
const std::set<std::string> kSupportedOs = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};

// Windows' resource types, by number.
const char kGroupIcon[] = "14", kVersion[] = "16", kManifest[] = "24";

// A temporary folder, removed with the object.
struct Folder {
    std::string path = TemporaryDirectory();
    ~Folder() { std::filesystem::remove_all(path); }
};

// What the command prints, run with the NAME=value entries given over this process's
// environment; throws with its error output if it fails.
std::string Output(const std::vector<std::string> &words,
                   const std::vector<std::string> &environment = {}) {
    const Finished run = RunCommand(words, environment);
    if (run.status != 0) throw std::runtime_error(words[0] + " failed: " + run.err);
    return run.out;
}

// A resource of the .exe, as wrestool gives it: raw, or for an icon group the whole .ico.
std::string Resource(const char *type, const std::string &name, bool raw = true) {
    std::vector<std::string> words = {"wrestool", "--extract", std::string("--type=") + type,
                                      "--name=" + name};
    if (raw) words.push_back("--raw");
    words.push_back(WindowsExecutable());
    std::string bytes = Output(words);
    if (bytes.empty()) throw std::runtime_error("the .exe has no resource " + name);
    return bytes;
}

uint32_t Little(const std::string &bytes, size_t offset, int size) {
    if (offset + size > bytes.size()) throw std::runtime_error("resource cut short");
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// An image of an icon: its pixels as 0xAARRGGBB, row by row from the top, for a bitmap; its
// bytes for a PNG.
struct IconImage {
    int width = 0, height = 0, bits = 0;
    bool png = false;
    std::vector<uint32_t> pixels;
    std::string png_bytes;
};

// The images of an .ico file, in its order.
std::vector<IconImage> ReadIco(const std::string &ico) {
    if (Little(ico, 0, 2) != 0 || Little(ico, 2, 2) != 1) throw std::runtime_error("no .ico");
    std::vector<IconImage> images;
    for (uint32_t i = 0; i < Little(ico, 4, 2); ++i) {
        const size_t entry = 6 + 16 * i;
        IconImage image;
        // A size of 0 stands for 256.
        image.width = ico.at(entry) ? static_cast<unsigned char>(ico[entry]) : 256;
        image.height = ico.at(entry + 1) ? static_cast<unsigned char>(ico[entry + 1]) : 256;
        image.bits = static_cast<int>(Little(ico, entry + 6, 2));
        const std::string data = ico.substr(Little(ico, entry + 12, 4), Little(ico, entry + 8, 4));
        image.png = data.compare(0, 4, "\x89PNG") == 0;
        if (image.png) {
            image.png_bytes = data;
        } else if (Little(data, 0, 4) == 40 && image.bits == 32) {
            // A 32-bit bitmap, its rows from the bottom up, as BGRA: 0xAARRGGBB read little
            // end first. Its header counts the transparency mask's rows in the height too.
            const int width = static_cast<int>(Little(data, 4, 4));
            if (width != image.width || Little(data, 8, 4) != 2u * image.height) {
                throw std::runtime_error("an icon bitmap's size differs from its entry's");
            }
            for (int y = image.height - 1; y >= 0; --y) {
                for (int x = 0; x < width; ++x) {
                    image.pixels.push_back(Little(data, 40 + 4 * (y * width + x), 4));
                }
            }
        }
        images.push_back(image);
    }
    return images;
}

std::string ProjectPicture(int size) {
    const std::string side = std::to_string(size);
    return SOURCE_DIRECTORY "/data/icons/hicolor/" + side + "x" + side + "/apps/iluminacao.png";
}

// The project's picture of that size as a bitmap, as icotool makes an icon of it.
std::vector<uint32_t> ProjectPixels(int size) {
    const Folder folder;
    const std::string ico = folder.path + "/picture.ico";
    Output({"icotool", "--create", "--output=" + ico, ProjectPicture(size)});
    return ReadIco(ReadFile(ico)).at(0).pixels;
}

// Windows' version information: a tree of blocks, each with a key and a value, its text in
// UTF-16.
struct VersionBlock {
    std::string key;
    std::string value;  // as stored: text still in UTF-16
    std::vector<VersionBlock> children;
    const VersionBlock &operator[](const std::string &child) const {
        for (const VersionBlock &c : children) {
            if (c.key == child) return c;
        }
        throw std::runtime_error("no block " + child + " in " + key);
    }
};

std::string Utf8(const std::string &utf16) {
    std::string text;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
        uint32_t c = Little(utf16, i, 2);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < utf16.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (Little(utf16, i + 2, 2) - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            text += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            text +=
                {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return text;
}

size_t Aligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

// One block at the offset: its length, its value's length (in characters for a text, type 1,
// else in bytes), its type, its key, and its children, each on a 32-bit boundary.
VersionBlock ReadVersionBlock(const std::string &bytes, size_t offset) {
    const size_t end = offset + Little(bytes, offset, 2);
    const size_t value_length = Little(bytes, offset + 2, 2);
    const bool text = Little(bytes, offset + 4, 2) == 1;
    VersionBlock block;
    size_t at = offset + 6;
    while (Little(bytes, at, 2) != 0) at += 2;
    block.key = Utf8(bytes.substr(offset + 6, at - offset - 6));
    at = Aligned(at + 2);
    const size_t value_size = std::min(text ? 2 * value_length : value_length, end - at);
    block.value = bytes.substr(at, value_size);
    for (at = Aligned(at + value_size); at < end; at = Aligned(at + Little(bytes, at, 2))) {
        block.children.push_back(ReadVersionBlock(bytes, at));
    }
    return block;
}

// The four parts of a version ("1.0": 1, 0, 0, 0).
std::vector<uint32_t> VersionParts(const std::string &version) {
    std::vector<uint32_t> parts;
    std::istringstream words(version);
    for (std::string part; std::getline(words, part, '.');) parts.push_back(std::stoul(part));
    parts.resize(4, 0);
    return parts;
}

// The copyright line of the project's licence.
std::string LicensesCopyright() {
    std::istringstream lines(ReadFile(SOURCE_DIRECTORY "/LICENSE"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Copyright ", 0) == 0) return line;
    }
    throw std::runtime_error("LICENSE has no copyright line");
}

// The XPath step to the element of that name in that XML namespace.
std::string Step(const std::string &name, const std::string &space) {
    return "/*[local-name()='" + name + "' and namespace-uri()='" + space + "']";
}

const std::string kAssembly = Step("assembly", "urn:schemas-microsoft-com:asm.v1");
const std::string kWindowsSettings = kAssembly +
                                     Step("application", "urn:schemas-microsoft-com:asm.v3") +
                                     Step("windowsSettings", "urn:schemas-microsoft-com:asm.v3");

// The images of an X window's _NET_WM_ICON: for each, its width, its height, its pixels.
std::vector<IconImage> WindowIcon(Display *display, Window window) {
    const std::vector<long> values = LongsOf(display, window, "_NET_WM_ICON", XA_CARDINAL);
    std::vector<IconImage> images;
    for (size_t at = 0; at + 2 <= values.size();) {
        IconImage image;
        image.width = static_cast<int>(values[at]);
        image.height = static_cast<int>(values[at + 1]);
        at += 2;
        const size_t size = static_cast<size_t>(image.width) * image.height;
        if (at + size > values.size()) break;
        for (size_t i = 0; i < size; ++i) {
            image.pixels.push_back(static_cast<uint32_t>(values[at + i]));
        }
        at += size;
        images.push_back(image);
    }
    return images;
}

TEST(Resources, TheIconHoldsTheProjectsPictureInEachSize) {
    // One icon group, the one that freeglut loads: Explorer shows the first, this one too.
    std::vector<std::string> groups;
    std::istringstream listing(Output({"wrestool", "--list", WindowsExecutable()}));
    const std::regex group("--type=14 --name='([^']*)'");
    for (std::string line; std::getline(listing, line);) {
        std::smatch m;
        if (std::regex_search(line, m, group)) groups.push_back(m[1]);
    }
    EXPECT_EQ(groups, std::vector<std::string>{kIconName});

    const std::vector<IconImage> images = ReadIco(Resource(kGroupIcon, kIconName, false));
    std::vector<int> sizes;
    for (const IconImage &image : images) {
        SCOPED_TRACE(std::to_string(image.width) + " x " + std::to_string(image.height));
        sizes.push_back(image.width);
        EXPECT_EQ(image.height, image.width);
        EXPECT_EQ(image.bits, 32) << "colours and transparency";
        if (image.width == kPngIconSize) {
            ASSERT_TRUE(image.png);
            EXPECT_TRUE(image.png_bytes == ReadFile(ProjectPicture(kPngIconSize)))
                << "the project's own PNG, as it is";
        } else {
            ASSERT_FALSE(image.png) << "a bitmap, which every Windows reads";
            ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.width)
                << "a 32-bit bitmap";
            EXPECT_TRUE(image.pixels == ProjectPixels(image.width)) << "the project's picture";
        }
    }
    EXPECT_EQ(sizes, kIconSizes);
}

TEST(Resources, TheVersionInformationNamesTheProgramItsVersionAndCopyright) {
    const VersionBlock root = ReadVersionBlock(Resource(kVersion, "1"), 0);
    ASSERT_EQ(root.key, "VS_VERSION_INFO");

    // The numbers, which Windows compares: the file's and the product's, the project's.
    const std::string &fixed = root.value;
    ASSERT_EQ(Little(fixed, 0, 4), 0xFEEF04BDu) << "VS_FIXEDFILEINFO's signature";
    const std::vector<uint32_t> parts = VersionParts(PROJECT_VERSION);
    const uint32_t high = parts[0] << 16 | parts[1], low = parts[2] << 16 | parts[3];
    EXPECT_EQ(Little(fixed, 8, 4), high) << "the file's version";
    EXPECT_EQ(Little(fixed, 12, 4), low) << "the file's version";
    EXPECT_EQ(Little(fixed, 16, 4), high) << "the product's version";
    EXPECT_EQ(Little(fixed, 20, 4), low) << "the product's version";
    EXPECT_EQ(Little(fixed, 32, 4), 0x40004u) << "for Windows NT's 32- and 64-bit API";
    EXPECT_EQ(Little(fixed, 36, 4), 1u) << "an application";

    // The texts that the file's properties show, in U.S. English and UTF-16, which the
    // translation table names.
    const VersionBlock &strings = root["StringFileInfo"]["040904B0"];
    const std::string &translation = root["VarFileInfo"]["Translation"].value;
    EXPECT_EQ(Little(translation, 0, 2), 0x0409u) << "U.S. English";
    EXPECT_EQ(Little(translation, 2, 2), 1200u) << "UTF-16";
    const std::map<std::string, std::string> expected = {
        {"ProductName", kProductName},
        {"FileVersion", PROJECT_VERSION},
        {"ProductVersion", PROJECT_VERSION},
        {"LegalCopyright", LicensesCopyright()},
        {"OriginalFilename", std::filesystem::path(WindowsExecutable()).filename().string()},
    };
    for (const auto &[key, text] : expected) EXPECT_EQ(Utf8(strings[key].value), text) << key;
    EXPECT_EQ(Utf8(strings["FileDescription"].value).rfind(kProductName, 0), 0u)
        << "Task Manager names the program by its description";
}

TEST(Resources, TheManifestDeclaresTheWindowsVersionsTheUsersRightsAndTheScale) {
    const Folder folder;
    const std::string manifest = folder.path + "/manifest.xml";
    {
        std::ofstream out(manifest, std::ios::binary);
        out << Resource(kManifest, "1");
    }
    // Windows will not start a program whose manifest is not well-formed XML.
    ASSERT_NO_THROW(Output({"xmllint", "--noout", manifest}));
    auto text = [&](const std::string &path) {
        std::string value = Output({"xmllint", "--xpath", "string(" + path + ")", manifest});
        if (!value.empty() && value.back() == '\n') value.pop_back();  // xmllint's line end
        return value;
    };

    std::set<std::string> supported;
    const std::string os = kAssembly +
                           Step("compatibility", "urn:schemas-microsoft-com:compatibility.v1") +
                           Step("application", "urn:schemas-microsoft-com:compatibility.v1") +
                           Step("supportedOS", "urn:schemas-microsoft-com:compatibility.v1");
    const int count = std::stoi(text("count(" + os + ")"));
    for (int i = 1; i <= count; ++i) {
        supported.insert(text("(" + os + ")[" + std::to_string(i) + "]/@Id"));
    }
    EXPECT_EQ(supported, kSupportedOs);

    const std::string v3 = "urn:schemas-microsoft-com:asm.v3";
    const std::string level = kAssembly + Step("trustInfo", v3) + Step("security", v3) +
                              Step("requestedPrivileges", v3) + Step("requestedExecutionLevel", v3);
    EXPECT_EQ(text(level + "/@level"), "asInvoker") << "no elevation";
    EXPECT_EQ(text(level + "/@uiAccess"), "false");

    // Aware of the display's scale, per monitor where Windows can, in the settings' own
    // namespaces: elsewhere Windows ignores them.
    EXPECT_EQ(text(kWindowsSettings +
                   Step("dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings")),
              "true/pm");
    EXPECT_EQ(text(kWindowsSettings +
                   Step("dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings")),
              "PerMonitorV2, PerMonitor");

    const std::vector<uint32_t> parts = VersionParts(PROJECT_VERSION);
    std::ostringstream version;
    version << parts[0] << '.' << parts[1] << '.' << parts[2] << '.' << parts[3];
    EXPECT_EQ(text(kAssembly + Step("assemblyIdentity", "urn:schemas-microsoft-com:asm.v1") +
                   "/@version"),
              version.str());
}

// A display scale, in Windows' dots per inch (96 is 100 %), and the icon sizes that Windows
// then takes for a window: the large icon (task bar, Alt+Tab) and the small one (title bar).
struct ScaleCase {
    std::string name;
    int dpi;
    int large, small;
};

void PrintTo(const ScaleCase &c, std::ostream *os) { *os << c.name; }

class AtDisplayScale : public XServerTest, public ::testing::WithParamInterface<ScaleCase> {};

// A Wine prefix of the test's own, at the display scale given, and its Wine server ended with
// it.
struct ScaledPrefix {
    const Folder folder;
    const std::string path = folder.path + "/wine";
    explicit ScaledPrefix(int dpi) {
        MakeWinePrefix(path);
        if (dpi == 96) return;  // Wine's own setting
        const std::vector<std::string> wine = {"WINEPREFIX=" + path, "WINEDEBUG=-all",
                                               "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY="};
        // Without address randomisation, as the tests start Wine (support/windows_build.cpp).
        Output({"setarch", "-R", "wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v",
                "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"},
               wine);
        Output({"wineserver", "-w"}, wine);  // the registry written
    }
    ~ScaledPrefix() { EndWine(path); }
};

// Wine sets _NET_WM_ICON from the Windows window's icons, which the window class gives: the
// .exe's own, in the sizes of the scale (Windows takes the same ones), or else Windows'
// generic program icon. The window keeps its pixels at every scale: Debian 12's Wine 8 does so
// even for a program that does not declare itself aware of the scale, which Windows would
// stretch instead.
TEST_P(AtDisplayScale, TheWindowShowsTheProgramsIconAndKeepsItsSize) {
    const ScaledPrefix prefix(GetParam().dpi);
    Program program(WindowsCommand(WindowsExecutable(), {}, {}, prefix.path));
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    const Geometry geometry = WindowGeometry(display_, window);
    EXPECT_EQ(geometry.width, 700) << ToString(geometry);
    EXPECT_EQ(geometry.height, 500) << ToString(geometry);

    std::vector<IconImage> icon;
    WaitUntil([&] { return (icon = WindowIcon(display_, window)).size() == 2; });
    ASSERT_EQ(icon.size(), 2u) << "a large and a small icon";
    const int expected[] = {GetParam().large, GetParam().small};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(icon[i].width, expected[i]);
        EXPECT_EQ(icon[i].height, expected[i]);
        EXPECT_TRUE(icon[i].pixels == ProjectPixels(expected[i]))
            << "the project's picture of " << expected[i] << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(, AtDisplayScale,
                         ::testing::Values(ScaleCase{"At100Percent", 96, 32, 16},
                                           ScaleCase{"At150Percent", 144, 48, 24},
                                           ScaleCase{"At200Percent", 192, 64, 32}));

}  // namespace
