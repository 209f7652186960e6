// What Kolvane.exe takes in as it starts: only system libraries, from the system folder, never a DLL
// that lies beside it; and tables, of which one too large for memory fails alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../resource.h"
#include "driver.h"
#include "test_main.h"
#include "test_support/example_day.h"
#include "test_support/temp_folder.h"

namespace {

using e2e::ChildProcess;
using e2e::Installation;
using e2e::MessageBoxInfo;

std::string g_plantedLibrary;

using example_day::kAptitude;
using example_day::kBreak;
using example_day::kTimeline;
constexpr char kMainTitle[] = "Kolvane ver1.0";
// A name of its own, so that what Wine is told for this copy touches no other.
constexpr char kPlantedExe[] = "planted_beside.exe";

// Libraries that every supported Windows takes from its own folder whatever lies beside a program (its
// known DLLs), in lower case.
const std::set<std::string> kKnownSystemLibraries = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll",   "imm32.dll",   "kernel32.dll", "msvcrt.dll",
    "ole32.dll",    "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
};

// The parts of a 64-bit PE image that say what it loads and how it is protected.
struct PeImage {
    uint16_t dllCharacteristics = 0;
    std::vector<std::string> imports;
};

class PeReader {
  public:
    explicit PeReader(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    std::optional<PeImage> Read() const {
        const uint32_t pe = U32(0x3C);
        if (!Has(pe, 24) || std::memcmp(&m_bytes[pe], "PE\0\0", 4) != 0)
            return std::nullopt;
        const uint16_t sections = U16(pe + 6);
        const uint16_t optionalSize = U16(pe + 20);
        const uint32_t optional = pe + 24;
        constexpr uint16_t kPe32Plus = 0x20B;
        if (!Has(optional, 128) || U16(optional) != kPe32Plus)
            return std::nullopt;
        m_sectionTable = optional + optionalSize;
        m_sections = sections;
        PeImage image;
        image.dllCharacteristics = U16(optional + 70);
        // Data directory 1 is the import table: 20-byte descriptors up to one of zeros.
        const std::optional<uint32_t> imports = Offset(U32(optional + 120));
        if (!imports)
            return std::nullopt;
        for (uint32_t descriptor = *imports; Has(descriptor, 20); descriptor += 20) {
            const uint32_t nameRva = U32(descriptor + 12);
            if (nameRva == 0)
                return image;
            const std::optional<uint32_t> name = Offset(nameRva);
            if (!name)
                return std::nullopt;
            std::string text;
            for (uint32_t i = *name; i < m_bytes.size() && m_bytes[i] != 0; ++i)
                text +=
                    static_cast<char>(m_bytes[i] >= 'A' && m_bytes[i] <= 'Z' ? m_bytes[i] + ('a' - 'A') : m_bytes[i]);
            image.imports.push_back(text);
        }
        return std::nullopt;
    }

  private:
    bool Has(uint64_t offset, uint64_t length) const { return offset + length <= m_bytes.size(); }
    uint16_t U16(uint32_t offset) const {
        return Has(offset, 2) ? static_cast<uint16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8) : 0;
    }
    uint32_t U32(uint32_t offset) const {
        return Has(offset, 4) ? static_cast<uint32_t>(U16(offset) | static_cast<uint32_t>(U16(offset + 2)) << 16) : 0;
    }

    // The file offset of a relative virtual address, through the section that holds it.
    std::optional<uint32_t> Offset(uint32_t rva) const {
        for (uint32_t i = 0; i < m_sections; ++i) {
            const uint32_t header = m_sectionTable + i * 40;
            const uint32_t virtualSize = U32(header + 8), address = U32(header + 12);
            const uint32_t rawSize = U32(header + 16), raw = U32(header + 20);
            const uint32_t size = virtualSize > rawSize ? virtualSize : rawSize;
            if (rva >= address && rva - address < size && rva - address < rawSize)
                return raw + (rva - address);
        }
        return std::nullopt;
    }

    std::vector<unsigned char> m_bytes;
    mutable uint32_t m_sectionTable = 0;
    mutable uint32_t m_sections = 0;
};

std::optional<PeImage> ReadProgramImage() {
    const std::string bytes = ReadBytes(e2e::g_programPath);
    return PeReader({bytes.begin(), bytes.end()}).Read();
}

// Wine prefers its own build of a system library even when a DLL of that name lies beside a program;
// for these names and this program it is told to take the one it finds first, as Windows does. Windows
// itself reads nothing under this key.
class PreferLibrariesFound {
  public:
    PreferLibrariesFound(const std::string& exeName, const std::vector<std::string>& libraries)
        : m_key("Software\\Wine\\AppDefaults\\" + exeName) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\DllOverrides").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        const UniqueRegKey overrides(key);
        for (const std::string& library : libraries)
            RegSetValueExA(overrides.get(), library.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("native,builtin"),
                           sizeof("native,builtin"));
    }
    PreferLibrariesFound(const PreferLibrariesFound&) = delete;
    PreferLibrariesFound& operator=(const PreferLibrariesFound&) = delete;
    ~PreferLibrariesFound() { RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }

  private:
    std::string m_key;
};

