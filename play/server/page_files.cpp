/*
 * Turns a request's path into a file to send and its content type. findPageFile joins the path to
 * the folder, lets realpath settle links and "..", and compares the result with the folder before
 * looking at the file itself. typeOf then picks the type from the ending.
 */
#include "page_files.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace web {
namespace {

struct FileType {
  const char* extension;
  const char* type;
};
constexpr FileType kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
};

const char* typeOf(std::string_view file) {
  for (const FileType& known : kTypes) {
    const std::string_view extension = known.extension;
    // The size test comes first because substr would throw on a start that wrapped below zero.
    // Case counts: "a.PNG" gets the fallback type.
    if (file.size() > extension.size() && file.substr(file.size() - extension.size()) == extension)
      return known.type;
  }
  return "application/octet-stream";
}

}  // namespace

bool findPageFile(const std::string& pageFolder, const std::string& path, std::string& file,
                  const char*& type) {
  if (path.empty() || path[0] != '/') return false;
  const std::string wanted = pageFolder + (path.back() == '/' ? path + "index.html" : path);
  char resolved[PATH_MAX];
  if (::realpath(wanted.c_str(), resolved) == nullptr) return false;
  const std::string_view inside(resolved);
  // A matching prefix is not enough: with the folder /srv/page, /srv/page2/a.js matches it too,
  // but has '2' where the '/' must be. The size test keeps that index in range and turns away the
  // folder itself.
  if (inside.size() <= pageFolder.size() + 1 || inside.substr(0, pageFolder.size()) != pageFolder ||
      inside[pageFolder.size()] != '/')
    return false;
  struct stat found {};
  // realpath also accepts folders, so "/img" without its last slash ends here when img is a
  // folder.
  if (::stat(resolved, &found) != 0 || !S_ISREG(found.st_mode)) return false;
  file = resolved;
  type = typeOf(file);
  return true;
}

}  // namespace web
