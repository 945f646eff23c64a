/*
 * Asks for a new album's name, the folder it goes in and its page count, and shows the resulting
 * album path, the spread count and, when an opener is set, a price button. Every edit of the name
 * or folder rebuilds the path line, and every page change rebuilds the spread text from the
 * corrected count that pages() gives. The folder chooser is held in m_browse, which starts as the
 * system dialog. On OK the album workflow checks the name and makes the folder; only then does the
 * dialog keep that folder and the photo prompt and close.
 */
#include "shell/ui/album_name_dialog.h"

#include "shell/album_workflow_create.h"
#include "shell/album_workflow_name.h"
#include "shell/price_pages.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vtl::shell::ui {
namespace {

QString systemFolderBrowser(QWidget* parent, const QString& start) {
  // Returns an empty string when the user cancels, which browse() treats as no change.
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("选择相册保存位置"), start);
}

// Widest the line asks to be, in average characters; a longer path is cut.
constexpr int kPathLineChars = 70;

}  // namespace

// One line that never pushes the dialog wider than the screen nor over its
// other rows: a path longer than the line is cut in the middle (the folder's
// start and the name's end stay), the whole path in the tooltip.
class ElidedPathLabel : public QLabel {
 public:
  using QLabel::QLabel;

  const QString& path() const { return m_path; }
  // The tooltip and accessible name keep the full path while the shown text may be cut.
  void setPath(const QString& path) {
    m_path = path;
    setToolTip(path);
    setAccessibleName(path);
    elide();
  }
  QSize sizeHint() const override {
    const QFontMetrics metrics = fontMetrics();
    // Asks for the path's full width, capped at 70 average characters: with 7-pixel characters, a
    // long path asks for at most 490 pixels plus margins.
    const int wanted =
        std::min(metrics.horizontalAdvance(m_path), metrics.averageCharWidth() * kPathLineChars);
    const QMargins margins = contentsMargins();
    return {wanted + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
  }
  QSize minimumSizeHint() const override {
    // Lets the label shrink to about 10 characters wide.
    return {fontMetrics().averageCharWidth() * 10, sizeHint().height()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // The cut text depends on the width, so it is redone after every resize.
    elide();
  }

 private:
  void elide() {
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, contentsRect().width()));
  }

  QString m_path;
};

