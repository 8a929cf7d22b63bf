#include "model/element.h"

namespace tv {

const std::string& Element::text() const {
  if (kind != Kind::ListBox) return Text;
  static const std::string empty;
  if (ListIndex < 0 || static_cast<std::size_t>(ListIndex) >= List.size()) return empty;
  return List[static_cast<std::size_t>(ListIndex)];
}

}  // namespace tv
