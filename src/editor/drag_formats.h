#pragma once
// What the editor's windows drag to one another: a template from the
// template browser, photos from the photo pool. The canvas view accepts both.
#include <QMimeData>
#include <QString>
#include <QStringList>

namespace vtl::editor {

// The template file's full path, UTF-8.
inline constexpr char kTemplateMimeType[] = "application/x-folimora-template";
// The photos' full paths in the album's image folder, UTF-8, one per line.
inline constexpr char kPhotoMimeType[] = "application/x-folimora-photos";

inline QMimeData* NewTemplateDrag(const QString& templatePath) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kTemplateMimeType), templatePath.toUtf8());
  return data;
}

inline QMimeData* NewPhotoDrag(const QStringList& photoPaths) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kPhotoMimeType), photoPaths.join(QLatin1Char('\n')).toUtf8());
  return data;
}

// "" / empty when the data is not of that kind.
inline QString DraggedTemplate(const QMimeData* data) {
  return data && data->hasFormat(QString::fromLatin1(kTemplateMimeType))
             ? QString::fromUtf8(data->data(QString::fromLatin1(kTemplateMimeType)))
             : QString();
}

inline QStringList DraggedPhotos(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kPhotoMimeType))) return {};
  return QString::fromUtf8(data->data(QString::fromLatin1(kPhotoMimeType)))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace vtl::editor
