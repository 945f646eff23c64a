/*
 * Tests the template browser's side. TemplatePassesFilter decides from a header alone whether a
 * template is listed for a requested kind and frame filter. ListTemplates scans one folder for
 * matching template files and reads their previews. DecodeTemplatePreview shrinks a preview
 * picture into a square box.
 */
#include "template/template_listing.h"
#include "template/template_writer.h"

#include "support/album_fixture.h"
#include "support/test_folder.h"
#include "template_bytes.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace vtl::templates;
using vtl::test::RawTemplate;
using vtl::test::TestFolder;

namespace {

TemplateHeader header(int version, int kind, int frames) {
  TemplateHeader h;
  h.name = "t";
  h.version = version;
  h.kind = kind;
  h.frameCount = frames;
  return h;
}

// Compares by file name only, so the expectations need no folder paths.
QStringList fileNames(const std::vector<TemplateListEntry>& entries) {
  QStringList names;
  for (const auto& entry : entries) names << QFileInfo(entry.path).fileName();
  return names;
}

}  // namespace

// Only version 3 is ever listed. A filter of -1 lists any kind and frame count. Filters up to 10
// need the asked kind and exactly that many frames. A filter F above 10 needs the kind and at
// least F frames.
TEST(TemplateListing, FilterRule) {
  const struct {
    int version, kind, frames;  // the template
    int askedKind, filter;      // the browser's request
    bool listed;
  } cases[] = {
      // clang-format off
      {3, 1, 3, 1, 3, true},     // exactly the frame count asked for
      {3, 1, 2, 1, 3, false},
      {3, 1, 4, 1, 3, false},    // below 11 the count must match exactly
      {3, 2, 3, 1, 3, false},    // other kind
      {3, 1, 0, 1, 0, true},
      {3, 1, 12, 1, 11, true},   // 11 stands for more than ten
      {3, 1, 11, 1, 11, true},
      {3, 1, 10, 1, 11, false},
      {3, 2, 12, 1, 11, false},
      {3, 1, 12, 1, 10, false},  // 10 is an exact count
      {3, 1, 12, 1, 13, false},  // above 10: F or more
      {3, 1, 13, 1, 13, true},
      {3, 7, 5, 1, -1, true},    // no filter: kind is not tested
      {3, 1, 5, 9, -1, true},
      {2, 1, 3, 1, 3, false},    // only version 3
      {4, 1, 3, 1, -1, false},
      {-1, 1, 3, 1, -1, false},
      // clang-format on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TemplatePassesFilter(header(c.version, c.kind, c.frames), c.askedKind, c.filter),
              c.listed)
        << "version " << c.version << " kind " << c.kind << " frames " << c.frames << " asked kind "
        << c.askedKind << " filter " << c.filter;
  }
}

TEST(TemplateListing, ListsTheMatchingTemplatesOfAFolderInNameOrder) {
  TestFolder dir;
  const auto add = [&](const QString& file, int version, int kind, int frames,
                       const QByteArray& preview) {
    RawTemplate raw;
    raw.version = version;
    raw.kind = kind;
    raw.frameCount = frames;
    raw.preview = preview;
    return dir.write(file, raw.bytes());
  };
  add("c.tpt", 3, 1, 3, "preview c");
  add("B.TPT", 3, 1, 3, {});  // listed without a preview
  add("a.tpt", 3, 1, 3, "preview a");
  add("old.tpt", 2, 1, 3, "old");
  add("other-kind.tpt", 3, 2, 3, "other");
  add("many.Tpt", 3, 1, 12, "many");
  add("few.tpt", 3, 1, 10, "few");
  add("not-a-template.txt", 3, 1, 3, "txt");
  add("sub/inner.tpt", 3, 1, 3, "inner");
  dir.write("broken.tpt", "TPLT");
  dir.write("empty.tpt", {});
  // A folder named like a template, a four-byte file, an empty file, a .txt file and a template in
  // a subfolder are all there to be skipped.
  QDir(dir.path()).mkdir("folder.tpt");

  const auto three = ListTemplates(dir.path(), 1, 3);
  // Names sort without regard to case (B.TPT between a and c), and the extension matches in any
  // case.
  EXPECT_EQ(fileNames(three), (QStringList{"a.tpt", "B.TPT", "c.tpt"}));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].preview, QByteArray("preview a"));
  EXPECT_TRUE(three[1].preview.isEmpty());
  EXPECT_EQ(three[2].header.frameCount, 3);
  // The path is the folder path joined to the file name, the same form TestFolder::path builds.
  EXPECT_EQ(three[0].path, dir.path("a.tpt"));

  // Among the version-3, kind-1 files, only many.Tpt has more than ten frames.
  EXPECT_EQ(fileNames(ListTemplates(dir.path(), 1, 11)), QStringList{"many.Tpt"});
  EXPECT_EQ(fileNames(ListTemplates(dir.path(), 2, 3)), QStringList{"other-kind.tpt"});
  // Kind 5 with no filter lists every version-3 template whatever its kind. old.tpt is version 2,
  // and the damaged files stay out.
  EXPECT_EQ(fileNames(ListTemplates(dir.path(), 5, -1)),
            (QStringList{"a.tpt", "B.TPT", "c.tpt", "few.tpt", "many.Tpt", "other-kind.tpt"}));
  // A missing folder gives an empty list rather than an error.
  EXPECT_TRUE(ListTemplates(dir.path("missing"), 1, -1).empty());
}

TEST(TemplateListing, WrittenTemplatesAreListed) {
  TestFolder dir;
  TemplateHeader h = header(3, 4, 2);
  h.name = "Written";
  ASSERT_TRUE(WriteTemplateFile(dir.path("w.tpt"), h, "pv", "stream"));
  const auto entries = ListTemplates(dir.path(), 4, 2);
  ASSERT_EQ(entries.size(), 1u);
  // The name written into the padded field reads back trimmed as the display name.
  EXPECT_EQ(entries[0].header.displayName(), "Written");
  EXPECT_EQ(entries[0].preview, QByteArray("pv"));
}

TEST(TemplateListing, PreviewsAreFittedIntoTheBrowsersBox) {
  const struct {
    QSize picture;
    QSize shown;
  } cases[] = {
      {{600, 440}, {120, 88}},   // decoded at a smaller scale, then fitted
      {{440, 600}, {88, 120}},
      {{80, 60}, {80, 60}},      // never scaled up
      {{1200, 1200}, {120, 120}},
  };
  // Each picture is fitted into 120x120 keeping its aspect ratio. 600x440 scales by 0.2 to 120x88,
  // while 80x60 already fits and stays as it is.
  for (const auto& c : cases) {
    const QImage shown = DecodeTemplatePreview(vtl::test::JpegBytes(vtl::test::GradientImage(c.picture)), 120);
    EXPECT_EQ(shown.size(), c.shown) << c.picture.width() << "x" << c.picture.height();
  }
  QImage png(300, 100, QImage::Format_ARGB32);
  png.fill(Qt::red);
  QByteArray pngBytes;
  QBuffer buffer(&pngBytes);
  buffer.open(QIODevice::WriteOnly);
  png.save(&buffer, "PNG");
  // A PNG preview is decoded as well, with 300x100 fitted to 120x40. Bytes that decode as no
  // picture give a null image.
  EXPECT_EQ(DecodeTemplatePreview(pngBytes, 120).size(), QSize(120, 40));
  EXPECT_TRUE(DecodeTemplatePreview(QByteArray("not a picture"), 120).isNull());
}
