// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "app/update.h"

#include <atomic>
#include <memory>
#include <string>

#include "channels/channel_names.h"
#include "channels/list_path.h"
#include "channels/list_store.h"

namespace tv {

namespace {

constexpr const char* kTitle = "Channel list update";

void showReady(Form& f) {
  f["Image15"].Visible = true;
  f["Image14"].Visible = false;
}

void showDone(Form& f) {
  f["Image14"].Visible = true;
  f["Image15"].Visible = false;
}

// What the update's file work hands back to the UI thread.
struct ListWork {
  std::string bytes;  // the download, until the file stands in for it
  Stored stored;
  std::shared_ptr<const ChannelNames> names;
  std::string problem;  // for the user; empty when the file did its part
};

// Reads the stored list back. When it was not stored, or cannot be read back,
// the downloaded bytes stand in: they are what the file should hold, and the
// user's channels are not lost because a cache file failed.
void readBack(const std::string& path, ListWork& work) {
  const Stored& stored = work.stored;
  if (stored.path.empty()) {
    work.problem = "The channels were loaded, but the list could not be saved";
    for (std::size_t i = 0; i < stored.failures.size(); ++i)
      work.problem += (i == 0 ? " to " : ", nor to ") + stored.failures[i].path + ": " + stored.failures[i].reason;
    work.problem += ".";
    return;
  }
  FileRead back = readFile(path);
  if (back.error) {
    work.problem = "The channels were loaded, but the saved list could not be read back from " + back.error->path +
                   ": " + back.error->reason + ".";
    return;
  }
  work.bytes = std::move(back.bytes);
}

// Unlock and restore the pointer before anything is said to the user.
void unlock(Context& c) {
  c.Form1["txtFile1"].Enabled = true;
  c.Form1["txtURL"].Enabled = true;
  c.system.setMousePointer(0);
}

// Once the list is stored: read it back from the file and append its
// lines to the panel. The reading and the splitting run aside; the panel is
// filled before any message shows.
void loadList(Context& c, std::shared_ptr<ListWork> work) {
  if (c.system.ending()) return;
  Form& f = c.Form1;
  unlock(c);
  f["txtFile"].Text = work->stored.inDataFolder ? work->stored.path : listPath(c.system.appPath());
  c.system.runAside(
      [work, path = f["txtFile"].Text](const std::atomic<bool>& stop) {
        readBack(path, *work);
        work->names = ChannelNames::index(std::move(work->bytes), stop);
      },
      [&c, work] {
        if (c.system.ending()) return;
        c.Form1["lstLines"].AddItems(work->names);
        if (!work->problem.empty()) c.system.showError(kTitle, work->problem);
      });
}

// The rest of the update, when the download has ended. Nothing more happens once the
// program is ending: the exit button may have been pressed while the document
// was arriving, and then nothing is written and nothing is said.
void finishUpdate(Context& c, const std::string& address, Download download) {
  if (c.system.ending()) return;
  Form& f = c.Form1;
  if (!download.ok) {
    // Only a document that arrived is stored: a failed fetch leaves an
    // existing list.txt as it was. Ready again, so that the user can try once more.
    unlock(c);
    showReady(f);
    c.system.showError(kTitle,
                       "The channel list could not be downloaded from " + address + ": " + download.error + ".");
    return;
  }
  // An empty document is an empty list and is stored like any other.
  // Where the program's folder takes no new file (an installed program), the
  // list goes to the user's data folder instead. The write and its flush to
  // disk run aside; the hourglass stays until they are done. An exit
  // meanwhile leaves the old list as it was.
  auto work = std::make_shared<ListWork>();
  work->bytes = std::move(download.bytes);
  c.system.runAside(
      [work, besideProgram = f["txtFile1"].Text, inDataFolder = dataListPath(c.system.dataPath())](
          const std::atomic<bool>& stop) { work->stored = storeList(besideProgram, inDataFolder, work->bytes, stop); },
      [&c, work] { loadList(c, work); });
}

}  // namespace

void Image15_Click(Context& c, const MouseArgs&) {
  Form& f = c.Form1;
  // The pressed look; the button stays like this, so the update runs once.
  showDone(f);
  // Where the list goes; the boxes are locked while it is fetched.
  f["txtFile1"].Text = listPath(c.system.appPath());
  f["txtFile1"].Enabled = false;
  f["txtURL"].Enabled = false;
  // The hourglass, and the events pending now run before the download.
  c.system.setMousePointer(11);
  c.system.doEvents();
  if (c.system.ending()) return;
  // The download runs while the window goes on painting and taking input;
  // the rest of the update follows when it has ended.
  const std::string address = f["txtURL"].Text;
  c.inetDownload.OpenURL(address, 1,
                         [&c, address](Download download) { finishUpdate(c, address, std::move(download)); });
}

void Image14_MouseDown(Context& c, const MouseArgs&) { showReady(c.Form1); }

// The window takes input while the list arrives, so a press on the pressed
// button can outlast a failed download, which made the button ready again:
// its release keeps it ready. txtFile is named only once a list arrived.
void Image14_MouseUp(Context& c, const MouseArgs&) {
  Form& f = c.Form1;
  const bool fetching = !f["txtFile1"].Enabled;
  if (fetching || !f["txtFile"].Text.empty())
    showDone(f);
  else
    showReady(f);
}

}  // namespace tv
