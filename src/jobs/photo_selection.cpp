/*
 * Keeps the ordered list of chosen photos alongside a set of normalised path keys, so a duplicate
 * test does not scan the list. append, remove and clear change the vector and the key set
 * together, which keeps the two in step. rotate, setThumbnail and takeThumbnail change entries in
 * place, and sort reorders the vector by caption or by date.
 */
#include "jobs/photo_selection.h"

#include "editor/photo_adjust.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vtl::jobs {

QString SortOrderCaption(PhotoSortOrder order) {
  return order == PhotoSortOrder::ByTime ? QStringLiteral("按时间") : QStringLiteral("按名称");
}

QString PhotoSelection::statusText() const {
  return QStringLiteral("已选择照片 ") + QString::number(count()) + QStringLiteral(" 张");
}

// The same file reached by two spellings ("a/./b.jpg", a link) is one photo.
// Letter case only counts as the same where the file system ignores it: on a
// case-sensitive one, "A.jpg" and "a.jpg" are two photos.
QString PhotoSelection::registerKey(const QString& path) {
  const QFileInfo info(path);
  QString key = info.canonicalFilePath();
  // canonicalFilePath is empty when the file does not exist, so a missing file falls back to its
  // cleaned absolute path; for example "x/./y.jpg" becomes the working folder + "/x/y.jpg".
  if (key.isEmpty()) key = QDir::cleanPath(info.absoluteFilePath());
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  key = key.toUpper();
#endif
  return key;
}

bool PhotoSelection::isDuplicate(const QString& path) const {
  return m_register.contains(registerKey(path));
}

void PhotoSelection::append(SelectedPhoto photo) {
  m_register.insert(registerKey(photo.path));
  m_photos.push_back(std::move(photo));
}

void PhotoSelection::remove(const QList<int>& indices) {
  // A mask is used instead of erasing by position, so repeated or unsorted entries in `indices`
  // cannot shift later positions or drop a photo twice; out-of-range entries are ignored.
  std::vector<bool> drop(m_photos.size(), false);
  for (int i : indices) {
    if (i >= 0 && i < count()) drop[size_t(i)] = true;
  }
  std::vector<SelectedPhoto> kept;
  kept.reserve(m_photos.size());
  for (size_t i = 0; i < m_photos.size(); ++i) {
    if (drop[i]) {
      m_register.remove(registerKey(m_photos[i].path));
    } else {
      kept.push_back(std::move(m_photos[i]));
    }
  }
  m_photos = std::move(kept);
}

void PhotoSelection::rotate(const QList<int>& indices, int degrees) {
  QSet<int> done;
  for (int i : indices) {
    // `done` stops a position listed twice from being turned twice: [3, 3] with +90 adds 90 to
    // photo 3, not 180.
    if (i < 0 || i >= count() || done.contains(i)) continue;
    done.insert(i);
    SelectedPhoto& photo = m_photos[size_t(i)];
    photo.rotation += degrees;
    // A photo listed without its thumbnail yet has a null one; takeThumbnail turns it by the
    // rotation gathered so far when it arrives.
    if (!photo.thumbnail.isNull()) {
      photo.thumbnail = editor::RotatePhoto(photo.thumbnail, degrees);
    }
  }
}

bool PhotoSelection::clear(platform::Prompter& prompter) {
  if (!prompter.question(kClearQuestion, kClearTitle)) return false;
  m_photos.clear();
  m_register.clear();
  return true;
}

int PhotoSelection::takeThumbnail(const QString& path, const QImage& picture) {
  if (picture.isNull()) return -1;
  // The photo is found by its exact path string, the first match only; the key set is not
  // consulted here.
  for (size_t i = 0; i < m_photos.size(); ++i) {
    SelectedPhoto& photo = m_photos[i];
    if (photo.path != path) continue;
    // The picture is scaled only when the fitted size differs, so one already small enough is used
    // as it is; turning comes after fitting, so the box bounds the unturned picture.
    const QSize fitted = FittedThumbnailSize(picture.size(), m_thumbnailBox);
    const QImage small = fitted == picture.size()
                             ? picture
                             : picture.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    photo.thumbnail = editor::RotatePhoto(small, photo.rotation);
    return int(i);
  }
  return -1;
}

void PhotoSelection::setThumbnail(int index, QImage thumbnail) {
  if (index >= 0 && index < count()) m_photos[size_t(index)].thumbnail = std::move(thumbnail);
}

void PhotoSelection::setSortOrder(PhotoSortOrder order) {
  m_order = order;
  sort();
}

void PhotoSelection::sort() {
  // Captions compare without letter case; equal captions fall back to the path, so the order does
  // not depend on the order of insertion.
  auto byName = [](const SelectedPhoto& a, const SelectedPhoto& b) {
    const int c = a.caption.compare(b.caption, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.path < b.path;
  };
  if (m_order == PhotoSortOrder::ByName) {
    std::stable_sort(m_photos.begin(), m_photos.end(), byName);
  } else {
    // Photos without any date go last.
    std::stable_sort(m_photos.begin(), m_photos.end(),
                     [](const SelectedPhoto& a, const SelectedPhoto& b) {
                       // A valid time sorts before an invalid one, so a dated photo compared with
                       // an undated one returns true.
                       if (a.time.isValid() != b.time.isValid()) return a.time.isValid();
                       return a.time < b.time;
                     });
  }
}

QString PhotoSelection::dialogStartFolder() const {
  // Returns an empty string when no folder is remembered or it is no longer a folder.
  return (!m_folder.isEmpty() && QFileInfo(m_folder).isDir()) ? m_folder : QString();
}

}  // namespace vtl::jobs
