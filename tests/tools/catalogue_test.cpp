// The bundled catalogue as the build lays it out in the application folder:
// enough templates of every size class, products whose templates exist, pages
// that keep photos and texts off the trim line and out of the fold, and
// templates that the editor applies without a complaint.
#include "album/album_file.h"
#include "album/album_info_xml.h"
#include "album/album_list_entry.h"
#include "album/album_record.h"
#include "editor/apply_template.h"
#include "editor/frame_tools.h"
#include "editor/frames.h"
#include "editor/page_guides.h"
#include "editor/template_set.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "template/template_file.h"
#include "template/template_package.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

using namespace vtl;

namespace {

// The application folder the build fills: beside the test programs' folder,
// or where VTL_CATALOGUE_APP_FOLDER points.
QString CatalogueAppFolder() {
  const QString chosen = qEnvironmentVariable("VTL_CATALOGUE_APP_FOLDER");
  if (!chosen.isEmpty()) return chosen;
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  return QDir(self.canonicalFilePath() + QStringLiteral("/../../Folimora")).absolutePath();
}

struct CatalogueTemplate {
  QString id;  // file name without ".tpt"
  QString path;
  templates::TemplateHeader header;
};

struct Product {
  QString path;
  QString xml;
  album::AlbumRecord record;
  album::AlbumListEntry entry;
};

// A page of each size class in canvas pixels: the millimetre size at 254 dpi,
// scaled so that its shorter side is 500 pixels.
const std::map<int, QSize> kPageOfClass = {
    {0, QSize(681, 500)}, {1, QSize(500, 500)}, {2, QSize(500, 681)}};

class CatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app = new QString(CatalogueAppFolder());
    catalogue = new std::vector<CatalogueTemplate>();
    products = new std::vector<Product>();

    const QDir templateDir(*app + QStringLiteral("/Data/template"));
    for (const QFileInfo& file : templateDir.entryInfoList({QStringLiteral("*.tpt")}, QDir::Files,
                                                           QDir::Name)) {
      CatalogueTemplate t{file.completeBaseName(), file.filePath(), {}};
      if (templates::ReadTemplateHeader(t.path, t.header)) {
        catalogue->push_back(t);
      } else {
        ADD_FAILURE() << "unreadable template " << t.path.toStdString();
      }
    }
    const QDir albumDir(*app + QStringLiteral("/Data/Album"));
    for (const QFileInfo& file :
         albumDir.entryInfoList({QStringLiteral("*.abm")}, QDir::Files, QDir::Name)) {
      Product p;
      p.path = file.filePath();
      QByteArray unused;
      const auto entry = album::ReadAlbumListEntry(p.path);
      if (!entry || !album::ReadAlbumPart(p.path, QStringLiteral("XML"), unused, p.xml) ||
          !album::ReadAlbumInfo(p.xml, p.record)) {
        ADD_FAILURE() << "unreadable product file " << p.path.toStdString();
        continue;
      }
      p.entry = *entry;
      products->push_back(p);
    }
  }

  static void TearDownTestSuite() {
    delete app;
    delete catalogue;
    delete products;
  }

  void SetUp() override { platform::setAppFolder(*app); }
  void TearDown() override { platform::setAppFolder(QString()); }

  static std::vector<CatalogueTemplate> TemplatesOfClass(int sizeClass) {
    std::vector<CatalogueTemplate> out;
    for (const auto& t : *catalogue) {
      if (t.header.kind == sizeClass) out.push_back(t);
    }
    return out;
  }

  static const CatalogueTemplate* FindTemplate(const QString& id) {
    for (const auto& t : *catalogue) {
      if (t.id.compare(id, Qt::CaseInsensitive) == 0) return &t;
    }
    return nullptr;
  }

  static QString* app;
  static std::vector<CatalogueTemplate>* catalogue;
  static std::vector<Product>* products;
};

QString* CatalogueTest::app = nullptr;
std::vector<CatalogueTemplate>* CatalogueTest::catalogue = nullptr;
std::vector<Product>* CatalogueTest::products = nullptr;

