// The templates the build lays out pass the download check: "TPLT", and at
// offset 4 the CRC-32 of everything from offset 44 on.
#include "host_fixture.h"

#include "template/template_file.h"
#include "template/template_writer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vtl::test {
namespace {

TEST(BundledTemplates, CarryACorrectChecksum) {
  const QDir dir(BuiltAppFolder() + QStringLiteral("/Data/template"));
  const QStringList files = dir.entryList({QStringLiteral("*.tpt")}, QDir::Files);
  ASSERT_GE(files.size(), 72);  // 24 per size class (data/README.md)
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 44) << name.toStdString();
    EXPECT_TRUE(bytes.startsWith(templates::kTemplateMagic)) << name.toStdString();
    EXPECT_EQ(bytes.mid(4, 4), le32(static_cast<int>(templates::TemplateChecksum(bytes)))) << name.toStdString();
    EXPECT_NE(templates::TemplateChecksum(bytes), 0u) << name.toStdString();
  }
}

}  // namespace
}  // namespace vtl::test
