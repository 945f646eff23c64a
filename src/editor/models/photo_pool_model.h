#pragma once
// The photo pool as an item model: the visible list (all photos, or only the
// unused ones), renewed from the facade's poolChanged.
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

  // The counter the pool shows ("已用：" + used + "/" + total), computed here.
  QString counterText() const;

 private:
  void renew();

  EditorFacade& m_facade;
  std::vector<PoolPhoto> m_rows;
  int m_total = 0;
};

}  // namespace vtl::editor
