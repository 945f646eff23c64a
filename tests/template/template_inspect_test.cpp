/*
 * Checks DescribeTemplateFile, which either returns a template's fields and section positions as a
 * JSON object, or returns nothing and sets a one-line error naming the damage it found.
 */
#include "template/template_inspect.h"

#include "support/test_folder.h"
#include "template_bytes.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vtl::templates;
using vtl::test::RawTemplate;
using vtl::test::TestFolder;

TEST(TemplateInspect, DescribesEveryFieldAndBothSections) {
  TestFolder dir;
  RawTemplate raw;
  raw.preview = QByteArray("\xFF\xD8\xFF\xE0", 4) + "jpeg";
  raw.layers = QByteArray("ANY\x01SIGNATURE") + "layers";
  raw.version = 2;
  // The two bytes added after the layer section are reported as trailingBytes.
  const QString path = dir.write("i.tpt", raw.bytes() + "xx");
  QString error;
  const auto description = DescribeTemplateFile(path, &error);
  ASSERT_TRUE(description.has_value()) << error.toStdString();
  const QJsonObject& d = *description;
  EXPECT_EQ(d["magic"].toString(), "TPLT");
  EXPECT_EQ(d["name"].toString(), "Spring");
  EXPECT_EQ(d["version"].toInt(), 2);
  EXPECT_FALSE(d["listed"].toBool());
  EXPECT_EQ(d["kind"].toInt(), 1);
  EXPECT_EQ(d["extra"].toArray(), (QJsonArray{4, 5, 6, 7}));
  EXPECT_EQ(d["frameCount"].toInt(), 2);
  const QJsonObject preview = d["preview"].toObject();
  // The preview size sits at 76 and the preview at 80. The 8-byte preview puts the layers size at
  // 88 and the layers at 92, which are 13 signature bytes plus "layers", 19 bytes in all.
  EXPECT_EQ(preview["sizeOffset"].toInteger(), 76);
  EXPECT_EQ(preview["offset"].toInteger(), 80);
  EXPECT_EQ(preview["size"].toInteger(), 8);
  EXPECT_EQ(preview["kind"].toString(), "JPEG");
  const QJsonObject layers = d["layers"].toObject();
  EXPECT_EQ(layers["sizeOffset"].toInteger(), 88);
  EXPECT_EQ(layers["offset"].toInteger(), 92);
  EXPECT_EQ(layers["size"].toInteger(), 19);
  // The non-printing byte of the stored signature is shown as a \x escape. The layers count as
  // loadable because 19 bytes is more than 13.
  EXPECT_EQ(layers["storedSignature"].toString(), "ANY\\x01SIGNATURE");
  EXPECT_TRUE(layers["loadable"].toBool());
  EXPECT_EQ(d["trailingBytes"].toInteger(), 2);
}

TEST(TemplateInspect, DamageIsNamedInOneLine) {
  TestFolder dir;
  RawTemplate wrongMagic;
  wrongMagic.magic = QByteArray("TPL\xA0", 4);
  RawTemplate bigPreview;
  bigPreview.preview = QByteArray(96, 'p');
  bigPreview.previewSize = 5000;
  RawTemplate negativeLayers;
  negativeLayers.layersSize = -1;
  const struct {
    QByteArray bytes;
    const char* error;
  } cases[] = {
      {wrongMagic.bytes(), "not a template (magic \"TPL\\xa0\")"},
      {RawTemplate().bytes().left(60), "truncated: the header needs 68 bytes, the file has 60"},
      {RawTemplate().bytes().left(78),
       "truncated: no preview size at offset 76 (the file has 78 bytes)"},
      {bigPreview.bytes(), "truncated: preview size 5000 exceeds the 120 bytes left"},
      {negativeLayers.bytes(), "layers size -1 is negative"},
  };
  // A 60-byte file is short of the 68-byte header, and a 78-byte file lacks the preview size at
  // 76..80. bigPreview is 200 bytes, so after offset 80 it has 120 left (96 + 4 + 20), too few for
  // a stated size of 5000.
  for (const auto& c : cases) {
    const QString path = dir.write("d.tpt", c.bytes);
    QString error;
    EXPECT_FALSE(DescribeTemplateFile(path, &error).has_value());
    EXPECT_EQ(error, QString::fromUtf8(c.error));
  }
}
