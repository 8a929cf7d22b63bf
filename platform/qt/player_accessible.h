// The player's control strip for assistive technology: a group "player" that
// holds play/pause, stop, mute and full screen (buttons that press), the volume and the
// position bar (sliders with their values) and the status (a label that
// announces each new state). It works the player through its public commands
// only, the ones the strip's own buttons use.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QAccessibleInterface;

namespace tv {

class PlayerComponent;
class PlayerView;
class PlayerPart;

class PlayerAccessible : public QObject {
  Q_OBJECT
 public:
  // `window`: the object whose accessible interface is the group's parent.
  // `area`: the player's rectangle on the screen, logical pixels.
  // `focused`: whether the player holds the keyboard focus.
  // `view`: how the window lays out the player's strip.
  PlayerAccessible(PlayerComponent& player, PlayerView& view, QObject* window, std::function<QRect()> area,
                   std::function<bool()> focused);
  // Deletes every interface it made; the player outlives it.
  ~PlayerAccessible() override;

  QAccessibleInterface* group() const;
  // Tells assistive technology that the player took the keyboard focus.
  void announceFocus();

  enum class Part { Group, PlayPause, Stop, Mute, Volume, Position, Status, FullScreen };
  static constexpr int kParts = 7;  // the group's children

 private:
  friend class PlayerPart;
  // What was last announced, to announce only what changed.
  struct Shown {
    QString playPause;
    bool muted = false, position = false;
    int volume = -1, second = -1;
  };
  Shown look() const;
  void announce();
  QRect rectOf(Part part) const;

  PlayerComponent& player_;
  PlayerView& view_;
  QObject* window_;
  std::function<QRect()> area_;
  std::function<bool()> focused_;
  // The group first. Qt's accessibility cache holds them; they are deleted through it.
  std::array<PlayerPart*, kParts + 1> parts_{};
  Shown shown_;
};

}  // namespace tv
