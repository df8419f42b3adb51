// Which page files are served: regular files inside the page folder once
// links are resolved, and nothing else.
#include "page_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PageFiles, OnlyRegularFilesInsideThePageFolder) {
  const fs::path root = fs::temp_directory_path() / ("page-files-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path page = root / "page";
  fs::create_directories(page / "sub");
  std::ofstream(page / "index.html") << "<p>";
  std::ofstream(page / "style.css") << "p{}";
  std::ofstream(page / "main.js") << "export {};";
  std::ofstream(page / "save.bin") << "\x01\x02";
  std::ofstream(root / "secret.txt") << "not for the page";
  std::ofstream(root / "page-extra.js") << "beside the folder, sharing its name as a prefix";
  fs::create_directories(root / "pags");  // a sibling whose name is as long as the page folder's
  std::ofstream(root / "pags" / "secret.txt") << "not for the page either";
  fs::create_symlink(root / "secret.txt", page / "leak.txt");
  fs::create_symlink(root / "pags" / "secret.txt", page / "twin.txt");
  fs::create_symlink(root, page / "up");
  fs::create_symlink(page / "style.css", page / "alias.css");
  ASSERT_EQ(::mkfifo((page / "pipe.js").c_str(), 0600), 0);
  const std::string folder = fs::canonical(page).string();

  struct Case {
    const char* path;
    const char* file;  // under folder; nullptr: not served
    const char* type;
  };
  const Case cases[] = {
      {"/", "/index.html", "text/html; charset=utf-8"},
      {"/style.css", "/style.css", "text/css; charset=utf-8"},
      {"/main.js", "/main.js",
       "text/javascript; charset=utf-8"},  // a module the browser runs only by this type
      {"/save.bin", "/save.bin", "application/octet-stream"},   // never run as a page
      {"/alias.css", "/style.css", "text/css; charset=utf-8"},  // a link that stays inside
      {"/leak.txt", nullptr, nullptr},
      {"/up/secret.txt", nullptr, nullptr},
      {"/../secret.txt", nullptr, nullptr},
      {"/../page-extra.js", nullptr, nullptr},
      {"/twin.txt", nullptr, nullptr},
      {"/../pags/secret.txt", nullptr, nullptr},
      {"/sub", nullptr, nullptr},
      {"/pipe.js", nullptr, nullptr},
      {"/missing.js", nullptr, nullptr},
      {"style.css", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    std::string file;
    const char* type = nullptr;
    const bool found = web::findPageFile(folder, c.path, file, type);
    EXPECT_EQ(found, c.file != nullptr) << c.path << " -> " << file;
    if (found && c.file) {
      EXPECT_EQ(file, folder + c.file) << c.path;
      EXPECT_STREQ(type, c.type) << c.path;
    }
  }
  fs::remove_all(root);
}

}  // namespace