HWND WaitForSaveDialog(DWORD processId) {
    HWND found = nullptr;
    // Wine's own item dialog calls itself 保存; every other save dialog 名前を付けて保存.
    e2e::WaitUntil([&] {
        for (const char* title : {"名前を付けて保存", "保存"})
            if ((found = e2e::FindProcessWindow(processId, title, "#32770")) != nullptr)
                return true;
        return false;
    });
    return found;
}

TEST(StartUp, ImportsOnlyLibrariesTheSystemTakesFromItsOwnFolder) {
    const std::optional<PeImage> image = ReadProgramImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->imports.empty());
    for (const std::string& library : image->imports)
        EXPECT_TRUE(kKnownSystemLibraries.count(library)) << library << " is looked up beside the program first";
}

TEST(StartUp, KeepsAddressRandomisationAndDataExecutionPrevention) {
    const std::optional<PeImage> image = ReadProgramImage();
    ASSERT_TRUE(image);
    constexpr uint16_t kHighEntropyVa = 0x0020, kDynamicBase = 0x0040, kNxCompat = 0x0100;
    for (const uint16_t flag : {kHighEntropyVa, kDynamicBase, kNxCompat})
        EXPECT_EQ(image->dllCharacteristics & flag, flag) << std::hex << flag;
}

// Planted under the names of the common controls and the file dialogs, which the program and the save
// dialog use; neither copy may run, at start-up or while the export's dialog is open.
TEST(StartUp, ADllBesideTheProgramIsNeverLoaded) {
    Installation installation;
    ASSERT_TRUE(installation.Install(e2e::g_programPath, kPlantedExe,
                                     {{"tekisei.csv", kAptitude}, {"timeline.csv", kTimeline}, {"break.csv", kBreak}}));
    const char* const planted[] = {"comctl32.dll", "comdlg32.dll"};
    for (const char* name : planted)
        ASSERT_TRUE(installation.CopyIn(g_plantedLibrary, name));
    const PreferLibrariesFound prefer(kPlantedExe, {"comctl32", "comdlg32"});
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));
    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));
    const auto expectNoneLoaded = [&](const char* when) {
        for (const char* name : planted)
            EXPECT_FALSE(installation.Exists(std::string(name) + ".loaded")) << name << " was loaded " << when;
    };
    expectNoneLoaded("at start-up");

    const HWND editor = e2e::WaitForProcessWindow(process.Id(), "技能表");
    ASSERT_NE(editor, nullptr);
    e2e::PressButton(editor, IDC_EXPORT_CSV);
    const HWND saveDialog = WaitForSaveDialog(process.Id());
    ASSERT_NE(saveDialog, nullptr) << "no save dialog";
    e2e::PressButton(saveDialog, IDCANCEL);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(saveDialog); }));

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
    expectNoneLoaded("by the save dialog");
}

// 70,001 columns by 70,000 rows from 140 KB: more cells than any memory holds.
TEST(StartUp, ATableTooLargeForMemoryFailsAloneAndOutputStillAnswers) {
    Installation installation;
    const std::string tooLarge = std::string(70000, ',') + "\r\n" + std::string(70000, '\n');
    ASSERT_TRUE(installation.Install(e2e::g_programPath, "Kolvane.exe",
                                     {{"tekisei.csv", tooLarge}, {"timeline.csv", kTimeline}, {"break.csv", kBreak}}));
    ChildProcess process;
    ASSERT_TRUE(process.Start(installation.exePath, installation.folder.Folder()));

    const HWND mainWindow = e2e::WaitForProcessWindow(process.Id(), kMainTitle);
    ASSERT_NE(mainWindow, nullptr);
    for (const char* text : {"メモリが不足しました。", "tekisei.csvの読み込みに失敗しました。"}) {
        MessageBoxInfo box;
        ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), box)) << text;
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, "Kolvane");
        EXPECT_EQ(box.owner, mainWindow);
        ASSERT_TRUE(e2e::DismissMessageBox(box));
    }
    ASSERT_TRUE(e2e::WaitForVisible(mainWindow));
    for (const char* title : {"技能表", "作業タイムライン", "休憩時間及び予約時間"})
        EXPECT_NE(e2e::FindProcessWindow(process.Id(), title), nullptr) << title;

    e2e::PressButton(mainWindow, IDOK);
    MessageBoxInfo check;
    ASSERT_TRUE(e2e::WaitForMessageBox(process.Id(), check));
    EXPECT_EQ(check.text, "技能表の名簿行数と、休憩表の名簿列数が一致しません。");
    EXPECT_EQ(check.owner, mainWindow);
    ASSERT_TRUE(e2e::DismissMessageBox(check));

    e2e::PressButton(mainWindow, IDCANCEL);
    EXPECT_TRUE(process.WaitForExit(e2e::kWaitLimitMs));
}

}  // namespace

// Usage: kolvane_e2e_start_up <path of Kolvane.exe> <path of the planted library> [GoogleTest options]
int main(int argc, char** argv) {
    return e2e::RunTests(argc, argv, "kolvane_e2e_start_up <Kolvane.exe> <planted.dll>",
                         {&e2e::g_programPath, &g_plantedLibrary});
}
