#include "model/element.h"

namespace tv {

std::string Element::text() const {
  if (kind != Kind::ListBox) return Text;
  if (ListIndex < 0 || static_cast<std::size_t>(ListIndex) >= List.size()) return {};
  return List.at(static_cast<std::size_t>(ListIndex));
}

}  // namespace tv