TEST_F(CatalogueTest, EachSizeClassOffersTwentyTemplatesFromOneToManyPhotos) {
  for (int sizeClass : {0, 1, 2}) {
    SCOPED_TRACE(sizeClass);
    const auto list = TemplatesOfClass(sizeClass);
    EXPECT_GE(list.size(), 20u);
    std::set<int> frameCounts;
    for (const auto& t : list) {
      SCOPED_TRACE(t.id.toStdString());
      EXPECT_EQ(t.header.version, 3);
      EXPECT_FALSE(t.header.displayName().isEmpty());
      QByteArray preview;
      ASSERT_TRUE(templates::ReadTemplateSection(t.path, QStringLiteral("PRE"), preview));
      const QImage picture = QImage::fromData(preview);
      ASSERT_FALSE(picture.isNull());
      const QSize page = kPageOfClass.at(sizeClass);
      // The preview shows the page in its own proportions.
      EXPECT_NEAR(double(picture.width()) / picture.height(),
                  double(page.width()) / page.height(), 0.02);
      frameCounts.insert(t.header.frameCount);
    }
    ASSERT_FALSE(frameCounts.empty());
    for (int photos = 1; photos <= 6; ++photos) {
      EXPECT_TRUE(frameCounts.count(photos)) << photos << " photos";
    }
    EXPECT_GT(*frameCounts.rbegin(), 10);
  }
}

// The rectangle of `layer` that shows anything: the bounding box of its
// pixels that are not fully transparent, or its whole rectangle when it has no
// picture (a frame box).
QRect VisibleRect(const canvas::Layer& layer) {
  const QRect rect = layer.rect();
  if (layer.picture.isNull() || !layer.picture.hasAlphaChannel()) return rect;
  const QImage argb = layer.picture.convertToFormat(QImage::Format_ARGB32);
  int minX = argb.width(), minY = argb.height(), maxX = -1, maxY = -1;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return QRect();
  const double sx = double(rect.width()) / argb.width();
  const double sy = double(rect.height()) / argb.height();
  return QRect(QPoint(rect.left() + int(minX * sx), rect.top() + int(minY * sy)),
               QPoint(rect.left() + int((maxX + 1) * sx) - 1, rect.top() + int((maxY + 1) * sy) - 1));
}

// The guides as the editor draws them on the session's spread: the inner edge
// of the trim band and the binding band over the fold.
struct Bands {
  QRectF insideTrim;
  double foldLeft = 0;
  double foldRight = 0;
};

Bands BandsOf(editor::AlbumSession& s) {
  editor::EnsurePageGuides(s);
  const auto& canvas = s.canvas;
  const int margin = canvas.findObject(QString::fromLatin1(editor::kGuideMargin));
  const int centre = canvas.findObject(QString::fromLatin1(editor::kGuideMarginCenter));
  auto number = [&](int object, const char* key) {
    return canvas.objectProperty(object, QString::fromLatin1(key)).toDouble();
  };
  // The band is a rectangle outline whose pen is centred on its edge.
  const double halfPen = number(margin, "PENWIDTH") / 2;
  Bands bands;
  bands.insideTrim = QRectF(number(margin, "LEFT") + halfPen, number(margin, "TOP") + halfPen,
                            number(margin, "WIDTH") - 2 * halfPen,
                            number(margin, "HEIGHT") - 2 * halfPen);
  bands.foldLeft = number(centre, "LEFT");
  bands.foldRight = bands.foldLeft + number(centre, "WIDTH");
  return bands;
}

// Collects every warning the code under test reports through Qt's log.
class WarningTrap {
 public:
  WarningTrap() {
    messages().clear();
    m_previous = qInstallMessageHandler(&WarningTrap::handle);
  }
  ~WarningTrap() { qInstallMessageHandler(m_previous); }
  static QStringList& messages() {
    static QStringList list;
    return list;
  }

 private:
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) messages() << text;
  }
  QtMessageHandler m_previous = nullptr;
};

