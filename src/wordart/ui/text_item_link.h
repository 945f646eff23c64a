#pragma once
// The text editor's one link to the open album: it reads the item's
// settings, and sends previews, the commit and the cancel to the editor
// facade, which renders on its worker. While the facade works, only the
// newest preview waits and is sent when it is free again, so typing never
// waits and a newer change supersedes an older one. Commit and cancel go
// after the preview under way, and finished() tells how they ended.
#include "wordart/text_item.h"

#include <QObject>

#include <optional>

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::wordart::ui {

class TextItemLink : public QObject {
  Q_OBJECT

 public:
  // `viewScale`: screen pixels per canvas pixel of the page view.
  TextItemLink(editor::EditorFacade& facade, int frame, double viewScale, QObject* parent = nullptr);

  int frame() const { return m_frame; }
  // The item's settings as its record keeps them; a new item starts with
  // the font family and size committed last in this run (the default CJK
  // family before the first commit).
  TextItemSettings load() const;

  void preview(const TextItemSettings& settings);
  void commit(const TextItemSettings& settings);
  void cancel();
  // A commit or a cancel has been asked for and has not ended yet.
  bool isEnding() const { return m_ending.has_value(); }
  // A preview waits for the facade.
  bool isWaiting() const { return m_waitingPreview.has_value(); }

 signals:
  // The commit (committed true) or the cancel ended; ok false when the
  // facade refused or failed it.
  void finished(bool committed, bool ok);

 private:
  enum class Call { Preview, Commit, Cancel };
  // Sends what waits when the facade is free.
  void sendWaiting();
  void end(bool ok);

  editor::EditorFacade& m_facade;
  int m_frame;
  double m_viewScale;
  std::optional<TextItemSettings> m_waitingPreview;
  std::optional<Call> m_ending;  // commit or cancel asked for
  TextItemSettings m_endingSettings;
  bool m_endSent = false;
};

}  // namespace vtl::wordart::ui
