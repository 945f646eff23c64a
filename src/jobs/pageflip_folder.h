#pragma once
// The folder the page pictures go to, emptied before each run. "vtlflash"
// lies in the temp folder, which other users may share: a link put in its
// place is removed as a link (its target is never emptied), and a folder
// that belongs to another user is refused rather than written into.
//
// Removing a hundred freshly synced pictures can take the disk's journal a
// good part of a second, so the old folder is moved aside at once (its
// pictures leave the folder before any new one is written) and removed
// while the new pictures are made.
#include <QString>

#include <thread>

namespace vtl::jobs {

class PictureFolderRenewal {
 public:
  PictureFolderRenewal() = default;
  ~PictureFolderRenewal() { finish(); }
  PictureFolderRenewal(const PictureFolderRenewal&) = delete;
  PictureFolderRenewal& operator=(const PictureFolderRenewal&) = delete;

  // Takes `folder` away with everything in it when it exists, then creates
  // it anew (owner-only when `privateFolder`). False, with a one-line
  // `error`, when it cannot be taken away or made.
  bool renew(const QString& folder, bool privateFolder, QString& error);
  // Waits until what was taken away is gone from the disk.
  void finish();

 private:
  std::thread m_removal;
};

// Removes `folder` with everything in it (a link: only the link).
void RemovePictureFolder(const QString& folder);

}  // namespace vtl::jobs