// Every template of a class applied to both pages of a spread of that class's
// product geometry: the editor complains of nothing, every photo frame of the
// header arrives, no two photos overlap, and each photo (border and shadow
// included) and each text lies inside the trim band and clear of the fold;
// a text also lies where the editor lets it be dragged.
// A few templates of each class carry a sample text (titles and captions).
TEST_F(CatalogueTest, TemplatesApplyToEitherPageInsideTheSafeArea) {
  for (int sizeClass : {0, 1, 2}) {
    SCOPED_TRACE(sizeClass);
    const Product* product = nullptr;
    for (const auto& p : *products) {
      if (p.record.Size == sizeClass) product = &p;
    }
    ASSERT_NE(product, nullptr);
    const album::AlbumRecord& r = product->record;
    test::AlbumFixture album({.pageWidth = r.Width,
                              .pageHeight = r.Height,
                              .res = r.Res,
                              .displayScale = std::min(r.RealPixelWidth / 500.0,
                                                       r.RealPixelHeight / 500.0),
                              .spreads = 3,
                              .currentSpread = 2});
    ASSERT_TRUE(album.ok());
    editor::AlbumSession& s = album.session;
    const Bands bands = BandsOf(s);

    const auto list = TemplatesOfClass(sizeClass);
    ASSERT_FALSE(list.empty());
    std::set<QString> withText;
    for (const auto& t : list) {
      for (int side : {0, 1}) {
        SCOPED_TRACE(t.id.toStdString() + (side ? " right" : " left"));
        ASSERT_TRUE(s.canvas.newBlankImage(2 * s.pageWidth(), s.pageHeight()));
        {
          WarningTrap trap;
          ASSERT_TRUE(editor::ApplyTemplate(s, t.path, side, false));
          EXPECT_TRUE(WarningTrap::messages().isEmpty())
              << WarningTrap::messages().join('\n').toStdString();
        }
        std::vector<QRect> photoBoxes;
        for (int n = 1; n <= editor::FrameCount(s.canvas); ++n) {
          const editor::FrameRecord record = editor::ReadFrame(s.canvas, n);
          EXPECT_EQ(record.side(), side);
          std::vector<QRect> shown;
          if (record.kind() == editor::kFrameKindPhoto) {
            photoBoxes.push_back(s.canvas.layerRect(editor::BoxLayer(n)));
            for (int layer : editor::FrameLayers(n)) shown.push_back(VisibleRect(s.canvas.layer(layer)));
          } else if (record.kind() == editor::kFrameKindText) {
            withText.insert(t.id);
            // The text's frame box is the area it may be moved in; what shows
            // is the content layer.
            shown.push_back(VisibleRect(s.canvas.layer(editor::ContentLayer(n))));
            // It stands where the editor keeps a dragged text (a band's width
            // off the outer edges, two towards the fold): touching it must not
            // make it jump.
            s.selectedFrame = n;
            EXPECT_FALSE(editor::DragSelectedFrame(s, 0, 0, 1.0))
                << "text " << n << " jumps when touched";
            s.selectedFrame = 0;
          } else {
            continue;  // decoration: backgrounds and shapes run to the page edge
          }
          for (const QRect& box : shown) {
            if (box.isEmpty()) continue;
            const QRectF edges(box.left(), box.top(), box.width(), box.height());
            EXPECT_TRUE(bands.insideTrim.contains(edges))
                << "frame " << n << " reaches into the trim band";
            EXPECT_TRUE(edges.right() <= bands.foldLeft || edges.left() >= bands.foldRight)
                << "frame " << n << " reaches into the fold band";
          }
        }
        EXPECT_EQ(int(photoBoxes.size()), t.header.frameCount);
        for (size_t a = 0; a < photoBoxes.size(); ++a) {
          for (size_t b = a + 1; b < photoBoxes.size(); ++b) {
            EXPECT_FALSE(photoBoxes[a].intersects(photoBoxes[b]))
                << "photos " << a + 1 << " and " << b + 1 << " overlap";
          }
        }
      }
    }
    EXPECT_GE(withText.size(), 3u);
  }
}

