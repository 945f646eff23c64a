#pragma once
// The named paint layers of a word-art path, in painting order (first entry
// painted first, last on top). Names compare case-insensitively.
//
// A layer is a clsGDIbrush, which lives with the renderer; this list only
// holds shared handles to it and never looks inside. Reading an absent name
// creates a layer through the factory that the renderer registers with
// SetBrushFactory (once, before the first read); with no factory registered
// an absent name reads as null and nothing is added.
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace vtl::wordart {

class clsGDIbrush;
using WABrushPtr = std::shared_ptr<clsGDIbrush>;
using WABrushFactory = WABrushPtr (*)();

void SetBrushFactory(WABrushFactory factory);
WABrushFactory BrushFactory();

class WABrushList {
 public:
  // The layer under name, created and appended when there is none; an empty
  // name gives null.
  WABrushPtr Brush(const QString& name);
  // The layer under name, or null; never creates one.
  WABrushPtr Find(const QString& name) const;
  // Stores brush under name (a new entry goes to the end, an existing one
  // keeps its place); a null brush removes the entry and the others keep
  // their order. An empty name is ignored.
  void SetBrush(const QString& name, WABrushPtr brush);
  // Moves the entry to the start (painted first) or the end (painted last).
  bool BrushZOrder(const QString& name, bool toStart);
  int BrushCount() const { return static_cast<int>(m_entries.size()); }
  QStringList BrushKeys() const;
  // The layer at a 0-based position in painting order.
  WABrushPtr BrushAt(int index) const;
  void Clear() { m_entries.clear(); }

 private:
  int indexOf(const QString& name) const;
  std::vector<std::pair<QString, WABrushPtr>> m_entries;
};

}  // namespace vtl::wordart
