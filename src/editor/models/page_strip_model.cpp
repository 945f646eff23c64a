/*
 * Mirrors the album's spreads as the page strip's list rows. The constructor fills the rows once,
 * then answers each facade signal with the matching Qt insert, remove, move or change
 * notification, so views are not reset. Each row is a copy built by rowOf. Captions depend on
 * position, so after an insert, remove or move every later row is rebuilt by renewFrom. m_current
 * holds the spread on the canvas for CurrentRole.
 */
#include "editor/models/page_strip_model.h"

namespace vtl::editor {

PageStripModel::PageStripModel(EditorFacade& facade, QObject* parent)
    : QAbstractListModel(parent), m_facade(facade) {
  reload();
  connect(&facade, &EditorFacade::albumOpened, this, &PageStripModel::reload);
  connect(&facade, &EditorFacade::spreadsInserted, this, [this](int first, int count) {
    beginInsertRows(QModelIndex(), first, first + count - 1);
    // Rows are added between beginInsertRows and endInsertRows, so the model's size matches what
    // views were told.
    for (int i = 0; i < count; ++i) m_rows.insert(m_rows.begin() + first + i, rowOf(first + i));
    endInsertRows();
    renewFrom(first + count);  // the captions after them moved on
  });
  connect(&facade, &EditorFacade::spreadsRemoved, this, [this](int first, int count) {
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    endRemoveRows();
    renewFrom(first);
  });
  connect(&facade, &EditorFacade::spreadMoved, this, [this](int from, int to) {
    // beginMoveRows wants the destination as the row before which the moved row goes, counted
    // before removal. Example: moving row 1 to 4 leaves it at index 3 once it is taken out, hence
    // to - 1 when moving down.
    const int landing = from < to ? to - 1 : to;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    Row row = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + landing, std::move(row));
    endMoveRows();
    // Every row between the old and new positions shifts and changes caption, so renewal starts
    // from the lower of the two.
    renewFrom(std::min(from, landing));
  });
  connect(&facade, &EditorFacade::spreadChanged, this, [this](int spread) {
    if (spread < 0 || spread >= static_cast<int>(m_rows.size())) return;
    m_rows[spread] = rowOf(spread);
    emit dataChanged(index(spread), index(spread));
  });
  connect(&facade, &EditorFacade::spreadOpened, this, [this](int spread) {
    const int previous = m_current;
    m_current = spread;
    // Both the previously current row and the new one are rebuilt and announced, so the view moves
    // its highlight; a previous value of -1 fails the range check and is skipped.
    for (const int row : {previous, spread}) {
      if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[row] = rowOf(row);
        emit dataChanged(index(row), index(row));
      }
    }
  });
}

PageStripModel::Row PageStripModel::rowOf(int spread) const {
  const AlbumSession& s = m_facade.session();
  Row row;
  // The strip and Pages are checked separately because their lengths may differ; a field whose
  // source entry is missing stays empty.
  if (spread < static_cast<int>(s.strip.size())) {
    row.caption = album::SpreadCaption(spread);
    row.preview = s.strip[spread].preview;
  }
  if (spread < static_cast<int>(s.record.Pages.size())) {
    row.checkText = s.record.Pages[spread].CheckResult;
    row.pageFile = s.record.Pages[spread].PageFile;
  }
  return row;
}

void PageStripModel::reload() {
  beginResetModel();
  m_rows.clear();
  const int count = static_cast<int>(m_facade.session().record.Pages.size());
  for (int i = 0; i < count; ++i) m_rows.push_back(rowOf(i));
  m_current = m_facade.session().currentSpread;
  endResetModel();
}

void PageStripModel::renewFrom(int first) {
  const int last = static_cast<int>(m_rows.size()) - 1;
  m_current = m_facade.session().currentSpread;
  if (first > last) return;
  for (int i = std::max(0, first); i <= last; ++i) m_rows[i] = rowOf(i);
  emit dataChanged(index(std::max(0, first)), index(last));
}

int PageStripModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant PageStripModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
  const Row& row = m_rows[index.row()];
  switch (role) {
    case CaptionRole: return row.caption;
    case PreviewRole: return row.preview;
    case CheckTextRole: return row.checkText;
    case PageFileRole: return row.pageFile;
    case CurrentRole: return index.row() == m_current;
    default: return {};
  }
}

QHash<int, QByteArray> PageStripModel::roleNames() const {
  return {{CaptionRole, "caption"},
          {PreviewRole, "preview"},
          {CheckTextRole, "checkText"},
          {PageFileRole, "pageFile"},
          {CurrentRole, "current"}};
}

}  // namespace vtl::editor
