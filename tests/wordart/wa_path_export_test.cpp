// Path data out and back in; bad data is refused and leaves the path alone.
#include "wordart/wa_path_export.h"

#include "wordart/wa_path.h"

#include "wa_path_test_support.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <optional>

using namespace vtl::wordart;

namespace {

// Encodes real data, then can overwrite the leading little-endian count so that it disagrees with
// the bytes that follow.
QByteArray bytesOf(const std::vector<QPointF>& points, const std::vector<std::uint8_t>& types,
                   std::optional<qint32> count = std::nullopt) {
  WAPathData data;
  data.points = points;
  data.types = types;
  QByteArray bytes = EncodePathData(data);
  if (count) qToLittleEndian<qint32>(*count, bytes.data());  // a count that lies
  return bytes;
}

TEST(WAPathExport, RoundTripKeepsPointsTypesAndMarkers) {
  clsWApath path;
  path.Append_Bezier(0, 0, 1.25f, 3, 7, 5.5f, 10, 0, true);
  path.Append_Rectangle(2, 2, 3, 3, true);
  path.Append_Line(-4, 8, 9, 9);
  const QByteArray bytes = path.ExportPath();
  // The layout is a 4-byte count plus 9 bytes per point: two 4-byte floats and one type byte. Here
  // the points are 4 (Bézier) + 4 (rectangle) + 2 (line) = 10, giving 94 bytes.
  EXPECT_EQ(bytes.size(), 4 + 9 * path.PointCount());

  clsWApath copy;
  ASSERT_TRUE(copy.ImportPath(bytes));
  EXPECT_EQ(copy.data().points, path.data().points);
  EXPECT_EQ(copy.data().types, path.data().types);
  EXPECT_EQ(copy.MarkerCount(), 3);
  EXPECT_EQ(copy.ExportPath(), bytes);
  EXPECT_FLOAT_EQ(copy.Length(1), path.Length(1));
}

// One point takes 4 + 8 + 1 = 13 bytes. The floats are read back as little-endian bit patterns
// copied into float.
TEST(WAPathExport, ByteLayoutIsCountPointsThenTypes) {
  const QByteArray bytes = bytesOf({{1.5, -2}}, {kPointStart | kPointMarker});
  ASSERT_EQ(bytes.size(), 13);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 1);
  float x, y;
  const quint32 xb = qFromLittleEndian<quint32>(bytes.constData() + 4);
  const quint32 yb = qFromLittleEndian<quint32>(bytes.constData() + 8);
  std::memcpy(&x, &xb, 4);
  std::memcpy(&y, &yb, 4);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, -2.0f);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[12]), 0x20);
}

// Importing an empty export succeeds and replaces the existing line with no points.
TEST(WAPathExport, EmptyPathRoundTrips) {
  clsWApath empty;
  clsWApath target;
  target.Append_Line(0, 0, 1, 1);
  ASSERT_TRUE(target.ImportPath(empty.ExportPath()));
  EXPECT_EQ(target.PointCount(), 0);
}

// Each case must fail both decoding and import, and the target's export must stay byte-identical
// afterwards. For example, a count of 3 needs 4 + 27 = 31 bytes, but only 22 are present.
TEST(WAPathExport, BadDataIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const QByteArray good = bytesOf({{0, 0}, {1, 1}}, {kPointStart, kPointLine});
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"nothing", QByteArray()},
      {"short count", QByteArray("\x01\x00", 2)},
      {"truncated", good.left(good.size() - 1)},
      {"trailing byte", good + QByteArray(1, '\0')},
      {"negative count", bytesOf({{0, 0}, {1, 1}}, {0, 1}, -2)},
      {"count past the end", bytesOf({{0, 0}, {1, 1}}, {0, 1}, 3)},
      {"huge count", bytesOf({{0, 0}, {1, 1}}, {0, 1}, 0x7fffffff)},
      {"first point not a start", bytesOf({{0, 0}, {1, 1}}, {kPointLine, kPointLine})},
      {"unknown kind", bytesOf({{0, 0}, {1, 1}}, {kPointStart, 0x02})},
      {"unknown flag", bytesOf({{0, 0}, {1, 1}}, {kPointStart, kPointLine | 0x10})},
      {"Bézier run of two", bytesOf({{0, 0}, {1, 1}, {2, 2}}, {0, 3, 3})},
      {"Bézier run cut by a start", bytesOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 3, 3, 0, 3})},
      {"close inside a figure", bytesOf({{0, 0}, {1, 1}, {2, 2}}, {0, 1 | kPointClose, 1})},
      {"close on a Bézier control point", bytesOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0, 3 | kPointClose, 3, 3})},
      {"NaN coordinate", bytesOf({{0, 0}, {nan, 1}}, {0, 1})},
      {"infinite coordinate", bytesOf({{0, 0}, {1, inf}}, {0, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodePathData(c.bytes).has_value());
    clsWApath path;
    path.Append_Rectangle(0, 0, 5, 5);
    const QByteArray before = path.ExportPath();
    EXPECT_FALSE(path.ImportPath(c.bytes));
    EXPECT_EQ(path.ExportPath(), before);
  }
  // The well-formed bytes do decode, so every failure above comes from its own change.
  EXPECT_TRUE(DecodePathData(good).has_value());
}

// Importing points and types directly is validated the same way: unequal lengths are refused and
// the path stays empty, while good data also carries its fill mode over.
TEST(WAPathExport, ImportOfPointsAndTypesIsCheckedToo) {
  WAPathData mismatched;
  mismatched.points = {{0, 0}, {1, 1}};
  mismatched.types = {kPointStart};
  clsWApath path;
  EXPECT_FALSE(path.ImportPath(mismatched));
  EXPECT_FALSE(path.HasPath());

  WAPathData good;
  good.points = {{0, 0}, {1, 1}};
  good.types = {kPointStart, kPointLine};
  good.fillMode = WAFillMode::Winding;
  ASSERT_TRUE(path.ImportPath(good));
  EXPECT_EQ(path.FillMode(), WAFillMode::Winding);
  EXPECT_EQ(path.GetPathData_PTR().points, good.points);
}

// The rectangle's five Qt elements become four points, with its closing line turned into the close
// flag on index 3. Converting back restores the same element count, so the flag becomes that line
// again.
TEST(WAPathExport, QtPathConversionMarksClosedFigures) {
  QPainterPath qt;
  qt.addRect(0, 0, 4, 3);  // move, three lines and a line back to the start
  qt.moveTo(10, 10);
  qt.lineTo(20, 10);
  const WAPathData data = FromPainterPath(qt);
  ASSERT_EQ(data.size(), 6);
  EXPECT_EQ(data.types[3], kPointLine | kPointClose);
  EXPECT_EQ(data.types[4], kPointStart);
  EXPECT_EQ(data.types[5], kPointLine);
  EXPECT_TRUE(IsWellFormed(data));
  const QPainterPath back = ToPainterPath(data);
  EXPECT_EQ(back.elementCount(), qt.elementCount());
  EXPECT_EQ(back.boundingRect(), qt.boundingRect());
}

}  // namespace
