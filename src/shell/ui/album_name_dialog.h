#pragma once
// The album-name dialog `frmAlbumName`: a name box, a folder box with a
// folder browser, the live line folder + "/" + name, and the page box. OK
// hands the name and folder to the naming rules (ConfirmAlbumName), which
// say what is wrong in their own words; the dialog stays open until they
// give a build folder, then keeps it for the caller. Beside the page box, the
// price link "查看价格" asks the owner for the price of that many pages
// (shown only when the owner offers it).
#include "album/album_record.h"
#include "shell/new_album_folder.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vtl::shell::ui {

class ElidedPathLabel;

class AlbumNameDialog : public QDialog {
  Q_OBJECT

 public:
  // The folder browser: the chosen folder, or "" when cancelled. Tests put
  // their own in place of the system's.
  using FolderBrowser = std::function<QString(QWidget* parent, const QString& start)>;

  explicit AlbumNameDialog(const album::AlbumRecord& product, QWidget* parent = nullptr);
  ~AlbumNameDialog() override;

  void setFolderBrowser(FolderBrowser browser) { m_browse = std::move(browser); }
  // The price link's window, given the product and the pages chosen.
  using PriceOpener = std::function<void(QWidget* parent, const album::AlbumRecord& product, int pages)>;
  void setPriceOpener(PriceOpener opener);

  QString name() const;
  QString folder() const;
  // The pages chosen, as the album will have them (AlbumPagesForChosen).
  int pages() const;
  // The text under the boxes: where the album will be (the label cuts a
  // long one in the middle; this is the whole path).
  QString pathLine() const;
  QLabel* pathLabel() const;
  // After OK: the build folder of the new album (null before), and the
  // prompt for the photo selection.
  std::unique_ptr<NewAlbumFolder> takeAlbumFolder() { return std::move(m_albumFolder); }
  QString photoPrompt() const { return m_photoPrompt; }

  QLineEdit* nameBox() const { return m_name; }
  QLineEdit* folderBox() const { return m_folder; }
  QSpinBox* pageBox() const { return m_pages; }
  QPushButton* browseButton() const { return m_browseButton; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* priceLink() const { return m_price; }

 public slots:
  void accept() override;

 private:
  void browse();
  void updatePathLine();
  void updateSpreads();

  album::AlbumRecord m_product;
  FolderBrowser m_browse;
  PriceOpener m_openPrice;
  std::unique_ptr<NewAlbumFolder> m_albumFolder;
  QString m_photoPrompt;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_folder = nullptr;
  QSpinBox* m_pages = nullptr;
  ElidedPathLabel* m_path = nullptr;
  QLabel* m_spreads = nullptr;
  QPushButton* m_browseButton = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QPushButton* m_price = nullptr;
};

}  // namespace vtl::shell::ui
