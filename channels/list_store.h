// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
// The channel list file on disk: replacing it whole and reading it back.
// Plain POSIX calls on the caller's thread; both block (the update runs them
// on a thread of its own).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Why a file operation failed: the file, and the system's reason in words
// (strerror, e.g. "Permission denied", "Is a directory").
struct FileError {
  std::string path;
  std::string reason;
  int code = 0;  // the errno value, 0 when the reason is not the system's
};

// Makes the file at path hold exactly bytes. The bytes go to a new temporary
// file in the same folder, which is flushed to disk and then renamed over
// path, so at every moment path holds either its old content or the new one,
// never a mix. The new file gets the default permissions (0666 less the
// umask). On failure nothing at path has changed (a folder there stays as it
// was), the temporary file is removed, and the error is returned. Once stop
// turns true (the program is ending) the file is left as it was: the writing
// ends at the next few megabytes, and nothing is flushed or renamed.
inline const std::atomic<bool> kNoStop{false};
std::optional<FileError> replaceFile(const std::string& path, std::string_view bytes,
                                     const std::atomic<bool>& stop = kNoStop);

// Where the channel list was stored, and every place that refused it.
struct Stored {
  std::string path;                 // where the list is now; empty when nowhere
  bool inDataFolder = false;        // the program's folder took no new file
  std::vector<FileError> failures;  // in the order tried
};

// Stores the list beside the program with replaceFile(). When that folder
// takes no new file at all (read-only, or not the user's: EACCES, EPERM,
// EROFS), the list goes to inDataFolder instead, whose missing folders are
// made first, for the user alone (0700); an empty inDataFolder means there is
// no such place. Any other failure beside the program (no space left, a folder
// named like the list) is reported as it is: the program's folder is the
// list's place, and the data folder would hide that it is now stale.
// Stops as replaceFile() does.
Stored storeList(const std::string& besideProgram, const std::string& inDataFolder, std::string_view bytes,
                 const std::atomic<bool>& stop = kNoStop);

struct FileRead {
  std::string bytes;               // the whole file, when error is empty
  std::optional<FileError> error;  // missing, a folder, not a regular file, unreadable
};

// Reads the whole file. Something other than a regular file at path (a
// folder, a pipe) is an error, never a wait.
FileRead readFile(const std::string& path);

}  // namespace tv
