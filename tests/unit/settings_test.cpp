// loadSettings: trovelyn.ini in the current folder fills the bindings, the
// position-log switch and every category's blip colour; anything missing
// falls back to its default.
#include "input/settings.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "catalogue/catalogue.h"
#include "support/fixture.h"

// Found by lookup from inside the test framework, so not in a namespace.
static bool operator==(const Settings& a, const Settings& b) {
  // Field by field, so a member added to Settings has to be added here and to PrintTo as well;
  // until then a wrong value in it compares equal and no test notices.
  return a.openKey == b.openKey && a.selectKey == b.selectKey && a.backKey == b.backKey &&
         a.backKey2 == b.backKey2 && a.upKey == b.upKey && a.downKey == b.downKey &&
         a.logKey == b.logKey && a.logEnabled == b.logEnabled;
}

// Key codes print in hex to match the constants in the cases. The stream goes back to decimal
// before logEnabled, otherwise a value of -1 would show as ffffffff.
static void PrintTo(const Settings& s, std::ostream* out) {
  *out << std::hex << "{open 0x" << s.openKey << ", select 0x" << s.selectKey << ", back 0x"
       << s.backKey << ", back2 0x" << s.backKey2 << ", up 0x" << s.upKey << ", down 0x"
       << s.downKey << ", log 0x" << s.logKey << std::dec << ", logEnabled " << s.logEnabled << "}";
}

namespace {

// Positional, in the order openKey, selectKey, backKey, backKey2, upKey, downKey, logKey,
// logEnabled. Reordering the members of Settings would silently shift these values.
constexpr Settings kDefaults = {0x74, 0x65, 0x60, 0x08, 0x68, 0x62, 0x76, 0};
// Indexed like categories, so entry k belongs to categories[k]; Peyotes, at index 7, has 51. A
// category added or moved there needs the same change here.
constexpr std::int32_t kDefaultColours[kCategoryCount] = {3,  3,  69, 0,  16, 1,
                                                          25, 51, 46, 21, 30, 39};

class LoadSettings : public PluginTest {
 protected:
  // As before the script starts: everything zero.
  void SetUp() override {
    // An override replaces the base step, so it is called by hand, and first, so that the zeroing
    // below has the last word.
    PluginTest::SetUp();
    // With zeros in place, a default can appear only if loadSettings writes it: a skipped openKey
    // would read 0, not 0x74.
    settings = Settings{};
    for (ItemCategory& category : categories) category.blipColour = 0;
  }
  // The file has to be on disk before loadSettings runs, since that call takes no text or path.
  void loadFrom(const std::string& ini) {
    writeFile("trovelyn.ini", ini);
    loadSettings();
  }
  // Also used by the binding cases: their files have no COLOURS section, so the colours must come
  // out as if there were no file.
  static void expectDefaultColours() {
    for (std::size_t k = 0; k < kCategoryCount; ++k)
      EXPECT_EQ(categories[k].blipColour, kDefaultColours[k]) << categories[k].title;
  }
};

TEST_F(LoadSettings, NoFileGivesTheDefaults) {
  loadSettings();
  EXPECT_EQ(settings, kDefaults);
  expectDefaultColours();
}

// The sample shipped beside the plugin holds exactly the defaults.
TEST_F(LoadSettings, TheSampleFileGivesExactlyTheDefaults) {
  // Three steps up from this source file: tests/unit, then tests, then the project root where the
  // sample lies.
  const auto sample =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "trovelyn.ini";
  // Binary mode keeps the line endings as shipped, so loadSettings is tried on the same bytes a
  // player gets.
  std::ifstream in(sample, std::ios::binary);
  ASSERT_TRUE(in) << sample;
  std::ostringstream text;
  // The search below puts a newline before each key, so a key counts only at the start of a line,
  // not behind a comment sign or inside a longer name.
  text << in.rdbuf();
  // Every key is present: a sample that dropped one would still pass on its default.
  for (const char* key : {"OPEN=", "ENTER=", "BACK=", "BACK2=", "UP=", "DOWN=", "WRITE_COORDS=",
                          "EPSILON_TRACTS=", "UNDER_THE_BRIDGES="})
    EXPECT_NE(text.str().find(std::string("\n") + key), std::string::npos) << key;
  loadFrom(text.str());
  EXPECT_EQ(settings, kDefaults);
  expectDefaultColours();
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BindingCase {
  const char* name;
  const char* ini;
  Settings expected;
  friend void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }
};

// Works on a copy, so calls nest to change two fields: the inner one sets backKey to 0x1B and the
// outer one adds backKey2. The member pointer accepts std::uint32_t fields only.
Settings with(Settings s, std::uint32_t Settings::*field, std::uint32_t code) {
  s.*field = code;
  return s;
}

Settings logging(std::uint32_t logKey, std::int32_t logEnabled) {
  Settings s = kDefaults;
  s.logKey = logKey;
  s.logEnabled = logEnabled;
  return s;
}

class Bindings : public LoadSettings, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Bindings, FileGivesTheseSettings) {
  loadFrom(GetParam().ini);
  EXPECT_EQ(settings, GetParam().expected);
  expectDefaultColours();
}

