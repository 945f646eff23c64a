#pragma once
// The photo pool as an item model: the visible list (all photos, or only the
// unused ones), renewed from the facade's poolChanged; its photos can be
// dragged.
#include "editor/editor_facade.h"

#include <QAbstractListModel>
#include <QImage>

#include <vector>

namespace vtl::editor {

class PhotoPoolModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    CaptionRole = Qt::DisplayRole,  // the photo's name without its digest
    ThumbnailRole = Qt::DecorationRole,
    PathRole = Qt::UserRole + 1,
    DateRole,
    UsedRole,      // placed on some spread
    SelectedRole,
  };

  explicit PhotoPoolModel(EditorFacade& facade, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;
  // Photos leave the pool by dragging: their paths, in list order, in the
  // pool's photo format (drag_formats.h), copied.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override;

  // The counter the pool shows ("已用：" + used + "/" + total), computed here.
  QString counterText() const;

 private:
  void renew();

  EditorFacade& m_facade;
  std::vector<PoolPhoto> m_rows;
  int m_total = 0;
};

}  // namespace vtl::editor