// Spread entries every product starts with: the covers, the flyleaf's right
// page and both pages of every inner spread name a template of the product's
// size class; the flyleaf's left page (the inside of the cover) may be empty.
TEST_F(CatalogueTest, ProductsNameTemplatesOfTheirClass) {
  std::map<int, std::set<int>> spreadsOfClass, limitsOfClass;
  for (const auto& p : *products) {
    const album::AlbumRecord& r = p.record;
    SCOPED_TRACE(p.path.toStdString());
    ASSERT_TRUE(kPageOfClass.count(r.Size));
    EXPECT_EQ(QSize(r.Width, r.Height), kPageOfClass.at(r.Size));
    EXPECT_EQ(r.Res, 254);
    EXPECT_GE(r.PageCount, 3);
    EXPECT_LE(r.MinPage, r.PageCount);
    EXPECT_GE(r.MaxPage, r.PageCount);
    ASSERT_EQ(int(r.Pages.size()), r.PageCount);
    spreadsOfClass[r.Size].insert(r.PageCount);
    limitsOfClass[r.Size].insert(r.MinPage * 1000 + r.MaxPage);

    int frames = 0;
    for (int i = 0; i < r.PageCount; ++i) {
      for (int side : {0, 1}) {
        const QString id = side == 0 ? r.Pages[i].TemplateLeft : r.Pages[i].TemplateRight;
        if (i == editor::kFlyleafSpread && side == 0 && id.isEmpty()) continue;
        SCOPED_TRACE("spread " + std::to_string(i) + " side " + std::to_string(side) + ": " +
                     id.toStdString());
        const CatalogueTemplate* t = FindTemplate(id);
        ASSERT_NE(t, nullptr);
        // Found the way the editor finds a product's templates.
        EXPECT_TRUE(QFileInfo::exists(editor::TemplatePathOfId(id)));
        EXPECT_EQ(t->header.kind, r.Size);
        frames += t->header.frameCount;
      }
    }
    // The product list promises as many photos as the new album has frames.
    EXPECT_EQ(p.entry.photoCount, frames);
  }
  for (int sizeClass : {0, 1, 2}) {
    EXPECT_GE(spreadsOfClass[sizeClass].size(), 2u) << "page counts of class " << sizeClass;
    EXPECT_GE(limitsOfClass[sizeClass].size(), 2u) << "page limits of class " << sizeClass;
  }
}

// What the product window and the start page show for each product.
TEST_F(CatalogueTest, ProductListCaptionsReadRight) {
  struct Case {
    QString file;
    QString catalogueCaption;
    QString startPageCaption;
  };
  const std::vector<Case> cases = {
      {"1001.abm", "横册  21 页/65 张", "横款精装 21 页(21页)"},
      {"1002.abm", "横册  41 页/141 张", "横款典藏 41 页(41页)"},
      {"2001.abm", "方册  15 页/41 张", "方款轻享 15 页(15页)"},
      {"2002.abm", "方册  31 页/99 张", "方款精装 31 页(31页)"},
      {"3001.abm", "竖册  21 页/61 张", "竖款精装 21 页(21页)"},
      {"3002.abm", "竖册  31 页/79 张", "竖款写真 31 页(31页)"},
  };
  ASSERT_EQ(products->size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const auto found = std::find_if(products->begin(), products->end(), [&](const Product& p) {
      return QFileInfo(p.path).fileName() == c.file;
    });
    ASSERT_NE(found, products->end());
    EXPECT_EQ(album::CatalogueCaption(found->entry), c.catalogueCaption);
    EXPECT_EQ(album::ProductListCaption(found->entry), c.startPageCaption);
    // The list shows the front cover's preview.
    EXPECT_FALSE(QImage::fromData(found->entry.thumbnail).isNull());
  }
}

// Each product also ships as a package; installed into a fresh application
// folder it brings every template its spreads name.
TEST_F(CatalogueTest, PackagesInstallTheirProductWithEveryTemplate) {
  const QDir packages(*app + QStringLiteral("/Packages"));
  const auto files = packages.entryInfoList({QStringLiteral("*.TPK")}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), qsizetype(products->size()));
  for (const QFileInfo& file : files) {
    SCOPED_TRACE(file.fileName().toStdString());
    test::TestFolder fresh;
    platform::setAppFolder(fresh.path());
    ASSERT_TRUE(platform::ensureAppFolderLayout());
    platform::ScriptedPrompter prompter;
    platform::setPrompter(&prompter);
    QString id;
    int size = -1;
    const bool installed = templates::InstallTemplatePackage(file.filePath(), id, size);
    platform::setPrompter(nullptr);
    ASSERT_TRUE(installed);
    EXPECT_EQ(id, file.completeBaseName());

    const QString abm = platform::appPath(QStringLiteral("Data\\Album\\") + id + ".abm");
    QByteArray unused;
    QString xml;
    album::AlbumRecord record;
    ASSERT_TRUE(album::ReadAlbumPart(abm, QStringLiteral("XML"), unused, xml));
    ASSERT_TRUE(album::ReadAlbumInfo(xml, record));
    EXPECT_EQ(record.Size, size);
    for (const auto& spread : record.Pages) {
      for (const QString& t : {spread.TemplateLeft, spread.TemplateRight}) {
        if (t.isEmpty()) continue;
        EXPECT_TRUE(QFileInfo::exists(editor::TemplatePathOfId(t))) << t.toStdString();
      }
    }
  }
}

}  // namespace
