// The player on the desktop's session bus as an MPRIS2 media player
// (org.mpris.MediaPlayer2.telvane at /org/mpris/MediaPlayer2), so that media
// keys, the panel's player widget and playerctl can play, pause, stop and set
// the volume, and show the name plate's text as what plays.
// The only file that talks to QtDBus.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tv {

class PlayerComponent;

class Mpris : public QObject {
  Q_OBJECT
 public:
  // `title` gives the name plate's text; it is read whenever the player's
  // state may have changed. The player must outlive this object.
  Mpris(PlayerComponent& player, std::function<QString()> title, QObject* parent = nullptr);

  // Puts the player on the session bus under its well-known name (or, when
  // another Telvane holds it, under ".instance<pid>" after it, as MPRIS
  // asks). Thread: the UI thread; takes a few milliseconds. Returns false,
  // and changes nothing, when there is no session bus or no name to be had.
  bool publish();

  // Previous (by -1) and Next (+1): channel up and down. canStep says whether
  // there is a channel that way now. Unset, there is none.
  std::function<void(int by)> step;
  std::function<bool(int by)> canStep;
};

}  // namespace tv
