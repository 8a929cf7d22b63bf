// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "channels/list_path.h"

namespace tv {

std::string listPath(std::string_view programDirectory) {
  std::string path(programDirectory);
  // An empty directory also gains the slash, giving "/list.txt".
  if (!path.ends_with('/')) path += '/';
  path += "list.txt";
  return path;
}

std::string dataListPath(std::string_view dataFolder) {
  // Without this return, an empty folder would become "/telvane/list.txt"; storeList skips its
  // second attempt on "".
  if (dataFolder.empty()) return {};
  std::string folder(dataFolder);
  if (!folder.ends_with('/')) folder += '/';
  // listPath adds the slash after "telvane": "/d" gives "/d/telvane/list.txt".
  return listPath(folder + "telvane");
}

}  // namespace tv
