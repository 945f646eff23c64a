#pragma once
// The page strip as an item model: one row per spread, in book order, kept in
// step with the album by the facade's signals. Each row holds what the strip
// shows, copied when its spread changes, so the model stays consistent
// whatever the session is doing (a job may hold it).
#include "editor/editor_facade.h"

#include <QAbstractListModel>
#include <QByteArray>

#include <vector>

namespace vtl::editor {

class PageStripModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    CaptionRole = Qt::DisplayRole,  // "封底 | 封面", "扉页 | 2", "3 | 4", ...
    PreviewRole = Qt::UserRole + 1, // the spread's JPEG preview (bytes; decoding is the view's)
    CheckTextRole,                  // its check text
    PageFileRole,                   // its stored page file name
    CurrentRole,                    // true for the spread on the canvas
  };

  explicit PageStripModel(EditorFacade& facade, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  struct Row {
    QString caption;
    QByteArray preview;
    QString checkText;
    QString pageFile;
  };
  Row rowOf(int spread) const;
  void reload();
  void renewFrom(int first);

  EditorFacade& m_facade;
  std::vector<Row> m_rows;
  int m_current = -1;
};

}  // namespace vtl::editor
