// The "ALBM" upload file and cart package readers on sound and damaged files.
#include "album/upload_package.h"

#include "platform/code_page.h"
#include "support/test_folder.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace vtl::album {
namespace {

using test::le32;

// Starts with the two JPEG start-of-image bytes FF D8 and pads with `size` copies of `fill`, so
// the result is size + 2 bytes; jpeg('c', 30) is the 32-byte cover the offset arithmetic below
// relies on.
QByteArray jpeg(char fill, int size) { return QByteArray("\xFF\xD8", 2) + QByteArray(size, fill); }

// Prefixes the bytes with their length as the 4-byte le32 field, the framing every part after the
// magic uses.
QByteArray sized(const QByteArray& bytes) { return le32(static_cast<int>(bytes.size())) + bytes; }

// The info document is stored in the code page, not UTF-8, so the readers get the bytes a package
// carries; ParseUploadInfo reads the page count from ALbumPageCount spelled as here.
const QByteArray kInfo = platform::toCodePage(
    QStringLiteral("<AlbumInfo><UserID>张三</UserID><AlbumSize>1</AlbumSize><AlbumProductID>3002</AlbumProductID>"
                   "<AlbumName>海边 &amp; 山</AlbumName><ALbumPageCount>2</ALbumPageCount></AlbumInfo>"));

// The parts of a package, each editable before it is put together.
struct Parts {
  QByteArray magic = "ALBM";
  QByteArray info = kInfo;
  QByteArray cover = jpeg('c', 30);
  QByteArray sample = jpeg('s', 10);
  // The spread count decides how many pictures follow: two previews and one print per spread, so 2
  // here matches the four previews and two prints below.
  int count = 2;
  std::vector<QByteArray> previews{jpeg('a', 5), jpeg('b', 6), jpeg('d', 7), jpeg('e', 8)};
  std::vector<QByteArray> prints{jpeg('p', 40), jpeg('q', 50)};

  // Lays the parts out in file order: magic, info, cover, sample, the bare count, then all
  // previews and then all prints, each picture with its own length prefix.
  QByteArray build() const {
    QByteArray out = magic + sized(info) + sized(cover) + sized(sample) + le32(count);
    for (const QByteArray& p : previews) out += sized(p);
    for (const QByteArray& p : prints) out += sized(p);
    return out;
  }
};

// Wraps the bytes in a read-only QBuffer so ReadUploadPackage reads through a QIODevice, as it
// does for a file on disk; the limits default to the reader's own.
std::optional<UploadPackageIndex> read(const QByteArray& bytes, QString* error,
                                       const UploadPackageLimits& limits = {}) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return ReadUploadPackage(buffer, error, limits);
}

TEST(UploadPackage, ASoundFileIsIndexedPictureByPicture) {
  const Parts parts;
  const QByteArray file = parts.build();
  QString error;
  const auto index = read(file, &error);
  ASSERT_TRUE(index) << error.toStdString();
  // Info and cover come back as bytes, while sample, previews and prints come back only as offset
  // and length into the file, so those are checked by cutting the file at that place.
  EXPECT_EQ(index->info, parts.info);
  EXPECT_EQ(index->cover, parts.cover);
  EXPECT_EQ(file.mid(index->sample.offset, index->sample.length), parts.sample);
  ASSERT_EQ(index->spreadCount, 2);
  ASSERT_EQ(index->previews.size(), 4u);
  ASSERT_EQ(index->prints.size(), 2u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(file.mid(index->previews[i].offset, index->previews[i].length), parts.previews[i]) << i;
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(file.mid(index->prints[i].offset, index->prints[i].length), parts.prints[i]) << i;
  }
}

