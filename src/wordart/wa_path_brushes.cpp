/*
 * Keeps the named layers as an ordered vector of name and handle pairs, searched one by one
 * without regard to case. Brush() is the only call that creates entries, through a factory pointer
 * shared by every list in the process. SetBrush and BrushZOrder change the entries and their
 * order, while Find and BrushAt only read them.
 */
#include "wordart/wa_path_brushes.h"

#include <atomic>

namespace vtl::wordart {

namespace {
// Held in an atomic so that registering the factory and reading it from another thread each see a
// whole pointer. It starts as null, so nothing is created until a factory is registered.
std::atomic<WABrushFactory> g_factory{nullptr};
}

void SetBrushFactory(WABrushFactory factory) { g_factory.store(factory); }

WABrushFactory BrushFactory() { return g_factory.load(); }

// Linear scan in painting order that returns the first name equal under case folding, or -1 when
// there is none.
int WABrushList::indexOf(const QString& name) const {
  for (int i = 0; i < BrushCount(); ++i) {
    if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

WABrushPtr WABrushList::Brush(const QString& name) {
  if (name.isEmpty()) return nullptr;
  const int index = indexOf(name);
  if (index >= 0) return m_entries[index].second;
  const WABrushFactory factory = g_factory.load();
  if (!factory) return nullptr;
  // A factory that returns null adds nothing, so the next read of the same name calls the factory
  // again. A new layer is stored under the name as the caller spelled it.
  WABrushPtr brush = factory();
  if (brush) m_entries.emplace_back(name, brush);
  return brush;
}

WABrushPtr WABrushList::Find(const QString& name) const {
  const int index = name.isEmpty() ? -1 : indexOf(name);
  return index >= 0 ? m_entries[index].second : nullptr;
}

void WABrushList::SetBrush(const QString& name, WABrushPtr brush) {
  if (name.isEmpty()) return;
  const int index = indexOf(name);
  if (!brush) {
    if (index >= 0) m_entries.erase(m_entries.begin() + index);
    return;
  }
  if (index >= 0) {
    m_entries[index].second = std::move(brush);
  } else {
    m_entries.emplace_back(name, std::move(brush));
  }
}

bool WABrushList::BrushZOrder(const QString& name, bool toStart) {
  const int index = name.isEmpty() ? -1 : indexOf(name);
  if (index < 0) return false;
  // The entry is moved out before erase would destroy it. The other entries keep their relative
  // order, so this only changes where this one is painted.
  auto entry = std::move(m_entries[index]);
  m_entries.erase(m_entries.begin() + index);
  if (toStart) {
    m_entries.insert(m_entries.begin(), std::move(entry));
  } else {
    m_entries.push_back(std::move(entry));
  }
  return true;
}

QStringList WABrushList::BrushKeys() const {
  QStringList keys;
  for (const auto& entry : m_entries) keys << entry.first;
  return keys;
}

WABrushPtr WABrushList::BrushAt(int index) const {
  if (index < 0 || index >= BrushCount()) return nullptr;
  return m_entries[index].second;
}

}  // namespace vtl::wordart
