#pragma once
// The text editor's one link to the open album: it reads the item's
// settings, and sends previews, the commit and the cancel to the editor
// facade. The facade renders on its worker; while it works, only the newest
// preview is kept and sent when it is free again, so typing never waits and
// a newer change supersedes an older one. Commit and cancel go after the
// preview under way, and finished() tells how they ended.
#include "wordart/ui/text_editor_values.h"

#include <QObject>

#include <optional>

namespace vtl::editor {
class EditorFacade;
}

namespace vtl::wordart::ui {

class TextItemLink : public QObject {
  Q_OBJECT

 public:
  TextItemLink(editor::EditorFacade& facade, int frame, double viewScale, QObject* parent = nullptr);

  int frame() const { return m_frame; }
  // The item's settings as its record keeps them; a new item gets the font
  // family and size used last.
  TextEditorValues load() const;

  void preview(const TextEditorValues& values);
  void commit(const TextEditorValues& values);
  void cancel();
  // A commit or a cancel has been asked for and has not ended yet.
  bool isEnding() const { return m_ending.has_value(); }

 signals:
  // The commit (committed true) or the cancel ended; ok false when the
  // facade refused or failed it.
  void finished(bool committed, bool ok);

 private:
  enum class Call { Preview, Commit, Cancel };
  // Sends what waits when the facade is free.
  void sendWaiting();
  // The facade call itself; false when refused.
  bool send(Call call, const TextEditorValues& values);

  editor::EditorFacade& m_facade;
  int m_frame;
  double m_viewScale;
  std::optional<TextEditorValues> m_waitingPreview;
  std::optional<Call> m_ending;  // commit or cancel asked for
  TextEditorValues m_endingValues;
  bool m_endSent = false;
};

}  // namespace vtl::wordart::ui