TEST(UploadPackage, DamagedFilesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::function<QByteArray()> make;
    const char* reason;
  };
  const QByteArray sound = Parts{}.build();
  // Offsets of the length fields in the sound file.
  const int infoAt = 4;
  // Each offset adds the previous 4-byte length field and its part: kInfo's size, then the 32-byte
  // cover, then the 12-byte sample; the previews start right after the count.
  const int coverAt = infoAt + 4 + static_cast<int>(kInfo.size());
  const int sampleAt = coverAt + 4 + 32;
  const int countAt = sampleAt + 4 + 12;
  const int firstPreviewAt = countAt + 4;
  // The last print is jpeg('q', 50), 52 bytes, so its length field sits 56 bytes before the end of
  // the file.
  const int lastPrintAt = static_cast<int>(sound.size()) - 52 - 4;
  // Each case gets its own copy of the sound file with the four bytes at `at` replaced by the
  // value, so no case sees another's edit.
  const auto patched = [sound](int at, int value) {
    return [sound, at, value] { return QByteArray(sound).replace(at, 4, le32(value)); };
  };
  // Worked cases: 53 asks one byte more than the 52 left; cutting at lastPrintAt + 2 stops halfway
  // through a length field; with 3 spreads the two prints are taken as previews 5 and 6 and the
  // file runs out; with 1 spread the third preview becomes the print and three pictures are left
  // over; the broken second print is reported as spread 1.
  const Case cases[] = {
      {"empty", [] { return QByteArray(); }, "too short"},
      {"wrong magic", [] { Parts p; p.magic = "ALBX"; return p.build(); }, "ALBM"},
      {"info length too long", patched(infoAt, 1 << 19), "past the end"},
      {"info length negative", patched(infoAt, -1), "out of bounds"},
      {"cover length too long", patched(coverAt, 1000000), "past the end"},
      {"cover length negative", patched(coverAt, -40), "out of bounds"},
      {"sample length too long", patched(sampleAt, static_cast<int>(sound.size())), "past the end"},
      {"sample length negative", patched(sampleAt, INT32_MIN), "out of bounds"},
      {"preview length too long", patched(firstPreviewAt, 100000), "past the end"},
      {"preview length negative", patched(firstPreviewAt, -7), "out of bounds"},
      {"print length one too long", patched(lastPrintAt, 53), "past the end"},
      {"print length negative", patched(lastPrintAt, -52), "out of bounds"},
      {"truncated in a picture", [=] { return sound.left(sound.size() - 1); }, "past the end"},
      {"truncated in a length", [=] { return sound.left(lastPrintAt + 2); }, "ends before"},
      {"truncated after the count", [=] { return sound.left(firstPreviewAt); }, "spread count"},
      {"trailing bytes", [=] { return sound + "x"; }, "follow the last picture"},
      {"cover not a JPEG", [] { Parts p; p.cover[1] = 'X'; return p.build(); }, "cover is not a JPEG"},
      {"sample not a JPEG", [] { Parts p; p.sample = QByteArray("\x89PNG\r\n", 6); return p.build(); }, "not a JPEG"},
      {"print not a JPEG", [] { Parts p; p.prints[1][0] = 0; return p.build(); }, "print picture of spread 1"},
      {"picture too short for a marker", [] { Parts p; p.previews[2] = "\xFF"; return p.build(); }, "out of bounds"},
      {"too many spreads for the file", patched(countAt, 3), "ends before"},
      {"too few spreads for the file", patched(countAt, 1), "follow the last picture"},
      {"no spreads", patched(countAt, 0), "spread count"},
      {"negative spreads", patched(countAt, -2), "spread count"},
      {"huge spread count", patched(countAt, INT32_MAX), "spread count"},
  };
  // Each case must be refused and its message must contain the expected phrase; the case name is
  // printed so a failing row can be found.
  for (const Case& c : cases) {
    QString error;
    const auto index = read(c.make(), &error);
    EXPECT_FALSE(index) << c.what;
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
  }
}

TEST(UploadPackage, LimitsBoundEveryPart) {
  const QByteArray sound = Parts{}.build();
  struct Case {
    const char* what;
    UploadPackageLimits limits;
  };
  UploadPackageLimits info, picture, spreads, cover;
  // Each limit sits one below what the sound file has: info one byte under kInfo, pictures 51
  // against the 52-byte second print with every other picture smaller, one spread against two, and
  // a 31-byte cover against 32; each alone is refused as "out of bounds".
  info.maxInfoBytes = kInfo.size() - 1;
  picture.maxPictureBytes = 51;  // the second print has 52 bytes
  spreads.maxSpreads = 1;
  cover.maxCoverBytes = 31;
  for (const Case& c : {Case{"info", info}, Case{"picture", picture}, Case{"spreads", spreads}, Case{"cover", cover}}) {
    QString error;
    EXPECT_FALSE(read(sound, &error, c.limits)) << c.what;
    EXPECT_TRUE(error.contains(QLatin1String("out of bounds"))) << c.what << ": " << error.toStdString();
  }
}

