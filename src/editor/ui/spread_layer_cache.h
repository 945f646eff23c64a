#pragma once
// The spread as the canvas view paints it, composed off the user-interface
// thread at the view's scale: the layers below the selected frame's content
// layer, that layer alone, and the layers above it with the guides. While the
// selected photo or text is dragged the view only moves the middle picture
// between the two others, so a mouse move composes nothing.
#include "canvas/layered_image.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QRect>

#include <optional>
#include <vector>

namespace vtl::editor::ui {

struct SpreadPictures {
  canvas::LayeredImage image;  // the spread they were composed from
  double scale = 0;   // device pixels per canvas pixel
  QRect source;       // the part of the canvas drawn, canvas pixels
  int lifted = 0;     // the frame whose content layer is apart; 0: none
  QImage below;       // opaque: every layer when nothing is lifted, with the guides
  QImage above;       // transparent: the layers above the lifted one and the guides
  std::vector<QRect> aboveParts;  // the tiles of `above` (its pixels) that are not all clear
  QImage moving;      // the lifted content layer, whole and unclipped; opaque when it is
  QRect movingRect;   // where the content layer was when `moving` was made
  std::optional<QRect> movingClip;  // its frame box, when the photo covers it

  bool isNull() const { return below.isNull(); }
};

// Composes SpreadPictures on the pixel pool, one request at a time; a request
// made while one runs replaces any still waiting, and only the newest answer
// is given.
class SpreadLayerCache : public QObject {
  Q_OBJECT

 public:
  explicit SpreadLayerCache(QObject* parent = nullptr);
  ~SpreadLayerCache() override;

  // `image` is a copy of the spread (cheap: pictures are shared).
  void request(const canvas::LayeredImage& image, double scale, QRect source, int lifted);
  bool isRendering() const { return m_running; }

  // The three pictures, composed on the calling thread (the pool runs this).
  static SpreadPictures compose(const canvas::LayeredImage& image, double scale, QRect source,
                                int lifted);

 signals:
  void ready(const vtl::editor::ui::SpreadPictures& pictures);

 private:
  struct Job {
    canvas::LayeredImage image;
    double scale;
    QRect source;
    int lifted;
  };
  void start(Job job);

  bool m_running = false;
  std::optional<Job> m_waiting;
  // The composition under way; the cache waits for it when it goes.
  QFuture<void> m_future;
};

}  // namespace vtl::editor::ui
