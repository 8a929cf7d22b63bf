// The embedded player as the handlers use it. Its place and size are the
// WindowsMediaPlayer1 element's Left, Top, Width and Height (its container).
#pragma once

#include <string>

namespace tv {

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens the address and plays it in place of what played before. Returns at
  // once; never blocks. The address is taken as given (plain spaces and all).
  virtual void setURL(const std::string& url) = 0;
};

}  // namespace tv
