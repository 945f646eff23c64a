// Word-art path data: any input is either refused or becomes a path that
// encodes back to the same bytes and can be measured, bounded and drawn.
#include "wordart/wa_path.h"
#include "wordart/wa_path_export.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vtl::wordart;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  clsWApath path;
  const bool imported = path.ImportPath(input);
  if (imported != DecodePathData(input).has_value()) std::abort();
  if (!imported) {
    if (path.HasPath()) std::abort();
    return 0;
  }
  if (path.ExportPath() != input) std::abort();
  path.SetCurveMeasurementPrecision(0.1f);
  for (int figure = 1; figure <= path.FigureCount() && figure <= 8; ++figure) {
    const float length = path.Length(figure);
    path.NavigatePath(length / 2, figure, false);
    path.NavigatePath(length, figure, true);
  }
  for (int sub = 1; sub <= path.MarkerCount() && sub <= 8; ++sub) path.ClonePath(sub);
  path.GetBoundingBox(0);
  path.handle().boundingRect();
  path.IsMouseOverPath(0, 0);
  return 0;
}
