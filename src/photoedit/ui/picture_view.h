#pragma once
// A picture fitted into the widget, aspect kept and centred, under a caption.
// The picture comes at display size from the session's worker; the view only
// draws it.
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vtl::photoedit::ui {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(const QString& caption, QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return m_picture; }
  const QString& caption() const { return m_caption; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_caption;
  QImage m_picture;
  QPixmap m_pixmap;
};

}  // namespace vtl::photoedit::ui
