// The page's files: only regular files inside the page's folder once every
// link is resolved, so a link planted in the folder leads nowhere outside it.
#pragma once

#include <string>

namespace web {

// pageFolder is already resolved (no links, absolute). For a request's path
// ("/" is index.html) the file to send and its type; false when there is none.
bool findPageFile(const std::string& pageFolder, const std::string& path, std::string& file,
                  const char*& type);

}  // namespace web
