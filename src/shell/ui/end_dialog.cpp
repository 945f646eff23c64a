/*
 * Builds the closing dialog: a question over three buttons, exit, new album and open album, each
 * of which records its Choice and accepts the dialog. A caller reads choice() after exec();
 * closing with Esc rejects the dialog without a choice, so it stays None.
 */
#include "shell/ui/end_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vtl::shell::ui {

EndDialog::EndDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmEnd"));
  setWindowTitle(QStringLiteral("退出"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* question = new QLabel(QStringLiteral("您接下来要做什么？"));
  m_exit = new QPushButton(QStringLiteral("退出"));
  m_exit->setObjectName(QStringLiteral("cmdExit"));
  m_newAlbum = new QPushButton(QStringLiteral("新建相册"));
  m_newAlbum->setObjectName(QStringLiteral("cmdNew"));
  m_openAlbum = new QPushButton(QStringLiteral("开启相册"));
  m_openAlbum->setObjectName(QStringLiteral("cmdOpen"));
  // Enter takes the button that has the focus; the first one is exit.
  for (QPushButton* button : {m_exit, m_newAlbum, m_openAlbum}) button->setAutoDefault(true);
  m_exit->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_exit);
  buttons->addWidget(m_newAlbum);
  buttons->addWidget(m_openAlbum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(14);
  layout->addWidget(question);
  layout->addLayout(buttons);
  setMinimumWidth(400);

  setTabOrder(m_exit, m_newAlbum);
  setTabOrder(m_newAlbum, m_openAlbum);
  m_exit->setFocus();

  connect(m_exit, &QPushButton::clicked, this, [this] { choose(Choice::Exit); });
  connect(m_newAlbum, &QPushButton::clicked, this, [this] { choose(Choice::NewAlbum); });
  connect(m_openAlbum, &QPushButton::clicked, this, [this] { choose(Choice::OpenAlbum); });
}

// The choice is stored before accept() so it is already set when exec() returns to the caller.
void EndDialog::choose(Choice choice) {
  m_choice = choice;
  accept();
}

}  // namespace vtl::shell::ui
