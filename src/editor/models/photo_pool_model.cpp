/*
 * Exposes the pool's visible photos as list rows and as drag sources. renew copies the visible
 * entries out of the session's store whenever the pool changes or an album opens. If the same
 * paths come back in the same order, it only signals a data change, so views keep their state
 * while marks such as used or selected update. Otherwise it resets the model. A drag carries the
 * chosen rows' paths in the pool's photo format.
 */
#include "editor/models/photo_pool_model.h"

#include "editor/drag_formats.h"

#include <algorithm>

namespace vtl::editor {

PhotoPoolModel::PhotoPoolModel(EditorFacade& facade, QObject* parent)
    : QAbstractListModel(parent), m_facade(facade) {
  renew();
  connect(&facade, &EditorFacade::poolChanged, this, &PhotoPoolModel::renew);
  connect(&facade, &EditorFacade::albumOpened, this, &PhotoPoolModel::renew);
}

void PhotoPoolModel::renew() {
  const PhotoPool& pool = m_facade.session().pool;
  std::vector<PoolPhoto> rows;
  for (const int i : pool.visible) {
    // Indices outside the store are skipped, so a stale visible list gives fewer rows instead of
    // an out-of-range read.
    if (i >= 0 && i < static_cast<int>(pool.store.size())) rows.push_back(pool.store[i]);
  }
  // The total counts the whole store, not only the visible rows, so it stays the same while only
  // unused photos are listed.
  m_total = static_cast<int>(pool.store.size());
  // Same photos in the same places: only their marks changed.
  const bool sameRows = rows.size() == m_rows.size() &&
                        std::equal(rows.begin(), rows.end(), m_rows.begin(),
                                   [](const PoolPhoto& a, const PoolPhoto& b) { return a.path == b.path; });
  if (sameRows) {
    m_rows = std::move(rows);
    // An empty list has no index range to report, so nothing is emitted.
    if (!m_rows.empty()) emit dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
    return;
  }
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

QString PhotoPoolModel::counterText() const {
  int used = 0;
  // Example: 3 of 10 stored photos marked used gives "已用：3/10".
  for (const PoolPhoto& photo : m_facade.session().pool.store) used += photo.used ? 1 : 0;
  return QStringLiteral("已用：%1/%2").arg(used).arg(m_total);
}

int PhotoPoolModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant PhotoPoolModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
  const PoolPhoto& photo = m_rows[index.row()];
  switch (role) {
    case CaptionRole: return photo.caption;
    case ThumbnailRole: return photo.thumbnail;
    case PathRole: return photo.path;
    case DateRole: return photo.dateText;
    case UsedRole: return photo.used;
    case SelectedRole: return photo.selected;
    default: return {};
  }
}

Qt::ItemFlags PhotoPoolModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractListModel::flags(index);
  return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList PhotoPoolModel::mimeTypes() const { return {QString::fromLatin1(kPhotoMimeType)}; }

QMimeData* PhotoPoolModel::mimeData(const QModelIndexList& indexes) const {
  QList<int> rows;
  for (const QModelIndex& index : indexes) {
    if (index.isValid() && index.model() == this && index.row() < static_cast<int>(m_rows.size()))
      rows << index.row();
  }
  // A selection can name the same row more than once; sorting and dropping duplicates puts each
  // path in once, in list order.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // With no valid row there is nothing to drag, so no data object is made.
  if (rows.isEmpty()) return nullptr;
  QStringList paths;
  for (const int row : rows) paths << m_rows[row].path;
  return NewPhotoDrag(paths);
}

Qt::DropActions PhotoPoolModel::supportedDragActions() const { return Qt::CopyAction; }

QHash<int, QByteArray> PhotoPoolModel::roleNames() const {
  return {{CaptionRole, "caption"}, {ThumbnailRole, "thumbnail"}, {PathRole, "path"},
          {DateRole, "date"},       {UsedRole, "used"},           {SelectedRole, "selected"}};
}

}  // namespace vtl::editor
