#pragma once
// "新增页面": how many pages to add, whether templates should fill them and
// whether to offer the dialog again. It only shows and returns the choice
// (editor::AddPagesDialog); the page strip adds the spreads.
#include "editor/page_strip.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vtl::editor::ui {

class AddPagesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AddPagesDialog(const editor::AddPagesDialog& offer, QWidget* parent = nullptr);

  // The offer as the user left it.
  editor::AddPagesDialog choice() const;
  // The page count chosen, 0 when the list is empty.
  int chosenPages() const;

  QComboBox* pageCounts() const { return m_pageCounts; }
  QCheckBox* autoTemplates() const { return m_autoTemplates; }
  QCheckBox* dontShowAgain() const { return m_dontShowAgain; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

 private:
  editor::AddPagesDialog m_offer;
  QComboBox* m_pageCounts = nullptr;
  QCheckBox* m_autoTemplates = nullptr;
  QCheckBox* m_dontShowAgain = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace vtl::editor::ui
