// Copyright 2026 The gap_report authors.
//
// Reads gap_report.exe's version resource the way Explorer's Properties page
// does (GetFileVersionInfo, VerQueryValue) and checks what it says.
//
//   GAP_REPORT_VERSIONED_EXE  the .exe to read; the one built beside the tests
//                             by default

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string exe_path() {
  const char* configured = std::getenv("GAP_REPORT_VERSIONED_EXE");
  return configured != nullptr && *configured != '\0' ? configured : GAP_REPORT_EXE;
}

/// The whole version resource of the .exe, or nothing when it has none.
std::optional<std::vector<char>> version_info(const std::string& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data())) return std::nullopt;
  return info;
}

/// One of the resource's strings, in the first language it lists.
std::optional<std::string> string_value(std::vector<char>& info, const std::string& name) {
  struct Translation {
    WORD language;
    WORD code_page;
  }* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return std::nullopt;
  char key[64];
  std::snprintf(key, sizeof key, "\\StringFileInfo\\%04X%04X\\", translations[0].language,
                translations[0].code_page);
  char* text = nullptr;
  if (!VerQueryValueA(info.data(), (key + name).c_str(), reinterpret_cast<void**>(&text),
                      &length) ||
      length == 0)
    return std::nullopt;
  return std::string(text);
}

/// GAP_REPORT_VERSION's "major.minor.patch" as the fixed part's two words.
void expected_version_words(DWORD* most, DWORD* least) {
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(GAP_REPORT_VERSION, "%u.%u.%u", &major, &minor, &patch), 3)
      << GAP_REPORT_VERSION;
  *most = MAKELONG(minor, major);
  *least = MAKELONG(0, patch);
}

TEST(VersionResource, FixedPartHoldsTheProjectVersion) {
  auto info = version_info(exe_path());
  ASSERT_TRUE(info) << exe_path() << " has no version resource";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info->data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
  DWORD most = 0, least = 0;
  expected_version_words(&most, &least);
  EXPECT_EQ(fixed->dwFileVersionMS, most);
  EXPECT_EQ(fixed->dwFileVersionLS, least);
  EXPECT_EQ(fixed->dwProductVersionMS, most);
  EXPECT_EQ(fixed->dwProductVersionLS, least);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched";
}

TEST(VersionResource, DetailsSayWhatTheProgramIs) {
  auto info = version_info(exe_path());
  ASSERT_TRUE(info) << exe_path() << " has no version resource";
  const struct {
    const char* name;
    std::string value;
  } expected[] = {
      {"FileDescription", "Finds the silences in the equipment's daily event log"},
      {"ProductName", "gap_report"},
      {"FileVersion", GAP_REPORT_VERSION},
      {"ProductVersion", GAP_REPORT_VERSION},
      {"LegalCopyright", "Copyright 2026 The gap_report authors"},
      {"OriginalFilename", "gap_report.exe"},
  };
  for (const auto& field : expected) {
    EXPECT_EQ(string_value(*info, field.name).value_or("(missing)"), field.value) << field.name;
  }
}

}  // namespace
