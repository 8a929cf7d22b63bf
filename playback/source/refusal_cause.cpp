// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "playback/source/refusal_cause.h"

namespace tv {

// Turns the trust rule's reason into the cause shown to the viewer. None and NotAStream leave the
// switch for the last return, so a caller gets a cause for every refusal.
Cause refusalCause(Refusal refusal) {
  switch (refusal) {
    case Refusal::LocalFile:
      return Cause::LocalFile;
    case Refusal::Device:
      return Cause::Device;
    case Refusal::PlayerCommand:
      return Cause::PlayerCommand;
    case Refusal::ListeningPort:
      return Cause::ListeningPort;
    case Refusal::Unchecked:
      return Cause::Unchecked;
    case Refusal::None:
    case Refusal::NotAStream:
      break;
  }
  return Cause::NotAStream;
}

}  // namespace tv
