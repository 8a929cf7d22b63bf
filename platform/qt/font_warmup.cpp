#include "platform/qt/font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace tv {

// Qt's font database starts from fontconfig's current configuration, which
// FcInit builds once for the whole process.
std::future<void> warmUpFonts() {
  return std::async(std::launch::async, [] { FcInit(); });
}

}  // namespace tv