// A missing key falls back to its default, but a key with an unreadable name gives 0. The overlong
// ENTER value shows the difference: it begins with VK_NUMPAD5, which is also the default 0x65, yet
// 0 is expected, so neither a cut-off name nor the fallback will do.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bindings,
    ::testing::Values(
        BindingCase{"OpenRebound", "[CONTROLS]\nOPEN=VK_F6\n",
                    with(kDefaults, &Settings::openKey, 0x75)},
        BindingCase{"OpenInLowerCaseIsNoKey", "[CONTROLS]\nOPEN=vk_f6\n",
                    with(kDefaults, &Settings::openKey, 0)},
        BindingCase{"QuotedAndSpacedNameIsRead", "[controls]\n  Open = \"VK_F6\"  \n",
                    with(kDefaults, &Settings::openKey, 0x75)},
        BindingCase{"LongestNameFitsTheBuffer", "[CONTROLS]\nENTER=VK_NONCONVERT\n",
                    with(kDefaults, &Settings::selectKey, 0x1D)},
        BindingCase{"ValueOverThirtyOneCharactersIsNoKey",
                    "[CONTROLS]\nENTER=VK_NUMPAD5                              x\n",
                    with(kDefaults, &Settings::selectKey, 0)},
        BindingCase{"BackKeysMayShareAKey", "[CONTROLS]\nBACK=VK_ESCAPE\nBACK2=VK_ESCAPE\n",
                    with(with(kDefaults, &Settings::backKey, 0x1B), &Settings::backKey2, 0x1B)},
        BindingCase{"EachBindingReadsItsOwnKey",
                    "[CONTROLS]\nOPEN=A\nENTER=B\nBACK=C\nBACK2=D\nUP=E\nDOWN=F\nWRITE_COORDS=G\n",
                    Settings{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0}},
        BindingCase{"SwitchOnWithTheDefaultLogKey", "[SETTINGS]\nWRITE_COORDS=1\n",
                    logging(0x76, 1)},
        BindingCase{"WriteCoordsInBothSections",
                    "[CONTROLS]\nWRITE_COORDS=VK_F8\n[SETTINGS]\nWRITE_COORDS=1\n",
                    logging(0x77, 1)},
        // The same key name in CONTROLS is a key binding: "1" is the digit key.
        BindingCase{"SwitchWrittenUnderControlsBindsTheDigitKey", "[CONTROLS]\nWRITE_COORDS=1\n",
                    logging(0x31, 0)},
        BindingCase{"SwitchTwoReadsAsTwo", "[SETTINGS]\nWRITE_COORDS=2\n", logging(0x76, 2)},
        BindingCase{"SwitchMinusOneReadsAsMinusOne", "[SETTINGS]\nWRITE_COORDS=-1\n",
                    logging(0x76, -1)},
        BindingCase{"OtherSectionsAndKeysAreIgnored",
                    "[MISC]\nOPEN=VK_F6\n[CONTROLS]\nOPENER=VK_F6\n", kDefaults}),
    [](const auto& test) { return std::string(test.param.name); });

// The keys are listed in the order of categories, so category k must get 101 + k; PEYOTES, at
// index 7, gets 108. Distinct numbers expose two swapped keys.
TEST_F(LoadSettings, EachColourGoesToItsOwnCategory) {
  loadFrom(
      "[COLOURS]\nEPSILON_TRACTS=101\nEPSILON_VEHICLES=102\nFOR_SALE_SIGNS=103\n"
      "HIDDEN_PACKAGES=104\nLETTER_SCRAPS=105\nMONKEY_MOSAICS=106\nNUCLEAR_WASTE=107\n"
      "PEYOTES=108\nSPACESHIP_PARTS=109\nSTUNT_JUMPS=110\nSUBMARINE_PIECES=111\n"
      "UNDER_THE_BRIDGES=112\n");
  for (std::size_t k = 0; k < kCategoryCount; ++k)
    EXPECT_EQ(categories[k].blipColour, static_cast<std::int32_t>(101 + k)) << categories[k].title;
  EXPECT_EQ(settings, kDefaults);
}

TEST_F(LoadSettings, MissingColoursKeepTheirDefaultsAndAnyNumberIsTaken) {
  // 4294967295 is 0xFFFFFFFF, which in a signed 32-bit field is -1, the same as the PEYOTES line.
  // 999 must come through unclamped.
  loadFrom("[COLOURS]\nPEYOTES=-1\nSTUNT_JUMPS=4294967295\nHIDDEN_PACKAGES=999\n");
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    const std::string title = categories[k].title;
    const std::int32_t expected = title == "Peyotes" || title == "Stunt Jumps" ? -1
                                  : title == "Hidden Packages"                 ? 999
                                                                               : kDefaultColours[k];
    EXPECT_EQ(categories[k].blipColour, expected) << title;
  }
}

}  // namespace
