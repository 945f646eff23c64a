#include "editor/editor_facade.h"

#include "editor/album_open.h"
#include "editor/album_save.h"
#include "editor/apply_template.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/page_strip.h"
#include "editor/photo_pool.h"
#include "editor/spreads.h"
#include "editor/tool_panel.h"
#include "platform/user_decision.h"

namespace vtl::editor {

EditorFacade::EditorFacade(AlbumSession& session, QObject* parent)
    : QObject(parent), m_session(session) {}

bool EditorFacade::mayChange() const { return !m_busy; }

void EditorFacade::setModified(bool modified) {
  if (m_modified == modified) return;
  m_modified = modified;
  emit modifiedChanged(modified);
}

void EditorFacade::newHistory() { m_undo.clear(); }

void EditorFacade::renewPool() {
  RefreshPhotoPool(m_session);
  emit poolChanged();
}

bool EditorFacade::saveAlbumFile(AlbumSession& s) { return SaveAlbumFile(s, s.albumFilePath()); }

void EditorFacade::spreadSaved() {
  setModified(false);
  if (m_session.currentSpread >= 0) emit spreadChanged(m_session.currentSpread);
}

void EditorFacade::setBusy(bool busy) {
  if (m_busy == busy) return;
  m_busy = busy;
  emit busyChanged(busy);
  if (busy) return;
  // The job may have replaced everything: the views start again.
  newHistory();
  setModified(false);
  emit albumOpened();
  if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
  emit poolChanged();
}

bool EditorFacade::openAlbum(const QString& path) {
  if (!mayChange() || !ReadAlbum(m_session, path, nullptr)) return false;
  RefreshPhotoPool(m_session);
  newHistory();
  setModified(false);
  emit albumOpened();
  if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
  emit poolChanged();
  return true;
}

bool EditorFacade::save() {
  if (!mayChange() || !m_session.isOpen()) return false;
  if (m_session.currentSpread >= 0) {
    if (!SaveCurrentSpread(m_session)) return false;
    spreadSaved();
  }
  return saveAlbumFile(m_session);
}

bool EditorFacade::selectSpread(int index) {
  if (!mayChange()) return false;
  const int left = m_session.currentSpread;
  if (!SelectSpread(m_session, index)) return false;
  if (left >= 0) emit spreadChanged(left);
  newHistory();
  setModified(false);
  emit spreadOpened(index);
  return true;
}

bool EditorFacade::addSpread() {
  if (!mayChange() || !m_session.isOpen()) return false;
  if (const std::optional<platform::Notice> refusal = AddpageRefusal(m_session)) {
    platform::tell(*refusal);
    return false;
  }
  const int left = m_session.currentSpread;
  const bool appended = left < 0 || left >= static_cast<int>(m_session.record.Pages.size());
  const int index = appended ? static_cast<int>(m_session.record.Pages.size()) : left + 1;
  if (!AddSpread(m_session, [this](AlbumSession& s) { return saveAlbumFile(s); })) return false;
  emit spreadsInserted(index, 1);
  if (!appended) emit spreadChanged(left);
  newHistory();
  setModified(false);
  emit spreadOpened(index);
  return true;
}

bool EditorFacade::deleteSpread(int k) {
  if (!mayChange() || !m_session.isOpen()) return false;
  if (k < 0 || k >= static_cast<int>(m_session.record.Pages.size())) return false;
  if (const std::optional<platform::Notice> refusal = SubpageRefusal(m_session, k)) {
    platform::tell(*refusal);
    return false;
  }
  if (!platform::ask(SubpageQuestion(k))) return false;
  if (!DeleteSpread(m_session, k, [this](AlbumSession& s) { return saveAlbumFile(s); })) {
    return false;
  }
  emit spreadsRemoved(k, 1);
  newHistory();
  setModified(false);
  if (m_session.currentSpread >= 0) emit spreadOpened(m_session.currentSpread);
  emit poolChanged();
  return true;
}

bool EditorFacade::moveSpread(int from, int to) {
  if (!mayChange()) return false;
  bool written = false;
  if (!MoveSpread(m_session, from, to,
                  [this, &written](AlbumSession& s) { return written = saveAlbumFile(s); })) {
    return false;
  }
  emit spreadMoved(from, to);
  return written;
}

bool EditorFacade::editCanvas(const QString& text, CanvasEditKind kind, int frame,
                              const std::function<bool(AlbumSession&)>& edit) {
  if (!mayChange()) return false;
  CanvasSnapshot before = CanvasSnapshot::of(m_session);
  if (!edit(m_session)) return false;
  m_undo.push(new CanvasEditCommand(m_session, text, kind, frame, std::move(before),
                                    CanvasSnapshot::of(m_session), [this](int changed) {
                                      setModified(true);
                                      emit frameChanged(changed);
                                      emit selectionChanged(m_session.selectedFrame);
                                      renewPool();
                                    }));
  setModified(true);
  emit frameChanged(frame);
  return true;
}

bool EditorFacade::selectFrame(int frame) {
  if (!mayChange() || frame < 0 || frame > FrameCount(m_session.canvas)) return false;
  if (m_session.selectedFrame == frame) return false;
  m_session.selectedFrame = frame;
  emit selectionChanged(frame);
  return true;
}

bool EditorFacade::dropTemplate(const QString& templatePath, int side) {
  if (!editCanvas(QStringLiteral("放置模版"), CanvasEditKind::Other, 0,
                  [&](AlbumSession& s) { return DropTemplate(s, templatePath, side); })) {
    return false;
  }
  renewPool();
  return true;
}

bool EditorFacade::dropPhoto(int frame, const QString& photoFile) {
  if (!editCanvas(QStringLiteral("放置照片"), CanvasEditKind::Other, frame,
                  [&](AlbumSession& s) { return DropPhotoOnFrame(s, frame, photoFile); })) {
    return false;
  }
  renewPool();
  return true;
}

int EditorFacade::dropPhotoOnFreeSpace(int side, QPoint canvasPoint, const QString& photoFile) {
  int placed = 0;
  editCanvas(QStringLiteral("放置照片"), CanvasEditKind::Other, 0, [&](AlbumSession& s) {
    placed = DropPhotoOnFreeSpace(s, side, canvasPoint, photoFile);
    return placed > 0;
  });
  if (placed > 0) {
    renewPool();
  }
  return placed;
}

bool EditorFacade::dragSelectedFrame(int dx, int dy, double zoom) {
  return editCanvas(QStringLiteral("移动照片"), CanvasEditKind::Drag, m_session.selectedFrame,
                    [&](AlbumSession& s) { return DragSelectedFrame(s, dx, dy, zoom); });
}

bool EditorFacade::zoomPhoto(int frame, bool in) {
  return editCanvas(QStringLiteral("缩放照片"), CanvasEditKind::Zoom, frame,
                    [&](AlbumSession& s) { return ZoomFramePhoto(s, frame, in); });
}

bool EditorFacade::rotatePhoto(int frame, int degrees) {
  return editCanvas(QStringLiteral("旋转照片"), CanvasEditKind::Other, frame,
                    [&](AlbumSession& s) { return RotateFramePhoto(s, frame, degrees); });
}

bool EditorFacade::emptyFrame(int frame) {
  if (!editCanvas(QStringLiteral("清空图框"), CanvasEditKind::Other, frame,
                  [&](AlbumSession& s) { return EmptyFrame(s, frame); })) {
    return false;
  }
  renewPool();
  return true;
}

bool EditorFacade::setColourOptimisation(int frame, bool on) {
  return editCanvas(QStringLiteral("自动优化色彩"), CanvasEditKind::Other, frame,
                    [&](AlbumSession& s) { return SetColourOptimisation(s, frame, on); });
}

bool EditorFacade::setSkinOptimisation(int frame, bool on) {
  return editCanvas(QStringLiteral("自动优化肤色"), CanvasEditKind::Other, frame,
                    [&](AlbumSession& s) { return SetSkinOptimisation(s, frame, on); });
}

int EditorFacade::addTextItem() {
  int added = 0;
  editCanvas(QStringLiteral("添加文字"), CanvasEditKind::Other, 0, [&](AlbumSession& s) {
    added = AddTextItem(s);
    return added > 0;
  });
  if (added > 0) emit selectionChanged(added);
  return added;
}

bool EditorFacade::deleteTextItem() {
  const int frame = m_session.selectedFrame;
  if (!mayChange() || frame < 1 || frame > FrameCount(m_session.canvas)) return false;
  if (!platform::ask(DeleteTextItemQuestion())) return false;
  if (!editCanvas(QStringLiteral("删除文字"), CanvasEditKind::Other, 0, RemoveSelectedTextItem)) {
    return false;
  }
  emit selectionChanged(0);
  return true;
}

bool EditorFacade::clearPageSide() {
  if (!mayChange() || !m_session.isOpen() || m_session.currentSpread < 0) return false;
  if (!platform::ask(ClearPageSideQuestion())) return false;
  if (!editCanvas(QStringLiteral("清空页面"), CanvasEditKind::Other, 0, ClearSelectedPageSide)) {
    return false;
  }
  renewPool();
  // The page is cleared on disk at once, as the tool panel does.
  if (!SaveCurrentSpread(m_session)) return false;
  spreadSaved();
  return true;
}

bool EditorFacade::swapPageSides() {
  if (!editCanvas(QStringLiteral("交换左右页面"), CanvasEditKind::Other, 0, SwapSpreadSides)) {
    return false;
  }
  if (!SaveCurrentSpread(m_session)) return false;
  spreadSaved();
  return true;
}

int EditorFacade::fillEmptyFrames() {
  int filled = 0;
  editCanvas(QStringLiteral("自动填充"), CanvasEditKind::Other, 0, [&](AlbumSession& s) {
    filled = FillEmptyFrames(s);
    return filled > 0;
  });
  if (filled > 0) emit poolChanged();
  return filled;
}

}  // namespace vtl::editor
