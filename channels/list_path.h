// Where the channel list file lives: beside the program.
#pragma once

#include <string>
#include <string_view>

namespace tv {

// The program's directory, a "/" unless the directory already ends with one,
// then "list.txt". The directory is taken as given: "/" gives "/list.txt".
std::string listPath(std::string_view programDirectory);

}  // namespace tv