AlbumNameDialog::AlbumNameDialog(const album::AlbumRecord& product, QWidget* parent)
    : QDialog(parent), m_product(product), m_browse(systemFolderBrowser) {
  setObjectName(QStringLiteral("frmAlbumName"));
  setWindowTitle(QStringLiteral("相册命名"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  m_name = new QLineEdit;
  m_name->setObjectName(QStringLiteral("txtName"));
  m_name->setPlaceholderText(QStringLiteral("请输入相册名称"));
  m_folder = new QLineEdit(QDir::toNativeSeparators(DefaultAlbumsFolder()));
  m_folder->setObjectName(QStringLiteral("txtFolder"));
  m_folder->setCursorPosition(0);  // the start of a long path says more than its end
  m_browseButton = new QPushButton(QStringLiteral("浏览..."));
  m_browseButton->setObjectName(QStringLiteral("cmdBrowse"));
  // Not auto-default, so Enter in the fields still presses OK, the dialog's default button.
  m_browseButton->setAutoDefault(false);
  const PageRange range = NewAlbumPageRange(product);
  m_pages = new QSpinBox;
  m_pages->setObjectName(QStringLiteral("txtPages"));
  m_pages->setRange(range.fewest, range.most);
  // Only the pages a book can have: two pages a spread, the covers one each.
  m_pages->setSingleStep(2);
  m_pages->setValue(range.preset);
  m_pages->setSuffix(QStringLiteral(" 页"));
  m_pages->setMinimumWidth(110);
  m_spreads = new QLabel;
  m_spreads->setObjectName(QStringLiteral("lblSpreads"));
  // The price link, as a button the keyboard reaches.
  m_price = new QPushButton(QString::fromUtf8(kPriceLinkCaption));
  m_price->setObjectName(QStringLiteral("lblPrice"));
  m_price->setAutoDefault(false);
  // Hidden until setPriceOpener gives an opener.
  m_price->hide();
  m_path = new ElidedPathLabel;
  m_path->setObjectName(QStringLiteral("lblPath"));
  m_ok = new QPushButton(QStringLiteral("确定"));
  m_ok->setObjectName(QStringLiteral("cmdOK"));
  m_ok->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("取消"));
  m_cancel->setObjectName(QStringLiteral("cmdCancel"));
  m_cancel->setAutoDefault(false);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_folder, 1);
  folderRow->addWidget(m_browseButton);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->addRow(QStringLiteral("相册名称："), m_name);
  form->addRow(QStringLiteral("保存位置："), folderRow);
  auto* pagesRow = new QHBoxLayout;
  pagesRow->addWidget(m_pages);
  pagesRow->addWidget(m_spreads);
  pagesRow->addWidget(m_price);
  pagesRow->addStretch(1);
  form->addRow(QStringLiteral("页数："), pagesRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(10);
  layout->addLayout(form);
  layout->addWidget(m_path);
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(540);

  // The tab order follows the rows from top to bottom, then OK and Cancel.
  setTabOrder(m_name, m_folder);
  setTabOrder(m_folder, m_browseButton);
  setTabOrder(m_browseButton, m_pages);
  setTabOrder(m_pages, m_price);
  setTabOrder(m_price, m_ok);
  setTabOrder(m_ok, m_cancel);
  m_name->setFocus();

  connect(m_name, &QLineEdit::textChanged, this, &AlbumNameDialog::updatePathLine);
  connect(m_folder, &QLineEdit::textChanged, this, &AlbumNameDialog::updatePathLine);
  connect(m_browseButton, &QPushButton::clicked, this, &AlbumNameDialog::browse);
  connect(m_pages, &QSpinBox::valueChanged, this, &AlbumNameDialog::updateSpreads);
  // A typed count the book cannot have becomes the one it will have.
  connect(m_pages, &QSpinBox::editingFinished, this, [this] { m_pages->setValue(pages()); });
  connect(m_ok, &QPushButton::clicked, this, &AlbumNameDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &AlbumNameDialog::reject);
  connect(m_price, &QPushButton::clicked, this, [this] {
    // The opener gets the corrected count from pages(), not the raw spin box value.
    if (m_openPrice) m_openPrice(this, m_product, pages());
  });
  // Filled once here, since the signals fire only on later changes.
  updatePathLine();
  updateSpreads();
}

AlbumNameDialog::~AlbumNameDialog() = default;

void AlbumNameDialog::setPriceOpener(PriceOpener opener) {
  m_openPrice = std::move(opener);
  // An empty opener hides the button again.
  m_price->setVisible(static_cast<bool>(m_openPrice));
}

QString AlbumNameDialog::name() const { return m_name->text(); }

// Native separators typed or shown in the field become "/" for the workflow functions.
QString AlbumNameDialog::folder() const { return QDir::fromNativeSeparators(m_folder->text()); }

int AlbumNameDialog::pages() const {
  // AlbumPagesForChosen maps the spin box value to a count the book can have, and the clamp keeps
  // that count within the spin box range, so it can be set back on the spin box without being
  // changed again.
  return std::clamp(AlbumPagesForChosen(m_pages->value()), m_pages->minimum(), m_pages->maximum());
}

void AlbumNameDialog::updateSpreads() {
  m_spreads->setText(QStringLiteral("（%1 个跨页）").arg(SpreadsForChosenPages(pages())));
}

QString AlbumNameDialog::pathLine() const { return m_path->path(); }

QLabel* AlbumNameDialog::pathLabel() const { return m_path; }

void AlbumNameDialog::updatePathLine() {
  // Rebuilt from folder() and name() on each edit of either field.
  m_path->setPath(QDir::toNativeSeparators(AlbumFolderPath(folder(), name())));
}

void AlbumNameDialog::browse() {
  // An unset m_browse acts like a cancelled choice; the chooser starts at the current folder.
  const QString chosen = m_browse ? m_browse(this, folder()) : QString();
  if (chosen.isEmpty()) return;
  m_folder->setText(QDir::toNativeSeparators(FolderFromBrowser(chosen)));
  // Shows the start of a long path, as at construction.
  m_folder->setCursorPosition(0);
}

void AlbumNameDialog::accept() {
  // The rules tell the user what is wrong; the dialog then stays.
  std::unique_ptr<NewAlbumFolder> made = ConfirmAlbumName(name(), folder());
  // On refusal nothing is stored and the name field gets the focus.
  if (!made) {
    m_name->setFocus();
    return;
  }
  // The dialog takes ownership of the folder that ConfirmAlbumName made.
  m_albumFolder = std::move(made);
  // The photo prompt is worked out from the final page count before the dialog closes.
  m_photoPrompt = PhotoPrompt(pages(), PhotosForPages(m_product, pages()));
  QDialog::accept();
}

}  // namespace vtl::shell::ui
