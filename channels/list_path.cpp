#include "channels/list_path.h"

namespace tv {

std::string listPath(std::string_view programDirectory) {
  std::string path(programDirectory);
  if (!path.ends_with('/')) path += '/';
  path += "list.txt";
  return path;
}

}  // namespace tv