TEST(UploadPackage, ALargeFileIsIndexedWithoutReadingItsPictures) {
  // 200 MB of print picture: the reader must locate it, not load it.
  test::TestFolder dir;
  Parts parts;
  parts.count = 1;
  parts.previews = {jpeg('a', 5), jpeg('b', 6)};
  parts.prints = {};
  // 200 << 20 is 209,715,200 bytes, which still fits the signed 32-bit length field.
  const qint64 printSize = qint64(200) << 20;
  const QString path = dir.path(QStringLiteral("big"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the header, the print's length and its two marker bytes are written; resize then
    // extends the file by printSize - 2 so the print has exactly printSize bytes and ends at the
    // end of the file.
    f.write(parts.build() + le32(static_cast<int>(printSize)) + QByteArray("\xFF\xD8", 2));
    ASSERT_TRUE(f.resize(f.size() + printSize - 2));  // sparse: no disk used
  }
  // A device that counts what is read from it.
  class CountingFile : public QFile {
   public:
    using QFile::QFile;
    qint64 readTotal = 0;

   protected:
    // Sums what QFile actually hands out; opening with Unbuffered below keeps QIODevice from
    // reading ahead into its own buffer, so the total reflects what the reader asked for.
    qint64 readData(char* data, qint64 maxSize) override {
      const qint64 n = QFile::readData(data, maxSize);
      if (n > 0) readTotal += n;
      return n;
    }
  };
  CountingFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  QString error;
  const auto index = ReadUploadPackage(file, &error);
  ASSERT_TRUE(index) << error.toStdString();
  ASSERT_EQ(index->prints.size(), 1u);
  EXPECT_EQ(index->prints[0].length, printSize);
  EXPECT_EQ(index->prints[0].offset + printSize, file.size());
  // Fewer than 4096 bytes read means the reader moved past the print's body instead of loading it.
  EXPECT_LT(file.readTotal, 4096);
}

// ReadCartPackage works on bytes and accepts only magic, info and cover; anything after the cover
// is refused.
TEST(CartPackage, ReadsInfoAndCoverAndNothingElse) {
  const QByteArray cover = jpeg('c', 20);
  const QByteArray sound = QByteArray("ALBM") + sized(kInfo) + sized(cover);
  QString error;
  const auto cart = ReadCartPackage(sound, &error);
  ASSERT_TRUE(cart) << error.toStdString();
  EXPECT_EQ(cart->info, kInfo);
  EXPECT_EQ(cart->cover, cover);

  // In order: a trailing byte, a cover one byte short, a GIF cover, no cover at all, the wrong
  // magic, and a negative info length; the size is printed to tell them apart on failure.
  const QByteArray damaged[] = {
      sound + QByteArray(1, '\0'),
      sound.left(sound.size() - 1),
      QByteArray("ALBM") + sized(kInfo) + sized("GIF89a"),
      QByteArray("ALBM") + sized(kInfo),
      QByteArray("ALBN") + sized(kInfo) + sized(cover),
      QByteArray("ALBM") + le32(-3) + kInfo + sized(cover),
  };
  for (const QByteArray& bytes : damaged) {
    QString why;
    EXPECT_FALSE(ReadCartPackage(bytes, &why)) << bytes.size();
    EXPECT_FALSE(why.isEmpty());
  }
}

TEST(UploadInfo, FieldsComeFromTheCodePageDocument) {
  // ParseUploadInfo takes the code-page bytes and decodes them, so the non-ASCII names and the
  // &amp; entity come out as plain text.
  const auto fields = ParseUploadInfo(kInfo);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->user, QStringLiteral("张三"));
  EXPECT_EQ(fields->productId, QStringLiteral("3002"));
  EXPECT_EQ(fields->name, QStringLiteral("海边 & 山"));
  EXPECT_EQ(fields->size, 1);
  EXPECT_EQ(fields->spreads, 2);
  // md5 stays empty when the document has no ALbumMD5 element.
  EXPECT_TRUE(fields->md5.isEmpty());

  const auto withDigest = ParseUploadInfo(
      "<AlbumInfo><UserID>x</UserID><ALbumMD5>0123456789ABCDEF0123456789abcdef</ALbumMD5>"
      "<AlbumSize>two</AlbumSize></AlbumInfo>");
  ASSERT_TRUE(withDigest);
  EXPECT_EQ(withDigest->md5, QStringLiteral("0123456789ABCDEF0123456789abcdef"));
  // A non-numeric size and a missing page count both come out as -1.
  EXPECT_EQ(withDigest->size, -1);
  EXPECT_EQ(withDigest->spreads, -1);

  // An unclosed element, a root other than AlbumInfo and empty input give no fields at all.
  EXPECT_FALSE(ParseUploadInfo("<AlbumInfo><UserID>x</AlbumInfo>"));
  EXPECT_FALSE(ParseUploadInfo("<Other><UserID>x</UserID></Other>"));
  EXPECT_FALSE(ParseUploadInfo(QByteArray()));
}

}  // namespace
}  // namespace vtl::album
