#include "app/update.h"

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

struct Loaded {
  std::string bytes;
  std::string problem;  // for the user; empty when the file did its part
};

// Reads the stored list back. When it was not stored, or cannot be read back,
// the downloaded bytes stand in: they are what the file should hold, and the
// user's channels are not lost because a cache file failed.
Loaded readBack(const std::string& path, std::string downloaded, const Stored& stored) {
  if (stored.path.empty()) {
    std::string problem = "The channels were loaded, but the list could not be saved";
    for (std::size_t i = 0; i < stored.failures.size(); ++i)
      problem += (i == 0 ? " to " : ", nor to ") + stored.failures[i].path + ": " + stored.failures[i].reason;
    return {std::move(downloaded), problem + "."};
  }
  FileRead back = readFile(path);
  if (back.error)
    return {std::move(downloaded), "The channels were loaded, but the saved list could not be read back from " +
                                       back.error->path + ": " + back.error->reason + "."};
  return {std::move(back.bytes), {}};
}

// The rest of the update, when the download has ended. Nothing more happens
// once the program is ending: the exit button may have been pressed while the document
// was arriving, and then nothing is written and nothing is said.
void finishUpdate(Context& c, const std::string& address, Download download) {
  if (c.system.ending()) return;
  Form& f = c.Form1;
  // Store only a document that arrived: a failed fetch leaves an existing
  // list.txt as it was. An empty document is an empty list and is stored like
  // any other. Where the program's folder takes no new file (an installed
  // program), the list goes to the user's data folder instead.
  Stored stored;
  if (download.ok) stored = storeList(f["txtFile1"].Text, dataListPath(c.system.dataPath()), download.bytes);
  // Unlock and restore the pointer before anything is said to the user.
  f["txtFile1"].Enabled = true;
  f["txtURL"].Enabled = true;
  c.system.setMousePointer(0);

  if (!download.ok) {
    // Ready again, so that the user can try once more.
    showReady(f);
    c.system.showError(kTitle,
                       "The channel list could not be downloaded from " + address + ": " + download.error + ".");
    return;
  }

  // Read the list back from the file and append its lines to the panel.
  f["txtFile"].Text = stored.inDataFolder ? stored.path : listPath(c.system.appPath());
  const Loaded list = readBack(f["txtFile"].Text, std::move(download.bytes), stored);
  Element& panel = f["lstLines"];
  for (std::string& name : channelNames(list.bytes)) panel.AddItem(std::move(name));
  if (!list.problem.empty()) c.system.showError(kTitle, list.problem);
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
