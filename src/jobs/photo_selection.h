#pragma once
// The photo-selection list: the photos the user collects for a new album (or
// to add to the open one) before they are copied into the album. The window
// shows it; every rule lives here. Touched on one thread.
#include "jobs/thumbnail.h"
#include "platform/prompter.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace vtl::jobs {

// "创建相册" with nothing chosen (a folder without photos, a cancelled
// dialog): an empty album is made only when the user says so.
inline constexpr char kNoPhotoChosenQuestion[] =
    "您还没有选择照片。\n要创建一本没有照片的相册吗？照片以后可以再添加。";
inline constexpr char kNoPhotoChosenTitle[] = "提示";

struct SelectedPhoto {
  QString path;      // full native path of the source file
  QString caption;   // its file name
  QString dateText;  // see PhotoDateText
  QString info;      // date text + two blanks + FormatByteSize of the file
  // Degrees, changed in steps of 90 and never reduced modulo 360: the copy
  // decides what a full turn means.
  int rotation = 0;
  QImage thumbnail;  // shown as it is: already turned by the rotation
  QSize pixelSize;   // from the JPEG header; empty when not known
  QDateTime time;    // the "按时间" key: shooting time, else the file's date
};

enum class PhotoSortOrder { ByName, ByTime };

// The sort choices as the list offers them.
QString SortOrderCaption(PhotoSortOrder order);  // "按名称", "按时间"

class PhotoSelection {
 public:
  static inline const QString kClearQuestion = QStringLiteral("确定要清空所有已选择的照片吗");
  static inline const QString kClearTitle = QStringLiteral("提示");

  const std::vector<SelectedPhoto>& photos() const { return m_photos; }
  int count() const { return int(m_photos.size()); }
  bool isEmpty() const { return m_photos.empty(); }

  // "已选择照片 " + count + " 张".
  QString statusText() const;

  // True when `path` names a file the list already holds, however the path
  // was written.
  bool isDuplicate(const QString& path) const;
  // Appends and registers the photo (no duplicate test: see isDuplicate).
  void append(SelectedPhoto photo);
  // Removes the photos at `indices` (positions in photos(); others ignored);
  // their files may be chosen again afterwards.
  void remove(const QList<int>& indices);
  // Adds `degrees` (-90 or +90 from the buttons) to the rotation of the photos
  // at `indices` and turns their thumbnails to match, in the canvas's sense
  // (positive: counter-clockwise, see editor::RotatePhoto).
  void rotate(const QList<int>& indices, int degrees);
  // Asks kClearQuestion; on Yes empties the list and its register. True when
  // it was emptied.
  bool clear(platform::Prompter& prompter);
  // Replaces the thumbnail of the photo at `index` (already turned as shown).
  void setThumbnail(int index, QImage thumbnail);
  // A picture of the file `path` made in the background: fitted to the
  // thumbnail size and turned by the photo's rotation, it becomes that
  // photo's thumbnail. The row it went to, or -1 when the file is no longer
  // listed or the picture is null.
  int takeThumbnail(const QString& path, const QImage& picture);

  PhotoSortOrder sortOrder() const { return m_order; }
  // Sets the order and sorts the list by it (stable: equal keys keep their order).
  void setSortOrder(PhotoSortOrder order);
  void sort();

  // The folder of the last import; the file dialog starts there when it
  // still exists.
  QString rememberedFolder() const { return m_folder; }
  void setRememberedFolder(const QString& folder) { m_folder = folder; }
  QString dialogStartFolder() const;

  // The thumbnail size the list shows; the photos already listed keep theirs
  // until ApplyThumbnailSize makes them again.
  int thumbnailBox() const { return m_thumbnailBox; }
  void setThumbnailBox(int box) { m_thumbnailBox = box; }

 private:
  static QString registerKey(const QString& path);

  std::vector<SelectedPhoto> m_photos;
  QSet<QString> m_register;
  PhotoSortOrder m_order = PhotoSortOrder::ByName;
  QString m_folder;
  int m_thumbnailBox = kThumbnailBox;
};

}  // namespace vtl::jobs
