// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The player on the desktop's session bus as an MPRIS2 media player
// (org.mpris.MediaPlayer2.telvane at /org/mpris/MediaPlayer2), so that media
// keys, the panel's player widget and playerctl can play, pause, stop, set
// the volume, open an address, raise the window and end the program, and show
// what plays. The name is also how one Telvane finds another: a second start
// hands its address to the first over the same interface.
// The only file that talks to QtDBus.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tv {

class Player;

// What plays, as the desktop shows it.
struct MprisTrack {
  QString title;
  QString url;  // the address as given; empty when none
};

// What the desktop may ask of the program beyond the player's controls.
struct MprisDesktop {
  std::function<void(const QString& address)> open;  // plays it as if typed
  std::function<void()> raise;                       // brings the window up
  std::function<void()> quit;                        // ends the program, as its exit button does
};

enum class MprisName {
  Ours,   // the well-known name is this process's now
  Taken,  // another process holds it: a Telvane runs already
  NoBus,  // no session bus (or it refused the name for another reason)
};

// Asks the session bus for the well-known name. Thread: the UI thread, with
// the application object made; a few milliseconds with a bus, none without.
MprisName claimMprisName();

// Gives address (when not empty) to the Telvane that holds the name, as
// OpenUri, and raises its window. Waits for the answers, trying again for a
// few seconds while that Telvane is still starting (its name claimed, its
// player not yet on the bus). Returns "" on success, else why it failed.
QString handOverToRunning(const QString& address);

// Returns once what this process sent on the session bus has gone out (the
// answer to a Quit, a last PropertiesChanged): one round trip to the bus, at
// most 200 ms; none without a bus. For a process about to end at once.
void flushSessionBus();

class Mpris : public QObject {
  Q_OBJECT
 public:
  // `track` is read whenever the player's state may have changed. The player
  // must outlive this object.
  Mpris(Player& player, std::function<MprisTrack()> track, MprisDesktop desktop, QObject* parent = nullptr);

  // Puts the player on the bus under the name claimMprisName() got. Cheap:
  // the bus only learns of it when asked. Returns false when there is no
  // session bus.
  bool publish();

  // Previous (by -1) and Next (+1): channel up and down. canStep says whether
  // there is a channel that way now. Unset, there is none.
  std::function<void(int by)> step;
  std::function<bool(int by)> canStep;

 private:
  MprisDesktop desktop_;  // the adaptors' own
};

}  // namespace tv
