// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// Where the channel list file lives: beside the program, or where the
// program's folder takes no new files, in the user's data folder.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The program's directory, a "/" unless the directory already ends with one,
// then "list.txt". The directory is taken as given: "/" gives "/list.txt".
std::string listPath(std::string_view programDirectory);

// The list's place in the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share): "<dataFolder>/telvane/list.txt". An empty data folder
// gives "": there is no such place.
std::string dataListPath(std::string_view dataFolder);

}  // namespace tv
