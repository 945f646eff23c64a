/*
 * A Qt dialog that shows an editor::AddPagesDialog offer and returns the user's changes. The
 * constructor fills the page-count list, with each item's data holding the count, and the two
 * check boxes from the offer, then lays them out above OK and Cancel. choice() copies the offer
 * and overwrites only the three user-editable fields, and chosenPages() reads the count of the
 * selected item.
 */
#include "editor/ui/add_pages_dialog.h"

#include "shell/ui/app_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vtl::editor::ui {

AddPagesDialog::AddPagesDialog(const editor::AddPagesDialog& offer, QWidget* parent)
    : QDialog(parent), m_offer(offer) {
  setObjectName(QStringLiteral("frmAddPage"));
  setWindowTitle(offer.title);
  auto* text = new QLabel(offer.text, this);
  text->setWordWrap(true);
  m_pageCounts = new QComboBox(this);
  m_pageCounts->setObjectName(QStringLiteral("pageCounts"));
  // The shown text and the item data are both the page count; chosenPages reads the data.
  for (const int pages : offer.pageCounts) m_pageCounts->addItem(QString::number(pages), pages);
  // An out-of-range preselection is ignored, leaving Qt's default index (the first item, or -1
  // when the list is empty).
  if (offer.selected >= 0 && offer.selected < m_pageCounts->count()) {
    m_pageCounts->setCurrentIndex(offer.selected);
  }
  auto* countLabel = new QLabel(QStringLiteral("页数："), this);
  countLabel->setBuddy(m_pageCounts);
  m_autoTemplates = new QCheckBox(offer.autoTemplatesText, this);
  m_autoTemplates->setObjectName(QStringLiteral("autoTemplates"));
  m_autoTemplates->setChecked(offer.autoTemplates);
  m_dontShowAgain = new QCheckBox(offer.dontShowAgainText, this);
  m_dontShowAgain->setObjectName(QStringLiteral("dontShowAgain"));
  m_dontShowAgain->setChecked(offer.dontShowAgain);
  m_ok = shell::ui::NewWindowButton("确定", "cmdOK", this);
  m_cancel = shell::ui::NewWindowButton("取消", "cmdCancel", this);
  // Enter confirms the count chosen in the list.
  m_ok->setDefault(true);
  // With no counts to choose, OK stays disabled, so only Cancel closes the dialog.
  m_ok->setEnabled(!offer.pageCounts.isEmpty());

  auto* count = new QHBoxLayout;
  count->addWidget(countLabel);
  count->addWidget(m_pageCounts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(count);
  layout->addWidget(m_autoTemplates);
  layout->addWidget(m_dontShowAgain);
  layout->addStretch(1);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The minimum width grows with the offer text, at half its single-line advance plus 80 pixels,
  // and word wrap takes the rest.
  setMinimumWidth(fontMetrics().horizontalAdvance(offer.text) / 2 + 80);
}

editor::AddPagesDialog AddPagesDialog::choice() const {
  // Starting from the stored offer carries its title, texts and counts through unchanged.
  editor::AddPagesDialog choice = m_offer;
  choice.selected = m_pageCounts->currentIndex();
  choice.autoTemplates = m_autoTemplates->isChecked();
  choice.dontShowAgain = m_dontShowAgain->isChecked();
  return choice;
}

int AddPagesDialog::chosenPages() const {
  // A current index of -1, which happens only with an empty list, gives 0 instead of reading
  // invalid data.
  return m_pageCounts->currentIndex() < 0 ? 0 : m_pageCounts->currentData().toInt();
}

}  // namespace vtl::editor::ui
